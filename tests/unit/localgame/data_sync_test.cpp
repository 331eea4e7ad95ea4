/*
 * Checks how start-up data files are compared and read: a checksum line becomes a list of CRCs,
 * the list is set against the server's copies to choose what to send, and a file is read whole
 * under a size limit. The list has one slot per data file, so an index means the same file on both
 * sides.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "tests/support/temp_folder.h"
#include "core/crc.h"
#include "core/text.h"
#include "tools/localserver/data_sync.h"

namespace {

TEST(ChecksumLine, ReadsTwentyOneCrcs) {
    struct Case {
        std::string line;
        bool ok;
        std::uint32_t first, last;
    } cases[] = {
        {"Y 1a:2:3:4:5:6:7:8:9:a:b:c:d:e:f:10:11:12:13:14:ffffffff", true, 0x1a, 0xffffffff},
        {"Y 1a:2", true, 0x1a, 0xffffffff},          // short: the rest counts as missing
        {"Y zz:2:3:4:5:6:7:8:9:a:b:c:d:e:f:10:11:12:13:14:15", true, 0xffffffff, 0x15},
        {"Y 1a:2:3:4:5:6:7:8:9:a:b:c:d:e:f:10:11:12:13:14:15:16:17", true, 0x1a, 0x15},
        {"Y", false, 0xffffffff, 0xffffffff},
        {"Z", false, 0xffffffff, 0xffffffff},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> crcs;
        EXPECT_EQ(read_checksum_line(c.line, crcs), c.ok) << c.line;
        // The size holds for refused lines too, and front() and back() below need a list that is
        // not empty.
        ASSERT_EQ(crcs.size(), static_cast<std::size_t>(DATA_FILE_COUNT));
        EXPECT_EQ(crcs.front(), c.first) << c.line;
        EXPECT_EQ(crcs.back(), c.last) << c.line;
    }
}

TEST(FilesToSend, OnlyThoseThatDifferAndExist) {
    TempFolder server;
    ASSERT_EQ(mkdir((server / "dat").c_str(), 0755), 0);
    std::vector<std::uint32_t> crcs(DATA_FILE_COUNT, 0xFFFFFFFFu);
    // Server copies of tiles (0), mtiles (1) and misc (2); the client has
    // the same tiles, a stale mtiles and no misc.
    for (int i : {0, 1, 2}) {
        // The temporary stream closes at the end of this statement, so the CRC below is taken from
        // the complete file.
        std::ofstream(server / DATA_FILES[i]) << "copy " << i << "\n";
        crcs[i] = file_crc(server / DATA_FILES[i]);
    }
    // Flipping one bit gives a CRC that surely differs from the server's.
    crcs[1] ^= 1;
    // Entries from 3 on carry this same mark but have no server copy, so they stay out of the
    // result.
    crcs[2] = 0xFFFFFFFFu;
    EXPECT_EQ(files_to_send(crcs, server.path()), (std::vector<int>{1, 2}));
}

TEST(ReadWholeFile, RefusesFilesAboveTheLimit) {
    TempFolder t;
    std::ofstream(t / "f") << std::string(100, 'a');
    std::string out;
    EXPECT_TRUE(read_whole_file(t / "f", 100, out));
    EXPECT_EQ(out.size(), 100u);
    // The limit is inclusive: 100 bytes pass at 100 and fail at 99, and the failure also empties
    // the text left by the earlier read.
    EXPECT_FALSE(read_whole_file(t / "f", 99, out));
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(read_whole_file(t / "missing", 100, out));
}

}  // namespace
