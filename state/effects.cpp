/*
 * Keeps short-lived view effects (timed events, missiles and particles) as nodes of doubly linked
 * lists and ages them out. The add functions fill a node and put it at the head if the list has
 * room; the periodic passes deteriorate(), move_missiles() and move_particles() then advance the
 * nodes and free the expired ones. Events are timed by the clock from a creation stamp, while
 * missiles and particles move by the dt the caller passes. Node fields change meaning with the
 * kind of effect, so each pass suits just the list its add function filled.
 */
#include "state/effects.h"

#include <cmath>

#include "core/trace.h"
#include "data/spells.h"
#include "platform/clock.h"
#include "state/world_random.h"

// Milliseconds, indexed by event type; event_lifetime() can replace the entry for a spell.
const int event_lifetimes[EVENT_TYPE_COUNT] = {
    300,  600,  150,  300,  1000, 5000, 500, 500, 500,  500,  // 0-9
    200,  200,  100,  100,  200,  200,  200, 100, 100,  100,  // 10-19
    1400, 1400, 300,  500,  200,  200,  500, 5000, 200, 200,  // 20-29
};

namespace {

constexpr float PI = 3.14159265f;
constexpr float HALF_PI = 1.5707964f;
constexpr float THREE_HALVES_PI = 4.712389f;

// Cut to 32 bits so that the stamp fits the item code of an event node.
std::uint32_t now_ms() { return static_cast<std::uint32_t>(platform::clock().now_ms()); }

// Milliseconds since a stamp taken with now_ms(); right across the wrap of
// the 32-bit stamp.
int age_of(std::uint32_t start) { return static_cast<int>(now_ms() - start); }

// Radians in thousandths of a full turn: a draw of 250 gives a quarter turn, PI / 2.
float random_angle() { return static_cast<float>(world_random().below(1000)) / 1000.0f * 2.0f * PI; }

}  // namespace

// For a spell event, value is the spell number, whose effect number may select a longer life. An
// unknown type gets 0, so deteriorate() drops it once its age reaches 1 ms.
int event_lifetime(int type, int value) {
    if (type < 0 || type >= EVENT_TYPE_COUNT) return 0;
    if (type == EVENT_SPELL) {
        switch (spells.get_effect_nr(value)) {
            case 35: return 5000;
            case 40:
            case 41:
            case 43: return 10000;
            case 49: return 3000;
            default: break;
        }
    }
    return event_lifetimes[type];
}

// The old head must get its back link before head moves on. The tail changes just when the list
// was empty.
void ItemList::push_front(ItemNode* n, TraceScope& scope) {
    if (head) {
        TraceScope::log(scope, "head wasn't null");
        head->prev = n;
    } else {
        TraceScope::log(scope, "head was null, now new_el");
    }
    n->next = head;
    n->prev = nullptr;
    head = n;
    if (!tail_) tail_ = n;
    ++count;
    index_link(n, false);
}

// The node is gone afterwards, so a loop has to fetch n->next before calling this.
void ItemList::unlink_and_free(ItemNode* n) {
    unlink(n);
    delete n;
}

// Returns 0 whether the event was added or dropped for lack of room.
int ItemList::add_event(int owner, int x, int y, int level, int x2, int y2, int type, int value) {
    TraceScope scope("add_event", true);
    if (!has_room()) return 0;
    auto* n = new ItemNode;
    n->id = owner;
    // The item code holds the creation time, which deteriorate() turns into an age.
    n->item = Item(now_ms());
    n->x = x;
    n->y = y;
    n->a = level;
    n->b = x2;
    n->c = y2;
    n->kind = type;
    // An explosion counts its animation frame here, so it starts at 0 whatever value was passed.
    n->quantity = type == EVENT_EXPLOSION ? 0 : value;
    push_front(n, scope);
    TraceScope::log(scope, "added event owner=%d x=%d y=%d type=%d T=%ld t=%f", owner, x, y, type,
                    static_cast<long>(n->item.code), static_cast<double>(age_of(n->item.code)));
    return 0;
}

// Nodes are added at the head, so the newest marker of this owner is found first. The list keeps
// ownership of the node.
ItemNode* ItemList::find_hit_event(int owner) const {
    for (ItemNode* n = head; n; n = n->next)
        if (n->kind == EVENT_HIT_MARKER && n->id == owner) return n;
    return nullptr;
}

// Matches on the second coordinate pair, not on x and y, and removes the first match from the
// head.
void ItemList::remove_event(int level, int x2, int y2, int type, int value) {
    for (ItemNode* n = head; n; n = n->next) {
        if (n->a == level && n->b == x2 && n->c == y2 && n->kind == type && n->quantity == value) {
            unlink_and_free(n);
            return;
        }
    }
}

// Returns how many quake events ended in this pass.
int ItemList::deteriorate() {
    TraceScope scope("deteriorate", true);
    int quakes_ended = 0;
    ItemNode* n = head;
    while (n) {
        ItemNode* next = n->next;
        const int lifetime = event_lifetime(n->kind, n->quantity);
        const int age = age_of(n->item.code);
        if (n->kind == EVENT_ANIMATED_A || n->kind == EVENT_ANIMATED_B) {
            n->quantity = age / 500;
        } else if (n->kind == EVENT_EXPLOSION) {
            // A new frame every 100 ms: an age of 250 gives frame 2.
            n->quantity = age / 100;
            TraceScope::log(scope, "explosion frame=%d", n->quantity);
        }
        // Strictly greater, so an event with a lifetime of 300 still stands at an age of exactly
        // 300.
        if (age > lifetime) {
            TraceScope::log(scope, "deleting event owner=%d x=%d y=%d type=%d t=%ld t=%f", n->id,
                            n->x, n->y, n->kind, static_cast<long>(age),
                            static_cast<double>(lifetime));
            if (n->kind == EVENT_QUAKE_A || n->kind == EVENT_QUAKE_B) ++quakes_ended;
            unlink_and_free(n);
        }
        n = next;
    }
    return quakes_ended;
}

int ItemList::add_missile(int x1, int y1, int x2, int y2, int type) {
    TraceScope scope("add_missile", true);
    if (!has_room()) return 0;
    auto* n = new ItemNode;
    n->x = x1;
    n->y = y1;
    n->a = x2;
    n->b = y2;
    n->kind = type;
    n->quantity = 0;
    n->fx = static_cast<float>(x1);
    n->fy = static_cast<float>(y1);
    const float dx = static_cast<float>(x2) - static_cast<float>(x1);
    const float dy = static_cast<float>(y2) - static_cast<float>(y1);
    n->angle = std::atan2(dy, dx);
    // Fixed at launch; move_missiles() ends the flight when the travelled length reaches it. With
    // equal start and target it is 0, and the first move removes the missile.
    n->distance = std::sqrt(dx * dx + dy * dy);
    n->travelled = 0;
    push_front(n, scope);
    // A returning missile is accompanied by a counting one on the same path. The inner call has
    // the other kind, so the recursion stops there.
    if (type == MISSILE_RETURNING) add_missile(x1, y1, x2, y2, MISSILE_COUNTING);
    return 0;
}

bool ItemList::move_missiles(int dt) {
    TraceScope scope("move_missiles", true);
    // Taken before the loop, so the call that removes the last missile still returns true.
    const bool any = head != nullptr;
    ItemNode* n = head;
    while (n) {
        ItemNode* next = n->next;
        const float step = static_cast<float>(dt) * MISSILE_SPEED;
        const float dx = std::cos(n->angle) * step;
        const float dy = std::sin(n->angle) * step;
        n->fx += dx;
        n->fy += dy;
        n->travelled += step;
        // Counts calls, not milliseconds.
        if (n->kind == MISSILE_COUNTING) ++n->quantity;
        TraceScope::log(scope, "missle %.1f %.1f dt=%d dx=%.1f dy=%.1f tdist=%.1f cdist=%.1f",
                        n->fx, n->fy, dt, dx, dy, n->distance, n->travelled);
        if (n->distance <= n->travelled) {
            TraceScope::log(scope, "deleting missle");
            // The way back swaps target and start, and must be launched before the node holding
            // them is freed. The new missile goes in at the head, behind this walk, so it first
            // moves on the next call.
            if (n->kind == MISSILE_RETURNING) add_missile(n->a, n->b, n->x, n->y, MISSILE_COUNTING);
            unlink_and_free(n);
        }
        n = next;
    }
    return any;
}

int ItemList::add_particle(float x, float y, int tag, int flags, int lifetime, int colour,
                           float angle, float speed) {
    TraceScope scope("add_particle", true);
    if (!has_room()) return 0;
    auto* n = new ItemNode;
    n->fx = x;
    n->fy = y;
    n->param = tag;
    n->alignment = (flags & PARTICLE_BIG) ? 2 : 1;
    // The low four bits of flags are the kind.
    n->kind = flags & 0xF;
    if (n->kind == PARTICLE_WANDERING)
        n->angle = random_angle();
    else if (n->kind == PARTICLE_RISING)
        n->angle = THREE_HALVES_PI;
    else
        n->angle = HALF_PI;
    n->travelled = 0;
    n->age = 0;
    n->lifetime = lifetime;
    n->speed = PARTICLE_DEFAULT_SPEED;
    n->quantity = colour;
    // A negative angle or speed keeps the default set above; 0 is a real value, and a speed of 0
    // leaves the particle standing.
    if (angle >= 0) n->angle = angle;
    if (speed >= 0) n->speed = speed;
    push_front(n, scope);
    return 0;
}

bool ItemList::move_particles(int dt) {
    TraceScope scope("move_particles", true);
    bool any = false;
    ItemNode* n = head;
    while (n) {
        any = true;
        ItemNode* next = n->next;
        n->age += dt;
        // The random turns are drawn per call, so their rate follows the call rate, not dt.
        if (n->kind == PARTICLE_WANDERING && world_random().below(10) == 1) n->angle = random_angle();
        if (n->speed > 0) {
            const float step = static_cast<float>(dt) * n->speed;
            n->fx += std::cos(n->angle) * step;
            n->fy += std::sin(n->angle) * step;
            n->travelled += step;
        }
        if (n->kind == PARTICLE_RISING && world_random().below(10) == 1)
            n->fx += world_random().below(2) ? 0.05f : -0.05f;
        // Takes one from each of the three low colour bytes: 0x20202 becomes 0x10101, which is
        // below the limit and stays.
        if (n->kind == PARTICLE_FADING && static_cast<std::uint32_t>(n->quantity) >= 0x20202u)
            n->quantity -= 0x10101;
        // Landing: after more than 0.5 of travel the particle stops, shifts sideways a little and
        // lives 1000 ms longer. Setting speed to 0 keeps this from running again and extending the
        // life on each call.
        if (n->kind == PARTICLE_FALLING && n->travelled > 0.5f && n->speed > 0) {
            n->lifetime += 1000;
            n->speed = 0;
            n->fx += static_cast<float>(world_random().below(16) - 8) * 0.03125f;
        }
        // A streak ends by distance or by age, whichever comes first; other kinds end by age.
        if ((n->kind == PARTICLE_STREAK && n->travelled > 4.5f) || n->age >= n->lifetime) {
            TraceScope::log(scope, "deleting particle");
            unlink_and_free(n);
        }
        n = next;
    }
    return any;
}
