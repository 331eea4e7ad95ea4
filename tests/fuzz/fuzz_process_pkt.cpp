// Feeds arbitrary server messages to the dispatcher with the fixture game
// data loaded. The input is split at line feeds into messages handled in
// turn, each followed by the group it may have queued; whatever arrives,
// the dispatcher must not crash, hang or let the queue grow past one group.
#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "data/item_list.h"
#include "data/mounts.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "data/tiles.h"
#include "session/game_session.h"
#include "session/process_pkt.h"
#include "tests/support/quiet_session_host.h"
#include "state/cmap.h"
#include "state/fov_list.h"
#include "state/ids.h"
#include "state/player.h"
#include "state/session_globals.h"

namespace {

// Handlers report problems in the message box and the client log: the box
// goes nowhere, and the working folder is one that has been removed, so the
// log cannot be opened and nothing is left behind.
class QuietHost : public QuietSessionHost {
public:
    void print(const std::string&) override {}
    void message_box(const std::string&) override {}
};

// The working folder while messages are handled: removed, so nothing can be
// created in it. The fuzzer's own folder is restored after every input,
// since it keeps its corpus there.
int quiet_folder = -1;
std::string home;

bool set_up() {
    sc.load(TESK_TEST_DATA_DIR "/");
    spells.load(TESK_TEST_DATA_DIR "/");
    tiledata.load(TESK_TEST_DATA_DIR "/");
    g_mounts.load(TESK_TEST_DATA_DIR "/");
    static QuietHost host;
    session_host = &host;
    // The player stands on a level, so that the view and position messages
    // of this level reach the object grid.
    if (cmap.load_bytes("10 5 1 2 1 0 10 20 0 10\nFuzz Yard\n", 0) == 0) {
        me.map_level = 1;
        in_level = true;
    }
    char folder[] = "/tmp/tesk-fuzz-pkt-XXXXXX";
    if (!mkdtemp(folder)) return false;
    quiet_folder = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    rmdir(folder);
    char here[4096];
    if (!getcwd(here, sizeof here)) return false;
    home = here;
    return quiet_folder >= 0;
}

// Messages of one group replayed per input at most: a group may hold a
// million empty pieces, which would only slow the search down.
constexpr std::size_t REPLAY_LIMIT = 2000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = set_up();
    if (!ready || size > 200000 || fchdir(quiet_folder) != 0) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    GameSession& session = *game_session;
    // Lists the messages fill start empty for every input, so that a long
    // run does not pile objects up.
    g_objects.clear();
    g_fov.clear();
    g_events.clear();
    g_missiles.clear();
    g_ids = ids();
    items.clear();
    selection_list.clear();
    std::size_t start = 0;
    while (start <= input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        process_pkt(input.substr(start, end - start));
        if (session.grouped_queue.size() > 1000001) __builtin_trap();
        for (std::size_t n = 0; n < REPLAY_LIMIT && !session.grouped_queue.empty(); ++n) {
            const std::string next = session.grouped_queue.back();
            session.grouped_queue.pop_back();
            process_pkt(next);
        }
        session.grouped_queue.clear();
        start = end + 1;
    }
    if (chdir(home.c_str()) != 0) __builtin_trap();
    return 0;
}
