// F9 to F11 and their repeat modes, the spell-word binding keys, the
// message scroll and screenshot keys, the repeats the main loop drives and
// the spell queue.
#include <allegro.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/movement.h"
#include "core/config_file.h"
#include "core/text.h"
#include "data/item_list.h"
#include "display/display.h"
#include "keys_fixture.h"
#include "state/health_state.h"
#include "state/player.h"

namespace {

using Strings = std::vector<std::string>;

// Item codes as the client holds them; the cases need only that the two differ and that neither is
// the empty item 0 that SetUp puts into repeat_item.
constexpr unsigned TORCH = 0x1a1;
constexpr unsigned SWORD = 0x1a2;
// Scancode in the high part, character in the low byte: the layout that the fixture's scancode *
// 256 also follows, there with a character of 0.
constexpr int KEYPAD_6 = KEY_6_PAD * 256 + '6';

// The repeat modes as one word: u, c, m for use, cast, make; "-" none.
std::string repeats(const GameClient& c) {
    // The letters go in a fixed order and all three modes are looked at, so an expected "u" also
    // proves that cast and make are off.
    std::string s;
    if (c.repeat_use) s += 'u';
    if (c.repeat_cast) s += 'c';
    if (c.repeat_make) s += 'm';
    return s.empty() ? "-" : s;
}

// One press of a function key. The modes and the printed lines are compared whole, so an empty
// printed list asserts that the key stayed silent.
struct RepeatCase {
    const char* name;
    int scancode;
    bool shift;
    std::function<void(KeysTest&)> setup;
    std::string repeats_after;
    Strings printed;
};

void PrintTo(const RepeatCase& c, std::ostream* os) { *os << c.name; }

class RepeatKeys : public KeysTest, public ::testing::WithParamInterface<RepeatCase> {};

// The made item is a global and not a field of the client, hence the unused parameter.
// KeysTest::SetUp puts it back to Item(0), so each case that needs one has to call this.
void make_item_known(KeysTest&) { repeat_item = Item(SWORD); }

// Each case that switches a mode on starts with another mode set, which shows that they replace
// each other: repeat make on, then SHIFT+F10, must give "c" and not "cm".
const RepeatCase REPEAT_CASES[] = {
    {"shift_f9_repeats_use", KEY_F9, true, [](KeysTest& t) { t.client().repeat_make = true; }, "u",
     {"Repeat use on."}},
    {"shift_f10_repeats_cast", KEY_F10, true, [](KeysTest& t) { t.client().repeat_make = true; },
     "c", {"Repeat cast on."}},
    // While repeat use is on, F9 and F10 with SHIFT leave everything as it is.
    {"shift_f10_while_repeating_use", KEY_F10, true,
     [](KeysTest& t) { t.client().repeat_use = true; }, "u", {}},
    {"shift_f11_repeats_make", KEY_F11, true,
     [](KeysTest& t) {
         make_item_known(t);
         t.client().repeat_cast = true;
     },
     "m", {"Repeat make on."}},
    {"shift_f11_without_a_made_item", KEY_F11, true, [](KeysTest&) {}, "-", {}},
    {"shift_f11_as_werewolf", KEY_F11, true,
     [](KeysTest& t) {
         // The item is made known first so that the form alone can refuse the key. Without this
         // the case would pass for the same reason as the one with no made item.
         make_item_known(t);
         me.set_health(HN_WEREWOLF_FORM, 1);
     },
     "-", {}},
    {"shift_f11_polymorphed", KEY_F11, true,
     [](KeysTest& t) {
         // Known for the same reason as in the werewolf case.
         make_item_known(t);
         me.set_health(HN_POLYMORPHED, 1);
     },
     "-", {}},
    {"shift_f9_in_the_stocks", KEY_F9, true, [](KeysTest&) { me.set_health(HN_IN_STOCKS, 1); },
     "-", {}},
    {"shift_f12_is_no_repeat_key", KEY_F12, true, [](KeysTest&) {}, "-", {}},
};

TEST_P(RepeatKeys, Switch) {
    const RepeatCase& c = GetParam();
    c.setup(*this);
    // Switching a mode is local to the client: no message may go out, whether the key is taken or
    // refused.
    EXPECT_EQ(function(c.scancode, c.shift), Strings{});
    EXPECT_EQ(repeats(client()), c.repeats_after);
    EXPECT_EQ(host.printed, c.printed);
}

INSTANTIATE_TEST_SUITE_P(Play, RepeatKeys, ::testing::ValuesIn(REPEAT_CASES),
                         [](const ::testing::TestParamInfo<RepeatCase>& i) {
                             return i.param.name;
                         });

struct UseAgainCase {
    const char* name;
    std::function<void(KeysTest&)> setup;
    // Whether the press starts the use cooldown. A missing item still does: "item_gone" prints its
    // line and yet expects true here.
    bool use_restarted;
    Strings printed;
    int target_x, target_y;  // the cell used at; 0 0 when none
};

void PrintTo(const UseAgainCase& c, std::ostream* os) { *os << c.name; }

class UseAgain : public KeysTest, public ::testing::WithParamInterface<UseAgainCase> {};

const UseAgainCase USE_AGAIN_CASES[] = {
    {"in_the_last_direction",
     [](KeysTest& t) {
         items.add(Item(TORCH), 1, 0, false);
         t.client().last_used_item = Item(TORCH);
         // The expected targets count from cell (5, 5): keypad 6 adds one to x and gives 6, 5,
         // while direction 0 in the next case stays at 5, 5.
         t.client().last_use_dir = KEYPAD_6;
     },
     true, {}, 6, 5},
    {"at_the_own_cell",
     [](KeysTest& t) {
         items.add(Item(TORCH), 1, 0, false);
         t.client().last_used_item = Item(TORCH);
         t.client().last_use_dir = 0;
     },
     true, {}, 5, 5},
    {"item_gone",
     [](KeysTest& t) { t.client().last_used_item = Item(TORCH); }, true,
     {"You no longer have that item!"}, 0, 0},
    {"nothing_used_yet", [](KeysTest&) {}, false, {}, 0, 0},
    {"use_cooldown",
     [](KeysTest& t) {
         // The torch is not put into the inventory. As the cooldown is already running, readiness
         // reads false either way; it is the empty printed list that proves the press stopped
         // early, since a use that went on would report the missing item.
         t.client().last_used_item = Item(TORCH);
         t.client().use_ready.ready = false;
     },
     false, {}, 0, 0},
    {"dead", [](KeysTest& t) {
         t.client().last_used_item = Item(TORCH);
         me.hp = 0;
     },
     false, {}, 0, 0},
    {"in_the_stocks", [](KeysTest& t) {
         t.client().last_used_item = Item(TORCH);
         me.set_health(HN_IN_STOCKS, 1);
     },
     false, {}, 0, 0},
};

TEST_P(UseAgain, F9) {
    const UseAgainCase& c = GetParam();
    c.setup(*this);
    // Sampled after setup, because one case clears it there. A ready client that restarts the use
    // goes from true to false; one that was not ready stays false.
    const bool was_ready = client().use_ready.ready;
    function(KEY_F9);
    EXPECT_EQ(client().use_ready.ready, was_ready && !c.use_restarted);
    EXPECT_EQ(host.printed, c.printed);
    EXPECT_EQ(client().use_target_x, c.target_x);
    EXPECT_EQ(client().use_target_y, c.target_y);
}

// Takes the same table through the main loop's repeat instead of the key. Just the cooldown is
// compared, and one case differs from F9.
TEST_P(UseAgain, RepeatUseEveryPass) {
    const UseAgainCase& c = GetParam();
    c.setup(*this);
    client().repeat_use = true;
    const bool was_ready = client().use_ready.ready;
    client().do_auto_repeat();
    // The stocks stop the F9 key, not the repeat.
    const bool restarted = c.use_restarted || std::string(c.name) == "in_the_stocks";
    EXPECT_EQ(client().use_ready.ready, was_ready && !restarted);
}

INSTANTIATE_TEST_SUITE_P(Play, UseAgain, ::testing::ValuesIn(USE_AGAIN_CASES),
                         [](const ::testing::TestParamInfo<UseAgainCase>& i) {
                             return i.param.name;
                         });

TEST_F(KeysTest, RepeatUseWaitsForDirectionKeysAndPlayModes) {
    items.add(Item(TORCH), 1, 0, false);
    client().last_used_item = Item(TORCH);
    client().repeat_use = true;
    keys.held = {KEY_UP};
    host.held = {KEY_UP};
    client().do_auto_repeat();
    // A cooldown that is still ready is the sign that no use took place.
    EXPECT_TRUE(client().use_ready.ready);

    host.held.clear();
    // With the arrow released the interface mode alone decides: READY holds the repeat back, CHAT
    // further down lets it through.
    gc_interface_mode = READY;
    client().do_auto_repeat();
    EXPECT_TRUE(client().use_ready.ready);

    gc_interface_mode = CHAT;
    client().do_auto_repeat();
    EXPECT_FALSE(client().use_ready.ready);
}

TEST_F(KeysTest, MakeAgain) {
    repeat_item = Item(SWORD);
    function(KEY_F11);
    EXPECT_FALSE(client().make_ready.ready);

    // A step forgets the made item, so F11 has nothing left to make.
    client().make_ready.ready = true;
    host.held = {KEY_RIGHT};
    client().handle_play_input();
    stack.take();
    host.held.clear();
    function(KEY_F11);
    // Ready was set by hand before the step, so finding it still true shows that this second F11
    // made nothing.
    EXPECT_TRUE(client().make_ready.ready);
}

TEST_F(KeysTest, RepeatMakeAndWerewolfForm) {
    repeat_item = Item(SWORD);
    client().repeat_make = true;
    client().do_auto_repeat();
    EXPECT_FALSE(client().make_ready.ready);
    // A make starts the cooldown but leaves the mode on, so that later passes can go on making.
    EXPECT_TRUE(client().repeat_make);

    // Made ready again so that the form, and not the cooldown from the first pass, is what stops
    // the next make.
    client().make_ready.ready = true;
    me.set_health(HN_WEREWOLF_FORM, 1);
    client().do_auto_repeat();
    // The form does more than skip the pass: it switches the mode off, so returning to human shape
    // does not resume the making.
    EXPECT_EQ(repeats(client()), "-");
    EXPECT_TRUE(client().make_ready.ready);
    // Making at the key is refused in that form too.
    function(KEY_F11);
    EXPECT_TRUE(client().make_ready.ready);
}

TEST_F(KeysTest, SpellWordBindingKeys) {
    struct {
        int scancode;
        bool shift;
        bool words;
        // Digits give their own number and the function keys go on from 10, so F8 is 10 + 7 = 17.
        // F9 lies past the end and binds nothing.
        int slot;  // bind_slot afterwards; 0 when untouched
    } cases[] = {
        {KEY_1, true, true, 1},   {KEY_9, true, true, 9},     {KEY_F1, true, true, 10},
        {KEY_F8, true, true, 17}, {KEY_F9, true, true, 0},    {KEY_1_PAD, true, true, 0},
        {KEY_A, true, true, 0},   {KEY_3, false, true, 0},    {KEY_3, true, false, 0},
    };
    for (const auto& c : cases) {
        // Cleared in each round, or an untouched slot would still show the case before: after F8
        // leaves 17, F9 has to read 0.
        client().bind_slot = 0;
        common_cfg.set_int("cast_with_words", c.words ? 1 : 0);
        function(c.scancode, c.shift);
        EXPECT_EQ(client().bind_slot, c.slot) << "scancode " << c.scancode;
    }
    me.hp = 0;
    function(KEY_2, true);
    EXPECT_EQ(client().bind_slot, 0);
}

TEST_F(KeysTest, MessageScrollKeys) {
    for (int i = 0; i < 40; ++i) d.post_text(string_printf("line %d", i));
    const int page = d.msg_lines;
    // The steps run on one display, each from where the last one left it. END drops from two pages
    // to 0, and PGDN at 0 stays there and does not go negative.
    struct {
        int scancode;
        int scroll;
    } steps[] = {{KEY_PGUP, page}, {KEY_PGUP, 2 * page}, {KEY_PGDN, page}, {KEY_PGUP, 2 * page},
                 {KEY_END, 0},     {KEY_PGDN, 0}};
    for (const auto& s : steps) {
        function(s.scancode);
        EXPECT_EQ(d.msg_scroll, s.scroll);
    }
}

TEST_F(KeysTest, ScreenshotKeyUsesTheUseCooldown) {
    function(KEY_PRTSCR);
    EXPECT_EQ(host.screenshots, 1);
    // The screenshot shares its cooldown with using items, so the second press, made while it
    // runs, leaves the count at 1.
    EXPECT_FALSE(client().use_ready.ready);
    function(KEY_PRTSCR);
    EXPECT_EQ(host.screenshots, 1);
}

TEST_F(KeysTest, QueuedSpellWaitsForTheCastCooldown) {
    queued_spell = "flame";
    client().queued_dx = 999;
    client().cast_ready.ready = false;
    client().cast_queued_spell();
    // A call during the cooldown changes nothing: the name stays queued for a later pass and is
    // not yet the last spell.
    EXPECT_EQ(queued_spell, "flame");
    EXPECT_EQ(client().last_spell, "");

    client().cast_ready.ready = true;
    client().cast_queued_spell();
    // Casting moves the name out of the queue into last_spell, which is why the queue must be
    // empty after one cast.
    EXPECT_EQ(queued_spell, "");
    EXPECT_EQ(client().last_spell, "flame");

    // Nothing queued: the last spell stays.
    client().cast_queued_spell();
    EXPECT_EQ(client().last_spell, "flame");
}

}  // namespace
