/*
 * Turns a message body into its wire form and back. In scramble_body the key digits, the body and
 * two checksum digits are joined, everything behind the key is XORed with the pad, and the result
 * is escaped. unscramble_body undoes these steps in reverse order, then looks the key up among the
 * recent ones. XOR is its own inverse, so both directions share apply_pad. The list of recent keys
 * is the only state that outlives a call, and the caller owns it.
 */
#include "net/scramble.h"

#include <algorithm>

#include "core/text.h"

namespace tesk {

const char* const DEFAULT_SCRAMBLE_TEXT = "Tesk-wire:7Gq2Lz9vBn4Rk8Xm1Hp6Wc3Jd5Ys0Ft+Aub";

namespace {

// Byte i of `bytes` (from `from` on) XOR pad[(i - from) mod 45], where the
// pad is the scrambling text XOR the key number's low byte.
void apply_pad(std::string& bytes, std::size_t from, const std::string& text, unsigned char low) {
    const std::size_t n = text.size();
    // With n == 0 the index j would never wrap and would run past the text, so the bytes stay as
    // they are.
    if (n == 0) return;
    std::size_t j = 0;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^
                                     static_cast<unsigned char>(text[j]) ^ low);
        if (++j == n) j = 0;
    }
}

}  // namespace

bool is_valid_scramble_text(const std::string& text) {
    return text.size() == SCRAMBLE_TEXT_LENGTH &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

bool is_clear_body(const std::string& body) {
    return (body.size() == 1 && (body[0] == ACK || body[0] == NAK)) || body == "C1";
}

std::string xor_repeat(const std::string& text, const std::string& pad) {
    std::string out = text;
    if (pad.empty()) return out;
    std::size_t j = 0;
    for (char& c : out) {
        c = static_cast<char>(c ^ pad[j]);
        if (++j == pad.size()) j = 0;
    }
    return out;
}

std::string xor_byte(const std::string& text, unsigned char b) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ b);
    return out;
}

std::string key_text(const MessageKey& key) {
    // Cut to 16 bits so that n >> 12 is at most 15 and stays inside the digit table. Number 0x1A2B
    // with r1 = 3, r2 = 4, r3 = 5 gives "13a425b".
    const unsigned n = key.number & 0xFFFF;
    const unsigned digits[KEY_LENGTH] = {n >> 12,          key.r1 & 15, (n >> 8) & 15, key.r2 & 15,
                                         (n >> 4) & 15, key.r3 & 15, n & 15};
    std::string out(KEY_LENGTH, '0');
    for (std::size_t i = 0; i < KEY_LENGTH; ++i) out[i] = HEX_DIGITS[digits[i]];
    return out;
}

std::string escape_wire(const std::string& bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8 + 1);
    // Copy the runs between the bytes that need escaping whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // The 'x' has to be escaped too, or a plain "x0" would come back as a zero byte. The three
        // bytes 'a', 'x', 0x00 become "axxx0".
        if (c != '\0' && c != 'x') continue;
        out.append(bytes, from, i - from);
        out += 'x';
        out += c == '\0' ? '0' : 'x';
        from = i + 1;
    }
    out.append(bytes, from, std::string::npos);
    return out;
}

std::string unescape_wire(const std::string& wire) {
    std::string out;
    out.reserve(wire.size());
    std::size_t from = 0;
    std::size_t i = wire.find('x');
    while (i != std::string::npos && i + 1 < wire.size()) {
        const char next = wire[i + 1];
        if (next == '0' || next == 'x') {
            out.append(wire, from, i - from);
            out += next == '0' ? '\0' : 'x';
            from = i + 2;
            // The search resumes behind the whole pair, so the second 'x' of "xx" cannot open
            // another one: "xx0" gives "x0".
            i = wire.find('x', from);
        } else {
            i = wire.find('x', i + 1);  // a lone 'x' stands for itself
        }
    }
    out.append(wire, from, std::string::npos);
    return out;
}

std::string scramble_body(const std::string& body, const MessageKey& key,
                          const std::string& scramble_text) {
    if (is_clear_body(body)) return body;
    unsigned sum = 0;
    for (char c : body) sum += static_cast<unsigned char>(c);
    // The checksum covers the plain body only, not the key, and is kept to two digits: "AB" sums
    // to 65 + 66 = 131 and appends "83".
    sum &= 0xFF;
    std::string plain = key_text(key);
    plain.reserve(KEY_LENGTH + body.size() + 2);
    plain += body;
    plain += HEX_DIGITS[sum >> 4];
    plain += HEX_DIGITS[sum & 15];
    // The key digits stay outside the pad because the receiver must read the number from them
    // before it can build the same pad.
    apply_pad(plain, KEY_LENGTH, scramble_text, static_cast<unsigned char>(key.number & 0xFF));
    return escape_wire(plain);
}

UnscrambleResult unscramble_body(const std::string& wire, const std::string& scramble_text,
                                 RecentKeys& recent, std::string& body) {
    body.clear();
    if (is_clear_body(wire)) {
        body = wire;
        return UnscrambleResult::CLEAR;
    }
    std::string plain = unescape_wire(wire);
    // Measured after unescaping, since a pair on the wire counts as one byte. The smallest
    // accepted size, 9, is an empty body.
    if (plain.size() < KEY_LENGTH + 2) return UnscrambleResult::TOO_SHORT;
    unsigned number = 0;
    // The number's digits sit at the even places, the random ones between them: "13a425b" gives
    // 0x1A2B, whose low byte 0x2B goes into the pad. A character that is no hexadecimal digit
    // counts as 0.
    for (std::size_t i = 0; i < KEY_LENGTH; i += 2) {
        int v = hex_digit_value(plain[i]);
        number = number * 16 + static_cast<unsigned>(v < 0 ? 0 : v);
    }
    apply_pad(plain, KEY_LENGTH, scramble_text, static_cast<unsigned char>(number & 0xFF));

    const std::size_t end = plain.size() - 2;
    int hi = hex_digit_value(plain[end]);
    int lo = hex_digit_value(plain[end + 1]);
    if (hi < 0 || lo < 0) return UnscrambleResult::BAD_CHECKSUM;
    unsigned sum = 0;
    for (std::size_t i = KEY_LENGTH; i < end; ++i) sum += static_cast<unsigned char>(plain[i]);
    if ((sum & 0xFF) != static_cast<unsigned>(hi * 16 + lo)) return UnscrambleResult::BAD_CHECKSUM;

    std::string key = plain.substr(0, KEY_LENGTH);
    // The search must come before the push, or every key would find itself. Messages with a bad
    // checksum have returned by now and leave the list alone.
    const bool replayed = std::find(recent.begin(), recent.end(), key) != recent.end();
    recent.push_back(std::move(key));
    while (recent.size() > RECENT_KEY_COUNT) recent.pop_front();
    if (replayed) return UnscrambleResult::REPLAYED;
    body.assign(plain, KEY_LENGTH, end - KEY_LENGTH);
    return UnscrambleResult::MESSAGE;
}

}  // namespace tesk
