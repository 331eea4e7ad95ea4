#pragma once
// The local server's own log: one line per thing it does (logins, file
// transfers, moves and their answers, chat), each stamped with the local
// time. The client's logs are never touched.
#include <cstddef>
#include <deque>
#include <string>

// Name of the log file in the server's folder.
constexpr const char* SERVER_LOG_FILE = "sv_log.txt";

class ServerLog {
public:
    // Appends to `path`; "" keeps the lines in memory only (tests).
    explicit ServerLog(std::string path = std::string());

    // One line (control bytes shown as \xNN, cut at LINE_LIMIT characters).
    void line(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // The last lines written, oldest first (at most KEPT_LINES).
    const std::deque<std::string>& recent() const { return recent_; }
    // True when one of the recent lines contains `text`.
    bool has(const std::string& text) const;

    static constexpr std::size_t LINE_LIMIT = 400;
    static constexpr std::size_t KEPT_LINES = 200;

private:
    std::string path_;
    std::deque<std::string> recent_;
};
