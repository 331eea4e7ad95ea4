/*
 * Runs one client's game from login to parting. After the login, run takes one message at a time,
 * those deferred during a dialogue first, and hands it to handle, which picks the answering part
 * by the message's first characters. Then tick does what time brings, and changes to the creature
 * list are sent. The parts return replies and log text, which this code writes and sends. A failed
 * send or dialogue sets broken_, which ends the loop with code 1. Ticks and list updates send
 * nothing until send_level has set in_level_.
 */
#include "tools/localserver/session.h"

#include <chrono>
#include <string_view>

#include "core/crc.h"
#include "core/text.h"
#include "data/skills_classes.h"
#include "net/compress.h"
#include "net/server_messages.h"
#include "tools/localserver/chat.h"
#include "tools/localserver/data_sync.h"
#include "tools/localserver/game_words.h"
#include "tools/localserver/inventory.h"
#include "tools/localserver/view.h"
#include "tools/serverlink/file_serving.h"

namespace {

long long now_ms() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool starts_with(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

}  // namespace

Session::Session(ServerConnection& connection, ServerLog& log, const DemoLevel& level,
                 std::string data_folder, SessionTimes times, unsigned seed)
    : c_(connection),
      log_(log),
      level_(level),
      folder_(std::move(data_folder)),
      times_(times),
      random_(seed),
      world_(level) {
    // Keep-alives come every few seconds, also in the middle of a dialogue;
    // other messages met there are handled once the dialogue is over.
    c_.ignored = {"+"};
    c_.defer_others = true;
    c_.keep_received = false;
}

// A failure is also kept in broken_, so callers such as tick may drop the result: run looks at the
// flag after them.
bool Session::send(const std::string& message) {
    if (c_.send(message)) return true;
    log_.line("could not send [%s]", message.c_str());
    broken_ = true;
    return false;
}

bool Session::send_all(const std::vector<std::string>& replies) {
    for (const std::string& r : replies)
        if (!send(r)) return false;
    return true;
}

// The log is written before the replies go out, so it stands even if a send fails. The text goes
// through %s because it may hold a percent sign of its own.
bool Session::answer(const CombatAnswer& a) {
    for (const std::string& line : a.log) log_.line("%s", line.c_str());
    return send_all(a.replies);
}

// The acknowledgement goes out before the login line is awaited. On false run returns 1, for a
// refused login as well as for a lost connection.
bool Session::login() {
    if (!send(std::string(1, tesk::ACK))) return false;
    std::string line, error;
    if (!c_.receive(line, error)) {
        log_.line("no login line: %s", error.c_str());
        return false;
    }
    if (!read_login_line(line, who_)) {
        // The line carries the password: it is never logged.
        log_.line("refused a login line of %d bytes", static_cast<int>(line.size()));
        send(LOGIN_REFUSED);
        return false;
    }
    log_.line("login of %s account [%s]: %s%s", who_.created ? "a new character on" : "the",
              who_.account.c_str(), who_.name.c_str(), who_.dm ? " (DM)" : "");
    StartPlace at;
    at.x = world_.x;
    at.y = world_.y;
    at.level = DEMO_LEVEL;
    at.facing = world_.facing;
    for (const std::string& m : login_reply(who_, at, sc.max_skills()))
        if (!send(m)) return false;
    return true;
}

// Each file in the list is announced by its index in DATA_FILES and then served; the closing
// message goes out even when nothing needed sending.
bool Session::sync_data(const std::string& checksum_line) {
    std::vector<std::uint32_t> crcs;
    read_checksum_line(checksum_line, crcs);
    const std::vector<int> files = files_to_send(crcs, folder_);
    for (int i : files) {
        FileOffer offer;
        offer.name = DATA_FILES[i];
        if (!read_whole_file(folder_ + "/" + offer.name, DATA_FILE_LIMIT, offer.contents)) {
            // Skipped before it is announced, so the client is not left waiting for a transfer.
            log_.line("cannot read %s: not sent", offer.name.c_str());
            continue;
        }
        offer.announced_size = static_cast<int>(offer.contents.size());
        offer.header = file_header(offer.name,
                                   buffer_crc(offer.contents.data(), offer.contents.size()),
                                   offer.announced_size);
        std::string error;
        if (!send(string_printf("%c %d", server_msg::DATA_FILE, i)) ||
            !serve_file(c_, offer, tesk::deflate, error)) {
            log_.line("transfer of %s failed: %s", offer.name.c_str(), error.c_str());
            broken_ = true;
            return false;
        }
        log_.line("sent %s (%d bytes)", offer.name.c_str(), offer.announced_size);
    }
    log_.line("data files in step (%d sent)", static_cast<int>(files.size()));
    return send(std::string(1, server_msg::DATA_IN_STEP));
}

// Group 0 is the pack and group 1 the bank. The steps alternate: group line, wait for *,
// compressed chunk, wait for *, EI, wait for **. The || chain keeps that order and stops at the
// first step that fails.
bool Session::send_items(int group, const std::vector<PackEntry>& pack) {
    std::string error;
    if (!send(string_printf("%c %d", server_msg::INVENTORY_SYNC, group))) return false;
    if (!c_.expect("*", error) || !send(tesk::deflate(pack_chunk(pack))) ||
        !c_.expect("*", error) || !send("EI") || !c_.expect("**", error)) {
        log_.line("%s transfer failed: %s", group == 0 ? "inventory" : "bank", error.c_str());
        broken_ = true;
        return false;
    }
    log_.line("%s sent (%d entries)", group == 0 ? "inventory" : "bank", static_cast<int>(pack.size()));
    return true;
}

bool Session::send_pack() { return send_items(0, trade_.pack()); }

// Replies go first, then the pack, then the bank, as far as the answer asks for them. Both lists
// are read from trade_ only now, so they show its state after the trade.
bool Session::send_trade(const TradeAnswer& a) {
    for (const std::string& l : a.logs) log_.line("%s", l.c_str());
    if (!send_all(a.replies)) return false;
    return (!a.send_pack || send_items(0, trade_.pack())) && (!a.send_bank || send_items(1, trade_.bank()));
}

// With transfer the level file follows the level message; without it the client gets the message
// alone. Names, the view, the creature list and the time come after in both cases.
bool Session::send_level(bool transfer) {
    if (!send(level_message(transfer, world_))) return false;
    if (transfer) {
        FileOffer offer;
        offer.name = level_file_name(DEMO_LEVEL);
        offer.contents = level_.bytes;
        offer.announced_size = static_cast<int>(level_.bytes.size());
        offer.header = file_header(offer.name, level_.crc, offer.announced_size);
        std::string error;
        if (!serve_file(c_, offer, tesk::deflate, error)) {
            log_.line("transfer of the level failed: %s", error.c_str());
            broken_ = true;
            return false;
        }
    }
    log_.line("level %d sent%s, character at %d,%d", DEMO_LEVEL,
              transfer ? " with its file" : "", world_.x, world_.y);
    for (const std::string& m : creature_names(world_))
        if (!send(m)) return false;
    if (!send(view_message(world_, 0)) || !send_all(creature_list_updates(world_, listed_, true)) ||
        !send(time_message(world_.world_time, world_.moon_phase)))
        return false;
    // Once per session: later level requests, which reach this code again, skip the greeting and
    // the vault.
    if (!welcomed_) {
        welcomed_ = true;
        if (!send(game_message(string_printf(
                "Welcome to %s, %s! Walk with the arrow keys; Enter opens the chat line.",
                level_.map.name.c_str(), who_.name.c_str()))) ||
            !send(game_message("Say cards, night, day or peer to see the card game, the moon "
                               "and the far view.")))
            return false;
        // The vault's contents travel once the character stands in the
        // level, so that the bank list can be viewed from the start.
        if (!send_items(1, trade_.bank())) return false;
    }
    in_level_ = true;
    return true;
}

// False ends the session, and run tells a quit (0) from a failure (1) by broken_. Unreadable moves
// and unknown messages are logged and return true, so they do not end it. The tests run in order,
// and case matters: "H " and "h " are different requests.
bool Session::handle(const std::string& m) {
    // Keep-alives, late acknowledgements and the status report of every
    // ten seconds need no answer here.
    if (m == "+" || m == "Z" || m == "*" || m == "**" || starts_with(m, "x ")) return true;
    if (m == "q") {
        log_.line("the client quit");
        return false;
    }
    if (starts_with(m, "Y ")) return sync_data(m);
    if (m == "i") return send_pack();
    if (m == "^ i" || starts_with(m, "^ f")) return send_level(false);
    if (starts_with(m, "L ")) return send_level(true);
    // Trading, banking, the chest and the workbench; talk and activation
    // reach them only for their partners and cells.
    if (const TradeAnswer t = trade_.answer(m); t.known) return send_trade(t);
    if (starts_with(m, "m ")) {
        MoveAnswer a = world_.move(m);
        if (a.result == MoveResult::UNREADABLE) {
            log_.line("unreadable move [%s]", m.c_str());
            return true;
        }
        log_.line("%s", a.log.c_str());
        return send_all(a.replies);
    }
    if (starts_with(m, "$ ")) {
        const WordAnswer look = answer_context_action(world_, m);
        if (!look.known) {
            log_.line("unreadable context action [%s]", m.c_str());
            return true;
        }
        log_.line("%s", look.log.c_str());
        return send_all(look.replies);
    }
    if (starts_with(m, "r ")) {
        if (world_.turn(m)) log_.line("facing %d", world_.facing);
        return true;
    }
    if (starts_with(m, "a ")) return answer(combat_.attack(m));
    // Takes the same clock that tick passes to combat_.due, so times from the two can be compared.
    if (starts_with(m, "M ")) return answer(combat_.cast(m, now_ms()));
    if (starts_with(m, "H ")) return answer(combat_.level_up(m));
    if (starts_with(m, "J\t")) {
        // The inventory's new order: "item@steps:" runs, up positive.
        log_.line("inventory rearranged: %s", m.substr(2).c_str());
        return true;
    }
    if (starts_with(m, "g ") || starts_with(m, "d ") || starts_with(m, "U ") || starts_with(m, "h ")) {
        // The last branch stands for U, the only letter left of the four let in above; a letter
        // added to that test needs its own branch here.
        const ItemAnswer a = m[0] == 'g'   ? ground_.get(m, world_.x, world_.y)
                             : m[0] == 'd' ? ground_.drop(m, world_.x, world_.y)
                             : m[0] == 'h' ? ground_.pick(m, world_.x, world_.y)
                                           : ground_.use(m);
        log_.line("%s", a.log.c_str());
        return send_all(a.replies) && (!a.ground_changed || send(view_message(world_, 0)));
    }
    if (starts_with(m, "#")) {
        const std::string arms = arms_answer(m);
        log_.line("equipment%s: %s", arms.empty() ? " refused" : "", m.substr(1).c_str());
        return arms.empty() || send(arms);
    }
    if (starts_with(m, "t ")) {
        const std::string said = talk_answer(world_, m);
        log_.line("talk: %s", said.empty() ? "nobody there" : said.c_str());
        return send(game_message(said.empty() ? "There is nobody there to talk to." : said));
    }
    if (starts_with(m, "s ")) {
        // Things on the ground come before the world's own look. used counts the characters read:
        // for "s 12 7" it is 2, so the second number is read from index 4, the space before the 7.
        // If either number fails or the cell holds nothing, world_.look answers.
        int cx = 0, cy = 0;
        std::size_t used = 0, used2 = 0;
        const std::string_view v(m);
        if (parse_int32(v.substr(2), cx, &used) && parse_int32(v.substr(2 + used), cy, &used2)) {
            const std::string pile = ground_.describe(cx, cy);
            if (!pile.empty()) {
                log_.line("look: %s", pile.c_str());
                return send(game_message(pile));
            }
        }
        const std::string seen = world_.look(m);
        if (seen.empty()) {
            log_.line("unreadable look [%s]", m.c_str());
            return true;
        }
        log_.line("look: %s", seen.c_str());
        return send(game_message(seen));
    }
    if (starts_with(m, "T")) {
        const std::string echo = chat_echo(who_.name, m);
        if (echo.empty()) return true;
        log_.line("chat: %s", echo.c_str() + 2);
        if (!send(echo)) return false;
        // The echo is sent first, so the player's words reach the client before what they bring
        // about. Text that is no game word has been fully answered by the echo.
        const WordAnswer word = answer_game_word(world_, said_text(m));
        if (!word.known) return true;
        log_.line("%s", word.log.c_str());
        return send_all(word.replies);
    }
    log_.line("ignored [%s]", m.c_str());
    return true;
}

// Returns true while no level has been sent, since run takes false as a failure.
bool Session::sync_creature_list() {
    return !in_level_ || send_all(creature_list_updates(world_, listed_));
}

// Each timer restarts from now and fires at most once a call, so time lost in a long dialogue is
// not made up: with a clock_ms of 1000 and 3500 ms since the last step, the clock moves one step,
// not three.
void Session::tick(long long now) {
    if (now - last_clock_ms_ >= times_.clock_ms) {
        last_clock_ms_ = now;
        world_.world_time = (world_.world_time + 1) % 1440;
    }
    if (!in_level_) return;
    if (!answer(combat_.due(now))) return;
    if (now - last_wander_ms_ >= times_.wander_ms) {
        last_wander_ms_ = now;
        if (world_.wander(random_)) send(view_message(world_, 0));
    }
    if (now - last_time_ms_ >= times_.time_report_ms) {
        last_time_ms_ = now;
        send(time_message(world_.world_time, world_.moon_phase));
    }
}

int Session::run() {
    const long long start = now_ms();
    last_message_ms_ = last_wander_ms_ = last_clock_ms_ = last_time_ms_ = start;
    if (!login()) return 1;
    for (;;) {
        std::string message, error;
        bool got = false;
        // Deferred messages arrived before anything still waiting in the socket, so taking them
        // first keeps the client's order.
        if (!c_.deferred.empty()) {
            message = c_.deferred.front();
            c_.deferred.pop_front();
            got = true;
        } else if (c_.readable(times_.poll_ms)) {
            if (!c_.receive_within(c_.timeout_ms, message, error)) {
                if (c_.closed_by_peer()) {
                    log_.line("the client left");
                    return broken_ ? 1 : 0;
                }
                log_.line("the connection broke: %s", error.c_str());
                return 1;
            }
            got = true;
        }
        // Read after the wait and the receive, so the idle check and tick count the time those
        // took; the time handle takes shows only in the next round.
        const long long now = now_ms();
        if (got) {
            last_message_ms_ = now;
            if (!handle(message)) return broken_ ? 1 : 0;
        } else if (now - last_message_ms_ > times_.idle_limit_ms) {
            log_.line("the client fell silent");
            return 1;
        }
        if (broken_) return 1;
        tick(now);
        // Whatever the message or the time moved or hurt shows in the list.
        if (broken_ || !sync_creature_list()) return 1;
    }
}
