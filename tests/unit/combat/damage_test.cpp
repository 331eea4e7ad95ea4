// Damage the player took: the lines (and the death lines that show whatever
// the combat-line setting says), the pain and death sounds, the hit events,
// the hit marker of the attacker, the lean and the attacker's new state.
#include <string>
#include <vector>

#include "combat_fixture.h"
#include "core/config_file.h"
#include "data/item_list.h"
#include "session/combat_messages.h"
#include "session/message_handlers.h"
#include "session/session_globals.h"
#include "state/effects.h"
#include "state/player.h"

namespace {

// One "D" message with all twelve fields; the defaults are an orc's blow of
// 6 that leaves the player at 30 hit points.
struct Damage {
    // A name may hold no space, because spaces part the fields of the message. Underscores stand
    // in for them, and the expected lines below show orc_chief as "orc chief".
    int damage = 6, attacker = 40, effect = 0;
    std::string name = "orc_chief";
    int kind = 0, spell = 0, hp = 30, mana = 2, rage = 3, energy = 4;
    // Both packed samples in these tests fit the character code less 33: '%' is 37 and gives 4,
    // '0' is 48 and gives 15.
    std::string status = "%";  // packed 4
    int facing = 3;

    // The fields must be joined in the order the handler reads them. With the defaults this gives
    // "D 6 40 0 orc_chief 0 0 30 2 3 4 % 3".
    std::string text() const {
        return "D " + std::to_string(damage) + " " + std::to_string(attacker) + " " +
               std::to_string(effect) + " " + name + " " + std::to_string(kind) + " " +
               std::to_string(spell) + " " + std::to_string(hp) + " " + std::to_string(mana) +
               " " + std::to_string(rage) + " " + std::to_string(energy) + " " + status + " " +
               std::to_string(facing);
    }
};

// Sets the fields that most cases vary. Effect, mana, rage, energy, status and facing keep the
// defaults of Damage, so a case that needs another value changes the returned struct.
Damage blow(int damage, int attacker, int kind = 0, int hp = 30, int spell = 0,
            const std::string& name = "orc_chief") {
    Damage d;
    d.damage = damage;
    d.attacker = attacker;
    d.kind = kind;
    d.hp = hp;
    d.spell = spell;
    d.name = name;
    return d;
}

using Lines = std::vector<std::string>;

TEST_F(CombatTest, DamageLinesAndSounds) {
    struct Case {
        const char* what;
        Damage message;
        bool shown;  // combat lines shown
        bool stone, werewolf, female;
        Lines lines;
        Lines sounds;
    };
    // The attacker number picks the wording: 40 is told as a hit, -1 as damage taken and -3 as
    // drowning. Zero damage is a miss, or is absorbed in stone form. Death follows from hit points
    // of 0 or less, as the row with -4 shows, and kind 2 then gives the telefrag line without a
    // sound. For the sounds, werewolf form outranks gender: the killed werewolf is female too, yet
    // plays 17 and not 8.
    const Case cases[] = {
        {"hit", blow(6, 40), true, false, false, false, {"Hit by orc chief! (6 damage)"},
         {"play 4"}},
        {"critical hit, female", blow(6, 40, 3), true, false, false, true,
         {"Critical hit by orc chief! (6 damage)"}, {"play 7"}},
        {"werewolf pain", blow(6, 40), true, false, true, false, {"Hit by orc chief! (6 damage)"},
         {"play 16"}},
        {"hit with lines hidden", blow(6, 40), false, false, false, false, {}, {"play 4"}},
        {"trap", blow(6, -1, 0, 30, 0, "spike_trap"), true, false, false, false,
         {"You took damage from spike trap! (6 damage)"}, {"play 4"}},
        {"nameless", blow(6, -1, 0, 30, 0, "<nothing>"), true, false, false, false,
         {"You took damage! (6 damage)"}, {"play 4"}},
        {"drowning shows always", blow(6, -3), false, false, false, false, {"You are drowning!"},
         {"play 4"}},
        {"miss", blow(0, 40), true, false, false, false, {"orc chief attacks and misses!"},
         {"play 1"}},
        {"miss by an unnamed attacker", blow(0, 150), true, false, false, false, {}, {"play 1"}},
        {"miss with lines hidden", blow(0, 40), false, false, false, false, {}, {"play 1"}},
        {"absorbed by stone", blow(0, 40), true, true, false, false,
         {"Damage from orc chief absorbed!"}, {"play 0"}},
        {"spell absorbed", blow(0, 40, 0, 30, 9), true, true, false, false,
         {"Spell damage from orc chief absorbed!"}, {}},
        {"killed, lines hidden", blow(9, 40, 0, 0), false, false, false, false,
         {"You have been killed by orc chief! (9 damage)"}, {"play 5"}},
        {"killed, female", blow(9, 40, 0, -4), true, false, false, true,
         {"You have been killed by orc chief! (9 damage)"}, {"play 8"}},
        {"killed in werewolf form", blow(9, 40, 0, 0), true, false, true, true,
         {"You have been killed by orc chief! (9 damage)"}, {"play 17"}},
        {"drowned", blow(9, -3, 0, 0), true, false, false, false, {"You have drowned!"},
         {"play 5"}},
        {"telefragged is silent", blow(9, 40, 2, 0), false, false, false, false,
         {"You have been telefragged by orc chief!"}, {}},
    };
    for (const Case& c : cases) {
        // The printed lines and sounds are compared whole, so each row needs a fresh fixture;
        // anything left from the row before would make the comparison fail.
        SetUp();
        combat_messages_shown = c.shown;
        if (c.stone) me.set_health(HN_STONE_FORM, 3);
        if (c.werewolf) me.set_health(HN_WEREWOLF_FORM, 3);
        if (c.female) me.gender = 'F';
        // The return value is the damage of the message, whether or not a line was shown: 9 for
        // the silent telefrag, 0 for a miss.
        EXPECT_EQ(make_and_display_dmg_msg(c.message.text()), c.message.damage) << c.what;
        EXPECT_EQ(host.printed, c.lines) << c.what;
        EXPECT_EQ(host.sounds, c.sounds) << c.what;
        // The hit points are taken as sent, without a floor at zero: the row with -4 leaves the
        // player at -4.
        EXPECT_EQ(me.hp, c.message.hp) << c.what;
    }
}

// The player starts with two timed states and a strength bonus, so that each has something to
// lose. The blow leaves 0 hit points, and that is what makes it a death.
TEST_F(CombatTest, DeathClearsStatesAndBonusesAndRefreshesThePanel) {
    me.set_health(HN_POISONED, 10);
    me.set_health(HN_CRIMINAL, 10);
    me.str_bonus = 4;
    make_and_display_dmg_msg(blow(9, 40, 0, 0).text());
    EXPECT_EQ(me.get_health(HN_POISONED), 0);
    EXPECT_EQ(me.get_health(HN_CRIMINAL), 0);
    EXPECT_EQ(me.str_bonus, 0);
    // An exact count: one death asks for one refresh, even though several states are cleared.
    EXPECT_EQ(host.side_panel_refreshes, 1);
}

// A row reads owner, x, y, level, second x, second y, type, value. So "5 10 10 1 -1 -1 28 6" is
// player 5's event at (10, 10) on level 1 with no second cell, of type 28, carrying the damage 6.
TEST_F(CombatTest, DamageEventsOnThePlayer) {
    struct Case {
        const char* what;
        std::string message;
        bool no_splat;
        Lines events;
    };
    Damage anim = blow(6, 40);
    anim.effect = 2;
    // The hit kind chooses the type of the first event: 0 gives 2, 1 gives 10 and 3 gives 25,
    // while the telefrag of kind 2 adds none. The number event of type 28 follows for any damage
    // but zero, so -4 still shows. Attacker -1 gets no marker, which keeps the first rows to the
    // player's own events.
    const Case cases[] = {
        {"plain hit", blow(6, -1).text(), false, {"5 10 10 1 10 10 2 0", "5 10 10 1 -1 -1 28 6"}},
        {"flagged hit", blow(6, -1, 1).text(), false,
         {"5 10 10 1 10 10 10 0", "5 10 10 1 -1 -1 28 6"}},
        {"critical hit", blow(6, -1, 3).text(), false,
         {"5 10 10 1 10 10 25 0", "5 10 10 1 -1 -1 28 6"}},
        {"no numbers", blow(6, -1).text(), true, {"5 10 10 1 10 10 2 0"}},
        {"telefrag", blow(9, -1, 2, 0).text(), false, {}},
        {"miss", blow(0, -1).text(), false, {}},
        {"negative damage", blow(-4, -1).text(), false,
         {"5 10 10 1 10 10 2 0", "5 10 10 1 -1 -1 28 -4"}},
        {"four fields: no hit kind, no events", "D 6 -1 0 orc", false, {}},
        {"attacker gets a hit marker", blow(6, 40).text(), false,
         {"5 10 10 1 10 10 2 0", "5 10 10 1 -1 -1 28 6", "40 -1 -1 1 10 10 27 0"}},
        {"animation only still marks", anim.text(), false,
         {"5 10 10 1 10 10 2 0", "5 10 10 1 -1 -1 28 6", "40 -1 -1 1 10 10 27 0"}},
    };
    for (const Case& c : cases) {
        SetUp();
        // The setting must come after SetUp() and must not outlive its row: the negative damage
        // row further down expects its number event again.
        if (c.no_splat) client_cfg.set_int("no_splat_numbers", 1);
        make_and_display_dmg_msg(c.message);
        EXPECT_EQ(event_rows(), c.events) << c.what;
    }
}

// A miss adds no hit event to the player, so the attacker's marker is the one event in the list
// and the count shows directly whether a second was added.
TEST_F(CombatTest, ARepeatedBlowRestartsTheAttackersMarker) {
    make_and_display_dmg_msg(blow(0, 40).text());
    ASSERT_EQ(g_events.count, 1);
    // The clock has to move between the blows. Otherwise the old and the new start time would be
    // equal and the last check could not tell a restarted marker from an untouched one.
    clock.now += 3000;
    make_and_display_dmg_msg(blow(0, 40).text());
    ASSERT_EQ(g_events.count, 1);
    EXPECT_EQ(g_events.head->kind, EVENT_HIT_MARKER);
    // The marker keeps its start time in item.code, which is compared here as an unsigned 32-bit
    // value.
    EXPECT_EQ(g_events.head->item.code, static_cast<std::uint32_t>(clock.now));
}

TEST_F(CombatTest, OnlyTheShowEffectPrints) {
    struct Case {
        int effect;
        bool anims_off;
        int facing;
        int nudge_x, nudge_y, countdown;
    };
    // Effect 2 nudges the view along the facing: 3 gives (1, 0) and 8 gives (-1, -1), with a
    // countdown of 10. Facings outside 1 to 8, here 0, 9 and -70000, give no nudge and must not be
    // used as an index. Effects 1 and 7 do nothing visible, and neither does effect 2 with the
    // animations switched off.
    const Case cases[] = {
        {2, false, 3, 1, 0, 10},   {2, false, 8, -1, -1, 10}, {2, true, 3, 0, 0, 0},
        {2, false, 0, 0, 0, 0},    {2, false, 9, 0, 0, 0},    {2, false, -70000, 0, 0, 0},
        {1, false, 3, 0, 0, 0},    {7, false, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        clear_records();
        if (c.anims_off) client_cfg.set_int("no_attack_anims", 1);
        add_creature(40, 11, 10);
        Damage d = blow(6, 40);
        d.effect = c.effect;
        d.facing = c.facing;
        d.status = "0";  // packed 15
        // These effects answer 0 although the message carries a damage of 6, unlike the blows with
        // effect 0 above.
        EXPECT_EQ(make_and_display_dmg_msg(d.text()), 0) << c.effect;
        EXPECT_TRUE(host.printed.empty()) << c.effect;
        EXPECT_TRUE(host.sounds.empty()) << c.effect;
        EXPECT_EQ(me.nudge_x, c.nudge_x) << c.effect << " " << c.facing;
        EXPECT_EQ(me.nudge_y, c.nudge_y) << c.effect << " " << c.facing;
        EXPECT_EQ(hit_shake_countdown, c.countdown) << c.effect << " " << c.facing;
        // The message carries packed status 15, which a blow with effect 0 would have written into
        // price.
        EXPECT_EQ(g_objects.find_by_id(40)->price, 0) << "the attacker is left as it was";
        // The player's own totals are still taken from the message: a fresh fixture has 40 hit
        // points, as the table of short messages shows, and the message says 30.
        EXPECT_EQ(me.hp, 30);
    }
}

TEST_F(CombatTest, DamageUpdatesTheAttackerAndTotals) {
    add_creature(40, 11, 10);
    Damage d = blow(6, 40);
    d.status = "0";  // packed 15
    d.facing = 7;
    make_and_display_dmg_msg(d.text());
    // The pointer is read again after the second message, so the handler has to update this node
    // in place and not replace it.
    const ItemNode* o = g_objects.find_by_id(40);
    // The unpacked status lands in price, the facing in b.
    EXPECT_EQ(o->price, 15);
    EXPECT_EQ(o->b, 7);
    EXPECT_EQ(me.mana, 2);
    EXPECT_EQ(me.rage, 3);
    EXPECT_EQ(me.energy, 4);

    d.facing = 12;  // no direction: the creature faces nowhere
    make_and_display_dmg_msg(d.text());
    EXPECT_EQ(o->b, 0);

    make_and_display_dmg_msg(blow(-5, 40).text());
    make_and_display_dmg_msg(blow(2147483647, 40).text());
    // The total has to stop at the largest int. The two blows of 6 make 12; even with -5 counted
    // the 7 left plus 2147483647 would overflow.
    EXPECT_EQ(g_dtpst, 2147483647);
}

TEST_F(CombatTest, ShortOrGarbledDamageMessages) {
    struct Case {
        std::string message;
        int returned;
        int hp;
        Lines lines;
    };
    me.hp = 40;
    // The name is the last field a message must have; without it, or with a damage that is no
    // number, nothing changes and 0 comes back. Hit points are the seventh field and stay at 40
    // when missing, but a 0 that was sent does kill. In the last row the damage stops at
    // 2147483647 and the name of 300 letters is cut to 49.
    const Case cases[] = {
        {"D", 0, 40, {}},
        {"D 5 40", 0, 40, {}},
        {"D 5 40 0", 0, 40, {}},
        {"D x 40 0 orc", 0, 40, {}},
        // Four fields: the blow is told with what is known.
        {"D 5 40 0 orc", 5, 40, {"Hit by orc! (5 damage)"}},
        {"D 5 40 0 orc 0 0 12", 5, 12, {"Hit by orc! (5 damage)"}},
        {"D 5 40 0 orc 0 0 0", 5, 0, {"You have been killed by orc! (5 damage)"}},
        {"D 99999999999999 -1 0 " + std::string(300, 'k'), 2147483647, 40,
         {"You took damage from " + std::string(49, 'k') + "! (2147483647 damage)"}},
    };
    for (const Case& c : cases) {
        // The rows depend on this reset: the row before the last leaves 0 hit points, yet the last
        // one sends none and expects 40.
        SetUp();
        clear_records();
        EXPECT_EQ(make_and_display_dmg_msg(c.message), c.returned) << c.message;
        EXPECT_EQ(me.hp, c.hp) << c.message;
        EXPECT_EQ(host.printed, c.lines) << c.message;
    }
}

}  // namespace
