/*
 * Takes the character to the level the server names. `receive_level_change` winds up the old level
 * (repeats, talk, map memory), lets `change_level_loading` check, fetch or load the new one, and
 * enters it only if a level was really loaded. A differing level file takes two messages: the
 * first sets the position and asks for the file, the second brings it. A failed transfer or load
 * ends the connection.
 */
#include "session/level_change.h"

#include "core/crc.h"
#include "core/log.h"
#include "core/text.h"
#include "core/trace.h"
#include "net/file_target.h"
#include "net/socket.h"
#include "session/game_session.h"
#include "session/map_memory.h"
#include "session/message_fields.h"
#include "session/message_handlers.h"
#include "session/play_state.h"
#include "session/process_pkt.h"
#include "session/session_globals.h"
#include "session/session_host.h"
#include "state/cmap.h"
#include "state/ids.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/session_globals.h"

namespace {

// change_level, telling besides whether a level was loaded (the dispatcher
// acts on a loaded level only).
int change_level_loading(const std::string& message, bool& loaded) {
    loaded = false;
    TraceScope scope("change level", true);
    TextScan scan(message);
    int transfer = 0, level = 0, z = 0, x = 0, y = 0, crc = 0, clear_seen = 0, cards = 0;
    // These fields are required; without them nothing is changed. The two read next are optional
    // and count as 0 when absent.
    if (!scan.literal('K') || !scan_int(scan, transfer) || !scan_int(scan, level) ||
        !scan_int(scan, z) || !scan_int(scan, x) || !scan_int(scan, y) || !scan_hex(scan, crc))
        return LEVEL_DONE;
    if (scan_int(scan, clear_seen)) {
        if (!scan_int(scan, cards)) cards = 0;
    } else {
        clear_seen = 0;
    }
    // A complete message settles an earlier file request, whether it brings the file or closes the
    // level.
    map_request_pending = false;
    SessionHost& host = *session_host;
    if (level == -1) {
        host.print("Level closed!");
        return LEVEL_DONE;
    }
    // The level number names a file: only levels 0 and up have one.
    if (level < 0) return LEVEL_DONE;
    const std::string path = level_file_path(level);

    const bool transferred = transfer != 0;
    if (transferred) {
        host.print("Transferring map ...");
        host.show_message_screen();
        // A file of another name than the announced level's is refused like
        // a broken transfer: the old copy would not be the level announced.
        const int rc = net.recv_file(FileTarget::exactly(path));
        if (rc != 0) {
            if (rc == -2) writelog("level file transfer refused or not written (%s)", path.c_str());
            host.print("Error transferring map ... disconnecting.");
            return LEVEL_FAILED;
        }
    } else {
        // The position is taken only from a message without a transfer; a cell outside the valid
        // range leaves the old position standing.
        if (valid_cell(x, y)) {
            me.x = static_cast<std::int16_t>(x);
            me.y = static_cast<std::int16_t>(y);
        }
        const std::uint32_t mine = file_crc(path);
        TraceScope::log(scope, "checking crc: mine=%x servers=%x", static_cast<unsigned>(mine),
                        static_cast<unsigned>(crc));
        // The local file differs from the server's: ask for it with `z` and stop here, so the old
        // map stays loaded until the transfer message comes.
        if (mine != static_cast<std::uint32_t>(crc)) {
            net.sckSendf("L %d", z);
            map_request_pending = true;
            return LEVEL_REQUESTED;
        }
    }

    if (cmap.load(level) != 0) {
        host.print("Error loading map ... disconnecting.");
        return LEVEL_FAILED;
    }
    const int old_level = me.map_level;
    me.map_level = low16(z);
    if (old_level == level && in_level && !transferred) {
        g_mapobjs.clear(false);
    } else {
        g_mapobjs.clear(true);
        host.print("Entering " + cmap.get_name());
    }
    // The seen cells are dropped only when the server asks for it along with a new file; in the
    // other cases the saved ones for this level are read back.
    if (clear_seen != 0 && transferred)
        clear_automap_grid();
    else
        load_map_memory();
    host.stop_ambient_sound();
    card_level = cards != 0;
    loaded = true;
    return LEVEL_DONE;
}

}  // namespace

// Pads to three digits: level 7 gives "cmaps/lvl007.map", level 1234 "cmaps/lvl1234.map".
std::string level_file_path(int level) { return string_printf("cmaps/lvl%03d.map", level); }

int change_level(const std::string& message) {
    bool loaded = false;
    return change_level_loading(message, loaded);
}

void receive_level_change(const std::string& message) {
    SessionHost& host = *session_host;
    host.clear_repeat_item();
    host.stop_repeats();
    // Ends an open talk by handing its handler the message "V", as if the server had sent it.
    if (host.interface_mode() == NPCTALK) receive_talk_end("V");
    // Has to come before the load: the file name is built from `cmap.level`, so afterwards the old
    // level's cells would be stored under the new level's name.
    if (in_level) save_map_memory();

    bool loaded = false;
    const int rc = change_level_loading(message, loaded);
    if (rc == LEVEL_FAILED) {
        net.sckSend("q");
        disconnected = true;
        return;
    }
    // A requested file, a closed level or an unreadable message leaves the session as it was.
    if (rc != LEVEL_DONE || !loaded) return;
    host.refresh_side_panel();
    host.play_music(cmap.music);
    // Needs `in_level` still false, so it stands before the assignment below; a character without
    // experience sees the hint on entering from outside a level.
    if (!in_level && me.xp == 0)
        host.print(std::string("Help: ") + COLOUR_HELP +
                   "You can go back through these messages with the page-up and page-down keys.");
    game_session->in_session = true;
    in_level = true;
    g_ids.clear_mobs();
    host.reset_view_scroll();
}
