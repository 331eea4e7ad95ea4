// patch: the patcher of the local game folder. The client starts it on its
// first run and whenever it finds itself out of date. The local game is
// built in one piece, so there is nothing to fetch: the patcher says so and
// starts the client again from its own folder.
//
// One case it cannot mend: missing tile pictures make the client start the
// patcher at once, so starting the client again would only loop. Then it
// says how to rebuild the folder and ends with status 1.
#include <cstdio>
#include <string>
#include <unistd.h>

#include "platform/process.h"

namespace {

constexpr const char* CLIENT_PROGRAM = "tesk";
// The first tile sheet: without it the client cannot show anything.
constexpr const char* FIRST_TILE_SHEET = "pics/btiles20.png";

}  // namespace

int main() {
    const std::string folder = platform::program_folder();
    if (folder.empty()) {
        std::fprintf(stderr, "patch: cannot find the game folder\n");
        return 1;
    }
    std::printf("patch: the game is up to date.\n");
    if (access((folder + FIRST_TILE_SHEET).c_str(), R_OK) != 0) {
        std::printf("patch: %s is missing; rebuild the game folder with \"bash tools/play.sh\".\n",
                    FIRST_TILE_SHEET);
        return 1;
    }
    std::fflush(stdout);
    if (platform::start_program(CLIENT_PROGRAM, {}, true) != 0) {
        std::fprintf(stderr, "patch: cannot start %s%s\n", folder.c_str(), CLIENT_PROGRAM);
        return 1;
    }
    return 0;
}
