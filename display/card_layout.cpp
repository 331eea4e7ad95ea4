/*
 * Picks a card's frame colour and sets out the hand in a centred row, noting which card the
 * pointer is on.
 */
#include "display/card_layout.h"

#include <algorithm>

CardRgb card_frame_colour(char type) {
    switch (type) {
    case 'c': return {4, 68, 118};
    case 'a': return {96, 92, 80};
    case 's': return {157, 0, 63};
    default: return {0, 0, 0};
    }
}

CardHand card_hand_layout(int play_w, int play_h, int n, int mx, int my) {
    CardHand hand;
    n = std::clamp(n, 0, MOST_HAND_CARDS);
    hand.y = play_h - 140;
    // Half of the 90-pixel step per card: 3 cards in a width of 800 start at 265, 355 and 445.
    const int x0 = play_w / 2 - 45 * n;
    for (int k = 0; k < n; ++k) {
        const int x = x0 + 90 * k;
        hand.x.push_back(x);
        if (mx >= x && mx < x + SMALL_CARD.w && my >= hand.y && my < hand.y + SMALL_CARD.h) {
            hand.pointed = k;
            hand.full_x = x - 31;
            // 232 - 105 = 127, so the full card's bottom edge meets the small card's.
            hand.full_y = hand.y - 105;
        }
    }
    return hand;
}
