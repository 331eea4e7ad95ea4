/*
 * Edits the one line the player types and acts on it when Enter is pressed. open_chat_line starts
 * a line from play, and do_text_line_mode then handles one key per call until Enter or Esc ends
 * the line. The text, cursor, prompt and history live in the GameClient, while gc_interface_mode
 * tells chat (CHAT) from talk with a creature (NPCTALK). Drawing goes through chat_host, whose
 * default methods at the end act on the display d.
 */
#include "client/chat_line.h"

#include <allegro.h>

#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_commands.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/text.h"
#include "display/display.h"
#include "display/layout_math.h"
#include "display/screen.h"
#include "net/socket.h"
#include "session/map_memory.h"
#include "session/session_host.h"
#include "session/trade_dialog.h"

namespace {

constexpr char CHAR_BACKSPACE = 8;
constexpr char CHAR_ENTER = 13;
constexpr char CHAR_ESC = 27;

// Opens the editor in mode CHAT with a line begun.
void open_with(GameClient& c, const char* begun) {
    c.input_line = begun;
    c.input_cursor = static_cast<int>(c.input_line.size());
    gc_interface_mode = CHAT;
    c.chat_prompt = CHAT_PROMPT;
    chat_host->show_input_line(c.chat_prompt, c.input_line, c.input_cursor);
}

// Closes the editor: back to play, the history no longer browsed.
void close_editor(GameClient& c) {
    // The history index goes one past the newest line, so the next Insert, which subtracts one,
    // recalls that newest line. The typed text stays in input_line; open_with replaces it when a
    // chat line is opened again.
    chat_host->hide_input_line();
    c.history_index = static_cast<int>(c.chat_history.size());
    chat_host->clear_talk_keywords();
    gc_interface_mode = NORMAL;
}

// Picks the prompt from the mode each time, so a prompt set by other code lasts only until the
// next redraw.
void redraw(GameClient& c) {
    c.chat_prompt = gc_interface_mode == NPCTALK ? NPC_TALK_PROMPT : CHAT_PROMPT;
    chat_host->show_input_line(c.chat_prompt, c.input_line, c.input_cursor);
}

// A chat line returns the client to play, while a talk line leaves the editor open and empty for
// the next one. "bye" in any case ends the talk and is not sent, though it is still kept in the
// history.
void enter_line(GameClient& c) {
    // Read before the line is carried out, so the later steps follow the mode in which the line
    // was typed.
    const bool talking = gc_interface_mode == NPCTALK;
    const bool bye = talking && to_upper(c.input_line) == "BYE";
    const std::string line = c.input_line;
    if (!line.empty()) {
        c.chat_history.push_back(line);
        // Each call adds at most one line, so dropping one is enough: a 51st line pushes out the
        // oldest and 50 remain.
        if (c.chat_history.size() > CHAT_HISTORY_LINES) c.chat_history.erase(c.chat_history.begin());
    }
    // Commands exist only in chat; to a talking creature a line beginning with '#' is sent as
    // ordinary speech.
    if (!talking && !line.empty() && line[0] == '#') {
        do_command(line);
    } else if (!line.empty() && !bye) {
        // Only the sent text is filtered; the history and do_command get the line as typed.
        const std::string text = sendable_line(line);
        if (talking)
            net.sckSendf("T%c%d%c%s", 31, talk_npc_id, 31, text.c_str());
        else
            net.sckSend("T " + text);
    }
    c.history_index = static_cast<int>(c.chat_history.size());
    chat_host->scroll_messages_reset();
    chat_host->hide_input_line();
    if (!talking || bye) {
        gc_interface_mode = NORMAL;
        if (bye) c.host().print("Bye!");
        chat_host->clear_talk_keywords();
        return;
    }
    c.input_line.clear();
    c.input_cursor = 0;
    redraw(c);
}

void recall(GameClient& c, int index) {
    const int last = static_cast<int>(c.chat_history.size()) - 1;
    if (index > last) index = last;
    if (index < 0) index = 0;
    c.history_index = index;
    c.input_line = c.chat_history[static_cast<std::size_t>(index)];
    c.input_cursor = static_cast<int>(c.input_line.size());
}

// The editing keys told by their scancode; false for any other key.
bool editing_key(GameClient& c) {
    const int length = static_cast<int>(c.input_line.size());
    switch (c.key_scancode) {
    case KEY_INSERT:
        if (!c.chat_history.empty()) recall(c, c.history_index - 1);
        return true;
    case KEY_PGUP:
        if (!c.chat_history.empty()) recall(c, c.history_index + 1);
        return true;
    // Del and Page Down only move the cursor, left and right; Backspace is the key that removes
    // text.
    case KEY_DEL:
        if (c.input_cursor > 0) --c.input_cursor;
        return true;
    case KEY_PGDN:
        if (c.input_cursor < length) ++c.input_cursor;
        return true;
    case KEY_HOME:
        c.input_cursor = 0;
        return true;
    case KEY_END:
        c.input_cursor = length;
        return true;
    default:
        return false;
    }
}

// CTRL with the Talk key on a reply line: the reply goes to the next player
// who whispered.
bool next_whisperer(GameClient& c) {
    ClientHost& h = c.host();
    if (gc_interface_mode != CHAT || !h.ctrl_held() || h.shift_held() || h.alt_held()) return false;
    if (!keymap.is_key(ACTION_TALK, c.key_scancode) || c.whisper_senders.empty()) return false;
    const std::string reply = "/msg " + trim2(c.last_whisper_sender, false) + " ";
    // Steps on only while the line is still the bare reply to the last whisperer, so a message
    // already begun is not overwritten.
    if (trim2(c.input_line, false) != trim2(reply, false)) return false;
    const int count = static_cast<int>(c.whisper_senders.size());
    // Wraps round the list: with three senders, index 2 is followed by 0. An index left outside
    // the list also restarts at 0.
    int next = c.whisper_index + 1;
    if (next < 0 || next >= count) next = 0;
    c.whisper_index = next;
    c.last_whisper_sender = c.whisper_senders[static_cast<std::size_t>(next)];
    c.input_line = "/msg " + c.last_whisper_sender + " ";
    c.input_cursor = static_cast<int>(c.input_line.size());
    return true;
}

}  // namespace

std::string sendable_line(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    // A byte above 127 fails one of the two tests whether char is signed (negative, below blank)
    // or unsigned (above '~'), so it is dropped like a control byte. A tab between "a" and "b"
    // leaves "ab".
    for (char ch : line)
        if (ch >= ' ' && ch <= '~') out.push_back(ch);
    return out;
}

// Only these characters open the line; Enter with CTRL but without SHIFT does nothing. The
// shortcuts begin the line with a server command, so '|' starts it as "/me " with the cursor after
// the blank.
void GameClient::open_chat_line() {
    const bool shift = host().shift_held();
    switch (key_ascii) {
    case CHAR_ENTER:
        if (shift) open_with(*this, "/g ");
        else if (!host().ctrl_held()) open_with(*this, "");
        break;
    case '/': open_with(*this, "/"); break;
    case '\\': open_with(*this, "/p "); break;
    case '|': open_with(*this, "/me "); break;
    default: break;
    }
}

void do_chat_keys(GameClient& client) { client.open_chat_line(); }

void do_text_line_mode(GameClient& c) {
    // The cursor stays inside the line whatever set it.
    const int length = static_cast<int>(c.input_line.size());
    if (c.input_cursor < 0 || c.input_cursor > length) c.input_cursor = length;

    if (c.key_ascii == CHAR_ENTER) {
        enter_line(c);
        return;
    }
    // Tested by scancode before the character is looked at, so a key handled here never also
    // inserts text.
    if (editing_key(c)) {
        redraw(c);
        return;
    }
    const char ch = c.key_ascii;
    if (ch == CHAR_BACKSPACE) {
        if (c.input_cursor >= 1) {
            c.input_line.erase(static_cast<std::size_t>(c.input_cursor - 1), 1);
            --c.input_cursor;
        }
    } else if (ch == CHAR_ESC) {
        // Must be worked out before close_editor, which sets the mode to NORMAL.
        const bool bye = gc_interface_mode == NPCTALK && c.input_line.empty();
        close_editor(c);
        c.host().print(bye ? "Bye!" : "Cancelled!");
        return;
    } else if (ch >= ' ' && ch <= '~') {
        // A full line ignores further characters, but is still redrawn.
        if (c.input_line.size() < MAX_INPUT_LINE) {
            c.input_line.insert(static_cast<std::size_t>(c.input_cursor), 1, ch);
            ++c.input_cursor;
        }
    } else if (!next_whisperer(c)) {
        // The key changed nothing, so there is nothing to redraw.
        return;
    }
    redraw(c);
}

void ChatHost::show_input_line(const std::string& prompt, const std::string& typed, int cursor) {
    d.draw_input_line(prompt, typed, cursor);
    d.compose_frame();
}

void ChatHost::hide_input_line() { d.hide_input_line(); }

void ChatHost::scroll_messages_reset() { d.scroll_messages_reset(); }

void ChatHost::clear_talk_keywords() { d.talk_keywords.clear(); }

void ChatHost::clear_map_memory() { clear_automap_grid(); }

int ChatHost::set_resolution(int width, int height) { return d.set_resolution(width, height); }

int ChatHost::select_resolution(int n) {
    // The row is looked up here, and its size goes through set_resolution.
    const ScreenSize* size = d.offered_size(n);
    return size ? set_resolution(size->w, size->h) : -1;
}

void ChatHost::reload_tiles() { d.load_tiles(); }
