#pragma once
// Reading the fields of a server message the way the handlers' scanf-style
// formats do, bounded: numbers saturate to int, words never run past the
// end of the text, and the count of fields read tells how far it got.
#include <string>
#include <vector>

#include "state/text_scan.h"

class Item;

// Largest item field of the messages ("%1000s").
constexpr std::size_t MAX_ITEM_FIELD = 1000;

// A decimal number (after white space), saturated to the int range.
bool scan_int(TextScan& scan, int& value);
// A hexadecimal number (after white space) as scanf's "%x" gives it.
bool scan_hex(TextScan& scan, int& value);

// An item field: one word in the item's text form, at most MAX_ITEM_FIELD
// bytes of it taken.
bool scan_item(TextScan& scan, Item& item);

// The blank-separated words of `text` (runs of white space separate), at
// most `limit` of them.
std::vector<std::string> words_of(const std::string& text, std::size_t limit);

// `text` from byte `from` on ("" when it is shorter).
inline std::string text_from(const std::string& text, std::size_t from) {
    return text.size() > from ? text.substr(from) : std::string();
}
