/*
 * Resets the global tables that item names and prices are read from and fills them with a small
 * fixed world, so a test starts from the same records whatever ran before it. The helpers write
 * one entry each, straight into wl, spells, sc and tiledata, and build_item_world clears those
 * tables before it calls them. The order counts: materials are written by index into lists that
 * must already have their size, while skills are numbered by the order of the calls. The previous
 * contents, game rules included, are not saved or put back.
 */
#include "item_world.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/config_file.h"
#include "data/crops.h"
#include "data/item_data.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "data/tiles.h"

namespace {

// The record lives on the heap, so the returned reference stays good while other bases are added;
// adding the same base again destroys the old record. The base must be a valid index of
// wl.records, which is not grown here.
ItemRecord& add(int base, char type, const std::string& name) {
    wl.records[base] = std::make_unique<ItemRecord>(base, name, type);
    return *wl.records[base];
}

// Each list must already hold more than m entries, which the assign calls in build_item_world see
// to.
void set_material(int m, const std::string& name) {
    for (auto& list : wl.material_names) list[m] = name;
}

// Grows the table when the id lies past its end, so ids may leave gaps: after 5 and 6, adding 9
// makes the size 10 and leaves 7 and 8 as default records. The id must not be negative.
void add_spell(int id, const std::string& letters, const std::string& shown, int circle, int level) {
    if (spells.records.size() <= static_cast<std::size_t>(id)) spells.records.resize(id + 1);
    SpellInfo& s = spells.records[id];
    s.name = letters;
    s.display_text = shown;
    s.circle = circle;
    s.level = level;
    s.skill = 0;  // Swords: not among the skills cast with words
}

// A skill's number is its place in sc.skills, not the id given here: Swords is added first and
// becomes 0, the number add_spell stores in s.skill.
void add_skill(const std::string& name, int id) {
    SkillInfo s;
    s.name = name;
    s.skill_id = id;
    sc.skills.push_back(s);
}

void add_map_tile(int t, const std::string& description, const std::string& details) {
    MapTileInfo& m = tiledata.map_tiles[t];
    m.picture = 1;
    m.description = description;
    m.details = details;
}

}  // namespace

void build_item_world() {
    for (auto& r : wl.records) r.reset();
    for (auto& list : wl.material_names) list.assign(MATERIAL_COUNT, std::string());
    wl.prefix_names.assign(PREFIX_SLOTS, std::string());
    wl.short_prefix_names.assign(PREFIX_SLOTS, std::string());
    wl.creature_names.clear();

    set_material(MAT_STEEL, "steel");
    set_material(MAT_COPPER, "copper");
    set_material(MAT_SILVER, "silver");
    set_material(MAT_CRYSTAL, "crystal");
    set_material(MAT_MITHRIL, "mithril");
    wl.prefix_names[1] = "polished";
    wl.short_prefix_names[1] = "pol";
    wl.prefix_names[2] = "reinforced";
    wl.short_prefix_names[2] = "rein";
    wl.creature_names[GOBLIN] = "goblin";
    wl.creature_names[CAVE] = "cave";

    add(0, ITEM_NOTHING, "NOTHING");
    ItemRecord& sword = add(SWORD, ITEM_WEAPON, "long sword");
    sword.value = 40;
    sword.weapon_type = W_MELEE;
    sword.damage_type = WD_SLASHING;
    sword.material_class = 'm';
    sword.weapon_skill = 0;
    ItemRecord& shield = add(SHIELD, ITEM_SHIELD, "kite shield");
    shield.value = 50;
    shield.defence = 5;
    shield.grade = A_HEAVY;
    ItemRecord& helm = add(HELM, ITEM_HAT, "great helm");
    helm.value = 30;
    helm.defence = 3;
    helm.grade = A_HEAVY;
    add(RING, ITEM_RING, "ring").value = 100;
    ItemRecord& jerkin = add(JERKIN, ITEM_TORSO, "jerkin");
    jerkin.value = 25;
    jerkin.defence = 2;
    jerkin.grade = A_LIGHT;
    jerkin.material_class = 'l';
    add(ORB, ITEM_MISC, "Emerald orb");
    add(CRUMBS, ITEM_MISC, "crumbs").article = "some";
    add(GLOVES, ITEM_GLOVES, "gauntlets").value = 20;
    add(BOOK, ITEM_MISC, "diary").usability = 'r';
    ItemRecord& cloak = add(CLOAK, ITEM_TORSO, "cloak");
    cloak.value = 250;
    cloak.level_req = 8;
    add(PEBBLE, ITEM_MISC, "pebble").value = 5;

    ItemRecord& stinger = add(STINGER, ITEM_WEAPON, "Stinger");
    stinger.named = true;
    stinger.parent = SWORD;
    ItemRecord& banner = add(BANNER, ITEM_RING, "Banner");
    banner.named = true;
    banner.parent = RING;
    banner.material_class = 'B';
    ItemRecord& loop = add(LOOP, ITEM_MISC, "Knot");
    loop.named = true;
    // The link carries a flag bit besides the base, so it equals LOOP only once the flag is masked
    // off.
    loop.parent = static_cast<int>(ITEM_BIT_UNIDENTIFIED | LOOP);

    ItemRecord& excalibur = add(EXCALIBUR, ITEM_WEAPON, "Excalibur");
    excalibur.named = true;
    excalibur.parent = SWORD;
    excalibur.value = 5000;
    // The two lists run in parallel: a value belongs to the id at the same position, here 3 for
    // MP_WEAPON_BONUS and 2 for MP_STR_BONUS. Keep them the same length.
    excalibur.effect_ids = {MP_WEAPON_BONUS, MP_STR_BONUS};
    excalibur.effect_values = {3, 2};
    ItemRecord& hollow = add(HOLLOW, ITEM_WEAPON, "Hollow Blade");
    hollow.named = true;
    hollow.parent = SWORD;
    hollow.value = 900;
    ItemRecord& ouroboros = add(OUROBOROS, ITEM_RING, "Ouroboros");
    ouroboros.named = true;
    ouroboros.parent = OUROBOROS;
    ouroboros.value = 10;
    ouroboros.effect_ids = {MP_WEAPON_BONUS};
    ouroboros.effect_values = {3};
    ItemRecord& blight = add(BLIGHT, ITEM_RING, "Blight");
    blight.named = true;
    blight.parent = RING;
    // The same id appears twice, with 4 and then 9, so code that takes the first match differs
    // from code that takes the last or adds them up to 13.
    blight.effect_ids = {MP_HEALTH_STATUS, MP_HEALTH_STATUS, MP_STR_BONUS};
    blight.effect_values = {4, 9, 2};

    // The special bases.
    add(264, ITEM_MISC, "coal dust");
    add(1354, ITEM_MISC, "ash");
    add(271, ITEM_MISC, "ruby");
    add(350, ITEM_MISC, "opal");
    add(286, ITEM_MISC, "scroll").value = 999;
    add(1295, ITEM_MISC, "wand");
    add(1462, ITEM_MISC, "rune");
    add(320, ITEM_BOOK, "manual");
    add(324, ITEM_BOOK, "primer");
    add(366, ITEM_MISC, "map tile");
    add(372, ITEM_MISC, "key");
    add(BASE_MAP_TILE_ITEM, ITEM_MISC, "floor tile");
    add(BASE_TROPHY, ITEM_MISC, "trophy");
    add(BASE_TOME, ITEM_BOOK, "tome");
    add(1333, ITEM_MISC, "head");
    add(1334, ITEM_FOOD, "corpse");
    add(1349, ITEM_MISC, "hide");
    add(1487, ITEM_MISC, "claw");
    add(1409, ITEM_MISC, "seed");
    add(1410, ITEM_MISC, "sapling");
    add(1461, ITEM_MISC, "gold coins").short_name = "gold";
    add(1467, ITEM_MISC, "bait");
    add(1460, ITEM_MISC, "fly lure").short_name = "fly";
    add(1458, ITEM_MISC, "worm").short_name = "x";
    add(1459, ITEM_MISC, "spinner");
    add(2080, ITEM_MISC, "jig");
    add(BASE_RECIPE, ITEM_MISC, "recipe");
    add(2058, ITEM_MISC, "skill stone").short_name = "stone";
    add(2059, ITEM_MISC, "counter");
    add(2065, ITEM_MISC, "card");

    sc.skills.clear();
    add_skill("Swords", SWORDS_ID);
    add_skill("Magic", 0x11);
    sc.stat_names = {"strength", "dexterity", "intelligence"};

    spells.records.clear();
    add_spell(FIREBALL, "vf", "Fireball", 2, 7);
    add_spell(6, "kal", "", 0, 1);
    add_spell(9, "zu", "", -1, 1);
    add_spell(10, "an", "", 3, 12);
    add_spell(11, "ex", "", 1000000, 1);

    for (auto& t : tiledata.map_tiles) t = MapTileInfo();
    add_map_tile(12, "a stone wall", "");
    add_map_tile(14, "an oak door", "locked");
    add_map_tile(40, "grass", "");

    g_crops.records.clear();
    CropType wheat;
    wheat.id = 3;
    wheat.name = "wheat";
    g_crops.records[3] = wheat;

    // Drops the rules held so far, so a setting not listed below counts as absent.
    common_cfg.values.clear();
    common_cfg.set_string("level_req_multiplier", "1.5");
    common_cfg.set_string("enchant_4", "5");
    common_cfg.set_string("si_Swords", "0.4");
}

// Takes the item by value, so the caller's copy keeps its code. Bits are added and none are
// cleared: a code of 5 with bits 3 gives 7.
Item with_bits(Item item, std::uint32_t bits) {
    item.code |= bits;
    return item;
}
