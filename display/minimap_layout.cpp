/*
 * Works out the geometry and colours that the two map drawings in Display use. For the minimap,
 * minimap_region_box bounds the player's region, minimap_window cuts a span around the player out
 * of that box, and minimap_placement sets that window into the screen square. world_map_fit scales
 * the whole level's picture instead. The functions keep no state, and an empty result is all
 * zeros, which the callers test before drawing.
 */
#include "display/minimap.h"

#include <algorithm>
#include <cmath>

#include "state/cmap.h"

MinimapWindow minimap_region_box(const CMap& map, int px, int py) {
    MinimapWindow box;
    if (!map.inside(px, py)) return box;
    const int r = map.get_region(px, py);
    // The limits start inside out, so a region without rectangles ends as an empty box.
    int x1 = 9999, y1 = 9999, x2 = -1, y2 = -1;
    if (r != 0) {
        for (const MapRegion& m : map.regions) {
            if (m.id != r) continue;
            x1 = std::min(x1, static_cast<int>(m.x1));
            y1 = std::min(y1, static_cast<int>(m.y1));
            x2 = std::max(x2, static_cast<int>(m.x2));
            y2 = std::max(y2, static_cast<int>(m.y2));
        }
    } else {
        x1 = map.region0_box[0];
        y1 = map.region0_box[1];
        x2 = map.region0_box[2];
        y2 = map.region0_box[3];
    }
    // The region rectangles are cut to the level when read; cutting again
    // keeps a level changed since then from reaching past the grids.
    box.x0 = std::max(x1, 0);
    box.y0 = std::max(y1, 0);
    // The stored right and bottom edges are inclusive; adding 1 makes them exclusive.
    box.x1 = std::min(x2 + 1, std::min(map.width, CMAP_MAX_SIZE));
    box.y1 = std::min(y2 + 1, std::min(map.height, CMAP_MAX_SIZE));
    if (box.empty()) box = MinimapWindow{};
    return box;
}

MinimapWindow minimap_window(const CMap& map, int px, int py, int span) {
    const MinimapWindow box = minimap_region_box(map, px, py);
    if (box.empty() || span <= 0) return MinimapWindow{};
    // Centres the span on p, then pushes it back inside [lo, hi). In [0, 250) with span 48, p =
    // 100 gives 76 to 124 and p = 240 gives 202 to 250. A box narrower than the span is taken
    // whole.
    auto place = [span](int p, int lo, int hi, int& a, int& b) {
        a = std::max(p - span / 2, lo);
        b = a + span;
        if (b > hi) {
            b = hi;
            a = std::max(b - span, lo);
        }
    };
    MinimapWindow w;
    place(px, box.x0, box.x1, w.x0, w.x1);
    place(py, box.y0, box.y1, w.y0, w.y1);
    return w;
}

MinimapPlacement minimap_placement(int w, int h) {
    MinimapPlacement p;
    if (w <= 0 || h <= 0) return p;
    // From 48 cells both ways the window fills the square, even if that changes its proportions.
    if (w >= MINIMAP_SIZE / 2 && h >= MINIMAP_SIZE / 2) return p;
    p.letterbox = true;
    if (w > h) {
        // A window of 40 by 10 cells becomes 96 by 24 pixels, 36 down from the top.
        p.h = h * MINIMAP_SIZE / w;
        p.dy = (MINIMAP_SIZE - p.h) / 2;
    } else {
        p.w = w * MINIMAP_SIZE / h;
        p.dx = (MINIMAP_SIZE - p.w) / 2;
    }
    return p;
}

MinimapColour minimap_code_colour(int code) {
    switch (code) {
    case 1: return {MinimapInk::RGB, 58, 42, 36};
    case 2: return {MinimapInk::RGB, 129, 119, 102};
    case 3: return {MinimapInk::RGB, 19, 29, 109};
    case 4: return {MinimapInk::RED};
    case 5: return {MinimapInk::GOLD};
    case 6: return {MinimapInk::RGB, 0, 123, 0};
    case 7: return {MinimapInk::BLACK};
    default: return {};
    }
}

WorldMapFit world_map_fit(int w, int h, int area_w, int area_h) {
    WorldMapFit f;
    if (w <= 0 || h <= 0 || area_w <= 0 || area_h <= 0) return f;
    const float pic = static_cast<float>(w) / static_cast<float>(h);
    const float area = static_cast<float>(area_w) / static_cast<float>(area_h);
    float u;
    // The tighter direction sets the scale u. A 1000 by 500 picture in a 600 by 600 area gets u =
    // 0.6, so 600 by 300 at y = 150.
    if (pic > area) {
        u = static_cast<float>(area_w) / static_cast<float>(w);
        f.y = static_cast<int>((static_cast<float>(area_h) - static_cast<float>(h) * u) * 0.5f);
    } else {
        u = static_cast<float>(area_h) / static_cast<float>(h);
        f.x = static_cast<int>((static_cast<float>(area_w) - static_cast<float>(w) * u) * 0.5f);
    }
    f.w = static_cast<int>(static_cast<float>(w) * u);
    f.h = static_cast<int>(static_cast<float>(h) * u);
    return f;
}

// Phase 0 gives 159; at 0.2 a drawing, one blink takes about 31 drawings.
int world_map_blink(float phase) { return static_cast<int>(std::sin(phase) * 95.0f + 159.0f); }
