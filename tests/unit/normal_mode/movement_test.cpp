// Steps, attacks and mouse actions of the play input: what is held and
// where the player stands, against the messages sent and where the player
// ends up.
#include <allegro.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/movement.h"
#include "client/play_commands.h"
#include "core/config_file.h"
#include "core/keymap.h"
#include "core/numeric.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "tests/support/play_fixture.h"
#include "session/play_state.h"
#include "state/cmap.h"
#include "state/health_state.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/target.h"

namespace {

// Bases with a meaning to the steps, and fixture items.
constexpr int LOCKED_DOOR_BASE = 0x122;
// A base id that stops a walker even though the object carries id -1, unlike TORCH, which is
// walked over on the same terms.
constexpr int BLOCKING_BASE = 291;
// An object of this base opens the cell it lies on, even where the tile beneath is a wall.
constexpr int PASSABLE_BASE = 344;
constexpr int FENCE = 0x1c0;  // of item type 'f'
constexpr int LONG_SWORD = 0x1a2;
constexpr int SHORT_BOW = 0x1a3;
constexpr int TORCH = 0x1a1;
constexpr unsigned SHIP_WATER = 126;
constexpr unsigned OPEN_SEA = 249;

// One row of the step table: the keys held, the state set up and what a single pass must send,
// move and print.
struct StepCase {
    const char* name;
    std::vector<int> held;                  // scancodes down
    std::function<void(PlayTest&)> setup;   // terrain and state
    // A predicted step reads "m", the cell asked for, a 3, the cell stood on and the token: "m 5 4
    // 3 5 5 42" goes from 5,5 to 5,4. "r 3" reports only a turn to facing 3, with no change of
    // cell.
    std::vector<std::string> sent;          // messages, in order
    int x, y;                               // where the player stands afterwards
    // Only the last line is compared, so "" demands that nothing was printed or that the last line
    // was empty.
    const char* printed;                    // the last line printed, "" none
};

// Joins the play fixture to the row parameter, so a test body reaches both the fixture's members
// and GetParam().
class StepTable : public PlayTest, public ::testing::WithParamInterface<StepCase> {};

// Puts one object on the map through the global g_objects, which is why the fixture argument goes
// unused. The rows pass 150 for a creature, 7 or 9 for a player and -1 for an object without an
// id; align then decides whether a creature or player lets the walker in.
void put(PlayTest& t, int id, int base, int x, int y, char align) {
    (void)t;
    g_objects.add_object(id, Item(static_cast<std::uint32_t>(base)), x, y, 1, 10, align, false, 0,
                         0);
}

// The random draw that gives move token 42.
void token_42(PlayTest& t) { t.random.values = {41}; }

// Rows start with the player at 5,5 unless their setup moves him. A refused walker's step still
// turns him and sends "r", while a refused pilot's step or a locked door sends nothing. Rows that
// expect a token must supply the draw for it.
const StepCase STEP_CASES[] = {
    {"up_walks_north", {KEY_UP}, token_42, {"m 5 4 3 5 5 42"}, 5, 4, ""},
    {"keypad_3_walks_southeast", {KEY_3_PAD}, token_42, {"m 6 6 3 5 5 42"}, 6, 6, ""},
    {"up_and_left_walk_northwest", {KEY_UP, KEY_LEFT}, token_42, {"m 4 4 3 5 5 42"}, 4, 4, ""},
    {"bound_key_walks",
     {KEY_W},
     [](PlayTest& t) {
         // Binding 0 is the step north, so W must act just as the up arrow does in the first row.
         keymap.bindings[0].scancode = KEY_W;
         token_42(t);
     },
     {"m 5 4 3 5 5 42"}, 5, 4, ""},
    {"wall_blocks_and_turns", {KEY_RIGHT},
     [](PlayTest&) { cmap.set_tile(6, 5, WALL); }, {"r 3"}, 5, 5, "Blocked!"},
    {"wall_without_block_messages", {KEY_RIGHT},
     [](PlayTest&) {
         cmap.set_tile(6, 5, WALL);
         // The setting silences the text alone: the step is still refused and the turn is still
         // sent.
         client_cfg.set_int("no_block_msg", 1);
     },
     {"r 3"}, 5, 5, ""},
    {"water_stops_a_walker", {KEY_RIGHT},
     [](PlayTest&) { cmap.set_tile(6, 5, DEEP_WATER); }, {"r 3"}, 5, 5, "Blocked!"},
    {"dungeon_master_walks_through_walls", {KEY_RIGHT},
     [](PlayTest& t) {
         cmap.set_tile(6, 5, WALL);
         // The flag by itself lifts the wall; the next row adds block_dm and gets the ordinary
         // refusal back.
         me.dm = true;
         token_42(t);
     },
     {"m 6 5 3 5 5 42"}, 6, 5, ""},
    {"dungeon_master_blocked_when_asked", {KEY_RIGHT},
     [](PlayTest&) {
         cmap.set_tile(6, 5, WALL);
         me.dm = true;
         client_cfg.set_int("block_dm", 1);
     },
     {"r 3"}, 5, 5, "Blocked!"},
    {"object_that_lets_pass_opens_a_wall", {KEY_RIGHT},
     [](PlayTest& t) {
         cmap.set_tile(6, 5, WALL);
         // Wall and object share the cell 6,5, and the object wins.
         put(t, -1, PASSABLE_BASE, 6, 5, 'n');
         token_42(t);
     },
     {"m 6 5 3 5 5 42"}, 6, 5, ""},
    {"floater_crosses_water", {KEY_RIGHT},
     [](PlayTest& t) {
         // Floating reverses the terrain rule: deep water that stops a walker is open, and the
         // ordinary ground that carries a walker is refused in the next row.
         cmap.set_tile(6, 5, DEEP_WATER);
         me.set_health(HN_FLOATING, 5);
         token_42(t);
     },
     {"m 6 5 3 5 5 42"}, 6, 5, ""},
    {"floater_stays_off_dry_land", {KEY_RIGHT},
     [](PlayTest&) { me.set_health(HN_FLOATING, 5); }, {"r 3"}, 5, 5, "Blocked!"},
    {"flyer_blocked_by_wall_on_a_plain_level", {KEY_RIGHT},
     [](PlayTest&) {
         cmap.set_tile(6, 5, WALL);
         // Flying does not lift walls here because the level type is left alone; the wrapping
         // level two rows down differs only in that.
         me.set_health(HN_FLYING, 5);
     },
     {"r 3"}, 5, 5, "Blocked!"},
    {"flyer_crosses_water", {KEY_RIGHT},
     [](PlayTest& t) {
         cmap.set_tile(6, 5, DEEP_WATER);
         me.set_health(HN_FLYING, 5);
         token_42(t);
     },
     {"m 6 5 3 5 5 42"}, 6, 5, ""},
    {"flyer_over_walls_of_a_wrapping_level", {KEY_RIGHT},
     [](PlayTest& t) {
         // The level type has to be set as well as the flying state, since either one without the
         // other leaves the wall standing.
         cmap.type = MAPTYPE_WRAPPING;
         cmap.set_tile(6, 5, WALL);
         me.set_health(HN_FLYING, 5);
         token_42(t);
     },
     {"m 6 5 3 5 5 42"}, 6, 5, ""},
    {"creature_blocks", {KEY_RIGHT}, [](PlayTest& t) { put(t, 150, 0x100, 6, 5, 'g'); },
     {"r 3"}, 5, 5, "Blocked!"},
    {"shopkeeper_steps_aside", {KEY_RIGHT},
     [](PlayTest& t) {
         // Same id and base as the blocking creature above; only the alignment 's' in place of 'g'
         // opens the cell.
         put(t, 150, 0x100, 6, 5, 's');
         token_42(t);
     },
     {"m 6 5 3 5 5 42"}, 6, 5, ""},
    {"party_player_shares_the_cell", {KEY_RIGHT},
     [](PlayTest& t) {
         // Alignment 'p' marks a party member. The same player with 'g' blocks, as
         // other_player_blocks shows.
         put(t, 7, 0x100, 6, 5, 'p');
         token_42(t);
     },
     {"m 6 5 3 5 5 42"}, 6, 5, ""},
    {"party_player_blocks_without_sharing", {KEY_RIGHT},
     [](PlayTest& t) {
         put(t, 7, 0x100, 6, 5, 'p');
         // With no_share set, a party member blocks as any other player would.
         client_cfg.set_int("no_share", 1);
     },
     {"r 3"}, 5, 5, "Blocked!"},
    {"other_player_blocks", {KEY_RIGHT}, [](PlayTest& t) { put(t, 7, 0x100, 6, 5, 'g'); },
     {"r 3"}, 5, 5, "Blocked!"},
    {"object_without_id_is_walked_over", {KEY_RIGHT},
     [](PlayTest& t) {
         put(t, -1, TORCH, 6, 5, 'n');
         token_42(t);
     },
     {"m 6 5 3 5 5 42"}, 6, 5, ""},
    {"blocking_base_blocks", {KEY_RIGHT},
     [](PlayTest& t) { put(t, -1, BLOCKING_BASE, 6, 5, 'n'); }, {"r 3"}, 5, 5, "Blocked!"},
    {"fence_blocks_a_walker", {KEY_RIGHT},
     [](PlayTest&) { g_mapobjs.put_map_object(Item(FENCE), 6, 5); }, {"r 3"}, 5, 5, "Blocked!"},
    {"fence_lets_a_flyer_over", {KEY_RIGHT},
     [](PlayTest& t) {
         // The fence goes into g_mapobjs, not g_objects, so this row and the one before cover a
         // second source of obstacles.
         g_mapobjs.put_map_object(Item(FENCE), 6, 5);
         me.set_health(HN_FLYING, 5);
         token_42(t);
     },
     {"m 6 5 3 5 5 42"}, 6, 5, ""},
    {"locked_door", {KEY_RIGHT},
     [](PlayTest& t) { put(t, -1, LOCKED_DOOR_BASE, 6, 5, 'n'); }, {}, 5, 5, "Locked!"},
    {"passenger_goes_nowhere", {KEY_UP},
     [](PlayTest&) { me.set_health(HN_PASSENGER, -1); }, {}, 5, 5, ""},
    {"pilot_sails_ahead_on_open_sea", {KEY_UP},
     [](PlayTest& t) {
         // For a pilot the up arrow means ahead along the facing, not north, so this row ends east
         // of the start.
         me.set_health(HN_PILOT, -1);
         // Facings count clockwise from 1 for north, which makes 3 east and 7 west.
         me.direction = 3;
         cmap.set_tile(6, 5, OPEN_SEA);
         token_42(t);
     },
     {"m 6 5 3 5 5 42"}, 6, 5, ""},
    {"pilot_sails_on_ship_water", {KEY_UP},
     [](PlayTest& t) {
         me.set_health(HN_PILOT, -1);
         // No facing is set, so the ship sails north to 5,4, and that is the cell that needs
         // water. Without the tile it runs aground, as the next row shows.
         cmap.set_tile(5, 4, SHIP_WATER);
         token_42(t);
     },
     {"m 5 4 3 5 5 42"}, 5, 4, ""},
    {"pilot_runs_aground", {KEY_UP}, [](PlayTest&) { me.set_health(HN_PILOT, -1); }, {}, 5, 5,
     "Blocked!"},
    {"pilot_sails_across_the_seam", {KEY_UP},
     [](PlayTest& t) {
         // On a wrapping level, one cell west of x 0 is x 11, the far column.
         cmap.type = MAPTYPE_WRAPPING;
         me.set_health(HN_PILOT, -1);
         me.direction = 7;
         me.x = 0;
         // The confirmed cell moves along with the player. Left at x 5 it would be five cells off,
         // and a step is only predicted when the two are less than 4.0 apart.
         server_x = 0;
         cmap.set_tile(11, 5, OPEN_SEA);
         token_42(t);
     },
     {"m 11 5 3 0 5 42"}, 11, 5, ""},
    {"pilot_stops_at_the_edge_of_a_plain_level", {KEY_UP},
     [](PlayTest&) {
         me.set_health(HN_PILOT, -1);
         me.direction = 7;
         me.x = 0;
         server_x = 0;
         // The sea across the seam is laid here too, so the level type alone accounts for the
         // refusal.
         cmap.set_tile(11, 5, OPEN_SEA);
     },
     {}, 0, 5, "Blocked!"},
    {"pilot_backing_does_nothing", {KEY_DOWN}, [](PlayTest&) { me.set_health(HN_PILOT, -1); },
     {}, 5, 5, ""},
    {"too_far_from_the_confirmed_cell", {KEY_UP},
     [](PlayTest&) {
         // At 4.0 or more the step is not predicted: the message names the player's own cell as
         // the goal and carries no token.
         server_x = 1;  // exactly 4.0 away
     },
     {"m 5 5 3 5 5"}, 5, 5, ""},
    {"near_enough_to_predict", {KEY_UP},
     [](PlayTest& t) {
         // Three across and two down give the square root of 13, about 3.6, which is just inside
         // the limit.
         server_x = 2;
         server_y = 3;  // 3.6 away
         token_42(t);
     },
     {"m 5 4 3 5 5 42"}, 5, 4, ""},
    {"confused_player_staggers", {KEY_UP},
     [](PlayTest& t) {
         me.set_health(HN_CONFUSED, 5);
         // The draw plus one is the keypad digit, so 2 becomes 3, southeast, in place of the held
         // up arrow. The stagger is drawn before the token, so the order of the values matters.
         t.random.values = {2, 41};  // keypad 3, then the token
     },
     {"m 6 6 3 5 5 42"}, 6, 6, ""},
    {"confused_player_stands_still", {KEY_UP},
     [](PlayTest& t) {
         me.set_health(HN_CONFUSED, 5);
         // Draw 4 gives the centre key, which is no direction; nothing is sent and no token is
         // drawn.
         t.random.values = {4};  // keypad 5
     },
     {}, 5, 5, ""},
    {"drunk_player_staggers", {KEY_UP},
     [](PlayTest& t) {
         me.set_health(HN_DRUNK, 5);
         t.random.values = {0, 41};  // keypad 1
     },
     {"m 4 6 3 5 5 42"}, 4, 6, ""},
    {"drunken_immunity_walks_straight", {KEY_UP},
     [](PlayTest& t) {
         me.set_health(HN_DRUNK, 5);
         // Perk 9 cancels the stagger, so the first draw already goes to the token and the held
         // key decides the direction.
         me.set_perk(9, true);
         token_42(t);
     },
     {"m 5 4 3 5 5 42"}, 5, 4, ""},
    {"shift_does_not_step", {KEY_UP}, [](PlayTest& t) { t.keys.shift = true; }, {}, 5, 5, ""},
    {"hamstrung_does_not_step", {KEY_UP},
     [](PlayTest&) { me.set_health(HN_HAMSTRUNG, 5); }, {}, 5, 5, ""},
    {"peering_does_not_step", {KEY_UP}, [](PlayTest&) { me.set_health(HN_PEERING, 5); }, {},
     5, 5, ""},
    {"peering_steps_in_turns", {KEY_UP},
     [](PlayTest& t) {
         me.set_health(HN_PEERING, 5);
         // The setting undoes the peering block of the row above, with the state itself still in
         // force.
         common_cfg.set_int("turn_based", 1);
         token_42(t);
     },
     {"m 5 4 3 5 5 42"}, 5, 4, ""},
    {"level_file_being_fetched", {KEY_UP}, [](PlayTest&) { map_request_pending = true; }, {}, 5,
     5, ""},
    {"movement_cooldown", {KEY_UP}, [](PlayTest& t) { t.client().move_ready.ready = false; }, {},
     5, 5, ""},
    {"held_player_does_nothing", {KEY_UP}, [](PlayTest&) { me.set_health(HN_HELD, 5); }, {}, 5,
     5, ""},
    {"chat_line_arrows_still_walk", {KEY_UP},
     [](PlayTest& t) {
         // Arrow keys type no text, so they keep walking while the chat line is open; a bound
         // letter does not, as the next row shows.
         gc_interface_mode = CHAT;
         token_42(t);
     },
     {"m 5 4 3 5 5 42"}, 5, 4, ""},
    {"chat_line_letters_do_not_walk", {KEY_W},
     [](PlayTest&) {
         gc_interface_mode = CHAT;
         keymap.bindings[0].scancode = KEY_W;
     },
     {}, 5, 5, ""},
    {"other_modes_do_nothing", {KEY_UP}, [](PlayTest&) { gc_interface_mode = LOOK; }, {}, 5, 5,
     ""},
    {"rim_of_a_travel_level_ends_play", {KEY_LEFT},
     [](PlayTest& t) {
         // On this level type a step onto the outermost column is sent with a token, but the
         // player's own position stays put.
         cmap.type = 2;
         me.x = 1;
         // Kept in step with me.x: from a confirmed x of 5 the distance would be exactly 4.0 and
         // the step would go out without prediction.
         server_x = 1;
         token_42(t);
     },
     {"m 0 5 3 1 5 42"}, 1, 5, ""},
};

// Runs one row: hold the keys, apply the setup, make one pass, then compare messages, position and
// the last printed line.
TEST_P(StepTable, SendsAndMoves) {
    const StepCase& c = GetParam();
    for (int sc : c.held) keys.held.insert(sc);
    // Setup comes after the keys and before the pass, so it can override anything the fixture or
    // the held list has put in place. Calling an empty std::function would throw, hence the check.
    if (c.setup) c.setup(*this);
    EXPECT_EQ(pass(), c.sent);
    EXPECT_EQ(me.x, c.x);
    EXPECT_EQ(me.y, c.y);
    // back() on an empty container is undefined, so no output is mapped to "" first.
    const std::string last = keys.printed.empty() ? "" : keys.printed.back();
    EXPECT_EQ(last, c.printed);
}

// The row names become the test names, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Steps, StepTable, ::testing::ValuesIn(STEP_CASES),
                         [](const ::testing::TestParamInfo<StepCase>& i) { return i.param.name; });

// Same step as the last table row, run again to check the session flag, which a table row cannot
// express.
TEST_F(PlayTest, RimOfATravelLevelWaitsForTheNextLevel) {
    cmap.type = 2;
    me.x = 1;
    server_x = 1;
    keys.held = {KEY_LEFT};
    pass();
    // Stepping onto the rim takes the client out of the session at once, while the player still
    // stands at x 1.
    EXPECT_FALSE(client().in_session);
    EXPECT_EQ(me.x, 1);
}

// A step on a wrapping level may also pick a cell for an ambient creature. The pick depends on the
// hour, a chance draw and a bounded search for a cell not too near the player.
TEST_F(PlayTest, AmbientCreatureOnMiddayMeadows) {
    constexpr unsigned MEADOW = 45;
    struct Case {
        const char* name;
        int hour;
        std::deque<int> draws;  // after the token
        int x, y;
    };
    std::deque<int> late_hit(36, 5);  // 18 tries on the own cell
    late_hit.push_front(1);
    late_hit.push_back(10);
    // The hit is the nineteenth pair of draws, one past the tries made, so the search ends with no
    // cell.
    late_hit.push_back(5);
    // The first draw is the chance: 1 goes on, 0 gives up. Then come pairs, each an offset of the
    // draw minus 5 from the cell stepped to. From 5,4 the pair 10,5 gives 10,4. The pair 5,5 is
    // the player's own cell and is passed over, and 1,5 then gives 1,4.
    const Case cases[] = {
        {"found_at_once", 12, {1, 10, 5}, 10, 4},
        {"too_near_then_found", 12, {1, 5, 5, 1, 5}, 1, 4},
        {"chance_fails", 12, {0, 10, 5}, -1, -1},
        {"night", 22, {1, 10, 5}, -1, -1},
        {"found_too_late", 12, late_hit, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is set up again by hand for each case, so one case's step and cooldowns do
        // not reach the next.
        SetUp();
        cmap.type = MAPTYPE_WRAPPING;
        cmap.set_tile(5, 4, MEADOW);
        cmap.set_tile(10, 4, MEADOW);
        cmap.set_tile(1, 4, MEADOW);
        world_time = c.hour * 60;
        // 3 is neither a hit nor -1, so the checks prove that the step wrote both fields, even
        // when it found nothing.
        ambient_cell_x = ambient_cell_y = 3;
        random.values = c.draws;
        // The token is drawn before the creature, so its value must stand at the front of the
        // queue.
        random.values.push_front(41);
        keys.held = {KEY_UP};
        pass();
        EXPECT_EQ(me.y, 4);
        EXPECT_EQ(ambient_cell_x, c.x);
        EXPECT_EQ(ambient_cell_y, c.y);
    }
    // world_time is a global, so it is put back rather than left at the last case's noon.
    world_time = 0;
}

TEST_F(PlayTest, PredictedStepFacesPlaysAndScrolls) {
    keys.held.insert(KEY_3_PAD);
    client_cfg.set_int("smooth_scrolling", 1);
    random.values = {41};
    pass();
    EXPECT_EQ(me.direction, 4);
    EXPECT_EQ(keys.sounds, std::vector<int>{2});
    // The view scrolls against the step: one cell right and down moves the map by -1,-1.
    EXPECT_EQ(play.scroll_dx, -1);
    EXPECT_EQ(play.scroll_dy, -1);
    EXPECT_EQ(play.smooth_scrolls, 1);
    // A predicted step uses up both the move and the stealth cooldown.
    EXPECT_FALSE(client().move_ready.ready);
    EXPECT_FALSE(client().stealth_ready.ready);
    EXPECT_EQ(move_token_time, clock.now);
    EXPECT_GE(keys.key_clears, 1);
}

// A plain step plays sound 2; hallucinating changes it to 13, and hiding or flying makes it
// silent.
TEST_F(PlayTest, StepSoundsFollowTheState) {
    struct {
        int state;
        std::vector<int> sounds;
    } cases[] = {{HN_HALLUCINATING, {13}}, {HN_HIDING, {}}, {HN_FLYING, {}}};
    for (const auto& c : cases) {
        me.clear_health_states(false);
        // Each case starts again from 5,5, so the step north must end at y 4 every time.
        me.x = me.y = 5;
        keys.sounds.clear();
        // The previous case's step used the cooldown; without this the next pass would not move.
        client().move_ready.ready = true;
        me.set_health(c.state, 5);
        keys.held = {KEY_UP};
        pass();
        EXPECT_EQ(keys.sounds, c.sounds) << "state " << c.state;
        EXPECT_EQ(me.y, 4);
    }
}

TEST_F(PlayTest, TokenStaysUntilTheServerEchoesIt) {
    keys.held.insert(KEY_UP);
    // Only the first and third steps draw. If the second drew as well, it would send 10 instead of
    // repeating 42.
    random.values = {41, 9, 9};
    EXPECT_EQ(pass(), std::vector<std::string>{"m 5 4 3 5 5 42"});
    client().move_ready.ready = true;
    EXPECT_EQ(pass(), std::vector<std::string>{"m 5 3 3 5 4 42"});
    // Zero means no token is outstanding, so the next step draws a new one: 9 gives 10.
    move_token = 0;  // the view update echoed it
    client().move_ready.ready = true;
    EXPECT_EQ(pass(), std::vector<std::string>{"m 5 2 3 5 3 10"});
}

TEST_F(PlayTest, FarFromTheServerNeverMoves) {
    // Four cells off on both axes is about 5.7, beyond the prediction limit, so each pass sends
    // the same message without a token and the player stays.
    server_x = 9;
    server_y = 9;
    keys.held.insert(KEY_UP);
    for (int i = 0; i < 3; ++i) {
        client().move_ready.ready = true;
        EXPECT_EQ(pass(), std::vector<std::string>{"m 5 5 3 5 5"});
    }
    EXPECT_EQ(move_token, 0);
    EXPECT_EQ(me.y, 5);
}

TEST_F(PlayTest, PilotTurnsTwoEighthsAndComesBackToASailingFacing) {
    me.set_health(HN_PILOT, -1);
    // Left takes 2 from the facing and right adds 2. A result below 1 becomes 7 and one above 7
    // becomes 1: left from 2 gives 0, so 7; right from 6 gives 8, so 1. Results inside the range
    // stand even when diagonal, as 8 to 6 and 0 to 2 show.
    struct {
        int key, facing, turned;
    } cases[] = {{KEY_LEFT, 1, 7}, {KEY_LEFT, 7, 5}, {KEY_RIGHT, 3, 5}, {KEY_RIGHT, 7, 1},
                 {KEY_LEFT, 2, 7}, {KEY_RIGHT, 6, 1}, {KEY_RIGHT, 8, 1}, {KEY_LEFT, 0, 7},
                 {KEY_LEFT, 8, 6}, {KEY_RIGHT, 0, 2}};
    for (const auto& c : cases) {
        me.direction = static_cast<std::int16_t>(c.facing);
        client().move_ready.ready = true;
        keys.held = {c.key};
        EXPECT_EQ(pass(), std::vector<std::string>{"r " + std::to_string(c.turned)})
            << "facing " << c.facing;
        EXPECT_EQ(me.direction, c.turned);
        EXPECT_EQ(me.x, 5);
    }
}

TEST_F(PlayTest, HeldDirectionAndKeyCells) {
    keymap.bindings[1].scancode = KEY_E;  // Northeast
    keymap.bindings[6].scancode = KEY_A;  // West
    // held_direction answers with a keypad digit, 5 for no direction. Two arrows combine into a
    // diagonal, a keypad key wins over an arrow, and right wins over left.
    struct {
        std::set<int> held;
        int keypad;
    } cases[] = {{{}, 5},
                 {{KEY_E}, 9},
                 {{KEY_A}, 4},
                 {{KEY_DOWN, KEY_RIGHT}, 3},
                 {{KEY_DOWN, KEY_LEFT}, 1},
                 {{KEY_UP, KEY_RIGHT}, 9},
                 {{KEY_7_PAD, KEY_DOWN}, 7},
                 {{KEY_6_PAD}, 6},
                 {{KEY_LEFT, KEY_RIGHT}, 6}};
    for (const auto& c : cases) {
        keys.held = c.held;
        EXPECT_EQ(held_direction(), c.keypad);
    }
    // Keys come as Allegro's readkey gives them, scancode in the high byte and character in the
    // low one. The result is the compass number, 1 to 8 from north, with the neighbouring cell of
    // 5,5 in x and y.
    struct {
        int key;
        int dir, x, y;
    } cells[] = {{KEY_E << 8, 2, 6, 4},     {KEY_A << 8, 7, 4, 5},
                 {KEY_2_PAD << 8, 5, 5, 6}, {(KEY_SPACE << 8) + ' ', 0, 5, 5}};
    for (const auto& c : cells) {
        // Starting values no case expects, so the space key proves that x and y are filled with
        // the player's own cell even when the result is 0.
        int x = -9, y = -9;
        EXPECT_EQ(key_to_target_cell(c.key, x, y, 8), c.dir);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(PlayTest, MouseWalksAndAttacks) {
    struct Case {
        const char* name;
        std::function<void(PlayTest&)> setup;
        std::vector<std::string> sent;
        int x;
    };
    const Case cases[] = {
        {"walks_toward_the_pointer", [](PlayTest&) {}, {"m 6 5 3 5 5 42"}, 6},
        {"outside_the_inner_area", [](PlayTest& t) { t.keys.in_zone = false; }, {}, 5},
        {"over_the_hotbar", [](PlayTest& t) { t.keys.over_hotbar = true; }, {}, 5},
        {"pointer_holds_an_item", [](PlayTest& t) { t.client().cursor_kind = -4; }, {}, 5},
        {"crosshair_on_a_creature",
         [](PlayTest& t) {
             // With the crosshair up and a creature under the pointer, the held button neither
             // walks nor strikes.
             t.play.crosshair = true;
             t.play.under_pointer = 150;
         },
         {}, 5},
        {"attack_cursor_on_a_creature",
         [](PlayTest& t) {
             put(t, 150, 0x100, 6, 5, 'g');
             t.client().cursor_kind = 13;
             // The attack reports the time since this stamp, hence the 250 in the message.
             t.client().move_ready.stamp = t.clock.now - 250;
         },
         {"a n 6 5 3 150 250 0 " + Item(LONG_SWORD).str()}, 5},
        {"one_press_walks_or_attacks",
         [](PlayTest& t) {
             // A press that has begun to walk goes on walking, even when the cursor turns into the
             // attack cursor.
             t.client().press_moved = true;
             t.client().cursor_kind = 13;
         },
         {"m 6 5 3 5 5 42"}, 6},
        {"confused_mouse_picks_a_compass_direction",
         [](PlayTest& t) {
             me.set_health(HN_CONFUSED, 5);
             // The mouse draws a compass number, not a keypad digit: draw 4 is direction 5, south,
             // where the same draw on the keyboard means standing still.
             t.random.values = {4, 41};  // direction 5
         },
         {"m 5 6 3 5 5 42"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        me.weapon = Item(LONG_SWORD);
        client().left_held = true;
        client().mouse_dir = 3;
        client().cursor_kind = 3;
        keys.in_zone = true;
        random.values = {41};
        // Runs after the defaults above, so a case only states what differs from a held button
        // pointing east.
        c.setup(*this);
        EXPECT_EQ(pass(), c.sent);
        EXPECT_EQ(me.x, c.x);
    }
}

TEST_F(PlayTest, AttackCursorOnlyOverFoes) {
    // Creature 150 draws the attack cursor, 13, when 'e' or 'n', and when 'g' only for a dungeon
    // master. For player 7 it is the party alignment 'p' that prevents it.
    struct {
        int id;
        char align;
        bool dm;
        int cursor;
    } cases[] = {{150, 'e', false, 13}, {150, 'n', false, 13}, {150, 'g', false, 3},
                 {150, 'g', true, 13},  {150, 's', false, 3},  {7, 'p', false, 3},
                 {7, 'g', false, 13}};
    for (const auto& c : cases) {
        g_objects.clear();
        put(*this, c.id, 0x100, 6, 5, c.align);
        me.dm = c.dm;
        keys.in_zone = true;
        keys.cell_dx = 1;
        keys.cell_dy = 0;
        client().update_mouse();
        EXPECT_EQ(client().cursor_kind, c.cursor) << c.id << " " << c.align;
    }
}

TEST_F(PlayTest, ReleasingTheLeftButtonEndsThePress) {
    // Held before but with no mouse button down now: that change is what counts as a click and
    // ends the press.
    client().left_held = true;
    client().press_moved = client().press_attacked = true;
    keys.mouse.buttons = 0;
    client().update_mouse();
    EXPECT_TRUE(client().left_clicked);
    EXPECT_FALSE(client().press_moved);
    EXPECT_FALSE(client().press_attacked);
}

TEST_F(PlayTest, ControlWithADirectionAttacks) {
    me.weapon = Item(LONG_SWORD);
    common_cfg.set_int("combat_cooloff", 7);
    put(*this, 150, 0x100, 4, 4, 'g');
    me.set_health(HN_HIDING, 3);
    keys.ctrl = true;
    keys.held = {KEY_7_PAD};
    // 1200 before now, which the attack message must repeat as elapsed time.
    client().move_ready.stamp = clock.now - 1200;
    EXPECT_EQ(pass(),
              std::vector<std::string>{"a n 4 4 3 150 1200 0 " + Item(LONG_SWORD).str()});
    // The attack loads counter 4 from the combat_cooloff setting, turns the player to face the
    // target and leaves hiding as it was.
    EXPECT_EQ(me.get_counter(4), 7);
    EXPECT_EQ(me.direction, 8);
    EXPECT_EQ(me.get_health(HN_HIDING), 3);
    EXPECT_TRUE(client().press_attacked);
    EXPECT_FALSE(client().ability_ready.ready);
    // A ranged weapon shoots instead of striking.
    SetUp();
    me.weapon = Item(SHORT_BOW);
    keys.ctrl = true;
    keys.held = {KEY_7_PAD};
    EXPECT_EQ(pass(), std::vector<std::string>{});
}

TEST_F(PlayTest, RightClickContext) {
    client_cfg.set_int("right_click_context", 1);
    // Set once for the whole test, so the later passes see the same click and differ only in
    // cooldown, setting and level.
    client().right_clicked = true;
    keys.in_zone = true;
    // Offsets are counted from the player: 5,5 plus 2,-1 is the cell 7,4 in the message.
    keys.cell_dx = 2;
    keys.cell_dy = -1;
    keys.shift = true;
    EXPECT_EQ(pass(), std::vector<std::string>{"$ 7 4 3 1 0 0"});
    EXPECT_FALSE(client().get_ready.ready);
    // The get cooldown holds the next one back.
    EXPECT_EQ(pass(), std::vector<std::string>{});
    // Without the setting, and not on a card level, right clicks do not ask.
    client().get_ready.ready = true;
    client_cfg.set_int("right_click_context", 0);
    EXPECT_EQ(pass(), std::vector<std::string>{});
    // A card level asks even with the setting off.
    card_level = true;
    EXPECT_EQ(pass(), std::vector<std::string>{"$ 7 4 3 1 0 0"});
}

TEST_F(PlayTest, MiddleButtonTargetsThePointedCreature) {
    // target_list is a global and is emptied again at the end.
    target_list.add_object(150, Item(0x100), 7, 7, 1, 10, 'g', false, 0, 0);
    play.under_pointer = 150;
    client().middle_held = true;
    pass();
    EXPECT_EQ(curr_target_id, 150);
    EXPECT_TRUE(play.crosshair);
    EXPECT_EQ(play.targets_shown, 1);
    EXPECT_EQ(client().target_switch_time, clock.now);
    target_list.clear();
}

TEST_F(PlayTest, ObjectUnderThePointer) {
    put(*this, 150, 0x100, 6, 5, 'e');
    put(*this, -1, TORCH, 4, 5, 'n');
    put(*this, 9, 0x100, 5, 5, 'p');  // the player's own figure
    // Offsets from the player's cell. An object without an id, an empty cell and the player's own
    // figure all answer -1.
    struct {
        int dx, dy, id;
    } cases[] = {{1, 0, 150}, {-1, 0, -1}, {0, 0, -1}, {3, 3, -1}};
    GamePlayHost display_side;
    for (const auto& c : cases) {
        keys.cell_dx = c.dx;
        keys.cell_dy = c.dy;
        EXPECT_EQ(display_side.object_under_pointer(), c.id) << c.dx << "," << c.dy;
    }
}

TEST_F(PlayTest, CommandHotbarPressesTheBoundKey) {
    client_cfg.set_int("command_hotbar", 1);
    keymap.bindings[17].scancode = KEY_G;  // Get
    // Each case sets the bar mode, the button's action and a fresh click. A command button does
    // not act itself; it queues the bound key as a simulated press.
    struct {
        int button;
        int action;
        bool command_bar;
        std::vector<int> keys;
    } cases[] = {{9, 17, true, {KEY_G << 8}},
                 {9, 3, true, {}},     // a direction action
                 {10, 0, true, {}},    // nothing set
                 {9, 17, false, {}}};  // only eight buttons shown
    for (const auto& c : cases) {
        play.simulated_keys.clear();
        client_cfg.set_int("command_hotbar", c.command_bar ? 1 : 0);
        client_cfg.set_int("hotbar" + std::to_string(c.button), c.action);
        client().left_clicked = true;
        keys.hotbar_button = c.button;
        pass();
        EXPECT_EQ(play.simulated_keys, c.keys) << "button " << c.button;
    }
}

TEST_F(PlayTest, HotbarSpellButtonCasts) {
    const int spell = 3;
    // Hotbar button 2 casts what is bound in slot 12.
    me.set_spell_bind(12, spell);
    client().left_clicked = true;
    keys.hotbar_button = 2;
    pass();
    EXPECT_EQ(client().last_spell, spells.get_spell_str(spell));
}

TEST_F(PlayTest, ModifierCastsAndQueues) {
    const int spell = 3;
    const std::string text = spells.get_spell_str(spell);
    me.set_spell_bind(10, spell);  // SHIFT
    keys.shift = true;
    keys.held = {KEY_UP};
    pass();
    EXPECT_EQ(client().last_spell, text);
    EXPECT_TRUE(client().queue_armed);

    // On cooldown with queueing: queued toward the cell, once per hold.
    client().cast_ready.ready = false;
    client_cfg.set_int("spell_queueing", 1);
    client().last_spell = text;
    // The flag marks a hold that has already cast or queued, so it is cleared to let this hold
    // queue once.
    client().queue_armed = false;
    pass();
    EXPECT_EQ(queued_spell, text);
    EXPECT_EQ(client().queued_dx, 0);
    EXPECT_EQ(client().queued_dy, -1);
    // Emptied while the keys stay held, to show that the same hold does not fill it again.
    queued_spell.clear();
    pass();
    EXPECT_EQ(queued_spell, "");
    last_cast_ok = false;  // a spoilt cast may queue again
    pass();
    EXPECT_EQ(queued_spell, text);
    last_cast_ok = true;

    // Letting go of the modifiers disarms the queue.
    keys.shift = false;
    keys.held.clear();
    pass();
    EXPECT_FALSE(client().queue_armed);
}

TEST_F(PlayTest, ModifierItemUse) {
    // The first pass has a bound torch but none carried: it only prints a line, yet still uses up
    // the cooldown.
    me.set_item_bind(11, Item(TORCH));  // ALT
    keys.alt = true;
    keys.held = {KEY_RIGHT};
    pass();
    ASSERT_FALSE(keys.printed.empty());
    EXPECT_EQ(keys.printed.back(), "You don't have a " + wl.get_full_name(Item(TORCH)) +
                                       " to use/equip!");
    EXPECT_FALSE(client().use_ready.ready);

    client().use_ready.ready = true;
    items.add(Item(TORCH), 1, 0, false);
    pass();
    EXPECT_EQ(client().last_used_item, Item(TORCH));
    // The right arrow is passed on as the keypad 6 key, scancode and character together.
    EXPECT_EQ(client().last_use_dir, (KEY_6_PAD << 8) + '6');
    EXPECT_EQ(me.x, 5);  // ALT does not walk
}

TEST_F(PlayTest, SwitchTargetKeyActsOncePerPress) {
    keymap.bindings[29].scancode = KEY_TAB;
    target_list.add_object(150, Item(0x100), 6, 6, 1, 10, 'g', false, 0, 0);
    target_list.add_object(151, Item(0x100), 7, 7, 1, 10, 'g', false, 0, 0);
    keys.held = {KEY_TAB};
    pass();
    EXPECT_TRUE(target_key_latch);
    EXPECT_TRUE(play.crosshair);
    EXPECT_EQ(play.targets_shown, 1);
    // The key is still down, so the latch swallows this pass; only a pass with the key up clears
    // it.
    pass();
    EXPECT_EQ(play.targets_shown, 1);
    keys.held.clear();
    pass();
    EXPECT_FALSE(target_key_latch);
    keys.held = {KEY_TAB};
    pass();
    EXPECT_EQ(play.targets_shown, 2);
    target_list.clear();
}

}  // namespace
