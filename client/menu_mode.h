#pragma once
// The keys of the game menu and its sub-menus, of the full-screen viewers
// (help, book, world map) and of the binding of a command to a button of
// the command hotbar. What the handlers need from the display and the
// sound system beyond the client host is reached through MenuHost.

// The key states of the key-remapping menu (GameClient::keys_state).
constexpr int KEYS_CHOOSING = 0;
constexpr int KEYS_WAITING_FOR_KEY = 3;
constexpr int KEYS_CONFIRM_RESET = 4;

class MenuHost {
public:
    virtual ~MenuHost() = default;
    // The screen laid out again after an option moved things.
    virtual void layout();
    // The ambient sound chosen again from the objects in view.
    virtual void update_ambient_sound();
    // The message-box colours read again from the client settings.
    virtual void load_box_colours();
    // The book reader's spreads.
    virtual void book_prev_page();
    virtual void book_next_page();
    // Writes "client.cfg".
    virtual void save_client_settings();
};

// The host the menus use (never null).
extern MenuHost* menu_host;
extern MenuHost default_menu_host;

// (do_menu_mode, the handler of these modes, is declared with the other
// mode handlers in client/play_commands.h.)

// The option whose menu letter is c, -1 for none.
int option_for_letter(char c);
