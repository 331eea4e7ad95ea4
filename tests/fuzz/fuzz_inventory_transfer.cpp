// The inventory dialogue ("h") against a server whose chunks are the
// fuzzer's, one per input line (a line starting with '~' arrives
// compressed), and one chunk text read alone. The dialogue ends however the
// server answers, and the inventory stays within its size.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/item_list.h"
#include "framed_feed.h"
#include "quiet_folder.h"
#include "session/inventory_messages.h"
#include "session/message_handlers.h"
#include "session/session_globals.h"
#include "tests/support/quiet_session_host.h"

namespace {

constexpr std::size_t TRANSFER_LINES = 200;

const QuietFolder* set_up() {
    static QuietSessionHost host;
    session_host = &host;
    static const QuietFolder folder;
    return &folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QuietFolder* folder = set_up();
    if (size > 200000 || !folder->enter()) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    items.clear();
    {
        FramedFeed feed(input, TRANSFER_LINES);
        FeedConnection connection(feed);
        disconnected = false;
        receive_inventory_sync(size % 2 ? "h 1" : "h 0");
        if (items.count > ItemList::MAX_NODES) __builtin_trap();
    }
    ItemList list;
    add_inventory_chunk(input, list);
    if (list.count > ItemList::MAX_NODES) __builtin_trap();
    items.clear();
    folder->leave();
    return 0;
}
