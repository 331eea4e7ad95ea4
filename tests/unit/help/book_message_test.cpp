// A book the server sends opens the reader, and the reader's keys turn it.
#include <gtest/gtest.h>

#include <string>

#include "client/client_host.h"
#include "client/menu_mode.h"
#include "display/display.h"
#include "net/compress.h"
#include "session/process_pkt.h"
#include "session/session_host.h"

namespace {

TEST(BookMessage, OpensTheReaderAndTheKeysTurnIt) {
    ClientHost host;
    SessionHost* old = session_host;
    session_host = &host;
    // One spread holds 40 lines, so 45 of them need two, which gives the page keys somewhere to
    // turn to.
    std::string text;
    for (int i = 0; i < 45; ++i) text += "line\x1f";
    d.book_shown = false;
    // A stale page from an earlier book: the message has to put it back to 1.
    d.book_page = 3;
    process_pkt("q" + tesk::deflate(text));
    session_host = old;
    EXPECT_TRUE(d.book_shown);
    EXPECT_EQ(d.book_text, text);
    EXPECT_EQ(d.book_page, 1);
    EXPECT_EQ(d.book_pages, 2);

    menu_host->book_next_page();
    EXPECT_EQ(d.book_page, 2);
    // At the last spread a further step leaves the page at 2.
    menu_host->book_next_page();
    EXPECT_EQ(d.book_page, 2);
    menu_host->book_prev_page();
    EXPECT_EQ(d.book_page, 1);
    d.book_shown = false;
}

}  // namespace
