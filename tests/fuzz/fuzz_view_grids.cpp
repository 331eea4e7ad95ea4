// Lays arbitrary bytes out as a level around the player, with objects whose
// light, id, health and alignment come from the bytes as a server's would,
// and works out one frame's light, sight and targets. Every light value must
// stay 0..255 and every cell be shown one of the three ways.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "data/item_list.h"
#include "data/tiles.h"
#include "display/view_grids.h"
#include "state/cmap.h"

namespace {

// The defaults also describe a cell without an object, since at() returns an untouched Object for
// it.
struct Object {
    Item item{VIEW_NO_ITEM};
    int id = -1, health = 0, align = 'n', light = 0;
};

// Answers the view code's questions from a sparse map of objects. Cells may lie outside the level,
// as the objects' coordinates are not tied to its size.
class BytesWorld : public ViewWorld {
public:
    CMap level;
    std::map<std::pair<int, int>, Object> objects;

    const CMap& map() const override { return level; }
    Item item(int x, int y) const override { return at(x, y).item; }
    int id(int x, int y) const override { return at(x, y).id; }
    int health(int x, int y) const override { return at(x, y).health; }
    int align(int x, int y) const override { return at(x, y).align; }
    int facing(int, int) const override { return 0; }
    int light(int x, int y) const override { return at(x, y).light; }
    int frame(int, int) const override { return 0; }
    int flags(int, int) const override { return 0; }
    std::string flag_letters(int, int) const override { return std::string(); }
    bool is_map_object(int, int) const override { return false; }
    bool is_large(int, int) const override { return false; }
    void animate(int, int) override {}
    // A fixed pattern that needs no input bytes: a cell counts as remembered when x and y differ
    // by a multiple of 4, so (1, 1) is and (1, 2) is not.
    bool remembered(int x, int y) const override { return ((x * 7 + y) & 3) == 0; }
    void remember(int, int, int) override {}

private:
    // Looks up with find, so asking about an empty cell adds nothing to the map. Empty cells share
    // one static object, which keeps the returned reference valid.
    const Object& at(int x, int y) const {
        static const Object none;
        auto it = objects.find({x, y});
        return it == objects.end() ? none : it->second;
    }
};

struct Reader {
    const std::uint8_t* p;
    std::size_t n;
    // At the end of the input it returns 0 and leaves the pointer where it is.
    std::uint8_t byte() {
        if (!n) return 0;
        --n;
        return *p++;
    }
    std::int32_t word() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = v << 8 | byte();
        std::int32_t out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The tile table is global, so two of the four tiles used below are marked opaque once for all
    // inputs.
    static bool tiles_ready = [] {
        tiledata.map_tiles[50].opaque = 1;
        tiledata.map_tiles[64].opaque = 1;
        return true;
    }();
    (void)tiles_ready;

    Reader in{data, size};
    BytesWorld w;
    // Either side may be 0, which gives a level without cells.
    const int width = in.byte() % 40, height = in.byte() % 40;
    w.level.set_size(width, height, false);
    w.level.type = in.byte() & 1;
    ViewPlayer p;
    // Signed bytes put the player anywhere from -128 to 127, often off the level.
    p.x = static_cast<std::int8_t>(in.byte());
    p.y = static_cast<std::int8_t>(in.byte());
    p.hp = static_cast<std::int8_t>(in.byte());
    p.xray = in.byte() & 1;
    ViewRules r;
    r.radius = in.byte() % 20;  // also past the largest radius
    const std::uint8_t mode = in.byte();
    r.lit = mode & 1;
    r.old_lighting = mode & 2;
    r.grey_areas = mode & 4;
    r.daylight_event = mode & 8;
    r.sight = in.word();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t b = in.byte();
            // Of the 256 byte values, 200 give tile 32, 30 give 50, 20 give 220 and 6 give 64. An
            // input that runs out fills the rest with tile 32.
            w.level.set_tile(x, y, b < 200 ? 32u : b < 230 ? 50u : b < 250 ? 220u : 64u);
        }
    // A whole object takes 11 bytes. With 8 to 10 left, the last one gets zeros for what is
    // lacking, and each turn uses at least 8 bytes, so the loop ends.
    while (in.n >= 8) {
        Object o;
        const int x = static_cast<std::int8_t>(in.byte()), y = static_cast<std::int8_t>(in.byte());
        o.item = Item(static_cast<std::uint32_t>(in.word()));
        // Covers all 16-bit values, negative ones too, far outside the range that the grid must
        // keep at the end.
        o.light = static_cast<std::int16_t>(in.byte() << 8 | in.byte());
        o.id = static_cast<std::int8_t>(in.byte()) * 3;
        o.health = static_cast<std::int8_t>(in.byte());
        // The remainder stays within the six letters and never reaches the terminating zero.
        o.align = "negsfp"[in.byte() % 6];
        // A later object on the same cell replaces the earlier one.
        w.objects[{x, y}] = o;
    }

    ViewGrids g;
    g.reset(r.radius, r.lit);
    ItemList targets;
    TargetPick pick;
    // The input's length, not a byte of it, chooses the kind of target pick.
    pick.kind = static_cast<int>(size % 4);
    pick.list = &targets;
    // Skipped for lit levels and daylight events; the light check below must hold for those as
    // well.
    if (!r.lit && !r.daylight_event) light_pass(g, w, p, r);
    visibility_walk(g, w, p, r, pick);
    for (int cx = 0; cx < g.side(); ++cx)
        for (int cy = 0; cy < g.side(); ++cy) {
            if (g.light[cx][cy] < 0 || g.light[cx][cy] > 255) std::abort();
            if (g.show[cx][cy] > SHOW_SEEN) std::abort();
        }
    return 0;
}
