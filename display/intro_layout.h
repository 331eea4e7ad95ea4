#pragma once
// Where the title, login and character-creation screens lie on the screen.
// The screens share a 640 by 480 panel centred on the screen; menus, forms
// and mouse bands are given in panel coordinates.

constexpr int INTRO_PANEL_W = 640;
constexpr int INTRO_PANEL_H = 480;

struct IntroPanel {
    int x = 0, y = 0;  // the panel's top-left corner on the screen
};

inline IntroPanel intro_panel(int screen_w, int screen_h) {
    return {(screen_w - INTRO_PANEL_W) / 2, (screen_h - INTRO_PANEL_H) / 2};
}

// The area the forms and the menu draw into: restored from the logo
// picture, drawn into the view picture, then copied to the screen buffer.
constexpr int INTRO_FORM_X = 15, INTRO_FORM_Y = 291;
constexpr int INTRO_FORM_W = 610, INTRO_FORM_H = 162;
constexpr int INTRO_LOGO_SRC_X = 95, INTRO_LOGO_SRC_Y = 352, INTRO_LOGO_SRC_H = 170;

// The title scene strip: 19 by 5 view cells.
constexpr int TITLE_SCENE_COLUMNS = 19;
constexpr int TITLE_SCENE_ROWS = 5;

// Top of the "Press ENTER to continue!" line: 540 below the panel's top,
// but never so low that the line leaves the screen (at 800 by 600 the panel
// leaves only 540 + 60 rows).
inline int press_enter_top(int screen_h, int text_h) {
    const int wanted = intro_panel(INTRO_PANEL_W, screen_h).y + 540;
    const int lowest = screen_h - text_h;
    return wanted < lowest ? wanted : lowest;
}

// The intro menu's first entry top: higher in the home game, whose menu
// has a fourth entry.
inline int intro_menu_top(bool home_game) { return home_game ? 325 : 335; }

// How far below its label's top a form value is written: the forms put the
// small value font 10 rows under the top of the larger menu font, so that
// both end on one line. With fonts of nearer heights the value moves up by
// as much, and with two fonts of one height (the builtin font standing in
// for both) it sits on the label's own row.
inline int intro_value_drop(int label_font_h, int value_font_h) {
    const int d = label_font_h - value_font_h;
    return d < 0 ? 0 : (d > 10 ? 10 : d);
}
