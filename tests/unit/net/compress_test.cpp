/*
 * Sends strings through tesk::deflate and back through tesk::inflate, with zlib's own uncompress
 * as an independent reader, then feeds inflate input it must turn down. A refusal shows up as an
 * empty result plus a line in cl_log.txt.
 */
#include "net/compress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <zlib.h>

#include "net_support.h"
#include "tests/support/temp_folder.h"

using net_test::file_text;

TEST(Compress, RoundTrips) {
    std::string every_byte;
    for (int i = 0; i < 256; ++i) every_byte += static_cast<char>(i);
    const std::vector<std::string> inputs = {
        "a", every_byte, std::string(5000, 'x'), std::string(tesk::INFLATE_LIMIT, '\0')};
    for (const std::string& in : inputs) {
        std::string stream = tesk::deflate(in);
        ASSERT_FALSE(stream.empty());
        // A zlib stream (RFC 1950) as any zlib reader takes it.
        uLongf size = static_cast<uLongf>(in.size());
        std::string check(in.size(), '\0');
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(&check[0]), &size,
                             reinterpret_cast<const Bytef*>(stream.data()), stream.size()),
                  Z_OK);
        EXPECT_EQ(check, in);
        EXPECT_EQ(tesk::inflate(stream), in);
    }
}

TEST(Compress, InflateRefusals) {
    InTempFolder here;
    // Repeated letters shrink to a small stream, which gets past the check on packet size and is
    // stopped by the size of its output; RoundTrips shows that exactly INFLATE_LIMIT bytes of
    // output still pass.
    const std::string too_much = tesk::deflate(std::string(tesk::INFLATE_LIMIT + 1, 'a'));
    struct Case {
        std::string input, logged;
    };
    const std::vector<Case> cases = {
        {"", "source packet empty!"},
        {std::string(tesk::INFLATE_LIMIT, 'a'), "source packet is way too big!"},
        {too_much, "decompression error"},
        {"not a zlib stream", "decompression error"},
        {tesk::deflate("cut short").substr(0, 6), "decompression error"},
    };
    for (const Case& c : cases) {
        // Without this, a text logged by the case before could satisfy the search.
        std::remove("cl_log.txt");
        EXPECT_EQ(tesk::inflate(c.input), "");
        EXPECT_NE(file_text("cl_log.txt").find(c.logged), std::string::npos) << c.logged;
    }
}
