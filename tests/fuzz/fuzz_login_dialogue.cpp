// The login dialogue against a server whose every reply is the fuzzer's: the
// answer to the connection, the "C" reply to the login line and the start-up
// lines (the player line, status, sight, rules, arms, skills, item and spell
// bindings, known spells), one per input line. Whatever arrives, the
// dialogue must end without a crash and keep what it reads in bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/config_file.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "framed_feed.h"
#include "quiet_folder.h"
#include "session/connect.h"
#include "session/session_globals.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "tests/support/quiet_session_host.h"

namespace {

// The lines of one dialogue: the answer, the reply and fourteen start-up lines.
constexpr std::size_t DIALOGUE_LINES = 16;

const QuietFolder* set_up() {
    sc.load(TESK_TEST_DATA_DIR "/");
    spells.load(TESK_TEST_DATA_DIR "/");
    static QuietSessionHost host;
    session_host = &host;
    client_cfg.set_string("name", "Hero");
    saved_password = "secret";
    volume_serial = "1234abcd";
    own_program_crc();  // read once, before the working folder goes away
    static const QuietFolder folder;
    return &folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QuietFolder* folder = set_up();
    if (size > 200000 || !folder->enter()) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    me = Player();
    {
        FramedFeed feed(input, DIALOGUE_LINES);
        FeedConnection connection(feed);
        const bool new_character = size % 2 == 1;
        const int rc = client_init("tesk", "tesk", new_character, "acct", "Newbie", 'F', 1, 2, 3);
        if (rc < INIT_OK || rc > INIT_NO_CREATION) __builtin_trap();
        if (me.name.size() > 1000) __builtin_trap();
    }
    folder->leave();
    return 0;
}
