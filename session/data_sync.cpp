#include "session/data_sync.h"

#include <vector>

#include "core/config_file.h"
#include "core/log.h"
#include "core/trace.h"
#include "data/buffs.h"
#include "data/crops.h"
#include "data/item_data.h"
#include "data/mounts.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "data/tiles.h"
#include "display/display.h"
#include "net/file_target.h"
#include "net/socket.h"
#include "session/connect.h"
#include "session/game_session.h"
#include "session/message_fields.h"
#include "session/message_handlers.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "session/session_host.h"
#include "state/player.h"

FileTarget data_file_target(int position) {
    if (position >= 0 && position < DATA_FILE_COUNT) return FileTarget::exactly(DATA_FILES[position]);
    if (position != -1) return FileTarget::any_of({});
    // Anything of the game may arrive, but nothing a server could use to run
    // code here or to take over the player's settings (their key bindings
    // included).
    return FileTarget::anywhere_except({"tesk", "tesksv", "patch", "client.cfg", "dat/keymap.cfg",
                                        password_store_name("client.cfg"), client_cfg.file_name,
                                        password_store_name(client_cfg.file_name)},
                                       {"clientscripts"});
}

void receive_data_file(const std::string& message) {
    TextScan scan(message);
    int position = -1;
    if (!scan.literal('Y') || !scan_int(scan, position)) position = -1;
    const int rc = net.recv_file(data_file_target(position));
    if (rc == -2) writelog("file transfer refused or not written (Y %d)", position);
    if (position == -1) {
        if (rc != 0) writelog("problem transferring any old file");
        return;
    }
    if (rc == 0) {
        net.sckSend("Z");
        return;
    }
    writelog("problem transferring data file");
    GameSession& session = *game_session;
    if (++session.xfer_failures >= MAX_XFER_FAILURES) {
        writelog("giving up on the xfer");
        net.sckSend("q");
        disconnected = true;
    }
}

bool reload_data_tables() {
    TraceScope scope("reload data", true);
    if (tiledata.load()) {
        TraceScope::log(scope, "prob loading tile data");
        writelog("prob loading tile data");
    }
    spells.load();
    g_crops.load();
    // The item data reads skill and class numbers: their tables come first.
    sc.load();
    me.race_info = sc.get_race(me.race);
    if (wl.reload()) {
        TraceScope::log(scope, "prob loading item data");
        writelog("prob loading item data");
    }
    d.init_tile_tables();
    if (common_cfg.load() != 0) {
        writelog("failed to reload common config");
        return false;
    }
    // Again under the new game rules, and the spells after them so that
    // their skill and class numbers are read against the new skill table.
    sc.load();
    me.race_info = sc.get_race(me.race);
    spells.load();
    g_mounts.load();
    g_buffs.load();
    session_host->load_mount_sounds();
    return true;
}

bool receive_data_in_step(const std::string&) {
    if (!reload_data_tables()) return true;
    game_session->in_session = true;
    data_loaded = true;
    net.sckSend("i");
    return false;
}
