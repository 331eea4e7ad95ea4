#pragma once
// State the message print keeps between messages: the colour byte and the
// font a wrapped continuation line starts with.
extern unsigned char msg_carry_colour;  // 9 at start
extern bool msg_carry_runes;

// The size of the buffer a message is formatted into; longer messages are cut.
constexpr int MESSAGE_BUFFER = 10000;
