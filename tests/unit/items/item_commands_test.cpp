// Readying and taking off equipment, using bound items and binding items
// to key slots, against the equipment left, the lines printed and the
// messages sent.
#include <allegro.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_commands.h"
#include "core/keymap.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "items_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// One high bit marks an item as cursed. The codes below all stay under it, so adding it leaves the
// base number intact.
constexpr std::uint32_t CURSED = 1u << 27;
constexpr unsigned SWORD = 0x1a2;   // one-handed
constexpr unsigned BOW = 0x1a3;     // two-handed, ranged
constexpr unsigned CLUB = 0x1a5;    // one-handed
constexpr unsigned STAFF = 0x1aa;   // two-handed melee
constexpr unsigned TORCH = 0x1a1;   // no equipment
constexpr unsigned CHAIN = 0x400;   // armour
constexpr unsigned CLOAK = 0x405;   // armour
constexpr unsigned SHIELD = 0x402;
constexpr unsigned RING = 0x403;
constexpr unsigned GLOVES = 0x404;  // warriors only
constexpr unsigned UNKNOWN = 0x3ff; // no item data

Item cursed(unsigned code) { return Item(code | CURSED); }

// Several cases ready an item that was never added here. The count matters where a second copy may
// go to the other hand or finger.
void carry(unsigned code, int n = 1) { items.add(Item(code), n, 0, false); }

// The equipment in a fixed order, as the arms line shows it.
std::string worn() { return me.mk_arms_sync(); }

// One call of ready_item: `setup` changes the fixture's fresh globals, `item` is readied, and
// `printed` lists the exact lines expected, so an empty list means silence.
struct ReadyCase {
    const char* name;
    std::function<void()> setup;
    Item item;
    Strings printed;
    // The equipment expected afterwards, set on a copy of the start.
    std::function<void()> expect;
};
// GoogleTest finds this by name and prints the case name in a failure instead of the raw bytes of
// the struct.
void PrintTo(const ReadyCase& c, std::ostream* os) { *os << c.name; }

// As a setup it keeps the fixture's starting state; as an expectation it says that the equipment
// stays as it was.
void nothing() {}

class ReadyItem : public ItemsTest, public ::testing::WithParamInterface<ReadyCase> {};

// The refusals pair their message with `nothing`, so a refused item must leave the equipment
// untouched. The number of copies decides between adding and taking off: with PERK_DUAL_WIELD and
// a sword in hand, two carried swords put one in the off hand, while a single one comes off. RING
// + 0x10000 shares the low bits of RING but counts as another ring, so it occupies a finger
// without being taken off. The dungeon master cases repeat curse refusals with me.dm set and go
// through.
const ReadyCase READY_CASES[] = {
    {"second_copy_goes_to_the_off_hand",
     [] { me.weapon = Item(SWORD); me.set_perk(PERK_DUAL_WIELD, true); carry(SWORD, 2); },
     Item(SWORD), {}, [] { me.shield = Item(SWORD); }},
    {"wielded_weapon_comes_off",
     [] { me.weapon = Item(SWORD); carry(SWORD); }, Item(SWORD), {},
     [] { me.weapon = Item(0); }},
    {"one_copy_comes_off_even_with_dual_wield",
     [] { me.weapon = Item(SWORD); me.set_perk(PERK_DUAL_WIELD, true); carry(SWORD); },
     Item(SWORD), {}, [] { me.weapon = Item(0); }},
    {"cursed_weapon_stays",
     [] { me.weapon = cursed(SWORD); carry(SWORD | CURSED); }, cursed(SWORD),
     {"That item is cursed and cannot be unreadied!"}, nothing},
    {"dungeon_master_takes_off_cursed",
     [] { me.dm = true; me.weapon = cursed(SWORD); carry(SWORD | CURSED); }, cursed(SWORD), {},
     [] { me.weapon = Item(0); }},
    {"worn_armour_comes_off", [] { me.armour = Item(CHAIN); }, Item(CHAIN), {},
     [] { me.armour = Item(0); }},
    {"taking_off_ring2_takes_both_copies",
     [] { me.ring1 = me.ring2 = Item(RING); carry(RING, 2); }, Item(RING), {},
     [] { me.ring1 = me.ring2 = Item(0); }},
    {"second_ring_copy_goes_on",
     [] { me.ring1 = cursed(RING); carry(RING | CURSED, 2); }, cursed(RING),
     {"The ring of the north welds itself to your finger!"}, [] { me.ring2 = cursed(RING); }},
    {"single_ring_comes_off", [] { me.ring1 = Item(RING); carry(RING); }, Item(RING), {},
     [] { me.ring1 = Item(0); }},
    {"shield_beside_a_one_handed_weapon", [] { me.weapon = Item(SWORD); carry(SHIELD); },
     Item(SHIELD), {}, [] { me.shield = Item(SHIELD); }},
    {"cursed_off_hand_keeps_the_shield_out",
     [] { me.weapon = Item(SWORD); me.shield = cursed(CLUB); }, Item(SHIELD),
     {"The shield/offhand weapon you have equipped is cursed!"}, nothing},
    {"dual_wield_second_weapon",
     [] { me.weapon = Item(SWORD); me.set_perk(PERK_DUAL_WIELD, true); }, Item(CLUB), {},
     [] { me.shield = Item(CLUB); }},
    {"no_shield_with_a_two_handed_weapon", [] { me.weapon = Item(STAFF); }, Item(SHIELD),
     {"You can't equip a shield when wielding a 2H weapon."}, nothing},
    {"perk_refuses_two_handed_melee", [] { me.set_perk(PERK_NO_2H_MELEE, true); }, Item(STAFF),
     {"You may not use a two handed melee weapon."}, nothing},
    {"perk_allows_two_handed_ranged", [] { me.set_perk(PERK_NO_2H_MELEE, true); }, Item(BOW), {},
     [] { me.weapon = Item(BOW); }},
    {"two_handed_weapon_empties_the_off_hand",
     [] { me.weapon = Item(SWORD); me.shield = Item(SHIELD); }, Item(STAFF), {},
     [] { me.weapon = Item(STAFF); me.shield = Item(0); }},
    {"cursed_weapon_keeps_a_new_one_out", [] { me.weapon = cursed(CLUB); }, Item(SWORD),
     {"The weapon you have already equipped is cursed!"}, nothing},
    {"disarmed", [] { me.set_health(HN_DISARMED, 1); }, Item(SWORD),
     {"You cannot equip right now because you've been disarmed!"}, nothing},
    {"two_handed_weapon_with_cursed_off_hand", [] { me.shield = cursed(SHIELD); }, Item(STAFF),
     {"Your offhand item is cursed!"}, nothing},
    {"dungeon_master_replaces_cursed_off_hand_and_weld_prints",
     [] { me.dm = true; me.shield = cursed(SHIELD); }, cursed(STAFF),
     {"The oak staff welds itself to your hands!"},
     [] { me.weapon = cursed(STAFF); me.shield = Item(0); }},
    {"cursed_one_handed_weapon_welds_to_one_hand", nothing, cursed(SWORD),
     {"The long sword welds itself to your hand!"}, [] { me.weapon = cursed(SWORD); }},
    {"armour_replaces_armour", [] { me.armour = Item(CLOAK); }, Item(CHAIN), {},
     [] { me.armour = Item(CHAIN); }},
    {"cursed_armour_stays_on", [] { me.armour = cursed(CLOAK); }, Item(CHAIN),
     {"The armour you are already wearing is cursed!"}, nothing},
    {"cursed_armour_welds", nothing, cursed(CHAIN), {"The chain mail welds itself to your body!"},
     [] { me.armour = cursed(CHAIN); }},
    {"requirements_not_met",
     [] { PLAYER_LEVELS = true; me.lvl = 0; }, Item(GLOVES), {"Item requirements not met."},
     nothing},
    {"ring_into_the_first_empty_hand", [] { me.ring1 = Item(RING + 0x10000); }, Item(RING), {},
     [] { me.ring2 = Item(RING); }},
    {"no_third_ring", [] { me.ring1 = me.ring2 = Item(RING + 0x10000); }, Item(RING),
     {"Unequip one of your readied rings first!"}, nothing},
    {"other_item_is_held_and_drops_the_off_hand_weapon",
     [] { me.weapon = Item(SWORD); me.shield = Item(CLUB); }, Item(TORCH), {},
     [] { me.weapon = Item(TORCH); me.shield = Item(0); }},
    {"other_item_keeps_the_shield", [] { me.shield = Item(SHIELD); }, Item(TORCH), {},
     [] { me.weapon = Item(TORCH); }},
    {"item_without_data_does_nothing", nothing, Item(UNKNOWN), {}, nothing},
};

// rc.expect() edits the live player, so the start is saved first and put back before ready_item
// runs. Between the two, worn() records the expected equipment as text. Without the restore,
// ready_item would start from the result it is meant to reach.
TEST_P(ReadyItem, ChangesTheEquipmentAndSaysWhy) {
    const ReadyCase& rc = GetParam();
    rc.setup();
    const Player start = me;
    rc.expect();
    const std::string expected = worn();
    me = start;
    ready_item(client(), rc.item);
    EXPECT_EQ(worn(), expected);
    EXPECT_EQ(keys.printed, rc.printed);
    // Readying changes the equipment and prints, but sends nothing itself; send_arms_sync, tested
    // below, is the step that tells the server.
    EXPECT_TRUE(stack.take().empty());
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ReadyItem, ::testing::ValuesIn(READY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsTest, ArmsSyncSendsTheWholeEquipment) {
    me.weapon = Item(SWORD);
    me.ring2 = cursed(RING);
    send_arms_sync();
    const Strings sent = stack.take();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], me.mk_arms_sync());
    // The code is written in hexadecimal with a blank on both sides, which keeps it from matching
    // inside a longer number.
    EXPECT_NE(sent[0].find(" 1a2 "), std::string::npos);
}

// ---- using items ----

struct UseCase {
    const char* name;
    int scancode;
    bool shift;
    // It takes the client because the cooldown and the repeat mode live there, whereas the
    // bindings and the carried items are globals.
    std::function<void(GameClient&)> setup;
    Strings sent;
    Strings printed;
    // The interface mode expected after the key: USEDIR while a direction is being asked for, else
    // NORMAL.
    int mode;
};
void PrintTo(const UseCase& c, std::ostream* os) { *os << c.name; }

class UseBoundItem : public ItemsTest, public ::testing::WithParamInterface<UseCase> {};

// Slot 1 belongs to the digit key 1 and slot 10 to F1. The same torch is on both, so the two shift
// cases differ by the key alone.
void bind_torch(GameClient&) {
    me.set_item_bind(1, Item(TORCH));
    me.set_item_bind(10, Item(TORCH));
    carry(TORCH);
}

// In "U 1a1 5 5 3 0" the code is hexadecimal, 5 5 is the cell, and the last number is 0 for the
// player's own cell and 1 for another. An unready cooldown stops a use silently, but repeat_cast
// overrides it. The missing binding and the missing item each have their own message, and neither
// sends anything.
const UseCase USE_CASES[] = {
    {"used_here", KEY_1, false, bind_torch, {"U 1a1 5 5 3 0"}, {}, NORMAL},
    {"keypad_key_does_nothing", KEY_1_PAD, false, bind_torch, {}, {}, NORMAL},
    {"waits_for_the_cooldown", KEY_1, false,
     [](GameClient& c) { bind_torch(c); c.use_ready.ready = false; }, {}, {}, NORMAL},
    {"repeat_mode_skips_the_cooldown", KEY_1, false,
     [](GameClient& c) { bind_torch(c); c.use_ready.ready = false; c.repeat_cast = true; },
     {"U 1a1 5 5 3 0"}, {}, NORMAL},
    {"nothing_bound", KEY_2, false, bind_torch, {}, {"No item bound to 2!"}, NORMAL},
    {"not_carried", KEY_1, false, [](GameClient&) { me.set_item_bind(1, Item(TORCH)); }, {},
     {"You don't have a torch to use/equip!"}, NORMAL},
    {"shift_asks_for_a_direction", KEY_1, true, bind_torch, {},
     {"Use torch in which direction?"}, USEDIR},
    {"shift_with_f1_uses_here", KEY_F1, true, bind_torch, {"U 1a1 5 5 3 0"}, {}, NORMAL},
};

TEST_P(UseBoundItem, UsesOrAsks) {
    const UseCase& uc = GetParam();
    GameClient& c = client();
    uc.setup(c);
    keys.shift = uc.shift;
    use_bound_item(c, key_value(uc.scancode, 0));
    EXPECT_EQ(stack.take(), uc.sent);
    EXPECT_EQ(keys.printed, uc.printed);
    EXPECT_EQ(gc_interface_mode, uc.mode);
    // Asking for a direction counts as a use although nothing has been sent: the item is
    // remembered, repeat mode ends and the cooldown starts, just as after a real use. The refused
    // cases are left out, since some of them begin with the cooldown already running.
    const bool acted = !uc.sent.empty() || uc.mode == USEDIR;
    if (acted) {
        EXPECT_EQ(c.last_used_item, Item(TORCH));
        EXPECT_FALSE(c.repeat_cast);
        EXPECT_FALSE(c.use_ready.ready);
    }
    if (uc.mode == USEDIR) {
        // The question is still open, so the item waits in selected_item.
        EXPECT_EQ(c.selected_item, Item(TORCH));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, UseBoundItem, ::testing::ValuesIn(USE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ItemsTest, UseAtAnotherCellFlagsIt) {
    // The second number follows the code after a dot, also in hexadecimal: 0x1a2 and 0x30 become
    // 1a2.30.
    Item named(SWORD, 0x30);
    use_at(client(), named, 6, 4);
    EXPECT_EQ(stack.take(), (Strings{"U 1a2.30 6 4 3 1"}));
}

// ---- binding ----

TEST_F(ItemsTest, BindingMovesUnbindsAndNeedsAltOutsideTheFunctionKeys) {
    GameClient& c = client();
    bind_item_to_key(c, key_value(KEY_3, 0), Item(SWORD));
    EXPECT_TRUE(stack.take().empty()) << "a digit key binds only with ALT";

    keys.alt = true;
    // A slot holds an item or a spell, not both: binding the sword to slot 3 sets its spell back
    // to -1.
    me.set_spell_bind(3, 7);
    bind_item_to_key(c, key_value(KEY_3, 0), Item(SWORD));
    EXPECT_EQ(stack.take(), (Strings{"n i 3 1a2"}));
    EXPECT_EQ(me.get_item_bind(3), Item(SWORD));
    EXPECT_EQ(me.get_spell_bind(3), -1);

    keys.alt = false;
    // An item sits in one slot at a time. Binding the sword to F2, slot 11, sends the new binding
    // first and then "n i 3 0" to free its old slot. No ALT is needed for a function key.
    bind_item_to_key(c, key_value(KEY_F2, 0), Item(SWORD));
    EXPECT_EQ(stack.take(), (Strings{"n i 11 1a2", "n i 3 0"}));
    EXPECT_EQ(me.get_item_bind(3), Item(0));

    // The same item on the same key again works as a switch and unbinds it.
    bind_item_to_key(c, key_value(KEY_F2, 0), Item(SWORD));
    EXPECT_EQ(stack.take(), (Strings{"n i 11 0"}));
    EXPECT_EQ(me.get_item_bind(11), Item(0));

    // Slot 11 is empty by now, so binding item 0 to it neither sends nor prints anything.
    bind_item_to_key(c, key_value(KEY_F2, 0), Item(0));
    EXPECT_TRUE(stack.take().empty());
    // The printed lines pile up over the whole test, unlike the sent messages, which take()
    // removes. Five calls leave three lines: the first bind, the move and the unbind. The freeing
    // of slot 3 during the move is not announced.
    EXPECT_EQ(keys.printed, (Strings{"long sword bound to key " + key_slot_name(3),
                                     "long sword bound to key " + key_slot_name(11),
                                     key_slot_name(11) + " key unbound"}));
}

}  // namespace
