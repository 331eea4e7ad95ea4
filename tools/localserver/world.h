#pragma once
// What the local game keeps while it runs: where the character stands and
// faces, where the two creatures are, and the time of day; and how it
// answers a step.
#include <random>
#include <string>
#include <vector>

#include "tools/localserver/level.h"

enum class MoveResult {
    CONFIRMED,   // the step is taken: a view update with the position
    BLOCKED,     // the cell cannot be entered: "m 0", the client snaps back
    CORRECTED,   // the step does not start where the server has the
                 // character (or is for another level): "m -1"
    UNREADABLE,  // not a move message; nothing is answered
};

struct MoveAnswer {
    MoveResult result = MoveResult::UNREADABLE;
    std::vector<std::string> replies;
    std::string log;  // the line for the server's log
};

// The answer to a melee attack: the attack result for the client (none for
// an unreadable or impossible attack) and the line for the server's log.
struct AttackAnswer {
    std::string reply;
    std::string log;
    int creature = -1;  // index in `creatures` of the creature struck or aimed at
    int spell = -1;     // the spell whose event the reply starts
};

// Farthest a shot or an aimed spell reaches, in x and in y.
constexpr int SHOT_RANGE = 8;

// Items lying on a cell, the newest first.
struct GroundItem {
    std::string item;  // the '.'-form
    int count;
    int x, y;
};

class World {
public:
    explicit World(const DemoLevel& level);

    // True when the character may enter (x, y); otherwise `why` names what
    // stands in the way ("the edge", "a wall", "a creature").
    bool passable(int x, int y, std::string& why) const;

    // Answers the client's move "m tx ty level ox oy [token]".
    MoveAnswer move(const std::string& message);
    // Answers the client's melee attack "a n tx ty level id since 0 weapon"
    // and its ranged shot "a r tx ty level id since swap weapon ammo": a
    // creature next to the character (up to SHOT_RANGE cells away for a
    // shot) is hit for a few points (its health falls by a tenth a blow; the
    // tenth destroys it and it stands whole again); an empty cell holds
    // nothing to hit.
    AttackAnswer attack(const std::string& message);
    // Strikes the creature `index` of `creatures` for `damage`, its health
    // falling by `tenths` tenths: the attack result with the attack mode
    // (0 a weapon, 1 magic) and the weapon's text form. `what` names the
    // attack in the log line ("attack on", "shot at", "spell on").
    AttackAnswer strike(std::size_t index, int damage, int tenths, int mode,
                        const std::string& weapon, const char* what);
    // Index in `creatures` of the creature at (cx, cy); -1 when none.
    int creature_index_at(int cx, int cy) const;
    // Answers the client's cast "M spell 1" (at the caster) or "M spell 1 x
    // y id since" (at a cell): the spell's event at its cell. A spoilt cast
    // ("M spell 0") and a refused one ("M -1 0") are only logged.
    AttackAnswer cast(const std::string& message);
    // Takes the facing of the client's "r %d"; false when it is none.
    bool turn(const std::string& message);
    // What the character sees at the cell of a look "s x y kind"; "" when
    // the message is not one.
    std::string look(const std::string& message) const;
    // Lets every creature try one random step inside its box; true when one
    // moved.
    bool wander(std::mt19937& random);
    // Health percentage of the creature `index` of `creatures`, and how often
    // it has been destroyed (and stood whole again); 0 for an index out of
    // range.
    int health(std::size_t index) const;
    int times_destroyed(std::size_t index) const;

    // Minutes of the game day: one a real two seconds, as the client counts.
    int world_time = 10 * 60;
    // The level is played with cards; the character peers.
    bool card_level = false;
    bool peering = false;
    int moon_phase = 0;  // 0 new moon to 4 full moon and back to 7

    const DemoLevel& level;
    int x, y;
    int facing = 5;
    std::vector<Creature> creatures;
    std::vector<GroundItem> ground;

private:
    bool creature_at(int cx, int cy) const;

    std::vector<int> health_;  // health percentage, by creature
    std::vector<int> destroyed_;  // times destroyed, by creature
};

// The cell one step from (x, y) in compass direction `dir` (1 north,
// clockwise to 8 north-west; anything else stays).
void step_toward(int dir, int& x, int& y);
