// connect and the login loop: what the player is asked and where each
// result leads.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <netinet/in.h>
#include <thread>
#include <unistd.h>

#include "tests/support/temp_folder.h"
#include "core/config_file.h"
#include "net/socket.h"
#include "platform/process.h"
#include "platform/tcp.h"
#include "tests/support/recording_host.h"
#include "session/connect.h"
#include "session/game_session.h"
#include "session/server_list.h"
#include "session/session_globals.h"
#include "tests/peer/test_peer.h"

using tesk_test::TestPeer;

namespace {

bool is_login_line(const std::string& m) { return m.rfind("C ", 0) == 0; }

// A port on which nothing listens.
int closed_port() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

class Connecting : public ::testing::Test {
protected:
    InTempFolder in_tmp;  // "client.cfg" is saved by the login loop
    RecordingHost host;

    void SetUp() override {
        client_cfg.values.clear();
        client_cfg.set_string("name", "Hero");
        client_cfg.set_string("server", "127.0.0.1");
        client_cfg.set_string("account", "acct");
        saved_password = "secret";
        volume_serial = "1A2B";
        quit_requested = false;
        disconnected = false;
        intro_state = INTRO_TITLE;
        // The peer answers every wait of these tests; the client's own
        // patience keeps a slow peer thread on a loaded machine from
        // passing for a silent server.
        net.max_waits = RECV_MAX_WAITS;
        // Read once before any peer waits: the sanitizer build of this
        // program is large enough to take seconds on a loaded machine.
        own_program_crc();
    }
    void TearDown() override { net.sckClose(0); }

    int connect_existing() { return connect("tesk", "tesk", false, "acct", "", 'x', 0, 0, 0); }
};

TEST_F(Connecting, ResultAfterARefusalAndTheKeyPressed) {
    struct Case {
        const char* reply;  // nullptr: the server sends a nack
        int key;
        int result;
    };
    const Case cases[] = {
        {nullptr, 'a', CONNECT_GIVE_UP},
        {"C2", 'a', CONNECT_TO_CREATION},
        {"C2", 'q', CONNECT_GIVE_UP},
        {"C5", ' ', CONNECT_TO_CREATION},
        {"C6", 27, CONNECT_TO_CREATION},  // only 'q' gives up here
        {"C3", 'a', CONNECT_GIVE_UP},
        {"C7", 'a', CONNECT_GIVE_UP},
    };
    for (const Case& c : cases) {
        const std::string what = c.reply ? c.reply : "nack";
        host.printed.clear();
        host.keys = {c.key};
        TestPeer peer;
        if (c.reply)
            peer.send_ack().expect_if(is_login_line, "the login line").send(c.reply);
        else
            peer.send_nack();
        peer.expect_close();
        peer.start();
        client_cfg.set_int("port", peer.port());
        EXPECT_EQ(connect_existing(), c.result) << what;
        EXPECT_EQ(intro_state, INTRO_CONNECTED) << what;
        ASSERT_FALSE(host.printed.empty());
        EXPECT_EQ(host.printed.back(), "Press any key ...") << what;
        EXPECT_TRUE(peer.finish()) << what << ": " << peer.failure();
    }
}

TEST_F(Connecting, OutOfDateClientAsksForThePatcher) {
    TestPeer peer;
    peer.send_ack().expect_if(is_login_line, "the login line").send("C1").expect_close();
    peer.start();
    client_cfg.set_int("port", peer.port());
    EXPECT_EQ(connect_existing(), CONNECT_OUT_OF_DATE);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].rfind("Some game files are out of date.", 0), 0u);
    EXPECT_FALSE(host.printed_line("Press any key ..."));
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(Connecting, UnreachableServerRetriesUntilQ) {
    const int port = closed_port();
    client_cfg.set_int("port", port);
    host.keys = {'a', 'q'};
    EXPECT_EQ(connect_existing(), CONNECT_GIVE_UP);
    const std::string connecting = "Connecting to 127.0.0.1:" + std::to_string(port) + " ...";
    const std::string failed = "Could not connect to 127.0.0.1:" + std::to_string(port);
    int attempts = 0, failures = 0;
    for (const std::string& line : host.printed) {
        attempts += line == connecting;
        failures += line == failed;
    }
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(failures, 2);
}

TEST_F(Connecting, LocalServerThatListensLateIsWaitedFor) {
    const int port = closed_port();
    client_cfg.set_string("server", "localhost");
    client_cfg.set_int("port", port);
    host.keys = {'a'};
    std::unique_ptr<TestPeer> peer;
    std::thread late([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        peer = std::make_unique<TestPeer>(port);
        peer->send_nack();
        peer->start();
    });
    const int rc = connect_existing();
    late.join();
    EXPECT_EQ(rc, CONNECT_GIVE_UP);  // refused by the server, not unreachable
    EXPECT_FALSE(host.printed_line("Could not connect to localhost:" + std::to_string(port)));
    EXPECT_TRUE(peer->finish()) << peer->failure();
}

TEST_F(Connecting, UnusablePortIsNeverTried) {
    for (int port : {0, 70000, -1}) {
        host.printed.clear();
        client_cfg.set_int("port", port);
        host.keys = {'q'};
        EXPECT_EQ(connect_existing(), CONNECT_GIVE_UP) << port;
        EXPECT_TRUE(host.printed_line("Could not connect to 127.0.0.1:" + std::to_string(port)));
    }
}

TEST_F(Connecting, CloseButtonEndsTheWait) {
    client_cfg.set_int("port", closed_port());
    host.keys.clear();  // the host closes the window when no key comes
    EXPECT_EQ(connect_existing(), CONNECT_GIVE_UP);
    EXPECT_TRUE(close_button_armed);
}

// The login loop with a server list of one entry before "Local Host".
class LoginLoop : public Connecting {
protected:
    GameSession session;

    void SetUp() override {
        Connecting::SetUp();
        session.exe_name = "tesk";
    }

    void write_server_list(int port) {
        mkdir("dat", 0755);
        std::ofstream("dat/serverlist.txt") << "Test:127.0.0.1:" << port << "\n";
    }
};

TEST_F(LoginLoop, QuitAtTheLoginScreenEndsWithStatusZero) {
    write_server_list(4000);
    client_cfg.set_int("server_idx", 7);  // beyond the list: the first entry
    host.intro_answers = {{-1, 0}};
    int status = -1;
    EXPECT_FALSE(session.login_loop("tesk", status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(host.server_indexes_seen, std::vector<int>{0});
}

TEST_F(LoginLoop, AutomaticLoginRefusedEndsWithStatusOneWithoutTheScreen) {
    TestPeer peer;
    peer.send_ack().expect_if(is_login_line, "the login line").send("C3").expect_close();
    peer.start();
    client_cfg.set_int("port", peer.port());
    session.auto_login = true;
    host.keys = {'a'};
    int status = -1;
    EXPECT_FALSE(session.login_loop("tesk", status));
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(host.intro_states_seen.empty());
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(LoginLoop, CharacterNotFoundOpensTheCreationForm) {
    TestPeer peer;
    peer.send_ack().expect_if(is_login_line, "the login line").send("C5").expect_close();
    peer.start();
    write_server_list(peer.port());
    client_cfg.set_string("account", "acct");
    host.intro_answers = {{0, 0}, {-1, 0}};
    host.keys = {'a'};
    int status = -1;
    EXPECT_FALSE(session.login_loop("tesk", status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(host.intro_states_seen, (std::vector<int>{INTRO_TITLE, INTRO_CREATION_FORM}));
    EXPECT_EQ(host.accounts_seen, (std::vector<std::string>{"acct", "acct"}));
    EXPECT_EQ(host.server_indexes_seen, (std::vector<int>{0, 0}));
    EXPECT_EQ(client_cfg.get_string("server"), "127.0.0.1");
    EXPECT_EQ(client_cfg.get_int("port"), peer.port());
    EXPECT_TRUE(peer.finish()) << peer.failure();
}

TEST_F(LoginLoop, NewCharacterLoginSendsTheCreationValues) {
    TestPeer peer;
    peer.send_ack().expect_if(is_login_line, "the login line").send("C8").expect_close();
    peer.start();
    write_server_list(peer.port());
    RecordingHost::IntroAnswer create{1, 0, "Newbie", 'F', 2, 3, 0x1f4};
    host.intro_answers = {create, {-1, 0}};
    host.keys = {'a'};
    int status = -1;
    EXPECT_FALSE(session.login_loop("tesk", status));
    EXPECT_TRUE(session.created_character);
    EXPECT_EQ(host.intro_states_seen.back(), INTRO_MENU);
    ASSERT_TRUE(peer.finish()) << peer.failure();
    const std::string line = peer.received().at(0);
    EXPECT_NE(line.find(" Newbie "), std::string::npos) << line;
    EXPECT_NE(line.find(" 1 1f4 3 F 0 0 0 2"), std::string::npos) << line;
}

// Connections go nowhere: the attempts are recorded and refused, so the test
// never reaches whatever listens on a port (another test's real local
// server, a game started by hand).
class RefusingStack : public platform::TcpStack {
public:
    std::vector<std::string> attempts;  // "host:port"
    int connect(int, const std::string& host, int port) override {
        attempts.push_back(host + ":" + std::to_string(port));
        errno = ECONNREFUSED;
        return -1;
    }
    int last_error() override { return ECONNREFUSED; }
};

struct InstalledStack {
    explicit InstalledStack(platform::TcpStack* stack) { platform::set_tcp_stack(stack); }
    ~InstalledStack() { platform::set_tcp_stack(nullptr); }
};

TEST_F(LoginLoop, LocalHostStartsTheLocalServerUnlessTurnedOff) {
    RefusingStack stack;
    InstalledStack installed(&stack);
    // A stand-in local server beside the test program that leaves a mark
    // in the working folder.
    const std::string program = platform::program_folder() + LOCAL_SERVER_PROGRAM;
    {
        std::ofstream script(program);
        script << "#!/bin/sh\necho \"$@\" > \"" << in_tmp.folder().path() << "/spawned.txt\"\n";
    }
    ASSERT_EQ(chmod(program.c_str(), 0755), 0);
    mkdir("dat", 0755);
    // A "localhost" entry of its own, on a port nobody listens on: the real
    // local game's port may be in use by another test at the same time.
    const int port = closed_port();
    std::ofstream("dat/serverlist.txt") << "Mine:localhost:" << port << "\n";
    // Each round: the first try and the local server's grace tries.
    const std::vector<std::string> attempts(2 * (1 + LOCAL_SERVER_CONNECT_TRIES),
                                            "localhost:" + std::to_string(port));
    for (int dont_spawn : {1, 0}) {
        std::remove("spawned.txt");
        quit_requested = false;
        client_cfg.set_int("dont_spawn_server", dont_spawn);
        host.intro_answers = {{0, 0}, {-1, 0}};
        host.keys = {'a'};
        stack.attempts.clear();
        int status = -1;
        EXPECT_FALSE(session.login_loop("tesk", status));
        EXPECT_EQ(stack.attempts, attempts) << dont_spawn;
        std::string mark;
        // The server starts on its own: a loaded machine may take seconds.
        const int tries = dont_spawn ? 30 : 1000;
        for (int i = 0; i < tries && mark.empty(); ++i) {
            std::ifstream in("spawned.txt");
            std::getline(in, mark);
            if (mark.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(mark, dont_spawn ? "" : "local") << dont_spawn;
        EXPECT_EQ(client_cfg.get_string("server"), "localhost");
    }
    std::remove(program.c_str());
}

}  // namespace
