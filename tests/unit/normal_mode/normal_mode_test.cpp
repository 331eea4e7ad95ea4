// Keys typed in play: bound spells and items, F10, the panel keys and the
// character keys.
#include <allegro.h>

#include <functional>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "client/interface_mode.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "tests/support/play_fixture.h"
#include "state/health_state.h"
#include "state/player.h"

namespace {

constexpr int SPELL = 3;
constexpr int TORCH = 0x1a1;
constexpr int SLOT_OF_1 = 1;   // the digit 1
constexpr int SLOT_OF_F1 = 10;

struct SpellKeyCase {
    const char* name;
    int scancode;
    std::function<void(PlayTest&)> setup;
    // last_spell and queued_spell afterwards; "@" stands for the bound
    // spell's text (the spell table is loaded only when the tests start).
    std::string last_spell;
    // A text here means the spell was held back, so the test then expects nothing sent even if
    // last_spell is set.
    std::string queued;
    int queued_dx;
    // What the key printed: a bound item that is not carried says so.
    std::vector<std::string> printed = {};
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test beside the one PlayTest already has.
class SpellKeys : public PlayTest, public ::testing::WithParamInterface<SpellKeyCase> {};

std::string expand(const std::string& s) { return s == "@" ? spells.get_spell_str(SPELL) : s; }

const SpellKeyCase SPELL_KEY_CASES[] = {
    {"bound_spell_casts", KEY_1,
     [](PlayTest&) {
         me.set_spell_bind(SLOT_OF_1, SPELL);
         me.dm = true;  // no class, knowledge or cost in the way
     },
     "@", "", 0},
    {"cooldown_queues_when_asked", KEY_1,
     [](PlayTest& t) {
         me.set_spell_bind(SLOT_OF_1, SPELL);
         t.client().cast_ready.ready = false;
         client_cfg.set_int("spell_queueing", 1);
     },
     "", "@", 999},
    {"cooldown_without_queueing_does_nothing", KEY_1,
     [](PlayTest& t) {
         me.set_spell_bind(SLOT_OF_1, SPELL);
         // The row does not set spell_queueing, so it relies on the option being off when the test
         // starts.
         t.client().cast_ready.ready = false;
     },
     "", "", 0},
    {"bound_item_wins_over_the_spell", KEY_1,
     [](PlayTest&) {
         me.set_spell_bind(SLOT_OF_1, SPELL);
         // The item takes the key although it is not carried: its message is printed and the spell
         // in the same slot is not tried as a fallback.
         me.set_item_bind(SLOT_OF_1, Item(TORCH));
     },
     "", "", 0, {"You don't have a torch to use/equip!"}},
    {"shift_f1_skips_item_and_spell", KEY_F1,
     [](PlayTest& t) {
         me.set_spell_bind(SLOT_OF_F1, SPELL);
         me.set_item_bind(SLOT_OF_F1, Item(TORCH));
         // The empty printed list matters here: the torch is not carried, so reaching the item
         // binding would have printed the message of the row above.
         t.keys.shift = true;
     },
     "", "", 0},
    {"invalid_spell_number_falls_through", KEY_1,
     [](PlayTest&) { me.set_spell_bind(SLOT_OF_1, 4000); }, "", "", 0},
    {"control_keeps_bindings_out", KEY_1,
     [](PlayTest& t) {
         me.set_spell_bind(SLOT_OF_1, SPELL);
         t.keys.ctrl = true;
     },
     "", "", 0},
    {"asleep_player_casts_nothing", KEY_1,
     [](PlayTest&) {
         me.set_spell_bind(SLOT_OF_1, SPELL);
         me.set_health(HN_ASLEEP, 5);
     },
     "", "", 0},
    {"f10_repeats_the_last_spell", KEY_F10,
     [](PlayTest& t) {
         t.client().last_spell = "storm";
         t.client().cast_ready.ready = false;
         client_cfg.set_int("spell_queueing", 1);
     },
     "storm", "storm", 999},
    {"f10_without_a_last_spell", KEY_F10,
     [](PlayTest& t) {
         // Queueing is open as in the row above, so the empty queue comes from the missing last
         // spell and not from the cooldown.
         t.client().cast_ready.ready = false;
         client_cfg.set_int("spell_queueing", 1);
     },
     "", "", 0},
};

TEST_P(SpellKeys, CastOrQueue) {
    const SpellKeyCase& c = GetParam();
    c.setup(*this);
    client().repeat_use = true;
    // Only the cast made at once reaches the server.
    const bool cast = !c.last_spell.empty() && c.queued.empty();
    // The 3 is SPELL written out, so both must change together. Only bound_spell_casts has a
    // last_spell and no queued text; f10_repeats_the_last_spell has both and expects no command.
    const std::vector<std::string> sent =
        cast ? std::vector<std::string>{"M 3 1"} : std::vector<std::string>{};
    EXPECT_EQ(type(c.scancode, 0), sent);
    EXPECT_EQ(client().last_spell, expand(c.last_spell));
    EXPECT_EQ(queued_spell, expand(c.queued));
    EXPECT_EQ(client().queued_dx, c.queued_dx);
    // A cast switches the repeats off.
    if (!c.last_spell.empty() && c.queued.empty()) {
        EXPECT_FALSE(client().repeat_use);
    }
    std::vector<std::string> printed = c.printed;
    if (cast) printed.push_back("Spell/ability: " + spells.get_full_spell_name(SPELL, false));
    EXPECT_EQ(keys.printed, printed);
}

INSTANTIATE_TEST_SUITE_P(NormalMode, SpellKeys, ::testing::ValuesIn(SPELL_KEY_CASES),
                         [](const ::testing::TestParamInfo<SpellKeyCase>& i) {
                             return i.param.name;
                         });

TEST_F(PlayTest, BuyKeySendsBothChecksums) {
    // With an item listed the two checksums can differ; were they equal, a swapped order would go
    // unnoticed.
    items.add(Item(TORCH), 2, 0, false);
    const std::string expected = "b " + std::to_string(items.checksum(false)) + " " +
                                 std::to_string(items.checksum(true));
    EXPECT_EQ(type(KEY_B, 'b'), std::vector<std::string>{expected});
    EXPECT_FALSE(client().get_ready.ready);
    EXPECT_EQ(type(KEY_B, 'b'), std::vector<std::string>{});  // the get cooldown
    client().get_ready.ready = true;
    // With SHIFT the same key asks for the bank list instead.
    keys.shift = true;
    // Only the leading letter differs: "b 12 34" becomes "B 12 34". The checksums computed above
    // still hold because the item list has not changed.
    EXPECT_EQ(type(KEY_B, 'B'), std::vector<std::string>{"B" + expected.substr(1)});
}

TEST_F(PlayTest, StatsKeyPages) {
    struct {
        bool shift, ctrl, alt;
        // Running totals, not counts per step, so the steps depend on their order. The ALT step
        // moves no counter; its mark sends the next plain press to the first page, where turns
        // stays at 2 and first becomes 1, and the press after that turns again, to 3.
        int turns, back, first, minimap;
    } steps[] = {
        {false, false, false, 1, 0, 0, 0},  // next page
        {true, false, false, 2, 1, 0, 0},   // previous page
        {false, true, false, 2, 1, 0, 1},   // minimap size
        {false, false, true, 2, 1, 0, 1},   // mark the reset
        {false, false, false, 2, 1, 1, 1},  // back to the first page
        {false, false, false, 3, 1, 1, 1},  // the mark is used up
    };
    for (const auto& s : steps) {
        keys.shift = s.shift;
        keys.ctrl = s.ctrl;
        keys.alt = s.alt;
        type(KEY_Z, 'z');
        EXPECT_EQ(play.page_turns, s.turns);
        EXPECT_EQ(play.pages_back, s.back);
        EXPECT_EQ(play.first_pages, s.first);
        EXPECT_EQ(play.minimap_toggles, s.minimap);
    }
}

TEST_F(PlayTest, MapKeyAndSeeThroughToggle) {
    type(KEY_M, 'm');
    EXPECT_EQ(keys.map_views, 1);
    keys.alt = true;
    keys.held = {KEY_V};
    type(KEY_V, 0);
    EXPECT_FALSE(me.dm_xray);  // players have no see-through
    // ALT and the held key stay as they were, so the changed result comes from dm alone.
    me.dm = true;
    type(KEY_V, 0);
    EXPECT_TRUE(me.dm_xray);
}

TEST_F(PlayTest, EscapeSpaceAndHelp) {
    // With a repeat running, the first ESC only stops it; the help line needs a second press.
    client().repeat_cast = true;
    type(KEY_ESC, 27);
    EXPECT_TRUE(keys.printed.empty());
    EXPECT_FALSE(client().repeat_cast);
    type(KEY_ESC, 27);
    // The hex escape ends at the P, which is no hex digit; a text starting with a letter from A to
    // F would be swallowed into it.
    EXPECT_EQ(keys.printed, std::vector<std::string>{"Help: \x09Press F12 for menu."});

    EXPECT_EQ(type(KEY_SPACE, ' '), std::vector<std::string>{"^ k 3"});
    EXPECT_EQ(play.scroll_stops, 1);
    EXPECT_EQ(type(KEY_SPACE, ' '), std::vector<std::string>{});  // the space cooldown

    type(KEY_SLASH, '?');
    EXPECT_EQ(gc_interface_mode, HELP);
    EXPECT_EQ(play.help_opened, 1);
    // back() because the ESC help line is still first in the list.
    EXPECT_EQ(keys.printed.back(), "Viewing help ... press ESC when done.");
}

}  // namespace
