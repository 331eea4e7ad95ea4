// The outcome of the player's attacks: the combat lines, the sounds, the
// hit and damage-number events, the damage statistics, the target's new
// state and the lean toward the target.
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "core/config_file.h"
#include "data/item_list.h"
#include "session/combat_messages.h"
#include "session/message_handlers.h"
#include "session/session_globals.h"
#include "state/player.h"

namespace {

// One "A" message; the defaults are a sword hit on a rat east of the player.
struct Attack {
    // The result picks the outcome: 0 miss, 1 kill, 2 hit, 3 nothing there, 5 invalid monster, 13
    // blocked, 14 parried, 17 dodged.
    int result = 2, damage = 7, target = 300;
    std::string name = "cave_rat";
    // The fixture puts the player at (10, 10) on level 1, so the target is one cell east on the
    // same level. Mode 0 is a weapon blow, 1 magic and 2 turning.
    int x = 11, y = 10, level = 1, mode = 0;
    // F, M and W choose a death cry; x stands for none of them, and a sword kill then plays sound
    // 6.
    char death = 'x';
    std::string weapon = "1a2";  // long sword
    // Bits seen in the tests: 8 changes the hit event, 16 makes the hit critical and 32 turns
    // "killed" into "destroyed".
    int flags = 0, mana = 3, rage = 4, energy = 5, health = 60, magic_resistance = 12;
    // One character carries the number, offset by 33: '&' is 38 and gives 5, '(' is 40 and gives
    // 7.
    std::string status = "&";  // packed 5

    // Writes eighteen fields after the "A", parted by single spaces, so their order here is the
    // message format. A name therefore needs underscores: cave_rat is printed as "cave rat". The
    // fourth field is a fixed 0.
    std::string text() const {
        return "A " + std::to_string(result) + " " + std::to_string(damage) + " " +
               std::to_string(target) + " 0 " + name + " " + std::to_string(x) + " " +
               std::to_string(y) + " " + std::to_string(level) + " " + std::to_string(mode) +
               " " + std::string(1, death) + " " + weapon + " " + std::to_string(flags) + " " +
               std::to_string(mana) + " " + std::to_string(rage) + " " + std::to_string(energy) +
               " " + std::to_string(health) + " " + std::to_string(magic_resistance) + " " + status;
    }
};

// Shortens the tables to the fields that decide line and sound; damage, target, place and the
// player's numbers keep their defaults.
Attack with(int result, const std::string& weapon = "1a2", int mode = 0, char death = 'x',
            int flags = 0) {
    Attack a;
    a.result = result;
    a.weapon = weapon;
    a.mode = mode;
    a.death = death;
    a.flags = flags;
    return a;
}

enum Form { PLAIN, WEREWOLF, POLYMORPHED, JAWS_FORM };

// PLAIN changes nothing, so the player must be fresh from SetUp, or the form of an earlier case
// would stay.
void take_form(Form f) {
    if (f == WEREWOLF) me.set_health(HN_WEREWOLF_FORM, 5);
    if (f == POLYMORPHED || f == JAWS_FORM) {
        me.set_health(HN_POLYMORPHED, 5);
        // Both polymorphed forms share one health entry and differ by code alone: 0x249 attacks
        // with jaws, while 0x248 gets the claws.
        me.form_code = f == JAWS_FORM ? 0x249 : 0x248;
    }
}

using Lines = std::vector<std::string>;

TEST_F(CombatTest, AttackResultsPrintTheirLineAndPlayTheirSound) {
    struct Case {
        const char* what;
        Attack attack;
        Form form;
        Lines lines;
        Lines sounds;
    };
    // The cases fix which input wins. A bow or a werewolf's claws override the death cry, so 'F'
    // gives 12 or 15 instead of 8, and magic silences the blow even with a sword in the message. A
    // polymorphed player's line names claws or jaws but keeps the sword's sound 0, whereas the
    // werewolf form changes both. The kill line has two spaces before the damage, the hit line
    // one.
    const Case cases[] = {
        {"sword miss", with(0), PLAIN, {"Attack with long sword: missed cave rat!"}, {"play 1"}},
        {"bow miss is silent", with(0, "1a3"), PLAIN,
         {"Attack with short bow: missed cave rat!"}, {}},
        {"turning that does nothing says nothing", with(0, "0", 2), PLAIN, {}, {}},
        {"spell that does nothing", with(0, "0", 1), PLAIN, {"Attack with magic: no effect!"}, {}},
        {"kill, female death cry", with(1, "1a2", 0, 'F'), PLAIN,
         {"Attack with long sword: killed cave rat!  (7 damage)"}, {"play 8"}},
        {"kill, male death cry", with(1, "1a2", 0, 'M'), PLAIN,
         {"Attack with long sword: killed cave rat!  (7 damage)"}, {"play 5"}},
        {"kill, beast death cry", with(1, "1a2", 0, 'W'), PLAIN,
         {"Attack with long sword: killed cave rat!  (7 damage)"}, {"play 17"}},
        {"destroyed, bare hands", with(1, "0", 0, 'q', 32), PLAIN,
         {"Attack with bare hands: destroyed cave rat!  (7 damage)"}, {"play 6"}},
        {"kill with a bow", with(1, "1a3", 0, 'F'), PLAIN,
         {"Attack with short bow: killed cave rat!  (7 damage)"}, {"play 12"}},
        {"kill with thrown ammunition is silent", with(1, "1a4", 0, 'F'), PLAIN,
         {"Attack with arrow: killed cave rat!  (7 damage)"}, {}},
        {"kill in werewolf form", with(1, "1a2", 0, 'F'), WEREWOLF,
         {"Attack with claws: killed cave rat!  (7 damage)"}, {"play 15"}},
        {"kill by magic has no blow sound", with(1, "1a2", 1, 'F'), PLAIN,
         {"Attack with magic: killed cave rat!  (7 damage)"}, {}},
        {"sword hit", with(2), PLAIN, {"Attack with long sword: hit cave rat! (7 damage)"},
         {"play 0"}},
        {"critical hit", with(2, "1a2", 0, 'x', 16), PLAIN,
         {"Attack with long sword: Critical hit! (7 damage)"}, {"play 0"}},
        {"energy weapon hit", with(2, "1b2"), PLAIN,
         {"Attack with storm rod: hit cave rat! (7 damage)"}, {"play 31"}},
        {"bow hit", with(2, "1a3"), PLAIN, {"Attack with short bow: hit cave rat! (7 damage)"},
         {"play 11"}},
        {"thrown hit is silent", with(2, "1a4"), PLAIN,
         {"Attack with arrow: hit cave rat! (7 damage)"}, {}},
        {"polymorphed", with(2), POLYMORPHED, {"Attack with claws: hit cave rat! (7 damage)"},
         {"play 0"}},
        {"polymorphed into the jaws form", with(2), JAWS_FORM,
         {"Attack with jaws: hit cave rat! (7 damage)"}, {"play 0"}},
        {"werewolf hit", with(2), WEREWOLF, {"Attack with claws: hit cave rat! (7 damage)"},
         {"play 15"}},
        {"nothing there", with(3), PLAIN, {"Attack with long sword: Nothing there!"}, {}},
        {"nothing there for a bow says nothing", with(3, "1a3"), PLAIN, {}, {}},
        {"invalid monster", with(5), PLAIN, {"Invalid monster!!!"}, {}},
        {"blocked", with(13), PLAIN, {"Attack with long sword: blocked by cave rat!"}, {}},
        {"parried", with(14), PLAIN, {"Attack with long sword: parried by cave rat!"}, {}},
        {"dodged", with(17), PLAIN, {"Attack with long sword: dodged by cave rat!"}, {}},
        {"unknown result", with(9), PLAIN, {}, {}},
    };
    for (const Case& c : cases) {
        // The framework calls SetUp once for the whole test, so the loop repeats it to drop the
        // previous case's form and statistics.
        SetUp();
        clear_records();
        take_form(c.form);
        // A readable message for this level returns 1 even when its result is unknown, as with 9,
        // which prints and plays nothing.
        EXPECT_EQ(receive_attack_result(c.attack.text()), 1) << c.what;
        EXPECT_EQ(host.printed, c.lines) << c.what;
        EXPECT_EQ(host.sounds, c.sounds) << c.what;
    }
}

TEST_F(CombatTest, AttackWithCombatLinesHiddenStillSounds) {
    combat_messages_shown = false;
    // Of the eight results only miss, kill and hit make a sound: 1, then 6 because the death
    // letter is x, then 0.
    for (int result : {0, 1, 2, 3, 5, 13, 14, 17}) receive_attack_result(with(result).text());
    EXPECT_TRUE(host.printed.empty());
    EXPECT_EQ(host.sounds, (Lines{"play 1", "play 6", "play 0"}));
}

TEST_F(CombatTest, UnreadableOrForeignAttackChangesNothing) {
    Attack other_level;
    other_level.level = 2;
    std::string seventeen = Attack().text();
    // Cuts the last space and the status after it, leaving seventeen of the eighteen fields.
    seventeen.erase(seventeen.rfind(' '));
    // Refused for different reasons: another level than the player's, missing fields, a word where
    // a number belongs, and a damage too large for an int in a message that also names level 9.
    const std::string cases[] = {
        other_level.text(), seventeen, "A", "A 2 7 300 0 cave_rat eleven 10 1 0 x 1a2",
        "A 2 7 300 0 cave_rat 11 10 1 0 x 1a2 0 3 4 5 60 12",
        "A 2 99999999999999999999 300 0 rat 11 10 9 0 x 1a2 0 3 4 5 60 12 &"};
    for (const std::string& m : cases) {
        // State is not reset between these cases, so whatever a refused message changed would also
        // fail the checks of those after it. The complete message carries mana 3, hence the test
        // for 0.
        EXPECT_EQ(receive_attack_result(m), 0) << m;
        EXPECT_EQ(g_dpst, 0) << m;
        EXPECT_TRUE(recent_hit_damage.empty()) << m;
        EXPECT_TRUE(host.printed.empty()) << m;
        EXPECT_TRUE(host.sounds.empty()) << m;
        EXPECT_EQ(g_events.count, 0) << m;
        EXPECT_EQ(me.mana, 0) << m;
    }
}

TEST_F(CombatTest, RecentHitsKeepCloseAttacksAndAllSpells) {
    struct Step {
        int after_ms, mode, damage;
    };
    // Gaps of a second or more with a weapon are not counted; spells always are.
    const Step steps[] = {{0, 0, 4},    {1500, 0, 6}, {400, 0, 8},
                          {1500, 1, 10}, {999, 0, 3},  {1000, 0, 2}};
    // A hit left out of the list still moves the time of the last attack: the third step records a
    // gap of 400, not the 1900 since the last counted hit. The limit itself shows in the last two
    // steps, 999 being kept and 1000 dropped. The first attack has nothing before it and records
    // 0.
    for (const Step& s : steps) {
        clock.now += s.after_ms;
        Attack a;
        a.mode = s.mode;
        a.damage = s.damage;
        receive_attack_result(a.text());
    }
    EXPECT_EQ(std::vector<int>(recent_hit_damage.begin(), recent_hit_damage.end()),
              (std::vector<int>{4, 8, 10, 3}));
    EXPECT_EQ(std::vector<int>(recent_hit_gaps.begin(), recent_hit_gaps.end()),
              (std::vector<int>{0, 400, 1500, 999}));
    // The running total takes in the two uncounted hits as well: 33, against 25 in the list.
    EXPECT_EQ(g_dpst, 4 + 6 + 8 + 10 + 3 + 2);
}

TEST_F(CombatTest, RecentHitsHoldTheLatestTen) {
    // Damage and gap are both i, so the two lists must stay in step and end up equal. The first
    // attack would record a gap of 0, but it is one of the two pushed out.
    for (int i = 1; i <= 12; ++i) {
        clock.now += i;
        Attack a;
        a.damage = i;
        receive_attack_result(a.text());
    }
    EXPECT_EQ(std::vector<int>(recent_hit_damage.begin(), recent_hit_damage.end()),
              (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(std::vector<int>(recent_hit_gaps.begin(), recent_hit_gaps.end()),
              (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST_F(CombatTest, DamageTotalsSaturate) {
    Attack huge;
    huge.damage = 2147483647;
    receive_attack_result(huge.text());
    // The total is already at the largest int after the first hit; a plain sum would overflow
    // here.
    receive_attack_result(huge.text());
    EXPECT_EQ(g_dpst, 2147483647);
}

TEST_F(CombatTest, AttackAddsHitAndDamageNumberEventsAtTheTarget) {
    struct Case {
        const char* what;
        Attack attack;
        bool no_splat;
        Lines events;
    };
    // Type 28 carries the damage number and follows the hit's own event, which is 2 for a plain
    // hit, 25 for a critical one and 10 when bit 8 is set, even with bit 16 beside it. The setting
    // removes only the 28, a spell removes only the hit event, and a miss or parry adds neither.
    const Case cases[] = {
        {"hit", with(2), false, {"5 11 10 1 -1 -1 2 7", "5 11 10 1 -1 -1 28 7"}},
        {"flagged hit", with(1, "1a2", 0, 'x', 8 | 16), false,
         {"5 11 10 1 -1 -1 10 7", "5 11 10 1 -1 -1 28 7"}},
        {"critical hit", with(2, "1a2", 0, 'x', 16), false,
         {"5 11 10 1 -1 -1 25 7", "5 11 10 1 -1 -1 28 7"}},
        {"no damage numbers", with(2), true, {"5 11 10 1 -1 -1 2 7"}},
        {"spell kill: only the number", with(1, "0", 1), false, {"5 11 10 1 -1 -1 28 7"}},
        {"miss", with(0), false, {}},
        {"parried", with(14), false, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        // Has to come after SetUp, which empties the settings.
        if (c.no_splat) client_cfg.set_int("no_splat_numbers", 1);
        receive_attack_result(c.attack.text());
        EXPECT_EQ(event_rows(), c.events) << c.what;
    }
}

TEST_F(CombatTest, AttackUpdatesThePlayerAndTheTarget) {
    add_creature(300, 11, 10);
    // A bystander in the next cell, there to show that only the creature with the message's id is
    // updated.
    add_creature(301, 12, 10);
    Attack a;
    a.health = 35;
    a.status = "(";  // packed 7
    receive_attack_result(a.text());
    EXPECT_EQ(me.mana, 3);
    EXPECT_EQ(me.rage, 4);
    EXPECT_EQ(me.energy, 5);
    EXPECT_EQ(me.magic_resistance, 12);
    const ItemNode* target = g_objects.find_by_id(300);
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->health, 35);
    // The unpacked status is kept in the node's price field.
    EXPECT_EQ(target->price, 7);
    EXPECT_EQ(g_objects.find_by_id(301)->health, 100);

    // Wild numbers saturate instead of wrapping.
    a.health = 1000000;
    a.mana = 70000;
    a.rage = -70000;
    receive_attack_result(a.text());
    // Target health stops at the signed 8-bit limit, mana and rage at the 16-bit ones. Wrapping
    // would turn 1000000 into 64 and 70000 into 4464.
    EXPECT_EQ(target->health, 127);
    EXPECT_EQ(me.mana, 32767);
    EXPECT_EQ(me.rage, -32768);
}

TEST_F(CombatTest, MeleeBlowsLeanTowardTheTarget) {
    struct Case {
        const char* what;
        Attack attack;
        bool anims_off;
        int nudge_x, nudge_y, countdown;
    };
    // Takes the attack by value, so it can move the target of a temporary made by with().
    auto at = [](Attack a, int x, int y) {
        a.x = x;
        a.y = y;
        return a;
    };
    // The lean is the sign of the offset on each axis: a target at (14, 6) is 4 east and 4 north,
    // which gives (1, -1). A weapon blow that lands or is blocked, parried or dodged starts the
    // countdown at 10. Misses, bows and spells do not lean, nor does a blow at the player's own
    // cell, which has no direction, or at a place outside the 40 by 30 level.
    const Case cases[] = {
        {"hit east", with(2), false, 1, 0, 10},
        {"kill north-west", at(with(1), 9, 9), false, -1, -1, 10},
        {"blocked south", at(with(13), 10, 11), false, 0, 1, 10},
        {"dodged far north-east", at(with(17), 14, 6), false, 1, -1, 10},
        {"parried", with(14), false, 1, 0, 10},
        {"miss", with(0), false, 0, 0, 0},
        {"nothing there", with(3), false, 0, 0, 0},
        {"bow", with(2, "1a3"), false, 0, 0, 0},
        {"spell", with(2, "0", 1), false, 0, 0, 0},
        {"own cell", at(with(2), 10, 10), false, 0, 0, 0},
        {"animations off", with(2), true, 0, 0, 0},
        {"target off the level", at(with(2), 400, -3), false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.anims_off) client_cfg.set_int("no_attack_anims", 1);
        receive_attack_result(c.attack.text());
        EXPECT_EQ(me.nudge_x, c.nudge_x) << c.what;
        EXPECT_EQ(me.nudge_y, c.nudge_y) << c.what;
        EXPECT_EQ(hit_shake_countdown, c.countdown) << c.what;
    }
}

}  // namespace
