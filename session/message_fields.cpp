/*
 * Reads typed fields off a message for the handlers. The scan functions answer false when the
 * field is missing and then leave the caller's value untouched, so defaults set beforehand
 * survive.
 */
#include "session/message_fields.h"

#include <cctype>
#include <cstdint>

#include "data/item.h"
#include "state/truncate.h"

bool scan_int(TextScan& scan, int& value) {
    long long v = 0;
    if (!scan.read_decimal(v)) return false;
    // Limits instead of wrapping: 5000000000 becomes 2147483647.
    value = clamp_int(v);
    return true;
}

bool scan_hex(TextScan& scan, int& value) {
    std::uint32_t v = 0;
    if (!scan.read_hex32(v)) return false;
    // Keeps the 32 bits, so FFFFFFFF arrives as -1; cast back to unsigned before comparing.
    value = static_cast<int>(v);
    return true;
}

bool scan_item(TextScan& scan, Item& item) {
    std::string word;
    if (!scan.read_word(word)) return false;
    if (word.size() > MAX_ITEM_FIELD) word.resize(MAX_ITEM_FIELD);
    item.from_text(word);
    return true;
}

std::vector<std::string> words_of(const std::string& text, std::size_t limit) {
    std::vector<std::string> words;
    std::size_t at = 0;
    // Words beyond the limit are left out, not joined to the last one.
    while (words.size() < limit) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (at >= text.size()) break;
        const std::size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        words.push_back(text.substr(start, at - start));
    }
    return words;
}
