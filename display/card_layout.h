#pragma once
// Where the cards of the card game go: the two card sizes, the frame colour
// of a card type, and the hand's row above the bottom of the play area.
// Plain functions, no pictures.
#include <vector>

struct CardSize {
    int w, h;        // the whole card
    int margin;      // left edge of the texts and the picture
    int pic_w, pic_h;  // the picture box
};
constexpr CardSize SMALL_CARD{88, 127, 6, 76, 58};
constexpr CardSize FULL_CARD{170, 232, 9, 152, 116};

struct CardRgb {
    int r, g, b;
};
// 'c' creature blue, 'a' artifact grey-brown, 's' sorcery dark red, any
// other type black.
CardRgb card_frame_colour(char type);

// The hand holds at most this many cards; the rest of a larger count would
// stand far outside the play area anyway.
constexpr int MOST_HAND_CARDS = 64;

struct CardHand {
    int y = 0;               // every card's top
    std::vector<int> x;      // the left edge of card k, k from 0
    int pointed = -1;        // the last card under the pointer, -1 none
    int full_x = 0, full_y = 0;  // where the pointed card is shown in full
};

// n cards (at most MOST_HAND_CARDS are placed) 90 pixels apart, centred in
// a play area of play_w by play_h, with the pointer at (mx, my).
CardHand card_hand_layout(int play_w, int play_h, int n, int mx, int my);
