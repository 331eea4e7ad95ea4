/*
 * Loads the card table into ItemData's map of cards and turns a card's type, strength and cost
 * into text. load_cards reads one line at a time, splits it at tabs, sends the perk column through
 * set_perks and the picture column through safe_card_picture, and stores the result under the
 * trimmed name. Three columns are required; a later one that is missing leaves the default from
 * Card, except the picture, which is then built from the name.
 */
#include "data/card.h"

#include <cstdio>
#include <vector>

#include "core/text.h"
#include "data/item_data.h"
#include "data/table_text.h"

namespace {

// Cards file lines are read whole, with a bound far above any real line.
constexpr std::size_t CARD_LINE_MAX = 65536;

struct PerkName {
    const char* name;
    Card::Perk perk;
};

// Each entry carries its own flag number, so the order here need not follow the enum.
const PerkName PERK_NAMES[] = {
    {"flying", Card::FLYING},       {"haste", Card::HASTE},
    {"trample", Card::TRAMPLE},     {"first_strike", Card::FIRST_STRIKE},
    {"taunt", Card::TAUNT},         {"vampyric", Card::VAMPYRIC},
    {"vigilance", Card::VIGILANCE}, {"stealth", Card::STEALTH},
    {"backstab", Card::BACKSTAB},   {"regeneration", Card::REGENERATION},
    {"dodge", Card::DODGE},         {"wallop", Card::WALLOP},
    {"dual_wield", Card::DUAL_WIELD}};

// Words that match no entry are ignored, and flags are only switched on here, so a repeated perk
// changes nothing.
void set_perks(Card& card, const std::string& column) {
    std::vector<std::string> pieces;
    split(trim2(column, true), ",", pieces);
    for (const std::string& raw : pieces) {
        std::string piece = trim2(raw, false);
        for (const PerkName& p : PERK_NAMES) {
            // "first strike" is written with a blank as often as not.
            std::string compared = p.perk == Card::FIRST_STRIKE ? add_us2(piece) : piece;
            if (compared == p.name) card.perks[p.perk] = true;
        }
    }
}

}  // namespace

std::string Card::get_type_name() const {
    std::string s;
    switch (type) {
        case 'c': s = "Creature"; break;
        case 's': s = "Sorcery"; break;
        case 'a': s = "Artifact"; break;
        default: s = "Unknown"; break;
    }
    if (!subtype.empty()) s += ": " + subtype;
    return s;
}

std::string Card::get_power_str() const {
    if (type != 'c') return "";
    // Two 32-bit numbers take at most 11 characters each, so with the slash and the end mark 24
    // bytes are enough.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d/%d", power, toughness);
    return buf;
}

std::string Card::get_cost_str() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", cost);
    return buf;
}

std::string safe_card_picture(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return "";
    // This also refuses ".." inside a longer name, such as "a..b.png".
    if (name.find("..") != std::string::npos) return "";
    for (char ch : name) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the test against
        // 0x20; as unsigned values they pass.
        unsigned char u = static_cast<unsigned char>(ch);
        if (ch == '/' || ch == '\\' || ch == ':' || u < 0x20 || u == 0x7f) return "";
    }
    return name;
}

void ItemData::load_cards(const std::string& base) {
    // The map is emptied before the file is opened, so a failed open leaves no cards, and pointers
    // from find_card do not survive a reload.
    cards.clear();
    std::FILE* f = data::open_game_file(base, "dat/cards.txt");
    if (!f) return;
    std::string raw;
    bool too_long = false;
    while (data::read_bounded_line(f, raw, CARD_LINE_MAX, too_long)) {
        if (too_long) continue;
        std::string line = trim2(raw, false);
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> col;
        split(line, "\t", col);
        // The type is taken as the first character of its column, so that column must not be
        // empty.
        if (col.size() < 3 || col[0].empty() || col[1].empty() || col[2].empty()) continue;
        Card card;
        card.name = trim2(col[0], true);
        if (card.name.empty()) continue;
        card.type = col[1][0];
        card.cost = string_to_int(col[2]);
        if (col.size() > 3) card.power = string_to_int(col[3]);
        if (col.size() > 4) card.toughness = string_to_int(col[4]);
        if (col.size() > 6) card.symbol = first_char(col[6]);
        if (col.size() > 7) card.subtype = trim2(col[7], true);
        if (col.size() > 8 && !col[8].empty()) set_perks(card, col[8]);
        if (col.size() > 9) card.icon = hex_to_int(col[9]);
        if (col.size() > 10 && !col[10].empty())
            card.picture = safe_card_picture(col[10]);
        else
            card.picture = safe_card_picture(to_lower(add_us2(card.name)) + ".png");
        // The line break is added even to an empty column, so a text read from the file is never
        // empty.
        if (col.size() > 11) card.text = trim2(col[11], true) + "\n";
        if (col.size() > 12) card.text2 = col[12] + "\n";
        if (col.size() > 13) card.footer = col[13];
        // When two lines share a name, the later one wins.
        cards[card.name] = card;
    }
    std::fclose(f);
}
