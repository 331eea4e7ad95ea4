#pragma once
// The one-line editor under the message box: chat to the server, lines said
// to a talking creature, and the client's own commands typed with '#'.
#include <cstddef>
#include <string>

class GameClient;

constexpr std::size_t MAX_INPUT_LINE = 200;     // characters a line can hold
constexpr std::size_t CHAT_HISTORY_LINES = 50;  // lines sent that Insert and Page Up recall
constexpr const char* CHAT_PROMPT = "Say: ";

// What the editor and the client commands need from the display. The
// defaults act on the display; tests install their own.
class ChatHost {
public:
    virtual ~ChatHost() = default;
    // Draws the input line with its prompt and the cursor, and shows it at once.
    virtual void show_input_line(const std::string& prompt, const std::string& typed, int cursor);
    virtual void hide_input_line();
    // The message box back at its newest lines.
    virtual void scroll_messages_reset();
    // The talk keywords of the message box forgotten.
    virtual void clear_talk_keywords();
    // Changes the screen size: 0 set as asked, 1 the 800 by 600 fallback was
    // set, -2 no mode at all.
    virtual int set_resolution(int width, int height);
    // The size of row n of the offered modes; -1 (nothing changes) for a
    // row that is not offered.
    virtual int select_resolution(int n);
    virtual void clear_map_memory();
    virtual void reload_tiles();
};

// The host the editor uses (never null); at start the program's own,
// default_chat_host.
extern ChatHost* chat_host;
extern ChatHost default_chat_host;

// The text of a line as it may travel to the server: only the bytes from
// blank to '~'. The chat and talk messages are split by the server at
// control bytes (the talk message's fields are separated by byte 31), so a
// line holding one could shift the fields.
std::string sendable_line(const std::string& line);

// Runs a client command: `line` is the whole line typed, '#' included.
void do_command(const std::string& line);
