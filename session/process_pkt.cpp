/*
 * Looks at the first byte of a server message and routes the whole message to one handler, either
 * a small one here or one declared in the message handler header. The small handlers parse the
 * text, store the result in the player, the session or the run-wide globals, and then ask the
 * session host to print or redraw, so state is updated before the screen. Group messages are
 * instead unpacked into the session's queue for later passes. The session and host pointers are
 * used unchecked and must be set before the first call.
 */
#include "session/process_pkt.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "core/config_file.h"
#include "core/numeric.h"
#include "core/text.h"
#include "core/trace.h"
#include "net/compress.h"
#include "net/server_messages.h"
#include "net/socket.h"
#include "session/game_session.h"
#include "session/message_fields.h"
#include "session/message_handlers.h"
#include "session/session_globals.h"
#include "session/session_host.h"
#include "state/player.h"
#include "state/text_scan.h"

namespace {

constexpr int MINUTES_PER_DAY = 24 * 60;

// The message from its third character ("" for a shorter one).
std::string text_of(const std::string& message) {
    // The length test matters because substr throws when its start lies past the end, as it would
    // for an empty or one-byte message.
    return message.size() > 2 ? message.substr(2) : std::string();
}

void receive_group(const std::string& message, const TraceScope& scope) {
    GameSession& session = *game_session;
    if (message.size() < 2) return;
    // The packed data starts directly after the kind byte. When nothing comes out of it, the
    // return below leaves a group that is still waiting untouched.
    const std::string text = tesk::inflate(message.substr(1));
    if (text.empty()) return;
    std::vector<std::string> pieces;
    split(text, std::string(1, GROUP_SEPARATOR), pieces);
    // Stored last to first: the main loop takes from the back, so the group
    // replays in its own order. A group still waiting is dropped.
    session.grouped_queue.assign(pieces.rbegin(), pieces.rend());
    if (!session.grouped_queue.empty())
        TraceScope::log(scope, "BEGIN GROUPED");
    else
        TraceScope::log(scope, "got the * for grouped packets but nothing otherwise!");
}

void receive_status(const std::string& message) {
    // Parsing comes first so that whichever redraw follows works from the new values.
    me.parse_status(message, true);
    if (session_host->interface_mode() == READY) {
        game_session->list_kind = 0;
        session_host->redraw_list(0);
    } else {
        session_host->refresh_side_panel();
    }
}

void receive_help(const std::string& message) {
    if (client_cfg.get_int("disable_help_messages") != 0) return;
    // The pattern is two characters, a backslash and the letter n, not a real line break.
    const std::string text = replace_words(text_of(message), "\\n", " ");
    // The label is made a std::string first; adding a char to a bare literal would move the
    // pointer instead of appending the colour byte.
    session_host->print(std::string("Help: ") + COLOUR_HELP + text);
}

void receive_game_over() {
    disconnected = true;
    // The screenshot has to come before the game-over screen, or it would no longer catch the play
    // view.
    session_host->save_screenshot();
    session_host->game_over_screen();
}

void receive_level_gain(const std::string& message) {
    int unused = 0, points = 0;
    TextScan scan(message);
    // Both numbers must be present although the first is discarded: "X 7 3" grants 3 points, while
    // "X 7" changes nothing.
    if (!scan.literal('X') || !scan_int(scan, unused) || !scan_int(scan, points)) return;
    // This keeps the latest gain alone, while the player's total accumulates: gains of 5 and then
    // 3 leave 3 here and add 8 there.
    level_gain = points;
    level_up_pending = true;
    // The sum is made in 64 bits and then clamped, since int addition could overflow: 2147483647
    // plus 1 stays 2147483647.
    const long long total = static_cast<long long>(me.level_up_points) + points;
    me.level_up_points = static_cast<int>(total > INT_MAX ? INT_MAX : total < INT_MIN ? INT_MIN : total);
    session_print("%cYou have gained a level! Hit CTRL+F2 or ALT+F2 to level up and increase your "
                  "stats!",
                  COLOUR_LEVEL_GAIN);
    session_host->refresh_side_panel();
}

void receive_dm_flag(const std::string& message) {
    int flag = 0;
    TextScan scan(message);
    // A missing or unreadable number counts as 0, so a malformed message clears the flag rather
    // than keeping it.
    if (!scan.literal('d') || !scan_int(scan, flag)) flag = 0;
    me.dm = flag != 0;
}

void receive_title(const std::string& message) {
    me.title = text_of(message);
    session_host->refresh_side_panel();
}

void receive_book(const std::string& message) {
    const std::string text = tesk::inflate(message.substr(1));
    // Giving up here, before the input line and mode are touched, keeps the player in the current
    // mode when there is no text to show.
    if (text.empty()) return;
    session_host->hide_input_line();
    session_host->set_interface_mode(BOOK);
    session_host->print(
        "Viewing book ... use the arrow keys or , . to turn pages. Press ESC when done.");
    session_host->open_book(text);
}

void receive_time(const std::string& message) {
    int minutes = 0, phase = 0;
    TextScan scan(message);
    if (!scan.literal('t') || !scan_int(scan, minutes)) return;
    // The clock counts the minutes of one game day; the hour drawn from it
    // picks the light, so it never leaves the day.
    world_time = std::clamp(minutes, 0, MINUTES_PER_DAY - 1);
    // The phase is optional; without it the clock still moves and the old phase stays.
    if (scan_int(scan, phase)) moon_phase = phase;
}

void receive_hull(const std::string& message) {
    int strength = 0, percent = 0;
    TextScan scan(message);
    if (scan.literal('v') && scan_int(scan, strength)) {
        hull_strength = strength;
        if (scan_int(scan, percent)) hull_percent = percent;
    }
    // This prints even when no strength could be read, and then shows the last known value.
    if (combat_messages_shown) session_print("Hull strength: %d", hull_strength);
}

void receive_form(const std::string& message) {
    // The locals start from the current values, so storing them all back further down leaves
    // unread fields as they were.
    int code = me.form_code;
    int thaco = me.form_thaco, ac = me.form_ac, dice = me.form_dmg_dice, sides = me.form_dmg_sides,
        mr = me.form_magic_resistance, delay = me.form_delay, attack_delay = me.form_attack_delay;
    float str = me.form_str_factor, dex = me.form_dex_factor, intel = me.form_intel_factor;
    // These stay false for a factor the scan never reaches, so it is not stored.
    bool str_finite = false, dex_finite = false, intel_finite = false;
    // Reading stops at the first field missing: those after it keep their values.
    TextScan scan(message);
    (void)(scan.literal('y') && scan_hex(scan, code) && scan_int(scan, thaco) &&
           scan_int(scan, ac) && scan_int(scan, dice) && scan_int(scan, sides) &&
           scan_int(scan, mr) && scan_int(scan, delay) && scan_int(scan, attack_delay) &&
           scan.read_float(str, &str_finite) && scan.read_float(dex, &dex_finite) &&
           scan.read_float(intel, &intel_finite));
    me.form_code = code;
    me.form_thaco = thaco;
    me.form_ac = ac;
    me.form_dmg_dice = dice;
    me.form_dmg_sides = sides;
    me.form_magic_resistance = mr;
    me.form_delay = delay;
    me.form_attack_delay = attack_delay;
    // The factors scale stats: values that are not numbers keep the old ones.
    if (str_finite) me.form_str_factor = str;
    if (dex_finite) me.form_dex_factor = dex;
    if (intel_finite) me.form_intel_factor = intel;
}

void receive_automap(const std::string& message) {
    int unused = 0, clear = 0;
    TextScan scan(message);
    // Only the second number decides: "z 0 1" clears the map, while "z 0" or a bare "z" reveals
    // and opens it.
    if (scan.literal('z') && scan_int(scan, unused)) scan_int(scan, clear);
    if (clear != 0) {
        session_host->clear_automap();
    } else {
        session_host->reveal_automap();
        session_host->view_map();
    }
}

void report_unexpected(const std::string& message, const TraceScope& scope) {
    TraceScope::log(scope, "Unexpected message [%s]", message.c_str());
    session_host->print("Unexpected message from server ...");
}

}  // namespace

bool process_pkt(const std::string& message) {
    TraceScope scope("process_pkt");
    // The message is passed as an argument, never as the format, so percent signs in it are
    // harmless. The logged text ends at the first zero byte, which can cut packed data short.
    TraceScope::log(scope, "[%s]", message.c_str());
    SessionHost& host = *session_host;
    const char kind = message.empty() ? '\0' : message[0];

    switch (kind) {
    case server_msg::GROUP: receive_group(message, scope); break;
    case server_msg::ARMS: me.sync_arms(message); break;
    case server_msg::STATS:
        me.parse_stats(message);
        host.refresh_side_panel();
        break;
    case server_msg::ATTACK_RESULT:
        receive_attack_result(message);
        host.refresh_side_panel();
        host.stop_repeats();
        break;
    case server_msg::SELL_DIALOG:
        // Repeats go off before the handler runs, so they stop even if it returns early.
        host.stop_repeats();
        receive_sell_dialog(message);
        break;
    case server_msg::CRAFT: receive_craft_message(message); break;
    case server_msg::DAMAGE:
        make_and_display_dmg_msg(message);
        host.refresh_side_panel();
        break;
    case server_msg::EVENT:
        receive_event(message);
        host.redraw_play_view();
        break;
    case server_msg::VIEW_FULL:
    case server_msg::VIEW_UPDATE: process_fov_data(message); break;
    case server_msg::STATUS: receive_status(message); break;
    case server_msg::ITEM: receive_item(message); break;
    case server_msg::ITEM_REMOVAL: receive_item_removal(message); break;
    case server_msg::LEVEL_CHANGE: receive_level_change(message); break;
    // The reply carries back the text after the second byte: for "12" it sends "^ f 12".
    case server_msg::ECHO: net.sckSend("^ f " + text_of(message)); break;
    case server_msg::CHAT:
    case server_msg::COMBAT_MESSAGE: receive_chat_message(message); break;
    case server_msg::TILE_CHANGE: receive_tile_change(message); break;
    case server_msg::HELP: receive_help(message); break;
    case server_msg::GAME_OVER: receive_game_over(); break;
    case server_msg::POSITION: refresh_packet(message); break;
    case server_msg::SKILL: receive_skill(message); break;
    case server_msg::TALK_START: receive_talk_start(message); break;
    case server_msg::TAKE_DIALOG:
        host.stop_repeats();
        receive_take_dialog(message);
        break;
    case server_msg::TALK_END: receive_talk_end(message); break;
    case server_msg::WHISPER: receive_whisper_message(message); break;
    case server_msg::LEVEL_GAIN: receive_level_gain(message); break;
    case server_msg::DATA_FILE: receive_data_file(message); break;
    // This is the one case whose handler decides the return value; the others break and reach the
    // false at the end.
    case server_msg::DATA_IN_STEP: return receive_data_in_step(message);
    case server_msg::BUY_DIALOG:
        host.stop_repeats();
        receive_buy_dialog(message);
        break;
    case server_msg::RECIPE:
        host.stop_repeats();
        receive_recipe(message);
        break;
    case server_msg::DM_FLAG: receive_dm_flag(message); break;
    case server_msg::EVENT_REMOVAL:
        receive_event_removal(message);
        host.redraw_play_view();
        break;
    case server_msg::INVENTORY_SYNC: receive_inventory_sync(message); break;
    case server_msg::OBJECT_INFO: receive_object_info(message); break;
    case server_msg::OBJECT_REMOVAL: receive_object_removal(message); break;
    case server_msg::ITEM_CHANGE: receive_item_change(message); break;
    case server_msg::IDENTIFY: receive_identify(message); break;
    case server_msg::MOVE_CORRECTION: receive_move_correction(message); break;
    case server_msg::TITLE: receive_title(message); break;
    case server_msg::POSITIONS: update_sent_pos(message); break;
    case server_msg::CREATURE: receive_creature_update(message); break;
    case server_msg::BOOK: receive_book(message); break;
    case server_msg::RESURRECTION:
        host.print("Resurrected!");
        host.refresh_side_panel();
        break;
    case server_msg::SPELL: receive_spell(message); break;
    case server_msg::TIME: receive_time(message); break;
    case server_msg::SELECTION_LIST:
        // A list that arrives in another interface mode is dropped unread, not kept for later.
        if (host.interface_mode() == NORMAL) receive_selection_list(message);
        break;
    case server_msg::HULL: receive_hull(message); break;
    case server_msg::FORM: receive_form(message); break;
    case server_msg::AUTOMAP: receive_automap(message); break;
    default: report_unexpected(message, scope); break;
    }
    return false;
}
