// The cards of the card game: a card in either size, the hand on card-game
// levels and the card last named in the message box.
#include <allegro.h>
#include <loadpng.h>

#include "core/text.h"
#include "data/card.h"
#include "data/item.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "display/card_layout.h"
#include "display/display.h"

namespace {

// Paints cards into a bitmap the caller supplies, with draw_card doing the work for both the hand
// and the shown card. It looks the name up through wl, and an unknown name draws nothing. The
// picture comes from card_picture, which reads the disk on first use and keeps the result in
// card_pictures until free_card_pictures empties it. draw_card_hand collects cards from the item
// list, has card_hand_layout place them by the mouse position, and leaves the pointed card in
// context_item.
constexpr int CARD_BASE = 2065;
constexpr int CARD_DEFAULT_ICON = 286;

}  // namespace

// The map keeps ownership of the returned bitmap, so callers must not destroy it; null means there
// is no picture to draw.
BITMAP* Display::card_picture(const Card& card) {
    auto found = card_pictures.find(card.name);
    if (found != card_pictures.end()) return found->second;
    BITMAP* pic = nullptr;
    if (!card.picture.empty()) {
        // Zero turns off loadpng's gamma correction; the setting is global and stays in force for
        // later loads.
        _png_screen_gamma = 0.0;
        pic = load_png(("pics/cards/" + card.picture).c_str(), nullptr);
    }
    // A picture that did not load is remembered as none: no second try.
    card_pictures[card.name] = pic;
    return pic;
}

// Clearing the map as well drops the freed pointers and the remembered failures, so the next draw
// loads again.
void Display::free_card_pictures() {
    for (auto& entry : card_pictures)
        if (entry.second) destroy_bitmap(entry.second);
    card_pictures.clear();
}

void Display::draw_card(const std::string& name, BITMAP* bitmap, int x, int y, bool full) {
    const Card* card = wl.find_card(name);
    if (!card || !bitmap) return;
    const CardSize& z = full ? FULL_CARD : SMALL_CARD;
    const int W = z.w, H = z.h, m = z.margin, P = z.pic_w, Q = z.pic_h;
    const int u = x + m;
    FONT* f = names_font ? names_font : font;
    const int depth = bitmap_color_depth(bitmap);
    const int black = makecol_depth(depth, 0, 0, 0);
    const int white = makecol_depth(depth, 255, 255, 255);
    const CardRgb frame = card_frame_colour(card->type);

    rectfill(bitmap, x, y, x + W - 1, y + H - 1, black);
    // Allegro's rectangle corners are inclusive: at a width of 88 this fills x + 3 to x + 84,
    // leaving a black border 3 pixels wide on each side.
    rectfill(bitmap, x + 3, y + 3, x + W - 4, y + H - 4, makecol_depth(depth, frame.r, frame.g, frame.b));
    draw_text_box(bitmap, f, u, y + 3, full ? 150 : 76, 100, white, name + "\n");
    circlefill(bitmap, x + W - 11, y + 7, 4, col_sky_blue);
    textout_ex(bitmap, f, card->get_cost_str().c_str(), x + W - 12, y + 3, white, -1);

    if (BITMAP* pic = card_picture(*card)) {
        stretch_blit(pic, bitmap, 0, 0, pic->w, pic->h, u, y + 13, P, Q);
    } else {
        rectfill(bitmap, u, y + 13, u + P - 1, y + 12 + Q, black);
        const Item icon(static_cast<std::uint32_t>(card->icon != 0 ? card->icon : CARD_DEFAULT_ICON));
        if (full)
            draw_item_icon(icon, bitmap, x + 53, y + 31, true);
        else
            draw_item_icon(icon, bitmap, x + 28, y + 22, false);
    }
    // The outline goes on after the picture or icon, because it covers the outermost pixels of
    // that same area.
    hline(bitmap, u, y + 13, x + m + P - 1, black);
    hline(bitmap, u, y + 12 + Q, x + m + P - 1, black);
    vline(bitmap, u, y + 13, y + 12 + Q, black);
    vline(bitmap, x + m + P - 1, y + 13, y + 12 + Q, black);
    textout_ex(bitmap, f, card->get_type_name().c_str(), u, y + 13 + Q, white, -1);
    if (full && card->symbol != 0) {
        char symbol = card->symbol;
        if (symbol >= 'a' && symbol <= 'z') symbol = static_cast<char>(symbol - 32);
        const char one[2] = {symbol, 0};
        textout_ex(bitmap, f, one, x + 155, y + 129, white, -1);
    }

    rectfill(bitmap, u, y + Q + 22, full ? x + 160 : x + 81, full ? y + H - 14 : y + H - 12,
             makecol_depth(depth, 38, 35, 47));
    // Height taken by the first text; it stays 0 when that text is blank, so the gold text then
    // starts at the top. If 20 pixels were used, the gold text starts 20 lower and has 68 of the
    // 88 left.
    int used = 0;
    if (!trim2(card->get_text(), false).empty())
        used = draw_text_box(bitmap, f, u, y + Q + 24, full ? 150 : 76, full ? 88 : 30, col_light_grey,
                             card->get_text());
    if (full)
        draw_text_box(bitmap, f, u, y + Q + 24 + used, 150, 88 - used, col_gold, card->get_text2());
    textout_right_ex(bitmap, f, card->get_power_str().c_str(), x + W - m, full ? y + H - 12 : y + H - 11,
                     white, -1);
    if (full) textout_ex(bitmap, f, card->footer.c_str(), u, y + H - 12, white, -1);
}

void Display::draw_card_hand(BITMAP* bitmap) {
    // Reset before the early return, so that an item from an earlier frame never lingers.
    context_item = Item(0);
    if (!bitmap) return;
    // The hand: the cards held (blessed) and not in the bank, each as often
    // as its quantity.
    std::vector<const ItemNode*> cards;
    for (const ItemNode* n = items.head; n && static_cast<int>(cards.size()) < MOST_HAND_CARDS; n = n->next) {
        if (get_base_code(n->item) != CARD_BASE || !has_blessed_bit(n->item) || is_banked(n->item)) continue;
        // A stack of three adds the same node three times; the limit is tested here too, since one
        // stack can cross it.
        for (int q = 0; q < n->quantity && static_cast<int>(cards.size()) < MOST_HAND_CARDS; ++q)
            cards.push_back(n);
    }
    const CardHand hand =
        card_hand_layout(play_w, play_h, static_cast<int>(cards.size()), mouse_x, mouse_y);
    // Positions in hand.x match indices in cards. The pointed card is skipped here and drawn last
    // at full size, so that it lies over its neighbours.
    for (std::size_t k = 0; k < hand.x.size(); ++k) {
        if (static_cast<int>(k) == hand.pointed) continue;
        draw_card(wl.get_name(cards[k]->item), bitmap, hand.x[k], hand.y, false);
    }
    if (hand.pointed >= 0) {
        const Item& pointed = cards[static_cast<std::size_t>(hand.pointed)]->item;
        context_item = pointed;
        draw_card(wl.get_name(pointed), bitmap, hand.full_x, hand.full_y, true);
    }
}

void Display::draw_shown_card(BITMAP* bitmap) {
    if (!shown_card.empty()) draw_card(shown_card, bitmap, 0, 0, true);
}
