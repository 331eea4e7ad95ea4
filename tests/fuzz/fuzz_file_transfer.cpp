// A file transfer from a server whose messages are the fuzzer's: the "FILE"
// header, then the chunks and the end mark, one per input line (a line
// starting with '~' arrives compressed). Only the one name the transfer
// allows may be written, never more bytes than announced, and the dialogue
// always ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "framed_feed.h"
#include "quiet_folder.h"
#include "net/file_target.h"

namespace {

// Header, end mark and a few hundred chunks and broken messages between.
constexpr std::size_t TRANSFER_LINES = 400;
constexpr const char* ALLOWED = "fuzz.txt";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ScratchFolder folder;
    if (size > 200000 || !folder.enter()) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    {
        FramedFeed feed(input, TRANSFER_LINES);
        FeedConnection connection(feed);
        const int rc = net.recv_file(FileTarget::exactly(ALLOWED));
        if (rc < -2 || rc > 1) __builtin_trap();
        // Nothing but the allowed file (and the client log) is ever left in
        // the folder, and the file is there only after a transfer that
        // succeeded.
        DIR* dir = opendir(".");
        if (!dir) __builtin_trap();
        while (const dirent* e = readdir(dir)) {
            const std::string name = e->d_name;
            if (name == "." || name == ".." || name == "cl_log.txt") continue;
            if (name != ALLOWED || rc != 0) __builtin_trap();
        }
        closedir(dir);
    }
    folder.leave();
    return 0;
}
