/*
 * Appends timestamped, printf-style lines to the client log and the chat log. Both entry points
 * hand their arguments to one writer, differing in the target file and in whether the line is
 * echoed to the terminal. The file is opened and closed on each call.
 */
#include "core/log.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "core/text.h"
#include "core/trace.h"

namespace {

void write_line(const char* scope_name, const char* path, bool echo, const char* format,
                va_list args) {
    TraceScope scope(scope_name);
    std::FILE* file = std::fopen(path, "a");
    // When the file cannot be opened, the line is neither echoed nor traced.
    if (!file) return;
    std::string time = local_time_text();
    // Formatted once and reused, because a va_list cannot be read a second time without a copy.
    std::string text = trim2(string_vprintf(format, args), false);
    std::fprintf(file, "%s: %s\n", time.c_str(), text.c_str());
    if (echo) {
        // Text from the server may hold control bytes (colour codes, escape
        // sequences): they stay in the file but never reach the terminal.
        std::string shown;
        shown.reserve(text.size());
        for (char c : text) {
            unsigned char u = static_cast<unsigned char>(c);
            // Compared as unsigned: where char is signed, bytes from 0x80 up would be negative and
            // get dropped.
            if (u >= 0x20 && u != 0x7F) shown.push_back(c);
        }
        std::printf("%s: %s\n", time.c_str(), shown.c_str());
        std::fflush(stdout);
    }
    TraceScope::log(scope, "%s: %s\n", time.c_str(), text.c_str());
    std::fclose(file);
}

}  // namespace

void writelog(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write_line("writelog", log_file_name, true, format, args);
    va_end(args);
}

void writechat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    write_line("writechat", CHAT_LOG_FILE_NAME, false, format, args);
    va_end(args);
}
