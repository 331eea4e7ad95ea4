// The list input: filters, the search, navigation, reordering with SHIFT,
// the pseudo-keys and the choice in each mode, over the small pack.
#include <allegro.h>

#include "display/display.h"
#include "fixture.h"

namespace {

using namespace fixture;
using Codes = std::vector<std::uint32_t>;

// Packs scancode and character into one number, scancode in the high part: ENTER becomes KEY_ENTER
// * 256 + 13. The character must stay within 0 to 255, or it would spill into the scancode.
ListKey key(int scancode, int ascii, bool shift = false, bool ctrl = false) {
    ListKey k;
    k.code = scancode * 256 + ascii;
    k.shift = shift;
    k.ctrl = ctrl;
    return k;
}
// The pseudo-keys carry scancode 0, which Allegro gives to no real key, so the packed code is the
// bare character: 33 here and 36 for REFRESH.
const ListKey OPEN = key(0, '!');
const ListKey REFRESH = key(0, '$');
const ListKey DOWN = key(KEY_DOWN, 0);
const ListKey UP = key(KEY_UP, 0);
const ListKey ENTER = key(KEY_ENTER, 13);
const ListKey SPACE = key(KEY_SPACE, ' ');
const ListKey ESC = key(KEY_ESC, 27);
const ListKey BACKSPACE = key(KEY_BACKSPACE, 8);
// Takes English letters only, since the offset from 'a' is added to KEY_A. A capital counts as
// typed with SHIFT: 'W' gives KEY_W, character 87 and shift set, while 'w' gives KEY_W, 119 and no
// shift.
ListKey letter(char c) { return key(KEY_A + (std::tolower(c) - 'a'), c, std::isupper(c) != 0); }

class ListInput : public ListTest {
protected:
    // The order of the eight stacks matters, because the tests below expect the list in this order
    // and name neighbours by it.
    void SetUp() override {
        ListTest::SetUp();
        // Sword, shield, mail, bread x3, potion, cap, ring, arrows x20.
        carry({{SWORD, 1}, {SHIELD, 1}, {MAIL, 1}, {BREAD, 3}, {POTION, 1}, {CAP, 1}, {RING, 1},
               {ARROW, 20}});
        construct_item_list(selection_list, LIST_KIND_ALL);
    }
    // Sends one key through the real handler. Filter, search and highlight persist between calls,
    // so a test is a sequence of presses and each result depends on the earlier ones. The code of
    // the returned item is either a chosen entry or one of the LIST_ answers.
    Item press(const ListKey& k, int mode = SELECT_NORMAL, bool switching = false) {
        return dsp.list_input(selection_list, k, mode, switching);
    }
    // Returns 0 when nothing is highlighted, which is how the tests recognise a list with no entry
    // shown.
    std::uint32_t highlighted() {
        const ItemNode* n = dsp.list_highlight.node(selection_list);
        return n ? n->item.code : 0;
    }
    // The newest message without its colour bytes.
    std::string last_message() {
        if (dsp.messages.empty()) return "";
        std::string out;
        // The newest line has the highest index. The cast keeps characters above 127, which would
        // compare as negative, and be dropped, where char is signed.
        for (char ch : dsp.message_line_text(MESSAGE_HISTORY - 1))
            if (static_cast<unsigned char>(ch) >= 32) out += ch;
        return out;
    }
    Display dsp;
};

TEST_F(ListInput, OpenHighlightsTheFirstEntryAndWaits) {
    // Leftovers from an earlier visit are planted first, so the checks below prove that opening
    // clears them.
    dsp.list_tab_next = true;
    list_last_filter = 'w';
    EXPECT_EQ(press(OPEN).code, LIST_NO_CHOICE);
    EXPECT_EQ(dsp.curr_display, 1);
    EXPECT_EQ(highlighted(), SWORD);
    EXPECT_FALSE(dsp.list_tab_next);
    EXPECT_EQ(list_last_filter, 0);
    EXPECT_EQ(dsp.list_search, "");
    // With this setting on, opening starts a search at once; the lone slash marks a search with no
    // text yet.
    client_cfg.set_int("inv_search", 1);
    press(OPEN);
    EXPECT_EQ(dsp.list_search, "/");
}

// The cases run in sequence on one list, so each filter must replace the one before and not narrow
// it further: wearables shows four entries straight after weapons showed only the sword. Gems
// matches nothing and leaves no highlight, and the next case must bring it back.
TEST_F(ListInput, FilterLettersKeepTheirKind) {
    struct Case {
        ListKey k;
        const char* message;
        Codes shown;
    } cases[] = {
        {letter('w'), "Filter: weapons", {SWORD}},
        {letter('W'), "Filter: wearables", {SHIELD, MAIL, CAP, RING}},
        {letter('s'), "Filter: shields", {SHIELD}},
        {letter('f'), "Filter: food", {BREAD}},
        {letter('p'), "Filter: potions & drinks", {POTION}},
        {letter('a'), "Filter: ammo", {ARROW}},
        {letter('j'), "Filter: jewellery", {RING}},
        {letter('G'), "Filter: gems", {}},
        {letter('A'), "Filter: off", {SWORD, SHIELD, MAIL, BREAD, POTION, CAP, RING, ARROW}},
        // Ctrl with a letter is the letter; with SHIFT its capital.
        {key(KEY_T, 20, false, true), "Filter: slot-torso", {MAIL}},
        // Reagents: the alchemist's wares that are not drunk.
        {key(KEY_R, 18, true, true), "Filter: reagents, etc", {SHIELD, MAIL, CAP}},
    };
    press(OPEN);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(press(c.k).code, LIST_NO_CHOICE);
        EXPECT_EQ(last_message(), c.message);
        EXPECT_EQ(codes(selection_list, true), c.shown);
        EXPECT_EQ(highlighted(), c.shown.empty() ? 0u : c.shown.front());
    }
}

TEST_F(ListInput, RefreshReappliesTheLastFilterQuietly) {
    press(OPEN);
    press(letter('w'));
    // The message count and text are saved after the filter has announced itself, so any message
    // added by the refresh would show up.
    const std::size_t lines = dsp.messages.size();
    const std::string before = last_message();
    construct_item_list(selection_list, LIST_KIND_ALL);  // a rebuilt list shows all
    EXPECT_EQ(press(REFRESH).code, LIST_NO_CHOICE);
    EXPECT_EQ(codes(selection_list, true), Codes{SWORD});
    EXPECT_EQ(dsp.messages.size(), lines);
    EXPECT_EQ(last_message(), before);
}

// The list still holds the eight carried items; only the mode differs, so an unchanged count shows
// that the mode alone disables the filter.
TEST_F(ListInput, FiltersDoNothingInTheAbilityList) {
    press(OPEN, SELECT_ABILITY);
    press(letter('w'), SELECT_ABILITY);
    EXPECT_EQ(codes(selection_list, true).size(), 8u);
}

TEST_F(ListInput, SearchNarrowsByNameInAnyCapitals) {
    press(OPEN);
    press(key(KEY_SLASH, '/'));
    EXPECT_EQ(dsp.list_search, "/");
    EXPECT_EQ(last_message(), "Search by item name ...");
    press(letter('O'));
    press(letter('r'));
    EXPECT_EQ(dsp.list_search, "/Or");
    // "long sword" and "ring of the north".
    EXPECT_EQ(codes(selection_list, true), (Codes{SWORD, RING}));
    EXPECT_EQ(highlighted(), SWORD);
    // Letters while searching do not filter; Ctrl with a letter does.
    press(key(KEY_W, 23, false, true));
    // The filter replaces the search result instead of adding to it: the ring matched the search
    // but is no weapon, so only the sword stays.
    EXPECT_EQ(dsp.list_search, "");
    EXPECT_EQ(codes(selection_list, true), Codes{SWORD});
}

// The leading slash cannot be erased, so Backspace never leaves the search. Escape works in two
// stages: the first press drops the search and shows all entries again with the list still open,
// the second closes the list.
TEST_F(ListInput, BackspaceAndEscapeEndTheSearch) {
    press(OPEN);
    press(key(KEY_SLASH, '/'));
    press(BACKSPACE);
    EXPECT_EQ(dsp.list_search, "/");
    press(letter('z'));
    EXPECT_TRUE(codes(selection_list, true).empty());
    EXPECT_EQ(press(ENTER).code, LIST_NO_CHOICE);  // nothing to choose
    press(BACKSPACE);
    EXPECT_EQ(dsp.list_search, "/");
    EXPECT_EQ(press(ESC).code, LIST_NO_CHOICE);
    EXPECT_EQ(last_message(), "Search cancelled.");
    EXPECT_EQ(dsp.list_search, "");
    EXPECT_EQ(codes(selection_list, true).size(), 8u);
    EXPECT_EQ(dsp.curr_display, 1);
    EXPECT_EQ(press(ESC).code, LIST_CANCEL);
    EXPECT_EQ(dsp.curr_display, 0);
}

TEST_F(ListInput, NavigationStopsAtTheEnds) {
    press(OPEN);
    // Set by hand so that the final check can only pass if a key press cleared it.
    dsp.mouse_shown = true;
    struct Case {
        ListKey k;
        std::uint32_t highlighted;
    } cases[] = {
        {DOWN, SHIELD}, {key(KEY_2_PAD, 0), MAIL}, {UP, SHIELD}, {key(KEY_PGDN, 0), ARROW},
        {key(KEY_END, 0), ARROW}, {DOWN, ARROW}, {key(KEY_PGUP, 0), SWORD}, {UP, SWORD},
        {key(KEY_END, 0), ARROW}, {key(KEY_HOME, 0), SWORD},
    };
    // Each row starts from the highlight the previous row left, so the cases cannot be reordered
    // freely.
    for (const Case& c : cases) {
        EXPECT_EQ(press(c.k).code, LIST_NO_CHOICE);
        EXPECT_EQ(highlighted(), c.highlighted);
    }
    EXPECT_FALSE(dsp.mouse_shown);  // the keys hide the pointer
}

TEST_F(ListInput, NavigationSkipsHiddenEntries) {
    press(OPEN);
    press(letter('W'));  // shield, mail, cap, ring
    press(DOWN);
    press(DOWN);
    // In the full list bread and potion lie between mail and cap, so the second step has to jump
    // over both.
    EXPECT_EQ(highlighted(), CAP);
}

TEST_F(ListInput, ChoiceKeysByMode) {
    struct Case {
        const char* name;
        int mode;
        ListKey k;
        bool hide_all;  // a filter that hides every entry first
        std::uint32_t answer;
    } cases[] = {
        {"enter", SELECT_NORMAL, ENTER, false, SWORD},
        {"blank", SELECT_NORMAL, SPACE, false, SWORD},
        {"tab chooses without switching", SELECT_NORMAL, key(KEY_TAB, 9), false, SWORD},
        {"equals only buys", SELECT_NORMAL, key(KEY_EQUALS, '='), false, LIST_NO_CHOICE},
        {"equals in the buy list", SELECT_BUY, key(KEY_EQUALS, '='), false, SWORD},
        {"ready enter", SELECT_READY, ENTER, false, SWORD},
        {"ready tab", SELECT_READY, key(KEY_TAB, 9), false, LIST_NO_CHOICE},
        {"empty list", SELECT_NORMAL, ENTER, true, LIST_NO_CHOICE},
        {"empty ready list ends", SELECT_READY, ENTER, true, LIST_CANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilding shows every entry again, so a case that hid them all does not affect the
        // next; opening then puts the highlight on the sword.
        construct_item_list(selection_list, LIST_KIND_ALL);
        press(OPEN, c.mode);
        if (c.hide_all) press(letter('G'), c.mode);
        EXPECT_EQ(press(c.k, c.mode).code, c.answer);
    }
}

// Both directions give the same answer as a cancel; the flags tell which way to switch.
TEST_F(ListInput, TabSwitchesListsWhenAllowed) {
    press(OPEN);
    EXPECT_EQ(press(key(KEY_TAB, 9), SELECT_NORMAL, true).code, LIST_CANCEL);
    EXPECT_TRUE(dsp.list_tab_next);
    EXPECT_EQ(press(key(KEY_TAB, 9, true), SELECT_NORMAL, true).code, LIST_CANCEL);
    EXPECT_TRUE(dsp.list_tab_prev);
}

TEST_F(ListInput, ShiftMovesTheEntryAndQueuesTheSteps) {
    press(OPEN, SELECT_VIEW_INV);
    press(DOWN, SELECT_VIEW_INV);  // the shield
    EXPECT_EQ(press(key(KEY_DOWN, 0, true), SELECT_VIEW_INV).code, LIST_NO_CHOICE);
    EXPECT_EQ(codes(selection_list), (Codes{SWORD, MAIL, SHIELD, BREAD, POTION, CAP, RING, ARROW}));
    EXPECT_EQ(highlighted(), SHIELD);  // the highlight follows it
    ASSERT_EQ(item_move_queue.size(), 1u);
    EXPECT_EQ(item_move_queue[0].item.code, SHIELD);
    EXPECT_FALSE(item_move_queue[0].up);
    // Home moves it up until it is first: two steps.
    press(key(KEY_HOME, 0, true), SELECT_VIEW_INV);
    // The shield goes from index 2 to 0, and each swap is queued separately after the earlier
    // downward one.
    EXPECT_EQ(codes(selection_list).front(), SHIELD);
    EXPECT_EQ(item_move_queue.size(), 3u);
    EXPECT_TRUE(item_move_queue[2].up);
    // Already first: nothing more moves.
    press(key(KEY_UP, 0, true), SELECT_VIEW_INV);
    EXPECT_EQ(item_move_queue.size(), 3u);
    // Outside the view modes SHIFT only navigates.
    press(key(KEY_DOWN, 0, true), SELECT_NORMAL);
    EXPECT_EQ(item_move_queue.size(), 3u);
    // The list now starts shield, sword, so a plain step down from the shield lands on the sword.
    EXPECT_EQ(highlighted(), SWORD);
}

TEST_F(ListInput, ShiftMovesNothingWithoutHighlight) {
    press(OPEN, SELECT_VIEW_INV);
    press(letter('G'), SELECT_VIEW_INV);
    press(key(KEY_DOWN, 0, true), SELECT_VIEW_INV);
    EXPECT_TRUE(item_move_queue.empty());
}

// The first entry lies on row 3, so row 6 is index 3, the bread. An item code of -1 means no entry
// is under the pointer.
TEST_F(ListInput, PointerRowChoosesOnlyInsideTheRows) {
    press(OPEN);
    press(DOWN);  // the shield; a navigation key hides the pointer
    EXPECT_FALSE(dsp.mouse_shown);
    dsp.mouse_shown = true;
    struct Case {
        int row;
        std::uint32_t under;
    } cases[] = {
        {4, SHIELD}, {3, SWORD}, {2, static_cast<std::uint32_t>(-1)}, {6, BREAD},
        {27, static_cast<std::uint32_t>(-1)},  // past the list's end
        {28, static_cast<std::uint32_t>(-1)},  // the pane below the rows
        {-1, static_cast<std::uint32_t>(-1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        dsp.list_pointer_row = c.row;
        dsp.list_rows = 28;
        EXPECT_EQ(dsp.list_item_under_mouse(selection_list).code, c.under);
    }
    dsp.list_pointer_row = 6;
    // While the pointer is shown, its row wins over the highlight, which is still on the shield;
    // once hidden, the same row is ignored.
    EXPECT_EQ(press(ENTER).code, BREAD);
    dsp.mouse_shown = false;
    EXPECT_EQ(press(ENTER).code, SHIELD);
}

}  // namespace
