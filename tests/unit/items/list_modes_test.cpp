// The inventory list modes and the list panel's mouse driven through the
// real selection list: what a choice sends, the mode it leads to and what
// it prints.
#include <allegro.h>

#include <string>
#include <vector>

#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/list_keys.h"
#include "client/play_commands.h"
#include "core/keymap.h"
#include "data/item_drop.h"
#include "data/item_list.h"
#include "display/display.h"
#include "items_fixture.h"
#include "state/player.h"

namespace {

using Strings = std::vector<std::string>;

constexpr unsigned SWORD = 0x1a2;
constexpr unsigned ARROW = 0x1a4;
constexpr unsigned TORCH = 0x1a1;
constexpr unsigned SHIELD = 0x402;

class ListModes : public ListModeTest {
public:
    void SetUp() override {
        ListModeTest::SetUp();
        client().ready_clock = 0;
    }
    // The inventory's list opened in a mode.
    void open(int mode, int statbox_mode) {
        // The order matters: the list must be filled before the opening key reaches it. That key
        // goes straight to the list and not through the mode, so opening can't be taken for a
        // choice.
        construct_item_list(selection_list, LIST_KIND_ALL);
        gc_interface_mode = mode;
        press(0, '!', statbox_mode);
    }
};

TEST_F(ListModes, UseChoiceUsesHereOrAsksForTheDirection) {
    items.add(Item(TORCH), 1, 0, false);
    open(USE, SELECT_NORMAL);
    // The torch is used on the player's own square, 5 5. The direction key further down aims one
    // step to the right, 6 5, and there the last field is 1 instead of 0.
    EXPECT_EQ(key(KEY_ENTER, 13), (Strings{"U 1a1 5 5 3 0"}));
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(d.curr_display, 0);
    EXPECT_EQ(client().last_used_item, Item(TORCH));

    open(FORCEUSEDIR, SELECT_NORMAL);
    EXPECT_TRUE(key(KEY_ENTER, 13).empty());
    EXPECT_EQ(gc_interface_mode, USEDIR);
    EXPECT_EQ(panel.printed.back(), "Use torch ... which direction?");
    EXPECT_TRUE(key(KEY_Q).empty()) << "a key that is no direction waits";
    EXPECT_EQ(key(KEY_6_PAD), (Strings{"U 1a1 6 5 3 1"}));
    EXPECT_EQ(client().last_use_dir, key_value(KEY_6_PAD, 0));
    EXPECT_FALSE(client().move_ready.ready);

    // The completed use has left this mode, so it is set by hand to try the cancelling key without
    // going through the list again.
    gc_interface_mode = USEDIR;
    EXPECT_TRUE(key(KEY_ESC, 27).empty());
    EXPECT_EQ(panel.printed.back(), "Use cancelled!");
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

TEST_F(ListModes, ReadyingIsLimitedAndEndsWithTheArmsSync) {
    items.add(Item(SWORD), 1, 0, false);
    open(READY, SELECT_READY);
    // The first Enter puts the sword in hand and answers with the arms line as it stands after the
    // change.
    const Strings first = key(KEY_ENTER, 13);
    EXPECT_EQ(me.weapon, Item(SWORD));
    EXPECT_EQ(first, (Strings{me.mk_arms_sync()}));
    // Enter on a readied item would take it off again, so the weapon still being there shows that
    // the key was ignored.
    EXPECT_TRUE(key(KEY_ENTER, 13).empty()) << "a second readying within 300 ms";
    EXPECT_EQ(me.weapon, Item(SWORD));
    // One millisecond past the limit, the same key now takes the sword off.
    clock.now += 301;
    key(KEY_ENTER, 13);
    EXPECT_EQ(me.weapon, Item(0));
    EXPECT_EQ(gc_interface_mode, READY);
    // Leaving the list sends the arms line once more, now with the empty hand.
    EXPECT_EQ(key(KEY_ESC, 27), (Strings{me.mk_arms_sync()}));
    EXPECT_EQ(gc_interface_mode, NORMAL);
    EXPECT_EQ(panel.printed.back(), "Done!");
}

TEST_F(ListModes, AltBindsTheHighlightedItemInAList) {
    items.add(Item(SWORD), 1, 0, false);
    open(VIEW_INV, SELECT_VIEW_INV);
    panel.alt = true;
    const Strings sent = key(KEY_4, '4');
    ASSERT_FALSE(sent.empty());
    // The digit becomes the bind's slot. Only the first message is compared, so others may follow
    // it.
    EXPECT_EQ(sent.front(), "n i 4 1a2");
    EXPECT_EQ(me.get_item_bind(4), Item(SWORD));
}

// A row holds the keys typed at the count prompt and the one drop message expected after a
// direction is given.
struct CountCase {
    const char* name;
    std::vector<std::pair<int, char>> typed;  // the keys after the list's choice
    std::string sent;
};
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class DropCount : public ListModes, public ::testing::WithParamInterface<CountCase> {};

// The stack holds 20. A count outside 1 to 20 means the whole stack, so 0 and 21 both give 20, as
// does an empty line. Space means one whatever was typed before it, so 9 and space give 1. Taking
// back the 5 of 15 leaves 1.
const CountCase COUNT_CASES[] = {
    {"typed_count", {{KEY_7, '7'}, {KEY_ENTER, 13}}, "d 6 5 1a4 7"},
    {"enter_on_empty_line_drops_all", {{KEY_ENTER, 13}}, "d 6 5 1a4 20"},
    {"space_drops_one", {{KEY_9, '9'}, {KEY_SPACE, ' '}}, "d 6 5 1a4 1"},
    {"zero_drops_all", {{KEY_0, '0'}, {KEY_ENTER, 13}}, "d 6 5 1a4 20"},
    {"too_many_drops_all", {{KEY_2, '2'}, {KEY_1, '1'}, {KEY_ENTER, 13}}, "d 6 5 1a4 20"},
    {"backspace_takes_a_digit_back",
     {{KEY_1, '1'}, {KEY_5, '5'}, {KEY_BACKSPACE, 8}, {KEY_ENTER, 13}}, "d 6 5 1a4 1"},
    {"letters_are_ignored", {{KEY_A, 'a'}, {KEY_3, '3'}, {KEY_ENTER, 13}}, "d 6 5 1a4 3"},
};

TEST_P(DropCount, DropsTheTypedPartOfTheStack) {
    const CountCase& cc = GetParam();
    items.add(Item(ARROW), 20, 0, false);
    open(DROPALL, SELECT_NORMAL);
    EXPECT_TRUE(key(KEY_ENTER, 13).empty());
    EXPECT_EQ(gc_interface_mode, DROPALL2);
    EXPECT_EQ(panel.printed.back(),
              "How many (max 20, hit space for one or enter to select all) ?");
    ASSERT_FALSE(line.shown.empty());
    EXPECT_EQ(line.shown.back(), "How many? ");
    // No key of the count sends anything. The last one, Enter or space, hides the input line and
    // moves on to the question of direction.
    for (const auto& k : cc.typed) EXPECT_TRUE(key(k.first, k.second).empty());
    EXPECT_EQ(gc_interface_mode, DROPALL3);
    EXPECT_EQ(line.hidden, 1);
    // Right of the player at 5 5 is 6 5, the square named in each row's message.
    EXPECT_EQ(key(KEY_6_PAD), (Strings{cc.sent}));
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

INSTANTIATE_TEST_SUITE_P(Cases, DropCount, ::testing::ValuesIn(COUNT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListModes, LongTypedCountStaysBounded) {
    items.add(Item(ARROW), 20, 0, false);
    open(DROPALL, SELECT_NORMAL);
    key(KEY_ENTER, 13);
    // 250 digits are offered and the line keeps 200. That number fits no integer type, yet it must
    // still end as "too many" and drop the 20 arrows.
    for (int i = 0; i < 250; ++i) key(KEY_9, '9');
    EXPECT_EQ(client().input_line.size(), 200u);
    key(KEY_ENTER, 13);
    // Space as a direction means the player's own square, hence 5 5.
    EXPECT_EQ(key(KEY_SPACE, ' '), (Strings{"d 5 5 1a4 20"}));
}

TEST_F(ListModes, MarkedItemsDropInOneMessage) {
    items.add(Item(SWORD), 1, 0, false);
    items.add(Item(ARROW), 20, 0, false);
    items.add(Item(SHIELD), 1, 0, false);
    // The shield can be marked like the others; that it is worn counts only when the drop is
    // carried out.
    me.shield = Item(SHIELD);
    open(DROPALL, SELECT_NORMAL);
    // The key is looked up in the keymap, so the test holds whatever key the action is bound to.
    const int drop_key = keymap.get_scancode(ACTION_DROP);
    key(drop_key, 'd');                  // the sword
    // Arrow keys are handed to the list itself, in the same statbox mode it was opened with, to
    // move the highlight one row down.
    press(KEY_DOWN, 0, SELECT_NORMAL);
    key(drop_key, 'd');                  // the arrows: one
    key(drop_key, 'd');                  // then all twenty
    press(KEY_DOWN, 0, SELECT_NORMAL);
    key(drop_key, 'd');                  // the worn shield
    EXPECT_EQ(drop_selection.size(), 3u);
    EXPECT_TRUE(key(KEY_ENTER, 13).empty());
    EXPECT_EQ(panel.printed.back(), "Drop ... which direction?");
    EXPECT_EQ(gc_interface_mode, DROP2);
    // The sword and all twenty arrows share one message, joined by a colon. The worn shield is
    // left out with a notice and does not hold up the other two, and the marks are used up.
    EXPECT_EQ(key(KEY_SPACE, ' '), (Strings{"d 5 5 1a2 1:d 5 5 1a4 20"}));
    EXPECT_EQ(panel.printed.back(), "You can't drop a readied item!");
    EXPECT_TRUE(drop_selection.empty());
}

TEST_F(ListModes, DropListCancelClearsTheMarks) {
    items.add(Item(SWORD), 1, 0, false);
    open(DROPALL, SELECT_NORMAL);
    key(keymap.get_scancode(ACTION_DROP), 'd');
    EXPECT_FALSE(drop_selection.empty());
    // Leaving the list must drop the marks too, or they would be waiting the next time a drop list
    // opens.
    EXPECT_TRUE(key(KEY_ESC, 27).empty());
    EXPECT_EQ(panel.printed.back(), "Cancelled!");
    EXPECT_TRUE(drop_selection.empty());
    EXPECT_EQ(gc_interface_mode, NORMAL);
}

TEST_F(ListModes, EntryNoLongerCarriedIsNotDropped) {
    items.add(Item(SWORD), 1, 0, false);
    open(DROPALL, SELECT_NORMAL);
    // The list was built before this and still shows the sword, so the choice has to be checked
    // against the inventory itself. The list stays open after the notice.
    items.remove(Item(SWORD), 1);
    EXPECT_TRUE(key(KEY_ENTER, 13).empty());
    EXPECT_EQ(gc_interface_mode, DROPALL);
    EXPECT_EQ(panel.printed, (Strings{"You don't have that item!"}));
}

TEST_F(ListModes, PanelClicksPickMarkAndDrop) {
    items.add(Item(SWORD), 1, 0, false);
    items.add(Item(ARROW), 20, 0, false);
    open(DROPALL, SELECT_NORMAL);
    GameClient& c = client();
    d.mouse_shown = true;

    c.left_clicked = true;
    // A row above the first entry names no item, so clicked_item keeps its -1.
    d.list_pointer_row = 0;  // above the entries
    c.handle_inventory_mouse();
    EXPECT_EQ(c.clicked_item, -1);
    // The first entry is highlighted and sits on LIST_HIGHLIGHT_ROW, so one row further down is
    // the second entry, the arrows.
    d.list_pointer_row = LIST_HIGHLIGHT_ROW + 1;
    c.handle_inventory_mouse();
    EXPECT_EQ(c.clicked_item, Item(ARROW));
    c.left_clicked = false;

    c.right_clicked = true;
    c.handle_inventory_mouse();
    EXPECT_EQ(drop_selection.get_count(Item(ARROW)), 1);
    d.list_pointer_row = LIST_HIGHLIGHT_ROW;
    c.handle_inventory_mouse();
    EXPECT_EQ(drop_selection.get_count(Item(SWORD)), 1);

    // With SHIFT a right click picks instead of marking: the arrows go on to the count prompt, the
    // list closes, and the marks made above are thrown away.
    panel.shift = true;
    d.list_pointer_row = LIST_HIGHLIGHT_ROW + 1;
    c.handle_inventory_mouse();
    EXPECT_EQ(c.selected_item, Item(ARROW));
    EXPECT_EQ(gc_interface_mode, DROPALL2);
    EXPECT_TRUE(drop_selection.empty()) << "the other marks are cleared";
    EXPECT_EQ(d.curr_display, 0);
    c.right_clicked = false;

    gc_interface_mode = VIEW_INV;
    open(VIEW_INV, SELECT_VIEW_INV);
    c.right_clicked = true;
    c.handle_inventory_mouse();
    EXPECT_EQ(c.clicked_item, -1) << "a right click outside the drop and ability lists";
    EXPECT_TRUE(drop_selection.empty());
    // The click and pointer flags are put back by hand, as nothing in this fixture's TearDown
    // resets them.
    c.right_clicked = false;
    d.mouse_shown = false;
}

}  // namespace
