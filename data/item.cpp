/*
 * Converts items to and from their text forms and reads or changes the bit fields of the code
 * word. str and from_text are the two directions of the '.'-form, while parse_packed_item reads
 * the ESC-separated one. Many tests start from get_base_code, because the base decides how other
 * bits are read: on a wide-modifier base, bit 27 belongs to the modifier and is no curse.
 * get_material may look into the wl table and is_quest_item into common_cfg, so those must be
 * loaded before the answers count.
 */
#include "data/item.h"

#include <cstdio>
#include <string_view>

#include "core/config_file.h"
#include "core/packed_number.h"
#include "core/text.h"
#include "data/item_data.h"

namespace {

// Lower-case hexadecimal as "%x", or "%08x" with pad.
void append_hex(std::string& out, std::uint32_t v, bool pad) {
    // Digits are produced lowest first and written out backwards, so 0x1a2 is stored as '2', 'a',
    // '1'. Eight places hold a full 32-bit value, and the do loop makes 0 come out as "0".
    char buf[8];
    int n = 0;
    do {
        buf[n++] = HEX_DIGITS[v & 15];
        v >>= 4;
    } while (v != 0);
    if (pad)
        while (n < 8) buf[n++] = '0';
    while (n > 0) out += buf[--n];
}

// A hexadecimal field: "" and text without digits read 0; values wider
// than 32 bits saturate ("ffffffff" is all bits set either way).
std::uint32_t hex_field(std::string_view s) {
    std::uint32_t v = 0;
    parse_hex32(s, v);
    return v;
}

// Bytes from 0x80 up are let through, so text beyond ASCII keeps its bytes.
bool breaks_fields(unsigned char u) { return u == '.' || u < 0x20 || u == 0x7f; }

}  // namespace

std::string clean_item_text(const std::string& t) {
    std::string out(t);
    for (char& ch : out)
        if (breaks_fields(static_cast<unsigned char>(ch))) ch = '_';
    return out;
}

// The extra words and the text are reset too, and the caller gets a copy, not a reference to this
// item.
Item Item::assign_code(std::uint32_t c) {
    *this = Item(c);
    return *this;
}

void Item::set_text(const std::string& t) { text = clean_item_text(t); }

std::string Item::str(bool pad) const {
    std::string out;
    out.reserve(32 + text.size());
    append_hex(out, code, pad);
    // Counts the dots written so far, since extra2 must follow exactly three. Code 1a with extra2
    // 5 gives "1a...5", with extra1 2 as well "1a.2..5", and with only the text x added "1a..x.5".
    int separators = 0;
    if (extra1 != 0) {
        out += '.';
        append_hex(out, extra1, false);
        separators = 1;
    }
    if (!text.empty()) {
        out += '.';
        if (extra1 == 0) out += '.';
        // Blanks travel as '_'; so does a stray '.' or control byte, which
        // would otherwise shift the fields the server reads.
        for (char ch : text)
            out += (ch == ' ' || breaks_fields(static_cast<unsigned char>(ch))) ? '_' : ch;
        separators = 2;
    }
    if (extra2 != 0) {
        out.append(static_cast<std::size_t>(3 - separators), '.');
        append_hex(out, extra2, false);
    }
    return out;
}

// Fields that are missing stay at zero or empty, and whatever follows a fourth dot is ignored. A
// '_' written by str for a blank is kept as '_'.
void Item::from_text(const std::string& s) {
    code = extra1 = extra2 = 0;
    text.clear();
    std::string_view rest(s);
    for (int piece = 0; piece < 4; ++piece) {
        std::size_t dot = rest.find('.');
        std::string_view field = rest.substr(0, dot);
        switch (piece) {
            case 0: code = hex_field(field); break;
            case 1: extra1 = hex_field(field); break;
            case 2: text = std::string(field); break;
            default: extra2 = hex_field(field); break;
        }
        if (dot == std::string_view::npos) break;
        rest.remove_prefix(dot + 1);
    }
}

Item Item::assign_text(const std::string& s) {
    from_text(s);
    return *this;
}

// This form has no place for extra2, which stays 0, and the text is stored as received, without
// the replacement that set_text does.
Item parse_packed_item(const std::string& s) {
    Item it;
    std::string_view rest(s);
    for (int piece = 0; piece < 3; ++piece) {
        std::size_t esc = rest.find('\x1b');
        std::string_view field = rest.substr(0, esc);
        // The packed numbers are signed 32-bit values; their bit pattern is
        // the code word, so a negative one wraps on purpose.
        if (piece == 0)
            it.code = static_cast<std::uint32_t>(unpack_number(field));
        else if (piece == 1 && !field.empty())
            it.extra1 = static_cast<std::uint32_t>(unpack_number(field));
        else if (piece == 2)
            it.text = std::string(field);
        if (esc == std::string_view::npos) break;
        rest.remove_prefix(esc + 1);
    }
    return it;
}

// These are the BASE_ constants of the header from BASE_SPELL_ITEM to BASE_RECIPE, leaving out
// BASE_TROPHY and the artifact bounds.
bool has_wide_modifier(int base) {
    return base == 286 || base == 1295 || base == 295 || base == 1085 || base == 1309 ||
           base == 1494;
}

int get_base_code(const Item& i) { return static_cast<int>(i.code & 0xfff); }

int get_to_mod(const Item& i) { return static_cast<int>((i.code >> 16) & 0xf); }

int get_modifier(const Item& i) {
    // With bits 20-27 all set, a wide base reads 255 and an ordinary one 127, as its eighth bit is
    // the curse.
    std::uint32_t mask = has_wide_modifier(get_base_code(i)) ? 0xff : 0x7f;
    return static_cast<int>((i.code >> 20) & mask);
}

// The number is split: the low nibble sits in the code word and the high nibble in the low four
// bits of extra1. Material 16 is therefore extra1 1 with a zero nibble in the code. An artifact
// without a material of its own takes the default from its record.
int get_material(const Item& i) {
    int m = static_cast<int>(((i.extra1 & 15) << 4) + ((i.code >> 12) & 15));
    int base = get_base_code(i);
    if (m == 0 && base >= ARTIFACT_FIRST && base <= ARTIFACT_LAST) {
        const ItemRecord* r = wl.get_record(i);
        if (r) m = r->default_material;
    }
    return m;
}

int get_tile_num(const Item& i) { return get_to_mod(i) * 16 + get_material(i); }

// The base is added without a mask, so it must lie in 0 to 4095 or it spills into the material
// bits. Base 1, material 17, kind 1 and modifier 3 give code 0x311001 and extra1 1. A modifier of
// 128 or more reaches bit 27, which is the curse on an ordinary base.
Item make_code(int base, int material, int to_mod, int modifier) {
    if (material < 0) material = 0;
    if (to_mod < 0) to_mod = 0;
    std::uint32_t m = static_cast<std::uint32_t>(material);
    std::uint32_t code = static_cast<std::uint32_t>(base) + ((m & 15) << 12) +
                         ((static_cast<std::uint32_t>(to_mod) & 15) << 16) +
                         ((static_cast<std::uint32_t>(modifier) & 255) << 20);
    return Item(code, (m >> 4) & 15);
}

bool is_cursed(const Item& i) {
    return (i.code & ITEM_BIT_CURSED) && !has_wide_modifier(get_base_code(i));
}

bool has_blessed_bit(const Item& i) { return (i.code & ITEM_BIT_BLESSED) != 0; }

// The curse wins: an item with both bits set counts as cursed and not as blessed.
bool is_blessed(const Item& i) { return has_blessed_bit(i) && !is_cursed(i); }

bool is_unidentified(const Item& i) { return (i.code & ITEM_BIT_UNIDENTIFIED) != 0; }

bool is_banked(const Item& i) { return (i.code & ITEM_BIT_BANKED) != 0; }

bool is_no_drop(const Item& i) { return (i.code & ITEM_BIT_NO_DROP) || is_quest_item(i); }

bool is_quest_item(const Item& i) {
    std::uint32_t base = static_cast<std::uint32_t>(get_base_code(i));
    return base >= common_cfg.get_hex("quest_item_start") &&
           base <= common_cfg.get_hex("quest_item_end");
}

bool is_hidden_item(const Item& i) { return get_base_code(i) == BASE_HIDDEN_ITEM; }

// Base 0 and the range 512 to 1023 are no item codes; the bits above the base do not matter.
bool is_item_code_value(std::uint32_t code) {
    std::uint32_t base = code & 0xfff;
    return (base >= 1 && base <= 511) || base >= 1024;
}

bool is_item_code(const Item& i) { return is_item_code_value(i.code); }

// Magic kinds and stats are numbered in different orders: kind 2 is stat 3, kind 3 is stat 1 and
// kind 4 is stat 2. 0 means the kind raises no stat.
int to_mod_stat(int to_mod) {
    switch (to_mod) {
        case MP_INT_BONUS: return 3;
        case MP_STR_BONUS: return 1;
        case MP_DEX_BONUS: return 2;
        default: return 0;
    }
}

// Bits 12-23 of the code word are the low 12 bits of the result and extra1 supplies the rest, so
// 0x345 there with extra1 0x12 gives 0x12345.
std::uint32_t get_trophy_code(const Item& i) {
    return (i.extra1 << 12) | ((i.code >> 12) & 0xfff);
}

// The split is the other way round from a trophy: extra1 is the product's whole code word, and
// bits 12-23 become the product's extra1.
Item get_recipe_product(const Item& i) { return Item(i.extra1, (i.code >> 12) & 0xfff); }

Item make_banked(const Item& i) {
    Item r(i);
    r.code |= ITEM_BIT_BANKED;
    return r;
}

Item make_unbanked(const Item& i) {
    Item r(i);
    r.code &= ~ITEM_BIT_BANKED;
    return r;
}

void set_unidentified(Item& i) { i.code |= ITEM_BIT_UNIDENTIFIED; }
void set_identified(Item& i) { i.code &= ~ITEM_BIT_UNIDENTIFIED; }
void set_no_drop(Item& i) { i.code |= ITEM_BIT_NO_DROP; }
void set_blessed_bit(Item& i) { i.code |= ITEM_BIT_BLESSED; }

// True means the item is cursed and was left as it is.
bool bless(Item& i) {
    if (is_cursed(i)) return true;
    i.code |= ITEM_BIT_BLESSED;
    return false;
}

// A cursed item that carries the blessed bit is not blessed, so it keeps the bit and the result is
// false.
bool unbless(Item& i) {
    bool was = is_blessed(i);
    if (was) i.code &= ~ITEM_BIT_BLESSED;
    return was;
}

// Takes away the blessed bit that can sit on a cursed item after degrade_blessing; other items are
// left alone.
bool reveal_curse(Item& i) {
    if (is_cursed(i)) i.code &= ~ITEM_BIT_BLESSED;
    return is_cursed(i);
}

void curse(Item& i) {
    i.code |= ITEM_BIT_CURSED;
    reveal_curse(i);
}

// A blessed item becomes plain. Any other is cursed but shows the blessed bit, so has_blessed_bit
// and is_blessed then disagree until reveal_curse runs. The bit must be set after curse, because
// curse clears it.
void degrade_blessing(Item& i) {
    if (is_blessed(i)) {
        unbless(i);
        return;
    }
    curse(i);
    set_blessed_bit(i);
}

void uncurse(Item& i) {
    // On a wide-modifier base clearing bit 27 would alter the modifier, so such items leave here.
    if (!is_cursed(i)) return;
    // Without this an item from degrade_blessing would turn into a truly blessed one once its
    // curse is gone.
    i.code &= ~ITEM_BIT_BLESSED;
    i.code &= ~ITEM_BIT_CURSED;
}
