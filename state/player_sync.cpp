// Reading the server's status, stats, arms and skill texts into the player,
// and writing the arms line the client sends back.
#include <cstdint>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/text.h"
#include "core/trace.h"
#include "state/player.h"
#include "state/text_scan.h"
#include "state/truncate.h"

namespace {

// The 14 worn items plus the ammunition. sync_arms() expects one part more, for the leading '#'.
constexpr int ARMS_ITEMS = 15;

// Reads like a C++ stream: once one read fails, every later one fails too
// and the target keeps its value.
class StreamReader {
public:
    explicit StreamReader(const std::string& text) : in_(text) {}

    bool ok() const { return ok_; }

    bool read_int(int& dst) {
        long long v = 0;
        if (!read_ranged(v, -2147483648LL, 2147483647LL)) return false;
        dst = static_cast<int>(v);
        return true;
    }

    bool read_short(std::int16_t& dst) {
        long long v = 0;
        if (!read_ranged(v, -32768, 32767)) return false;
        dst = static_cast<std::int16_t>(v);
        return true;
    }

    bool read_char(char& c) { return ok_ = ok_ && in_.read_char(c); }
    bool read_word(std::string& w) { return ok_ = ok_ && in_.read_word(w); }

private:
    // A number outside the target's range counts as a failed read and so stops all later reads as
    // well. The number goes into a scratch variable, which is how the target keeps its value.
    bool read_ranged(long long& v, long long lo, long long hi) {
        bool over = false;
        ok_ = ok_ && in_.read_decimal(v, &over) && !over && v >= lo && v <= hi;
        return ok_;
    }

    TextScan in_;
    bool ok_ = true;
};

// Reads like the C scanf family: each conversion stores into its own
// variable of the right width.
class ScanfReader {
public:
    explicit ScanfReader(const std::string& text) : in_(text) {}

    bool literal(char c) { return in_.literal(c); }

    // Unlike StreamReader, a number too large for the target is not a failure here: hd() and d()
    // fit it to the width and go on. No failure is remembered either, so callers chain the calls
    // with &&.
    bool hd(std::int16_t& dst) {
        long long v = 0;
        if (!in_.read_decimal(v)) return false;
        dst = low16(v);
        return true;
    }

    bool d(int& dst) {
        long long v = 0;
        if (!in_.read_decimal(v)) return false;
        dst = clamp_int(v);
        return true;
    }

    bool x(int& dst) {
        std::uint32_t v = 0;
        if (!in_.read_hex32(v)) return false;
        // The cast keeps the bit pattern, so FFFFFFFF becomes -1.
        dst = static_cast<int>(v);
        return true;
    }

    bool f(float& dst) { return in_.read_float(dst); }

private:
    TextScan in_;
};

}  // namespace

// Returns 0 when the whole line was read and 1 otherwise. The order of the chain is the order of
// the fields on the wire. Most fields go straight into members, so those before a failed field are
// already updated, while position and pvp wait in locals for a complete line.
int Player::parse_status(const std::string& msg, bool keep_position, int* out_x, int* out_y) {
    ScanfReader in(msg);
    std::int16_t new_x = 0, new_y = 0, new_pvp = 0;
    // The experience field is a long on the wire; it is read wide and
    // clamped into the int member.
    bool all = in.literal('H') && in.hd(new_x) && in.hd(new_y) && in.hd(map_level) && in.d(age) &&
               in.hd(new_pvp) && in.x(code) && in.d(hp) && in.hd(mana) && in.hd(rage) &&
               in.hd(energy) && in.d(hp_max) && in.d(mana_max) && in.f(ac) && in.d(thaco) &&
               in.d(magic_resistance) && in.f(str) && in.f(dex) && in.f(intel) && in.hd(hunger) &&
               in.d(xp) && in.hd(lvl) && in.d(remort_level) && in.d(mount_id) && in.hd(direction);
    if (!all) return 1;
    // With keep_position the player's own x and y stay as they are, but the caller can still
    // receive the sent position through the out pointers, provided both are given.
    if (!keep_position) {
        x = new_x;
        y = new_y;
    }
    if (out_x && out_y) {
        *out_x = new_x;
        *out_y = new_y;
    }
    pvp = new_pvp != 0;
    return 0;
}

void Player::parse_stats(const std::string& msg) {
    StreamReader in(msg);
    char tag = 0;
    // The tag is consumed only to move past it; its value is not checked.
    in.read_char(tag);
    in.read_short(light);
    // The array order is the order of the fields in the message.
    int* bonuses[] = {&ac_bonus,  &dmg_bonus,   &thaco_bonus,  &str_bonus,  &dex_bonus,
                      &intel_bonus, &sight_bonus, &health_bonus, &mana_bonus};
    for (int* b : bonuses) in.read_int(*b);
    int is_large = 0;
    if (in.read_int(is_large)) large = is_large != 0;
    in.read_int(load_bonus);
    in.read_int(mount_offset);
    for (bool& perk : perks) {
        char c = 0;
        // Only 'y' switches a perk on, and any other character switches it off. A failed read
        // leaves the perk alone.
        if (in.read_char(c)) perk = c == 'y';
    }

    // Buffs and health are rebuilt from the message, so entries it does not mention disappear. If
    // the text ends early they hold only what was read, whereas the plain fields keep their old
    // values.
    buffs.clear();
    std::string word;
    while (in.read_word(word) && word != "B") {
        TextScan w(word);
        long long buff_id = 0, turns = 0;
        // A word such as b12=40 sets buff 12 to 40 turns. A word of another shape is skipped, and
        // "B" closes the list.
        if (w.literal('b') && w.read_decimal(buff_id) && w.literal('=') && w.read_decimal(turns))
            buffs[clamp_int(buff_id)] = clamp_int(turns);
    }

    for (int i = 0; i < 9; ++i) in.read_int(counters[i]);

    clear_health();
    for (;;) {
        int index = 0, value = 0;
        // Index and value pairs run until the text ends or an index is not a health number; that
        // test also guards the array access below.
        if (!in.read_int(index) || !is_healthnum(index) || !in.read_int(value)) break;
        healthnums[index] = low16(value);
    }
}

namespace {

// The worn items in the order of the arms line.
template <typename P, typename F>
void for_arms(P& p, F f) {
    // Writing and reading the arms line share this one order, so changing it changes the format of
    // the line. The decltype gives pointers to const items for a const player and to modifiable
    // ones otherwise.
    decltype(&p.weapon) items[ARMS_ITEMS] = {&p.weapon, &p.shield, &p.armour, &p.boots,  &p.gloves,
                                          &p.hat,    &p.trousers, &p.ring1, &p.ring2, &p.amulet,
                                          &p.belt,   &p.sigil1, &p.sigil2, &p.sigil3, &p.ammo};
    for (int i = 0; i < ARMS_ITEMS; ++i) f(i, *items[i]);
}

}  // namespace

std::string Player::mk_arms_sync() const {
    std::string line = "#";
    for_arms(*this, [&](int, const Item& i) {
        line += ' ';
        line += i.str(false);
    });
    return line;
}

void Player::sync_arms(const std::string& msg) {
    std::vector<std::string> parts;
    split(msg, " ", parts);
    // A line with the wrong number of parts is logged and dropped whole, so the arms are never
    // updated from a line of the wrong length.
    if (parts.size() != ARMS_ITEMS + 1) {
        writelog("arms sync split size=%d", static_cast<int>(parts.size()));
        return;
    }
    // Part 0 is the leading '#', so item i is found in part i + 1.
    for_arms(*this, [&](int i, Item& item) { item.from_text(parts[static_cast<std::size_t>(i) + 1]); });
}

// Fills every skill slot on each call: "10:20" sets the first two and zeroes the rest, and a field
// that is not a number also becomes 0. Because empty fields collapse, a skill of zero has to be
// written out to keep the later ones in place.
int Player::parse_skills(const std::string& text, bool bonus) {
    float* dst = bonus ? skill_bonus : skills;
    std::size_t pos = 0;
    const int n = skill_count();
    for (int i = 0; i < n; ++i) {
        // Runs of ':' count as one separator.
        while (pos < text.size() && text[pos] == ':') ++pos;
        std::size_t end = text.find(':', pos);
        if (end == std::string::npos) end = text.size();
        float v = 0.0f;
        if (pos < end) {
            std::string field = text.substr(pos, end - pos);
            TextScan f(field);
            if (!f.read_float(v)) v = 0.0f;
        }
        dst[i] = v;
        // This stops on the separator itself, which the next pass skips. At the end of the text
        // pos stays there, and the remaining skills get 0.
        pos = end;
    }
    return 0;
}

void Player::set_skill(int skill, float value) {
    TraceScope ts("set_skill", false);
    TraceScope::log(ts, "%d=%f", skill, static_cast<double>(value));
    // An index out of range is traced but otherwise ignored.
    if (skill >= 0 && skill < skill_count()) skills[skill] = value;
}

// Clears the nine bonuses and the load bonus that parse_stats() reads; light, perks, buffs and
// skill_bonus are left alone.
void Player::clear_bonuses() {
    ac_bonus = dmg_bonus = thaco_bonus = str_bonus = dex_bonus = intel_bonus = 0;
    sight_bonus = health_bonus = mana_bonus = load_bonus = 0;
}
