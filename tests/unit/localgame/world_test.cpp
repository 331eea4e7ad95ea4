/*
 * Feeds a World the texts for steps, attacks, casts and looks, and compares the reply, the log
 * text and the positions left behind. The fixture builds the demo level that each test starts a
 * World from. Position replies are taken apart again by read_position, and creature lists are
 * compared with a copy that the caller keeps and passes back in. Some tests give every case a new
 * World, while the attack test runs its cases on one, so the order of its rows matters. Wandering
 * is driven by fixed random seeds, so a failure repeats.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/packed_number.h"
#include "core/text.h"
#include "data/tiles.h"
#include "tools/localserver/view.h"
#include "tools/localserver/world.h"

namespace {

// The level is a member, so it is built in the constructor, before SetUp loads the tile data. load
// returns something true on failure, and the ASSERT in SetUp then keeps the test body from
// running.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(tiledata.load(TESK_TEST_DATA_DIR)); }
    DemoLevel level = build_demo_level();
};

// The position part of a view message: x, y, level and token.
struct Position {
    int x, y, z, token;
};
// Takes the part after the last \x1e, which must be "R" and four more fields. Any other shape
// returns false and leaves p as it was. The coordinates are packed numbers, but the token is plain
// decimal.
bool read_position(const std::string& view, Position& p) {
    const std::size_t r = view.rfind('\x1e');
    if (r == std::string::npos) return false;
    std::vector<std::string> f;
    split(view.substr(r + 1), " ", f);
    if (f.size() != 5 || f[0] != "R") return false;
    p = {unpack_number(f[1]), unpack_number(f[2]), unpack_number(f[3]), string_to_int(f[4])};
    return true;
}

TEST_F(WorldTest, AnswersSteps) {
    const ViewObject door = level.view_objects[0];
    // A move reads "m", the target x, y and level, the cell the client says it left, and an
    // optional token. In "m 21 20 10 20 20 7" the target is 21,20 on level 10, from 20,20, with
    // token 7. The "two cells at once" row claims to come from 21,20 while the world stands at
    // 20,20, so the step is judged by the world's own position.
    struct Case {
        const char* what;
        int from_x, from_y;
        std::string move;
        MoveResult result;
        int end_x, end_y;
    } cases[] = {
        {"a step east", 20, 20, "m 21 20 10 20 20 7", MoveResult::CONFIRMED, 21, 20},
        {"a diagonal step", 20, 20, "m 19 19 10 20 20 8", MoveResult::CONFIRMED, 19, 19},
        {"into the west wall", 1, 5, "m 0 5 10 1 5 3", MoveResult::BLOCKED, 1, 5},
        {"into the pond", 23, 8, "m 24 8 10 23 8 3", MoveResult::BLOCKED, 23, 8},
        {"onto the golem", 14, 16, "m 15 16 10 14 16 3", MoveResult::BLOCKED, 14, 16},
        {"through the door", door.x, door.y + 1,
         string_printf("m %d %d 10 %d %d 4", door.x, door.y, door.x, door.y + 1),
         MoveResult::CONFIRMED, door.x, door.y},
        {"two cells at once", 20, 20, "m 22 20 10 21 20 5", MoveResult::CORRECTED, 20, 20},
        {"on another level", 20, 20, "m 21 20 3 20 20 5", MoveResult::CORRECTED, 20, 20},
        {"standing, no token", 20, 20, "m 20 20 10 20 20", MoveResult::CONFIRMED, 20, 20},
        {"too few numbers", 20, 20, "m 21 20 10", MoveResult::UNREADABLE, 20, 20},
        {"not numbers", 20, 20, "m a b c d e f", MoveResult::UNREADABLE, 20, 20},
        {"a number too large", 20, 20, "m 99999999999 20 10 20 20 1", MoveResult::CORRECTED, 20,
         20},
    };
    for (const Case& c : cases) {
        // A new World per case keeps a confirmed step from shifting the start of the next one.
        World w(level);
        w.x = c.from_x;
        w.y = c.from_y;
        const MoveAnswer a = w.move(c.move);
        ASSERT_EQ(a.result, c.result) << c.what << ": " << a.log;
        EXPECT_EQ(w.x, c.end_x) << c.what;
        EXPECT_EQ(w.y, c.end_y) << c.what;
        // An unreadable move gets no reply at all, unlike a corrected one, so there is nothing
        // further to parse.
        if (c.result == MoveResult::UNREADABLE) {
            EXPECT_TRUE(a.replies.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(a.replies.size(), 1u) << c.what;
        const std::string& r = a.replies[0];
        if (c.result == MoveResult::CONFIRMED) {
            Position p{};
            ASSERT_TRUE(read_position(r, p)) << c.what;
            EXPECT_EQ(p.x, c.end_x) << c.what;
            EXPECT_EQ(p.y, c.end_y) << c.what;
            EXPECT_EQ(p.z, DEMO_LEVEL) << c.what;
            std::vector<std::string> f;
            split(c.move, " ", f);
            // With a token the move splits into 7 fields, "m" and six numbers, and the last must
            // come back unchanged. Without one there are 6 fields and the reply carries 0.
            EXPECT_EQ(p.token, f.size() == 7 ? string_to_int(f[6]) : 0) << c.what << ": the echo";
        } else {
            // Refusals come back as an "m" message. The starting 9s are values that kind must not
            // end up with; facing and sound are parsed just to prove that all six numbers are
            // there.
            int kind = 9, x = 0, y = 0, z = 0, sound = 9;
            short facing = 0;
            ASSERT_EQ(std::sscanf(r.c_str(), "m %d %d %d %d %hd %d", &kind, &x, &y, &z, &facing,
                                  &sound),
                      6)
                << c.what;
            // The first number tells the two refusals apart: 0 for a blocked step, -1 for a
            // correction. Both carry the position the world still holds.
            EXPECT_EQ(kind, c.result == MoveResult::BLOCKED ? 0 : -1) << c.what;
            EXPECT_EQ(x, c.end_x) << c.what;
            EXPECT_EQ(y, c.end_y) << c.what;
            EXPECT_EQ(z, DEMO_LEVEL) << c.what;
        }
    }
}

TEST_F(WorldTest, ViewCarriesTheCreaturesAndTheDoor) {
    World w(level);
    const std::string view = view_message(w, 0);
    std::vector<std::string> parts;
    split(view, "\x1e", parts);
    // One part per creature and per object, plus two that the count in the "F" header leaves out:
    // the header itself and one more.
    ASSERT_EQ(parts.size(), 2 + w.creatures.size() + level.view_objects.size());
    EXPECT_EQ(parts[0], "F" + std::to_string(parts.size() - 2));
    std::vector<std::string> f;
    split(parts[1], " ", f);
    ASSERT_EQ(f.size(), 6u);
    EXPECT_EQ(unpack_number(f[0]), w.creatures[0].id);
    EXPECT_EQ(static_cast<unsigned>(unpack_number(f[1])), w.creatures[0].code);
    EXPECT_EQ(unpack_number(f[2]), w.creatures[0].x);
    // Several values share this word: the low 4 bits hold the light plus 2, the next 7 the health,
    // the next 3 the alignment. Light 0, health 100 and alignment 2 give 2 + 100 * 16 + 2 * 2048 =
    // 5698.
    const int word = unpack_number(f[4]);
    EXPECT_EQ((word & 15) - 2, 0) << "light";
    EXPECT_EQ((word >> 4) & 127, 100) << "health";
    EXPECT_EQ((word >> 11) & 7, 2) << "alignment n";
    // Objects follow the creatures, so after the header and all creatures this index is the first
    // object, the door.
    split(parts[1 + w.creatures.size()], " ", f);
    EXPECT_EQ(unpack_number(f[0]), -1) << "the door is a plain object";
    EXPECT_EQ(static_cast<unsigned>(unpack_number(f[1])), DOOR_CODE);
}

// The client's list of creatures in view follows the world: what changed
// since the list was last brought in step, and nothing more.
TEST_F(WorldTest, CreatureListFollowsTheView) {
    // From the start (20,20) the mule (30,22) is out of sight; the others
    // are listed in the world's order.
    const std::vector<std::string> start = {
        "p 2",
        "p 1 100 16 100 15 16 10 0 0 0 1",
        "p 1 103 11 100 19 18 10 0 0 0 1",
        "p 1 104 12 100 18 18 10 0 0 0 1",
        "p 1 102 16 100 19 20 10 0 0 0 1",
    };
    {
        World w(level);
        std::vector<ListedCreature> listed;
        // The true argument lists everything afresh behind a leading "p 2"; without it the call
        // sends just the differences from listed and brings listed up to date.
        EXPECT_EQ(creature_list_updates(w, listed, true), start);
        EXPECT_TRUE(creature_list_updates(w, listed).empty()) << "nothing changed";
        w.y = 21;
        EXPECT_TRUE(creature_list_updates(w, listed).empty()) << "a step that changes nobody's sight";
        EXPECT_EQ(creature_list_updates(w, listed, true), start) << "a new arrival lists all again";
    }
    // An index into w.creatures, not an id. The creature with id 102 is the last of the five, so
    // pop_back in the final row removes the same one.
    const int sparring = 4;
    struct Case {
        const char* what;
        // Runs after the list was brought in step, so the messages show this change alone. Seen
        // from x 20, the mule at 29 is in sight and at 30 it is not; from x 25 the golem at 15
        // drops out, again at ten cells. Removals come before additions.
        std::function<void(World&)> change;
        std::vector<std::string> messages;
    } cases[] = {
        {"a blow at the sparring golem", [&](World& w) { w.strike(sparring, 4, 1, 0, "1a2", "attack on"); },
         {"p 1 102 16 90 19 20 10 0 0 0 1"}},
        {"the sparring golem destroyed stands whole again at the end of the list",
         [&](World& w) { w.strike(sparring, 4, 10, 0, "1a2", "attack on"); },
         {"p 0 102", "p 1 102 16 100 19 20 10 0 0 0 1"}},
        {"the golem wanders a step", [](World& w) { w.creatures[0].x = 14; },
         {"p 1 100 16 100 14 16 10 0 0 0 1"}},
        {"the mule wanders into sight", [](World& w) { w.creatures[1].x = 29; },
         {"p 1 101 4a2 100 29 22 10 0 0 0 1"}},
        {"the character goes east: the golem out of sight, the mule in it",
         [](World& w) { w.x = 25; }, {"p 0 100", "p 1 101 4a2 100 30 22 10 0 0 0 1"}},
        {"the character goes north out of everyone's sight", [](World& w) { w.y = 5; },
         {"p 0 100", "p 0 103", "p 0 104", "p 0 102"}},
        {"a creature gone from the world", [](World& w) { w.creatures.pop_back(); }, {"p 0 102"}},
    };
    for (const Case& c : cases) {
        World w(level);
        std::vector<ListedCreature> listed;
        creature_list_updates(w, listed, true);
        c.change(w);
        EXPECT_EQ(creature_list_updates(w, listed), c.messages) << c.what;
        EXPECT_TRUE(creature_list_updates(w, listed).empty()) << c.what << ": sent once";
    }
}

TEST_F(WorldTest, AnswersMeleeAttacks) {
    struct Case {
        const char* what;
        // "a n" is a blow and "a r" a shot, followed by the target's x, y, level and id. Blows
        // reach the neighbouring cells; a shot six cells off on both axes is answered, one nine
        // cells off is not.
        std::string attack;
        std::string reply;  // "" for none
    } cases[] = {
        {"the sparring golem west of the start", "a n 19 20 10 102 812 0 1a2",
         "A 2 4 102 0 Sparring_golem 19 20 10 0 x 1a2 0 10 0 100 90 0 !"},
        {"a second blow takes another tenth", "a n 19 20 10 102 300 0 1a2",
         "A 2 4 102 0 Sparring_golem 19 20 10 0 x 1a2 0 10 0 100 80 0 !"},
        {"an empty cell beside", "a n 21 21 10 0 300 0 1a2", "A 3 0 0 0 - 21 21 10 0 x 1a2 0 10 0 100 0 0 !"},
        {"a weapon text that is no item", "a n 21 21 10 0 300 0 %s%n",
         "A 3 0 0 0 - 21 21 10 0 x 1a2 0 10 0 100 0 0 !"},
        {"the golem out of reach", "a n 15 16 10 100 300 0 1a2", ""},
        {"the player's own cell", "a n 20 20 10 0 300 0 1a2", ""},
        {"on another level", "a n 19 20 3 102 300 0 1a2", ""},
        {"a number too large", "a n 99999999999 20 10 102 300 0 1a2", ""},
        {"unreadable", "a n x y z", ""},
        {"a shot at the golem", "a r 19 20 10 102 300 0 1a3 1a4",
         "A 2 4 102 0 Sparring_golem 19 20 10 0 x 1a3 0 10 0 100 70 0 !"},
        {"a shot at an empty cell far off", "a r 26 14 10 -1 300 1 1a3 1a4",
         "A 3 0 0 0 - 26 14 10 0 x 1a3 0 10 0 100 0 0 !"},
        {"a shot beyond its range", "a r 29 20 10 -1 300 0 1a3 1a4", ""},
    };
    // One World for all rows, so damage adds up: two blows and a shot take the golem from 100 to
    // 90, 80 and 70. Moving or adding a row that hits it changes the health expected further down.
    World w(level);
    for (const Case& c : cases) {
        const AttackAnswer a = w.attack(c.attack);
        EXPECT_EQ(a.reply, c.reply) << c.what;
        // A refused attack has no reply but must still leave a line in the log.
        EXPECT_FALSE(a.log.empty()) << c.what;
    }
    // The tenth blow destroys the golem, which stands whole again.
    for (int i = 0; i < 6; ++i) w.attack("a n 19 20 10 102 300 0 1a2");
    EXPECT_EQ(w.attack("a n 19 20 10 102 300 0 1a2").reply,
              "A 1 4 102 0 Sparring_golem 19 20 10 0 x 1a2 32 10 0 100 100 0 !");
    EXPECT_EQ(w.attack("a n 19 20 10 102 300 0 1a2").reply,
              "A 2 4 102 0 Sparring_golem 19 20 10 0 x 1a2 0 10 0 100 90 0 !");
}

TEST_F(WorldTest, AnswersCastsWithTheSpellsEvent) {
    struct Case {
        const char* what;
        // The spell number, then a flag that is 0 when the cast failed, then optionally the
        // target's cell, id and one more number. Without a target the event lands on the caster's
        // own cell, 20,20. A partly given or non-numeric target makes the whole cast unreadable.
        std::string cast;
        std::string reply;  // "" for none
        std::string log;
    } cases[] = {
        {"a spell at the caster", "M 3 1", "E 1 20 20 1 3 -1 -1 10", "cast of spell 3"},
        {"a spell at the golem", "M 1 1 19 20 102 250", "E 1 19 20 1 1 -1 -1 10",
         "cast of spell 1 at 19,20 on Sparring_golem"},
        {"out of reach", "M 1 1 40 20 -1 250", "", "cast of spell 1 at 40,20 out of reach"},
        {"spoilt by the roll", "M 2 0", "", "cast of spell 2 spoilt"},
        {"not enough power", "M -1 0", "", "a cast refused: not enough power"},
        {"unreadable", "M 3", "", "unreadable cast [M 3]"},
        {"a number that is no number", "M 3 1 x 2 3 4", "", "unreadable cast [M 3 1 x 2 3 4]"},
    };
    World w(level);
    for (const Case& c : cases) {
        const AttackAnswer a = w.cast(c.cast);
        EXPECT_EQ(a.reply, c.reply) << c.what;
        EXPECT_EQ(a.log, c.log) << c.what;
    }
}

TEST_F(WorldTest, TheSparringGolemStaysInItsCell) {
    World w(level);
    std::mt19937 random(5);
    for (int i = 0; i < 500; ++i) w.wander(random);
    // The sparring golem is the last creature in the list; the id check guards against the order
    // changing.
    const Creature& c = w.creatures.back();
    EXPECT_EQ(c.id, SPARRING_ID);
    EXPECT_EQ(c.x, 19);
    EXPECT_EQ(c.y, 20);
}

TEST_F(WorldTest, LookNamesWhatStandsAtTheCell) {
    World w(level);
    w.x = 20;
    w.y = 20;
    // A look needs exactly three numbers: two, four or letters give an empty answer. The player
    // and creatures are named before the ground they stand on.
    struct {
        const char* look;
        const char* seen;
    } cases[] = {{"s 21 20 0", "You see open ground."}, {"s 0 5 0", "You see a wall."},
                 {"s 20 20 2", "You see yourself."},    {"s 15 16 0", "You see a creature."},
                 {"s 21 20", ""},                       {"s a b c", ""},
                 {"s 21 20 0 9", ""}};
    for (const auto& c : cases) EXPECT_EQ(w.look(c.look), c.seen) << c.look;
}

TEST_F(WorldTest, PackedNumbersReadBack) {
    // Negative values matter because -1 travels as the id of plain objects, and 5698 is the
    // creature word made of light 0, health 100 and alignment 2.
    for (int v : {0, 1, 221, 222, 5698, 49283, 1000000, -1, -2, -300})
        EXPECT_EQ(unpack_number(pack_number(v)), v) << v;
}

TEST_F(WorldTest, CreaturesWanderInsideTheirBoxesOnOpenGround) {
    World w(level);
    std::mt19937 random(3);
    int moves = 0;
    for (int i = 0; i < 2000; ++i) {
        // wander returns how many creatures moved. The positions are checked after every call,
        // since a creature could leave its box and be back by the end.
        moves += w.wander(random);
        for (const Creature& c : w.creatures) {
            ASSERT_GE(c.x, c.box_x1);
            ASSERT_LE(c.x, c.box_x2);
            ASSERT_GE(c.y, c.box_y1);
            ASSERT_LE(c.y, c.box_y2);
            ASSERT_TRUE(level.map.notblocked(c.x, c.y, false)) << c.name;
            ASSERT_FALSE(c.x == w.x && c.y == w.y) << c.name << " walked onto the player";
        }
        ASSERT_FALSE(w.creatures[0].x == w.creatures[1].x && w.creatures[0].y == w.creatures[1].y);
    }
    // Without a lower bound the test would also pass if nobody ever moved.
    EXPECT_GT(moves, 500);
}

}  // namespace
