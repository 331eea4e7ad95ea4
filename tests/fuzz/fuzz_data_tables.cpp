// Feeds arbitrary text to the game-data loaders. The first byte picks the
// file the rest of the input replaces in a scratch copy of the fixture game
// folder; the matching loader reads it and the lookups are then called with
// numbers taken from the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/config_file.h"
#include "data/buffs.h"
#include "data/crops.h"
#include "data/mounts.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "data/tiles.h"
#include "scratch_game_folder.h"

namespace {

// The position in this list is the case number in the switch of the fuzz entry point, so
// reordering or inserting names means changing the cases too.
const char* const FILES[] = {"skills.txt", "classes.txt", "races.txt",  "spells.txt",
                             "tiles.txt",  "mtiles.txt",  "underneath.txt", "mounts.txt",
                             "crops.txt",  "buffs.txt"};
constexpr std::size_t NUM_FILES = sizeof FILES / sizeof FILES[0];

// The state that lasts across inputs: the scratch folder and one Tiles object that is loaded again
// and again. folder is initialised before the constructor body runs, which needs its base path to
// load the skill and class tables.
struct Scratch {
    ScratchGameFolder folder{std::vector<std::string>(FILES, FILES + NUM_FILES)};
    std::unique_ptr<Tiles> tiles = std::make_unique<Tiles>();

    Scratch()
    {
        common_cfg = ConfigFile(ScratchGameFolder::fixture_dat() + "common.cfg");
        common_cfg.load();
        sc.load(folder.base());
    }
};

Scratch& scratch()
{
    // Built on the first call only, so the folder is set up once per process and not for each
    // input.
    static Scratch s;
    return s;
}

// Small numbers of every kind, negative and beyond the tables.
int probe(const std::string& text, std::size_t i)
{
    if (text.empty())
        return -1;
    // The index wraps, so callers may ask beyond the end of a short text. The byte is taken as
    // unsigned so that the ranges below hold.
    unsigned char b = static_cast<unsigned char>(text[i % text.size()]);
    // The remainder picks the range: byte 64 gives -64, byte 65 gives 16705, byte 66 gives -65470
    // and byte 67 gives 1139.
    switch (b % 4) {
    case 0: return b - 128;
    case 1: return b * 257;
    case 2: return -65536 + b;
    default: return b * 17;
    }
}

void exercise_sc(const std::string& text)
{
    // Results are dropped because the calls themselves are the test: a lookup must survive a
    // number outside its table.
    for (std::size_t i = 0; i < 8; ++i) {
        int n = probe(text, i);
        (void)sc.get_stat_name(n);
        (void)sc.get_stat_abbrev(n);
        (void)sc.get_stat_key(n);
        (void)sc.get_skillname(n);
        (void)sc.get_skill_class(n, true);
        (void)sc.get_governing_stat(n);
        (void)sc.counts_toward_cap(n);
        (void)sc.get_classname(n);
        (void)sc.get_parent_class(n);
        (void)sc.get_mana_type_string(n);
        (void)sc.class_can_use_skill(n, probe(text, i + 1));
        (void)sc.class_can_wear_grade(n, static_cast<char>(n));
        (void)sc.is_base_class(n);
        // A race number may have no record, so the pointer is tested before its class list is
        // touched.
        if (const RaceInfo* r = sc.get_race(n))
            (void)r->classes.size();
        (void)sc.get_race_description(n);
        (void)sc.race_can_be_class(n, probe(text, i + 2));
        (void)sc.get_race_stealth_factor(n);
    }
    // Walks the table as loaded, since the probed numbers may miss the entries that the input
    // created.
    for (int s = 0; s < sc.max_skills(); ++s)
        (void)sc.get_skill_class(s, true);
}

void exercise_spells(const std::string& text)
{
    for (std::size_t i = 0; i < 8; ++i) {
        int n = probe(text, i);
        (void)spells.get_full_spell_name(n, false);
        (void)spells.get_full_spell_name(n, true);
        (void)spells.get_wav_name(n);
        (void)spells.get_success_chance(n, static_cast<float>(probe(text, i + 3)));
        (void)spells.class_can_use(n, probe(text, i + 1));
        (void)spells.get_item(n);
        (void)spells.is_staff_school(n);
        (void)spells.get_description(n);
    }
    // With no spells loaded this is -1, which tries the lookup just below the table.
    int last = spells.get_num_spells() - 1;
    (void)spells.get_full_spell_name(last, false);
}

void exercise_tiles(Tiles& t, const std::string& text)
{
    for (std::size_t i = 0; i < 8; ++i) {
        int n = probe(text, i);
        (void)t.is_blocking(n);
        (void)t.is_shore(n);
        (void)t.is_opaque(n);
        (void)t.get_desc(n);
        (void)t.is_known_tile(static_cast<unsigned>(n));
        (void)t.is_marked_terrain(n);
        (void)t.get_tile(n).is_animated();
        // Comes last in the round, so the following rounds query a table that may have been
        // altered by the copy.
        t.copy_tile_info(n, probe(text, i + 1));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // One byte is needed to pick the file, and the upper limit bounds the work done for one input.
    if (size < 1 || size > 64 * 1024)
        return 0;
    Scratch& s = scratch();
    // A first byte of 13 gives 13 % 10 = 3, which selects spells.txt.
    std::size_t which = data[0] % NUM_FILES;
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // The text must be in the folder before a loader runs. The restore at the end undoes it, so a
    // new case has to leave by break and not by return.
    s.folder.replace(which, text);
    const std::string& base = s.folder.base();

    switch (which) {
    case 0: case 1: case 2:
        sc.load(base);
        exercise_sc(text);
        spells.load(base);  // spells look up classes and skills by letter and name
        exercise_spells(text);
        break;
    case 3:
        spells.load(base);
        exercise_spells(text);
        break;
    case 4: case 5: case 6:
        s.tiles->load(base);
        exercise_tiles(*s.tiles, text);
        break;
    case 7: {
        Mounts m;
        m.load(base);
        // The second load runs on an object that is already filled, which tries reloading as well
        // as loading.
        m.load(base);
        std::vector<std::string> names;
        m.get_sound_names(names);
        for (std::size_t i = 0; i < 8; ++i)
            (void)m.get_draw_code(probe(text, i), probe(text, i + 1));
        break;
    }
    case 8: {
        Crops c;
        c.load(base);
        for (std::size_t i = 0; i < 8; ++i)
            (void)c.get_crop_name(probe(text, i));
        break;
    }
    default: {
        Buffs b;
        b.load(base);
        // Every loaded buff is marked active with one turn left, so get_bonus has all records to
        // consider.
        std::map<int, int> active;
        for (const auto& r : b.records)
            active[r.first] = 1;
        // The factor 1.5 also yields fractional and negative bases.
        for (std::size_t i = 0; i < 8; ++i)
            (void)b.get_bonus(active, probe(text, i), probe(text, i + 1) * 1.5);
        // Asks for the kinds that the records really have, which probed numbers may miss, and uses
        // a large base to strain the arithmetic.
        for (const auto& r : b.records)
            (void)b.get_bonus(active, r.second.stat_kind, 1e9);
        break;
    }
    }

    s.folder.restore(which);
    return 0;
}
