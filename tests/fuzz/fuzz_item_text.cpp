// Feeds arbitrary text to both item text forms. Whatever is read must write
// back as a '.'-form of at most four fields without control bytes, and that
// form must read back as the same item.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/item.h"

namespace {

void check_round_trip(const Item& item) {
    std::string form = item.str();
    int dots = 0;
    for (char c : form) {
        unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || c == ' ') std::abort();
        if (c == '.') ++dots;
    }
    if (dots > 3) std::abort();
    Item back;
    back.from_text(form);
    // A text is kept as received, but it travels with blanks and the bytes
    // that would break the fields as '_': compare with the text as written.
    Item expected = item;
    for (char& c : expected.text)
        if (c == ' ') c = '_';
    expected.text = clean_item_text(expected.text);
    if (back != expected) std::abort();
    if (item.str(true).size() < 8) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);

    Item dotted;
    dotted.from_text(text);
    check_round_trip(dotted);

    Item packed = parse_packed_item(text);
    check_round_trip(packed);

    Item named(0x1a2);
    named.set_text(text);
    check_round_trip(named);

    // The bit helpers never look outside the code word's meaning.
    Item copy = dotted;
    degrade_blessing(copy);
    bless(copy);
    uncurse(copy);
    if (is_cursed(copy)) std::abort();
    (void)get_modifier(packed);
    (void)get_tile_num(packed);
    (void)get_trophy_code(packed);
    (void)get_recipe_product(packed);
    return 0;
}
