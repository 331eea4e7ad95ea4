/*
 * Draws the tile sheet and the effect icons in code, with flat colours and simple Allegro shapes.
 * A cell or icon is painted by a Pen into a 32-bit work bitmap of its own, on a grid of 16 by 16
 * units, and then copied to its place on the sheet, so that shapes running over the edge are
 * clipped and cannot spill into a neighbour. draw_picture picks the drawing for a CellLook and
 * effect_look the one for an icon number. probe_colour and effect_icon_probe report the main
 * colour of the same picture, so a drawing and its probe have to be changed together. The sheets
 * returned belong to the caller, and Allegro must be set up before they are made.
 */
#include "tools/picgen/game_look.h"

#include <allegro.h>

#include <algorithm>
#include <cmath>

namespace picgen {

namespace {

// Main colours (the probe colours) and the few others the pictures use.
constexpr Rgb MASK{255, 0, 255};
constexpr Rgb BLACK{0, 0, 0};
constexpr Rgb GRASS{118, 184, 74}, GRASS_BLADE{88, 150, 52};
constexpr Rgb MEADOW{86, 160, 58}, MEADOW_BLADE{62, 130, 42}, MEADOW_DOT{230, 220, 120};
constexpr Rgb BLOSSOM{222, 60, 84}, BLOSSOM_YELLOW{240, 210, 60}, BLOSSOM_WHITE{245, 245, 240};
constexpr Rgb STEM{50, 130, 40};
constexpr Rgb DIRT{142, 106, 62}, DIRT_DARK{112, 82, 48}, DIRT_LIGHT{170, 135, 90};
constexpr Rgb PLANK{164, 112, 62}, PLANK_SEAM{112, 72, 36};
constexpr Rgb FLAG{152, 142, 126}, FLAG_SEAM{104, 97, 88};
constexpr Rgb WATER{40, 92, 190}, WAVE{96, 152, 232};
constexpr Rgb SHORE{214, 192, 130}, PEBBLE{178, 158, 108}, WET{160, 172, 168};
constexpr Rgb SAND{232, 214, 160}, SAND_DOT{205, 185, 130};
constexpr Rgb STONE{134, 130, 124}, MORTAR{82, 78, 74}, STONE_DARK{112, 108, 102};
constexpr Rgb CROWN{44, 112, 44}, CROWN_LIGHT{70, 145, 60}, TRUNK{104, 72, 40};
constexpr Rgb BUSH{52, 132, 46}, BUSH_LIGHT{80, 160, 64}, BERRY{200, 40, 50};
constexpr Rgb ROCK{124, 118, 108}, ROCK_LIGHT{160, 154, 144}, ROCK_DARK{90, 86, 80};
constexpr Rgb COBBLE{166, 160, 146}, COBBLE_GAP{102, 96, 86};
constexpr Rgb CAVE_ROCK{120, 104, 88}, CAVE_DARK{24, 18, 14};
constexpr Rgb SKIN{232, 190, 150}, HAIR{90, 60, 30}, ELF_HAIR{220, 200, 110}, EYE{20, 20, 20};
constexpr Rgb LEGS{90, 70, 50}, BOOTS{50, 35, 25};
constexpr Rgb CLAY{150, 130, 100}, CLAY_DARK{110, 95, 72}, GLOW_EYE{255, 230, 60};
constexpr Rgb HORSE{150, 92, 50}, MULE{124, 112, 100}, MANE{60, 45, 30}, HOOF{40, 30, 20};
constexpr Rgb FLAME{242, 140, 32}, FLAME_CORE{255, 224, 90}, LOG{92, 60, 30};
constexpr Rgb BLADE{206, 206, 218}, BLADE_EDGE{150, 150, 165}, GUARD{200, 160, 40}, GRIP{100, 60, 30};
constexpr Rgb DOOR_WOOD{150, 96, 48}, DOOR_SEAM{100, 62, 28}, IRON{60, 60, 66}, HANDLE{220, 190, 60};
constexpr Rgb SACK{190, 158, 100}, SACK_DARK{140, 110, 64}, TIE{100, 70, 40};

// Tunics of the figures by style (female, robed and elf bits).
constexpr Rgb TUNIC[8] = {{50, 90, 180},  {180, 50, 80},  {110, 60, 150}, {140, 70, 160},
                          {40, 130, 70},  {60, 150, 110}, {30, 100, 90},  {80, 120, 140}};

// The mask keeps the female, robed and elf bits and drops the others, so the index stays within
// 0..7. A female elf has style 1 + 4 = 5 and wears {60, 150, 110}.
Rgb tunic(int style) { return TUNIC[style & 7]; }

// Drawing in units of cell / 16 into a cell-sized picture.
struct Pen {
    // Must be a 32-bit bitmap, because col packs its colours with makecol32. The Pen does not own
    // it.
    BITMAP* b;
    // Pixels per unit, at least 1.
    int u;
    // Cuts off toward zero, so half units need u of 2 or more to show: 8.5 becomes pixel 17 with u
    // = 2, but 8 with u = 1.
    int px(double v) const { return static_cast<int>(v * u); }
    static int col(Rgb c) { return makecol32(c.r, c.g, c.b); }
    void fill(Rgb c) const { clear_to_color(b, col(c)); }
    // Units x1..x2, y1..y2, both ends included.
    void box(int x1, int y1, int x2, int y2, Rgb c) const {
        // rectfill includes both corners, hence the - 1: units 3..4 with u = 2 fill pixels 6..9,
        // and boxes of neighbouring units meet without gap or overlap.
        rectfill(b, x1 * u, y1 * u, (x2 + 1) * u - 1, (y2 + 1) * u - 1, col(c));
    }
    void dot(int x, int y, Rgb c) const { box(x, y, x, y, c); }
    void disc(double x, double y, double r, Rgb c) const {
        // The radius is kept at 1 pixel or more, so small drops and highlights do not shrink to
        // radius 0 in small cells.
        circlefill(b, px(x), px(y), std::max(1, px(r)), col(c));
    }
    void oval(double x, double y, double rx, double ry, Rgb c) const {
        ellipsefill(b, px(x), px(y), std::max(1, px(rx)), std::max(1, px(ry)), col(c));
    }
    void tri(double x1, double y1, double x2, double y2, double x3, double y3, Rgb c) const {
        triangle(b, px(x1), px(y1), px(x2), px(y2), px(x3), px(y3), col(c));
    }
    void quad(const double (&p)[8], Rgb c) const {
        // polygon takes a flat list of x, y pairs, and the corners must follow the outline in
        // order or the shape crosses itself.
        int q[8];
        for (int i = 0; i < 8; ++i) q[i] = px(p[i]);
        polygon(b, 4, q, col(c));
    }
    // Inside Pen this name hides Allegro's function, so the call below needs the leading ::.
    void line(double x1, double y1, double x2, double y2, Rgb c) const {
        ::line(b, px(x1), px(y1), px(x2), px(y2), col(c));
    }
};

struct Spot {
    int x, y;
};

// Each blade is two units tall, so a spot with y = 14 is the lowest that still fits whole. n must
// match the array, since only a pointer arrives here.
void blades(const Pen& p, const Spot* spots, int n, Rgb c) {
    for (int i = 0; i < n; ++i) p.box(spots[i].x, spots[i].y, spots[i].x, spots[i].y + 1, c);
}

void dots(const Pen& p, const Spot* spots, int n, Rgb c) {
    for (int i = 0; i < n; ++i) p.dot(spots[i].x, spots[i].y, c);
}

void meadow(const Pen& p) {
    static constexpr Spot BLADES[] = {{2, 3}, {6, 1}, {12, 2}, {4, 7}, {14, 6}, {8, 11}, {1, 12}, {11, 13}, {6, 14}};
    static constexpr Spot FLOWERS[] = {{13, 10}, {3, 10}};
    // The fill comes first because it covers the whole cell; the terrain drawings share this order
    // of ground, then marks.
    p.fill(MEADOW);
    blades(p, BLADES, 9, MEADOW_BLADE);
    dots(p, FLOWERS, 2, MEADOW_DOT);
}

void grass(const Pen& p) {
    static constexpr Spot BLADES[] = {{1, 1}, {5, 4}, {9, 2}, {13, 5}, {3, 9}, {7, 12}, {12, 11}, {15, 14}, {2, 14}};
    p.fill(GRASS);
    blades(p, BLADES, 9, GRASS_BLADE);
}

// Ground under a feature: meadow, or nothing when the tile below shows
// through.
void ground(const Pen& p, const CellLook& look) {
    // The mask colour is skipped when the cell is drawn as a sprite, which lets the tile below
    // appear around the feature.
    if (look.see_through)
        p.fill(MASK);
    else
        meadow(p);
}

void flowers(const Pen& p, const CellLook& look) {
    ground(p, look);
    struct Blossom {
        double x, y, r;
        Rgb c;
    };
    static constexpr Blossom BLOSSOMS[] = {{10.5, 8.5, 1.5, BLOSSOM},       {4.5, 4.5, 1.2, BLOSSOM_YELLOW},
                                           {13.5, 3.5, 1.0, BLOSSOM_WHITE}, {5.5, 12.0, 1.3, BLOSSOM},
                                           {12.5, 13.0, 1.0, BLOSSOM_YELLOW}};
    // Stems go in a loop of their own before the blossoms, so no stem crosses a blossom drawn
    // earlier.
    for (const Blossom& f : BLOSSOMS) {
        // The stem starts one unit below the blossom's lower edge. For the first one, y is 8.5 +
        // 1.5 = 10 and the stem fills rows 11..13; lower down it is cut at row 15.
        const int x = static_cast<int>(f.x), y = static_cast<int>(f.y + f.r);
        p.box(x, y + 1, x, std::min(15, y + 3), STEM);
    }
    for (const Blossom& f : BLOSSOMS) p.disc(f.x, f.y, f.r, f.c);
}

void dirt(const Pen& p) {
    static constexpr Spot DARK[] = {{3, 3}, {12, 5}, {6, 11}, {14, 13}, {1, 9}};
    static constexpr Spot LIGHT[] = {{8, 2}, {4, 14}, {13, 9}};
    p.fill(DIRT);
    dots(p, DARK, 5, DIRT_DARK);
    dots(p, LIGHT, 3, DIRT_LIGHT);
}

void wood_floor(const Pen& p) {
    p.fill(PLANK);
    // One plank end for each band, at different columns so that the joints do not line up.
    const int ends[4] = {6, 12, 4, 9};
    for (int band = 0; band < 4; ++band) {
        // A band is three rows of wood and a seam row: band 1 has wood in rows 4..6 and its seam
        // in row 7.
        p.box(0, 4 * band + 3, 15, 4 * band + 3, PLANK_SEAM);
        p.box(ends[band], 4 * band, ends[band], 4 * band + 2, PLANK_SEAM);
    }
}

void stone_floor(const Pen& p) {
    p.fill(FLAG);
    // Seams lie on the right and bottom edges but not on the left and top ones, so floor tiles
    // side by side show a single seam between them. The lower row of flags is shifted by four
    // units.
    p.box(0, 7, 15, 7, FLAG_SEAM);
    p.box(0, 15, 15, 15, FLAG_SEAM);
    p.box(7, 0, 7, 6, FLAG_SEAM);
    p.box(15, 0, 15, 6, FLAG_SEAM);
    p.box(3, 8, 3, 14, FLAG_SEAM);
    p.box(11, 8, 11, 14, FLAG_SEAM);
}

void water(const Pen& p, int frame) {
    static constexpr Spot WAVES[] = {{2, 3}, {9, 5}, {4, 11}, {11, 13}, {13, 1}};
    p.fill(WATER);
    for (const Spot& w : WAVES) {
        // The waves move one unit east with each frame. The remainder keeps x at 13 or less, so
        // that x + 2 stays inside the cell: the wave at 13 fills 13..15 in frame 0 and 0..2 in
        // frame 1.
        const int x = (w.x + frame) % 14;
        p.box(x, w.y, x + 2, w.y, WAVE);
    }
}

void shore(const Pen& p) {
    static constexpr Spot PEBBLES[] = {{2, 2}, {13, 4}, {5, 13}, {12, 12}, {7, 5}};
    static constexpr Spot WET_SPOTS[] = {{1, 7}, {14, 10}, {9, 14}};
    p.fill(SHORE);
    dots(p, PEBBLES, 5, PEBBLE);
    dots(p, WET_SPOTS, 3, WET);
}

void sand(const Pen& p) {
    static constexpr Spot DOTS[] = {{3, 2}, {11, 3}, {6, 9}, {14, 12}, {2, 13}, {9, 14}};
    p.fill(SAND);
    dots(p, DOTS, 6, SAND_DOT);
}

void wall(const Pen& p) {
    static constexpr Spot SPECKS[] = {{2, 1}, {12, 5}, {5, 9}, {14, 13}, {8, 2}};
    p.fill(STONE);
    for (int row = 0; row < 4; ++row) {
        const int y = 4 * row;
        p.box(0, y + 3, 15, y + 3, MORTAR);
        // Joints stand at 7 and 15 in even rows and at 3 and 11 in odd ones, so each row of bricks
        // is offset by half a brick. The second joint of the even rows closes the tile's right
        // edge.
        const int joint = row % 2 ? 3 : 7;
        p.box(joint, y, joint, y + 2, MORTAR);
        p.box(joint + 8, y, joint + 8, y + 2, MORTAR);
    }
    dots(p, SPECKS, 5, STONE_DARK);
}

void tree(const Pen& p, const CellLook& look) {
    ground(p, look);
    // The trunk starts at row 10 but the crown reaches down to 12, so the crown has to be drawn
    // after it to cover the top.
    p.box(7, 10, 8, 15, TRUNK);
    p.dot(6, 15, TRUNK);
    p.dot(9, 15, TRUNK);
    p.disc(8, 6, 6, CROWN);
    p.disc(6, 4, 2, CROWN_LIGHT);
    p.disc(11.5, 4.5, 1, CROWN_LIGHT);
}

void bush(const Pen& p, const CellLook& look) {
    ground(p, look);
    // Three overlapping discs make one uneven outline; the light patch and the berries must follow
    // them.
    p.disc(6, 10, 4, BUSH);
    p.disc(10.5, 9.5, 4.5, BUSH);
    p.disc(8, 7, 4, BUSH);
    p.disc(6, 7, 1.5, BUSH_LIGHT);
    p.dot(5, 11, BERRY);
    p.dot(12, 12, BERRY);
    p.dot(8, 5, BERRY);
}

void boulder(const Pen& p, const CellLook& look) {
    ground(p, look);
    p.oval(8, 9.5, 6.5, 5, ROCK);
    // The dark oval shades the foot of the rock and the light one its upper left, both painted
    // over the main shape.
    p.oval(9, 13, 5, 1.5, ROCK_DARK);
    p.oval(6, 7, 2.5, 1.5, ROCK_LIGHT);
}

void road(const Pen& p) {
    p.fill(COBBLE_GAP);
    for (int band = 0; band < 4; ++band) {
        const int y = 4 * band, shift = band % 2 ? 2 : 0;
        // Starting one stone to the left brings in the one cut by the edge. In band 1, x = -2
        // leaves only column 0 and x = 14 leaves columns 14..15, which together make one whole
        // stone across two road tiles side by side.
        for (int x = shift - 4; x < 16; x += 4)
            p.box(std::max(0, x), y, std::min(15, x + 2), y + 2, COBBLE);
    }
}

void cave(const Pen& p) {
    p.fill(CAVE_ROCK);
    p.line(11, 2, 14, 5, ROCK_DARK);
    p.line(12, 11, 15, 13, ROCK_DARK);
    // The oval gives the mouth its arched top and the box carries it down to the lower edge.
    p.oval(6, 8, 3.5, 4, CAVE_DARK);
    p.box(3, 8, 9, 15, CAVE_DARK);
}

// Figures face west; the display mirrors those it shows facing east.
void person(const Pen& p, const CellLook& look) {
    p.fill(MASK);
    // The same lookup serves probe_colour, so the probe of a person follows the style.
    const Rgb cloth = tunic(look.style);
    const bool female = look.style & STYLE_FEMALE, elf = look.style & STYLE_ELF;
    const Rgb hair = elf ? ELF_HAIR : HAIR;
    // Drawn before the head, so the face covers the part of the hair that overlaps it.
    if (female) p.box(9, 2, 10, 7, hair);  // long hair down the back
    p.disc(8, 3.5, 2.5, SKIN);
    p.box(6, 1, 10, 1, hair);
    p.dot(10, 2, hair);
    if (elf) p.dot(11, 2, SKIN);  // the pointed ear
    p.dot(6, 3, EYE);
    if (look.style & STYLE_ROBED) {
        // The robe replaces the legs: a straight upper part, a wider hem from row 12 on, and the
        // tip of one boot showing at the west side.
        p.box(5, 6, 10, 15, cloth);
        p.box(4, 12, 11, 15, cloth);
        p.box(5, 15, 6, 15, BOOTS);
    } else {
        p.box(5, 6, 10, 11, cloth);
        p.box(6, 12, 7, 14, LEGS);
        p.box(9, 12, 10, 14, LEGS);
        p.box(5, 15, 7, 15, BOOTS);
        p.box(8, 15, 10, 15, BOOTS);
    }
    // The arms take the columns on either side of the body, with one unit of skin below each as a
    // hand.
    p.box(4, 6, 4, 10, cloth);
    p.box(11, 6, 11, 10, cloth);
    p.dot(4, 11, SKIN);
    p.dot(11, 11, SKIN);
}

void monster(const Pen& p, const CellLook& look) {
    static constexpr Spot CRACKS[] = {{5, 5}, {6, 6}, {11, 10}, {4, 10}, {12, 5}};
    p.fill(MASK);
    p.box(6, 1, 9, 3, CLAY);
    p.dot(6, 2, GLOW_EYE);
    p.dot(8, 2, GLOW_EYE);
    p.box(3, 4, 12, 11, CLAY);
    dots(p, CRACKS, 5, CLAY_DARK);
    const int lift = look.frame % 2 ? 2 : 0;  // the arms swing between frames
    // In odd frames this arm moves up two units, to rows 2..9, while the other moves down one, to
    // rows 5..12. In even frames both hang at 4..11.
    p.box(1, 4 - lift, 2, 11 - lift, CLAY);
    p.box(13, 4 + lift / 2, 14, 11 + lift / 2, CLAY);
    p.box(4, 12, 6, 15, CLAY_DARK);
    p.box(9, 12, 11, 15, CLAY_DARK);
}

void animal(const Pen& p, const CellLook& look) {
    const bool mule = look.style & STYLE_MULE;
    const Rgb coat = mule ? MULE : HORSE;
    p.fill(MASK);
    // The legs come before the body, whose oval covers their upper ends.
    for (int leg : {6, 8, 11, 13}) {
        p.box(leg, 10, leg, 14, coat);
        p.dot(leg, 15, HOOF);
    }
    p.box(15, 7, 15, 11, MANE);  // tail
    p.oval(9.5, 8, 4.5, 2.5, coat);
    p.box(4, 4, 6, 7, coat);  // neck
    p.box(1, 3, 5, 5, coat);  // head
    p.box(1, 6, 3, 6, coat);  // muzzle
    // Long ears and no mane mark the mule; the horse gets short ears and a mane down its neck.
    if (mule) {
        p.box(4, 0, 4, 2, coat);
        p.box(5, 0, 5, 2, coat);
    } else {
        p.dot(4, 2, coat);
        p.dot(5, 2, coat);
        p.box(6, 3, 6, 6, MANE);
    }
    p.dot(2, 4, EYE);
}

void flame(const Pen& p, const CellLook& look) {
    p.fill(MASK);
    // The outer tip steps through 7, 8, 9 and the core tip switches between 8 and 8.5, so the
    // whole flicker repeats after six frames. With one pixel per unit the half step is lost and
    // the core stands still.
    const double tip = 7 + look.frame % 3, core_tip = 8 + look.frame % 2 * 0.5;
    if (look.style & STYLE_CAMPFIRE) {
        // Two crossed logs lie under the fire, so they are drawn before it.
        p.quad({2, 12, 3, 11, 14, 15, 13, 16}, LOG);
        p.quad({13, 11, 14, 12, 3, 16, 2, 15}, LOG);
        p.oval(8, 9, 4, 4, FLAME);
        p.tri(4, 8, 12, 8, tip, 1, FLAME);
        p.oval(8, 10.5, 2, 2.5, FLAME_CORE);
        p.tri(6.5, 10, 9.5, 10, core_tip, 6, FLAME_CORE);
    } else {
        // A torch: a stick with its flame on top.
        p.box(7, 11, 8, 15, LOG);
        // An oval for the body and a triangle for the tongue make the flame; the lighter core
        // repeats both, smaller, on top.
        p.oval(8, 8, 3, 3.5, FLAME);
        p.tri(5, 7, 11, 7, tip, 1, FLAME);
        p.oval(8, 9, 1.5, 2, FLAME_CORE);
        p.tri(6.5, 8.5, 9.5, 8.5, core_tip, 5, FLAME_CORE);
    }
}

void sword(const Pen& p) {
    p.fill(MASK);
    // The blade runs from the hilt at (6, 12) to the point at (14, 4).
    p.quad({5.3, 11.3, 12.3, 4.3, 13.7, 5.7, 6.7, 12.7}, BLADE);
    // Joins the end of the blade and narrows to the point at the upper right.
    p.tri(12.3, 4.3, 14.6, 3.4, 13.7, 5.7, BLADE);
    p.line(5.6, 11.4, 12.6, 4.4, BLADE_EDGE);
    p.quad({3.5, 10.5, 4.5, 9.5, 8.5, 13.5, 7.5, 14.5}, GUARD);
    p.quad({4.8, 12.2, 5.8, 13.2, 3.3, 15.7, 2.3, 14.7}, GRIP);
    p.disc(2.5, 15, 1, GUARD);
}

void door(const Pen& p) {
    p.fill(MASK);
    // The top row is one unit shorter at each side, which rounds the upper corners.
    p.box(4, 0, 11, 0, DOOR_WOOD);
    p.box(3, 1, 12, 15, DOOR_WOOD);
    p.box(5, 1, 5, 15, DOOR_SEAM);
    p.box(8, 0, 8, 15, DOOR_SEAM);
    p.box(3, 3, 12, 3, IRON);
    p.box(3, 12, 12, 12, IRON);
    p.dot(4, 9, HANDLE);
}

void item(const Pen& p) {
    p.fill(MASK);
    p.disc(8, 10.5, 5, SACK);
    p.box(7, 4, 9, 5, SACK);
    // The gathered top of the sack, a triangle pointing down into the neck; the tie is drawn over
    // the neck afterwards.
    p.tri(6, 1, 10, 1, 8, 4, SACK);
    p.box(6, 5, 10, 5, TIE);
    p.line(6, 9, 5, 13, SACK_DARK);
    p.line(11, 12, 12, 14, SACK_DARK);
}

void draw_picture(const Pen& p, const CellLook& look) {
    // Each drawing called here has to fill the whole cell before anything else, because Allegro
    // does not clear a new bitmap and draw_game_cell does not either.
    switch (look.picture) {
        case Picture::EMPTY: p.fill(MASK); break;
        case Picture::VOID: p.fill(BLACK); break;
        case Picture::GRASS: grass(p); break;
        case Picture::MEADOW: meadow(p); break;
        case Picture::FLOWERS: flowers(p, look); break;
        case Picture::DIRT: dirt(p); break;
        case Picture::WOOD_FLOOR: wood_floor(p); break;
        case Picture::STONE_FLOOR: stone_floor(p); break;
        case Picture::WATER: water(p, look.frame); break;
        case Picture::SHORE: shore(p); break;
        case Picture::SAND: sand(p); break;
        case Picture::WALL: wall(p); break;
        case Picture::TREE: tree(p, look); break;
        case Picture::BUSH: bush(p, look); break;
        case Picture::BOULDER: boulder(p, look); break;
        case Picture::ROAD: road(p); break;
        case Picture::CAVE: cave(p); break;
        case Picture::PERSON: person(p, look); break;
        case Picture::MONSTER: monster(p, look); break;
        case Picture::ANIMAL: animal(p, look); break;
        case Picture::FLAME: flame(p, look); break;
        case Picture::SWORD: sword(p); break;
        case Picture::DOOR: door(p); break;
        case Picture::ITEM: item(p); break;
    }
}

}  // namespace

Rgb probe_colour(const CellLook& look) {
    // Each colour must be one that the matching drawing in draw_picture uses for its main area.
    // FLOWERS gives the red blossom, not the ground, and TREE gives the crown.
    switch (look.picture) {
        case Picture::EMPTY: return MASK;
        case Picture::VOID: return BLACK;
        case Picture::GRASS: return GRASS;
        case Picture::MEADOW: return MEADOW;
        case Picture::FLOWERS: return BLOSSOM;
        case Picture::DIRT: return DIRT;
        case Picture::WOOD_FLOOR: return PLANK;
        case Picture::STONE_FLOOR: return FLAG;
        case Picture::WATER: return WATER;
        case Picture::SHORE: return SHORE;
        case Picture::SAND: return SAND;
        case Picture::WALL: return STONE;
        case Picture::TREE: return CROWN;
        case Picture::BUSH: return BUSH;
        case Picture::BOULDER: return ROCK;
        case Picture::ROAD: return COBBLE;
        case Picture::CAVE: return CAVE_ROCK;
        case Picture::PERSON: return tunic(look.style);
        case Picture::MONSTER: return CLAY;
        case Picture::ANIMAL: return look.style & STYLE_MULE ? MULE : HORSE;
        case Picture::FLAME: return FLAME;
        case Picture::SWORD: return BLADE;
        case Picture::DOOR: return DOOR_WOOD;
        case Picture::ITEM: return SACK;
    }
    // Reached only by a value outside the enum.
    return MASK;
}

void draw_game_cell(BITMAP* bmp, int x, int y, int cell, const CellLook& look) {
    // Without memory for the work bitmap the target is left as it was, and the caller is not told.
    BITMAP* work = create_bitmap_ex(32, cell, cell);
    if (!work) return;
    // A cell size that is no multiple of 16 is rounded down: 40 gives u = 2, so the shapes use 32
    // pixels and the rest keeps the fill. Below 16, u stays 1 and the picture is cut off.
    const Pen pen{work, cell / 16 > 0 ? cell / 16 : 1};
    draw_picture(pen, look);
    if (look.mirrored) {
        // The flipped sprite skips mask pixels, so the place has to be cleared to the mask first
        // or old pixels would show around the figure. The plain blit below copies mask pixels too
        // and needs no clearing.
        rectfill(bmp, x, y, x + cell - 1, y + cell - 1, bitmap_mask_color(bmp));
        draw_sprite_h_flip(bmp, work, x, y);
    } else {
        blit(work, bmp, 0, 0, x, y, cell, cell);
    }
    destroy_bitmap(work);
}

BITMAP* make_game_tile_sheet(int cell, int border, int rows, int first_cell,
                             const std::vector<CellLook>& looks) {
    // The border lies to the right of and below each cell and keeps the mask colour of the sheet.
    // With cell = 32 and border = 1, i = 17 is column 1 of row 1 and goes to (33, 33).
    const int pitch = cell + border;
    BITMAP* b = create_bitmap_ex(32, 16 * pitch, rows * pitch);
    if (!b) return nullptr;
    clear_to_color(b, bitmap_mask_color(b));
    for (int i = 0; i < 16 * rows; ++i) {
        const int n = first_cell + i;
        // Places before cell 0 or past the end of looks stay masked.
        if (n >= 0 && n < static_cast<int>(looks.size()))
            draw_game_cell(b, (i % 16) * pitch, (i / 16) * pitch, cell, looks[n]);
    }
    return b;
}

namespace {

// Colours of the effect icons.
constexpr Rgb BLOOD{196, 22, 28}, BLOOD_DARK{128, 12, 16}, BLOOD_LIGHT{240, 96, 84};
constexpr Rgb ICHOR{146, 62, 196}, ICHOR_DARK{92, 30, 130}, ICHOR_LIGHT{204, 140, 240};
constexpr Rgb BURST{255, 214, 64};
constexpr Rgb SMOKE{164, 164, 168}, SMOKE_LIGHT{208, 208, 212};
constexpr Rgb SPARK_GOLD{255, 226, 96}, SPARK_BLUE{104, 176, 255}, SPARK_VIOLET{192, 112, 250};
constexpr Rgb SPARK_GREEN{70, 204, 70}, SPARK_CORE{255, 255, 230};
constexpr Rgb ORB{96, 188, 250}, ORB_GLOW{170, 222, 255}, ORB_CORE{235, 250, 255};
constexpr Rgb BOLT{255, 146, 36}, BOLT_TAIL{255, 198, 96};
constexpr Rgb FROST{168, 218, 252}, FROST_LIGHT{240, 250, 255};
constexpr Rgb MIST{94, 184, 70}, MIST_LIGHT{150, 218, 118};
constexpr Rgb FLASH{255, 250, 196}, FLASH_DIM{214, 186, 96};

constexpr double PI = 3.14159265358979;

Rgb mix(Rgb a, Rgb b, double t) {
    // Adding 0.5 before the cut rounds to the nearest value. SPARK_GOLD mixed halfway with
    // SPARK_CORE gives {255, 241, 163}.
    auto m = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b)};
}

// Pointed rays from the centre, n of them, alternately long and short.
void rays(const Pen& p, int n, double turn, double long_r, double short_r, double width, Rgb c) {
    for (int i = 0; i < n; ++i) {
        // An even n keeps long and short rays alternating all the way round; with an odd one, two
        // long rays would stand side by side.
        const double a = turn + 2 * PI * i / n, r = i % 2 ? short_r : long_r;
        const double dx = std::cos(a), dy = std::sin(a);
        // The first two corners lie across the ray at the centre, width units to each side, and
        // the third is its point. As y grows downward, rising angles turn clockwise: with n = 4
        // and turn 0 the rays point right, down, left and up.
        p.tri(8 - dy * width, 8 + dx * width, 8 + dy * width, 8 - dx * width, 8 + dx * r, 8 + dy * r, c);
    }
}

// Where a blow lands: a blot with spikes and drops flying off.
void splash(const Pen& p, Rgb main, Rgb dark, Rgb light) {
    rays(p, 8, 0.35, 7.5, 6, 1.4, main);
    // Covers the ray bases, so the spikes grow out of one round blot.
    p.disc(8, 8, 4, main);
    p.disc(6.5, 6.5, 1.3, light);
    static constexpr double DROPS[4][3] = {{2.5, 3, 1}, {13.5, 12.5, 1}, {13, 2.5, 0.8}, {2.5, 13, 0.8}};
    for (const auto& d : DROPS) p.disc(d[0], d[1], d[2], dark);
}

// A four-pointed star with a glowing middle.
void sparkle(const Pen& p, Rgb main) {
    // The paler diagonal rays come first, so the longer upright ones lie over them.
    rays(p, 4, PI / 4, 5, 5, 0.9, mix(main, SPARK_CORE, 0.5));
    rays(p, 4, 0, 7.5, 7.5, 1.3, main);
    p.disc(8, 8, 3, main);
    p.disc(8, 8, 1.2, SPARK_CORE);
}

// A cloud of dust, growing with k.
void puff(const Pen& p, int k) {
    // For k = 0..3 the scale runs from 1 to 1.84, which takes the main disc from radius 3 to 5.52.
    const double s = 1 + 0.28 * k;
    p.disc(8, 9, 3 * s, SMOKE);
    p.disc(8 - 2.5 * s, 8.5, 2 * s, SMOKE);
    p.disc(8 + 2.5 * s, 8.5, 2 * s, SMOKE);
    p.disc(8, 8 - 1.8 * s, 2.4 * s, SMOKE);
    p.disc(8 - 1.5 * s, 8 - 1.5 * s, 1 * s, SMOKE_LIGHT);
}

// A glowing ball pulsing through four frames.
void orb(const Pen& p, int k) {
    // k is used as an index without a check, so it must be 0..3. The value 4.6 stands on both
    // sides of the peak, which lets the four frames loop without a jump.
    static constexpr double GLOW[4] = {3.8, 4.6, 5.4, 4.6};
    p.disc(8, 8, GLOW[k], ORB_GLOW);
    p.disc(8, 8, 3, ORB);
    p.disc(7.5, 7.5, 1.2, ORB_CORE);
}

// A bolt flying toward direction sector d (0 east, 2 south), its trail behind.
void bolt(const Pen& p, int d) {
    const double a = d * PI / 4, dx = std::cos(a), dy = std::sin(a);
    // Runs from the far end of the trail inward, so the larger discs near the bolt cover the
    // smaller ones. For d = 0 the centres are x = 1.4, 3.6 and 5.8 with radii 1.1, 1.6 and 2.1.
    for (int i = 3; i >= 1; --i) p.disc(8 - 2.2 * i * dx, 8 - 2.2 * i * dy, 2.6 - 0.5 * i, BOLT_TAIL);
    p.disc(8, 8, 3, BOLT);
    p.disc(8 + 0.5 * dx, 8 + 0.5 * dy, 1, FLAME_CORE);
}

void fireball(const Pen& p) {
    p.tri(4, 8, 8, 6, 3, 1.5, FLAME);
    p.tri(8, 8, 12, 6, 12.5, 1, FLAME);
    p.tri(6, 6, 10, 6, 8, 0, FLAME);
    // The ball comes after the three tongues and hides their lower ends.
    p.disc(8, 9, 4.5, FLAME);
    p.disc(7.5, 10, 2, FLAME_CORE);
}

void stone(const Pen& p) {
    p.oval(8, 8.5, 4, 3.2, ROCK);
    p.oval(6.5, 7, 1.5, 1, ROCK_LIGHT);
    p.oval(8.5, 11, 2.8, 0.7, ROCK_DARK);
}

// The patches an area spell leaves on every other cell.
void fire_patch(const Pen& p) {
    p.tri(2.5, 10, 7, 10, 4, 2, FLAME);
    p.tri(6, 10, 11, 10, 8.5, 0.5, FLAME);
    p.tri(9, 10, 14, 10, 12, 3, FLAME);
    // Joins the feet of the three tongues into one bed of fire.
    p.oval(8, 10.5, 6, 4, FLAME);
    p.oval(8, 12, 3, 2, FLAME_CORE);
}

void frost_patch(const Pen& p) {
    p.disc(8, 8, 5.5, FROST);
    // Three lines through the centre, at 90, 30 and 150 degrees, make a six-pointed star.
    for (double a : {PI / 2, PI / 6, 5 * PI / 6}) {
        const double dx = 6.5 * std::cos(a), dy = 6.5 * std::sin(a);
        p.line(8 - dx, 8 - dy, 8 + dx, 8 + dy, FROST_LIGHT);
    }
}

void mist_patch(const Pen& p) {
    p.disc(8, 9, 5, MIST);
    p.disc(4, 7, 3, MIST);
    p.disc(12, 7.5, 3, MIST);
    p.disc(5, 5, 1.5, MIST_LIGHT);
    p.disc(11, 12, 1.2, MIST_LIGHT);
}

// A flash that dims and shrinks over k = 0..3.
Rgb flash_colour(int k) { return mix(FLASH, FLASH_DIM, k / 3.0); }
void flash(const Pen& p, int k) {
    const Rgb c = flash_colour(k);
    // From k = 0 to 3 the long rays shrink from 7.5 to 3.9 units and the short ones from 5.5 to
    // 2.8, just beyond the disc, which ends at 2.7. The bright core keeps its size.
    rays(p, 8, 0, 7.5 - 1.2 * k, 5.5 - 0.9 * k, 1.2, c);
    p.disc(8, 8, 4.5 - 0.6 * k, c);
    p.disc(8, 8, 1.5, SPARK_CORE);
}

// What icon n shows: its drawing and its probe colour.
struct EffectLook {
    // Null for a number without an icon; callers must test it before the call.
    void (*draw)(const Pen& p, int k) = nullptr;
    int k = 0;
    Rgb probe = MASK;
};

// The ranges hand their drawing an index that starts at 0, which keeps orb within its table and
// gives bolt the sectors 0..7: icon 10 is a bolt with d = 2, flying south. The single icons use
// lambdas without captures, which convert to the plain function pointer and ignore k.
EffectLook effect_look(int n) {
    if (n >= 0 && n < 4) return {orb, n, ORB};
    if (n >= 8 && n < 16) return {bolt, n - 8, BOLT};
    if (n >= 24 && n < 28) return {puff, n - 24, SMOKE};
    if (n >= 32 && n < 36) return {flash, n - 32, flash_colour(n - 32)};
    switch (n) {
        case 16: return {[](const Pen& p, int) { stone(p); }, 0, ROCK};
        case 17: return {[](const Pen& p, int) { sparkle(p, SPARK_GOLD); }, 0, SPARK_GOLD};
        case 18: return {[](const Pen& p, int) { splash(p, BLOOD, BLOOD_DARK, BLOOD_LIGHT); }, 0, BLOOD};
        case 19: return {[](const Pen& p, int) { splash(p, ICHOR, ICHOR_DARK, ICHOR_LIGHT); }, 0, ICHOR};
        case 20:  // a blow that lands hard: the blot over a burst
            return {[](const Pen& p, int) {
                        // These rays reach 8 units and the blot's spikes 7.5, and there are ten
                        // against eight, so the burst shows between and beyond them.
                        rays(p, 10, 0, 8, 6.5, 1.6, BURST);
                        splash(p, BLOOD, BLOOD_DARK, BLOOD_LIGHT);
                    },
                    0, BLOOD};
        case 21: return {[](const Pen& p, int) { sparkle(p, SPARK_BLUE); }, 0, SPARK_BLUE};
        case 22: return {[](const Pen& p, int) { fireball(p); }, 0, FLAME};
        case 23: return {[](const Pen& p, int) { sparkle(p, SPARK_VIOLET); }, 0, SPARK_VIOLET};
        case 28: return {[](const Pen& p, int) { frost_patch(p); }, 0, FROST};
        case 29: return {[](const Pen& p, int) { fire_patch(p); }, 0, FLAME};
        case 30: return {[](const Pen& p, int) { mist_patch(p); }, 0, MIST};
        case 40: return {[](const Pen& p, int) { sparkle(p, SPARK_GREEN); }, 0, SPARK_GREEN};
        // No drawing, and the mask as the probe colour.
        default: return {};
    }
}

}  // namespace

Rgb effect_icon_probe(int n) { return effect_look(n).probe; }

void draw_effect_icon(BITMAP* bmp, int x, int y, int n) {
    const EffectLook look = effect_look(n);
    BITMAP* work = create_bitmap_ex(32, 32, 32);
    if (!work) return;
    // 32 pixels for 16 units.
    const Pen pen{work, 2};
    pen.fill(MASK);
    // An unused number still goes through the copy below, so its place is overwritten with the
    // mask colour.
    if (look.draw) look.draw(pen, look.k);
    blit(work, bmp, 0, 0, x, y, 32, 32);
    destroy_bitmap(work);
}

BITMAP* make_game_special() {
    BITMAP* numbered = make_special();
    // The division drops a remainder, so a count that is no multiple of 8 would leave no room for
    // its last row.
    BITMAP* b = create_bitmap_ex(32, 256, EFFECT_ICON_Y + 32 * (EFFECT_ICONS / 8));
    // Either bitmap may be missing, so the one that was made is freed before giving up.
    if (!numbered || !b) {
        if (numbered) destroy_bitmap(numbered);
        if (b) destroy_bitmap(b);
        return nullptr;
    }
    clear_to_color(b, bitmap_mask_color(b));
    // Only the top part, 256 pixels wide and down to EFFECT_ICON_Y, is taken over; the icons fill
    // the space below it.
    blit(numbered, b, 0, 0, 0, 0, 256, EFFECT_ICON_Y);
    destroy_bitmap(numbered);
    // Eight icons to a row: n = 17 goes to x = 32, 64 pixels below EFFECT_ICON_Y.
    for (int n = 0; n < EFFECT_ICONS; ++n) draw_effect_icon(b, 32 * (n % 8), EFFECT_ICON_Y + 32 * (n / 8), n);
    return b;
}

}  // namespace picgen
