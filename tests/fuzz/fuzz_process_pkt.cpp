// Feeds arbitrary server messages to the dispatcher with the fixture game
// data loaded. The input (up to 1 MB, as large as a group inflates to) is
// split at line feeds into messages handled in turn, each followed by the
// whole group it may have queued; whatever arrives, the dispatcher must not
// crash, hang or let the queue grow past one group, and no list grows past
// its size.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <vector>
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

// The largest input: a message as long as a group inflates to.
constexpr std::size_t MAX_INPUT = 1 << 20;
// Messages handled per input at most. Every group is replayed whole (it
// holds at most 1,000,001 pieces), but a group may hold a group that renews
// itself.
constexpr std::size_t MESSAGE_LIMIT = 4000000;

}  // namespace

// Inputs up to MAX_INPUT unless the run asks for another -max_len.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char max_len[] = "-max_len=1048576";
    bool given = false;
    for (int i = 0; i < *argc; ++i) {
        args.push_back((*argv)[i]);
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) given = true;
    }
    if (!given) args.insert(args.begin() + (args.empty() ? 0 : 1), max_len);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = set_up();
    if (!ready || size > MAX_INPUT || fchdir(quiet_folder) != 0) return 0;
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
    std::size_t start = 0, handled = 0;
    while (start <= input.size() && handled < MESSAGE_LIMIT) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        process_pkt(input.substr(start, end - start));
        ++handled;
        if (session.grouped_queue.size() > 1000001) __builtin_trap();
        while (!session.grouped_queue.empty() && handled < MESSAGE_LIMIT) {
            const std::string next = session.grouped_queue.back();
            session.grouped_queue.pop_back();
            process_pkt(next);
            ++handled;
        }
        session.grouped_queue.clear();
        start = end + 1;
    }
    if (g_objects.count > ItemList::MAX_NODES || items.count > ItemList::MAX_NODES ||
        selection_list.count > ItemList::MAX_NODES || g_fov.size() > FovList::MAX_ENTRIES ||
        g_ids.size() > ids::MAX_ENTRIES)
        __builtin_trap();
    if (chdir(home.c_str()) != 0) __builtin_trap();
    return 0;
}
