/*
 * Exercises the file and folder calls of the platform layer on real files. Each test works in its
 * own TempFolder, and write_file_atomic, itself under test, also prepares the files that the
 * listing, folder and reading tests need. Results come back as true or false with the data in an
 * out parameter, so the tests check that parameter after failures too.
 */
#include "platform/fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"

namespace {

TEST(WriteFileAtomic, ReplacesTheFileWithTheRequestedModeAndLeavesNoTemporaryFile) {
    TempFolder tmp;
    std::string path = tmp / "client.cfg";
    // The explicit length 5 keeps the embedded zero byte; built from the bare literal the string
    // would end after "a".
    std::string binary("a\0b\r\n", 5);
    ASSERT_TRUE(platform::write_file_atomic(path, "old", 0644));
    // The file already exists with mode 0644, so 0600 can only come from this call and not from
    // the old file.
    ASSERT_TRUE(platform::write_file_atomic(path, binary, 0600));
    EXPECT_EQ(slurp(path), binary);
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    std::vector<std::string> names;
    ASSERT_TRUE(platform::list_folder(tmp.path(), names));
    // A temporary file left beside the target would show up here as a second name.
    EXPECT_EQ(names, std::vector<std::string>{"client.cfg"});
}

TEST(WriteFileAtomic, FailureKeepsWhatWasThere) {
    TempFolder tmp;
    EXPECT_FALSE(platform::write_file_atomic(tmp / "missing/x.txt", "data"));
    EXPECT_FALSE(platform::write_file_atomic("", "data"));
    // A folder in the way: the rename fails, the folder and its folder stay clean.
    ASSERT_TRUE(platform::create_folder(tmp / "dir"));
    EXPECT_FALSE(platform::write_file_atomic(tmp / "dir", "data"));
    EXPECT_TRUE(platform::is_folder(tmp / "dir"));
    std::vector<std::string> names;
    ASSERT_TRUE(platform::list_folder(tmp.path(), names));
    EXPECT_EQ(names, std::vector<std::string>{"dir"});
}

TEST(ListFolder, ListsEntriesSortedWithoutDotEntries) {
    TempFolder tmp;
    for (const char* n : {"b.lua", "a.lua", "C.txt"}) ASSERT_TRUE(platform::write_file_atomic(tmp / n, ""));
    ASSERT_TRUE(platform::create_folder(tmp / "sub"));
    // The stale entry must vanish: the listing replaces the contents of the vector and does not
    // append to them.
    std::vector<std::string> names{"stale"};
    ASSERT_TRUE(platform::list_folder(tmp.path(), names));
    // The order is by byte value, so the capital C (0x43) comes before the small a (0x61).
    EXPECT_EQ(names, (std::vector<std::string>{"C.txt", "a.lua", "b.lua", "sub"}));
    EXPECT_FALSE(platform::list_folder(tmp / "nowhere", names));
    EXPECT_TRUE(names.empty());
}

TEST(CreateFolder, SucceedsWhenPresentAndFailsOverAFile) {
    TempFolder tmp;
    EXPECT_TRUE(platform::create_folder(tmp / "screenshots"));
    EXPECT_TRUE(platform::create_folder(tmp / "screenshots"));
    ASSERT_TRUE(platform::write_file_atomic(tmp / "file", "x"));
    EXPECT_FALSE(platform::create_folder(tmp / "file"));
    EXPECT_FALSE(platform::create_folder(tmp / "no/such/parent"));
}

TEST(ReadFile, ReadsWholeFilesUpToTheLimit) {
    TempFolder tmp;
    ASSERT_TRUE(platform::write_file_atomic(tmp / "f", "12345"));
    std::string text;
    // The limit is inclusive: five bytes pass with limit 5. With limit 4 the read fails and
    // empties the text rather than cutting it to "1234".
    EXPECT_TRUE(platform::read_file(tmp / "f", text, 5));
    EXPECT_EQ(text, "12345");
    EXPECT_FALSE(platform::read_file(tmp / "f", text, 4));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(platform::read_file(tmp / "none", text, 100));
    EXPECT_FALSE(platform::read_file(tmp.path(), text, 100));  // a folder
}

}  // namespace
