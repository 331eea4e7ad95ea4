// The side panel's main page over a character made from arbitrary bytes, and
// the word wrapping of an arbitrary text into a box of arbitrary size.
#include <allegro.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "data/item_list.h"
#include "display/display.h"
#include "display/statbox_colours.h"
#include "display/text_wrap.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "tests/support/test_display_world.h"

namespace {

// Built on the first call and kept for the whole process, so every input draws with the same
// Display. The colour depth is set before create_bitmap, which makes bitmaps of the current depth,
// here 32 bits.
Display& display() {
    static Display* dsp = [] {
        set_uformat(U_ASCII);
        install_allegro(SYSTEM_NONE, &errno, atexit);
        set_color_depth(32);
        auto* p = new Display;
        p->make_palette();
        p->load_box_colours();
        p->layout();
        p->statbox_bmp = create_bitmap(232, 449);
        return p;
    }();
    return *dsp;
}

// Hands out the input front to back. Once it is used up, numbers come out as zeros, so even an
// empty input fills every field.
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    // The first byte is the highest: 00 00 01 02 gives 258, and FF FF FF FF gives -1.
    int number() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return static_cast<int>(v);
    }
    std::uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Copies the bit pattern instead of converting the value, so NaN, infinities and huge values
    // turn up too.
    float real() {
        std::uint32_t v = static_cast<std::uint32_t>(number());
        float f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
    // One byte picks the length in steps of four: 100 asks for 400 characters, 255 for 1020, cut
    // to `most`. The text ends early when the input does; it is not padded.
    std::string text(std::size_t most) {
        const std::size_t n = std::min<std::size_t>(byte() * 4u, most);
        std::string s;
        while (s.size() < n && pos_ < size_) s += static_cast<char>(data_[pos_++]);
        return s;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Display& dsp = display();
    Bytes in(data, size);
    // The order of the reads below is the input's layout, so adding or moving one changes what
    // saved inputs mean.
    me.reset();
    me.hp = in.number();
    me.hp_max = in.number();
    me.mana = static_cast<std::int16_t>(in.number());
    me.mana_max = in.number();
    me.rage = static_cast<std::int16_t>(in.number());
    me.str = in.real();
    me.dex = in.real();
    me.intel = in.real();
    me.str_bonus = in.number();
    me.xp = in.number();
    me.lvl = static_cast<std::int16_t>(in.number());
    me.level_up_points = in.number();
    me.remort_level = in.number();
    me.age = in.number();
    me.hunger = static_cast<std::int16_t>(in.number());
    me.load_bonus = in.number();
    me.ac = in.real();
    me.x = static_cast<std::int16_t>(in.number());
    me.y = static_cast<std::int16_t>(in.number());
    for (int i = 0; i < MAXHEALTHNUMS; i += 7) me.set_health(i, in.byte() & 1);
    me.name = in.text(400);
    me.title = in.text(400);
    PLAYER_LEVELS = in.byte() & 1;
    in_level = true;
    const int rule = in.number();
    // One number drives all the rules through overlapping bits: 0x301 gives a level cap of 1, the
    // hint on, one level per remort and the age line shown. It is captured by value because the
    // function outlives this call.
    test_world().statbox_rules = [rule](StatboxRules& r) {
        r.level_cap = rule & 0xff;
        r.level_up_hint = rule & 0x100;
        r.levels_per_remort = rule >> 9;
        r.stat_total_cap = rule & 0x10000;
        r.show_age_line = rule & 1;
        r.show_skill_cap = rule & 2;
        r.recent_hit_damage = {rule, rule >> 3, -(rule & 0xffff)};
        r.recent_hit_gaps = {rule >> 5, 1};
    };
    dsp.curr_display = 0;
    dsp.stat_page = 0;
    dsp.playerstats(nullptr);

    item_rgb(Item(static_cast<std::uint32_t>(in.number()), static_cast<std::uint32_t>(in.number())),
             in.byte() & 1);
    // The remainder keeps the sign, -301 % 300 being -1, so the box can start outside the bitmap
    // and have a zero or negative size.
    const int x = in.number() % 300, y = in.number() % 500;
    const int w = in.number() % 300, h = in.number() % 500;
    draw_wrapped_text(dsp.statbox_bmp, font, x, y, w, h, 0xffffff, in.text(4000));
    return 0;
}
