#include "chat_fixture.h"

#include <allegro.h>

#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_commands.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "display/display.h"
#include "display/screen.h"
#include "net/frame.h"
#include "net/scramble.h"
#include "net/socket.h"
#include "session/session_host.h"

// Records the size asked for, then acts out resolution_result: 0 takes the size, 1 falls back to
// 800 by 600, and other values leave the screen as it was.
int RecordingChatHost::set_resolution(int w, int h) {
    resolutions.push_back(std::to_string(w) + "x" + std::to_string(h));
    if (resolution_result == 0) {
        res_x = w;
        res_y = h;
    } else if (resolution_result == 1) {
        res_x = 800;
        res_y = 600;
    }
    return resolution_result;
}

std::vector<int> type_text(const std::string& text) {
    std::vector<int> keys;
    // Without the unsigned step a byte of 0xff could become -1 and be taken for ENTER.
    for (char c : text) keys.push_back(static_cast<unsigned char>(c));
    return keys;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

void ChatTest::SetUp() {
    previous_client_host = client_host;
    previous_session_host = session_host;
    platform::set_tcp_stack(&stack);
    // A made-up descriptor that makes connection 0 look open; TearDown sets it back to -1.
    net.sockets[0] = 77;
    client_host = &keys;
    session_host = &keys;
    chat_host = &chat;
    client_cfg.values.clear();
    keymap.reset_defaults();
    d.talk_keywords.clear();
    res_x = 800;
    res_y = 600;
    mouse_fps_sensitivity = 50;
    reset_line(NORMAL);
}

void ChatTest::TearDown() {
    net.sockets[0] = -1;
    platform::set_tcp_stack(nullptr);
    client_host = previous_client_host;
    session_host = previous_session_host;
    chat_host = &default_chat_host;
    client_cfg.values.clear();
    gc_interface_mode = NORMAL;
    gc.chat_history.clear();
    gc.whisper_senders.clear();
    gc.last_whisper_sender.clear();
}

void ChatTest::press(int scancode, char ascii) {
    gc.key_scancode = scancode;
    gc.key_ascii = ascii;
    // Scancode in the high byte and character in the low one, as Allegro's readkey packs them. The
    // cast keeps 0xC8 at 200, where a signed char would subtract 56.
    gc.key_code = scancode * 256 + static_cast<unsigned char>(ascii);
}

void ChatTest::run_script(const std::vector<int>& script) {
    for (int k : script) {
        // The negative marks are tested first, then scancodes from SC upwards; what is left is a
        // plain character, sent with scancode 0.
        if (k == ENTER) press(KEY_ENTER, 13);
        else if (k == ESC) press(KEY_ESC, 27);
        else if (k >= SC) press(k - SC, 0);
        else press(0, static_cast<char>(k));
        do_text_line_mode(gc);
    }
}

void ChatTest::reset_line(int mode, bool clear_history) {
    gc_interface_mode = mode;
    gc.input_line.clear();
    gc.input_cursor = 0;
    // Passing false keeps the history, so a test can build it up over several lines.
    if (clear_history) {
        gc.chat_history.clear();
        gc.history_index = 0;
    }
    gc.whisper_senders.clear();
    gc.whisper_index = 0;
    gc.last_whisper_sender.clear();
    keys.printed.clear();
    keys.shift = keys.ctrl = keys.alt = false;
    stack.take();
    // Assigning a fresh value keeps the object's address, so chat_host still points to it.
    chat = RecordingChatHost();
    chat.input_shown = mode == CHAT || mode == NPCTALK;
}
