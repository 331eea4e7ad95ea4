// The list drawn: the rows around the highlight, the header, the bar of
// the detail row, the worn markers and the quantities as pixels; the
// detail pane's lines as exact texts.
#include <allegro.h>

#include <algorithm>

#include "tests/support/headless.h"
#include "display/display.h"
#include "fixture.h"
#include "tools/picgen/picgen.h"

namespace {

using namespace fixture;
using headless::Rgb;
using headless::rgb_at;

// Draws into a 232 by 449 picture of its own and checks both the row slots and the pixels. Rows
// are 10 pixels apart: the text of row n starts at y = 20 + 10 * n, so row 4, where the highlight
// stands, has its text at 60. The sums such as 20 + 40 in the tests follow this.
class ListDraw : public ListTest {
protected:
    void SetUp() override {
        ListTest::SetUp();
        dsp.statbox_bmp = create_bitmap(232, 449);
        dsp.make_palette();
    }
    void TearDown() override {
        if (dsp.statbox_bmp) destroy_bitmap(dsp.statbox_bmp);
        dsp.statbox_bmp = nullptr;
        if (marks) destroy_bitmap(marks);
        // The display only borrows the marker picture, which has just been destroyed, so its
        // pointer is cleared too.
        dsp.special_pic = nullptr;
        ListTest::TearDown();
    }
    // A list of n swords that differ in their text, "blade0", "blade1", ...
    void blades(int n) {
        for (int i = 0; i < n; ++i) {
            Item blade(SWORD);
            // All blades share one code; the text is what tells them apart, and row_texts reads it
            // back.
            blade.text = "blade" + std::to_string(i);
            selection_list.add(blade, 1, 1, false);
        }
    }
    std::vector<std::string> row_texts() {
        std::vector<std::string> out;
        // The answer is as long as the mode has rows, so its size checks the row count as well.
        for (int i = 0; i < dsp.list_rows; ++i) out.push_back(dsp.list_row_slots[i].empty() ? "-" : dsp.list_row_slots[i].item.text);
        return out;
    }
    // Whether every pixel that the text would ink at (x, y) has the colour.
    bool shows_text(int x, int y, const std::string& text, Rgb colour) {
        // The text is drawn white on a black strip with the same font, and just the pixels inked
        // there are compared. What lies between the letters is not looked at, so "  7" is judged
        // by its 7 alone.
        headless::Bitmap probe = headless::make(32, 232, 8, 0);
        textout_ex(probe.get(), font, text.c_str(), 0, 0, makecol(255, 255, 255), -1);
        int inked = 0;
        for (int py = 0; py < 8; ++py)
            for (int px = 0; px < 232; ++px) {
                if (getpixel(probe.get(), px, py) == 0) continue;
                ++inked;
                if (rgb_at(dsp.statbox_bmp, x + px, y + py) != colour) return false;
            }
        // A text without ink, such as one of spaces, counts as not shown; otherwise it would pass
        // with nothing compared.
        return inked > 0;
    }
    std::vector<std::string> pane_texts(int mode, const ListRow& row, const DetailContext& ctx = {}) {
        std::vector<std::string> out;
        // Only plain text lines are kept. A description is a TextBox and is left out, so a test
        // that wants it has to read the pane's lines itself.
        for (const PaneLine& l : build_list_detail(selection_list, mode, row, ctx).lines)
            if (l.kind == PaneLine::Text) out.push_back(l.text);
        return out;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& text) {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }
    static ListRow row_for(const Item& item, int quantity = 1, int price = 1) {
        ListRow r;
        r.item = item;
        r.quantity = quantity;
        r.price = price;
        return r;
    }
    Display dsp;
    BITMAP* marks = nullptr;
};

TEST_F(ListDraw, HighlightStandsInTheFifthRow) {
    blades(30);
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    std::vector<std::string> rows = row_texts();
    // The highlight is fixed at row 4, so four rows above the first blade are empty and 28 - 4 =
    // 24 blades fit, the last being blade23.
    ASSERT_EQ(rows.size(), 28u);
    EXPECT_EQ(rows[3], "-");
    EXPECT_EQ(rows[4], "blade0");
    EXPECT_EQ(rows[27], "blade23");

    dsp.highlight_item(selection_list, selection_list.last()->item, SELECT_READY);
    rows = row_texts();
    // This mode has 25 rows. With the last blade in row 4 the top row shows 29 - 4 = blade25, and
    // nothing follows below.
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_EQ(rows[0], "blade25");
    EXPECT_EQ(rows[4], "blade29");
    EXPECT_EQ(rows[5], "-");

    dsp.large_statbox = true;
    dsp.draw_list(selection_list, -1, nullptr);
    // Mode -1 keeps the mode of the draw before; the large box then leaves 19 rows for the list.
    EXPECT_EQ(dsp.statbox_mode, SELECT_READY);
    EXPECT_EQ(dsp.list_rows, 19);

    // The pile list's mode 9 is kept but drawn as the plain list.
    dsp.large_statbox = false;
    dsp.draw_list(selection_list, 9, nullptr);
    EXPECT_EQ(dsp.statbox_mode, 9);
    EXPECT_EQ(dsp.list_rows, 28);
}

TEST_F(ListDraw, HiddenHighlightLeavesEveryRowEmpty) {
    blades(3);
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    // The first draw put the highlight on this node. Hiding it now leaves the highlight on an
    // entry that cannot be shown, and the next draw empties even the rows of the two visible
    // blades and drops the highlight.
    selection_list.head->hidden = true;
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    for (const std::string& r : row_texts()) EXPECT_EQ(r, "-");
    EXPECT_TRUE(dsp.list_highlight.none());
}

TEST_F(ListDraw, HighlightSurvivesARebuiltList) {
    carry({{SWORD, 1}, {MAIL, 1}, {CAP, 1}});
    construct_item_list(selection_list, LIST_KIND_ALL);
    // The highlight has to be found again by its item, because the node it stood on is gone after
    // the rebuild.
    dsp.highlight_item(selection_list, Item(MAIL), SELECT_NORMAL);
    construct_item_list(selection_list, LIST_KIND_ALL);  // every node is new
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    EXPECT_EQ(dsp.list_row_slots[4].item.code, MAIL);
    items.remove(Item(MAIL), 1);
    construct_item_list(selection_list, LIST_KIND_ALL);
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    // With the mail gone, row 4 may be empty or hold another item; it must just not show the old
    // entry.
    EXPECT_TRUE(dsp.list_row_slots[4].empty() || dsp.list_row_slots[4].item.code != MAIL);
}

TEST_F(ListDraw, HeaderBarAndQuantities) {
    Item ware(SWORD);
    // Quantities -1 and 1000 both print as "xxx": the first is a ware without a count, the second
    // is too wide for three columns. The 7 is padded to "  7".
    selection_list.add(ware, -1, 40, false);
    selection_list.add(Item(BREAD), 1000, 1, false);
    selection_list.add(Item(CAP), 7, 1, false);
    dsp.list_title = "BUY";
    dsp.draw_list(selection_list, SELECT_BUY, nullptr);
    const Rgb header{51, 153, 255};
    EXPECT_TRUE(shows_text(9, 7, "QTY", header));
    EXPECT_TRUE(shows_text(49, 7, "ITEM", header));
    // The title is aligned to the right and ends at x = 226, so its start depends on its width in
    // the font.
    EXPECT_TRUE(shows_text(226 - text_length(font, "BUY"), 7, "BUY", {153, 204, 255}));
    // The detail row's bar and mark.
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 120, 19 + 40), (Rgb{0, 0, 0}));
    EXPECT_TRUE(shows_text(2, 21 + 40, ">", {254, 0, 0}));
    // The colour is read back from the slot, so these checks cover place and text without fixing
    // which colour an item gets.
    const StatColour sword = dsp.list_row_slots[4].colour;
    EXPECT_TRUE(shows_text(9, 20 + 40, "xxx", {sword.r, sword.g, sword.b}));
    const StatColour bread = dsp.list_row_slots[5].colour;
    EXPECT_TRUE(shows_text(9, 20 + 50, "xxx", {bread.r, bread.g, bread.b}));
    const StatColour cap = dsp.list_row_slots[6].colour;
    EXPECT_TRUE(shows_text(9, 20 + 60, "  7", {cap.r, cap.g, cap.b}));

    // A search text takes the place of the column titles, starting at the same spot.
    dsp.list_search = "/bre";
    dsp.draw_list(selection_list, SELECT_BUY, nullptr);
    EXPECT_TRUE(shows_text(9, 7, "Search: /bre", header));
    // The search text is still set, yet in this mode the first column has its own title.
    dsp.draw_list(selection_list, SELECT_ABILITY, nullptr);
    EXPECT_TRUE(shows_text(9, 7, "LVL", header));
}

TEST_F(ListDraw, LongNamesAreCutInTheirRow) {
    Item long_one(SWORD);
    long_one.text = "a_very_long_name_of_a_sword";
    selection_list.add(long_one, 1, 1, false);
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    const StatColour c = dsp.list_row_slots[4].colour;
    const std::string shown = wl.get_med_name(long_one, true);
    // Makes sure there is something to cut: at 22 characters or fewer substr would return the
    // whole name and the limit would go untested.
    ASSERT_GT(shown.size(), 22u);
    std::string cut = shown.substr(0, 22);
    // A row shows underscores as spaces, so the expected text needs the same change.
    std::replace(cut.begin(), cut.end(), '_', ' ');
    EXPECT_TRUE(shows_text(49, 60, cut, {c.r, c.g, c.b}));
    EXPECT_FALSE(shows_text(49, 60, shown, {c.r, c.g, c.b}));
    // The detail pane gives the name in full, so nothing of it is lost to the cut.
    EXPECT_TRUE(has(pane_texts(SELECT_NORMAL, row_for(long_one)), wl.get_med_name(long_one, false)));
}

TEST_F(ListDraw, CombinedMarkersComeFirst) {
    // A marker picture whose 8-pixel squares each have their own colour.
    marks = create_bitmap(32, 32);
    // Each square's colour tells its place: (18, 26, 99) can come only from the square at (8, 16),
    // as 10 + 8 = 18 and 10 + 16 = 26.
    for (int sy = 0; sy < 32; sy += 8)
        for (int sx = 0; sx < 32; sx += 8) rectfill(marks, sx, sy, sx + 7, sy + 7, makecol(10 + sx, 10 + sy, 99));
    dsp.special_pic = marks;
    auto square = [](int sx, int sy) { return Rgb{10 + sx, 10 + sy, 99}; };
    selection_list.add(Item(SWORD), 2, 1, false);
    selection_list.add(Item(RING), 2, 1, false);
    // With the same item in both slots of a pair, the single slot's marker would match too, so the
    // combined one has to be tried first.
    me.weapon = me.shield = Item(SWORD);
    me.ring1 = me.ring2 = Item(RING);
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 36, 61), square(8, 16));   // both hands
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 36, 71), square(16, 16));  // both rings
    me.shield = Item(0);
    me.ring2 = Item(0);
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    // With one slot of each pair emptied, the markers for a single hand and a single ring return.
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 36, 61), square(0, 0));
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 36, 71), square(0, 8));
    // No markers in the ability list.
    dsp.draw_list(selection_list, SELECT_MAKE, nullptr);
    EXPECT_NE(rgb_at(dsp.statbox_bmp, 36, 61), square(0, 0));
}

TEST_F(ListDraw, TheGamePictureMarksEveryWornSlot) {
    // The special picture the game folder ships: each worn slot's marker is
    // there to be seen (a coloured square with a white spot in its middle).
    marks = picgen::make_special();
    ASSERT_NE(marks, nullptr);
    dsp.special_pic = marks;
    selection_list.add(Item(SWORD), 1, 1, false);
    // Member pointers let the loop wear the sword in one slot at a time. It need not suit the
    // slot: the marker follows from the worn item being the one in the row.
    Item Player::*const slots[] = {&Player::weapon, &Player::armour,   &Player::shield, &Player::gloves,
                                   &Player::hat,    &Player::boots,    &Player::trousers, &Player::ring1,
                                   &Player::amulet, &Player::belt,     &Player::ammo};
    const Rgb background = rgb_at(dsp.statbox_bmp, 38, 5);
    for (Item Player::*slot : slots) {
        for (Item Player::*s : slots) me.*s = Item(0);
        // The second ring is not in the table, so it is cleared apart. A sword there beside the
        // first ring would ask for the combined marker.
        me.ring2 = Item(0);
        me.*slot = Item(SWORD);
        dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
        // Row 4 holds the sword; its marker stands at (35, 60).
        EXPECT_EQ(rgb_at(dsp.statbox_bmp, 38, 63), (Rgb{255, 255, 255}));
        // This pixel is one in from the marker's corner and belongs to the coloured square; (38,
        // 63), three in, is the white spot.
        EXPECT_NE(rgb_at(dsp.statbox_bmp, 36, 61), background);
    }
}

TEST_F(ListDraw, DetailFollowsThePointerRow) {
    blades(5);
    dsp.mouse_shown = true;
    dsp.list_pointer_row = 6;
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    // Row 4 holds blade0, so the pointer in row 6 is over blade2, and the bar and its mark move
    // down by 20 pixels.
    EXPECT_EQ(rgb_at(dsp.statbox_bmp, 120, 19 + 60), (Rgb{0, 0, 0}));
    EXPECT_TRUE(shows_text(2, 21 + 60, ">", {254, 0, 0}));
    EXPECT_FALSE(shows_text(2, 21 + 40, ">", {254, 0, 0}));
    // Over the pane the detail stays with the highlight.
    dsp.list_pointer_row = 30;
    // Row 30 lies past the 28 rows of this mode, so no entry is under the pointer.
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    EXPECT_TRUE(shows_text(2, 21 + 40, ">", {254, 0, 0}));
}

TEST_F(ListDraw, AbilityPaneOfAnEmptyList) {
    // An empty row still gives the ability pane three lines. The item pane differs: it stays empty
    // for such a row.
    const std::vector<std::string> lines = pane_texts(SELECT_ABILITY, ListRow());
    EXPECT_EQ(lines, (std::vector<std::string>{"Ability Detail ...", "invalid", "mana:    0"}));
}

TEST_F(ListDraw, AbilityPaneOfASpell) {
    sc.skills.resize(1);
    sc.skills[0].name = "Sorcery";
    // The code of an ability's item is the index of its spell, so Item(3) below needs a table of
    // at least four records.
    spells.records.resize(4);
    SpellInfo& s = spells.records[3];
    s.name = "kl";
    s.display_text = "Light";
    s.skill = 0;
    s.min_skill = 5;
    s.mana = 2;
    // This type changes the label of the cost from "mana:" to "energy:".
    s.power_type = 'e';
    s.description = "Lights the way.";
    const std::vector<PaneLine> pane = build_list_detail(selection_list, SELECT_ABILITY, row_for(Item(3)), {}).lines;
    std::vector<std::string> texts;
    for (const PaneLine& l : pane) texts.push_back(l.text);
    ASSERT_GE(texts.size(), 6u);
    EXPECT_EQ(texts[0], "Ability Detail ...");
    EXPECT_EQ(texts[1], "Light");
    EXPECT_EQ(texts[2], "school:  Sorcery");
    // Searching backwards from position 0 is a test for the prefix; the chance itself is left
    // open.
    EXPECT_EQ(texts[3].rfind("chance:  ", 0), 0u);
    EXPECT_EQ(texts[4], "skill:   5");
    EXPECT_EQ(texts[5], "energy:  2");
    EXPECT_EQ(pane.back().kind, PaneLine::TextBox);
    EXPECT_EQ(pane.back().text, "Lights the way.\n");
    // Two lines below the power line, which is line 7 of 28 rows.
    EXPECT_EQ(pane[5].y, 10 * (28 + 2 + 7));
    // Each line is 10 pixels high, so the power line stands at 10 * 37 = 370 and the description
    // at 10 * 39 = 390.
    EXPECT_EQ(pane.back().y, 10 * (28 + 2 + 9));
}

TEST_F(ListDraw, ItemPaneByKind) {
    common_cfg.set_string("currency", "gold");
    // One die of eight sides is what the weapon case reads as "1 to 8".
    wl.records[SWORD]->dice = 1;
    wl.records[SWORD]->sides = 8;
    // These arrows serve two cases: their count is the (20) on the bow's ammo line, and 20 * 0.1 =
    // 2 is the load shown for the ware.
    items.add(Item(ARROW), 20, 1, false);
    struct Case {
        const char* name;
        int mode;
        Item item;
        int quantity, price;
        // A present text needs to match only the start of a line, so "load:    2/" leaves the
        // limit open. An absent text has to equal a whole line to count as found.
        std::vector<std::string> present, absent;
    } cases[] = {
        {"ware of trade only", SELECT_BUY, Item(SWORD), -1, -1, {"price:   TRADE ONLY"}, {}},
        {"ware with a price", SELECT_BUY, Item(SWORD), -1, 40, {"price:   40 gold", "load:    2/"}, {}},
        {"weapon without a skill", SELECT_NORMAL, Item(SWORD), 1, 1,
         {"Item Detail ...", "weight:  3.0 (3.0 ttl)", "damage:  1 to 8"}, {"skill:   N/A"}},
        {"bow with its arrows", SELECT_NORMAL, Item(BOW), 1, 1,
         {"ammo:    " + wl.get_full_name(Item(ARROW)) + " (20)"}, {}},
        {"stack", SELECT_VIEW_INV, Item(ARROW), 20, 1, {"weight:  0.1 (2.0 ttl)"}, {}},
        {"cursed", SELECT_NORMAL, Item(CAP | ITEM_BIT_CURSED), 1, 1, {"cursed"}, {"blessed"}},
        {"blessed", SELECT_NORMAL, Item(CAP | ITEM_BIT_BLESSED), 1, 1, {"blessed"}, {"cursed"}},
        {"soulbound", SELECT_NORMAL, Item(CAP | NO_DROP), 1, 1, {"Soulbound"}, {}},
        {"unidentified", SELECT_NORMAL, Item(CAP | ITEM_BIT_UNIDENTIFIED), 1, 1, {"unidentified"}, {}},
        {"sale", SELECT_SELL, Item(MAIL), 1, 1, {"sell:    10 gp", "value:   100 gp"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = pane_texts(c.mode, row_for(c.item, c.quantity, c.price));
        for (const std::string& p : c.present) {
            const bool found = std::any_of(lines.begin(), lines.end(),
                                           [&p](const std::string& l) { return l.rfind(p, 0) == 0; });
            EXPECT_TRUE(found) << p;
        }
        for (const std::string& a : c.absent) EXPECT_FALSE(has(lines, a)) << a;
    }
}

TEST_F(ListDraw, ReadyPaneStartsWithTheCharacter) {
    me.hp_max = 20;
    me.mana_max = 8;
    DetailContext ctx;
    // The ready list's own row count. The lines about the character come first and push the item's
    // heading to 10 * (25 + 2 + 6) = 330.
    ctx.rows = 25;
    const std::vector<PaneLine> pane = build_list_detail(selection_list, SELECT_READY, row_for(Item(CAP)), ctx).lines;
    ASSERT_GE(pane.size(), 5u);
    EXPECT_EQ(pane[2].text, "HP=20 Mana=8");
    EXPECT_EQ(pane[3].text.rfind("Dmg=", 0), 0u);
    EXPECT_EQ(pane[4].text, "Item Detail ...");
    EXPECT_EQ(pane[4].y, 10 * (25 + 2 + 6));
}

TEST_F(ListDraw, EmptyRowDrawsNoItemPane) {
    dsp.listed_card = Item(7);
    const DetailPane pane = build_list_detail(selection_list, SELECT_NORMAL, ListRow(), {});
    EXPECT_TRUE(pane.lines.empty());
    // The pane of an empty row reports that it has no card to name.
    EXPECT_FALSE(pane.sets_card);
}

TEST_F(ListDraw, RecipeIngredientsSplitAtTheLastX) {
    // Entries are parted by colons, and the codes are hexadecimal. "10a.0.axex3" splits at its
    // last x into the text "axe" and a count of 3; the x inside the word does not count. "bad" has
    // no x and "410x" no number, so both are dropped and five entries give three.
    const std::vector<Ingredient> parts = recipe_ingredients("1a2x2:10a.0.axex3:bad:410x:411x1");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].item.code, SWORD);
    EXPECT_EQ(parts[0].count, 2);
    EXPECT_EQ(parts[1].item.code, 0x10au);
    EXPECT_EQ(parts[1].item.text, "axe");
    EXPECT_EQ(parts[1].count, 3);
    EXPECT_EQ(parts[2].item.code, 0x411u);
}

TEST_F(ListDraw, MakePaneColoursWhatIsMissing) {
    items.add(Item(SWORD), 2, 1, false);
    DetailContext ctx;
    // Asks for two swords, one bread and three mails, while the pack holds just the two swords.
    ctx.recipe_text = "1a2x2:410x1:400x3";
    // In the make list the price field carries the minimum skill, here 25.
    ListRow row = row_for(Item(RECIPE), 1, 25);
    const std::vector<PaneLine> pane = build_list_detail(selection_list, SELECT_MAKE, row, ctx).lines;
    auto find = [&pane](const std::string& text) -> const PaneLine* {
        for (const PaneLine& l : pane)
            if (l.text == text) return &l;
        return nullptr;
    };
    ASSERT_TRUE(find("min skill: 25%"));
    ASSERT_TRUE(find("requires:"));
    const PaneLine* sword = find(wl.get_med_name(Item(SWORD), true) + " (2)");
    // A count of one is not written out, so the bread's line is the bare name.
    const PaneLine* bread = find(wl.get_med_name(Item(BREAD), true));
    const PaneLine* mail = find(wl.get_med_name(Item(MAIL), true) + " (3)");
    // Stops the test before a line that was not found is dereferenced.
    ASSERT_TRUE(sword && bread && mail);
    // The sword is there in full number and gets the pale text colour; the missing bread is red.
    EXPECT_EQ(sword->colour.r, 221);
    EXPECT_EQ(bread->colour.r, 254);
    EXPECT_EQ(bread->colour.g, 0);
    EXPECT_EQ(mail->x, 9);
}

TEST_F(ListDraw, CardPaneNamesTheListedCard) {
    define(2065, "card", 'x', 'n', 0.01f, 1, 'x');
    Item card(2065);
    card.text = "Dragon";
    items.add(card, 2, 1, false);
    selection_list.add(card, 2, 1, false);
    dsp.draw_list(selection_list, SELECT_VIEW_INV, nullptr);
    // Drawing the card's row stores the card with its text, so the name is kept and not just the
    // kind.
    EXPECT_EQ(dsp.listed_card, card);
    const std::vector<std::string> lines = pane_texts(SELECT_VIEW_INV, row_for(card, 2));
    EXPECT_TRUE(has(lines, "cards held: 2"));
    EXPECT_TRUE(has(lines, "copies of:  2"));
    selection_list.clear();
    selection_list.add(Item(CAP), 1, 1, false);
    // Forgets the card's row, so the next draw takes the head of the new list.
    dsp.list_highlight.clear();
    dsp.draw_list(selection_list, SELECT_VIEW_INV, nullptr);
    // An item that is no card has to clear the stored one.
    EXPECT_EQ(dsp.listed_card, Item(0));
}

TEST_F(ListDraw, LongDescriptionStaysInsideThePicture) {
    // One unbroken word, so there is no space to wrap at. At 8 pixels a character a line holds at
    // most 232 / 8 = 29, which makes over 100 lines, far more than the picture has room for.
    wl.records[CAP]->description = std::string(3000, 'w') + " end";
    selection_list.add(Item(CAP), 1, 1, false);
    // A ground colour unlike the text's, so that a pale pixel found below can only have been
    // drawn.
    clear_to_color(dsp.statbox_bmp, makecol(1, 2, 3));
    dsp.draw_list(selection_list, SELECT_NORMAL, nullptr);
    // The last pixel rows hold no half-drawn line of the pale text.
    for (int y = 449 - 4; y < 449; ++y)
        for (int x = 0; x < 232; ++x) EXPECT_NE(rgb_at(dsp.statbox_bmp, x, y), (Rgb{221, 221, 221})) << x << "," << y;
}

}  // namespace
