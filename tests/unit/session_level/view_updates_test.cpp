// The view and position messages: objects in view, the confirmed position
// and ping, move corrections, creature positions, tiles and object names.
#include <string>
#include <vector>

#include "core/config_file.h"
#include "core/options.h"
#include "data/item_list.h"
#include "display/display.h"
#include "session/message_handlers.h"
#include "session/play_state.h"
#include "session/view_updates.h"
#include "tests/support/session_fixture.h"
#include "state/cmap.h"
#include "state/fov_list.h"
#include "state/ids.h"
#include "state/player.h"

namespace {

// Held as a string and not a char, so that "F0" + SEP joins text; adding a char to a literal would
// move the pointer instead.
const std::string SEP(1, VIEW_SEPARATOR);

// Builds the packed word that decode_fov_word takes apart: bits 0-3 light plus 2, 4-10 health,
// 11-13 alignment, 14 large, 15-30 status. Light therefore runs from -2 to 13 and health from 0 to
// 127. For light 4, health 80, alignment 1 and status 0x21 the word is 6 + 1280 + 2048 + 1081344 =
// 1084678.
int fov_word(int light, int health, int align, bool large, int status) {
    return (light + 2) | health << 4 | align << 11 | (large ? 1 << 14 : 0) | status << 15;
}

// One "F"/"G" entry.
std::string entry(int id, unsigned code, int x, int y, int word, const std::string& facing = "0") {
    // All numbers are packed, the item code by its own function, but the facing is sent as plain
    // text.
    return pack(id) + " " + pack_item(code) + " " + pack(x) + " " + pack(y) + " " + pack(word) +
           " " + facing;
}

// The coordinates are packed while the token is plain decimal. The default 0 echoes no move.
std::string position(int x, int y, int z, int token = 0) {
    return "R " + pack(x) + " " + pack(y) + " " + pack(z) + " " + std::to_string(token);
}

// Time stands still until a test changes the field, so a measured ping is an exact number.
class FixedClock : public platform::Clock {
public:
    std::int64_t now = 0;
    std::int64_t now_ms() const override { return now; }
};

// The tests run inside level 1. A z of 1 in a message therefore means the current level, and 2
// means another one.
class ViewTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        enter_level(1);
    }
};

// Decoding needs no session, so this is a plain TEST. Several alignment numbers share a letter: 0
// and 7 both give 'g'. An empty text decodes like the word 0, which makes the light -2.
TEST(FovWord, BitsDecodeToTheirFields) {
    struct Case {
        std::string text;
        int light, health;
        char align;
        bool large;
        int status;
    };
    const Case cases[] = {
        {pack(0), -2, 0, 'g', false, 0},
        {pack(fov_word(13, 100, 3, true, 0x1234)), 13, 100, 'p', true, 0x1234},
        {pack(fov_word(0, 127, 1, false, 0xffff)), 0, 127, 'e', false, 0xffff},
        {pack(fov_word(5, 50, 5, false, 1)), 5, 50, 'f', false, 1},
        {pack(fov_word(-1, 0, 7, false, 0)), -1, 0, 'g', false, 0},
        {pack(fov_word(-1, 0, 0, false, 0)), -1, 0, 'g', false, 0},
        // -1 has every bit set: the masks still give values in range.
        {"\x1D" + pack(1), 13, 127, 'g', true, 0xffff},
        {"", -2, 0, 'g', false, 0},
    };
    for (const Case& c : cases) {
        const FovWord w = decode_fov_word(c.text);
        EXPECT_EQ(w.light, c.light) << c.text;
        EXPECT_EQ(w.health, c.health) << c.text;
        EXPECT_EQ(w.alignment, c.align) << c.text;
        EXPECT_EQ(w.large, c.large) << c.text;
        EXPECT_EQ(w.status, c.status) << c.text;
    }
}

TEST_F(ViewTest, FullViewWithNoEntriesEmptiesTheListAndMovesThePosition) {
    // An object from before gives the full view something to remove; with an empty list the count
    // of 0 would prove nothing.
    g_objects.add_object(300, Item(0x1a2), 2, 2, 0, 50, 'e', false, 0, 0);
    // The position travels in the same message, after the last entry. The result is the number of
    // entries handled, here 0, and does not count the position.
    EXPECT_EQ(process_fov_data("F0" + SEP + position(4, 3, 1)), 0);
    EXPECT_EQ(g_objects.count, 0);
    EXPECT_EQ(server_x, 4);
    EXPECT_EQ(server_y, 3);
    EXPECT_EQ(level_sync_errors, 0);
    EXPECT_GE(host.view_redraws, 1);
}

TEST_F(ViewTest, EntriesAreAddedWithTheirDecodedWord) {
    const int word = fov_word(4, 80, 1, false, 0x21);
    EXPECT_EQ(process_fov_data("F2" + SEP + entry(300, 0x1a2, 3, 2, word, "6") + SEP +
                               entry(301, 0x1a4, 7, 4, 0)),
              2);
    ASSERT_EQ(g_objects.count, 2);
    // A view object is kept in an ordinary ItemNode, so several fields carry another meaning than
    // they do for an inventory item.
    const ItemNode* n = g_objects.find_by_id(300);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->item, Item(0x1a2));
    EXPECT_EQ(n->x, 3);
    EXPECT_EQ(n->y, 2);
    EXPECT_EQ(n->quantity, 4);  // the light
    EXPECT_EQ(n->health, 80);
    EXPECT_EQ(n->alignment, 'e');
    EXPECT_EQ(n->price, 0x21);  // the status bits
    EXPECT_EQ(n->b, 6);         // the facing
}

// Objects and creatures live in two lists. "F" and "G" entries create or move objects in
// g_objects, but g_fov is only updated where it already knows the id.
TEST_F(ViewTest, AddedViewUpdatesInPlaceAndNeverCreatesAPlayerEntry) {
    process_fov_data("F1" + SEP + entry(7, 0x1a2, 1, 1, 0));
    EXPECT_EQ(g_fov.find(7), -1);
    process_fov_data("G1" + SEP + entry(7, 0x1a2, 2, 3, 0));
    ASSERT_EQ(g_objects.count, 1);
    EXPECT_EQ(g_objects.find_by_id(7)->x, 2);
    EXPECT_EQ(g_fov.find(7), -1);

    // Puts id 7 into g_fov by hand. The next "G" message can then refresh its cell and health,
    // while the level of 3, which the entry does not carry, has to stay.
    g_fov.update(7, 1, "Friend", 100, 0, 0, 1, 1, 1, 0, 3, false);
    process_fov_data("G1" + SEP + entry(7, 0x1a2, 4, 2, fov_word(0, 60, 2, false, 0)));
    const FovEntry* e = g_fov.get(7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->x, 4);
    EXPECT_EQ(e->y, 2);
    EXPECT_EQ(e->health, 60);
    EXPECT_EQ(e->lvl, 3);  // kept
    EXPECT_EQ(g_objects.count, 1);
}

// The result counts the entries read, including those rejected, while the object count shows those
// kept. A short or off-map entry thus gives 2 handled but 1 object, and the entry after it is
// still read.
TEST_F(ViewTest, BrokenEntriesAndCountsAreBounded) {
    struct Case {
        std::string message;
        int handled, objects;
    };
    const Case cases[] = {
        // A count past the entries present stops at the end of the text.
        {"F9" + SEP + entry(300, 0x1a2, 1, 1, 0), 1, 1},
        {"F-3" + SEP + entry(300, 0x1a2, 1, 1, 0), 0, 0},
        {"Fx" + SEP + entry(300, 0x1a2, 1, 1, 0), 0, 0},
        {"F2" + SEP + pack(300) + " " + pack_item(0x1a2) + " " + pack(1) + SEP +
             entry(301, 0x1a2, 2, 2, 0),
         2, 1},
        // Cells outside 0..249 are not taken.
        {"F2" + SEP + entry(300, 0x1a2, 250, 1, 0) + SEP + entry(301, 0x1a2, 1, 0x1D, 0), 2, 1},
        {"F1", 0, 0},
        {"F", 0, 0},
    };
    // Nothing is cleared between rows, because each "F" replaces the whole list; even "F1" without
    // an entry empties what the row before left.
    for (const Case& c : cases) {
        EXPECT_EQ(process_fov_data(c.message), c.handled) << c.message;
        EXPECT_EQ(g_objects.count, c.objects) << c.message;
    }
}

// The creature comes from the host, not from the message: one entry sent plus one ambient gives 2.
// It has the id -1, so it is looked up by its cell.
TEST_F(ViewTest, AmbientCreatureCountsAsOneMoreEntry) {
    host.ambient_x = 3;
    host.ambient_y = 1;
    EXPECT_EQ(process_fov_data("F1" + SEP + entry(300, 0x1a2, 1, 1, 0)), 2);
    const ItemNode* n = g_objects.find_at(3, 1, false);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->id, -1);
    EXPECT_EQ(n->item, Item(BASE_AMBIENT_OBJECT));
}

TEST_F(ViewTest, EchoedTokenMeasuresThePing) {
    FixedClock clock;
    platform::set_clock(&clock);
    struct Case {
        int echoed, token_after, ping_after;
    };
    // Sent at 1000 and echoed at 1130, token 42 gives a ping of 130 and is cleared. Another token,
    // or 0, leaves the move waiting and the ping alone.
    const Case cases[] = {{42, 0, 130}, {41, 42, -7}, {0, 42, -7}};
    for (const Case& c : cases) {
        move_token = 42;
        move_token_time = 1000;
        clock.now = 1130;
        // A value that no measurement here gives, so an untouched ping can be told from a computed
        // one.
        d.ping = -7;
        refresh_packet(position(2, 2, 1, c.echoed));
        EXPECT_EQ(move_token, c.token_after) << c.echoed;
        EXPECT_EQ(d.ping, c.ping_after) << c.echoed;
    }
    // The clock is a local object, so the global pointer must be dropped before the test ends.
    platform::set_clock(nullptr);
}

TEST_F(ViewTest, PositionForAnotherLevelIsASyncError) {
    struct Case {
        bool pending, turn_based;
        int errors;
        bool printed;
    };
    // Turn-based play silences the line but still counts the error. While a map request is
    // pending, a position for another level is expected and counts as none.
    const Case cases[] = {
        {false, false, 1, true}, {false, true, 1, false}, {true, false, 0, false}};
    for (const Case& c : cases) {
        level_sync_errors = 0;
        host.printed.clear();
        host.view_redraws = 0;
        map_request_pending = c.pending;
        common_cfg.set_int("turn_based", c.turn_based ? 1 : 0);
        refresh_packet(position(3, 3, 2));
        EXPECT_EQ(level_sync_errors, c.errors);
        EXPECT_EQ(host.printed_line("level sync error++ (fov)"), c.printed);
        // The view is redrawn only when the position is accepted without an error, yet server_x
        // follows the message in all three rows.
        EXPECT_EQ(host.view_redraws, c.errors == 0 ? 1 : 0);
        EXPECT_EQ(server_x, 3);
    }
}

TEST_F(ViewTest, ShortOrOutOfRangePositionChangesNothing) {
    // Too few fields, an x of 300 beyond the map's last cell of 249, and no fields at all: each
    // must leave server_x at its starting -1.
    for (const std::string& m : {std::string("R"), "R " + pack(1) + " " + pack(1),
                                 "R " + pack(300) + " " + pack(1) + " " + pack(1), std::string("Rx")}) {
        refresh_packet(m);
        EXPECT_EQ(server_x, -1) << m;
        EXPECT_EQ(level_sync_errors, 0) << m;
    }
}

// The fields are a code, x, y, z, the direction and an optional sound flag. Codes 0 and -1 move
// the player, while 2 only records the server's cell. Another level or a cell off the map still
// turns the player, a direction of 99 becomes 0, and a message without the direction changes
// nothing.
TEST_F(ViewTest, MoveCorrections) {
    struct Case {
        const char* message;
        bool block_option;
        int me_x, server, errors, direction;
        std::vector<int> sounds;
        bool blocked_line;
    };
    const Case cases[] = {
        {"m 0 4 2 1 3", false, 4, 4, 0, 3, {}, false},
        {"m 0 4 2 1 3", true, 4, 4, 0, 3, {}, true},
        {"m -1 6 3 1 5 1", false, 6, 6, 0, 5, {SOUND_TELEPORT}, false},
        {"m -1 6 3 1 5", false, 6, 6, 0, 5, {}, false},
        {"m 2 6 3 1 5", false, 1, 6, 0, 5, {}, false},
        {"m 0 4 2 2 7", false, 1, -1, 1, 7, {}, false},
        {"m 0 4 2 1", false, 1, -1, 0, 0, {}, false},
        {"m 0 400 2 1 4", false, 1, -1, 0, 4, {}, false},
        {"m 0 4 2 1 99", false, 4, 4, 0, 0, {}, false},
    };
    for (const Case& c : cases) {
        // Starting from 1, and from -1 for the server, a row that expects those values shows that
        // the position was not taken.
        me.x = me.y = 1;
        me.direction = 0;
        server_x = server_y = -1;
        level_sync_errors = 0;
        host.sounds.clear();
        host.printed.clear();
        client_cfg.values.clear();  // the option is on while the setting is absent
        // toggle flips the current state, so it depends on the clearing just before: without it,
        // the second row to switch the option off would switch it on again.
        if (!c.block_option) options.toggle(OPT_BLOCK_MESSAGES);
        receive_move_correction(c.message);
        EXPECT_EQ(me.x, c.me_x) << c.message;
        EXPECT_EQ(server_x, c.server) << c.message;
        EXPECT_EQ(level_sync_errors, c.errors) << c.message;
        EXPECT_EQ(me.direction, c.direction) << c.message;
        EXPECT_EQ(host.sounds, c.sounds) << c.message;
        EXPECT_EQ(host.printed_line("Blocked!"), c.blocked_line) << c.message;
        EXPECT_EQ(host.printed_line("level sync error++ (m)"), c.errors > 0) << c.message;
    }
}

// Builds one creature chunk. The step and the facing are plain decimal, the alignment is a bare
// letter and the other fields are packed.
std::string sent(int id, int x, int y, int z, unsigned code, int step, int health, int status,
                 int facing, char align) {
    return pack(id) + " " + pack(x) + " " + pack(y) + " " + pack(z) + " " + pack_item(code) + " " +
           std::to_string(step) + " " + pack(health) + " " + pack(status) + " " +
           std::to_string(facing) + " " + align;
}

// One message holds a known creature, an empty chunk, a new creature, one on level 2 and one cut
// short. Only the first two creatures may end up in the list, and a bad chunk must not stop the
// others.
TEST_F(ViewTest, CreaturePositionChunks) {
    g_objects.add_object(300, Item(0x1a2), 1, 1, 0, 90, 'e', false, 0, 0);
    // Creature 300 is in g_fov as well, 301 is not. That is why the open world map is redrawn once
    // and not twice.
    g_fov.update(300, 1, "rat", 90, 0, 0, 1, 1, 1, 0, 1, false);
    host.map_open = true;
    update_sent_pos("o" + SEP + sent(300, 5, 2, 1, 0x1a4, 0, 40, 3, 2, 'e') + SEP + SEP +
                    sent(301, 6, 3, 1, 0x1a2, 1, 70, 0, 4, 'f') + SEP +
                    sent(302, 7, 3, 2, 0x1a2, 0, 70, 0, 4, 'f') + SEP + pack(303) + " " +
                    pack(8));
    const ItemNode* moved = g_objects.find_by_id(300);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->x, 5);
    EXPECT_EQ(moved->health, 40);
    EXPECT_EQ(moved->item, Item(0x1a4));
    EXPECT_EQ(moved->price, 3);
    EXPECT_EQ(moved->b, 2);
    const ItemNode* added = g_objects.find_by_id(301);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->alignment, 'f');
    EXPECT_EQ(g_objects.find_by_id(302), nullptr);  // another level
    EXPECT_EQ(g_objects.count, 2);
    EXPECT_EQ(g_fov.get(300)->x, 5);
    EXPECT_EQ(host.world_map_redraws, 1);  // only the listed creature

    // The character after the id, in place of coordinates, removes the creature; 301 is the one
    // left.
    update_sent_pos("o" + SEP + pack(300) + " \x1F");
    EXPECT_EQ(g_objects.find_by_id(300), nullptr);
    EXPECT_EQ(g_objects.count, 1);
}

// The first field selects the action: 1 adds, 0 removes, 2 empties the list. An addition needs
// eleven fields, with the code in hexadecimal and the level last.
TEST_F(ViewTest, ViewListCreatures) {
    receive_creature_update("p 1 300 1a2 80 3 2 1 0 50 7 4");
    const FovEntry* e = g_fov.get(300);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->code, 0x1a2);
    EXPECT_EQ(e->health, 80);
    EXPECT_EQ(e->x, 3);
    EXPECT_EQ(e->lvl, 4);
    receive_creature_update("p 1 301 1a2 80 3 2 1 0 50 7");  // ten fields
    EXPECT_EQ(g_fov.find(301), -1);
    receive_creature_update("p 1 301 1a2 80 300 2 1 0 50 7 4");  // outside the map
    EXPECT_EQ(g_fov.find(301), -1);
    receive_creature_update("p 0 300 5");  // three fields: not a removal
    EXPECT_NE(g_fov.find(300), -1);
    receive_creature_update("p 0 300");
    EXPECT_EQ(g_fov.find(300), -1);
    // Adds a creature again, as an empty list would pass the final check without "p 2" doing
    // anything.
    receive_creature_update("p 1 302 1a2 80 3 2 1 0 50 7 4");
    receive_creature_update("p 2");
    EXPECT_TRUE(g_fov.empty());
}

TEST_F(ViewTest, TileChangesAreSavedOnlyForThisLevelAndMap) {
    const std::string before = file_text("cmaps/lvl001.map");
    struct Case {
        const char* message;
        bool changes;
    };
    // The accepted change has to come last: the file is compared with its first content, so every
    // row after a successful write would look changed. The fields are x, y, z and the tile.
    const Case cases[] = {
        {"N t 2 2 2 22", false},   {"N t 20 2 1 22", false}, {"N x 2 2 1 22", false},
        {"N t 2 2 1", false},      {"N t -1 2 1 22", false}, {"N t 2 2 1 -5", false},
        {"N t 2 2 1 23", true},
    };
    for (const Case& c : cases) {
        receive_tile_change(c.message);
        EXPECT_EQ(file_text("cmaps/lvl001.map") != before, c.changes) << c.message;
    }
    EXPECT_EQ(cmap.get_tile(2, 2), 23u);
    // A second map loaded from disk shows that the tile was written to the file and not only
    // changed in memory.
    CMap reread;
    ASSERT_EQ(reread.load(1), 0);
    EXPECT_EQ(reread.get_tile(2, 2), 23u);
}

// Pieces are separated by tabs, and both five and seven are refused. The question mark after "Orc"
// is dropped from the stored name.
TEST_F(ViewTest, ObjectNamesNeedSixPieces) {
    receive_object_info("i\t300\tm\tOrc?\t1a2\t0");
    EXPECT_EQ(g_ids.get_name(300), "Orc");
    EXPECT_EQ(g_ids.get_right_hand(300), Item(0x1a2));
    receive_object_info("i\t301\tm\tGoblin\t1a2");
    receive_object_info("i\t301\tm\tGoblin\t1a2\t0\textra");
    EXPECT_EQ(g_ids.find(301), nullptr);
    // This one renames the player and causes the only refresh of the side panel; the creature's
    // message before it caused none.
    receive_object_info("i\t5\tp\tHero\t0\t0");
    EXPECT_EQ(me.name, "Hero");
    EXPECT_EQ(host.side_panel_refreshes, 1);
    receive_object_removal("j 300");
    EXPECT_EQ(g_ids.find(300), nullptr);
}

}  // namespace
