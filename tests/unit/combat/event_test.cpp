// Events at a cell and their end: what is added to the event and missile
// lists, which sounds play at which distance, the seam of a wrapping level,
// and messages that must change nothing.
#include <string>
#include <vector>

#include "tests/support/world_fixture.h"
#include "combat_fixture.h"
#include "data/item_list.h"
#include "session/combat_messages.h"
#include "session/message_handlers.h"
#include "state/cmap.h"
#include "state/player.h"

namespace {

using Lines = std::vector<std::string>;

// ME has to be the id of the fixture's player, since the own-event rows depend on it. The helper
// test at the end shows 5 as the owner of what the player posts.
constexpr int ME = 5, OTHER = 77;

// Builds the message in the order it is sent: owner, x, y, type, value, second cell, level. The
// rows that event_rows() gives have another order, with the level after y and type and value last.
// A second cell of -1, -1 means there is none.
std::string event(int owner, int x, int y, int type, int value, int x2 = -1, int y2 = -1,
                  int level = 1) {
    return "E " + std::to_string(owner) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(type) + " " + std::to_string(value) + " " + std::to_string(x2) + " " +
           std::to_string(y2) + " " + std::to_string(level);
}

// The player stands at (10, 10); the view reaches 10 cells.
constexpr int NEAR = 12, FAR = 30;

TEST_F(CombatTest, EventSoundsByTypeOwnerAndDistance) {
    struct Case {
        const char* what;
        std::string message;
        Lines sounds;
    };
    // NEAR is 2 cells from the player and FAR is 20, twice the reach of the view. Types 3, 4 and 5
    // sound at any distance. Types 0, 2, 8, 16 and 23 are silent when the player owns them, except
    // that a hit with value 1 sounds for its owner too, while value 2 silences a hit from someone
    // else. For type 12 a near second cell is enough.
    const Case cases[] = {
        {"someone's step", event(OTHER, NEAR, 10, 0, 0), {"scaled 2"}},
        {"own step", event(ME, NEAR, 10, 0, 0), {}},
        {"far step", event(OTHER, FAR, 10, 0, 0), {}},
        {"spell", event(OTHER, NEAR, 10, 1, 7), {"spell 7"}},
        {"own spell", event(ME, NEAR, 10, 1, 7), {"spell 7"}},
        {"far spell", event(OTHER, FAR, 10, 1, 7), {}},
        {"hit", event(OTHER, NEAR, 10, 2, 0), {"scaled 0"}},
        {"own hit", event(ME, NEAR, 10, 2, 0), {}},
        {"own hit with value 1", event(ME, NEAR, 10, 2, 1), {"scaled 0"}},
        {"hit with value 2", event(OTHER, NEAR, 10, 2, 2), {}},
        {"flagged hit", event(OTHER, NEAR, 10, 10, 0), {"scaled 0"}},
        {"far critical hit", event(OTHER, FAR, 10, 25, 0), {}},
        {"type 3 at any distance", event(OTHER, FAR, 10, 3, 0), {"scaled 1"}},
        {"type 4 at any distance", event(ME, FAR, 10, 4, 0), {"scaled 9"}},
        {"far earthquake", event(OTHER, FAR, 10, 5, 0), {"scaled 9"}},
        {"own 7", event(ME, NEAR, 10, 7, 0), {"scaled 29"}},
        {"8", event(OTHER, NEAR, 10, 8, 0), {"scaled 18"}},
        {"own 8", event(ME, NEAR, 10, 8, 0), {}},
        {"9", event(OTHER, NEAR, 10, 9, 0), {"scaled 28"}},
        {"12", event(ME, NEAR, 10, 12, 0), {"scaled 19"}},
        {"far 12", event(ME, FAR, 10, 12, 0), {}},
        {"far 12 ending near", event(ME, FAR, 10, 12, 0, NEAR, 11), {"scaled 19"}},
        {"13", event(ME, NEAR, 10, 13, 0), {"scaled 20"}},
        {"14", event(OTHER, NEAR, 10, 14, 0), {"scaled 8"}},
        {"15", event(OTHER, NEAR, 10, 15, 0), {"scaled 5"}},
        {"16", event(OTHER, NEAR, 10, 16, 0), {"scaled 17"}},
        {"own 16", event(ME, NEAR, 10, 16, 0), {}},
        {"17", event(ME, NEAR, 10, 17, 0), {"scaled 21"}},
        {"18", event(ME, NEAR, 10, 18, 0), {"scaled 22"}},
        {"19", event(ME, NEAR, 10, 19, 0), {"scaled 22"}},
        {"22", event(ME, NEAR, 10, 22, 0), {"scaled 23"}},
        {"23", event(OTHER, NEAR, 10, 23, 0), {"scaled 10"}},
        {"own 23", event(ME, NEAR, 10, 23, 0), {}},
        {"24", event(ME, NEAR, 10, 24, 0), {"scaled 27"}},
        {"26", event(ME, NEAR, 10, 26, 0), {"scaled 30"}},
        {"29", event(ME, NEAR, 10, 29, 0), {"scaled 33"}},
        {"11", event(OTHER, NEAR, 10, 11, 0), {}},
        {"20", event(OTHER, NEAR, 10, 20, 0), {}},
        {"21", event(OTHER, NEAR, 10, 21, 0), {}},
        {"27", event(OTHER, NEAR, 10, 27, 0), {}},
        {"28", event(OTHER, NEAR, 10, 28, 0), {}},
    };
    for (const Case& c : cases) {
        SetUp();
        receive_event(c.message);
        EXPECT_EQ(host.sounds, c.sounds) << c.what;
        // The event is stored whether or not it makes a sound, so silent rows still show that the
        // message was accepted.
        EXPECT_EQ(g_events.count, 1) << c.what;
    }
}

// Distance decides about the text and not the sound: the table above has the far earthquake
// sounding as well, but the far one here prints no line.
TEST_F(CombatTest, EarthquakeIsAnnouncedWhenHeard) {
    receive_event(event(OTHER, NEAR, 10, 5, 0));
    EXPECT_EQ(host.printed, Lines{"EARTHQUAKE!"});
    EXPECT_EQ(host.sounds, Lines{"scaled 9"});
    clear_records();
    receive_event(event(OTHER, FAR, 10, 5, 0));
    EXPECT_TRUE(host.printed.empty());
}

TEST_F(CombatTest, MissilesFlyFromCellsThePlayerSees) {
    struct Case {
        const char* what;
        std::string message;
        Lines missiles;
        Lines sounds;
    };
    // The starting cell has to be seen: (21, 10) is 11 cells away, one past the reach, and gives
    // no missile although it flies to a cell in view. Value 6 adds a second missile with the same
    // ends and value 5. The player's own missile is left out at value 0, but shown and heard at
    // value 2.
    const Case cases[] = {
        {"someone's missile", event(OTHER, 12, 10, 6, 3, 14, 10), {"12 10 14 10 3"}, {}},
        {"own missile of value 0", event(ME, 12, 10, 6, 0, 14, 10), {}, {}},
        {"own thrown missile", event(ME, 11, 10, 6, 2, 14, 10), {"11 10 14 10 2"}, {"scaled 14"}},
        {"returning missile", event(OTHER, 12, 10, 6, 6, 14, 10),
         {"12 10 14 10 6", "12 10 14 10 5"}, {}},
        {"behind the wall", event(OTHER, 10, 4, 6, 3, 14, 4), {}, {}},
        {"out of range", event(OTHER, 21, 10, 6, 3, 14, 10), {}, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        std::vector<std::string> rows(30, std::string(40, '.'));
        // Row 7 is wall over the full width, so from (10, 10) the player cannot see the start at
        // (10, 4), though it is just 6 cells away.
        rows[7] = std::string(40, '#');
        draw_level(cmap, rows);
        receive_event(c.message);
        EXPECT_EQ(missile_rows(), c.missiles) << c.what;
        EXPECT_EQ(host.sounds, c.sounds) << c.what;
        // A missile that is not drawn still leaves its event in the list.
        EXPECT_EQ(g_events.count, 1) << c.what;
    }
}

TEST_F(CombatTest, EventsComeToThePlayersSideOfTheSeam) {
    struct Case {
        bool wrapping;
        int player_x, x, x2;
        int placed_x, placed_x2;
    };
    // The level is 250 cells wide, so with the player at 2 a cell at 248 is nearer as 248 - 250 =
    // -2, and with the player at 247 a cell at 1 becomes 251. The second cell follows the first
    // one, not the player: with the player at 125, x = 0 stays and 249 becomes -1, though 249 is
    // only 124 cells from the player. A second cell sent as -1 is none and must not be moved.
    const Case cases[] = {
        {true, 2, 248, -1, -2, -1},    {true, 2, 248, 249, -2, -1},
        {true, 2, 3, 247, 3, -3},      {true, 2, 248, 1, -2, 1},
        {true, 247, 1, 2, 251, 252},   {true, 247, 1, -1, 251, -1},
        {true, 125, 0, 250 - 1, 0, -1}, {true, 100, 20, 30, 20, 30},
        {false, 2, 248, 249, 248, 249},
    };
    for (const Case& c : cases) {
        SetUp();
        open_level(250, 20, c.wrapping, c.player_x, 10);
        // Type 28 makes no sound, and y2 is -1 together with x2, so that a missing second cell is
        // missing in both coordinates.
        receive_event(event(OTHER, c.x, 10, 28, 3, c.x2, c.x2 < 0 ? -1 : 10));
        ASSERT_EQ(g_events.count, 1);
        EXPECT_EQ(g_events.head->x, c.placed_x) << c.player_x << " " << c.x << " " << c.x2;
        // The event keeps the x of its second cell in b.
        EXPECT_EQ(g_events.head->b, c.placed_x2) << c.player_x << " " << c.x << " " << c.x2;
    }
}

TEST_F(CombatTest, UnreadableOrForeignEventsAddNothing) {
    // Each message fails for one reason: fields missing, another level, a type outside 0 to 29, a
    // cell outside the level, a second cell far outside it, text after the last field, or a number
    // too large to read. A bad message has to be dropped whole, before it adds an event or a
    // missile or starts a sound.
    const std::string cases[] = {
        "E",
        "E 77 12 10 2 0 -1 -1",
        event(OTHER, 12, 10, 2, 0, -1, -1, 2),
        event(OTHER, 12, 10, 30, 0),
        event(OTHER, 12, 10, -1, 0),
        event(OTHER, 250, 10, 2, 0),
        event(OTHER, 12, -2, 2, 0),
        event(OTHER, 12, 10, 6, 3, 12, 1000000),
        "E 77 12 10 2 0 -1 -1 x",
        "E 77 12 10 99999999999999999999 0 -1 -1 1",
    };
    for (const std::string& m : cases) {
        receive_event(m);
        EXPECT_EQ(g_events.count, 0) << m;
        EXPECT_EQ(g_missiles.count, 0) << m;
        EXPECT_TRUE(host.sounds.empty()) << m;
    }
}

// The three events share their cells and level and differ in type or value, so a removal that
// compared too little would take the wrong one.
TEST_F(CombatTest, EventRemovalTakesTheMatchingEvent) {
    receive_event(event(OTHER, 12, 10, 1, 7, 13, 11));
    receive_event(event(OTHER, 12, 10, 1, 8, 13, 11));
    receive_event(event(OTHER, 12, 10, 3, 7, 13, 11));
    clear_records();
    struct Case {
        std::string message;
        Lines left;
        Lines sounds;
    };
    // After the leading 1 a removal names the second cell, then type and value; the first cell is
    // not sent. Type 1 stops the sound of its value even when no event matches, as the row with 9
    // shows. A removal without the value does nothing, and type 3 goes without a stop.
    const Case cases[] = {
        {"e 1 13 11 1 9", {"77 12 10 1 13 11 1 7", "77 12 10 1 13 11 1 8", "77 12 10 1 13 11 3 7"},
         {"stop 9"}},
        {"e 1 13 11 1", {"77 12 10 1 13 11 1 7", "77 12 10 1 13 11 1 8", "77 12 10 1 13 11 3 7"},
         {}},
        {"e 1 13 11 1 8", {"77 12 10 1 13 11 1 7", "77 12 10 1 13 11 3 7"}, {"stop 8"}},
        {"e 1 13 11 3 7", {"77 12 10 1 13 11 1 7"}, {}},
        {"e", {"77 12 10 1 13 11 1 7"}, {}},
    };
    // There is no SetUp() here: the rows work on one list in order, and each expects what the
    // earlier removals left. Only the recorded sounds start afresh.
    for (const Case& c : cases) {
        host.sounds.clear();
        receive_event_removal(c.message);
        EXPECT_EQ(event_rows(), c.left) << c.message;
        EXPECT_EQ(host.sounds, c.sounds) << c.message;
    }
}

// The player event carries the player's cell twice, as first and second cell; a cell event has no
// second cell. The flag picks the type: 0 gives 2, 8 gives 10 and 16 gives 25.
TEST_F(CombatTest, PlayerEventHelpersPostOnThePlayersCell) {
    add_player_event(12);
    add_cell_event(14, 9, 0, 3);
    add_cell_event(14, 9, 8, 3);
    add_cell_event(14, 9, 16, 3);
    EXPECT_EQ(event_rows(), (Lines{"5 10 10 1 10 10 12 0", "5 14 9 1 -1 -1 2 3",
                                   "5 14 9 1 -1 -1 10 3", "5 14 9 1 -1 -1 25 3"}));
}

}  // namespace
