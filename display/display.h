#pragma once
// The display: the graphics system, the screen layout, the pictures and the
// drawing every other display file builds on. One instance, `d`.
//
// Members are grouped in this order: message history, message scroll, the
// per-map-tile tables, the hotbar and mode lists, the graphics-mode state,
// the pictures, pointers and fonts, the palette, the layout, the flags.
// Other parts of the display add their members to the matching group.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/item.h"
#include "display/glow.h"
#include "display/message_line.h"
#include "display/screen.h"
#include "display/selection_list.h"
#include "display/view_grids.h"
#include "display/widget.h"

struct BITMAP;
struct FONT;

// A rectangle of the screen that stands for a text: a link or a keyword.
struct ClickRegion {
    int x = 0, y = 0;  // top left, screen pixels
    int w = 0, h = 0;
    std::string text;
};

// Whether an element of the list equals the text, both upper-cased.
bool word_list_contains(const std::vector<std::string>& list, const std::string& text);

// Object id of the creature the player talks to.
extern int talk_npc_id;
struct DATAFILE;
class ItemList;
class CMap;
struct Card;
struct PointerFrame;
struct ScreenSize;
struct StatboxRules;
struct OverlayState;

constexpr int MAP_TILE_COUNT = 2560;
constexpr int DIRECTION_POINTERS = 16;
constexpr int PLAIN_POINTERS = 3;

// What the display needs to know of the game around it. The display sits
// below the session and the controls, so they answer: the client's world
// (client/display_world.cpp) answers every question, and is the one
// `display_world` points at in the program.
class DisplayWorld {
public:
    virtual ~DisplayWorld() = default;
    // In a level, no level file pending and the data files loaded.
    virtual bool play_ready() = 0;
    // Connected to a server (false on the title and login screens).
    virtual bool connected() = 0;
    // The player's cell and level.
    virtual void player_cell(int& x, int& y, int& level) = 0;
    // Adds a particle of kind at a map cell; life in ms, colour a pixel value.
    virtual void add_particle(int kind, int x, int y, int level, int life_ms, int colour) = 0;
    // The player talks to a creature (the talk interface mode).
    virtual bool in_npc_talk() = 0;
    // A random number from 0 to n - 1.
    virtual int random_below(int n) = 0;
    // The game rules name the home game.
    virtual bool home_game() = 0;
    // The server's rules for the side panel and the player's recent attacks.
    virtual void statbox_rules(StatboxRules& rules) = 0;
    // The cooldowns of casting and of using an item (a hotbar button
    // darkens while its action waits).
    virtual bool cast_ready() = 0;
    virtual bool use_ready() = 0;
    // How long the pointer has rested, in ms.
    virtual int mouse_idle_ms() = 0;
    // The client's repeat modes, queued spell, traffic and pointer angle
    // (display/overlay_text.h).
    virtual void overlay_state(OverlayState& state) = 0;
};

// The world the display asks (never null once the program has started).
extern DisplayWorld* display_world;

class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // ---- message-box colours -----------------------------------------
    int box_colour = 0, box_colour_mid = 0, box_colour_dark = 0;

    // ---- message history ---------------------------------------------
    std::vector<MessageLine> messages;  // MESSAGE_HISTORY lines, 0 oldest
    int msg_scroll = 0;
    int msg_wrap_pending = 0;

    // ---- per-map-tile tables -----------------------------------------
    std::vector<int> map_tile_base;       // tile-sheet cell per map tile, -1 none
    std::vector<bool> map_tile_underlay;  // the tile needs an underlay
    int water_base = -1;
    int water_frame = -1;

    // ---- click regions -----------------------------------------------
    std::vector<ClickRegion> click_regions;  // in the order added

    // ---- hotbar, offered modes, full screen --------------------------
    std::vector<Button> hotbar_buttons;
    std::vector<int> offered_modes;  // indices into resolution_table
    bool fullscreen = false;

    // ---- graphics-mode state -----------------------------------------
    int gfx_card = 2;            // 1 full-screen autodetect, 2 windowed autodetect
    int gfx_mode_pending = -1;   // a mode set is due when non-zero
    bool safe_mode = false;      // the 800 by 600 window was the fallback

    // ---- pictures, pointers, fonts -----------------------------------
    BITMAP* tile_sheet = nullptr;
    BITMAP* grey_tile_sheet = nullptr;
    BITMAP* overlay_sheet = nullptr;
    BITMAP* grey_overlay_sheet = nullptr;
    int sheet_cell = 32;
    int sheet_border = 0;
    std::int16_t sprite_dx = 0;
    std::int16_t sprite_dy = 0;
    BITMAP* dark_tile = nullptr;
    BITMAP* crosshair[3] = {nullptr, nullptr, nullptr};
    BITMAP* back_buffer = nullptr;
    BITMAP* view_bmp = nullptr;
    BITMAP* side_bmp = nullptr;
    BITMAP* statbox_bmp = nullptr;
    BITMAP* minimap_bmp = nullptr;
    BITMAP* input_bmp = nullptr;
    BITMAP* special_pic = nullptr;
    BITMAP* help_pic = nullptr;
    BITMAP* book_pic = nullptr;
    BITMAP* skin = nullptr;
    BITMAP* direction_pointers[DIRECTION_POINTERS] = {};
    BITMAP* plain_pointers[PLAIN_POINTERS] = {};
    BITMAP* mouse_sprite = nullptr;
    FONT* main_font = nullptr;
    FONT* names_font = nullptr;
    FONT* menu_font = nullptr;
    FONT* runes_font = nullptr;
    FONT* book_font = nullptr;
    FONT* message_font = nullptr;
    int ping = 0;
    int fps = 0;

    // ---- palette (pixel values in the screen's depth) ----------------
    int col_mask = -1, col_black = -1, col_white = -1;
    int col_blue = 0, col_red = 0, col_green = 0, col_dark_red = 0, col_dark_blue = 0;
    int col_pale_blue = 0, col_pale_yellow = 0, col_brick = 0, col_sky_blue = 0;
    int col_orange = 0, col_grey = 0, col_light_green = 0, col_light_grey = 0;
    int col_teal = 0, col_lilac = 0, col_leaf_green = 0, col_gold = 0;
    int c1 = 0, c2 = 0;
    int col_lime = 0, col_violet = 0, col_dark_grey = 0, col_olive = 0, col_purple = 0;
    int col_pale_lilac = 0, col_periwinkle = 0, col_yellow_green = 0, col_orchid = 0;
    int col_tan = 0;

    // ---- layout ------------------------------------------------------
    int view_src_x = 32, view_src_y = 32;
    int view_w = 0, view_h = 0;
    int tile_size = 32;
    int view_dst_x = 0;
    int view_dst_y = 0;
    int msgbox_x = 0;
    int play_h = 0;
    int msgbox_w = 0;
    int msgbox_rise = 80;
    int play_w = 0;
    int statbox_y = 0;
    int skin_x = 0, skin_y = 0;
    int minimap_x = 0, minimap_y = 0;
    int msg_lines = 8;
    int msg_line_chars = 58;  // the 800 by 600 width until the first layout

    // ---- flags -------------------------------------------------------
    bool old_lighting = false;
    bool smooth_scaling = false;
    bool large_statbox = false;
    bool large_message_font = false;
    bool input_shown = false;
    bool no_quake = false;           // earthquakes do not shake the view
    bool show_fps = false;           // the fps line is drawn
    bool hide_status_icons = false;
    bool shows_clock = false;        // the side panel shows the game time
    bool shows_position = false;     // the side panel shows the location

    // ---- panels the controls switch ----------------------------------
    int curr_display = 0;            // what the statbox shows; 0 the play view's normal panel
    int stat_page = 0;               // page of the side panel
    int help_offset = 0;             // the first help line shown, from 0

    // ---- animation and the action-delay bar --------------------------
    int anim_frame = 1;              // 1 to 7 and back, stepped every 100 ms
    int delay_bar_width = 0;         // pixels; 0 when no bar is shown
    int delay_bar_full = 0;          // the width of a full bar
    std::int64_t delay_bar_start = 0;  // clock stamp of the action that started it

    // ---- talk keywords, shown card -----------------------------------
    std::vector<std::string> talk_keywords;
    std::string talk_speaker;  // speaker of the message line being drawn
    std::string shown_card;    // card named in brackets in a shown line
    Item context_item{0};      // the item a right click uses on the map; code 0 none

    // What the display asks of the game around it.
    // Shows a message to the player in a box of the platform; replaceable so
    // that nothing waits on a dialog in tests.
    std::function<void(const std::string&)> platform_message;
    // Sets a graphics mode (Allegro's set_gfx_mode without a virtual
    // screen); replaceable so that tests can refuse modes.
    std::function<int(int card, int w, int h)> set_mode;

    // ---- set-up and graphics modes -----------------------------------
    // 0 ready, 1 the graphics system did not start, 2 the tile sheets are
    // missing.
    int init(int fullscreen);
    void shutdown();
    void apply_switch_mode();
    int request_gfx_mode();
    int apply_gfx_mode();
    // 0 switched, 1 no mode could be set.
    int toggle_fullscreen();
    void remove_border();
    // A new screen size: 0 set as asked; 1 it could not be set and the old
    // size (or failing that an 800 by 600 window) was set again; -2 no mode
    // at all. A size equal to the desktop's is full screen.
    int set_resolution(int width, int height);
    // The size of row n of the offered modes; nullptr for a row that is not
    // offered.
    const ScreenSize* offered_size(int n) const;
    // The 16 hotbar buttons with their labels, sizes and key slots.
    void make_hotbar_buttons();
    // Frees every picture and font; run before Allegro exits.
    void release_pictures();

    // ---- layout and palette ------------------------------------------
    void layout();
    // The named colours in the current colour depth.
    void make_palette();
    // The pixel value of message colour byte b (9..29); white for others.
    int message_colour(int b) const;

    // ---- pictures, tile sheets and sprites ---------------------------
    int load_tiles();
    void init_tile_tables();
    void make_view_bitmaps();
    // Loads "pics/special.png", "pics/help.png", "pics/book.png" and cuts
    // the pointer pictures from the first.
    void load_special_pictures();
    void blit_sprite(int cx, int cy, BITMAP* sheet, BITMAP* grey_sheet, int sx, int sy, int mode,
                     bool ghost, bool large, int tint, GlowColour glow, bool flip, int x_offset,
                     int half);
    void draw_tile(int cx, int cy, int n, int grey, int scale, bool ghost = false, bool large = false,
                   int tint = 0, GlowColour glow = glow_none, bool flip = false, int half = 0);
    void draw_overlay(int cx, int cy, int row, int column, bool grey, bool ghost, bool large);
    void draw_map_tile(int cx, int cy, int t, bool grey, int scale);
    void fill_cell_black(int cx, int cy);
    GlowColour item_glow(const Item& item) const;
    // grey is the sprite mode of draw_tile: 0 colour, 1 grey, 2 the red flash.
    void draw_item(int cx, int cy, const Item& item, int grey, int scale, int frame, bool ghost,
                   bool large, int facing);
    void draw_special_icon(int cx, int cy, int sx, int sy);
    void draw_effect_icon(int cx, int cy, int n);
    void draw_effect_icon_at(double x, double y, int n);
    int mean_tile_colour(BITMAP* picture, int x, int y, bool half) const;
    void draw_dot(BITMAP* picture, int x, int y, int colour);

    // ---- scaling -----------------------------------------------------
    void upscale_3_2(BITMAP* src, BITMAP* dst, int sx, int sy, int dx, int dy, int w, int h);

    // ==== title, login and character-creation screens ================
    // (display_intro.cpp; the panel geometry is in display/intro_layout.h)
    int menu_choice = 1;  // selected intro menu entry, 1 to 4
    std::string login_name;
    std::string login_password;  // only ever drawn as '*'s
    std::string login_account;
    std::string login_server;
    int login_focus = 0;   // 0 name, 1 account, 2 password, 3 server, 4 closing line
    int create_focus = 0;  // 0 account .. 3 server, 4 gender .. 7 avatar, 8 closing line
    std::int32_t create_avatar = 0;  // object code; top four bits: overlay column + 1
    char create_gender = 'M';
    std::int16_t create_race = 0;
    std::int16_t create_class = 0;
    std::string create_name, create_password, create_account, create_server;
    BITMAP* title_pic = nullptr;     // "pics/title.png", loaded on first use
    BITMAP* title_bg_pic = nullptr;  // "pics/titlebg.png", loaded on first use

    // Background, logo and banner into the back buffer.
    void draw_title_screen();
    void free_title_images();
    // Draws nothing when choice is the stored one and force is unset.
    void draw_intro_menu(int choice, bool force);
    // Focus -1 redraws the stored values.
    void draw_login_form(int focus, const std::string& account, const std::string& name,
                         const std::string& password, const std::string& server);
    void draw_creation_form(int focus, const std::string& name, char gender, std::int16_t race,
                            std::int16_t cls, std::int32_t avatar, const std::string& password,
                            const std::string& account, const std::string& server, bool animate);
    // The title scene strip of the view picture and "Press ENTER to continue!".
    void draw_press_enter();
    // An object's picture three times enlarged at panel (x, y).
    void draw_item_large(int code, int x, int y, int frame);
    int intro_line_height() const;
    // How far below its label's top a form value is written (intro_layout.h).
    int value_drop() const;
    // (present(), which puts these screens on the screen, is with the frame.)
    // The game rules name the home game (its menu has four entries).
    bool intro_home_game() const;
    // ==== end of title, login and character-creation screens ==========

    // ---- item icons and held objects ---------------------------------
    void draw_item_icon(const Item& item, BITMAP* bitmap, int x, int y, bool doubled);
    void draw_creature(int cx, int cy, const Item& held, bool left_hand, int facing, bool grey,
                       bool ghost, bool large, int unused = 0);

    // ---- messages ----------------------------------------------------
    // printf-style print into the message history.
    void post_message(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The same for a ready text: chat and server text go here, never into a
    // format.
    void post_text(const std::string& text);
    // History line n as drawn: its text, and " (x%d)" when it came more than
    // once in a row. "" for a line outside the history.
    std::string message_line_text(int n) const;

    // ---- message box and clickable text ------------------------------
    // The message-box colours from the client settings boxr, boxg, boxb.
    void load_box_colours();
    // Darkens the top of an area: 200 rows of translucent black, fading.
    void draw_shade(BITMAP* picture, int x, int y, int w);
    void draw_message_box(BITMAP* bitmap, bool alone);
    void draw_message_line(BITMAP* bitmap, std::string line, int x, int y);
    // The top of the message box's text.
    int message_text_top() const;
    void add_click_region(int x, int y, int w, int h, const std::string& text);
    // The text of the first region under the point; "" when none.
    std::string click_region_at(int px, int py) const;
    void add_link(int x, int y, int w, int h, const std::string& text);
    void draw_talk_panel(BITMAP* bitmap);

    // ==== play view and frame composition ============================
    // (play_view*.cpp, play_objects.cpp, play_effects.cpp, frame*.cpp)

    // What the frame needs from the session above the display, which fills
    // it in as its messages arrive.
    struct FrameContext {
        int moon_phase = 0;     // from the server's time message
        int hull_percent = 0;   // hull of the ship the player steers or rides
        bool card_level = false;  // the level is a card-game level
        bool alt_held = false;    // ALT is held: the objects on the ground show their names
    };
    FrameContext frame_context;

    // The view's grids of the last frame, and the player as it saw him.
    ViewGrids view;
    ViewPlayer view_player;

    int anim_tick = 0;
    int help_page = 0;
    bool help_shown = false;
    bool book_shown = false;
    bool world_map_shown = false;
    bool menu_shown = false;
    // ---- game menu (menu_draw.cpp; the text in display/menu_pages.h) ----
    int menu_page = 0;  // 0 main, 1 options, 2 keys, 3 volume, 4 resolution, 5 colours
    // ---- end of game menu --------------------------------------------
    bool mouse_shown = false;
    int player_frame = 0;
    int quake_toggle = 0;
    int quake_offset = 0;
    bool show_threat = true;
    bool hide_bar = false;
    bool targeting = false;
    bool crosshair_blink = false;
    float cast_fraction = 0;
    int scroll_dx = 0, scroll_dy = 0, scroll_step = 0;
    std::int64_t scroll_start = 0;  // clock stamp of the step the view slides after
    int prompt_frame = 0;
    // The automap: one byte per cell of a 250 by 250 level at x * 250 + y.
    std::vector<unsigned char> automap_seen;

    // Draws and shows one frame of the play view; targets, when given, is
    // filled with the creatures that can be targeted.
    void draw_window(bool animate, ItemList* targets);
    // The same frame for a given world and player (draw_window passes the
    // game's own). The target kind, the list to fill and the current target
    // are taken from view_target and its cell is written back there.
    void draw_view(ViewWorld& world_view, const ViewPlayer& player, bool animate);
    TargetPick view_target;
    void draw_shadows(int x, int y, int cx, int cy);
    void draw_bar(int x, int y, float fraction, int row, int colour, bool wide);
    void draw_crosshair();
    void tint_cell(int cx, int cy, int amount, int kind);

    // Spell effects and their drawing operations.
    void draw_spell_effect(int cx, int cy, int cx2, int cy2, int value, int fade, int type);
    void draw_lightning(int cx, int cy, int cx2, int cy2, int kind);
    void spray_particles(int cx, int cy, int cx2, int cy2, int colour, int kind);
    void draw_beam(int cx, int cy, int cx2, int cy2, int colour, int fade);
    void draw_thick_beam(int cx, int cy, int cx2, int cy2, int colour, int fade);
    // The effects drawn by recipes of their own (the effect number first).
    void draw_flash_effect(int effect, int cx, int cy, int cx2, int cy2, int fade);
    void draw_bolt_effect(int effect, int cx, int cy, int cx2, int cy2, int fade);
    void draw_darkness_effect(int effect, int cx, int cy, int cx2, int cy2, int fade);
    void draw_rising_beam_effect(int effect, int cx, int cy, int cx2, int cy2, int fade);

    // Frame composition.
    void compose_frame();
    void show_message_screen();
    void clear_screen_buffer();
    bool ok_to_draw_play_window() const;
    bool numlock() const;
    void draw_input_line(const std::string& prompt, const std::string& typed, int cursor);
    void hide_input_line() { input_shown = false; }
    void advance_prompt_frame() { prompt_frame = (prompt_frame + 1) % 4; }
    void scroll_messages_back();
    void scroll_messages_forward();
    void scroll_messages_reset();
    std::string get_last_message() const;
    static std::string line_speaker(const std::string& line);
    int colour_code(int colour) const;

    // ---- book reader (book_draw.cpp; the layout in display/book_layout.h) ----
    std::string book_text;  // the open book as the server sent it
    int book_page = 1;      // the spread shown, from 1
    int book_pages = 1;     // the number of spreads, at least 1
    void open_book(const std::string& text);
    int book_next_page();   // both return the spread now shown
    int book_prev_page();
    // ---- end of book reader ------------------------------------------

    // Panels of the rest of the display that the frame lays over the view.
    void draw_help();
    void draw_book();
    void draw_world_map(bool rebuild);
    // The map around the player at a quarter (a half in the home game) of
    // the cell size, with the player's figure in the middle, while peering.
    void draw_far_view(const ViewPlayer& player, const ViewWorld& world_view);
    void draw_status_overlay(BITMAP* bitmap);
    void draw_day_clock(BITMAP* bitmap);
    void draw_menu();
    void draw_fps_line(BITMAP* bitmap);
    void draw_hotbar(BITMAP* bitmap);
    void draw_card_hand(BITMAP* bitmap);
    void draw_shown_card(BITMAP* bitmap);
    void draw_minimap(BITMAP* bitmap);
    void draw_auxbox(BITMAP* bitmap);
    void present();
    // ==== end of play view and frame composition =====================

    // ==== pointer, day clock and automap (mouse_pointer.cpp, automap.cpp,
    // day_clock.cpp; the arithmetic in display/mouse_zones.h) =============
    // The pointer picture of a kind: 0 none (and hidden), 1 to 8 and 11 to
    // 18 the direction and attack arrows, -2 targeting, -3 the default
    // arrow, -4 the hand; other kinds keep the picture.
    void set_mouse_cursor(int kind);
    // The pointer back on the screen with its picture; hidden again.
    void show_pointer();
    void hide_mouse();
    // The pointer's angle around the play area's centre (degrees, 0 east,
    // 90 north) and the cell it points at, counted from the player's.
    float mouse_angle() const;
    int mouse_cell_dx() const;
    int mouse_cell_dy() const;
    // Inside the play area, 60 pixels from its edges.
    bool mouse_in_move_zone() const;
    bool mouse_over_statbox() const;
    // The row of the selection list under the pointer, 0 .. list_rows - 1;
    // -1 when the pointer is over none of them.
    int statbox_row_under_mouse() const;
    int list_rows = 0;  // rows the selection list shows in its mode
    // Every cell unseen; a seen cell with the code of its tile; every cell
    // of the level seen.
    void clear_automap();
    void mark_automap(int x, int y, int tile);
    void reveal_automap();
    // The minimap shows 48 cells each way, or 96 after the switch.
    void toggle_minimap_size();
    // ==== end of pointer, day clock and automap ========================

    // ==== cards (cards.cpp; the layout in display/card_layout.h) ========
    // Card pictures by card name, loaded on first use; none when the
    // picture did not load.
    std::map<std::string, BITMAP*> card_pictures;
    Item listed_card{0};  // the card chosen in the inventory list; code 0 none
    // A card small (88 by 127) or full (170 by 232); nothing for a name
    // that names no card.
    void draw_card(const std::string& name, BITMAP* bitmap, int x, int y, bool full);
    BITMAP* card_picture(const Card& card);
    void free_card_pictures();
    // ==== end of cards =================================================

    // ==== aux box and screenshot (overlay_draw.cpp, screenshot.cpp) ====
    std::vector<std::string> auxbox_lines;  // index 0 at the top
    int auxbox_get_width() const;
    // (res_y - 454) / 10 lines, none on a screen 454 or less high.
    int auxbox_get_height() const;
    // Line n becomes text when 0 <= n < the height; any other n is ignored.
    void auxbox_set_line(int n, const std::string& text);
    void auxbox_clear();
    // Saves what the screen shows to "screenshots/" and says so.
    void save_screenshot();
    // The message screen with "Game over! Press q to quit." until q or Q
    // is pressed; returns that key's character (game_over.cpp).
    int game_over();
    // ==== end of aux box and screenshot ===============================

    // ==== side panel (statbox*.cpp; its text in display/statbox_text.h) ==
    std::string status_letters;  // one letter per active health state
    float xp_percent = 0;        // of the way to the next level
    bool level_up_ready = false; // the "Level up!" indicator
    // Refreshes the three values above and, while the panel shows its pages
    // (curr_display 0), draws the page of stat_page into statbox_bmp; the
    // main page is then copied to the target when that is the back buffer.
    int playerstats(BITMAP* target);
    void clear_statbox();
    void show_statbox(BITMAP* target);
    // Hit points, mana and rage bars of the main page.
    void draw_bars();
    // The next stat page (the one before with backward); the second spells
    // page only while there are spells for it.
    void cycle_stat_page(bool backward);
    void draw_perks_page(BITMAP* target);
    void draw_skills_page(BITMAP* target);
    void draw_spells_page(BITMAP* target);
    void draw_keybinds_page(int sub_page, BITMAP* target);
    void draw_creature_list(int first_line, int most);
    // Pixel values of a spell's school, an item's kind and state, and the
    // paler twin of a colour (read as 0xRRGGBB).
    int school_colour(int spell) const;
    int item_colour(const Item& item) const;
    int muted_colour(int colour) const;
    // The text word-wrapped into the box (at most 5,119 bytes of it); the
    // height used.
    int draw_text_box(BITMAP* bitmap, FONT* f, int x, int y, int w, int h, int colour,
                      const std::string& text);
    // ==== end of side panel ============================================

    // ==== selection list (list_*.cpp; its model in display/selection_list.h) ==
    int statbox_mode = SELECT_NORMAL;  // the mode of the last drawing (list_rows: its rows)
    ListMark list_highlight;           // none: the list's head is taken
    std::string list_search;           // "" or "/" and the text typed
    std::string list_title;            // top right of the header
    ListRow list_row_slots[LIST_ROW_SLOTS];
    bool list_tab_next = false, list_tab_prev = false;
    Item list_currency{256};           // the money of the open trade, for the prices
    // The statbox row under the pointer (statbox_row_under_mouse), -1 when
    // the pointer is elsewhere; the controls keep it with the mouse.
    int list_pointer_row = -1;

    // Draws the list into statbox_bmp in a mode (-1: the last one) and,
    // when the target is the back buffer, copies it there.
    void draw_list(ItemList& list, int mode, BITMAP* target);
    // Highlights the first entry holding the item and draws; nothing when
    // none does.
    void highlight_item(ItemList& list, const Item& item, int mode);
    void fill_rows_below(int row, const ItemNode* node, int mode);
    void fill_rows_above(int row, const ItemNode* node, int mode);
    // One key for the list: the chosen item, list_cancel() or
    // list_no_choice() (see display/selection_list.h).
    Item list_input(ItemList& list, const ListKey& key, int mode, bool allow_switching);
    Item list_input_normal(ItemList& list, const ListKey& key, bool allow_switching) {
        return list_input(list, key, SELECT_NORMAL, allow_switching);
    }
    Item list_input_ready(ItemList& list, const ListKey& key) {
        return list_input(list, key, SELECT_READY, false);
    }
    ItemNode* list_node_under_mouse(ItemList& list) const;
    Item list_item_under_mouse(ItemList& list) const;
    // Under the pointer, else highlighted, else the plain code 0.
    Item get_selected_item(ItemList& list) const;
    // The detail pane below the rows for the entry of a row.
    void draw_list_detail(ItemList& list, int mode, const ListRow& row);
    // ==== end of selection list ========================================

    // ==== minimap, world map and hotbar (minimap*.cpp, hotbar*.cpp) ======
    int minimap_span = 48;  // the most cells the minimap shows each way
    // The pixel value of an automap code on the minimap; 0 draws nothing.
    int minimap_colour(int code) const;
    // Whether hotbar button n is shown and under the pointer.
    bool hotbar_button_under_mouse(int n) const;
    bool mouse_over_hotbar() const;
    // The number of hotbar buttons shown: 16 with the command hotbar, else 8.
    int hotbar_shown() const;
    // ==== end of minimap, world map and hotbar =========================

private:
    bool allegro_started_ = false;
    DATAFILE* font_files_[5] = {};
    FONT* builtin_font_ = nullptr;  // Allegro's own 8 by 8 font

    int random_below(int n) const;
    void draw_map_tile_layer(int cx, int cy, int t, bool grey, int scale, int depth);
    void make_pointers();
    void load_fonts();

    // ---- play view internals (play_view*.cpp, play_*.cpp) ------------
    void draw_terrain();
    void draw_blind_view(const ViewPlayer& p, ViewWorld& w, int rage_value, int mana_percent,
                         int rage_colour);
    void draw_threat_shading();
    void draw_objects_pass(ViewWorld& w);
    void draw_player_figure(const ViewPlayer& p, const ViewWorld& w);
    void draw_player_bars(const ViewPlayer& p, int x, int y, int rage_value, int mana_percent,
                          int rage_colour, int skill);
    void draw_bars_and_names(const ViewPlayer& p, ViewWorld& w, int rage_value, int mana_percent,
                             int rage_colour, bool handled[VIEW_GRID_SIDE][VIEW_GRID_SIDE]);
    bool draw_events(const ViewPlayer& p, const ViewWorld& w, const ViewRules& rules);
    void draw_particles(const ViewPlayer& p);
    void draw_damage_numbers(const ViewPlayer& p);
    void draw_missiles(const ViewPlayer& p);
    void draw_darkness(const ViewRules& rules);
    void draw_infravision(const ViewPlayer& p, ViewWorld& w,
                          const bool handled[VIEW_GRID_SIDE][VIEW_GRID_SIDE]);
    void draw_daylight_explosion(int cx, int cy, int value);
    PointerFrame pointer_frame() const;
    int frame_random(int n) const { return random_below(n); }
    bool no_shadows_ = false;
    const CMap* frame_map_ = nullptr;  // the level the current frame shows
};

extern Display d;

// ==== side panel: word-wrapped text (statbox_text_box.cpp) ==============
// Draws the paragraphs of the text (each ended by a line break) into the
// box in the font's own width; the height used.
int draw_wrapped_text(BITMAP* bitmap, FONT* f, int x, int y, int w, int h, int colour,
                      const std::string& text);
// ==== end of side panel ===============================================

// Animation frame of the avatar figure of the character-creation form.
extern int avatar_frame;

// True once the first graphics mode has been set through apply_gfx_mode.
extern bool gfx_mode_set_once;
