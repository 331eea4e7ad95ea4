// Casting and shooting through the program's own hosts: what each check
// answers, prints and sends, the cooldowns a cast sets, the failure roll,
// the casts at a target, the choice of ammunition and the shot's missile.
#include <allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "real_host_fixture.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_commands.h"
#include "client/play_host.h"
#include "core/keymap.h"
#include "display/selection_list.h"
#include "core/config_file.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "display/display.h"
#include "session/session_globals.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/target.h"

namespace {

using Sent = std::vector<std::string>;

// Spells of the test game folder.
constexpr int FIREBALL = 1;  // "vf", directional, level 3
constexpr int HEAL = 2;      // "ih", autotarget, 5 mana
constexpr int LIGHT = 3;     // "kl", circle 0, 2 mana, cool-off 200
// Spell numbers go out in decimal when cast ("M 12 1") but in hex when bound ("n s 16 c").
constexpr int WISP = 0xc;    // "ow", circle 1, Sorcery, cool-off 800
constexpr int SPRINT = 6;    // "hd", energy
constexpr int STAFF = 0x1aa;
constexpr int BOW = 0x1a3;
constexpr int ARROW = 0x1a4;
constexpr int MOUSE_SLOT = 16;  // the key slot of the right mouse button

// Common state for casts and shots: a level 1 Mage with 100 mana who knows the spells named above.
// The class and spell tables are loaded once for the suite, so a test that edits a spell record
// must put it back.
class CastTest : public RealHostTest {
public:
    static void SetUpTestSuite() {
        RealHostTest::SetUpTestSuite();
        // The spells' class letters resolve against the class table.
        sc.load(TESK_TEST_DATA_DIR "/");
        spells.load(TESK_TEST_DATA_DIR "/");
    }
    void SetUp() override {
        RealHostTest::SetUp();
        common_cfg.set_string("class_label", "Class");
        common_cfg.set_string("staff_schools", "Sorcery,Healing");
        me.cls = sc.get_class_nr("Mage");
        for (int s : {FIREBALL, HEAL, LIGHT, WISP, SPRINT, 0xa}) me.learn_spell(s);
        me.mana = 100;
        me.lvl = 1;
        // The readied weapon and the quiver outlive the player's reset.
        me.weapon = Item();
        me.ammo = Item();
        PLAYER_LEVELS = false;
        combat_messages_shown = true;
        pending_spell = -1;
        last_cast_ok = true;
        cast_delay = 0;
        curr_target_id = -1;
        target_list.clear();
        // Aimed casts end in the time since this stamp, which is where the 120 in "M 2 1 7 6 150
        // 120" comes from.
        gc.move_ready.stamp = clock.now - 120;
    }
    void TearDown() override {
        target_list.clear();
        PLAYER_LEVELS = false;
        RealHostTest::TearDown();
    }
    // With ask 0 a directional spell waits for its target without printing the question.
    int cast(const std::string& text, int ask = 1) { return cast_spell(gc, text, ask); }
};

// result is the answer of cast_spell: 0 for sent, -1 for a spell waiting for its direction,
// positive numbers for refusals. setup changes the player after SetUp has run and must be a lambda
// without captures to fit the plain function pointer.
struct CastCase {
    const char* name;
    void (*setup)();
    const char* spell;
    int result;
    Sent sent;
    const char* newest;  // the newest message-box line afterwards
    int delay;           // cast_delay afterwards
};

// The delay shows how far a cast got. Refusals over class, level or form leave it at 0, while
// lacking knowledge, mana, energy or skill sets 500. A Light that goes out sets its own cool-off,
// 200. Heal costs 5, so 4 mana is too little; a lack of mana or energy is the refusal that still
// sends something, "M -1 0".
const CastCase CAST_CASES[] = {
    {"no_such_spell", [] {}, "zz", 1, {}, "No such spell!", 0},
    {"class_refused", [] {}, "cs", 8, {}, "You can't use this ability - incorrect Class!", 0},
    {"level_refused", [] { PLAYER_LEVELS = true; }, "vf", 8, {},
     "You need to be level 3 to use this ability!", 0},
    {"levels_off_lets_low_levels_cast", [] {}, "vf", -1, {},
     "Which direction? (press enter to target self)", 1000},
    {"werewolf_refused", [] { me.set_health(HN_WEREWOLF_FORM, -1); }, "kl", 8, {},
     "You cannot cast that when in werewolf form!", 0},
    {"unknown_spell", [] { me.known_spells.clear(); }, "kl", 6, {}, "You do not know that spell!",
     500},
    {"not_enough_mana_tells_the_server", [] { me.mana = 4; }, "ih", 2, {"M -1 0"},
     "Not enough mana!", 500},
    {"not_enough_energy", [] { me.cls = sc.get_class_nr("Warlock"); }, "hd", 2, {"M -1 0"},
     "Not enough energy!", 500},
    {"skill_too_low", [] { me.set_skill(sc.get_skill_nr("Sorcery"), 10.0f); }, "vas", 4, {},
     "Requires 50% in Sorcery!", 500},
    {"plain_spell_sent", [] {}, "kl", 0, {"M 3 1"}, "Spell/ability: Light", 200},
    {"plain_spell_quiet_without_combat_messages", [] { combat_messages_shown = false; }, "kl", 0,
     {"M 3 1"}, "", 200},
    {"dungeon_master_skips_knowledge_and_cost",
     [] {
         // Light would fail on two counts here, no knowledge and no mana, yet it goes out. The
         // delay is 500 instead of the spell's own 200.
         me.dm = true;
         me.known_spells.clear();
         me.mana = 0;
     },
     "kl", 0, {"M 3 1"}, "Spell/ability: Light", 500},
    {"dungeon_master_still_refused_as_werewolf",
     [] {
         me.dm = true;
         me.set_health(HN_WEREWOLF_FORM, -1);
     },
     "kl", 8, {}, "You cannot cast that when in werewolf form!", 0},
    {"autotarget_without_target", [] {}, "ih", 1, {}, "No target!", 250},
    {"autotarget_casts_at_the_first_target",
     [] { target_list.add_object(150, Item(0x100), 7, 6, 1, 10, 'g', false, 0, 0); }, "ih", 0,
     {"M 2 1 7 6 150 120"}, "Spell/ability: ih", 500},
};

class CastChecks : public CastTest, public ::testing::WithParamInterface<CastCase> {};

TEST_P(CastChecks, AnswerPrintAndSend) {
    const CastCase& c = GetParam();
    c.setup();
    EXPECT_EQ(cast(c.spell), c.result);
    EXPECT_EQ(stack.take(), c.sent);
    EXPECT_EQ(newest_text(), c.newest);
    EXPECT_EQ(cast_delay, c.delay);
    // Only a message sent starts the cast cooldown.
    EXPECT_EQ(gc.cast_ready.ready, c.sent.empty() || c.sent[0] == "M -1 0");
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cast, CastChecks, ::testing::ValuesIn(CAST_CASES),
                         [](const ::testing::TestParamInfo<CastCase>& i) { return i.param.name; });

TEST_F(CastTest, RepeatedRefusalsStayOneLine) {
    me.mana = 0;
    EXPECT_EQ(cast("ih"), 2);
    // The line before the newest stays the same only if the second refusal adds nothing; an added
    // line would push "Not enough mana!" into this place.
    const std::string before = d.messages[d.messages.size() - 2].text;
    EXPECT_EQ(cast("ih"), 2);
    EXPECT_EQ(d.messages[d.messages.size() - 2].text, before);
    EXPECT_EQ(newest_text(), "Not enough mana!");

    // The mana is still 0, so the answer 6 also shows that knowledge is checked before the cost.
    me.known_spells.clear();
    EXPECT_EQ(cast("kl"), 6);
    EXPECT_EQ(cast("kl"), 6);
    // substr(1) skips the byte stored in front of each text.
    EXPECT_EQ(d.messages[d.messages.size() - 2].text.substr(1), "Not enough mana!");
    EXPECT_EQ(newest_text(), "You do not know that spell!");
}

TEST_F(CastTest, DirectionalSpellWaitsForItsTarget) {
    EXPECT_EQ(cast_at_target(gc, 6, 4, 150), 1);  // nothing waits yet
    EXPECT_TRUE(stack.take().empty());

    EXPECT_EQ(cast("vf", 0), -1);
    EXPECT_EQ(pending_spell, FIREBALL);
    EXPECT_NE(newest_text(), "Which direction? (press enter to target self)");
    EXPECT_TRUE(stack.take().empty());

    EXPECT_EQ(cast_at_target(gc, 6, 4, 150), 0);
    EXPECT_EQ(stack.take(), Sent{"M 1 1 6 4 150 120"});
    EXPECT_EQ(newest_text(), "Spell/ability: vf");
    // The player stands at 5,5. Directions count clockwise from 1 for up, so the cell 6,4, up and
    // to the right, is 2. The player's own cell, the target further down, gives 0.
    EXPECT_EQ(me.direction, 2);
    EXPECT_EQ(gc.last_cast_dir, 2);
    // cast_ready is still false for the next cast, which goes out all the same: cast_at_target
    // leaves it to the caller to wait for the cooldown.
    EXPECT_FALSE(gc.cast_ready.ready);
    // The spell stays pending: another cast at a target repeats it.
    EXPECT_EQ(cast_at_target(gc, 5, 5, -1), 0);
    EXPECT_EQ(stack.take(), Sent{"M 1 1 5 5 -1 120"});
    EXPECT_EQ(gc.last_cast_dir, 0);
}

TEST_F(CastTest, CastAtCellAimsDirectionalSpellsAtTheObjectThere) {
    // Object 151 stands at 4,5, one cell to the left, which is direction 7. The message names it,
    // while the cell 6,5 gives -1. Light has no direction, so its message carries no cell at all.
    g_objects.add_object(151, Item(0x100), 4, 5, 0, 0, 'e', false, 0, 0);
    cast_at_cell(gc, "vf", 4, 5);
    EXPECT_EQ(stack.take(), Sent{"M 1 1 4 5 151 120"});
    EXPECT_EQ(me.direction, 7);
    cast_at_cell(gc, "vf", 6, 5);
    EXPECT_EQ(stack.take(), Sent{"M 1 1 6 5 -1 120"});
    cast_at_cell(gc, "kl", 4, 5);
    EXPECT_EQ(stack.take(), Sent{"M 3 1"});
}

TEST_F(CastTest, StaffShortensTheCooldownAndLowersTheCost) {
    common_cfg.set_string("staff_mana_discount", "0.5");
    SpellInfo& light = spells.records[LIGHT];
    // The record is shared by the whole suite, so the cool-off is saved here and put back at the
    // end.
    const int cooloff = light.cooloff;
    light.cooloff = 4000;
    me.mana = 1;  // the cost is 2, 1 with a staff
    EXPECT_EQ(cast("kl"), 2);
    stack.take();

    me.weapon = Item(STAFF);
    EXPECT_EQ(cast("kl"), 0);
    // The cool-off of 4000 falls to 2333 with a plain staff and to 1983 with one of material 3.
    EXPECT_EQ(cast_delay, 2333);
    me.weapon = Item(STAFF | 0x3000);  // material 3
    // The same 1 mana pays for this second cast, so casting does not take the cost off the local
    // value.
    EXPECT_EQ(cast("kl"), 0);
    EXPECT_EQ(cast_delay, 1983);
    // An energy spell gets neither.
    me.cls = sc.get_class_nr("Warlock");
    me.energy = 100;
    EXPECT_EQ(cast("hd"), 0);
    EXPECT_EQ(cast_delay, 3000);
    light.cooloff = cooloff;
}

TEST_F(CastTest, FailureRoll) {
    common_cfg.set_int("casting_failure", 1);
    me.set_skill(sc.get_skill_nr("Sorcery"), 10.0f);  // a circle-1 spell: 50%
    struct Case {
        const char* spell;
        int roll;
        int result;
        // The last number of the message is 1 for a success and 0 for a failure; a failed cast is
        // still sent.
        Sent sent;
        bool ok;
        int draws;
    };
    // The first two rolls sit on either side of the limit: 49 is below 50 and succeeds, 50 is not
    // and fails.
    const Case cases[] = {
        {"ow", 49, 0, {"M 12 1"}, true, 1},
        {"ow", 50, 5, {"M 12 0"}, false, 1},
        {"kl", 99, 0, {"M 3 1"}, true, 0},  // circle 0: never rolled
    };
    for (const Case& c : cases) {
        random.values = {c.roll};
        random.draws = 0;
        // Set again for each case, so the check at the end of the loop proves that this very cast,
        // a failed one included, started the cooldown.
        gc.cast_ready.ready = true;
        EXPECT_EQ(cast(c.spell), c.result) << c.spell << c.roll;
        EXPECT_EQ(stack.take(), c.sent) << c.spell << c.roll;
        EXPECT_EQ(last_cast_ok, c.ok) << c.spell << c.roll;
        EXPECT_EQ(random.draws, c.draws) << c.spell << c.roll;
        EXPECT_FALSE(gc.cast_ready.ready);
    }
    EXPECT_EQ(d.messages[d.messages.size() - 3].text.substr(1), "Spell/ability: Wisp");
    EXPECT_EQ(d.messages[d.messages.size() - 2].text.substr(1), "Casting failed!");

    // A spell without a skill always fails while the roll is on.
    SpellInfo& wisp = spells.records[WISP];
    const int skill = wisp.skill;
    wisp.skill = -1;
    // A roll of 0 would succeed at 50 percent, so the answer 5 comes from the missing skill alone.
    random.values = {0};
    EXPECT_EQ(cast("ow"), 5);
    wisp.skill = skill;
    // With the option off the roll no longer matters: 99 would fail against 50 percent.
    common_cfg.set_int("casting_failure", 0);
    random.values = {99};
    EXPECT_EQ(cast("ow"), 0);
}

TEST_F(CastTest, SpellBindPromptNamesTheSlotAndItsBinding) {
    // Slot 11 is F2, while slots 3 and 4 are the digit keys. The prompt names the bound spell, or
    // a bound item by its full name, or "none".
    me.set_spell_bind(11, LIGHT);
    gc.begin_spell_bind(11, true);
    EXPECT_EQ(gc_interface_mode, BIND_KEY);
    EXPECT_EQ(newest_text(), "Binding spell to F2 (Alt + dir): currently Light");
    EXPECT_EQ(gc.chat_prompt, "Bind spell: ");
    me.set_item_bind(3, Item(BOW));
    gc.begin_spell_bind(3, false);
    EXPECT_EQ(newest_text(), "Binding spell to 3: currently " + wl.get_full_name(Item(BOW)));
    gc.begin_spell_bind(4, false);
    EXPECT_EQ(newest_text(), "Binding spell to 4: currently none");
    gc_interface_mode = NORMAL;
}

struct ShotCase {
    const char* name;
    int weapon;
    Item quiver;
    std::vector<Item> carried;  // one piece each
    Item used;                  // the ammunition the shot names; code 0 none
    const char* message;        // printed instead of a shot; nullptr: shot
};

// 0x1000 is material 1, held above the item's kind. The quiver's exact item is used if it is
// carried, otherwise a carried item of the kind the weapon needs. A staff in the quiver is passed
// over for a bow even though one is carried.
const ShotCase SHOT_CASES[] = {
    {"quiver_arrows", BOW, Item(ARROW | 0x1000), {Item(ARROW | 0x1000)}, Item(ARROW | 0x1000),
     nullptr},
    {"empty_quiver_takes_the_carried_kind", BOW, Item(ARROW | 0x1000), {Item(ARROW)}, Item(ARROW),
     nullptr},
    {"quiver_of_another_kind", BOW, Item(STAFF), {Item(STAFF), Item(ARROW)}, Item(ARROW), nullptr},
    {"out_of_ammo", BOW, Item(0), {}, Item(0), "Out of ammo (arrow)!"},
    {"no_ammunition_needed", STAFF, Item(0), {}, Item(0), nullptr},
};

class Shots : public CastTest, public ::testing::WithParamInterface<ShotCase> {};

TEST_P(Shots, AmmunitionAndRequest) {
    const ShotCase& c = GetParam();
    common_cfg.set_int("combat_cooloff", 7);
    target_list.add_object(150, Item(0x100), 8, 5, 1, 10, 'g', false, 0, 0);
    me.weapon = Item(static_cast<std::uint32_t>(c.weapon));
    me.ammo = c.quiver;
    for (const Item& i : c.carried) items.add(i, 1, 1, false);
    // Cleared so that the head of the list can only be this shot's missile.
    g_missiles.clear();
    EXPECT_EQ(shoot(gc, 1), c.message ? 0 : 1);
    // shoot answers 1 for a shot and 0 for none, but the ability cooldown starts either way, with
    // a delay of 200 when the ammunition has run out.
    EXPECT_FALSE(gc.ability_ready.ready);
    if (c.message) {
        EXPECT_TRUE(stack.take().empty());
        EXPECT_EQ(newest_text(), c.message);
        EXPECT_EQ(ability_delay, 200);
        return;
    }
    EXPECT_EQ(stack.take(),
              Sent{"a r 8 5 3 150 120 1 " + me.weapon.str() + " " + c.used.str()});
    // One piece was carried, so the shot must leave none.
    if (c.used.code != 0) {
        EXPECT_EQ(items.get_qty(c.used), 0);
    }
    EXPECT_EQ(me.get_counter(COUNTER_COMBAT_COOLOFF), 7);
    EXPECT_EQ(me.direction, 3);
    EXPECT_EQ(ability_delay, me.get_weapon_delay());
    ASSERT_NE(g_missiles.head, nullptr);
    EXPECT_EQ(g_missiles.head->x, 5);
}

INSTANTIATE_TEST_SUITE_P(Shoot, Shots, ::testing::ValuesIn(SHOT_CASES),
                         [](const ::testing::TestParamInfo<ShotCase>& i) { return i.param.name; });

TEST_F(CastTest, ShotWithoutTargetOrWhileConfused) {
    me.weapon = Item(STAFF);
    // Without a target the full weapon delay is set, not the 200 of missing ammunition.
    EXPECT_EQ(shoot(gc, 0), 0);
    EXPECT_EQ(newest_text(), "No target!");
    EXPECT_EQ(ability_delay, me.get_weapon_delay());
    // With a target in the list, only the confusion can stop the second shot.
    target_list.add_object(150, Item(0x100), 8, 5, 1, 10, 'g', false, 0, 0);
    me.set_health(HN_CONFUSED, 5);
    EXPECT_EQ(shoot(gc, 0), 0);
    EXPECT_EQ(newest_text(), "You fumble your ammo!");
    // The queue is taken just once, so this covers both attempts.
    EXPECT_TRUE(stack.take().empty());
}

}  // namespace

namespace {

TEST_F(CastTest, AbilityListBindsByFunctionKeyAndCastsTheChoice) {
    // One known spell makes a list of one row, so the keys below act on Light.
    me.known_spells = {LIGHT};
    ASSERT_EQ(play_host->build_ability_list(), 1);
    ASSERT_TRUE(play_host->open_list(SELECT_ABILITY));
    gc_interface_mode = ABILITY;
    me.set_spell_bind(3, LIGHT);
    me.set_item_bind(11, Item(BOW));

    // F2 binds the spell to its slot and moves it there from slot 3.
    EXPECT_EQ(key(KEY_F2, 0), (Sent{"n s 11 3", "n s 3 -1"}));
    EXPECT_EQ(newest_text(), "Bind successful! (" + key_slot_name(11) + "=Light, Alt + dir)");
    EXPECT_EQ(me.get_spell_bind(11), LIGHT);
    EXPECT_EQ(me.get_spell_bind(3), -1);
    // The bow that was bound to the slot must give way to the spell.
    EXPECT_EQ(me.get_item_bind(11).code, 0u);
    EXPECT_EQ(gc_interface_mode, ABILITY);
    // The same key again unbinds it.
    EXPECT_EQ(key(KEY_F2, 0), Sent{"n s 11 ffffffff"});
    // Unbinding sends -1 as 32 bits in hex, ffffffff, whereas the move above wrote a plain -1 for
    // the old slot.
    EXPECT_EQ(newest_text(), "Spell/ability unbound!");
    EXPECT_EQ(me.get_spell_bind(11), -1);

    // A choice waits while the cast cooldown runs, then casts.
    gc.cast_ready.ready = false;
    EXPECT_TRUE(key(KEY_ENTER, 13).empty());
    EXPECT_EQ(gc_interface_mode, ABILITY);
    gc.cast_ready.ready = true;
    EXPECT_EQ(key(KEY_ENTER, 13), Sent{"M 3 1"});
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(gc.last_spell, "kl");
}

TEST_F(CastTest, ARightClickOnAnAbilityRowBindsThatRowsSpellToTheMouseSlot) {
    me.known_spells = {LIGHT, WISP};
    ASSERT_EQ(play_host->build_ability_list(), 2);
    ASSERT_TRUE(play_host->open_list(SELECT_ABILITY));
    gc_interface_mode = ABILITY;
    d.mouse_shown = true;
    // Points at a row, right-clicks and lets the list's mode handle the click. The picked item is
    // copied before the mode handler runs, and sent stays empty if fetch_input returns true.
    auto right_click = [&](int row) {
        d.list_pointer_row = row;
        gc.right_clicked = true;
        gc.handle_inventory_mouse();
        const Item picked = gc.clicked_item;
        Sent sent;
        if (!gc.fetch_input()) {
            do_non_normal_mode(gc);
            sent = stack.take();
        }
        gc.right_clicked = false;
        return std::make_pair(picked, sent);
    };

    // The row below the highlighted one: its spell, not the highlighted one.
    const auto [picked, sent] = right_click(LIST_HIGHLIGHT_ROW + 1);
    // In this list an item stands for a spell, its code being the spell's number.
    EXPECT_EQ(picked, Item(WISP));
    EXPECT_EQ(sent, Sent{"n s 16 c"});
    EXPECT_EQ(me.get_spell_bind(MOUSE_SLOT), WISP);
    EXPECT_EQ(newest_text(), "Bind successful! (" + key_slot_name(MOUSE_SLOT) + "=" +
                                 spells.get_full_spell_name(WISP, false) + ", " +
                                 modifier_slot_name(MOUSE_SLOT, false) + ")");
    EXPECT_EQ(gc_interface_mode, ABILITY) << "the list stays open";
    EXPECT_NE(d.curr_display, 0);

    // Above the entries nothing is picked and nothing bound.
    const auto [none, nothing] = right_click(0);
    EXPECT_EQ(none, -1);
    EXPECT_TRUE(nothing.empty());
    EXPECT_EQ(me.get_spell_bind(MOUSE_SLOT), WISP);
    d.mouse_shown = false;
}

TEST_F(CastTest, AbilityListChoiceOfADirectionalSpellAsksForTheDirection) {
    me.known_spells = {FIREBALL};
    ASSERT_EQ(play_host->build_ability_list(), 1);
    ASSERT_TRUE(play_host->open_list(SELECT_ABILITY));
    gc_interface_mode = ABILITY;
    EXPECT_TRUE(key(KEY_ENTER, 13).empty());
    EXPECT_EQ(gc_interface_mode, CASTDIR);
    // Keypad 8 points up, from 5,5 to 5,4. The message names no object and carries -1 instead.
    EXPECT_EQ(key(KEY_8_PAD, '8'), Sent{"M 1 1 5 4 -1 120"});
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

}  // namespace
