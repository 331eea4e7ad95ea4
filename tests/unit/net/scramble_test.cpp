#include "net/scramble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tesk;

namespace {

// A scrambling text whose bytes are easy to XOR by hand.
const std::string TEXT = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrs";

MessageKey key_of(unsigned number, unsigned r1 = 0, unsigned r2 = 0, unsigned r3 = 0) {
    MessageKey k;
    k.number = number;
    k.r1 = r1;
    k.r2 = r2;
    k.r3 = r3;
    return k;
}

}  // namespace

TEST(Scramble, TextsOfTheRightForm) {
    EXPECT_TRUE(is_valid_scramble_text(DEFAULT_SCRAMBLE_TEXT));
    EXPECT_TRUE(is_valid_scramble_text(TEXT));
    EXPECT_FALSE(is_valid_scramble_text(TEXT.substr(1)));
    EXPECT_FALSE(is_valid_scramble_text(TEXT + "t"));
    EXPECT_FALSE(is_valid_scramble_text(std::string(44, 'a') + "\t"));
    EXPECT_FALSE(is_valid_scramble_text(std::string(44, 'a') + "\xe9"));
}

TEST(Scramble, KeyDigitsInterleaveNumberAndRandomDigits) {
    EXPECT_EQ(key_text(key_of(0x1234, 5, 6, 7)), "1526374");
    EXPECT_EQ(key_text(key_of(0xFFFF, 15, 15, 15)), "fffffff");
    EXPECT_EQ(key_text(key_of(0)), "0000000");
}

TEST(Scramble, GoldenWireBodies) {
    struct Case {
        std::string body;
        MessageKey key;
        std::string wire;
    };
    const std::vector<Case> cases = {
        // The clear bodies travel as they are, whatever the key.
        {"\x06", key_of(0x1234, 5, 6, 7), "\x06"},
        {"\x15", key_of(0x1234, 5, 6, 7), "\x15"},
        {"C1", key_of(0x1234, 5, 6, 7), "C1"},
        // '+' and its checksum digits "2b", XOR 'A' 'B' 'C' XOR 0x34.
        {"+", key_of(0x1234, 5, 6, 7), "1526374^D\x15"},
        // With low byte 0 the pad is the text: 'A' ^ 'A' is a zero byte.
        {"A", key_of(0), std::string("0000000x0vr")},
        // '9' ^ 'A' is 'x', which doubles.
        {"9", key_of(0), "0000000xxqz"},
        // Near misses of the clear bodies are scrambled like any body.
        {"C", key_of(0), "0000000\x02vp"},
        {std::string("\x06\x06"), key_of(0), "0000000GDs'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(scramble_body(c.body, c.key, TEXT), c.wire) << "body [" << c.body << "]";
        RecentKeys keys;
        std::string back;
        UnscrambleResult r = unscramble_body(c.wire, TEXT, keys, back);
        EXPECT_TRUE(r == UnscrambleResult::MESSAGE || r == UnscrambleResult::CLEAR);
        EXPECT_EQ(back, c.body);
    }
}

TEST(Scramble, BodiesFullOfZerosAndXRoundTrip) {
    std::string every_byte;
    for (int i = 0; i < 256; ++i) every_byte += static_cast<char>(i);
    const std::vector<std::string> bodies = {
        std::string(1000, '\0'), std::string(1000, 'x'), std::string("x0x0xx00\0x", 10),
        every_byte,              std::string(1, 'x'),    std::string("hello world"),
    };
    for (const std::string& body : bodies) {
        for (unsigned number : {0u, 0x41u, 0x78u, 0xABCDu, 0xFFFFu}) {
            std::string wire = scramble_body(body, key_of(number, 1, 2, 3), TEXT);
            EXPECT_EQ(wire.find('\0'), std::string::npos);
            // One extra byte on the wire for every enciphered 0x00 or 'x'.
            std::string plain = unescape_wire(wire);
            std::size_t grown = 0;
            for (char c : plain) grown += (c == '\0' || c == 'x');
            EXPECT_EQ(wire.size(), KEY_LENGTH + body.size() + 2 + grown);
            RecentKeys keys;
            std::string back;
            ASSERT_EQ(unscramble_body(wire, TEXT, keys, back), UnscrambleResult::MESSAGE);
            EXPECT_EQ(back, body);
        }
    }
}

TEST(Scramble, UnescapeReadsPairsFromTheFront) {
    struct Case {
        std::string wire, plain;
    };
    const std::vector<Case> cases = {
        {"x0", std::string(1, '\0')}, {"xx", "x"},          {"x", "x"},
        {"xa", "xa"},                 {"xxx0", std::string("x\0", 2)},
        {"xxx", "xx"},                {"ax0b", std::string("a\0b", 3)},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(unescape_wire(c.wire), c.plain) << c.wire;
}

TEST(Scramble, ReplayGuardRemembersFiveKeys) {
    struct Case {
        int others;  // different messages between the first and its repeat
        UnscrambleResult repeat;
    };
    const std::vector<Case> cases = {
        {0, UnscrambleResult::REPLAYED},
        {4, UnscrambleResult::REPLAYED},  // five messages, then the first again
        {5, UnscrambleResult::MESSAGE},   // six messages: the first key has left
    };
    for (const Case& c : cases) {
        RecentKeys keys;
        std::string body;
        const std::string first = scramble_body("first", key_of(1), TEXT);
        ASSERT_EQ(unscramble_body(first, TEXT, keys, body), UnscrambleResult::MESSAGE);
        for (int i = 0; i < c.others; ++i)
            ASSERT_EQ(unscramble_body(scramble_body("m", key_of(100 + i), TEXT), TEXT, keys, body),
                      UnscrambleResult::MESSAGE);
        EXPECT_EQ(unscramble_body(first, TEXT, keys, body), c.repeat) << c.others;
        EXPECT_EQ(body, c.repeat == UnscrambleResult::MESSAGE ? "first" : "");
        EXPECT_LE(keys.size(), RECENT_KEY_COUNT);
    }
}

TEST(Scramble, RepeatedKeyStillEntersTheList) {
    // first, a, b, c, d, first (dropped, but it renews the key), e: "first"
    // is still among the last five keys and stays dropped.
    RecentKeys keys;
    std::string body;
    const std::string first = scramble_body("first", key_of(1), TEXT);
    unscramble_body(first, TEXT, keys, body);
    for (unsigned n : {2u, 3u, 4u, 5u}) unscramble_body(scramble_body("m", key_of(n), TEXT), TEXT, keys, body);
    EXPECT_EQ(unscramble_body(first, TEXT, keys, body), UnscrambleResult::REPLAYED);
    unscramble_body(scramble_body("m", key_of(6), TEXT), TEXT, keys, body);
    EXPECT_EQ(unscramble_body(first, TEXT, keys, body), UnscrambleResult::REPLAYED);
}

TEST(Scramble, ShortAndBrokenBodiesAreDropped) {
    const std::string good = scramble_body("hello", key_of(0x0102), TEXT);
    std::string flipped = unescape_wire(good);
    flipped[KEY_LENGTH + 1] ^= 0x01;
    flipped = escape_wire(flipped);
    std::string no_digits = unescape_wire(good);
    no_digits[no_digits.size() - 1] = static_cast<char>('z' ^ TEXT[6] ^ 0x02);
    struct Case {
        std::string wire;
        UnscrambleResult result;
    };
    const std::vector<Case> cases = {
        {"", UnscrambleResult::TOO_SHORT},
        {"abc", UnscrambleResult::TOO_SHORT},
        {"0123456", UnscrambleResult::TOO_SHORT},   // the key alone
        {"01234567", UnscrambleResult::TOO_SHORT},  // key and one byte
        {flipped, UnscrambleResult::BAD_CHECKSUM},
        {escape_wire(no_digits), UnscrambleResult::BAD_CHECKSUM},
    };
    for (const Case& c : cases) {
        RecentKeys keys;
        std::string body = "stale";
        EXPECT_EQ(unscramble_body(c.wire, TEXT, keys, body), c.result) << c.wire;
        EXPECT_EQ(body, "");
        // A body that fails its checks leaves no key behind.
        EXPECT_TRUE(keys.empty());
    }
}

TEST(Scramble, BodyAndCheckDigitsNeedTheSameText) {
    std::string other = TEXT;
    other[0] = 'Z';
    RecentKeys keys;
    std::string body;
    EXPECT_EQ(unscramble_body(scramble_body("hello", key_of(7), TEXT), other, keys, body),
              UnscrambleResult::BAD_CHECKSUM);
}

TEST(Scramble, XorHelpers) {
    EXPECT_EQ(xor_byte("AB", 0x20), "ab");
    EXPECT_EQ(xor_repeat(std::string("\x01\x02\x03", 3), std::string("\x01\x02", 2)),
              std::string("\x00\x00\x02", 3));
    EXPECT_EQ(xor_repeat("abc", ""), "abc");
}
