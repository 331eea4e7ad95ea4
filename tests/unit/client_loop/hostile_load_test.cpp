// A server that sends the largest messages it can (a grouped 1 MB working
// list, a view of tens of thousands of objects, an inventory transfer of
// many large chunks) does not stall the client: the loop answers the next
// message within a few seconds however large the lists grow, and the lists
// stop at their sizes.
#include <string>

#include "client_fixture.h"
#include "data/item_list.h"
#include "net/compress.h"
#include "net/frame.h"
#include "net/socket.h"
#include "session/inventory_messages.h"
#include "session/process_pkt.h"
#include "session/view_updates.h"
#include "state/cmap.h"
#include "state/player.h"
#include "tests/peer/test_peer.h"
#include "tests/support/packed_text.h"
#include "tests/support/temp_folder.h"

namespace {

using tesk_test::TestPeer;

std::string hex(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(value));
    return text;
}

// A group ("*") of one message, compressed as the server sends it.
std::string grouped(const std::string& message) { return "*" + tesk::deflate(message); }

// A working list as long as a group may carry: over 100,000 entries kept
// apart.
std::string huge_selection_list() {
    std::string text = "u ";
    while (text.size() < 990000) text += "1a2 1 1u:";
    return text;
}

// A view of `n` objects with distinct ids from `first` up, all on one cell.
std::string huge_view(int first, int n) {
    std::string text = "G" + std::to_string(n);
    for (int i = 0; i < n; ++i)
        text += std::string(1, VIEW_SEPARATOR) + pack(first + i) + " " + pack(0x1a2) + " " +
                pack(5) + " " + pack(5) + " " + pack(0x7f3);
    return text;
}

// One inventory chunk of `n` distinct items, numbered from `first`.
std::string inventory_chunk(int first, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += hex(0x1000 + first + i) + "@1:";
    return tesk::deflate(text);
}

class HostileLoadTest : public ClientTest {
protected:
    InTempFolder here;
};

TEST_F(HostileLoadTest, HugeListsViewsAndTransfersLeaveTheLoopAnswering) {
    cmap.load_bytes("40 40 1 2 1 0 10 20 0 10\nBench Field\n", 0);
    me.map_level = 1;
    g_objects.clear();
    items.clear();
    selection_list.clear();

    constexpr int CHUNKS = 12, CHUNK_ITEMS = 25000;
    TestPeer peer;
    // Far above what each step takes, far below what a walk of the growing
    // lists per entry took.
    peer.step_timeout_ms = 8000;
    peer.ignore("+");
    const std::string list = grouped(huge_selection_list());
    ASSERT_LT(list.size(), tesk::MAX_WIRE_BODY - 100);
    peer.send(list);
    // Views do not empty the object list: they pile up to its size.
    constexpr int VIEWS = 6, VIEW_OBJECTS = 10000;
    for (int v = 0; v < VIEWS; ++v) {
        const std::string view = grouped(huge_view(100 + v * VIEW_OBJECTS, VIEW_OBJECTS));
        ASSERT_LT(view.size(), tesk::MAX_WIRE_BODY - 100);
        peer.send(view);
    }
    peer.send("L after the views").expect("^ f after the views");
    peer.send("h 0").expect("*");
    for (int c = 0; c < CHUNKS; ++c) {
        const std::string chunk = inventory_chunk(c * CHUNK_ITEMS, CHUNK_ITEMS);
        ASSERT_LT(chunk.size(), tesk::MAX_WIRE_BODY - 100);
        peer.send(chunk).expect("*");
    }
    peer.send("EI").expect("**").expect("^ i");
    peer.send("L after the transfer").expect("^ f after the transfer");
    peer.start();
    ASSERT_EQ(net.skcConnect("127.0.0.1", peer.port()), 0);

    while (!peer.wait_until_done(0)) gc.main_loop_pass();
    EXPECT_TRUE(peer.finish()) << peer.failure();

    EXPECT_EQ(selection_list.count, MAX_SELECTION_ENTRIES);
    EXPECT_EQ(g_objects.count, ItemList::MAX_NODES);
    EXPECT_EQ(items.count, ItemList::MAX_NODES);
    g_objects.clear();
    items.clear();
    selection_list.clear();
}

}  // namespace
