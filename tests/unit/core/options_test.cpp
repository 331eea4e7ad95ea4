/*
 * Checks the option switches and the settings behind them. Each switch has a number, and
 * option_info gives its key, menu letter, label and whether its sense is inverted. Reading a
 * switch takes the key from the global client_cfg as an integer, and an inverted switch is on
 * while that value is zero; toggling writes "0" or "1" back under the same key. Since all switches
 * share client_cfg, the fixture empties it around each test.
 */
#include "core/options.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "core/config_file.h"

namespace {

class OptionsTest : public ::testing::Test {
protected:
    // The tests count on missing keys, so values left by other code in the same program must go
    // first; the clearing afterwards keeps these values from leaking out.
    void SetUp() override { client_cfg.values.clear(); }
    void TearDown() override { client_cfg.values.clear(); }
};

TEST_F(OptionsTest, EmptySettingsTurnOnExactlyTheInvertedSwitches) {
    // Written out by number instead of taken from option_info, so that a wrong inverted flag
    // cannot confirm itself.
    const unsigned on[] = {0, 2, 6, 7, 9, 12, 13, 14, 17, 18, 21, 23, 25};
    for (unsigned n = 0; n < OPT_MAX_OPTS; ++n) {
        bool expected = std::find(std::begin(on), std::end(on), n) != std::end(on);
        EXPECT_EQ(options.get(n), expected) << n;
        EXPECT_EQ(option_info(n)->inverted, expected) << n;
    }
    EXPECT_FALSE(options.get(OPT_MAX_OPTS));
    // The largest unsigned value, which is also what -1 turns into when passed as a switch number.
    EXPECT_FALSE(options.get(~0u));
}

TEST_F(OptionsTest, ToggleWritesTheKeyInMemory) {
    // The health bar is on by default and its key says "hide", so switching it off stores "1". The
    // second toggle stores "0"; it does not remove the key.
    options.toggle(OPT_HEALTH_BAR);
    EXPECT_EQ(client_cfg.get_string("hide_bar"), "1");
    EXPECT_FALSE(options.get(OPT_HEALTH_BAR));
    options.toggle(OPT_HEALTH_BAR);
    EXPECT_EQ(client_cfg.get_string("hide_bar"), "0");
    EXPECT_TRUE(options.get(OPT_HEALTH_BAR));

    options.toggle(OPT_CHAT_LOG);
    EXPECT_TRUE(options.get(OPT_CHAT_LOG));
    EXPECT_EQ(client_cfg.get_string("log_chat"), "1");

    // A copy of the whole map, to prove that a number past the end adds or changes no key.
    auto before = client_cfg.values;
    options.toggle(OPT_MAX_OPTS);
    EXPECT_EQ(client_cfg.values, before);
}

TEST_F(OptionsTest, ValuesReadAsIntegers) {
    struct Case { const char* value; bool health_bar; bool music; };
    // The same text goes to an inverted and a plain switch, so the two columns are always
    // opposites. Any number other than 0 counts as set: "2" and "-1" hide the bar and turn the
    // music on.
    const Case cases[] = {
        {"yes", true, false},  // "yes" reads as 0
        {"2", false, true},
        {"0", true, false},
        {"", true, false},
        {"-1", false, true},
    };
    for (const Case& c : cases) {
        client_cfg.set_string("hide_bar", c.value);
        client_cfg.set_string("music", c.value);
        EXPECT_EQ(options.get(OPT_HEALTH_BAR), c.health_bar) << c.value;
        EXPECT_EQ(options.get(OPT_MUSIC), c.music) << c.value;
    }
}

TEST(OptionInfo, DescribesEverySwitchWithUniqueKeysAndLetters) {
    // A set drops duplicates, so its size reaches the number of switches only if no two share a
    // key or a letter. Upper and lower case letters count as different, and the menu needs both.
    std::set<std::string> keys;
    std::set<char> letters;
    for (unsigned n = 0; n < OPT_MAX_OPTS; ++n) {
        keys.insert(option_info(n)->key);
        letters.insert(option_info(n)->menu_letter);
    }
    EXPECT_EQ(keys.size(), static_cast<std::size_t>(OPT_MAX_OPTS));
    EXPECT_EQ(letters.size(), static_cast<std::size_t>(OPT_MAX_OPTS));
    EXPECT_STREQ(option_info(OPT_INV_START_WITH_SEARCH)->label,
                 "Inventory /search by default (except when equipping)");
    // 32 is the last valid number; the next one, OPT_MAX_OPTS, has no description and gives a null
    // pointer.
    EXPECT_EQ(option_info(32)->menu_letter, 'T');
    EXPECT_EQ(option_info(OPT_MAX_OPTS), nullptr);
}

// Every switch as the options menu and the settings know it.
TEST_F(OptionsTest, EverySwitchHasItsKeyLetterLabelAndSense) {
    // A second, independent copy of the option table. A new switch needs a row here, at the
    // position of its number.
    struct Row {
        unsigned n;
        const char* key;
        bool inverted;
        char letter;
        const char* label;
    } rows[] = {
        {OPT_HEALTH_BAR, "hide_bar", true, 'a', "Health bar"},
        {OPT_MUSIC, "music", false, 'b', "Music"},
        {OPT_COMBAT_MESSAGES, "hide_combat_messages", true, 'c', "Combat messages"},
        {OPT_LIGHTING, "old_lighting", false, 'p', "Old Lighting"},
        {OPT_FULLSCREEN, "fullscreen", false, 'q', "Fullscreen"},
        {OPT_SHOW_THREAT, "show_threat", false, 'd', "Show threat"},
        {OPT_MOUSE, "disable_mouse", true, 'e', "Mouse movement"},
        {OPT_QUAKE, "dont_show_quake", true, 'r', "Earthquake FX"},
        {OPT_FPS, "fps", false, 'f', "FPS"},
        {OPT_BLOCK_MESSAGES, "no_block_msg", true, 'g', "Block messages"},
        {OPT_SMOOTH_SCROLLING, "smooth_scrolling", false, 's', "Smooth scrolling"},
        {OPT_SWAP_GET_KEYS, "swap_get_keys", false, 'h', "Swap GET keys"},
        {OPT_SHADOWS, "no_shadows", true, 't', "Wall shadows"},
        {OPT_SPLAT_NUMBERS, "no_splat_numbers", true, 'u', "Splat numbers"},
        {OPT_FPS_LIMITER, "no_fps_limit", true, 'v', "FPS Limiter"},
        {OPT_SMOOTH_SCALING, "smooth_scaling", false, 'w', "Smooth scaling (64x64 tiles only)"},
        {OPT_FAT_CROSSHAIR, "large_crosshair", false, 'i', "Larger crosshair (requires restart)"},
        {OPT_ATTACK_ANIMATIONS, "no_attack_anims", true, 'x', "Attack animations"},
        {OPT_GREY_AREAS, "disable_grey_areas", true, 'y', "Show visited areas in grey"},
        {OPT_CHAT_LOG, "log_chat", false, 'j', "Log chat to msglog.txt"},
        {OPT_INV_START_WITH_SEARCH, "inv_search", false, 'k',
         "Inventory /search by default (except when equipping)"},
        {OPT_SPELL_COOLOFF, "hide_spell_cooloff", true, 'l', "Spell/ability cooloff bar"},
        {OPT_TILES32, "tiles32", false, 'z', "Use 32x32 tiles if available"},
        {OPT_BACKGROUND_SOUNDS, "no_background_sounds", true, 'm', "Background sounds"},
        {OPT_SPELL_QUEUEING, "spell_queueing", false, 'n', "Spell queueing"},
        {OPT_HOTBAR, "disable_hotbar", true, 'o', "Hotbar"},
        {OPT_HOTBAR_TOP, "hotbar_top", false, 'A', "Hotbar at top of screen"},
        {OPT_COMMAND_HOTBAR, "command_hotbar", false, 'P', "Command Hotbar"},
        {OPT_RIGHT_CLICK_CONTEXT, "right_click_context", false, 'B', "Right click get/look/etc"},
        {OPT_REMOVE_BORDER, "remove_border", false, 'Q', "Remove border (unfinished/experimental)"},
        {OPT_DISABLE_HELP_MESSAGES, "disable_help_messages", false, 'R', "Disable help messages"},
        {OPT_LARGE_MESSAGE_FONT, "large_message_font", false, 'S', "Large message box font"},
        {OPT_LARGE_STATBOX, "large_statbox", false, 'T', "Large statbox"},
    };
    // Must stop the test on a mismatch, because the loop below runs to OPT_MAX_OPTS and would read
    // past a shorter table.
    ASSERT_EQ(sizeof rows / sizeof rows[0], static_cast<std::size_t>(OPT_MAX_OPTS));
    for (unsigned i = 0; i < OPT_MAX_OPTS; ++i) {
        const Row& r = rows[i];
        // Adds the key to every failure message of this round, since the checks themselves do not
        // say which row they belong to.
        SCOPED_TRACE(r.key);
        // The rows have to stand in the order of the numbers, without gaps or repeats.
        EXPECT_EQ(r.n, i);
        const OptionInfo* info = option_info(r.n);
        // Stops here on null, as the next checks go through the pointer.
        ASSERT_NE(info, nullptr);
        EXPECT_STREQ(info->key, r.key);
        EXPECT_EQ(info->inverted, r.inverted);
        EXPECT_EQ(info->menu_letter, r.letter);
        EXPECT_STREQ(info->label, r.label);
        // The switch reads its own key, in its own sense, and toggles it.
        client_cfg.values.clear();
        // With no key stored, the switch shows its default. For "hide_bar" the round goes: missing
        // is on, 1 is off, the toggle stores "0" and it is on, the next toggle stores "1".
        EXPECT_EQ(options.get(r.n), r.inverted);
        client_cfg.set_int(r.key, 1);
        EXPECT_EQ(options.get(r.n), !r.inverted);
        options.toggle(r.n);
        EXPECT_EQ(client_cfg.get_string(r.key), "0");
        EXPECT_EQ(options.get(r.n), r.inverted);
        options.toggle(r.n);
        EXPECT_EQ(client_cfg.get_string(r.key), "1");
        // Holds only because the map was emptied at the start of this round.
        EXPECT_EQ(client_cfg.values.size(), 1u);  // no other key touched
    }
}

}  // namespace
