#pragma once
// The client log "cl_log.txt" (echoed to standard output) and the chat log
// "msglog.txt". Each line is "<local time>: <text>", the text trimmed; the
// file is opened and closed for every line so that a crash loses nothing.

constexpr const char* log_file_name = "cl_log.txt";
constexpr const char* CHAT_LOG_FILE_NAME = "msglog.txt";

// One line to the client log, standard output (without control bytes) and
// the trace. When the log cannot be opened nothing is written anywhere.
void writelog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One line to the chat log and the trace.
void writechat(const char* format, ...) __attribute__((format(printf, 1, 2)));
