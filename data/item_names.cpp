// The names the player sees for an item: plain, short, article, full (messages
// and item pages) and medium (lists, with a shorter form for long names).
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/numeric.h"
#include "core/text.h"
#include "data/crops.h"
#include "data/item_data.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "data/tiles.h"

namespace {

// Names call each other through parents, sockets and recipes, and a data
// file can point a parent back at its own item. Past this depth a name is
// given up as "???" rather than followed for ever.
constexpr int MAX_NAME_DEPTH = 12;
// Counts the guards alive on this thread, so names built on two threads at once do not use up each
// other's depth.
thread_local int name_depth = 0;

// Put one on the stack at the top of a name method that can call others, then test too_deep(). The
// destructor takes the level back on whichever return is used. Copying is forbidden because a copy
// would lower the count without having raised it.
class NameDepth {
public:
    NameDepth() { ++name_depth; }
    ~NameDepth() { --name_depth; }
    NameDepth(const NameDepth&) = delete;
    NameDepth& operator=(const NameDepth&) = delete;
    // The guard has already counted itself here: with a limit of 12, twelve nested guards pass and
    // the thirteenth is refused.
    bool too_deep() const { return name_depth > MAX_NAME_DEPTH; }
};

const char* const TOO_DEEP = "???";

// Quality words of the modifiers 1..15 of an item whose magic kind is 15.
const char* const QUALITY_WORDS[16] = {
    "",         "improved ",    "refined ",   "greater ",     "superior ", "magic ",
    "enchanted ", "",           "",           "",             "polished ", "shimmering ",
    "brilliant ", "magnificent ", "flawless ", "",
};

// Bases that never take a quality word.
bool is_plain_quality_base(int base) { return base == 264 || base == 1354; }

// The same three bases skip the material and quality step in get_med_name; keep both lists in
// step.
bool is_spell_item_base(int base) { return base == 286 || base == 1295 || base == 1462; }

// The word carries its own trailing blank, so callers put it straight in front of a name: modifier
// 2 gives "refined " and then the name. Modifiers 7, 8, 9 and 15 have empty entries, and the range
// test also keeps the table index in bounds.
std::string quality_word(const Item& i) {
    const int m = get_modifier(i);
    if (get_to_mod(i) != MP_MISC || m < 1 || m > 15) return "";
    return QUALITY_WORDS[m];
}

// The custom text as shown: blanks for underscores, trimmed.
std::string shown_text(const Item& i) { return trim2(rm_us2(i.text), false); }

// The sub-kinds of base 1467 by modifier 1..4; 0 outside.
int sub_kind_base(int modifier) {
    // 0 doubles as "no sub-kind": get_full_name then adds no brackets.
    switch (modifier) {
    case 1: return 1460;
    case 2: return 1458;
    case 3: return 1459;
    case 4: return 2080;
    default: return 0;
    }
}

// The format must take exactly one int. Text beyond 31 characters is cut off by snprintf, so keep
// the formats short.
std::string format_number(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// The plain item of a record's parent, or no item when it has none.
bool parent_item(const ItemRecord& r, Item& parent) {
    // On false the caller's item is left untouched.
    if (r.parent == 0) return false;
    // Built from the record's code alone, so custom text and sockets of the child do not pass to
    // the parent.
    parent = Item(static_cast<std::uint32_t>(r.parent));
    return true;
}

}  // namespace

// An unidentified named item answers with its parent's name before its custom text is looked at,
// so the text cannot give the item away. Without a parent it falls through to the text, then to
// the record's name. The parent goes through the same steps, which is why the depth guard is
// needed.
std::string ItemData::get_name(const Item& i) const {
    NameDepth depth;
    if (depth.too_deep()) return TOO_DEEP;
    const ItemRecord* r = get_record(i);
    if (!r) return "unknown item";
    Item parent;
    if (r->named && is_unidentified(i) && parent_item(*r, parent)) return get_name(parent);
    if (!i.text.empty()) return shown_text(i);
    return r->name;
}

// Follows the same order as get_name, but climbs through the parents' short names.
std::string ItemData::get_short_name(const Item& i) const {
    NameDepth depth;
    if (depth.too_deep()) return TOO_DEEP;
    const ItemRecord* r = get_record(i);
    if (!r) return "unknown";
    Item parent;
    if (r->named && is_unidentified(i) && parent_item(*r, parent)) return get_short_name(parent);
    if (!i.text.empty()) return shown_text(i);
    // A short name of "x" in the data counts as none, just like an empty one.
    if (r->short_name.empty() || r->short_name == "x") return r->name;
    return r->short_name;
}

// The record's own article wins. Otherwise the first letter of the uncapitalised full name
// decides, so prefixes count: "cursed axe" takes "a" although "axe" alone would take "an". The
// "an" for an item without a record fits "unknown item".
std::string ItemData::get_article(const Item& i) const {
    const ItemRecord* r = get_record(i);
    if (!r) return "an";
    if (!r->article.empty()) return r->article;
    const std::string full = get_full_name(i, false);
    if (full.empty()) return "a";
    return is_vowel(full[0]) ? "an" : "a";
}

// The first subject number sits in bits 12 to 23 of the code, the second in the low 12 bits of
// extra1. A code of 0x00123456 gives 0x123, or 291. That number is tried as a creature first and
// as a plain item code after that.
std::string ItemData::get_trophy_name(const Item& i) const {
    NameDepth depth;
    if (depth.too_deep()) return TOO_DEEP;
    const int a = static_cast<int>((i.code >> 12) & 0xfff);
    const int b = static_cast<int>(i.extra1 & 0xfff);
    // An empty name in the table counts as no creature, and the output string is then left alone.
    auto creature = [this](int id, std::string& name) {
        const auto it = creature_names.find(id);
        if (it == creature_names.end() || it->second.empty()) return false;
        name = it->second;
        return true;
    };
    std::string name_a;
    if (creature(a, name_a)) {
        std::string name_b;
        // The second creature's name goes in front. If it has no name, the 0x8000 test below still
        // gets its turn.
        if ((i.extra1 & 0x4000) && creature(b, name_b)) return name_b + " " + name_a;
        if (i.extra1 & 0x8000) return name_a + "+head";
        return name_a;
    }
    const Item plain(static_cast<std::uint32_t>(a));
    if (is_legit(plain)) return get_short_name(plain);
    return "???";
}

// Reads the record's name directly, so custom text and the parent's name play no part here. The
// modifier is the spell number. Nothing called here leads back into the item names, hence no depth
// guard.
std::string ItemData::get_spell_item_name(const Item& i) const {
    const ItemRecord* r = get_record(i);
    const std::string name = r ? r->name : "unknown item";
    return name + " (" + to_upper(spells.get_spell_str(get_modifier(i))) + ")";
}

std::string ItemData::make_tile_name(const Item& i) const {
    const int t = get_tile_num(i);
    std::string s;
    // The sign is tested before the cast; a negative number would otherwise turn into a huge
    // unsigned one.
    if (t >= 0 && tiledata.is_known_tile(static_cast<unsigned>(t))) {
        s = tiledata.get_desc(t);
        const std::string details = tiledata.get_desc_details(t);
        if (!details.empty()) s += ": " + details;
    } else {
        s = "unknown tile";
    }
    // The article goes so that the text reads well inside brackets: "a stone wall" becomes "stone
    // wall". "an oak" fails the first test because its second character is not a blank, and is
    // caught by the second.
    if (s.compare(0, 2, "a ") == 0)
        s.erase(0, 2);
    else if (s.compare(0, 3, "an ") == 0)
        s.erase(0, 3);
    return s;
}

// A product can itself be a recipe or have sockets, so this takes part in the depth count. The
// medium flag picks which name method the product goes through.
std::string ItemData::get_recipe_name(const Item& recipe, bool medium) const {
    NameDepth depth;
    if (depth.too_deep()) return TOO_DEEP;
    const Item product = get_recipe_product(recipe);
    if (!is_legit(product)) return "???";
    return medium ? get_med_name_abbrev(product) : get_full_name(product, false);
}

std::string ItemData::get_description(const Item& i) const {
    // Recipes are answered before the record is looked up, so a description in a recipe's record
    // is not shown.
    if (get_base_code(i) == BASE_RECIPE)
        return "Allows the bearer to craft the following item: " + get_recipe_name(i, false);
    const ItemRecord* r = get_record(i);
    return r ? r->description : "";
}

// Works in two branches. Named items and those with custom text keep that text and gain suffixes;
// the rest start from the plain name and are built up by base code. The state words "cursed" and
// "blessed" go in front last, so they stand before material and quality.
std::string ItemData::get_full_name(const Item& i, bool capitalise) const {
    NameDepth depth;
    if (depth.too_deep()) return TOO_DEEP;
    const ItemRecord* r = get_record(i);
    if (!r) return "unknown item";
    const int base = get_base_code(i);
    const int to_mod = get_to_mod(i);
    const int modifier = get_modifier(i);
    const bool unidentified = is_unidentified(i);
    // A cursed item whose blessed bit is still set hides its curse.
    const bool shows_curse = is_cursed(i) && !has_blessed_bit(i);

    if (r->named || !i.text.empty()) {
        std::string s = i.text.empty() ? r->name : shown_text(i);
        if (unidentified) {
            // Unidentified, a named item shows what it is made from; one
            // without a parent keeps its own text.
            Item parent;
            // Replaces any custom text too, so an unidentified item with a parent does not show
            // it.
            if (parent_item(*r, parent)) s = get_name(parent);
            s += " (unidentified)";
        }
        // A curse is shown even while the item is unidentified; a blessing waits until it is
        // identified.
        if (shows_curse)
            s = "cursed " + s;
        else if (is_blessed(i) && !unidentified)
            s = "blessed " + s;
        if (capitalise) s = capitalise_first_letter(s);
        if (!unidentified && !is_quest_item(i)) {
            const std::string material = get_material_name(i);
            if (!material.empty()) s += " (" + material + ")";
            // For class 'B' the modifier is an offset from 2000: modifier 5 shows " (2005)".
            if (r->material_class == 'B' && modifier > 0) s += format_number(" (%d)", modifier + 2000);
            if (base == 2065) s += " (card)";
            // extra2 holds the code of the socketed item, with 0 for none. Its full name comes
            // from the same method, so a chain of sockets ends at the depth limit.
            if (i.extra2 != 0) s += " (socketed with " + get_full_name(Item(i.extra2), false) + ")";
        }
        return s;
    }

    // Neither named nor given text at this point, so this is the record's own name.
    std::string s = get_name(i);
    switch (base) {
    case 366:
        s += " (" + make_tile_name(i) + ")";
        break;
    case BASE_MAP_TILE_ITEM:
        // Returning from inside the switch skips the curse and blessing words, the
        // "(unidentified)" suffix, the trimming and the capital letter.
        return tiledata.get_desc(modifier);
    case BASE_TROPHY:
        s += " (" + get_trophy_name(i) + ")";
        break;
    case 1333:
    case 1334:
    case 1349:
    case 1487:
        // Bit 0x10 is tested first, so a modifier of 0x30 reads "charred". Both words replace the
        // base name instead of adding brackets to it.
        if (base == 1334 && (modifier & 0x10))
            s = "charred " + get_trophy_name(i);
        else if (base == 1334 && (modifier & 0x20))
            s = "roasted " + get_trophy_name(i);
        else
            s += " (" + get_trophy_name(i) + ")";
        break;
    case 1409:
    case 1410:
        s += " (" + g_crops.get_crop_name(modifier) + ")";
        break;
    case 1461:
        return get_short_name(i);
    case 1467:
        if (const int sub = sub_kind_base(modifier))
            s += " (" + get_short_name(Item(static_cast<std::uint32_t>(sub))) + ")";
        break;
    case BASE_RECIPE:
        s += " (" + get_recipe_name(i, false) + ")";
        break;
    // get_med_name handles 2058 and 2059 without calling back here. Bases it does pass to this
    // method, such as BASE_TROPHY, must not be sent to it from this switch, or the two would call
    // each other until the depth limit.
    case 2058:
        return get_med_name(i, false);
    case 2059:
        return get_med_name(i, true);
    default:
        // Leaves the switch before material, quality, magic or sockets can be given away.
        if (unidentified) break;
        {
            const std::string material = get_material_name(i);
            if (!material.empty()) s = material + " " + s;
        }
        // Added after the material, so it ends up in front of it: quality, material, name. Quality
        // words belong to MP_MISC, which the next test excludes, so a quality word and a magic
        // property do not meet.
        if (!is_plain_quality_base(base)) s = quality_word(i) + s;
        if (!is_plain_quality_base(base) && to_mod != MP_MISC) {
            // The range test protects health_state_name; a status modifier outside it falls to the
            // number branches below.
            const bool health_state = (to_mod == MP_HEALTH_STATUS || to_mod == MP_INFLICT_STATUS) &&
                                      modifier >= 0 && modifier < HEALTH_STATE_COUNT;
            if (to_mod == MP_ORDINARY) {
                // An ordinary item keeps its name; only spell items name
                // their spell.
                if (is_spell_item_base(base)) s = get_scroll_name(i);
            } else if (to_mod == MP_ENCHANTED) {
                s = "Enchanted " + s + " (" + spells.get_full_spell_name(map_enchant(modifier), false) + ")";
            } else if (health_state) {
                s = s + " of " + health_state_name(modifier);
            } else if (modifier != 0) {
                s = s + " " + get_mag_prop(i) + format_number("+ %d", modifier);
            } else {
                s = s + " " + get_mag_prop(i);
            }
        }
        // The cut is printed in hexadecimal, the level in decimal: modifier 26 reads "(cut=1a)"
        // but "(level 26)".
        if (base == 271 || base == 350)
            s += format_number(" (cut=%x)", modifier);
        else if (base == 372)
            s += format_number(" (level %d)", modifier);
        if (i.extra2 != 0) s += " (socketed with " + get_full_name(Item(i.extra2), false) + ")";
        break;
    }

    if (shows_curse) s = "cursed " + s;
    if (unidentified)
        s += " (unidentified)";
    else if (is_blessed(i))
        s = "blessed " + s;
    // Trimming comes before the capital letter, which would otherwise be spent on a leading blank.
    s = trim2(s, false);
    return capitalise ? capitalise_first_letter(s) : s;
}

// Builds the normal and the shorter text side by side and picks one at the end. A base can return
// at once, or fill both texts and enter the chain at a later step; the others start at the
// material. A piece added to one text in a later step usually needs its counterpart in the other.
std::string ItemData::get_med_name(const Item& i, bool abbreviate) const {
    NameDepth depth;
    if (depth.too_deep()) return TOO_DEEP;
    if (is_unidentified(i)) return get_name(i);
    if (!get_record(i)) return get_name(i);
    // A named item thereby loses both the magic suffix and the short form below.
    if (is_named(i)) abbreviate = false;

    const int base = get_base_code(i);
    const int to_mod = get_to_mod(i);
    const int modifier = get_modifier(i);
    std::string medium;  // the text shown normally
    std::string brief;   // the shorter text for long names
    // The steps run in this order, and a step is skipped by setting next beyond it.
    enum class Next { MATERIAL, CUT, MAGIC, CHOOSE } next = Next::MATERIAL;

    switch (base) {
    case 286:
    case 1295:
    case 1462:
        medium = brief = get_spell_item_name(i);
        next = Next::CUT;
        break;
    case 320:
    case 324:
        medium = brief = (base == 320 ? "train " : "untrain ") + sc.get_skillname_by_id(modifier);
        next = Next::MAGIC;
        break;
    case BASE_TOME:
        medium = brief = "learn " + spells.get_full_spell_name(modifier, false);
        next = Next::MAGIC;
        break;
    case 2058: {
        // Eight bits from bit 12 hold the percentage: 0x32 there reads " 50%)". At 0 the skill is
        // not named at all.
        const int percent = static_cast<int>((i.code >> 12) & 0xff);
        if (percent != 0)
            medium = get_short_name(i) + " (" + sc.get_skillname_by_id(modifier) +
                     format_number(" %d%%)", percent);
        else
            medium = get_short_name(i) + " (EMPTY)";
        brief = medium;
        // The abbreviated form still reads bits 16-19 as a magic kind, as
        // every other list name does.
        next = Next::MAGIC;
        break;
    }
    case 366:
        return get_short_name(i) + " (" + make_tile_name(i) + ")";
    case BASE_TROPHY:
    case 1467:
        return get_full_name(i, false);
    case 1333:
    case 1334:
    case 1349:
    case 1487:
        if (base == 1334 && (modifier & 0x10)) return "charred " + get_trophy_name(i);
        if (base == 1334 && (modifier & 0x20)) return "roasted " + get_trophy_name(i);
        return get_short_name(i) + " (" + get_trophy_name(i) + ")";
    case 1409:
    case 1410:
        return get_short_name(i) + " (" + g_crops.get_crop_name(modifier) + ")";
    case 1461:
        return get_short_name(i);
    case BASE_RECIPE:
        // A plain list, or a named recipe, shows just the name without the product.
        if (abbreviate) return get_short_name(i) + " (" + get_recipe_name(i, true) + ")";
        return get_name(i);
    case 2059:
        return get_short_name(i) + format_number(" (%d)", modifier);
    default:
        break;
    }

    if (next == Next::MATERIAL) {
        const std::string short_name = get_short_name(i);
        const std::string material = get_material_name(i);
        const bool artifact = is_artifact(i);
        // A named item hides its material unless it is an artifact, which shows it in brackets
        // behind the name instead of in front.
        if ((!is_named(i) || artifact) && !material.empty()) {
            if (artifact) {
                brief = short_name + " (" + get_short_material_name(i) + ")";
                medium = get_name(i) + " (" + material + ")";
            } else {
                brief = (abbreviate ? get_short_material_name(i) : material) + " " + short_name;
                medium = material + " " + get_name(i);
            }
        } else {
            brief = short_name;
            medium = get_name(i);
        }
        if (!is_plain_quality_base(base)) {
            const std::string quality = quality_word(i);
            brief = quality + brief;
            medium = quality + medium;
        }
        next = Next::CUT;
    }

    if (next == Next::CUT) {
        next = Next::MAGIC;
        if (base == 271 || base == 350) {
            const std::string cut = format_number(" (cut=%x)", modifier);
            medium += cut;
            brief += cut;
            // The modifier has just been shown as a cut. Going on to the magic step could print it
            // a second time as a bonus.
            next = Next::CHOOSE;
        } else if (base == 372) {
            const std::string level = format_number(" (lvl %d)", modifier);
            medium += level;
            brief += level;
            next = Next::CHOOSE;
        }
    }

    // Without abbreviation the name carries no magic suffix.
    if (next == Next::MAGIC && abbreviate) {
        // A bonus of the kind natural to the item needs no property name: a weapon with modifier 3
        // reads " +3". The same kind on another item goes to the last branch, which can name the
        // property.
        if ((to_mod == MP_WEAPON_BONUS && is_weapon(i)) || (to_mod == MP_ARMOUR_BONUS && is_armour(i))) {
            const std::string bonus = format_number(" +%d", modifier);
            medium += bonus;
            brief += bonus;
        } else if (to_mod == MP_ORDINARY || to_mod == MP_ENCHANTED || to_mod == MP_MISC) {
            if (to_mod == MP_ENCHANTED && is_enchanted(i) && !is_artifact(i)) {
                const std::string spell =
                    " (" + to_upper(spells.get_spell_str(map_enchant(modifier))) + ")";
                medium += spell;
                brief += spell;
            }
        } else if ((to_mod == MP_HEALTH_STATUS || to_mod == MP_INFLICT_STATUS) && modifier >= 0 &&
                   modifier < HEALTH_STATE_COUNT) {
            const std::string state = std::string(" of ") + health_state_name(modifier);
            medium += state;
            brief += state;
        } else {
            const std::string short_prop = get_short_mag_prop(i);
            if (!short_prop.empty()) {
                brief += " " + short_prop;
                medium += " " + get_mag_prop(i);
            }
            // A status modifier outside the known states gets here, and its number is held back.
            if (modifier != 0 && to_mod != MP_HEALTH_STATUS && to_mod != MP_INFLICT_STATUS) {
                medium += format_number("+%d", modifier);
                brief += format_number(" +%d", modifier);
            }
        }
    }

    // A normal text of 22 bytes stays; from 23 the short one is used. The short text is not
    // measured, so it can still exceed 22.
    if (abbreviate && medium.size() > 22 && !brief.empty()) return brief;
    return medium;
}

std::string ItemData::get_med_name_abbrev(const Item& i) const { return get_med_name(i, true); }
