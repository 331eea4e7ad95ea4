// The home game's title scene and the large figures beside the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/config_file.h"
#include "fake_intro_io.h"
#include "session/session_globals.h"
#include "session/title_scene.h"

namespace {

std::size_t count(const std::vector<std::string>& calls, const std::string& what) {
    return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), what));
}

TEST(TitleScene, StepsEveryTwentiethPassAndMovesEverySecondStep) {
    IntroWorld world;
    intro_state = INTRO_TITLE;
    FakeIntroIo io;
    io.home = true;
    // The hero and the two large figures, their frames, then the frames of
    // the scene's first step.
    io.randoms = {0, 0, 0, 1, 1, 3, 3, 3, 3, 3, 3};
    io.idle(19);
    FakeIntroIo::Values v;
    io.run(v);
    EXPECT_EQ(io.scene_tiles, 0);
    EXPECT_EQ(count(io.calls, "press enter"), 0u);

    IntroWorld again;
    intro_state = INTRO_TITLE;
    FakeIntroIo io2;
    io2.home = true;
    io2.randoms = {0, 0, 0, 1, 1, 3, 3, 3, 3, 3, 3};
    io2.idle(41);
    io2.run(v);
    EXPECT_EQ(io2.scene_tiles, 2 * TITLE_SCENE_W * TITLE_SCENE_H);
    // Move 0: six figures, the hero not yet on the strip; the plain pictures
    // (code up to 512) stand still.
    ASSERT_GE(io2.figures.size(), 6u);
    const std::vector<FakeIntroIo::Figure> first(io2.figures.begin(), io2.figures.begin() + 6);
    const struct {
        int x, y;
        std::int32_t code;
        int frame;
    } want[] = {{4, 2, 564, 3}, {3, 1, 556, 3}, {9, 2, 843, 3},
                {14, 2, 564, 3}, {15, 1, 556, 3}, {9, 0, 258, 0}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(first[i].x, want[i].x) << i;
        EXPECT_EQ(first[i].y, want[i].y) << i;
        EXPECT_EQ(first[i].code, want[i].code) << i;
        EXPECT_EQ(first[i].frame, want[i].frame) << i;
    }
    // Move 1, at the second step: the hero at (4, 4) with the object in his
    // hand, then the others.
    ASSERT_GE(io2.figures.size(), 8u);
    EXPECT_EQ(io2.figures[6].code, hero_codes[0]);
    EXPECT_EQ(io2.figures[6].x, 4);
    EXPECT_EQ(io2.figures[6].y, 4);
    EXPECT_TRUE(io2.figures[7].held);
    EXPECT_EQ(io2.figures[7].code, 27);
    // The strip is shown with every step and on every pass once drawn:
    // passes 21 to 42 (the last one finds the window closed).
    EXPECT_EQ(count(io2.calls, "press enter"), 2u + 22u);
}

TEST(TitleScene, PathsFollowTheirStretches) {
    const struct {
        int figure, move, x, y;
    } cells[] = {
        {0, 0, 0, 0},  {0, 1, 4, 4},   {0, 12, 6, 2},  {0, 36, 0, 0},  {0, 47, 6, 2},
        {1, 51, 5, 2}, {2, 50, 4, 2},  {2, 51, 3, 1},  {3, 47, 11, 2}, {9, 31, 14, 1},
        {9, 51, 0, 0}, {-1, 0, 0, 0},  {10, 0, 0, 0},  {0, 52, 0, 0},
    };
    for (const auto& c : cells) {
        const SceneCell s = title_scene_cell(c.figure, c.move);
        EXPECT_EQ(s.x, c.x) << c.figure << "/" << c.move;
        EXPECT_EQ(s.y, c.y) << c.figure << "/" << c.move;
    }
}

TEST(TitleScene, AnyKeyOrClickOpensTheMenu) {
    const struct {
        const char* what;
        std::function<void(FakeIntroIo&)> script;
        int want_state;
    } cases[] = {
        {"a key", [](FakeIntroIo& io) { io.keys("z"); }, INTRO_MENU},
        {"a click", [](FakeIntroIo& io) { io.click(1, 1); }, INTRO_MENU},
        {"a right click", [](FakeIntroIo& io) { io.click(1, 1, 2); }, INTRO_MENU},
        {"the button held only",
         [](FakeIntroIo& io) {
             io.passes.push_back(Pass{0, 1, 1, 1});
             io.passes.push_back(Pass{0, 1, 1, 1});
         },
         INTRO_TITLE},
    };
    for (const auto& c : cases) {
        IntroWorld world;
        intro_state = INTRO_TITLE;
        FakeIntroIo io;
        io.home = true;
        c.script(io);
        FakeIntroIo::Values v;
        EXPECT_EQ(io.run(v), INTRO_QUIT) << c.what;
        EXPECT_TRUE(io.ran_out) << c.what;
        EXPECT_EQ(intro_state, c.want_state) << c.what;
        EXPECT_EQ(io.menu_draws > 0, c.want_state == INTRO_MENU) << c.what;
    }
}

TEST(TitleScene, LargeFiguresOnlyInTheHomeGameAndChosenOncePerRun) {
    for (bool home : {false, true}) {
        IntroWorld world;
        FakeIntroIo io;
        io.home = home;
        io.randoms = {0, 3, 5};
        io.idle(2);
        FakeIntroIo::Values v;
        io.run(v);
        if (!home) {
            EXPECT_TRUE(io.large_codes.empty());
            continue;
        }
        ASSERT_EQ(io.large_codes.size() % 2, 0u);  // two a pass
        ASSERT_FALSE(io.large_codes.empty());
        EXPECT_EQ(io.large_codes[0], left_figure_codes[3]);
        EXPECT_EQ(io.large_codes[1], right_figure_codes[5]);

        // A later call of the same run keeps them.
        FakeIntroIo later;
        later.home = true;
        later.randoms = {1, 1, 1};
        later.idle(1);
        disconnected = false;
        later.run(v);
        ASSERT_FALSE(later.large_codes.empty());
        EXPECT_EQ(later.large_codes[0], left_figure_codes[3]);
    }
}

TEST(TitleScene, ClosingTheWindowDuringTheSceneStoresNothing) {
    IntroWorld world;
    client_cfg.set_int("savepasswd", 1);
    intro_state = INTRO_TITLE;
    FakeIntroIo io;
    io.home = true;
    io.idle(25);
    FakeIntroIo::Values v;
    v.account = "acct";
    EXPECT_EQ(io.run(v), INTRO_QUIT);
    EXPECT_TRUE(io.ran_out);
    EXPECT_FALSE(client_cfg.has("account"));
    EXPECT_FALSE(client_cfg.has("name"));
    EXPECT_TRUE(saved_password.empty());
}

}  // namespace
