#pragma once
// Reading the fields of a server message the way the handlers' scanf-style
// formats do, bounded: numbers saturate to int, words never run past the
// end of the text, and the count of fields read tells how far it got.
#include <string>
#include <vector>

#include "state/text_scan.h"

// A decimal number (after white space), saturated to the int range.
bool scan_int(TextScan& scan, int& value);
// A hexadecimal number (after white space) as scanf's "%x" gives it.
bool scan_hex(TextScan& scan, int& value);

// The blank-separated words of `text` (runs of white space separate), at
// most `limit` of them.
std::vector<std::string> words_of(const std::string& text, std::size_t limit);

// `text` from byte `from` on ("" when it is shorter).
inline std::string text_from(const std::string& text, std::size_t from) {
    return text.size() > from ? text.substr(from) : std::string();
}
