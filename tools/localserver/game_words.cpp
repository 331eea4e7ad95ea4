/*
 * Turns spoken words and right clicks on the map into replies and a log line. A word first changes
 * the world's fields and then builds the messages from them, so the client is sent the new state;
 * a click only reads the map. Input that is not recognised comes back with known still false and
 * no replies.
 */
#include "tools/localserver/game_words.h"

#include <string_view>

#include "core/text.h"
#include "data/tiles.h"
#include "tools/localserver/chat.h"
#include "tools/localserver/view.h"

WordAnswer answer_context_action(const World& w, const std::string& message) {
    WordAnswer a;
    int x = 0, y = 0;
    std::size_t used = 0, more = 0;
    if (message.compare(0, 2, "$ ") != 0) return a;
    const std::string_view rest = std::string_view(message).substr(2);
    if (!parse_int32(rest, x, &used) || !parse_int32(rest.substr(used), y, &more)) return a;
    a.known = true;
    a.log = string_printf("context action at %d,%d", x, y);
    std::string what = "nothing but the edge of the world";
    // The cell comes from the client and may be any number, so the tile is fetched only for a cell
    // inside the map.
    if (w.level.map.inside(x, y)) {
        what = rm_us2(tiledata.get_desc(static_cast<int>(w.level.map.get_tile(x, y))));
        if (what.empty()) what = "nothing of note";
    }
    a.replies.push_back(game_message("You see " + what + "."));
    return a;
}

std::string peering_stats(bool peering) {
    // Light, nine bonuses, large, load and mount, 18 perk letters, no buffs,
    // nine counters, then the health states as pairs.
    std::string line = "@ 0 0 0 0 0 0 0 0 0 0 0 0 0 " + std::string(18, 'n') + " B 0 0 0 0 0 0 0 0 0";
    // The pair is the state's number and its time; without peering the line ends after the
    // counters.
    if (peering) line += string_printf(" %d 3600", PEERING_STATE);
    return line;
}

WordAnswer answer_game_word(World& w, const std::string& said) {
    WordAnswer a;
    // Case does not matter, but the whole line has to be the word: "good night" changes nothing.
    const std::string word = to_lower(trim2(said, false));
    if (word == "cards") {
        w.card_level = !w.card_level;
        a.known = true;
        a.replies.push_back(level_message(false, w));
        a.replies.push_back(view_message(w, 0));
        a.replies.push_back(game_message(w.card_level ? "The cards are dealt: your hand is on the table."
                                                      : "The cards are put away."));
        a.log = w.card_level ? "card game on" : "card game off";
    } else if (word == "night" || word == "day") {
        // The time is in minutes: night is 22 * 60 = 1320, logged as 22:00, and day is 600, logged
        // as 10:00. Day leaves the moon phase as it was.
        w.world_time = word == "night" ? 22 * 60 : 10 * 60;
        if (word == "night") w.moon_phase = 4;  // a full moon, to see it by
        a.known = true;
        a.replies.push_back(time_message(w.world_time, w.moon_phase));
        a.replies.push_back(game_message(word == "night" ? "Night falls." : "The sun rises."));
        a.log = string_printf("time set to %02d:00", w.world_time / 60);
    } else if (word == "peer") {
        w.peering = !w.peering;
        a.known = true;
        a.replies.push_back(peering_stats(w.peering));
        a.replies.push_back(game_message(w.peering ? "You peer into the distance." : "You stop peering."));
        a.log = w.peering ? "peering on" : "peering off";
    }
    return a;
}
