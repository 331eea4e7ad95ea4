// The title screen, the intro menu, the login and character-creation forms,
// the title scene strip and the large figures beside it. The login screen
// logic decides what is shown; this file only draws.
#include <allegro.h>
#include <loadpng.h>

#include <algorithm>
#include <string>

#include "core/config_file.h"
#include "core/text.h"
#include "data/item.h"
#include "data/skills_classes.h"
#include "data/tiles.h"
#include "display/display.h"
#include "display/intro_layout.h"
#include "display/screen.h"

namespace {

// draw_title_screen joins this into the banner in the bottom corner of the title screen.
constexpr const char* VERSION_TEXT = "1.3.47";

// Returns null when the picture cannot be loaded, so a caller must test the result. The caller
// also owns the bitmap; free_title_images destroys both title pictures.
BITMAP* load_title_picture(const char* path) {
    _png_screen_gamma = 0.0;  // exact pixels: the mask colour must stay magenta
    return load_png(path, nullptr);
}

// The font to write with: the one asked for, or Allegro's own when the
// game's fonts are not loaded.
FONT* or_builtin(FONT* f) { return f ? f : font; }

// The background colour -1 makes Allegro draw only the glyphs. The logo behind the text stays
// visible, but old text does too, so the forms restore their area before they write.
void write(BITMAP* b, FONT* f, const std::string& s, int x, int y, int colour) {
    textout_ex(b, or_builtin(f), s.c_str(), x, y, colour, -1);
}

// Here x is the middle of the text, not its left edge as in write.
void write_centred(BITMAP* b, FONT* f, const std::string& s, int x, int y, int colour) {
    textout_centre_ex(b, or_builtin(f), s.c_str(), x, y, colour, -1);
}

// Shared by the login and creation forms, and built again on every draw from the current setting.
std::string closing_line() {
    return "Enter the world of " + common_cfg.get_string("game_name") + " ...";
}

// A game-rules label ("race_label", "class_label") as the form shows it.
std::string rule_label(const char* key) {
    return capitalise_first_letter(common_cfg.get_string(key)) + ":";
}

// Whether the cell rectangle lies wholly inside the picture.
bool cell_inside(const BITMAP* b, int x, int y, int w, int h) {
    // The size is subtracted from the picture instead of added to the position. A cell larger than
    // the picture gives a negative limit, which no x or y from 0 up can meet. With a picture 512
    // wide and a cell of 32, x may be 480 at most.
    return b && x >= 0 && y >= 0 && w > 0 && h > 0 && x <= b->w - w && y <= b->h - h;
}

}  // namespace

bool Display::intro_home_game() const {
    return display_world->home_game();
}

// Labels and values use different fonts, so a value starts this many pixels below the top of its
// label. The label height goes in first, the value height second.
int Display::value_drop() const {
    return intro_value_drop(text_height(or_builtin(menu_font)), text_height(or_builtin(main_font)));
}

// The fraction is cut off: a font 16 pixels high gives 17.6, so rows 17 apart. The menu and the
// login form use this spacing, while the creation form has fixed rows of 19.
int Display::intro_line_height() const {
    return static_cast<int>(text_height(or_builtin(menu_font)) * 1.1);
}

// Paints back to front into back_buffer: stretched background, centred logo, then the banner. It
// is also what loads title_pic, which the menu and the forms need to restore their background.
void Display::draw_title_screen() {
    // A picture that failed to load is still null, so the next call tries it again. Until both are
    // there, nothing is drawn.
    if (!title_bg_pic) title_bg_pic = load_title_picture("pics/titlebg.png");
    if (!title_pic) title_pic = load_title_picture("pics/title.png");
    if (!title_bg_pic || !title_pic || !back_buffer) return;

    const std::string banner = std::string("Tesk v") + VERSION_TEXT + " " +
                               client_cfg.get_string("server") + ":" +
                               client_cfg.get_string("port");
    stretch_blit(title_bg_pic, back_buffer, 0, 0, title_bg_pic->w, title_bg_pic->h, 0, 0, res_x,
                 res_y);
    // Centred by halving the space left over: a screen 1024 wide and a logo 640 wide give x = 192.
    // The masked copy lets the background show through.
    masked_blit(title_pic, back_buffer, 0, 0, (res_x - title_pic->w) / 2,
                (res_y - title_pic->h) / 2, title_pic->w, title_pic->h);
    FONT* f = or_builtin(names_font);
    textout_ex(back_buffer, f, banner.c_str(), res_x - text_length(f, banner.c_str()),
               res_y - text_height(f), col_white, _textmode);
}

void Display::free_title_images() {
    // Each picture is freed on its own: with one of the two files missing the
    // other would otherwise outlive the graphics system.
    if (title_pic) destroy_bitmap(title_pic);
    if (title_bg_pic) destroy_bitmap(title_bg_pic);
    // The null pointers make a second call harmless and let draw_title_screen load the pictures
    // again.
    title_pic = nullptr;
    title_bg_pic = nullptr;
}

namespace {

// Restores the form area of the scratch picture from the logo.
void restore_form_area(BITMAP* logo, BITMAP* scratch) {
    // Without a logo the scratch picture keeps what it held, and the new text goes on top of that.
    if (!logo || !scratch) return;
    blit(logo, scratch, INTRO_LOGO_SRC_X, INTRO_LOGO_SRC_Y, INTRO_FORM_X, INTRO_FORM_Y, INTRO_FORM_W,
         INTRO_LOGO_SRC_H);
}

// The scratch picture uses coordinates relative to the intro panel. The panel's place on the
// screen is added only here, so the forms can use fixed positions at any resolution.
void copy_form_area(BITMAP* scratch, BITMAP* target) {
    if (!scratch || !target) return;
    const IntroPanel p = intro_panel(res_x, res_y);
    blit(scratch, target, INTRO_FORM_X, INTRO_FORM_Y, p.x + INTRO_FORM_X, p.y + INTRO_FORM_Y,
         INTRO_FORM_W, INTRO_FORM_H);
}

}  // namespace

// Choices count from 1. An unforced call returns early when the choice has not changed. A forced
// call ignores its choice argument and repaints the stored one.
void Display::draw_intro_menu(int choice, bool force) {
    if (!force) {
        if (choice == menu_choice) return;
        menu_choice = choice;
    }
    if (!view_bmp) return;
    const bool home = intro_home_game();
    // The null fourth entry is skipped by the loop, so outside a home game the menu has three
    // rows.
    const char* entries[4] = {"Journey Onward", "Create New Character", home ? "Return to the View" : "Quit",
                              home ? "Quit" : nullptr};
    const int h = intro_line_height();
    const int top = intro_menu_top(home);
    FONT* f = or_builtin(menu_font);

    restore_form_area(title_pic, view_bmp);
    for (int i = 1; i <= 4; ++i) {
        const char* text = entries[i - 1];
        if (!text) continue;
        // Each entry is centred on panel column 320: a text 100 wide starts at 270. Entry 3 lies
        // two line heights below the top.
        textout_ex(view_bmp, f, text, 320 - text_length(f, text) / 2, top + (i - 1) * h,
                   i == menu_choice ? c2 : c1, -1);
    }
    copy_form_area(view_bmp, back_buffer);
}

// A focus of -1 repaints from the stored values and ignores the other arguments; any other focus
// stores them first. Focus 0 to 3 picks a row and 4 the closing line. Row 0 is the character name,
// although account comes first in the parameters.
void Display::draw_login_form(int focus, const std::string& account, const std::string& name,
                              const std::string& password, const std::string& server) {
    if (focus != -1) {
        login_focus = focus;
        login_account = account;
        login_name = name;
        login_password = password;
        login_server = server;
    }
    if (!view_bmp) return;
    restore_form_area(title_pic, view_bmp);
    const int h = intro_line_height();
    const int at = login_focus;
    auto colour = [&](int k) { return k == at ? c2 : c1; };

    const char* labels[4] = {"Character Name:", "Account Name:", "Password:", "Server:"};
    for (int k = 0; k < 4; ++k) write(view_bmp, menu_font, labels[k], 200, 305 + k * h, colour(k));
    // Ten pixels of extra space set this line off from the four rows above it.
    write(view_bmp, menu_font, closing_line(), 200, 315 + 4 * h, colour(4));

    // The order must match labels, since both arrays share the row index. The password appears as
    // one star per byte.
    const std::string values[4] = {login_name, login_account,
                                   std::string(login_password.size(), '*'), login_server};
    const int drop = value_drop();
    for (int k = 0; k < 4; ++k) {
        // The underscore is the text cursor. The server row changes colour when focused but gets
        // no cursor.
        const std::string shown = k < 3 && k == at ? values[k] + "_" : values[k];
        write(view_bmp, main_font, shown, 370, 305 + drop + k * h, colour(k));
    }
    copy_form_area(view_bmp, back_buffer);
}

// Focus -1 repaints the stored values, as in draw_login_form, but the numbering differs: 0 to 3
// run down the left column, 4 to 7 down the right, and 8 is the closing line.
void Display::draw_creation_form(int focus, const std::string& name, char gender,
                                 std::int16_t race, std::int16_t cls, std::int32_t avatar,
                                 const std::string& password, const std::string& account,
                                 const std::string& server, bool animate) {
    if (focus != -1) {
        create_focus = focus;
        create_name = name;
        create_gender = gender;
        create_race = race;
        create_class = cls;
        create_avatar = avatar;
        create_password = password;
        create_account = account;
        create_server = server;
    }
    if (!view_bmp) return;
    restore_form_area(title_pic, view_bmp);
    const int at = create_focus;
    auto colour = [&](int k) { return k == at ? c2 : c1; };

    const char* left[4] = {"Account Name:", "Password:", "Character Name:", "Server:"};
    const std::string right[4] = {"Gender:", rule_label("race_label"), rule_label("class_label"),
                                  "Avatar:"};
    for (int r = 0; r < 4; ++r) {
        write(view_bmp, menu_font, left[r], 90, 295 + 19 * r, colour(r));
        write(view_bmp, menu_font, right[r], 380, 295 + 19 * r, colour(4 + r));
    }
    // Shown once password, character name and account all have text; the server is not tested.
    if (!create_password.empty() && !create_name.empty() && !create_account.empty())
        write_centred(view_bmp, menu_font, closing_line(), 320, 425, colour(8));

    const std::string values[4] = {create_account, std::string(create_password.size(), '*'),
                                   create_name, create_server};
    const int drop = value_drop();
    for (int r = 0; r < 4; ++r) {
        const std::string shown = r < 3 && r == at ? values[r] + "_" : values[r];
        write(view_bmp, main_font, shown, 253, 295 + drop + 19 * r, colour(r));
    }
    // Any value other than 'M' is shown as female.
    write(view_bmp, main_font, create_gender == 'M' ? "male" : "female", 473, 295 + drop, colour(4));
    write(view_bmp, main_font, sc.get_racename(create_race), 473, 314 + drop, colour(5));
    write(view_bmp, main_font, sc.get_classname(create_class), 473, 333 + drop, colour(6));

    // The avatar figure; a code below 0 is a figure not chosen yet (a race
    // without figures) and shows nothing.
    if (create_avatar >= 0) {
        // The low 12 bits pick the tile and the top four an overlay column. The code 0x20000145
        // means tile 0x145 with overlay 2.
        const TileInfo& tile = tiledata.get_tile(create_avatar & 0xFFF);
        // A new random frame is picked only when animate is set; other repaints keep the last one,
        // so the figure stays still.
        if (animate) avatar_frame = tile.frames > 1 ? random_below(tile.frames) : 0;
        const int pitch = sheet_cell + sheet_border;
        const int n = tile.sprite + avatar_frame;
        if (tile.sprite >= 0 && tile_sheet && n >= 0) {
            // The sheet has 16 cells to a row. Cell 35 is in column 3 of row 2, so with a pitch of
            // 34 it starts at 102, 68.
            const int sx = (n % 16) * pitch, sy = (n / 16) * pitch;
            if (cell_inside(tile_sheet, sx, sy, sheet_cell, sheet_cell))
                masked_stretch_blit(tile_sheet, view_bmp, sx, sy, sheet_cell, sheet_cell, 473, 357,
                                    base_tile, base_tile);
        }
        const int column = static_cast<int>((static_cast<std::uint32_t>(create_avatar) >> 28) & 15);
        if (column != 0 && overlay_sheet) {
            // Overlay numbers start at 1, as 0 means none, hence the minus one. The figure's
            // frames begin at row 4 of this sheet, so frame 1 reads row 5.
            const int sx = (column - 1) * pitch, sy = (avatar_frame + 4) * pitch;
            if (cell_inside(overlay_sheet, sx, sy, sheet_cell, sheet_cell))
                masked_stretch_blit(overlay_sheet, view_bmp, sx, sy, sheet_cell, sheet_cell, 473,
                                    357, base_tile, base_tile);
        }
    }

    write_centred(view_bmp, names_font, sc.get_race_description(create_race), 320, 395, col_white);
    write_centred(view_bmp, names_font, sc.get_class_description(create_class), 320, 409,
                  col_white);
    copy_form_area(view_bmp, back_buffer);
}

// The scene must already be in the top left corner of view_bmp, because this only copies it to the
// panel and writes the prompt.
void Display::draw_press_enter() {
    if (!view_bmp || !back_buffer) return;
    const IntroPanel p = intro_panel(res_x, res_y);
    blit(view_bmp, back_buffer, 0, 0, p.x + 17, p.y + 293, TITLE_SCENE_COLUMNS * base_tile,
         TITLE_SCENE_ROWS * base_tile);
    // Steps the water for the next drawing, after this one is copied. From a base of 100 the
    // frames run 100, 101, 102, 103 and back to 100.
    if (++water_frame > water_base + 3) water_frame = water_base;

    FONT* f = or_builtin(main_font);
    textout_centre_ex(back_buffer, f, "Press ENTER to continue!", res_x / 2,
                      press_enter_top(res_y, text_height(f)), col_white, -1);
}

// Draws the item three tiles wide and high, 96 pixels for a tile of 32, at x, y relative to the
// intro panel.
void Display::draw_item_large(int code, int x, int y, int frame) {
    if (!back_buffer || !tile_sheet || base_tile <= 0) return;
    const int size = 3 * base_tile;
    const TileInfo& tile = tiledata.get_tile(get_base_code(Item(static_cast<std::uint32_t>(code))));
    const int n = tile.sprite + frame;
    // Tested before the division below, which would turn a negative cell number into a position
    // outside the sheet.
    if (tile.sprite < 0 || n < 0) return;
    const int pitch = sheet_cell + sheet_border;
    const int sx = (n % 16) * pitch, sy = (n / 16) * pitch;
    if (!cell_inside(tile_sheet, sx, sy, sheet_cell, sheet_cell)) return;

    // Made in the depth of back_buffer so that both share one mask colour for the masked copy.
    BITMAP* scratch = create_bitmap_ex(bitmap_color_depth(back_buffer), size, size);
    if (!scratch) return;
    // A new bitmap has undefined contents. Filling it with the mask colour keeps every pixel the
    // sprite leaves out transparent in the second copy.
    clear_to_color(scratch, bitmap_mask_color(scratch));
    masked_stretch_blit(tile_sheet, scratch, sx, sy, sheet_cell, sheet_cell, 0, 0, size, size);
    const IntroPanel p = intro_panel(res_x, res_y);
    masked_blit(scratch, back_buffer, 0, 0, p.x + x, p.y + y, size, size);
    destroy_bitmap(scratch);
}
