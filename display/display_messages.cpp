// The message history and the print every subsystem reports through.
#include <cstdarg>
#include <cstdio>

#include "display/display.h"
#include "display/message_print.h"

namespace {

bool is_white_space(unsigned char c) { return c == ' ' || (c >= 9 && c <= 13); }
bool is_colour_byte(unsigned char c) { return c >= 9 && c <= 29; }

}  // namespace

void Display::post_message(const char* format, ...) {
    // One buffer for the process, as only the main thread prints.
    static char buf[MESSAGE_BUFFER];
    va_list ap;
    va_start(ap, format);
    const int n = std::vsnprintf(buf, sizeof buf, format, ap);
    va_end(ap);
    if (n < 0) return;
    post_text(buf);
}

void Display::post_text(const std::string& message) {
    std::string text = message.substr(0, MESSAGE_BUFFER - 1);
    for (char& c : text)
        if (c == '_') c = ' ';
    if (messages.size() != MESSAGE_HISTORY) messages.resize(MESSAGE_HISTORY);

    // A wrapped message goes on as its own continuation, until what is left
    // fits one line; every round stores one line and consumes at least one
    // byte of the text, so the loop ends.
    for (;;) {
        std::string line;
        if (!msg_wrap_pending) {
            line.push_back('\x10');
            msg_carry_runes = false;
        } else {
            line.push_back(static_cast<char>(msg_carry_colour));
            if (msg_carry_runes) line.push_back('\x1f');
        }
        line += text;
        msg_wrap_pending = 0;

        const size_t W = static_cast<size_t>(msg_line_chars < 3 ? 3 : msg_line_chars);
        std::string rest;
        if (line.size() > W) {
            msg_wrap_pending = 1;
            size_t p = W - 1;
            while (p >= 2 && !is_white_space(static_cast<unsigned char>(line[p]))) --p;
            if (p >= 2) {
                rest = line.substr(p + 1);
                line.resize(p);
            } else {
                rest = line.substr(W);
                line.resize(W);
            }
            for (size_t i = line.size(); i-- > 0;)
                if (is_colour_byte(static_cast<unsigned char>(line[i]))) {
                    msg_carry_colour = static_cast<unsigned char>(line[i]);
                    break;
                }
            for (unsigned char c : line) {
                if (c == 31) msg_carry_runes = true;
                if (c == 30) msg_carry_runes = false;
            }
        }
        if (line.size() > W) line.resize(W);

        MessageLine& newest = messages[MESSAGE_HISTORY - 1];
        if (line == newest.text) {
            ++newest.count;
        } else {
            messages.erase(messages.begin());
            messages.push_back(MessageLine{line, 1});
        }
        if (!msg_wrap_pending) break;
        text = rest;
    }
}
