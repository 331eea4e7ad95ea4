/*
 * Runs tables of names through the two path checks. is_safe_relative_path judges the spelling of a
 * name alone, while is_allowed_path also ties the name to a folder and, when its third argument is
 * true, follows symbolic links on disk. Each table row carries the expected answer, and the name
 * is printed on a mismatch to identify the row.
 */
#include "platform/safe_path.h"

#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/temp_folder.h"

namespace {

struct NameCase {
    std::string name;
    bool safe;
};

TEST(SafeRelativePath, AcceptsPlainNamesAndRejectsEveryEscape) {
    // Length is limited to 1024 bytes inclusive, as the last two rows show. The row with a zero
    // byte needs its explicit length 7, or the name would shrink to the acceptable "dat/a".
    const NameCase cases[] = {
        {"dat/tiles.txt", true},
        {"cmaps/lvl001.map", true},
        {"a", true},
        {"a..b/c...", true},   // dots inside a name are harmless
        {".hidden", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x", false},
        {"dat/../../x", false},
        {"dat/..", false},
        {"..", false},
        {"./dat/x", false},
        {"dat/./x", false},
        {"dat//x", false},
        {"dat/", false},
        {"dat\\x", false},
        {"c:x", false},
        {"C:\\windows", false},
        {std::string("dat/a\0b", 7), false},
        {"dat/a\nb", false},
        {"dat/a\x7f", false},
        {std::string(1024, 'a'), true},
        {std::string(1025, 'a'), false},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(platform::is_safe_relative_path(c.name), c.safe) << '"' << c.name << '"';
    }
}

struct FolderCase {
    std::string name;
    // Empty means no particular folder: "dat/x" is then allowed, but "/dat/x" still fails for its
    // spelling.
    std::string folder;
    bool allowed;
};

TEST(AllowedPath, ConfinesNamesToTheirFolder) {
    // The folder must match whole path components: "datx/y" starts with the letters "dat" yet lies
    // outside it. The folder's own name is refused too, as only entries below it count.
    const FolderCase cases[] = {
        {"dat/tiles.txt", "dat", true},
        {"dat/sub/x", "dat", true},
        {"dat", "dat", false},
        {"datx/y", "dat", false},
        {"cmaps/x", "dat", false},
        {"dat/../cmaps/x", "dat", false},
        {"x.txt", "", true},
        {"dat/x", "", true},
        {"/dat/x", "", false},
        {"pics/cards/a.png", "pics/cards", true},
        {"pics/cardsx/a.png", "pics/cards", false},
        {"dat/x", "/dat", false},   // the allowed folder itself must be relative
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(platform::is_allowed_path(c.name, c.folder), c.allowed)
            << '"' << c.name << "\" in \"" << c.folder << '"';
    }
}

TEST(AllowedPath, RejectsSymbolicLinksLeadingOutOfTheFolderWhenAsked) {
    // The names under test are relative and resolve against the working folder, so the tree is
    // built there. The second folder supplies link targets beyond "dat".
    InTempFolder here;
    TempFolder outside;
    ASSERT_EQ(mkdir("dat", 0755), 0);
    ASSERT_EQ(mkdir("dat/inner", 0755), 0);
    ASSERT_EQ(symlink(outside.path().c_str(), "dat/away"), 0);
    // A relative link target is resolved from the folder holding the link, so this leads to
    // dat/inner.
    ASSERT_EQ(symlink("inner", "dat/near"), 0);
    // The target file is never created here, so the refusal must not depend on the target
    // existing.
    ASSERT_EQ(symlink((outside / "file").c_str(), "dat/file_link"), 0);
    ASSERT_EQ(symlink("/nonexistent/target", "dat/dangling"), 0);

    const FolderCase cases[] = {
        {"dat/new.txt", "dat", true},          // not there yet: fine
        {"dat/inner/new.txt", "dat", true},
        {"dat/near/new.txt", "dat", true},     // link that stays inside
        {"dat/away/new.txt", "dat", false},
        {"dat/away", "dat", false},
        {"dat/file_link", "dat", false},
        {"dat/dangling", "dat", false},
    };
    for (const FolderCase& c : cases) {
        EXPECT_EQ(platform::is_allowed_path(c.name, c.folder, true), c.allowed) << c.name;
        // Without the disk check only the spelling counts.
        EXPECT_TRUE(platform::is_allowed_path(c.name, c.folder, false)) << c.name;
    }
}

}  // namespace
