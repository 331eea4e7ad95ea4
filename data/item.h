#pragma once
#include <cstdint>
#include <string>

// One item as the client carries it: the 32-bit item code word, two extra
// words and a custom text. The code word packs the base code (bits 0-11),
// the low material nibble (12-15), the kind of magic property (16-19), its
// strength (20-26, or 20-27 on the wide-modifier bases) and the flags
// cursed (27), no-drop (28), blessed (29), banked (30), unidentified (31).

// Kinds of magic property (code bits 16-19).
enum MagicProperty {
    MP_ORDINARY = 0,
    MP_WEAPON_BONUS = 1,
    MP_INT_BONUS = 2,
    MP_STR_BONUS = 3,
    MP_DEX_BONUS = 4,
    MP_VIGOUR = 5,
    MP_NIGHTVISION = 6,
    MP_ARMOUR_BONUS = 7,
    MP_ENCHANTED = 8,
    MP_LEECHING = 9,
    MP_MAGIC_RESISTANCE = 10,
    MP_SKILL_BONUS = 11,
    MP_HEALTH_STATUS = 12,
    MP_NOTUSED = 13,
    MP_INFLICT_STATUS = 14,
    MP_MISC = 15,
    MP_LAST = 16
};

// Numbers of the ordinary material list.
enum MaterialNumber {
    MAT_ORDINARY = 0,
    MAT_STEEL = 1,
    MAT_IRON = 2,
    MAT_COPPER = 3,
    MAT_BRASS = 4,
    MAT_BONE = 5,
    MAT_SILVER = 6,
    MAT_GOLD = 7,
    MAT_ZINC = 8,
    MAT_DIAMOND = 9,
    MAT_TOXIC = 10,
    MAT_VAMPYRIC = 11,
    MAT_BLACKROCK = 12,
    MAT_GLASS = 13,
    MAT_ADAMANTIUM = 14,
    MAT_CRYSTAL = 15,
    MAT_MITHRIL = 16,
    MAT_RUNED = 17,
    MAT_ADDLED = 18,
    MAT_THORIUM = 19,
    MAT_BARBED = 20,
    MAT_LAST = 256
};

// Bases with a special meaning to the item code itself.
constexpr int BASE_SPELL_ITEM = 286;
constexpr int BASE_HIDDEN_ITEM = 295;
constexpr int BASE_MAP_TILE_ITEM = 1085;
constexpr int BASE_TROPHY = 1112;
constexpr int BASE_SPELL_ITEM_2 = 1295;
constexpr int BASE_TOME = 1309;
constexpr int BASE_RECIPE = 1494;
constexpr int ARTIFACT_FIRST = 1536;
constexpr int LESSER_ARTIFACT_FIRST = 1792;
constexpr int ARTIFACT_LAST = 2047;

// Code word bits.
constexpr std::uint32_t ITEM_BIT_CURSED = 1u << 27;
constexpr std::uint32_t ITEM_BIT_NO_DROP = 1u << 28;
constexpr std::uint32_t ITEM_BIT_BLESSED = 1u << 29;
constexpr std::uint32_t ITEM_BIT_BANKED = 1u << 30;
constexpr std::uint32_t ITEM_BIT_UNIDENTIFIED = 1u << 31;

class Item {
public:
    std::uint32_t code = 0;
    std::uint32_t extra1 = 0;   // material high nibble, prefix, tint
    std::uint32_t extra2 = 0;   // code of the socketed item, 0 none
    std::string text;           // custom name; '_' shows as a blank

    Item() = default;
    // The plain-code item. A negative number stands for its 32-bit pattern
    // (-1 is all bits set).
    explicit Item(std::uint32_t c) : code(c) {}
    Item(std::uint32_t c, std::uint32_t e1) : code(c), extra1(e1) {}

    bool operator==(const Item& o) const {
        return code == o.code && extra1 == o.extra1 && text == o.text && extra2 == o.extra2;
    }
    bool operator!=(const Item& o) const { return !(*this == o); }
    // True only for exactly the plain code: no extra words, no text.
    bool operator==(int c) const {
        return code == static_cast<std::uint32_t>(c) && extra1 == 0 && extra2 == 0 && text.empty();
    }
    bool operator!=(int c) const { return !(*this == c); }

    std::uint32_t intVal() const { return code; }
    std::uint32_t get_extra1() const { return extra1; }
    // Neither 0 (nothing) nor -1 (all bits set).
    bool is_valid() const { return code != 0 && code != 0xffffffffu; }
    Item assign_code(std::uint32_t c);

    std::uint32_t get_material_prefix() const { return extra1 & 0xf0; }
    void clear_material_prefix() { extra1 &= ~0xf0u; }
    std::uint32_t get_tint() const { return (extra1 >> 8) & 0xfff; }

    // Sets the custom text from outside input: '.' and control bytes would
    // break the '.'-form sent back to the server, so they become '_'.
    void set_text(const std::string& t);

    // The '.'-form: hex code [.extra1 [.text [.extra2]]], trailing empty
    // fields left out; pad writes the code as eight digits.
    std::string str(bool pad = false) const;
    // Reads the '.'-form into this item (all four fields reset first).
    void from_text(const std::string& s);
    Item assign_text(const std::string& s);
};

inline bool operator==(int c, const Item& i) { return i == c; }
inline bool operator!=(int c, const Item& i) { return i != c; }

// The text with every byte that cannot travel inside the '.'-form ('.' and
// control bytes) turned into '_'.
std::string clean_item_text(const std::string& t);

// Reads an item from the ESC-separated packed form of view updates:
// packed code, packed extra1, text. Values wrap to 32 bits.
Item parse_packed_item(const std::string& s);

// Bases whose modifier takes bits 20-27 and so can never be cursed.
bool has_wide_modifier(int base);

int get_base_code(const Item& i);
int get_to_mod(const Item& i);
int get_modifier(const Item& i);
int get_material(const Item& i);
int get_tile_num(const Item& i);
Item make_code(int base, int material, int to_mod, int modifier);
bool is_cursed(const Item& i);
bool has_blessed_bit(const Item& i);
bool is_blessed(const Item& i);
bool is_unidentified(const Item& i);
bool is_banked(const Item& i);
bool is_no_drop(const Item& i);
bool is_quest_item(const Item& i);
bool is_hidden_item(const Item& i);
bool is_item_code(const Item& i);
bool is_item_code_value(std::uint32_t code);
int to_mod_stat(int to_mod);
std::uint32_t get_trophy_code(const Item& i);
Item get_recipe_product(const Item& i);
Item make_banked(const Item& i);
Item make_unbanked(const Item& i);

void set_unidentified(Item& i);
void set_identified(Item& i);
void set_no_drop(Item& i);
void set_blessed_bit(Item& i);
bool bless(Item& i);
bool unbless(Item& i);
bool reveal_curse(Item& i);
void curse(Item& i);
void degrade_blessing(Item& i);
void uncurse(Item& i);
