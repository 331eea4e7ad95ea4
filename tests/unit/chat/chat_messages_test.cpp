// Chat, game texts and whispers from the server: what reaches the message
// box, the chat log and the scripts' hook, and whom the reply key addresses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "core/config_file.h"
#include "core/log.h"
#include "display/display.h"
#include "session/chat_messages.h"
#include "session/game_session.h"
#include "session/process_pkt.h"
#include "session/session_globals.h"
#include "tests/support/quiet_session_host.h"

namespace {

// One call of the scripts' hook, comparable so that whole lists of calls can go into EXPECT_EQ.
struct HookCall {
    std::string kind, channel, text;
    bool operator==(const HookCall& o) const {
        return kind == o.kind && channel == o.channel && text == o.text;
    }
};

// Records what the session prints and what it passes to the hook. It puts itself into the global
// session_host when constructed and puts the earlier host back when destroyed, so two such hosts
// must end in the reverse order of their start.
class ChatHost : public QuietSessionHost {
public:
    std::vector<std::string> printed;
    std::vector<HookCall> hooks;
    SessionHost* previous;
    ChatHost() : previous(session_host) { session_host = this; }
    ~ChatHost() override { session_host = previous; }
    void print(const std::string& text) override { printed.push_back(text); }
    void auxbox_server_message(const std::string& kind, const std::string& channel,
                               const std::string& text) override {
        hooks.push_back({kind, channel, text});
    }
};

// The texts of the chat log's lines, each without its time stamp (the log
// trims every line).
std::vector<std::string> chat_log() {
    // A missing file gives an empty list, the same as a file without lines, so an expected empty
    // list covers both.
    std::vector<std::string> lines;
    std::FILE* f = std::fopen(CHAT_LOG_FILE_NAME, "rb");
    if (!f) return lines;
    std::string all;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) all.append(buf, n);
    std::fclose(f);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        const std::string line = all.substr(start, end - start);
        // The first ": " ends the time stamp; later ones belong to the text, as in "Wolf: hi all".
        // A line without the separator gets a marker in front, so the comparison fails visibly.
        const std::size_t sep = line.find(": ");
        lines.push_back(sep == std::string::npos ? "<no time stamp>" + line : line.substr(sep + 2));
        start = end + 1;
    }
    return lines;
}

// Points the global game_session at its own session for the length of one test. in_tmp is declared
// first and so is destroyed last, after the host and the session.
class ChatMessages : public ::testing::Test {
protected:
    InTempFolder in_tmp;  // the chat log goes to the working folder
    ChatHost host;
    GameSession session;
    GameSession* previous_session = nullptr;

    void SetUp() override {
        previous_session = game_session;
        game_session = &session;
        client_cfg.values.clear();
        combat_messages_shown = true;
    }
    void TearDown() override {
        // The global pointer must go back before the session member is destroyed, or it would be
        // left dangling.
        game_session = previous_session;
        client_cfg.values.clear();
        combat_messages_shown = true;
    }
    void set_logging(bool on) { client_cfg.set_int("log_chat", on ? 1 : 0); }
};

// message is the raw packet: the first byte is the kind, the second the channel, the rest the
// text. "Mgguild news" is kind M, channel g, text "guild news".
struct TextCase {
    const char* name;
    std::string message;
    bool combat_shown;
    bool logging;
    std::vector<std::string> printed;
    std::vector<std::string> logged;
    std::vector<HookCall> hooks;
};

TEST_F(ChatMessages, TextMessagesReachBoxLogAndHook) {
    const std::string long_text(20000, 'z');
    // Logging depends on the channel, not the kind: "Oc" is logged, "Ox" and "Mg" are not. A
    // combat report held back by the switch reaches neither box, log nor hook. In the byte case
    // the log drops 0x01, 0x1b, the line feed, 0x80 and 0xff but keeps 0x7f, which is 127. That
    // literal is split before "d" because the hex escape would otherwise take the letter as a
    // digit.
    const std::vector<TextCase> cases = {
        {"chat channel in colour is logged without colour", "Mc\x0bWolf: \x0fhi all", true, true,
         {"\x0bWolf: \x0fhi all"}, {"Wolf: hi all"}, {{"M", "c", "\x0bWolf: \x0fhi all"}}},
        {"chat channel with logging off", "Mcjust chat", true, false,
         {"just chat"}, {}, {{"M", "c", "just chat"}}},
        {"other channel is shown but never logged", "Mgguild news", true, true,
         {"guild news"}, {}, {{"M", "g", "guild news"}}},
        {"format characters stay text", "Mc%s%n%x %d%%", true, true,
         {"%s%n%x %d%%"}, {"%s%n%x %d%%"}, {{"M", "c", "%s%n%x %d%%"}}},
        {"log keeps only bytes 32 to 127", std::string("Mca\x01\x1b[2Jb\nc\x80\xff\x7f" "d"), true,
         true, {std::string("a\x01\x1b[2Jb\nc\x80\xff\x7f" "d")}, {"a[2Jbc\x7f" "d"},
         {{"M", "c", std::string("a\x01\x1b[2Jb\nc\x80\xff\x7f" "d")}}},
        {"combat report while combat messages are off", "Ocorc hits elf", false, true, {}, {}, {}},
        {"combat report while combat messages are on", "Oxorc hits elf", true, true,
         {"orc hits elf"}, {}, {{"O", "x", "orc hits elf"}}},
        {"combat report on the chat channel is logged", "Ocorc hits elf", true, true,
         {"orc hits elf"}, {"orc hits elf"}, {{"O", "c", "orc hits elf"}}},
        {"kind alone", "M", true, true, {""}, {}, {{"M", "", ""}}},
        {"kind and channel, no text", "Mc", true, true, {""}, {""}, {{"M", "c", ""}}},
        {"over-long line passes whole", "Mc" + long_text, true, true,
         {long_text}, {long_text}, {{"M", "c", long_text}}},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(CHAT_LOG_FILE_NAME);
        host.printed.clear();
        host.hooks.clear();
        combat_messages_shown = c.combat_shown;
        set_logging(c.logging);
        EXPECT_FALSE(process_pkt(c.message));
        EXPECT_EQ(host.printed, c.printed);
        EXPECT_EQ(chat_log(), c.logged);
        EXPECT_EQ(host.hooks, c.hooks);
    }
}

// The messages of a case are processed in order within one session. senders lists the names from
// the oldest to the most recent.
struct WhisperCase {
    const char* name;
    std::vector<std::string> messages;
    std::vector<std::string> printed;
    std::vector<std::string> logged;
    std::string last_sender;
    std::vector<std::string> senders;
};

TEST_F(ChatMessages, WhispersAreShownLoggedAndRemembered) {
    // On channel 0 the name runs to the first blank: "W0Ann a" is the text "a" from Ann. Whispers
    // from Ann, Bo and Ann again leave the list as Bo, Ann, without a duplicate. An empty name is
    // printed and logged but changes neither the list nor the last sender.
    const std::vector<WhisperCase> cases = {
        {"one whisper", {"W0Ann meet me at the well"}, {"Ann (whisper): meet me at the well"},
         {"Ann (whisper): meet me at the well"}, "Ann", {"Ann"}},
        {"name without a blank after it gives an empty whisper", {"W0Ann"}, {"Ann (whisper): "},
         {"Ann (whisper):"}, "Ann", {"Ann"}},
        {"a sender already known moves to the end", {"W0Ann a", "W0Bo b", "W0Ann c"},
         {"Ann (whisper): a", "Bo (whisper): b", "Ann (whisper): c"},
         {"Ann (whisper): a", "Bo (whisper): b", "Ann (whisper): c"}, "Ann", {"Bo", "Ann"}},
        {"channel 1 is only logged", {"W1Ann: a note to self"}, {}, {"Ann: a note to self"}, "",
         {}},
        {"whisper without a name is shown but cannot be answered", {"W0Ann a", "W0", "W0  "},
         {"Ann (whisper): a", " (whisper): ", " (whisper): "},
         {"Ann (whisper): a", "(whisper):", "(whisper):"}, "Ann", {"Ann"}},
        {"colour and format bytes in a whisper", {"W0Cy \x0c%n%s\x05"}, {"Cy (whisper): \x0c%n%s\x05"},
         {"Cy (whisper): %n%s"}, "Cy", {"Cy"}},
    };
    set_logging(true);
    for (const WhisperCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(CHAT_LOG_FILE_NAME);
        host.printed.clear();
        // Assigning in place empties the sender list while game_session keeps pointing at the same
        // object.
        session = GameSession();
        for (const std::string& m : c.messages) EXPECT_FALSE(process_pkt(m));
        EXPECT_EQ(host.printed, c.printed);
        EXPECT_EQ(chat_log(), c.logged);
        EXPECT_EQ(session.last_whisper_sender, c.last_sender);
        EXPECT_EQ(session.whisper_senders, c.senders);
        // The index must stand on the newest sender, which is 1 for the list Bo, Ann. Without a
        // sender it is not checked.
        if (!c.senders.empty()) {
            EXPECT_EQ(session.whisper_index, static_cast<int>(c.senders.size()) - 1);
        }
        EXPECT_TRUE(host.hooks.empty());
    }
}

TEST_F(ChatMessages, WhisperLoggingNeedsTheOption) {
    set_logging(false);
    EXPECT_FALSE(process_pkt("W0Ann hello"));
    EXPECT_FALSE(process_pkt("W1Ann hello"));
    EXPECT_EQ(host.printed, std::vector<std::string>{"Ann (whisper): hello"});
    EXPECT_TRUE(chat_log().empty());
}

TEST_F(ChatMessages, ManySendersKeepTheMostRecent) {
    const int total = static_cast<int>(MAX_WHISPER_SENDERS) + 50;
    // The names run from p0 to p(total - 1). With 50 more than the limit, p0 to p49 must drop out
    // and leave p50 in front.
    for (int i = 0; i < total; ++i) process_pkt("W0p" + std::to_string(i) + " hi");
    ASSERT_EQ(session.whisper_senders.size(), MAX_WHISPER_SENDERS);
    EXPECT_EQ(session.whisper_senders.front(), "p50");
    EXPECT_EQ(session.whisper_senders.back(), "p" + std::to_string(total - 1));
    EXPECT_EQ(session.whisper_index, static_cast<int>(MAX_WHISPER_SENDERS) - 1);
}

// Through the real message print: the text arrives as it was sent, colour
// bytes included, and a '%' never acts as a format.
TEST(ChatMessageBox, ChatTextLandsInTheHistoryVerbatim) {
    // Without the fixture no recording host is installed, so the text goes on to the global
    // display d, whose history is emptied first.
    InTempFolder in_tmp;
    client_cfg.values.clear();
    d.messages.clear();
    d.msg_wrap_pending = 0;
    process_pkt("Mc\x0bWolf: %s%n \x12ok");
    process_pkt("W0Ann psst");
    const std::string expected_chat = std::string("\x10\x0bWolf: %s%n \x12ok");
    // Two messages already give a list of the full history length, so the newest entries are
    // counted back from its end. Each stored text has the byte 0x10 in front.
    ASSERT_EQ(d.messages.size(), static_cast<std::size_t>(MESSAGE_HISTORY));
    EXPECT_EQ(d.messages[MESSAGE_HISTORY - 2].text, expected_chat);
    EXPECT_EQ(d.messages[MESSAGE_HISTORY - 1].text, "\x10" "Ann (whisper): psst");
    d.messages.clear();
}

}  // namespace
