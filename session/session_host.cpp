/*
 * Formats printf-style text and hands the finished string to session_host for printing.
 */
#include "session/session_host.h"

#include <cstdarg>

#include "core/text.h"

void session_print(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = string_vprintf(format, args);
    va_end(args);
    session_host->print(text);
}
