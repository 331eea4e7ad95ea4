/*
 * Checks how settings are read from "key=value" lines, kept in memory and written back. Most tests
 * write a file into a temporary folder, load it, query or change the values, then save and compare
 * the bytes on disk. The password takes a path of its own: saving moves it to a second file beside
 * the settings, and loading merges it back in. The helpers for the saved password work on the
 * global client_cfg and on relative paths, so their test changes into a temporary folder and
 * empties the shared values.
 */
#include "core/config_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/file_text.h"
#include "tests/support/temp_folder.h"
#include "platform/fs.h"

namespace {

// Answers 0 when the file cannot be examined, so a missing file also fails a comparison with 0600.
// The mask drops the file type bits and leaves the permissions.
unsigned file_mode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

class ConfigFileTest : public ::testing::Test {
protected:
    // EXPECT is used because an ASSERT macro returns without a value and so cannot stand in a
    // function that returns one.
    ConfigFile load(const std::string& text) {
        std::string path = tmp / "client.cfg";
        EXPECT_TRUE(platform::write_file_atomic(path, text));
        ConfigFile cfg(path);
        EXPECT_EQ(cfg.load(), 0);
        return cfg;
    }
    TempFolder tmp;
};

TEST_F(ConfigFileTest, ReadsLinesAsTheyAreWritten) {
    ConfigFile cfg = load(
        "a=b=c\r\n"
        "spaced = 5\n"
        "x=\n"
        "   # comment=1\n"
        "; other=2\n"
        "key#=3\n"
        "no equals here\n"
        "dup=1\n"
        "dup=2\n"
        "  lead=7  \n"
        "num=12abc\n"
        "neg=-3\n"
        "hex=FC891918\n"
        "bighex=123456789\n"
        "f=2.5x\n"
        "yes=yes\n");
    // A line is trimmed at its ends but not around the first '=', where key and value part:
    // "spaced = 5" has the key "spaced " and the value " 5", and "a=b=c" gives "b=c". The flag
    // follows the number, so "yes" reads as false.
    struct Case { const char* key; bool present; std::string text; int number; bool flag; };
    const Case cases[] = {
        {"a", true, "b=c", 0, false},
        {"spaced ", true, " 5", 5, true},
        {"spaced", false, "", 0, false},
        {"x", true, "", 0, false},
        {"   # comment", false, "", 0, false},
        {"# comment", false, "", 0, false},
        {"key#", true, "3", 3, true},
        {"dup", true, "2", 2, true},
        {"lead", true, "7", 7, true},
        {"num", true, "12abc", 12, true},
        {"neg", true, "-3", -3, true},
        {"yes", true, "yes", 0, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cfg.has(c.key), c.present) << c.key;
        EXPECT_EQ(cfg.get_string(c.key), c.text) << c.key;
        EXPECT_EQ(cfg.get_int(c.key), c.number) << c.key;
        EXPECT_EQ(cfg.get_bool(c.key), c.flag) << c.key;
    }
    EXPECT_EQ(cfg.get_hex("hex"), 0xFC891918u);
    // Nine hex digits do not fit 32 bits, so the value stops at the largest one.
    EXPECT_EQ(cfg.get_hex("bighex"), 0xFFFFFFFFu);
    EXPECT_EQ(cfg.get_hex("yes"), 0u);
    EXPECT_FLOAT_EQ(cfg.get_float("f"), 2.5f);
    EXPECT_FLOAT_EQ(cfg.get_float("yes"), 0.0f);
    // The 13 include "; other", since a semicolon starts no comment. The '#' line and the one
    // without '=' are left out, and the two dup lines count once.
    EXPECT_EQ(cfg.pair_count, 13);
    // Reads never add keys.
    EXPECT_FALSE(cfg.has("spaced"));
}

// A failed load answers 1 and must not empty the values already set.
TEST_F(ConfigFileTest, MissingFileReportsAndKeepsValues) {
    ConfigFile cfg(tmp / "none.cfg");
    cfg.set_string("kept", "1");
    testing::internal::CaptureStdout();
    EXPECT_EQ(cfg.load(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "configfile " + (tmp / "none.cfg") + " not found!\n");
    EXPECT_EQ(cfg.get_string("kept"), "1");
}

TEST_F(ConfigFileTest, SaveWritesSortedPairsUserReadableOnly) {
    ConfigFile cfg = load("zeta=1\n# gone\na=1\na=2\n");
    cfg.set_int("res_x", -800);
    cfg.get_string("absent");
    EXPECT_EQ(cfg.save(), 0);
    EXPECT_EQ(slurp(cfg.file_name), "a=2\nres_x=-800\nzeta=1\n");
    EXPECT_EQ(file_mode(cfg.file_name), 0600u);
}

// The line break is taken out of the value, or "patched=0" would come back as a setting of its
// own. The three odd keys are dropped: "evil=key=1", for one, would read back as key "evil" with
// value "key=1".
TEST_F(ConfigFileTest, SaveNeverWritesALineThatWouldReadBackDifferently) {
    ConfigFile cfg(tmp / "client.cfg");
    cfg.set_string("name", "Bob\npatched=0");
    cfg.set_string("evil=key", "1");
    cfg.set_string("#comment", "1");
    cfg.set_string(" lead", "1");
    cfg.set_string("ok", "1");
    cfg.save();
    EXPECT_EQ(slurp(cfg.file_name), "name=Bobpatched=0\nok=1\n");
}

TEST_F(ConfigFileTest, PasswordLivesInAUserOnlyStoreBesideTheSettings) {
    ConfigFile cfg = load("account=me\npasswd=plain old\n");
    EXPECT_EQ(cfg.get_string("passwd"), "plain old");  // older installations stay readable
    cfg.save();
    std::string store = tmp / "client.pwd";
    EXPECT_EQ(slurp(cfg.file_name), "account=me\n");
    EXPECT_EQ(slurp(store), "plain old");
    EXPECT_EQ(file_mode(store), 0600u);

    // The store holds the bare bytes, so a password may contain '=', spaces and bytes beyond
    // ASCII. The escape ends at e4 because 's' is no hex digit.
    cfg.set_string("passwd", "n=w p\xe4ss");
    cfg.save();
    ConfigFile again(cfg.file_name);
    ASSERT_EQ(again.load(), 0);
    EXPECT_EQ(again.get_string("passwd"), "n=w p\xe4ss");

    // The store wins over a plain line written afterwards by hand.
    ASSERT_TRUE(platform::write_file_atomic(cfg.file_name, "passwd=stale\n"));
    ASSERT_EQ(again.load(), 0);
    EXPECT_EQ(again.get_string("passwd"), "n=w p\xe4ss");

    // No password in memory: no store either.
    again.values.erase("passwd");
    // Saving has to delete the old store; otherwise the next load would bring the erased password
    // back.
    again.save();
    EXPECT_FALSE(platform::is_regular_file(store));
}

TEST_F(ConfigFileTest, ClientPasswordHelpersGoThroughClientCfg) {
    InTempFolder here;
    save_password("secret");
    EXPECT_EQ(load_saved_password(), "secret");
    client_cfg.save();
    EXPECT_EQ(slurp("client.cfg"), "");
    EXPECT_EQ(slurp("client.pwd"), "secret");
    client_cfg.values.clear();
    ASSERT_EQ(client_cfg.load(), 0);
    EXPECT_EQ(load_saved_password(), "secret");
    // client_cfg is shared by the whole test program, so the password must not stay for later
    // tests.
    client_cfg.values.clear();
}

TEST_F(ConfigFileTest, FailedSaveLogsThenExitsWithStatusOne) {
    InTempFolder here;
    ConfigFile cfg("missing_folder/client.cfg");
    cfg.set_string("a", "1");
    // The save runs in a child process, because it ends the program. The log it wrote is on disk,
    // so the parent can read it afterwards.
    EXPECT_EXIT(cfg.save(), testing::ExitedWithCode(1), "");
    EXPECT_NE(slurp("cl_log.txt").find("missing_folder/client.cfg"), std::string::npos);
}

TEST_F(ConfigFileTest, PasswordStoreNameSitsBesideTheFile) {
    EXPECT_EQ(password_store_name("client.cfg"), "client.pwd");
    EXPECT_EQ(password_store_name("dir/x.cfg"), "dir/x.pwd");
    EXPECT_EQ(password_store_name("settings"), "settings.pwd");
}

}  // namespace
