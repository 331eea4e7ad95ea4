#pragma once
// Timed events, missiles and particles: short-lived effects kept in the lists
// g_events, g_missiles and g_particles (newest node at the head) and moved by
// the ItemList operations add_event, deteriorate, add_missile, move_missiles,
// add_particle and move_particles.
//
// Which node fields hold what:
//   event     id owner, item.code the clock reading (ms) when added, x y the
//             cell, a the map level, b c the second cell (x2, y2), kind the
//             type 0..29, quantity the type's value
//   missile   x y the start cell, a b the target cell, kind the type,
//             quantity the step counter of type 5, fx fy the position,
//             angle, distance the whole way, travelled the way so far
//   particle  fx fy the position, param the tag, alignment the size (1 or 2),
//             kind 1..5, angle, travelled, age, lifetime (ms), speed (cells
//             per ms), quantity the colour 0xRRGGBB
#include "data/item_list.h"

constexpr int EVENT_TYPE_COUNT = 30;

// Milliseconds an event of each type lasts.
extern const int event_lifetimes[EVENT_TYPE_COUNT];

// The lifetime of an event of `type` with `value` (a spell for type 1). A type
// outside the table lasts no time: it goes at the next deterioration.
int event_lifetime(int type, int value);

// Event types this code treats specially.
constexpr int EVENT_SPELL = 1;
constexpr int EVENT_QUAKE_A = 4;
constexpr int EVENT_QUAKE_B = 5;
constexpr int EVENT_ANIMATED_A = 20;
constexpr int EVENT_ANIMATED_B = 21;
constexpr int EVENT_EXPLOSION = 26;
constexpr int EVENT_HIT_MARKER = 27;
constexpr int EVENT_DAMAGE_NUMBER = 28;

// Missile types with a twin.
constexpr int MISSILE_RETURNING = 6;  // flies back as a type 5 when it arrives
constexpr int MISSILE_COUNTING = 5;   // counts its steps in its value

// Particle creation flags: the low four bits are the kind, 0x10 the big size.
constexpr int PARTICLE_BIG = 0x10;
constexpr int PARTICLE_FALLING = 1;  // stops after half a cell and lingers
constexpr int PARTICLE_WANDERING = 2;
constexpr int PARTICLE_RISING = 3;
constexpr int PARTICLE_STREAK = 4;  // gone after 4.5 cells
constexpr int PARTICLE_FADING = 5;

// Missiles fly this many cells per millisecond.
constexpr float MISSILE_SPEED = 0.02f;
constexpr float PARTICLE_DEFAULT_SPEED = 0.002f;

inline int event_level(const ItemNode& n) { return n.a; }
inline int event_x2(const ItemNode& n) { return n.b; }
inline int event_y2(const ItemNode& n) { return n.c; }
inline int missile_x2(const ItemNode& n) { return n.a; }
inline int missile_y2(const ItemNode& n) { return n.b; }
inline int particle_size(const ItemNode& n) { return n.alignment; }
inline std::uint32_t particle_colour(const ItemNode& n) {
    return static_cast<std::uint32_t>(n.quantity);
}
