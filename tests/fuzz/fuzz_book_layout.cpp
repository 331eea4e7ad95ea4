// Book texts come from the server: laying one out must end, stay within the
// text and never give a spread more than its forty lines of 25 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "display/book_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const int spreads = count_book_spreads(text);
    if (spreads < 1) std::abort();
    for (int page : {1, 2, spreads, spreads + 1}) {
        const auto lines = book_spread_lines(text, page);
        if (lines.size() > static_cast<std::size_t>(BOOK_SPREAD_LINES)) std::abort();
        for (const std::string& line : lines) {
            if (line.size() > static_cast<std::size_t>(BOOK_LINE_CHARS)) std::abort();
        }
    }
    std::string rest = text;
    int guard = 0;
    while (!rest.empty()) {
        const std::size_t before = rest.size();
        next_book_line(rest, 1 + static_cast<int>(size % 30));
        if (rest.size() >= before || ++guard > 100000) std::abort();
    }
    return 0;
}
