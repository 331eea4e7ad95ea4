#pragma once
#include <string>

// One card of the in-game card game, as "dat/cards.txt" defines it.
struct Card {
    // Perk numbers, the order of the flags in `perks`.
    enum Perk {
        HASTE, TRAMPLE, FLYING, FIRST_STRIKE, TAUNT, VAMPYRIC, VIGILANCE, STEALTH,
        BACKSTAB, REGENERATION, DODGE, WALLOP, DUAL_WIELD, PERK_COUNT
    };

    std::string name;
    int cost = 0;
    char type = '?';       // 'c' creature, 's' sorcery, 'a' artifact
    int power = 0;
    int toughness = 0;
    char symbol = 0;       // drawn upper-cased in the full view
    std::string text;
    std::string text2;
    std::string subtype;
    std::string picture;   // plain file name under "pics/cards/"
    std::string footer;
    bool perks[PERK_COUNT] = {};
    int icon = 0;          // item code whose picture is shown; 0 the spell item's

    const std::string& get_text() const { return text; }
    const std::string& get_text2() const { return text2; }
    // "Creature", "Sorcery", "Artifact" or "Unknown", then ": " and the
    // subtype when there is one.
    std::string get_type_name() const;
    // "%d/%d" of power and toughness for a creature, "" otherwise.
    std::string get_power_str() const;
    std::string get_cost_str() const;
};

// A picture name from the cards file, or "" when it could leave the card
// picture folder (folder parts, "..", control bytes).
std::string safe_card_picture(const std::string& name);
