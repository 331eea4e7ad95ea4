#pragma once
// Function tracing into "trace/tesk.txt", on only when the client settings
// hold the switch `trace` and the installation's trace password.
#include <cstdio>
#include <string>

class ConfigFile;

// Set once at start-up; nothing else changes it.
extern bool trace_enabled;
// "" until start-up sets it to TRACE_FILE_NAME; "" also means no tracing.
extern std::string trace_file_name;
// Trace scopes alive now, quiet ones included.
extern int trace_depth;

constexpr const char* TRACE_FILE_NAME = "trace/tesk.txt";

// The trace password this program was built with (the CMake setting
// TESK_TRACE_PASSWORD); "" when none was configured.
const char* installation_trace_password();
// True when `settings` switch tracing on: `trace` is a non-zero integer and
// `trace_password` equals `configured` (never when `configured` is empty).
bool tracing_allowed(const ConfigFile& settings, const std::string& configured);
bool tracing_allowed(const ConfigFile& settings);  // with installation_trace_password()

// The local time as "%d-%m-%Y %H:%M:%S", the stamp of log and trace lines.
std::string local_time_text();

class TraceScope {
public:
    // A scope that writes its enter and exit lines when `verbose` (always for
    // the outermost scope).
    TraceScope(const char* name, bool verbose);
    // A quiet scope: counts depth only.
    explicit TraceScope(const char* name);
    ~TraceScope();
    TraceScope(const TraceScope&) = delete;
    TraceScope& operator=(const TraceScope&) = delete;

    // One free trace line "* <scope name> : <text>", verbose scope or not.
    static void log(const TraceScope& scope, const char* format, ...)
        __attribute__((format(printf, 2, 3)));
    // The time, a blank, and one blank per level of depth above 1.
    static void write_prefix(std::FILE* file);

    bool enabled = false;
    char name[50];  // cut to 49 characters
};
