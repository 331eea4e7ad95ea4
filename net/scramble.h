#pragma once
// The scrambled message body: a random key, the body with its checksum
// enciphered with a pad made from the shared scrambling text, and an escape
// step that leaves no zero byte on the wire. These functions hold no state
// and log nothing, so the client's connection and a server-side peer share
// them.
#include <cstddef>
#include <deque>
#include <string>

namespace tesk {

constexpr char ACK = 0x06;
constexpr char NAK = 0x15;

// Length of the scrambling text both ends share, and the text used when the
// settings name none.
constexpr std::size_t SCRAMBLE_TEXT_LENGTH = 45;
extern const char* const DEFAULT_SCRAMBLE_TEXT;

// A scrambling text is exactly SCRAMBLE_TEXT_LENGTH printable ASCII bytes.
bool is_valid_scramble_text(const std::string& text);

// Seven lowercase hexadecimal digits lead every scrambled body.
constexpr std::size_t KEY_LENGTH = 7;
// The receiver remembers this many keys per connection (the replay guard).
constexpr std::size_t RECENT_KEY_COUNT = 5;

// The three bodies that travel unscrambled: ACK alone, NAK alone, "C1".
bool is_clear_body(const std::string& body);

// Byte i of the result is text[i] XOR pad[i modulo the pad's length]; an
// empty pad leaves the text as it is.
std::string xor_repeat(const std::string& text, const std::string& pad);
// Every byte XORed with `b`.
std::string xor_byte(const std::string& text, unsigned char b);

// The 16-bit key number and the three random digits (0 to 15) of one
// message's key.
struct MessageKey {
    unsigned number = 0;
    unsigned r1 = 0, r2 = 0, r3 = 0;
};

// The seven key digits: number >> 12, r1, (number >> 8) & 15, r2,
// (number >> 4) & 15, r3, number & 15.
std::string key_text(const MessageKey& key);

// 0x00 -> "x0", 'x' -> "xx"; every other byte as it is.
std::string escape_wire(const std::string& bytes);
// The reverse, read from the front: "x0" and "xx" are pairs, any other byte
// (a lone 'x' included) stands for itself.
std::string unescape_wire(const std::string& wire);

// The wire body of `body` under `key`: clear bodies unchanged, any other
// body with its checksum enciphered behind the key, all escaped.
std::string scramble_body(const std::string& body, const MessageKey& key,
                          const std::string& scramble_text);

enum class UnscrambleResult {
    MESSAGE,       // `body` holds the message
    CLEAR,         // one of the clear bodies, returned as it came
    TOO_SHORT,     // not even a key and two checksum digits
    BAD_CHECKSUM,  // missing, unreadable or wrong checksum
    REPLAYED,      // the key repeats one of the recent keys
};

// The keys of the last messages accepted on one connection, oldest first.
using RecentKeys = std::deque<std::string>;

// Undoes scramble_body. `body` is the message for MESSAGE and CLEAR and
// empty otherwise. A message that passes its checksum enters `recent`
// (a repeated one too), which then keeps its newest RECENT_KEY_COUNT keys.
UnscrambleResult unscramble_body(const std::string& wire, const std::string& scramble_text,
                                 RecentKeys& recent, std::string& body);

}  // namespace tesk
