// Items drawn into the view: their glow, their picture, their icon, and the
// objects creatures hold.
#include <allegro.h>

#include "data/item.h"
#include "data/item_data.h"
#include "data/tiles.h"
#include "display/display.h"

namespace {

// The 12-bit colour of a material (each nibble a channel); 0 for a material
// the table does not hold.
int material_colour(int m) {
    // The sign is tested first, because a negative number cast to size_t would become huge.
    if (m < 0 || static_cast<size_t>(m) >= wl.material_colours.size()) return 0;
    return wl.material_colours[static_cast<size_t>(m)] & 0xFFF;
}

// Multiplying by 17 spreads a nibble over the full range, as 15 * 17 is 255. The colour 0xF80
// becomes 255, 136, 0. The kind is passed on unchanged.
GlowColour from_12bit(int c, char kind) {
    return {((c >> 8) & 15) * 17, ((c >> 4) & 15) * 17, (c & 15) * 17, kind};
}

// A negative result means no picture. Callers test for it before they add a frame, since -1 plus
// frame 1 would name cell 0.
int sprite_of(int code) { return tiledata.get_tile(code).sprite; }

}  // namespace

// The first rule that matches wins, so the order matters: materials 22 and 23 override everything
// below them, names and tints included.
GlowColour Display::item_glow(const Item& item) const {
    const int base = get_base_code(item);
    const bool big = base >= 0x700 && base <= 0x7FF;
    // A closing underscore in the text switches off the three prefix colours below. Such an item
    // has text, so it ends up violet unless it has a tint.
    const bool marked = !item.text.empty() && item.text.back() == '_';
    const int m = get_material(item);

    if (m == 22) return glow_fire;
    if (m == 23) return glow_sparkle;
    const int modifier = get_modifier(item);
    if (wl.get_type(item) == 'G' && get_to_mod(item) == 15 && modifier >= 1 && modifier <= 15)
        return glow_sparkle;
    if (big && item.text.empty()) return glow_none;
    if (base >= 0x600 && base <= 0x6FF) return item.text.empty() ? glow_blue : glow_sky;
    if (wl.is_named(item) && (!is_quest_item(item) || !item.text.empty()) &&
        wl.get_parent_code(item).code != 1116 && base != 0x811) {
        // A tint of the item's own comes before the prefix colours.
        const int tint = static_cast<int>(item.get_tint());
        if (tint != 0) return from_12bit(tint, 0);
        const unsigned p = item.get_material_prefix();
        // The limits are tested from the highest down: prefix 100 fails 144, passes 80 and glows
        // amber. In the reverse order, all from 16 up would be red.
        if (p >= 144 && !marked) return glow_green;
        if (p >= 80 && !marked) return glow_amber;
        if (p >= 16 && !marked) return glow_red;
        return item.text.empty() ? glow_purple : glow_violet;
    }
    if (base == 372) {
        if (is_blessed(item)) return GlowColour{209, 185, 255, 1};
        if (m != 0) return from_12bit(material_colour(m), 'x');
        return glow_none;
    }
    return glow_none;
}

// Works out the cell, then tint and glow, and draws once, or twice for a code that carries a
// second picture. A grey of 0 can still become 1 on the way.
void Display::draw_item(int cx, int cy, const Item& item, int grey, int scale, int frame,
                        bool ghost, bool large, int facing) {
    const std::uint32_t v = item.code;
    const int b = get_base_code(item);

    // A second picture drawn over the first, for the codes that carry one.
    const bool two = b >= 512 && b <= 1023 && (v & (3u << 26)) != 0;
    // Bits 12 to 23 hold the second picture's code here. For other codes from 512 to 1023 the same
    // bits hold a tint, so the tint is set to 0 when there are two pictures.
    const int second = two ? static_cast<int>((v >> 12) & 0xFFF) : 0;
    // With bit 26 set, the first picture is drawn with a last argument of 2 and the second with 1.
    // With only bit 27 set, both get 0.
    const bool halves = two && (v & (1u << 26)) != 0;

    int n;
    int mode = grey;
    if (b == BASE_MAP_TILE_ITEM) {
        const int t = get_modifier(item);
        if (t == 126)
            n = water_frame;
        else if (t >= 0 && t < MAP_TILE_COUNT)
            n = map_tile_base[static_cast<size_t>(t)];
        else
            n = -1;
    } else if (b == 1349) {
        // Bits 12 to 22 name another tile to show in place of this one, and bits 24 to 27 its
        // frame. The frame argument is not used here.
        const int inner = static_cast<int>((v >> 12) & 0x7FF);
        if (inner == 0) {
            n = sprite_of(1349);
        } else {
            const int s = sprite_of(inner);
            n = s < 0 ? -1 : s + static_cast<int>((v >> 24) & 15);
            // The tile shown this way is drawn in mode 1 unless the caller asked for another mode.
            if (mode == 0) mode = 1;
        }
    } else if (wl.get_parent_code(Item(static_cast<std::uint32_t>(b))).code == 1116 &&
               (v & 0xF0000u) != 0) {
        n = sprite_of(1351);
    } else {
        const int s = sprite_of(b);
        n = s < 0 ? -1 : s + frame;
    }

    GlowColour glow = item_glow(item);
    int tint;
    // For these codes bit 25 alone decides the glow, replacing what item_glow returned.
    if ((b >= 512 && b <= 1023) || b == 322 || b == 1461 || b == 1463) {
        glow = (v & (1u << 25)) ? glow_blue : glow_none;
        tint = two ? 0 : static_cast<int>((v >> 12) & 0xFFF);
    } else {
        tint = wl.is_legit(item) ? material_colour(get_material(item)) : 0;
    }
    const bool flip = facing >= 1 && facing <= 4 && tiledata.get_tile(b).mirrored;

    draw_tile(cx, cy, n, mode, scale, ghost, large, tint, glow, flip, halves ? 2 : 0);

    if (two) {
        const TileInfo& own = tiledata.get_tile(b);
        const TileInfo& other = tiledata.get_tile(second);
        int f = frame;
        // The frame was chosen for the first tile. When the frame counts differ it may not exist
        // in the second, so one is picked from that tile's own range.
        if (other.frames != own.frames) f = other.frames > 0 ? random_below(other.frames) : 0;
        const int s = other.sprite;
        if (s >= 0)
            draw_tile(cx, cy, s + f, mode, scale, ghost, large, tint, glow, flip, halves ? 1 : 0);
    }
}

// Uses the top left cell of view_bmp as scratch space, so whatever the view held there is
// overwritten.
void Display::draw_item_icon(const Item& item, BITMAP* bitmap, int x, int y, bool doubled) {
    if (!view_bmp || !bitmap) return;
    rectfill(view_bmp, 0, 0, base_tile, base_tile, col_black);
    const int base = get_base_code(item);
    if (base == 366) {
        draw_map_tile(0, 0, get_tile_num(item), false, 1);
    } else if (base == BASE_TROPHY) {
        // The trophy is drawn as the code it carries, with the top four bits as the overlay
        // number: 0x30000145 gives overlay 3.
        const std::uint32_t c = get_trophy_code(item);
        draw_item(0, 0, Item(c), false, 1, 0, false, false, 0);
        draw_overlay(0, 0, static_cast<std::int32_t>(c) >> 28, 0, false, false, false);
    } else {
        draw_item(0, 0, Item(item), false, 1, 0, false, false, 0);
    }
    const int sx = sprite_dx, sy = sprite_dy;
    // An icon that would reach past the edge of view_bmp is dropped, not clipped.
    if (sx < 0 || sy < 0 || sx + base_tile > view_bmp->w || sy + base_tile > view_bmp->h) return;
    if (doubled)
        stretch_blit(view_bmp, bitmap, sx, sy, base_tile, base_tile, x, y, 2 * base_tile,
                     2 * base_tile);
    else
        blit(view_bmp, bitmap, sx, sy, x, y, base_tile, base_tile);
}

// Draws the held object from the overlay sheet: its parent code picks the row, the facing picks
// the column.
void Display::draw_creature(int cx, int cy, const Item& held, bool left_hand, int facing, bool grey,
                            bool ghost, bool large, int /*unused*/) {
    const int row = wl.get_sprite_index(wl.get_parent_code(held));
    if (row < 0 || !overlay_sheet) return;
    const int pitch = sheet_cell + sheet_border;
    // Only whole rows count, so a row the sheet does not contain draws nothing.
    if (row >= overlay_sheet->h / pitch) return;

    const char type = wl.get_type(held);
    const bool tinted = type == 'W' || wl.is_metal(held) || type == 's' ||
                        wl.is_material_class_b(held) || wl.is_tool(held);
    const int tint = tinted ? material_colour(get_material(held)) : 0;
    const GlowColour glow = item_glow(held);

    // The sheet has four facing columns. Callers pass compass directions
    // (1 to 8) as well as 0 to 3; the larger ones wrap onto the four.
    int column = facing < 0 ? 0 : facing % 4;
    // The left hand takes the columns in reverse order. Facing 5 wraps to column 1, which becomes
    // 2 for the left hand.
    if (left_hand) column = 3 - column;
    blit_sprite(cx, cy, overlay_sheet, grey_overlay_sheet, column * pitch, row * pitch, grey ? 1 : 0,
                ghost, large, tint, glow, left_hand, left_hand ? 2 : 0, 0);
}
