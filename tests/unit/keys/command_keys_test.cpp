// The command keys of play: the bound key with its modifiers and the state
// of the player and the cooldowns, against the messages sent, the mode
// entered, the lines printed and the lists asked for.
#include <allegro.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "client/interface_mode.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "data/skills_classes.h"
#include "keys_fixture.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/target.h"

namespace {

using Strings = std::vector<std::string>;

// SWORD and BOW are plain item numbers, and CURSED is a single high bit or'ed on top of them.
// SWORD | CURSED gives 0x80001a2, so the low bits still hold the number 0x1a2 and the curse can be
// added without changing which item it is.
constexpr unsigned SWORD = 0x1a2;
constexpr unsigned BOW = 0x1a3;
constexpr std::uint32_t CURSED = 1u << 27;

// Values are given by position, in the order shift, ctrl, alt. SHIFT_ALT{true, false, true}
// therefore leaves ctrl up, and reordering the fields would silently change the meaning of each
// constant below.
struct Mods {
    bool shift = false, ctrl = false, alt = false;
};
constexpr Mods NONE{};
constexpr Mods SHIFT{true, false, false};
constexpr Mods CTRL{false, true, false};
constexpr Mods ALT{false, false, true};
constexpr Mods SHIFT_ALT{true, false, true};
constexpr Mods SHIFT_CTRL{true, true, false};

// One row of the table: the key press, the state before it and everything expected after it. Rows
// are filled by position, so a new field must go at the end or every row has to be changed.
struct CommandCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores, as googletest demands.
    const char* name;
    int scancode;
    Mods mods;
    // Called without a test for emptiness, so a row that needs no preparation passes nothing and
    // not nullptr. An empty std::function would throw when called.
    std::function<void(KeysTest&)> setup;
    // The exact messages in order; an empty list means the press must send nothing. Here and in
    // printed, an entry beginning with @ can be a marker that expand() turns into the full text.
    Strings sent;
    // Compared with gc_interface_mode after the press. NORMAL in a row means that the key opened
    // no prompt or list.
    int mode;
    Strings printed;
    // Further checks of the state afterwards.
    std::function<void(KeysTest&)> check;
};

void nothing(KeysTest&) {}

// Found by googletest through the namespace of CommandCase, so it must stay in the same one.
// Without it a failure would show the row as raw bytes.
void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

// Shared by the two rows that open the drop list. It must stay above COMMAND_CASES, because the
// table copies it during static initialisation, which runs from top to bottom within a source
// file.
const Strings DROP_PRINTED = {
    "Drop ... select item ...",
    "To multi-drop, hit D (or CTRL+D when /searching) or right-click to flag items to drop, then "
    "hit Enter to finish or ESC to cancel."};

// Rows change globals such as me, common_cfg and level_up_pending and do not put them back, so
// each row counts on the KeysTest fixture for a fresh start. The row functions take a KeysTest&,
// which this class converts to.
class CommandKeys : public KeysTest, public ::testing::WithParamInterface<CommandCase> {};

// Many rows come in pairs that differ in one condition, so that a refusal can be put down to that
// condition alone. A row that expects nothing to happen should keep the other conditions for
// success in place, or it would pass for the wrong reason.
const CommandCase COMMAND_CASES[] = {
    // Direction prompts.
    {"activate_asks_direction", KEY_A, NONE, nothing, {}, ACTIVATE,
     {"Activate ... which direction?"},
     [](KeysTest& t) { EXPECT_FALSE(t.client().get_ready.ready); }},
    {"activate_takes_no_modifier", KEY_A, SHIFT, nothing, {}, NORMAL, {},
     [](KeysTest& t) { EXPECT_TRUE(t.client().get_ready.ready); }},
    {"activate_waits_for_get_cooldown", KEY_A, NONE,
     [](KeysTest& t) { t.client().get_ready.ready = false; }, {}, NORMAL, {}, nullptr},
    {"look_asks_direction", KEY_L, NONE, nothing, {}, LOOK, {"Look ... which direction?"},
     [](KeysTest& t) { EXPECT_FALSE(t.client().get_ready.ready); }},
    {"talk_has_no_cooldown", KEY_T, NONE, [](KeysTest& t) { t.client().get_ready.ready = false; },
     {}, TALK, {"Talk ... which direction?"}, nullptr},
    {"search", KEY_S, NONE, nothing, {}, SEARCH, {"Search (and open) ... which direction?"},
     nullptr},
    {"shift_search_opens", KEY_S, SHIFT, nothing, {}, OPEN, {"Open ... which direction?"},
     nullptr},
    {"alt_search_does_nothing", KEY_S, ALT, nothing, {}, NORMAL, {}, nullptr},

    // Get, and the option that swaps its two forms.
    {"get_asks_direction", KEY_G, NONE, nothing, {}, GET, {"Get ... which direction?"},
     [](KeysTest& t) { EXPECT_TRUE(t.client().get_ready.ready); }},
    {"shift_get_takes_all", KEY_G, SHIFT, nothing, {"G"}, NORMAL, {},
     [](KeysTest& t) { EXPECT_FALSE(t.client().get_ready.ready); }},
    {"ctrl_get_one", KEY_G, CTRL, nothing, {}, GETONE, {"Get ... which direction?"}, nullptr},
    {"ctrl_shift_get_takes_all", KEY_G, SHIFT_CTRL, nothing, {"G"}, NORMAL, {}, nullptr},
    {"swapped_get_takes_all", KEY_G, NONE,
     [](KeysTest&) { client_cfg.set_int("swap_get_keys", 1); }, {"G"}, NORMAL, {}, nullptr},
    {"swapped_shift_get_asks_direction", KEY_G, SHIFT,
     [](KeysTest&) { client_cfg.set_int("swap_get_keys", 1); }, {}, GET,
     {"Get ... which direction?"}, nullptr},
    {"swapped_ctrl_shift_get_one", KEY_G, SHIFT_CTRL,
     [](KeysTest&) { client_cfg.set_int("swap_get_keys", 1); }, {}, GETONE,
     {"Get ... which direction?"}, nullptr},
    {"alt_get_does_nothing", KEY_G, ALT, nothing, {}, NORMAL, {}, nullptr},
    {"get_waits_for_cooldown", KEY_G, SHIFT,
     [](KeysTest& t) { t.client().get_ready.ready = false; }, {}, NORMAL, {}, nullptr},

    // Hide, meditate, ignite and the bank list.
    {"hide", KEY_H, NONE, [](KeysTest& t) { t.client().repeat_make = true; }, {"I 1"}, NORMAL, {},
     [](KeysTest& t) {
         // Hiding uses up its own cooldown and also stops a repeated make. The setup switched
         // repeat_make on, so finding it false here proves that the key press cleared it.
         EXPECT_FALSE(t.client().hide_ready.ready);
         EXPECT_FALSE(t.client().repeat_make);
     }},
    {"hide_while_hiding_does_nothing", KEY_H, NONE,
     [](KeysTest&) { me.set_health(HN_HIDING, 1); }, {}, NORMAL, {},
     [](KeysTest& t) { EXPECT_TRUE(t.client().hide_ready.ready); }},
    {"hide_switched_off_by_rule", KEY_H, NONE,
     [](KeysTest&) { common_cfg.set_int("disable_keymap_18", 1); }, {}, NORMAL, {},
     [](KeysTest& t) { EXPECT_TRUE(t.client().hide_ready.ready); }},
    {"hide_waits_for_cooldown", KEY_H, NONE,
     [](KeysTest& t) { t.client().hide_ready.ready = false; }, {}, NORMAL, {}, nullptr},
    {"shift_hide_stops_hiding", KEY_H, SHIFT,
     [](KeysTest& t) {
         // Stopping must work while the hide cooldown still runs: ready is false and "I 0" is
         // expected all the same. The plain key in the same cooldown sends nothing, as the row
         // above shows.
         me.set_health(HN_HIDING, 1);
         t.client().hide_ready.ready = false;
     },
     {"I 0"}, NORMAL, {}, nullptr},
    {"shift_hide_when_not_hiding", KEY_H, SHIFT, nothing, {}, NORMAL, {}, nullptr},
    {"shift_hide_switched_off_by_rule", KEY_H, SHIFT,
     [](KeysTest&) {
         // The player has to be hiding here. Otherwise SHIFT+H would send nothing anyway, as in
         // the row before, and the effect of the rule would not be tested.
         me.set_health(HN_HIDING, 1);
         common_cfg.set_int("disable_keymap_18", 1);
     },
     {}, NORMAL, {}, nullptr},
    {"meditate", KEY_N, NONE, [](KeysTest& t) { t.client().repeat_use = true; }, {"e"}, NORMAL,
     {},
     [](KeysTest& t) {
         // Meditation has no cooldown flag of its own in these checks: it takes get_ready, the one
         // that the get, look and activate keys use, and it ends a repeated use.
         EXPECT_FALSE(t.client().repeat_use);
         EXPECT_FALSE(t.client().get_ready.ready);
     }},
    {"no_meditation_as_werewolf", KEY_N, NONE,
     [](KeysTest&) { me.set_health(HN_WEREWOLF_FORM, 1); }, {}, NORMAL, {},
     [](KeysTest& t) { EXPECT_TRUE(t.client().get_ready.ready); }},
    {"meditate_switched_off_by_rule", KEY_N, NONE,
     [](KeysTest&) { common_cfg.set_int("disable_keymap_23", 1); }, {}, NORMAL, {}, nullptr},
    {"ignite", KEY_I, NONE, nothing, {"z 1"}, NORMAL, {},
     [](KeysTest& t) { EXPECT_FALSE(t.client().use_ready.ready); }},
    {"shift_ignite_puts_out", KEY_I, SHIFT, nothing, {"z 0"}, NORMAL, {}, nullptr},
    {"ignite_waits_for_use_cooldown", KEY_I, NONE,
     [](KeysTest& t) { t.client().use_ready.ready = false; }, {}, NORMAL, {}, nullptr},
    {"shift_buy_asks_for_bank_list", KEY_B, SHIFT,
     [](KeysTest&) { items.add(Item(SWORD), 1, 0, false); },
     {"@checksums"}, NORMAL, {},
     [](KeysTest& t) { EXPECT_FALSE(t.client().get_ready.ready); }},
    {"plain_buy_is_not_a_command_key", KEY_B, NONE, nothing, {}, NORMAL, {}, nullptr},

    // Fire / shoot.
    {"pilot_fires_cannons", KEY_F, NONE, [](KeysTest&) { me.set_health(HN_PILOT, 1); }, {}, FIRE,
     {"Fire cannons ... which direction?"}, nullptr},
    {"fire_without_ranged_weapon", KEY_F, NONE, [](KeysTest&) { me.weapon = Item(SWORD); }, {},
     NORMAL, {"Shooting requires ranged weapon or captaincy of ship!"}, nullptr},
    {"bound_bow_not_carried", KEY_F, NONE,
     [](KeysTest&) {
         // The bow is bound but never added to items. The binding alone must not count as having a
         // ranged weapon, so the answer is the same as with no bow at all.
         me.weapon = Item(SWORD);
         me.set_item_bind(3, Item(BOW));
     },
     {}, NORMAL, {"Shooting requires ranged weapon or captaincy of ship!"}, nullptr},
    {"cursed_sword_keeps_the_bow_out", KEY_F, NONE,
     [](KeysTest&) {
         // The bow is both bound and carried, so only the curse on the held sword stands in the
         // way. That is why the welded message is expected and not the one about needing a ranged
         // weapon.
         me.weapon = Item(SWORD | CURSED);
         me.set_item_bind(3, Item(BOW));
         items.add(Item(BOW), 1, 0, false);
     },
     {}, NORMAL, {"@welded"}, nullptr},
    {"fire_waits_for_ability_cooldown", KEY_F, NONE,
     [](KeysTest& t) {
         // With a sword in hand and the cooldown over, this key prints the ranged weapon message.
         // Expecting no line at all shows that the cooldown is looked at before the weapon.
         me.weapon = Item(SWORD);
         t.client().ability_ready.ready = false;
     },
     {}, NORMAL, {}, nullptr},
    {"fire_takes_no_modifier", KEY_F, SHIFT, [](KeysTest&) { me.weapon = Item(SWORD); }, {},
     NORMAL, {}, nullptr},

    // The cast key.
    {"cast_waits_with_a_message", KEY_C, NONE,
     [](KeysTest& t) { t.client().cast_ready.ready = false; }, {}, NORMAL,
     {"You must wait before using another ability."}, nullptr},
    {"cast_with_spell_words_opens_the_line", KEY_C, NONE,
     [](KeysTest& t) {
         // Both strings start as "old" so that the check can tell a cleared field from one that
         // was never filled.
         common_cfg.set_int("cast_with_words", 1);
         t.client().chosen_spell = "old";
         t.client().input_line = "old";
     },
     {}, CAST, {},
     [](KeysTest& t) {
         // With spell words on, the plain key opens a typed prompt instead of a list, so no list
         // may have been built. Leftover text would otherwise become part of the next spell.
         EXPECT_EQ(t.input.prompt, "Spell/ability: ");
         EXPECT_EQ(t.client().input_line, "");
         EXPECT_EQ(t.client().chosen_spell, "");
         EXPECT_TRUE(t.lists.built.empty());
     }},
    {"shift_cast_lists_despite_spell_words", KEY_C, SHIFT,
     [](KeysTest& t) {
         // The list needs at least one entry to open. With none, the key answers "You have no
         // abilities!" and stays in NORMAL, as the row cast_without_abilities shows.
         common_cfg.set_int("cast_with_words", 1);
         t.lists.entries = 2;
     },
     {}, ABILITY, {"Select spell/ability to use ..."},
     [](KeysTest& t) {
         // Comparing the whole of built also proves that just one list was built. opened_mode is 6
         // for abilities, 3 for drop and 0 for ready, and stays -1 when no list was opened.
         EXPECT_EQ(t.lists.built, Strings{"ability"});
         EXPECT_EQ(t.lists.opened_mode, 6);
     }},
    {"cast_without_abilities", KEY_C, NONE, nothing, {}, NORMAL, {"You have no abilities!"},
     [](KeysTest& t) { EXPECT_EQ(t.lists.opened_mode, -1); }},
    {"ability_list_refusing_the_opening", KEY_C, NONE,
     [](KeysTest& t) {
         // There are entries, but the list turns down the opening. Neither the ABILITY mode nor
         // the "Select ..." line may appear then, so both depend on the opening having succeeded.
         t.lists.entries = 2;
         t.lists.accepts = false;
     },
     {}, NORMAL, {}, nullptr},

    // Drop.
    {"drop_opens_the_list", KEY_D, NONE,
     [](KeysTest& t) {
         // Typed text and a flagged item are left over on purpose. Opening the drop list must
         // clear both, or an item flagged earlier would still be selected for this drop.
         t.lists.entries = 3;
         t.client().input_line = "typed";
         drop_selection.set_count(Item(SWORD), 1);
     },
     {}, DROPALL,
     DROP_PRINTED,
     [](KeysTest& t) {
         EXPECT_EQ(t.lists.title, "DROP");
         EXPECT_EQ(t.lists.built, Strings{"item 0"});
         EXPECT_EQ(t.lists.opened_mode, 3);
         EXPECT_EQ(t.client().input_line, "");
         EXPECT_TRUE(drop_selection.empty());
     }},
    {"alt_drop_sorts_by_weight", KEY_D, ALT, [](KeysTest& t) { t.lists.entries = 3; }, {},
     DROPALL, DROP_PRINTED, [](KeysTest& t) { EXPECT_EQ(t.lists.built, Strings{"item 0 weight"}); }},
    {"nothing_to_drop", KEY_D, NONE, nothing, {}, NORMAL, {"You don't have anything to drop!"},
     nullptr},
    {"shift_drop_does_nothing", KEY_D, SHIFT, [](KeysTest& t) { t.lists.entries = 3; }, {},
     NORMAL, {}, [](KeysTest& t) { EXPECT_TRUE(t.lists.built.empty()); }},

    // Inventory and bank.
    {"inventory_opens", KEY_V, NONE, [](KeysTest& t) { t.lists.entries = 1; }, {}, VIEW_INV,
     {"Rearranging inventory (use shift+arrow or shift+wheel to move an item) ..."},
     [](KeysTest& t) {
         // The inventory and the drop list both build "item 0", so the title and the mode are what
         // tell them apart. The bank builds "item 4".
         EXPECT_EQ(t.lists.title, "VIEW INVENTORY");
         EXPECT_EQ(t.lists.built, Strings{"item 0"});
         EXPECT_EQ(t.lists.move_clears, 1);
         EXPECT_EQ(t.client().trade_id, -1);
     }},
    {"bank_opens", KEY_V, SHIFT, [](KeysTest& t) { t.lists.entries = 1; }, {}, VIEW_BANK,
     {"Rearranging bank vault (use shift+arrow or shift+wheel to move an item) ..."},
     [](KeysTest& t) { EXPECT_EQ(t.lists.built, Strings{"item 4"}); }},
    {"empty_inventory", KEY_V, NONE, nothing, {}, NORMAL, {"You have nothing in your inventory."},
     nullptr},
    {"bank_not_yet_synced", KEY_V, SHIFT, nothing, {}, NORMAL,
     {"TIP: you need to go to the bank first to sync your bank account before you can sort it!"},
     nullptr},
    {"empty_synced_bank", KEY_V, SHIFT, [](KeysTest&) { bank_synced = true; }, {}, NORMAL,
     {"You have nothing in your bank vault."}, nullptr},

    // Ready equipment.
    {"ready_opens", KEY_W, NONE, [](KeysTest& t) { t.lists.entries = 2; }, {}, READY,
     {"Readying arms ..."},
     [](KeysTest& t) {
         // Plain W builds the narrower "ready" list, while SHIFT+W in the next row builds "item
         // 0", the same list as the inventory.
         EXPECT_EQ(t.lists.title, "READY");
         EXPECT_EQ(t.lists.built, Strings{"ready"});
         EXPECT_EQ(t.lists.opened_mode, 0);
     }},
    {"shift_ready_lists_everything", KEY_W, SHIFT, [](KeysTest& t) { t.lists.entries = 2; }, {},
     READY, {"Readying arms ..."},
     [](KeysTest& t) { EXPECT_EQ(t.lists.built, Strings{"item 0"}); }},
    {"nothing_to_equip", KEY_W, NONE, nothing, {}, NORMAL, {"You have nothing to equip."},
     nullptr},
    {"nothing_at_all_to_equip", KEY_W, SHIFT, nothing, {}, NORMAL,
     {"You have nothing at all to equip."}, nullptr},
    {"polymorphed_cannot_ready", KEY_W, NONE,
     [](KeysTest& t) {
         // The two entries rule out an empty list as the cause. The check that nothing was built
         // shows that the player's form is tested before the list is made.
         me.set_health(HN_POLYMORPHED, 1);
         t.lists.entries = 2;
     },
     {}, NORMAL, {"Must be in non-polymorphed form!"},
     [](KeysTest& t) { EXPECT_TRUE(t.lists.built.empty()); }},

    // The item prompts remember SHIFT for the direction question; an empty
    // prompt still opens, so that TAB can go on to the next one.
    {"shift_use_forces_direction", KEY_U, SHIFT, nothing, {}, FORCEUSEDIR,
     {"You have nothing to use in your inventory."},
     [](KeysTest& t) { EXPECT_TRUE(t.client().force_direction); }},
    {"use_opens_the_use_list", KEY_U, NONE, [](KeysTest& t) { t.lists.entries = 2; }, {}, USE,
     {"What would you like to use?"},
     [](KeysTest& t) { EXPECT_EQ(t.lists.built, Strings{"item 5"}); }},
    {"drink_waits_for_use_cooldown", KEY_P, SHIFT,
     [](KeysTest& t) { t.client().use_ready.ready = false; }, {}, NORMAL, {},
     [](KeysTest& t) { EXPECT_FALSE(t.client().force_direction); }},
    {"shift_read_needs_no_cooldown", KEY_R, SHIFT,
     [](KeysTest& t) { t.client().use_ready.ready = false; }, {}, FORCEUSEDIR,
     {"You don't have anything to read!"},
     [](KeysTest& t) { EXPECT_TRUE(t.client().force_direction); }},
    {"alt_eat_does_nothing", KEY_E, SHIFT_ALT, nothing, {}, NORMAL, {},
     [](KeysTest& t) { EXPECT_FALSE(t.client().force_direction); }},

    // Level up, after the server announced a level gain.
    {"alt_f2_levels_up", KEY_F2, ALT,
     [](KeysTest&) {
         // Without this flag the key does nothing, as the last row shows. The 2 points end up in
         // the expected text, where @levelup becomes "... You have 2 point(s) to distribute ...".
         level_up_pending = true;
         me.level_up_points = 2;
     },
     {}, LEVEL_UP, {"@levelup"},
     [](KeysTest& t) {
         // Opening the mode uses up the flag, so one gain opens it once. The bumps must all be 0,
         // since the player has not chosen a stat yet.
         EXPECT_FALSE(level_up_pending);
         for (int b : t.client().stat_bumps) EXPECT_EQ(b, 0);
     }},
    {"ctrl_f2_levels_up", KEY_F2, CTRL, [](KeysTest&) { level_up_pending = true; }, {}, LEVEL_UP,
     {"@levelup"}, nullptr},
    {"f2_alone_does_nothing", KEY_F2, NONE, [](KeysTest&) { level_up_pending = true; }, {}, NORMAL,
     {}, [](KeysTest&) { EXPECT_TRUE(level_up_pending); }},
    {"shift_alt_f2_does_nothing", KEY_F2, SHIFT_ALT, [](KeysTest&) { level_up_pending = true; },
     {}, NORMAL, {}, nullptr},
    {"alt_f2_without_a_level_gain", KEY_F2, ALT, nothing, {}, NORMAL, {}, nullptr},
};

// Texts a case can only name: they hold names from the data files.
std::string expand(const std::string& line) {
    // The marker must be the whole line. The names match the setup of
    // cursed_sword_keeps_the_bow_out: the bow is the item refused and the cursed sword the one
    // that is stuck.
    if (line == "@welded")
        return "You can't shoot your " + wl.get_full_name(Item(BOW)) + " because your " +
               wl.get_full_name(Item(SWORD | CURSED)) + " is welded to your hand!";
    // Reads the points at the moment of the call, so the result depends on the state the row has
    // set up.
    if (line == "@levelup")
        return string_printf("Press %c to bump %s, %c to bump %s, and %c to bump %s. You have %d "
                             "point(s) to distribute. Press ESC to cancel.",
                             sc.get_stat_key(1), sc.get_stat_name(1).c_str(), sc.get_stat_key(2),
                             sc.get_stat_name(2).c_str(), sc.get_stat_key(3),
                             sc.get_stat_name(3).c_str(), me.level_up_points);
    // The checksums are taken from items as it stands, so this must run after the setup has added
    // the sword. Taken earlier, they would describe a different list from the one the client
    // reports.
    if (line == "@checksums")
        return "B " + std::to_string(items.checksum(false)) + " " +
               std::to_string(items.checksum(true));
    // Other lines pass through unchanged, and so does a misspelt marker, which then shows up in
    // the failed comparison.
    return line;
}

TEST_P(CommandKeys, Run) {
    const CommandCase& c = GetParam();
    // Comes first because both the key press and the texts made by expand() depend on the state it
    // prepares.
    c.setup(*this);
    Strings expected_sent;
    for (const std::string& line : c.sent) expected_sent.push_back(expand(line));
    // The sent texts were expanded before this press, from the state the command is about to see.
    // The lists are compared whole, so an extra, missing or reordered message fails the row.
    EXPECT_EQ(command(c.scancode, c.mods.shift, c.mods.ctrl, c.mods.alt), expected_sent);
    EXPECT_EQ(gc_interface_mode, c.mode);
    // Expanded after the press, unlike the sent texts, so names and points are read from the state
    // that the command left behind.
    Strings expected_printed;
    for (const std::string& line : c.printed) expected_printed.push_back(expand(line));
    EXPECT_EQ(host.printed, expected_printed);
    // Runs last and may be nullptr, which makes an empty std::function that tests as false.
    if (c.check) c.check(*this);
}

// The last argument names each test after its row instead of its index, for example
// Play/CommandKeys.Run/hide, so one row can be picked with a filter and keeps its name when rows
// are moved.
INSTANTIATE_TEST_SUITE_P(Play, CommandKeys, ::testing::ValuesIn(COMMAND_CASES),
                         [](const ::testing::TestParamInfo<CommandCase>& i) {
                             return i.param.name;
                         });

// Presses SHIFT+Y four times and expects the kinds 1, 2, 3 and then 0, so the last press proves
// the wrap. Each kind is paired with its message by index.
TEST_F(KeysTest, TargetTypeCyclesThroughFourKinds) {
    const char* const lines[] = {"Targeting good creatures.", "Targeting evil creatures.",
                                 "Targeting party members.", "Targeting all creatures."};
    const int kinds[] = {1, 2, 3, 0};
    for (int i = 0; i < 4; ++i) {
        // The lines pile up between presses, so they are cleared to compare just the one of this
        // round. The redraw counters are not cleared and add up to 4 after the loop.
        host.printed.clear();
        // Set again in each round because the press resets it to -1. Otherwise only the first
        // round would show that the target is dropped.
        curr_target_id = 55;
        command(KEY_Y, true, false, false);
        EXPECT_EQ(host.printed, Strings{lines[i]});
        EXPECT_EQ(target_type, kinds[i]);
        // The choice is written to the settings as well as to the global.
        EXPECT_EQ(client_cfg.get_int("target_type"), kinds[i]);
        // The old target is dropped; nothing is drawn to take its place.
        EXPECT_EQ(curr_target_id, -1);
        EXPECT_TRUE(lists.crosshair);
        EXPECT_TRUE(client().target_switched);
    }
    EXPECT_EQ(host.view_redraws, 4);
    EXPECT_EQ(host.side_panel_redraws, 4);

    // A value from the settings file outside the four kinds still cycles.
    target_type = -7;
    command(KEY_Y, true, false, false);
    EXPECT_GE(target_type, 0);
    EXPECT_LT(target_type, 4);
}

// Works through the ALT and plain rows of Y, then the combinations. The presses build on each
// other, since both the lock and the crosshair are toggles.
TEST_F(KeysTest, CrosshairAndTargetLock) {
    curr_target_id = 42;
    command(KEY_Y, false, false, true);
    EXPECT_TRUE(target_locked);
    EXPECT_EQ(locked_target_id, 42);
    command(KEY_Y, false, false, true);
    EXPECT_FALSE(target_locked);
    EXPECT_EQ(host.printed, (Strings{"Target locked", "Target unlocked"}));

    host.printed.clear();
    // The clock moves on so that the next check can tell a time stamped by this press from one
    // left over from before.
    clock.now += 250;
    command(KEY_Y);
    EXPECT_TRUE(lists.crosshair);
    EXPECT_EQ(client().target_switch_time, clock.now);
    // Turning the crosshair on shows the targets once. The count stays at 1 when it is turned off,
    // so the second press must not show them again.
    EXPECT_EQ(lists.targets_shown, 1);
    command(KEY_Y);
    EXPECT_FALSE(lists.crosshair);
    EXPECT_EQ(lists.targets_shown, 1);
    EXPECT_EQ(host.printed, (Strings{"Crosshair on", "Crosshair off"}));

    // SHIFT and ALT together: the first row, the target kind, wins.
    host.printed.clear();
    command(KEY_Y, true, false, true);
    // The list holds just this one line. Had the ALT row acted as well, a line about the lock
    // would follow it.
    EXPECT_EQ(host.printed, Strings{"Targeting good creatures."});
    EXPECT_FALSE(target_locked);

    // CTRL takes the key away from all three rows.
    host.printed.clear();
    command(KEY_Y, true, true, false);
    command(KEY_Y, false, true, true);
    EXPECT_TRUE(host.printed.empty());
}

TEST_F(KeysTest, LevelUpOpensOncePerGain) {
    level_up_pending = true;
    // Through the normal mode, as typed.
    keys.alt = true;
    host.alt = true;
    client().key_scancode = KEY_F2;
    client().key_ascii = 0;
    // Allegro packs a key as the scancode in the high byte and the character in the low one. With
    // character 0 that is KEY_F2 * 256, so the three fields describe the same key.
    client().key_code = KEY_F2 * 256;
    do_normal_mode(client());
    EXPECT_EQ(gc_interface_mode, LEVEL_UP);
    // The mode is put back by hand, as if the player had left the level up prompt. The pending
    // gain is spent by then, so the second call must stay in NORMAL.
    gc_interface_mode = NORMAL;
    do_normal_mode(client());
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

TEST_F(KeysTest, RebindingMovesTheCommand) {
    // The message stays "G" because it belongs to the command and not to the key that is bound to
    // it.
    keymap.bindings[17].scancode = KEY_K;  // Get moves from G to K
    EXPECT_EQ(command(KEY_K, true), Strings{"G"});
    // Taking all has just used up this cooldown. Without the reset, the old key would send nothing
    // for that reason alone and the last check would prove nothing.
    client().get_ready.ready = true;
    EXPECT_EQ(command(KEY_G, true), Strings{});
}

}  // namespace
