#include "core/options.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

#include "core/config_file.h"

namespace {

class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override { client_cfg.values.clear(); }
    void TearDown() override { client_cfg.values.clear(); }
};

TEST_F(OptionsTest, EmptySettingsTurnOnExactlyTheInvertedSwitches) {
    const unsigned on[] = {0, 2, 6, 7, 9, 12, 13, 14, 17, 18, 21, 23, 25};
    for (unsigned n = 0; n < OPT_MAX_OPTS; ++n) {
        bool expected = std::find(std::begin(on), std::end(on), n) != std::end(on);
        EXPECT_EQ(options.get(n), expected) << n;
        EXPECT_EQ(option_info(n)->inverted, expected) << n;
    }
    EXPECT_FALSE(options.get(OPT_MAX_OPTS));
    EXPECT_FALSE(options.get(~0u));
}

TEST_F(OptionsTest, ToggleWritesTheKeyInMemory) {
    options.toggle(OPT_HEALTH_BAR);
    EXPECT_EQ(client_cfg.get_string("hide_bar"), "1");
    EXPECT_FALSE(options.get(OPT_HEALTH_BAR));
    options.toggle(OPT_HEALTH_BAR);
    EXPECT_EQ(client_cfg.get_string("hide_bar"), "0");
    EXPECT_TRUE(options.get(OPT_HEALTH_BAR));

    options.toggle(OPT_CHAT_LOG);
    EXPECT_TRUE(options.get(OPT_CHAT_LOG));
    EXPECT_EQ(client_cfg.get_string("log_chat"), "1");

    auto before = client_cfg.values;
    options.toggle(OPT_MAX_OPTS);
    EXPECT_EQ(client_cfg.values, before);
}

TEST_F(OptionsTest, ValuesReadAsIntegers) {
    struct Case { const char* value; bool health_bar; bool music; };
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
    EXPECT_EQ(option_info(32)->menu_letter, 'T');
    EXPECT_EQ(option_info(OPT_MAX_OPTS), nullptr);
}

}  // namespace
