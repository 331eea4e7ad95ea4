/*
 * Checks how an ItemList ages, moves and drops its short-lived nodes: events, missiles and
 * particles. The fixture installs a clock and a random source that the tests set by hand, so
 * lifetimes, frames and angles come out as exact numbers. Events get their age from that clock
 * when deteriorate runs, while missiles and particles advance by the milliseconds passed to
 * move_missiles and move_particles. New events and particles go in at the head, so the tests look
 * there after adding.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "data/item_list.h"
#include "data/spells.h"
#include "platform/clock.h"
#include "state/effects.h"
#include "state/world_random.h"

namespace {

class ManualClock : public platform::Clock {
public:
    std::int64_t now = 0;
    std::int64_t now_ms() const override { return now; }
};

// Hands out the given numbers in turn, then 0.
class ScriptedRandom : public WorldRandom {
public:
    std::vector<int> values;
    std::size_t next = 0;
    // Takes the next number even when n is 1 or less, so such a draw still uses up a place in the
    // script. A number of n or more is folded back: 7 with n = 4 gives 3.
    int below(int n) override {
        int v = next < values.size() ? values[next++] : 0;
        return n > 1 ? v % n : 0;
    }
};

class EffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_clock(&clock);
        set_world_random(&random);
    }
    // Both pointers lead to members of this fixture, so they have to be unset before it is
    // destroyed.
    void TearDown() override {
        platform::set_clock(nullptr);
        set_world_random(nullptr);
    }
    std::vector<int> kinds(const ItemList& l) {
        std::vector<int> out;
        for (const ItemNode* n = l.head; n; n = n->next) out.push_back(n->kind);
        return out;
    }

    ManualClock clock;
    ScriptedRandom random;
    ItemList list;
};

// An event stays while its age equals its lifetime and goes one millisecond later. Type 0, added
// at 1000, survives the pass at 1300 and is dropped at 1301.
TEST_F(EffectsTest, EventLivesItsTypesLifetime) {
    struct Case {
        int type;
        std::int64_t kept_at, gone_at;  // ms after adding
    } cases[] = {{0, 300, 301},   {1, 600, 601},   {2, 150, 151},   {3, 300, 301},
                 {4, 1000, 1001}, {5, 5000, 5001}, {6, 500, 501},   {7, 500, 501},
                 {8, 500, 501},   {9, 500, 501},   {10, 200, 201},  {11, 200, 201},
                 {12, 100, 101},  {13, 100, 101},  {14, 200, 201},  {15, 200, 201},
                 {16, 200, 201},  {17, 100, 101},  {18, 100, 101},  {19, 100, 101},
                 {20, 1400, 1401}, {21, 1400, 1401}, {22, 300, 301}, {23, 500, 501},
                 {24, 200, 201},  {25, 200, 201},  {26, 500, 501},  {27, 5000, 5001},
                 {28, 200, 201},  {29, 200, 201}};
    static_assert(sizeof cases / sizeof cases[0] == EVENT_TYPE_COUNT, "one row a type");
    for (const auto& c : cases) {
        list.clear();
        clock.now = 1000;
        list.add_event(9, 1, 2, 3, 4, 5, c.type, 0);
        clock.now = 1000 + c.kept_at;
        list.deteriorate();
        EXPECT_EQ(list.count, 1) << "type " << c.type;
        clock.now = 1000 + c.gone_at;
        list.deteriorate();
        EXPECT_EQ(list.count, 0) << "type " << c.type;
    }
}

TEST_F(EffectsTest, TypesOutsideTheTableGoAtTheNextPass) {
    // -1 and 30 lie just beyond the ends of the table, whose types run from 0 to 29. With a
    // lifetime of 0, an age of 1 ms ends them.
    for (int type : {-1, 30, 1000000}) {
        list.clear();
        clock.now = 50;
        list.add_event(1, 0, 0, 0, 0, 0, type, 0);
        clock.now = 51;
        list.deteriorate();
        EXPECT_EQ(list.count, 0) << type;
    }
    EXPECT_EQ(event_lifetime(-5, 0), 0);
}

TEST_F(EffectsTest, SpellEffectsSetTheLifetimeOfType1) {
    // Spell ids 1..5 with effects 35, 40, 43, 49 and 12.
    const int effects[] = {35, 40, 43, 49, 12};
    spells.records.resize(6);
    for (int i = 0; i < 5; ++i) spells.records[i + 1].effect = effects[i];
    // The lifetime follows the spell's effect, not its id. Effects 40 and 43 share 10000 ms, and
    // 12 gets the usual 600 ms of type 1.
    const int expected[] = {5000, 10000, 10000, 3000, 600};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(event_lifetime(EVENT_SPELL, i + 1), expected[i]) << i;
    EXPECT_EQ(event_lifetime(EVENT_SPELL, 4000), 600);  // no such spell
    EXPECT_EQ(event_lifetime(3, 2), 300);               // other types ignore the value
}

TEST_F(EffectsTest, AnimatedEventsCountTheirFrames) {
    clock.now = 0;
    list.add_event(0, 0, 0, 0, 0, 0, EVENT_EXPLOSION, 99);
    list.add_event(0, 0, 0, 0, 0, 0, EVENT_ANIMATED_A, 99);
    EXPECT_EQ(list.head->next->quantity, 0);  // explosions start at frame 0
    clock.now = 250;
    list.deteriorate();
    EXPECT_EQ(list.head->next->quantity, 2);
    EXPECT_EQ(list.head->quantity, 0);
    clock.now = 1200;
    list.deteriorate();
    ASSERT_EQ(list.count, 1);
    EXPECT_EQ(list.head->quantity, 2);
}

TEST_F(EffectsTest, DeteriorateCountsEndedQuakes) {
    clock.now = 0;
    list.add_event(0, 0, 0, 0, 0, 0, EVENT_QUAKE_B, 0);
    list.add_event(0, 0, 0, 0, 0, 0, EVENT_QUAKE_B, 0);
    list.add_event(0, 0, 0, 0, 0, 0, EVENT_QUAKE_A, 0);
    list.add_event(0, 0, 0, 0, 0, 0, 6, 0);
    clock.now = 1001;
    // Two events have ended by 1001 ms, the 1000 ms quake and type 6 with its 500 ms, yet the
    // result is 1 because only the quake counts.
    EXPECT_EQ(list.deteriorate(), 1);
    EXPECT_EQ(list.count, 2);
    clock.now = 5001;
    EXPECT_EQ(list.deteriorate(), 2);
    EXPECT_EQ(list.head, nullptr);
}

TEST_F(EffectsTest, ClockWrapDoesNotEndEvents) {
    // The event is added 16 ms before the 32-bit limit and checked 16 ms after it. Its age has to
    // come out as 32, far below the 5000 ms of type 27, and not as a huge wrapped number.
    clock.now = 0xfffffff0LL;
    list.add_event(0, 0, 0, 0, 0, 0, 27, 0);
    clock.now = 0x100000010LL;  // 32 ms later, past the 32-bit wrap
    list.deteriorate();
    EXPECT_EQ(list.count, 1);
}

TEST_F(EffectsTest, FindAndRemoveEvents) {
    list.add_event(7, 1, 1, 2, 3, 4, EVENT_HIT_MARKER, 0);
    list.add_event(8, 1, 1, 2, 3, 4, EVENT_HIT_MARKER, 0);
    list.add_event(7, 1, 1, 2, 3, 4, EVENT_DAMAGE_NUMBER, 12);
    // The head also has id 7 but is a damage number, so the search passes over it and finds the
    // hit marker added first.
    EXPECT_EQ(list.find_hit_event(7), list.head->next->next);
    EXPECT_EQ(list.find_hit_event(9), nullptr);

    list.remove_event(2, 3, 4, EVENT_DAMAGE_NUMBER, 13);
    list.remove_event(1, 3, 4, EVENT_DAMAGE_NUMBER, 12);
    EXPECT_EQ(list.count, 3);
    list.remove_event(2, 3, 4, EVENT_DAMAGE_NUMBER, 12);
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(kinds(list), (std::vector<int>{27, 27}));
    list.remove_event(2, 3, 4, EVENT_HIT_MARKER, 0);  // only the first match
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(list.head->id, 7);
}

TEST_F(EffectsTest, MissileFliesItsDistance) {
    EXPECT_FALSE(list.move_missiles(10));
    list.add_missile(0, 0, 3, 4, 1);
    const ItemNode* m = list.head;
    EXPECT_FLOAT_EQ(m->distance, 5.0f);
    EXPECT_FLOAT_EQ(m->angle, std::atan2(4.0f, 3.0f));
    int elapsed = 0;
    // The bound on elapsed keeps a missile that never arrives from hanging the test. Five cells at
    // 0.02 cells per ms take 250 ms, give or take one step.
    while (list.head && elapsed < 1000) {
        EXPECT_TRUE(list.move_missiles(10));
        elapsed += 10;
    }
    EXPECT_NEAR(elapsed, 250, 10);

    list.add_missile(2, 2, 2, 2, 1);  // no way to go: gone at the first pass
    list.move_missiles(1);
    EXPECT_EQ(list.head, nullptr);
}

TEST_F(EffectsTest, MissilePositionFollowsItsAngle) {
    list.add_missile(10, 10, 10, 0, 1);  // due north
    list.move_missiles(100);             // two cells
    EXPECT_NEAR(list.head->fx, 10.0f, 1e-4);
    EXPECT_NEAR(list.head->fy, 8.0f, 1e-4);
    EXPECT_FLOAT_EQ(list.head->travelled, 2.0f);
}

TEST_F(EffectsTest, ReturningMissileHasATwinAndComesBack) {
    list.add_missile(1, 1, 4, 1, MISSILE_RETURNING);
    EXPECT_EQ(kinds(list), (std::vector<int>{5, 6}));
    list.move_missiles(100);
    EXPECT_EQ(list.head->quantity, 1);  // the counting twin counted one step
    // The first 100 ms cover 2 of the 3 cells and the next 100 ms overshoot. The pair is then
    // replaced by one missile that starts at x 4, aims back at x 1 and counts from 0.
    list.move_missiles(100);            // past its 3 cells: both arrive
    ASSERT_EQ(list.count, 1);
    const ItemNode* back = list.head;
    EXPECT_EQ(back->kind, MISSILE_COUNTING);
    EXPECT_EQ(back->x, 4);
    EXPECT_EQ(missile_x2(*back), 1);
    EXPECT_NEAR(back->angle, 3.14159265f, 1e-5);
    EXPECT_EQ(back->quantity, 0);
}

TEST_F(EffectsTest, ParticleCreation) {
    // The angle is passed as -1 below, which asks for a default. For a wandering particle that is
    // a draw in thousandths of a turn: 250 is a quarter turn.
    random.values = {250};
    list.add_particle(1.5f, 2.5f, 77, 0x10 | PARTICLE_WANDERING, 400, 0xff00, -1, -1);
    const ItemNode* p = list.head;
    EXPECT_EQ(particle_size(*p), 2);
    EXPECT_EQ(p->kind, PARTICLE_WANDERING);
    EXPECT_NEAR(p->angle, 0.25f * 2 * 3.14159265f, 1e-5);
    EXPECT_FLOAT_EQ(p->speed, PARTICLE_DEFAULT_SPEED);
    EXPECT_EQ(p->param, 77);
    EXPECT_EQ(particle_colour(*p), 0xff00u);
    EXPECT_EQ(p->lifetime, 400);

    // Falling and rising default to pi/2 and 3*pi/2, down and up, as y grows downwards. The fading
    // case passes 0 for angle and speed, which is kept as a real value, unlike -1.
    struct Case {
        int flags;
        float angle, speed;
        float want_angle, want_speed;
    } cases[] = {
        {PARTICLE_FALLING, -1, -1, 1.5707964f, 0.002f},
        {PARTICLE_RISING, -1, -1, 4.712389f, 0.002f},
        {PARTICLE_FADING, 0, 0, 0, 0},
        {PARTICLE_STREAK, 1.0f, 0.5f, 1.0f, 0.5f},
    };
    for (const auto& c : cases) {
        list.add_particle(0, 0, 0, c.flags, 100, 0, c.angle, c.speed);
        EXPECT_EQ(particle_size(*list.head), 1) << c.flags;
        EXPECT_FLOAT_EQ(list.head->angle, c.want_angle) << c.flags;
        EXPECT_FLOAT_EQ(list.head->speed, c.want_speed) << c.flags;
    }
}

TEST_F(EffectsTest, StreakParticleEndsAfterFourAndAHalfCells) {
    EXPECT_FALSE(list.move_particles(10));
    list.add_particle(0, 0, 0, PARTICLE_STREAK, 100000, 0, -1, -1);
    int elapsed = 0;
    while (list.head && elapsed < 5000) {
        EXPECT_TRUE(list.move_particles(50));
        elapsed += 50;
    }
    // Gone once it has flown more than 4.5 cells: more than 2250 ms.
    EXPECT_GE(elapsed, 2250);
    EXPECT_LE(elapsed, 2300);
}

TEST_F(EffectsTest, FallingParticleStopsAndLingers) {
    random.values = {15};  // the sideways shift: (15 - 8) / 32 cell
    list.add_particle(3.0f, 3.0f, 0, PARTICLE_FALLING, 500, 0, -1, -1);
    // 240 ms at 0.002 cells per ms is 0.48 cell; the next 20 ms make it 0.52, past the half cell
    // where it stops. Stopping also adds 1000 ms to the lifetime of 500.
    list.move_particles(240);  // not yet half a cell
    EXPECT_FLOAT_EQ(list.head->speed, PARTICLE_DEFAULT_SPEED);
    list.move_particles(20);
    const ItemNode* p = list.head;
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->speed, 0.0f);
    EXPECT_EQ(p->lifetime, 1500);
    EXPECT_NEAR(p->fx, 3.0f + 7 * 0.03125f, 1e-4);
    EXPECT_NEAR(p->fy, 3.52f, 1e-4);
    // 240 + 20 + 1239 = 1499. A particle goes as soon as its age reaches its lifetime, here 1500,
    // whereas an event stays through that millisecond.
    list.move_particles(1239);  // age 1499
    EXPECT_NE(list.head, nullptr);
    list.move_particles(1);
    EXPECT_EQ(list.head, nullptr);
}

TEST_F(EffectsTest, FadingParticleDarkensToOneStep) {
    list.add_particle(0, 0, 0, PARTICLE_FADING, 100000, 0x030201, 0, 0);
    const ItemNode* p = list.head;
    list.move_particles(1);
    EXPECT_EQ(particle_colour(*p), 0x020100u);
    list.add_particle(0, 0, 0, PARTICLE_FADING, 100000, 0xffffff, 0, 0);
    // White reaches 0x010101 after 254 passes of one step each; the other 46 show that it stays
    // there.
    for (int i = 0; i < 300; ++i) list.move_particles(1);
    EXPECT_EQ(particle_colour(*list.head), 0x010101u);
}

TEST_F(EffectsTest, RisingAndWanderingParticlesDrift) {
    // Rising: a 1 in 10 chance (the draw 1) of a sideways step, even chances
    // for its side.
    list.add_particle(5.0f, 5.0f, 0, PARTICLE_RISING, 100000, 0, -1, 0);
    random.values = {1, 1, 3, 1, 0};
    random.next = 0;
    list.move_particles(1);  // step east
    list.move_particles(1);  // no step
    list.move_particles(1);  // step west
    EXPECT_NEAR(list.head->fx, 5.0f, 1e-5);
    random.values = {1, 1};
    // Without this reset, next would still point past the end of the new script and below would
    // answer 0.
    random.next = 0;
    list.move_particles(1);
    EXPECT_NEAR(list.head->fx, 5.05f, 1e-5);

    list.clear();
    // The script is set before the particle is added, as creation takes the 0 for the starting
    // angle. The pass then draws the 1 and the 500, half a turn.
    random.values = {0, 1, 500};
    random.next = 0;
    list.add_particle(0, 0, 0, PARTICLE_WANDERING, 100000, 0, -1, 0);  // angle 0
    list.move_particles(1);  // draw 1: new angle from 500
    EXPECT_NEAR(list.head->angle, 3.14159265f, 1e-5);
}

}  // namespace
