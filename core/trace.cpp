/*
 * Writes enter, exit and free text lines to the trace file, indented by the number of scopes
 * alive. Constructors raise the shared trace_depth and the destructor lowers it, so scopes have to
 * end in reverse order, as local variables do. Every write first asks tracing(), which needs both
 * the switch and a file name. The file is opened and closed around each line, and a failed open
 * just drops that line.
 */
#include "core/trace.h"

#include <cstdarg>
#include <cstring>
#include <ctime>

#include "core/config_file.h"
#include "core/text.h"

#ifndef TESK_TRACE_PASSWORD_HEX
#define TESK_TRACE_PASSWORD_HEX ""
#endif

const char* installation_trace_password() {
    // The build passes the password as pairs of hexadecimal digits.
    static const std::string password = [] {
        const std::string hex = TESK_TRACE_PASSWORD_HEX;
        std::string text;
        // Works through the digits in pairs, so "4142" would give "AB"; an unpaired last digit is
        // left out.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
            std::uint32_t byte = 0;
            parse_hex32(hex.substr(i, 2), byte);
            text.push_back(static_cast<char>(byte));
        }
        return text;
    }();
    return password.c_str();
}

bool tracing_allowed(const ConfigFile& settings, const std::string& configured) {
    // The empty test is needed because an empty configured password would otherwise equal an empty
    // setting.
    return !configured.empty() && settings.get_int("trace") != 0 &&
           settings.get_string("trace_password") == configured;
}

bool tracing_allowed(const ConfigFile& settings) {
    return tracing_allowed(settings, installation_trace_password());
}

std::string local_time_text() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[99];
    std::size_t n = std::strftime(buf, sizeof buf, "%d-%m-%Y %H:%M:%S", &local);
    return std::string(buf, n);
}

namespace {

bool tracing() { return trace_enabled && !trace_file_name.empty(); }

}  // namespace

void TraceScope::write_prefix(std::FILE* file) {
    std::fprintf(file, "%s ", local_time_text().c_str());
    for (int i = 1; i < trace_depth; ++i) std::fputc(' ', file);
}

namespace {
// Scopes open on every lookup of the hot paths, so the name is copied with a
// plain bounded loop rather than a printf call.
void copy_scope_name(char* out, std::size_t size, const char* in) {
    std::size_t i = 0;
    if (in) {
        // Stops one byte short of the size to leave room for the NUL: a name of 60 characters
        // keeps its first 49.
        for (; i + 1 < size && in[i] != '\0'; ++i) out[i] = in[i];
    }
    out[i] = '\0';
}
}  // namespace

TraceScope::TraceScope(const char* scope_name, bool verbose) {
    // Counted before any early return, since the destructor always lowers the depth; the outermost
    // scope therefore sees 1.
    ++trace_depth;
    copy_scope_name(name, sizeof name, scope_name);
    if (!verbose && trace_depth != 1) return;
    enabled = true;
    if (!tracing()) return;
    // An outermost scope built here opens with "w" and empties the file, so what earlier ones
    // wrote is gone; nested scopes append.
    std::FILE* file = std::fopen(trace_file_name.c_str(), trace_depth == 1 ? "w" : "a");
    if (!file) return;
    write_prefix(file);
    std::fprintf(file, "* %s function enter\n", scope_name);
    std::fclose(file);
}

// Leaves enabled false, so the destructor writes nothing and only restores the depth. Scopes
// opened inside are still indented one blank further.
TraceScope::TraceScope(const char* scope_name) {
    ++trace_depth;
    copy_scope_name(name, sizeof name, scope_name);
}

TraceScope::~TraceScope() {
    if (enabled && tracing()) {
        if (std::FILE* file = std::fopen(trace_file_name.c_str(), "a")) {
            write_prefix(file);
            std::fprintf(file, "* %s function exit\n", name);
            std::fclose(file);
        }
    }
    // Lowered last, so that the exit line gets the same indent as the enter line.
    --trace_depth;
}

void TraceScope::log(const TraceScope& scope, const char* format, ...) {
    if (!tracing()) return;
    std::FILE* file = std::fopen(trace_file_name.c_str(), "a");
    if (!file) return;
    va_list args;
    va_start(args, format);
    std::string text = string_vprintf(format, args);
    va_end(args);
    // The indent follows the depth at this moment, not the one at which the given scope was
    // opened; that scope lends only its name.
    write_prefix(file);
    std::fprintf(file, "* %s : %s\n", scope.name, text.c_str());
    std::fclose(file);
}
