/*
 * Puts sparring rules around the world's blows and casts and gathers the messages to send and the
 * log lines in a CombatAnswer. A blow and a fireball hit both end in after_hit, which works on the
 * shared hit count, character sheet and unspent points; level_up later spends those points. A cast
 * also queues the end of its effect, which goes out only from a later call of due, so due has to
 * be called again and again with the same clock that cast was given.
 */
#include "tools/localserver/combat.h"

#include <string_view>

#include "core/numeric.h"
#include "core/text.h"
#include "tools/localserver/view.h"

// Both arguments are kept by reference, so they must outlive this object.
Combat::Combat(World& world, const Character& who) : world_(world), who_(who) {}

// Place and facing are read from the world at the time of the call; health, level and stats come
// from the sheet kept here.
std::string Combat::status() const {
    StartPlace at;
    at.x = world_.x;
    at.y = world_.y;
    at.level = DEMO_LEVEL;
    at.facing = world_.facing;
    return status_message(at, who_.appearance, sheet_);
}

void Combat::after_hit(int index, CombatAnswer& out) {
    // An index outside the creature list leaves before the hit is counted, so it brings neither a
    // strike back nor a level.
    if (index < 0 || static_cast<std::size_t>(index) >= world_.creatures.size()) return;
    ++hits_;
    Creature& c = world_.creatures[static_cast<std::size_t>(index)];
    const bool beside = c.x >= world_.x - 1 && c.x <= world_.x + 1 && c.y >= world_.y - 1 &&
                        c.y <= world_.y + 1;
    // The count runs over hits on all creatures together. Hits 2, 4 and 6 bring a strike back if
    // the creature just hit is within one cell; if it is farther off, that turn is lost.
    if (beside && hits_ % HITS_PER_COUNTER == 0) {
        // A sparring partner pulls its blows: never below half the health.
        const int damage = sheet_.hp > sheet_.hp_max / 2 ? 1 : 0;
        // At half health or below the damage is 0, but the creature still turns to the character
        // and the message still goes out.
        sheet_.hp -= damage;
        c.facing = direction_between(c.x, c.y, world_.x, world_.y);
        // damage, attacker, effect 0 (messages), name, hit kind 0, no spell
        // damage, hp mana rage energy, attacker status (a packed number),
        // attacker facing.
        out.replies.push_back(string_printf("D %d %d 0 %s 0 0 %d %d 0 %d %s %d", damage, c.id,
                                            c.name.c_str(), sheet_.hp, sheet_.mana, sheet_.energy,
                                            pack_number(0).c_str(), c.facing));
        out.log.push_back(string_printf("%s strikes back (%d damage, health %d)", c.name.c_str(),
                                        damage, sheet_.hp));
    }
    // Hit 6 can bring both a strike back and a level. The strike comes first, so the status line
    // built here already has the lowered health.
    if (hits_ % HITS_PER_LEVEL == 0) {
        ++sheet_.level;
        points_ += POINTS_PER_LEVEL;
        out.replies.push_back(string_printf("X %d %d", sheet_.level, POINTS_PER_LEVEL));
        out.replies.push_back(status());
        out.log.push_back(string_printf("level %d gained: %d point(s) to spend", sheet_.level,
                                        points_));
    }
}

CombatAnswer Combat::attack(const std::string& message) {
    CombatAnswer out;
    const AttackAnswer a = world_.attack(message);
    out.log.push_back(a.log);
    if (a.reply.empty()) return out;
    out.replies.push_back(a.reply);
    after_hit(a.creature, out);
    return out;
}

CombatAnswer Combat::cast(const std::string& message, long long now_ms) {
    CombatAnswer out;
    const AttackAnswer a = world_.cast(message);
    out.log.push_back(a.log);
    if (a.reply.empty()) return out;
    out.replies.push_back(a.reply);
    effects_.push_back(Effect{now_ms + SPELL_EFFECT_MS, a.spell});
    // The index is tested before it becomes a size_t, where a negative one would turn into a huge
    // number.
    if (a.spell == FIREBALL_SPELL && a.creature >= 0) {
        const AttackAnswer hit = world_.strike(static_cast<std::size_t>(a.creature), FIREBALL_DAMAGE,
                                               2, 1, "0", "fireball on");
        out.replies.push_back(hit.reply);
        out.log.push_back(hit.log);
        after_hit(a.creature, out);
    }
    return out;
}

CombatAnswer Combat::level_up(const std::string& message) {
    CombatAnswer out;
    // Four numbers are read but three are spent; the fourth must still be there and not be
    // negative.
    int bumps[4] = {0, 0, 0, 0};
    std::string_view rest(message);
    bool readable = rest.size() > 2 && rest.compare(0, 2, "H ") == 0;
    rest.remove_prefix(readable ? 2 : rest.size());
    for (int& b : bumps) {
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        std::size_t used = 0;
        readable = readable && parse_int32(rest, b, &used) && b >= 0;
        rest.remove_prefix(readable ? used : rest.size());
    }
    if (!readable || !rest.empty()) {
        out.log.push_back("unreadable level-up [" + message + "]");
        return out;
    }
    // In 64 bits: each number may be as large as an int holds.
    const long long asked = static_cast<long long>(bumps[0]) + bumps[1] + bumps[2];
    // All or nothing: with 2 points to spend, "1 1 0" asks 2 and leaves 0, while "1 1 1" asks 3
    // and changes no stat.
    if (asked == 0 || asked > points_) {
        out.log.push_back(string_printf("level-up refused: %lld point(s) asked, %d to spend", asked,
                                        points_));
        return out;
    }
    points_ -= static_cast<int>(asked);
    for (int i = 0; i < 3; ++i) sheet_.stats[i] += bumps[i];
    out.replies.push_back(status());
    out.log.push_back(string_printf("level up: stats +%d +%d +%d, now %.1f %.1f %.1f (%d point(s) left)",
                                    bumps[0], bumps[1], bumps[2], sheet_.stats[0], sheet_.stats[1],
                                    sheet_.stats[2], points_));
    return out;
}

CombatAnswer Combat::due(long long now_ms) {
    CombatAnswer out;
    // Erasing moves the next effect into place i, so i advances only past an effect that is kept.
    for (std::size_t i = 0; i < effects_.size();) {
        if (effects_[i].due_ms > now_ms) {
            ++i;
            continue;
        }
        // level, no second cell, event kind 1 (a spell), the spell.
        out.replies.push_back(string_printf("e %d -1 -1 1 %d", DEMO_LEVEL, effects_[i].spell));
        out.log.push_back(string_printf("effect of spell %d ended", effects_[i].spell));
        effects_.erase(effects_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}
