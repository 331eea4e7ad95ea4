// Feeds one input to the four readers of the player's server texts: the
// status line, the stats line, the arms line and a skill line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/skills_classes.h"
#include "state/player.h"

namespace {

void set_up() {
    for (int i = 0; i < 100; ++i) {
        SkillInfo s;
        s.name = "s" + std::to_string(i);
        sc.skills.push_back(s);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool ready = (set_up(), true);
    (void)ready;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Player p;
    int x = 0, y = 0;
    p.parse_status(text, size % 2 == 0, &x, &y);
    p.parse_status("H" + text, false);
    p.parse_stats(text);
    p.parse_skills(text, size % 3 == 0);
    // Arms lines of any other length only write a line into the client log
    // of the working folder: try the reader on inputs of the right length.
    std::size_t blanks = 0;
    for (char c : text) blanks += c == ' ';
    if (blanks == 15) p.sync_arms(text);
    p.set_skill(static_cast<int>(size) - 50, 1.0f);
    // What was read must be usable: the numbers and the arms line built from it.
    (void)p.get_delay(false, static_cast<float>(size));
    (void)p.get_weapon_delay();
    (void)p.get_sight();
    (void)p.get_draw_code();
    (void)p.mk_arms_sync();
    (void)p.mk_damage_str(true);
    return 0;
}
