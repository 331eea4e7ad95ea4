#pragma once
// The sparring around the world's blows, shots and casts: a creature struck
// beside the character strikes back now and then (never below half the
// character's health), every few hits earn a level with a stat point to
// spend, the client's level-up spends them, the fireball hurts what it hits
// and every spell effect the server starts is ended again a moment later.
#include <string>
#include <vector>

#include "tools/localserver/login.h"
#include "tools/localserver/world.h"

// Hits (blows, shots, spells on a creature) that earn one level.
constexpr int HITS_PER_LEVEL = 3;
// Stat points one level gives to spend.
constexpr int POINTS_PER_LEVEL = 1;
// A creature struck beside the character strikes back every this many hits.
constexpr int HITS_PER_COUNTER = 2;
// How long a spell's effect lasts before the server ends it, in ms.
constexpr int SPELL_EFFECT_MS = 500;
// The spell that hurts what it is aimed at: the fireball.
constexpr int FIREBALL_SPELL = 1;
constexpr int FIREBALL_DAMAGE = 6;

struct CombatAnswer {
    std::vector<std::string> replies;  // what to send the client, in order
    std::vector<std::string> log;      // the lines for the server's log
};

class Combat {
public:
    // `who` gives the character's figure for its status lines.
    Combat(World& world, const Character& who);

    // The client's blow or shot "a ...": the world's attack result, and the
    // strike back and the level gain it may bring.
    CombatAnswer attack(const std::string& message);
    // The client's cast "M ...": the world's spell event; the fireball's hit
    // on a creature; the effect's end is due SPELL_EFFECT_MS after `now_ms`.
    CombatAnswer cast(const std::string& message, long long now_ms);
    // The client's level-up "H s1 s2 s3 0": the points for the three stats,
    // taken only when they are not negative and not more than there are to
    // spend; the answer is the new status line.
    CombatAnswer level_up(const std::string& message);
    // The ends ("e") of the spell effects whose time has come.
    CombatAnswer due(long long now_ms);

    const CharacterSheet& sheet() const { return sheet_; }
    int points() const { return points_; }

private:
    // What follows a hit on the creature `index`: the strike back when it
    // stands beside the character, and the level gain.
    void after_hit(int index, CombatAnswer& out);
    std::string status() const;

    struct Effect {
        long long due_ms;
        int spell;
    };

    World& world_;
    const Character& who_;
    CharacterSheet sheet_;
    int hits_ = 0;
    int points_ = 0;  // stat points still to spend
    std::vector<Effect> effects_;
};
