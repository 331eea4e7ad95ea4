/*
 * Holds the running state of the local game and answers the client's messages against it. Each
 * handler splits or scans its text, refuses what does not read as whole numbers, checks the
 * request against the character's cell and only then changes state or builds a reply. Steps, looks
 * and wandering share passable as the rule for what stands in the way. An attack that finds a
 * creature ends in strike, the one place where health falls, whereas a cast only reports its event
 * and target. Health and destruction counts are matched to `creatures` by index, so that vector
 * must keep its size and order.
 */
#include "tools/localserver/world.h"

#include <cstdlib>

#include "core/numeric.h"
#include "core/text.h"
#include "tools/localserver/login.h"
#include "tools/localserver/view.h"

// Slot 0 of the tables only makes the directions count from 1. y grows southwards: direction 2,
// north-east, adds 1 to x and takes 1 from y.
void step_toward(int dir, int& x, int& y) {
    static const int DX[9] = {0, 0, 1, 1, 1, 0, -1, -1, -1};
    static const int DY[9] = {0, -1, -1, 0, 1, 1, 1, 0, -1};
    if (dir < 1 || dir > 8) return;
    x += DX[dir];
    y += DY[dir];
}

// The level is kept by reference and must outlive the World, while the creatures are its own copy
// and may move. `creatures` is declared before the two count vectors, so its size is ready when
// they are filled.
World::World(const DemoLevel& l)
    : level(l), x(l.start_x), y(l.start_y), creatures(l.creatures), health_(creatures.size(), 100),
      destroyed_(creatures.size(), 0) {}

int World::health(std::size_t index) const { return index < health_.size() ? health_[index] : 0; }

int World::times_destroyed(std::size_t index) const {
    return index < destroyed_.size() ? destroyed_[index] : 0;
}

bool World::creature_at(int cx, int cy) const { return creature_index_at(cx, cy) >= 0; }

int World::creature_index_at(int cx, int cy) const {
    for (std::size_t i = 0; i < creatures.size(); ++i)
        if (creatures[i].x == cx && creatures[i].y == cy) return static_cast<int>(i);
    return -1;
}

// `damage` is only reported to the client and the log; the health lost comes from `tenths`, ten
// points apiece. The reply is built after the reset, so a destroying blow reports health 100 along
// with result 1.
AttackAnswer World::strike(std::size_t index, int damage, int tenths, int mode,
                           const std::string& weapon, const char* what) {
    AttackAnswer a;
    if (index >= creatures.size()) return a;
    const Creature& c = creatures[index];
    health_[index] -= 10 * tenths;
    // The last tenth destroys the creature (result 1, flag 32) and it stands
    // whole again at once; otherwise a hit (result 2).
    const bool destroyed = health_[index] <= 0;
    if (destroyed) {
        health_[index] = 100;
        ++destroyed_[index];
    }
    // result, damage, target, -, name, cell, level, attack mode, death
    // sound, weapon, flags, mana rage energy, target health, magic
    // resistance, target status (a packed number, as the client reads it).
    a.reply = string_printf("A %d %d %d 0 %s %d %d %d %d x %s %d 10 0 100 %d 0 %s", destroyed ? 1 : 2,
                            damage, c.id, c.name.c_str(), c.x, c.y, DEMO_LEVEL, mode, weapon.c_str(),
                            destroyed ? 32 : 0, health_[index], pack_number(0).c_str());
    a.log = string_printf("%s %s %s (%d damage)", what, c.name.c_str(), destroyed ? "destroyed" : "hit",
                          damage);
    a.creature = static_cast<int>(index);
    return a;
}

// The tests run from the map's edge inwards, so the cell is looked up only once it is known to be
// inside, and `why` names the first obstacle met. The character's own cell is not an obstacle
// here; look and wander test it themselves.
bool World::passable(int cx, int cy, std::string& why) const {
    if (!level.map.inside(cx, cy)) {
        why = "the edge";
        return false;
    }
    // A door opens a cell that the map itself marks as blocked.
    if (!level.map.notblocked(cx, cy, false) && !has_view_object(level, DOOR_CODE, cx, cy)) {
        why = "a wall";
        return false;
    }
    if (const char* fixed = fixture_at(level, cx, cy)) {
        why = fixed;
        return false;
    }
    if (creature_at(cx, cy)) {
        why = "a creature";
        return false;
    }
    return true;
}

// The fifth and sixth fields must read as numbers but are not compared with the server's position.
// Without the optional seventh field the token is 0. An unreadable message returns the default
// answer, with no reply and no log line.
MoveAnswer World::move(const std::string& message) {
    MoveAnswer a;
    std::vector<std::string> f;
    split(message, " ", f);
    int v[6] = {0, 0, 0, 0, 0, 0};
    if (f.size() < 6 || f.size() > 7 || f[0] != "m") return a;
    for (std::size_t i = 1; i < f.size(); ++i) {
        std::size_t used = 0;
        if (!parse_int32(f[i], v[i - 1], &used) || used != f[i].size()) return a;
    }
    const int tx = v[0], ty = v[1], lvl = v[2], token = v[5];
    auto correct = [&](const char* what) {
        a.result = MoveResult::CORRECTED;
        a.replies.push_back(move_message(-1, x, y, DEMO_LEVEL, facing));
        a.log = string_printf("move to %d,%d %s: corrected to %d,%d", tx, ty, what, x, y);
    };
    if (lvl != DEMO_LEVEL) {
        correct("on another level");
        return a;
    }
    // Ahead of the step logic, so asking for the current cell resends the view and leaves the
    // facing alone.
    if (tx == x && ty == y) {
        a.result = MoveResult::CONFIRMED;
        a.replies.push_back(view_message(*this, token));
        a.log = string_printf("stand at %d,%d confirmed", x, y);
        return a;
    }
    // In 64 bits: the numbers come from the client and may be anything.
    if (std::llabs(static_cast<long long>(tx) - x) > 1 || std::llabs(static_cast<long long>(ty) - y) > 1) {
        correct("not next to the character");
        return a;
    }
    const int dir = direction_between(x, y, tx, ty);
    std::string why;
    if (!passable(tx, ty, why)) {
        // A blocked step still turns the character, and the reply carries the new facing.
        facing = dir;
        a.result = MoveResult::BLOCKED;
        a.replies.push_back(move_message(0, x, y, DEMO_LEVEL, facing));
        a.log = string_printf("move to %d,%d blocked by %s", tx, ty, why.c_str());
        return a;
    }
    x = tx;
    y = ty;
    facing = dir;
    a.result = MoveResult::CONFIRMED;
    a.replies.push_back(view_message(*this, token));
    a.log = string_printf("move to %d,%d confirmed (token %d)", x, y, token);
    return a;
}

// Only the first five fields are required; the weapon is the ninth and may be absent. A shot
// differs from a blow just in its reach and log wording. The character's own cell counts as out of
// reach.
AttackAnswer World::attack(const std::string& message) {
    AttackAnswer a;
    std::vector<std::string> f;
    split(message, " ", f);
    int v[3] = {0, 0, 0};
    if (f.size() < 5 || f[0] != "a" || (f[1] != "n" && f[1] != "r")) {
        a.log = "unreadable attack [" + message + "]";
        return a;
    }
    for (int i = 0; i < 3; ++i) {
        std::size_t used = 0;
        if (!parse_int32(f[2 + i], v[i], &used) || used != f[2 + i].size()) {
            a.log = "unreadable attack [" + message + "]";
            return a;
        }
    }
    const int tx = v[0], ty = v[1], lvl = v[2];
    const bool shot = f[1] == "r";
    const char* what = shot ? "shot at" : "attack on";
    const int reach = shot ? SHOT_RANGE : 1;
    if (lvl != DEMO_LEVEL || std::llabs(static_cast<long long>(tx) - x) > reach ||
        std::llabs(static_cast<long long>(ty) - y) > reach || (tx == x && ty == y)) {
        a.log = string_printf("%s %d,%d out of reach", what, tx, ty);
        return a;
    }
    // The weapon as the client names it: a plain word, else the long sword
    // the character starts with.
    std::string weapon = f.size() >= 9 ? f[8] : "";
    // The word goes back inside a reply whose fields are parted by spaces, so an empty one would
    // shift those after it.
    if (weapon.empty() || weapon.size() > 64 ||
        weapon.find_first_not_of("0123456789abcdefABCDEF.:-_") != std::string::npos)
        weapon = "1a2";
    constexpr int DAMAGE = 4;
    const int target = creature_index_at(tx, ty);
    if (target >= 0) return strike(static_cast<std::size_t>(target), DAMAGE, 1, 0, weapon, what);
    a.reply = string_printf("A 3 0 0 0 - %d %d %d 0 x %s 0 10 0 100 0 0 %s", tx, ty, DEMO_LEVEL,
                            weapon.c_str(), pack_number(0).c_str());
    a.log = string_printf("%s %d,%d: nothing there", what, tx, ty);
    return a;
}

// Changes no health: it returns the spell and the index of any creature on the target cell. The
// short form, with two numbers, aims at the caster's cell and leaves that index at -1.
AttackAnswer World::cast(const std::string& message) {
    AttackAnswer a;
    std::vector<std::string> f;
    split(message, " ", f);
    int v[6] = {0, 0, 0, 0, 0, 0};
    const std::size_t n = f.size() - 1;
    // An empty split would make n wrap around, so emptiness is tested first and stops the loop as
    // well. The two allowed counts also keep the loop within the six slots of v.
    bool readable = !f.empty() && f[0] == "M" && (n == 2 || n == 6);
    for (std::size_t i = 0; readable && i < n; ++i) {
        std::size_t used = 0;
        readable = parse_int32(f[1 + i], v[i], &used) && used == f[1 + i].size();
    }
    if (!readable) {
        a.log = "unreadable cast [" + message + "]";
        return a;
    }
    const int spell = v[0];
    if (spell < 0) {
        a.log = "a cast refused: not enough power";
        return a;
    }
    if (v[1] == 0) {
        a.log = string_printf("cast of spell %d spoilt", spell);
        return a;
    }
    int tx = x, ty = y;
    if (n == 6) {
        tx = v[2];
        ty = v[3];
        if (std::llabs(static_cast<long long>(tx) - x) > SHOT_RANGE ||
            std::llabs(static_cast<long long>(ty) - y) > SHOT_RANGE) {
            a.log = string_printf("cast of spell %d at %d,%d out of reach", spell, tx, ty);
            return a;
        }
    }
    // owner, cell, event kind 1 (a spell) with the spell number, no second
    // cell, level.
    a.reply = string_printf("E %d %d %d 1 %d -1 -1 %d", PLAYER_ID, tx, ty, spell, DEMO_LEVEL);
    a.spell = spell;
    std::string on;
    if (n == 6) a.creature = creature_index_at(tx, ty);
    if (a.creature >= 0) on = " on " + creatures[static_cast<std::size_t>(a.creature)].name;
    a.log = n == 6 ? string_printf("cast of spell %d at %d,%d%s", spell, tx, ty, on.c_str())
                   : string_printf("cast of spell %d", spell);
    return a;
}

// The number must fill the rest of the message and is read into a local, so a refused message
// leaves the facing as it was.
bool World::turn(const std::string& message) {
    int dir = 0;
    std::size_t used = 0;
    if (message.size() < 3 || message.compare(0, 2, "r ") != 0 ||
        !parse_int32(message.substr(2), dir, &used) || used != message.size() - 2 || dir < 1 ||
        dir > 8)
        return false;
    facing = dir;
    return true;
}

// Reads the numbers in place, stepping over one space after each: in "s 5 6 2" the position goes
// 2, 4, 6, 7 and ends at the message's size. The third number must be there but does not affect
// the answer.
std::string World::look(const std::string& message) const {
    if (message.compare(0, 2, "s ") != 0) return "";
    int values[3] = {0, 0, 0};
    std::size_t at = 2;
    for (int& v : values) {
        std::size_t used = 0;
        if (at >= message.size() || !parse_int32(std::string_view(message).substr(at), v, &used))
            return "";
        at += used;
        if (at < message.size() && message[at] == ' ') ++at;
    }
    if (at != message.size()) return "";
    std::string why;
    if (values[0] == x && values[1] == y) return "You see yourself.";
    if (passable(values[0], values[1], why)) return "You see open ground.";
    return "You see " + why + ".";
}

// A creature tries at most one cell per call, and a refused try is not repeated. Positions change
// at once, so later creatures in the loop see the earlier moves and two cannot end on the same
// cell.
bool World::wander(std::mt19937& random) {
    bool moved = false;
    for (Creature& c : creatures) {
        if (c.box_x1 == c.box_x2 && c.box_y1 == c.box_y2) continue;  // stays put
        if (random() % 2) continue;  // rests this time
        const int dir = 1 + static_cast<int>(random() % 8);
        int nx = c.x, ny = c.y;
        step_toward(dir, nx, ny);
        if (nx < c.box_x1 || nx > c.box_x2 || ny < c.box_y1 || ny > c.box_y2) continue;
        if (nx == x && ny == y) continue;
        std::string why;
        // passable lets a door through for the character's sake, so creatures need this extra test
        // to keep out of doorways.
        if (!passable(nx, ny, why) || has_view_object(level, DOOR_CODE, nx, ny)) continue;
        c.x = nx;
        c.y = ny;
        c.facing = dir;
        moved = true;
    }
    return moved;
}
