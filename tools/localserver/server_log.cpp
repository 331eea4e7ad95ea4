/*
 * Formats each line, makes it printable, keeps it among the last KEPT_LINES in memory and, if a
 * path was given, appends it to the file with a time stamp.
 */
#include "tools/localserver/server_log.h"

#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "tools/serverlink/server_connection.h"

ServerLog::ServerLog(std::string path) : path_(std::move(path)) {}

void ServerLog::line(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const std::string shown = printable_message(text, LINE_LIMIT);

    // Kept before the path is looked at, so has() and recent() work without a file; the kept text
    // carries no stamp.
    recent_.push_back(shown);
    while (recent_.size() > KEPT_LINES) recent_.pop_front();
    if (path_.empty()) return;

    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    // Opened per line, so that the log is complete whatever ends the server.
    if (std::FILE* f = std::fopen(path_.c_str(), "a")) {
        std::fprintf(f, "%s: %s\n", stamp, shown.c_str());
        std::fclose(f);
    }
}

bool ServerLog::has(const std::string& text) const {
    for (const std::string& l : recent_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}
