// tesksv local [-folder DIR] [-port N] [-config FILE]
//
// The local game server the client starts (with the single argument
// "local") when the player chooses "Local Host". It listens on 127.0.0.1
// only, serves one client and ends when that client leaves. Its own copy of
// the data files and its log "sv_log.txt" live in the folder "server" beside
// the program; the scrambling text is the client's own setting from
// "client.cfg" beside the program.
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "core/config_file.h"
#include "core/numeric.h"
#include "core/text.h"
#include "data/item_data.h"
#include "data/skills_classes.h"
#include "data/tiles.h"
#include "net/scramble.h"
#include "net/socket.h"
#include "platform/process.h"
#include "platform/tcp.h"
#include "tools/localserver/level.h"
#include "tools/localserver/server_log.h"
#include "tools/localserver/session.h"

namespace {

// The port of the client's built-in "Local Host" server entry.
constexpr int LOCAL_HOST_PORT = 28889;
// A client that has not connected within this time is not coming.
constexpr int ACCEPT_WAIT_MS = 60000;
// Longest wait for one message inside a dialogue.
constexpr int DIALOGUE_WAIT_MS = 15000;

int usage() {
    std::fprintf(stderr, "usage: tesksv local [-folder DIR] [-port N] [-config FILE]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "local") != 0) return usage();
    const std::string home = platform::program_folder();
    std::string folder = home + "server";
    std::string config = home + "client.cfg";
    int port = LOCAL_HOST_PORT;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return usage();
        const std::string key = argv[i], value = argv[i + 1];
        if (key == "-folder") {
            folder = value;
        } else if (key == "-config") {
            config = value;
        } else if (key == "-port") {
            std::size_t used = 0;
            if (!parse_int32(value, port, &used) || used != value.size() || port < 0 ||
                port > 65535)
                return usage();
        } else {
            return usage();
        }
    }

    // The scrambling text both ends must share, read before leaving the
    // client's folder.
    std::string scramble = tesk::DEFAULT_SCRAMBLE_TEXT;
    ConfigFile settings(config);
    if (file_exists(config) && settings.load() == 0 && settings.has(SCRAMBLE_TEXT_KEY)) {
        const std::string text = settings.get_string(SCRAMBLE_TEXT_KEY);
        if (tesk::is_valid_scramble_text(text)) scramble = text;
    }

    // Listen first: the client connects right after starting us.
    int bound = 0;
    const int listener = platform::tcp_listen_loopback(port, bound);
    if (listener < 0) {
        std::fprintf(stderr, "tesksv: cannot listen on 127.0.0.1:%d\n", port);
        return 1;
    }
    std::printf("tesksv: listening on 127.0.0.1:%d\n", bound);
    std::fflush(stdout);

    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "tesksv: no server folder %s\n", folder.c_str());
        platform::tcp_close(listener);
        return 1;
    }
    ServerLog log(SERVER_LOG_FILE);
    log.line("local server started on port %d", bound);
    // The tables the game rules need: the tiles say what blocks a step, the
    // skills how many values the login sends, the items what the merchant
    // pays.
    if (tiledata.load()) log.line("no dat/mtiles.txt: every cell is open ground");
    sc.load();
    // The item tables are read only when they are all there: a missing one
    // is reported on standard output, which the client may have closed.
    bool item_tables = true;
    for (const char* table : {"dat/materials.txt", "dat/weapons.txt", "dat/wearable.txt"})
        item_tables = item_tables && file_exists(table);
    if (item_tables)
        wl.load();
    else
        log.line("no item tables in dat/: the merchant buys nothing");
    const DemoLevel level = build_demo_level();

    const int fd = platform::tcp_accept(listener, ACCEPT_WAIT_MS);
    platform::tcp_close(listener);  // one client only
    if (fd < 0) {
        log.line("no client came");
        return 1;
    }
    log.line("client connected");
    ServerConnection connection(fd, scramble, DIALOGUE_WAIT_MS);
    Session session(connection, log, level, ".", SessionTimes(),
                    static_cast<unsigned>(getpid()));
    const int rc = session.run();
    log.line("local server ends (%d)", rc);
    return rc;
}
