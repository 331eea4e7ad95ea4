// Display set-up: starting Allegro, the colour depth, the screen mode and its
// fallbacks, the pictures and fonts every other display file uses, shutdown.
#include <allegro.h>
#include <loadpng.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/config_file.h"
#include "core/log.h"
#include "core/text.h"
#include "core/trace.h"
#include "display/display.h"
#include "display/layout_math.h"
#include "display/minimap.h"
#include "display/scale.h"
#include "display/window_border.h"

namespace {

// Nulls the caller's own pointer, so freeing the same member twice is harmless and a failed reload
// leaves null behind.
void free_bitmap(BITMAP*& b) {
    if (b) destroy_bitmap(b);
    b = nullptr;
}

void empty_switch_callback() {}

// A picture of the screen's depth, never of negative size.
BITMAP* new_bitmap(int w, int h) {
    BITMAP* b = create_bitmap(w > 0 ? w : 1, h > 0 ? h : 1);
    // create_bitmap leaves the pixels undefined, so they are cleared before anything can show
    // them.
    if (b) clear_bitmap(b);
    return b;
}

BITMAP* load_picture(const char* path) {
    _png_screen_gamma = 0.0;  // exact pixels: the mask colour must stay magenta
    // The picture is converted to the current colour depth as it loads, so the depth must be set
    // first. The result is null when the file cannot be read.
    return load_png(path, nullptr);
}

// A colour of the game's settings: three fields of up to two hexadecimal
// digits each ("c80000"), white space allowed before each. A field with a
// sign could read below 0; every part is kept within 0..255.
bool read_rule_colour(const std::string& text, int rgb[3]) {
    std::size_t at = 0;
    for (int i = 0; i < 3; ++i) {
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
        if (at >= text.size()) return false;
        std::uint32_t value = 0;
        std::size_t used = 0;
        // "c80000" is read as c8, 00 and 00 and gives 200, 0, 0. On failure some parts may already
        // be written, so the caller must drop the whole triple.
        if (!parse_hex32(std::string_view(text).substr(at, 2), value, &used)) return false;
        at += used;
        rgb[i] = std::clamp(static_cast<int>(value), 0, 255);
    }
    return true;
}

}  // namespace

Display::Display()
    : messages(MESSAGE_HISTORY),
      map_tile_base(MAP_TILE_COUNT, -1),
      map_tile_underlay(MAP_TILE_COUNT, false) {
    base_tile = 32;
    tile_size = 32;
    // The "%s" keeps a percent sign in the text from being taken as a format. Mode changes and
    // message boxes go through these two members, so replacing them redirects both.
    platform_message = [](const std::string& text) { allegro_message("%s", text.c_str()); };
    set_mode = [](int card, int w, int h) { return set_gfx_mode(card, w, h, 0, 0); };
}

// Where init has already called shutdown(), allegro_started_ is false again and nothing is
// released a second time.
Display::~Display() {
    // Allegro's own exit handler runs before global destructors; once it has
    // run, the pictures died with the process's graphics state and are
    // only forgotten here.
    if (allegro_started_ && system_driver) shutdown();
}

// The result is within 0..n-1 for a positive n. For n of 0 or less, or an answer out of range, it
// is 0.
int Display::random_below(int n) const {
    if (n <= 0) return 0;
    const int r = display_world->random_below(n);
    return r < 0 || r >= n ? 0 : r;
}

// Brings the display up in a fixed order: colour depth, graphics mode, pictures, mouse, fonts,
// layout. Bitmaps and colour numbers take the depth in force when they are made, so nothing may
// move ahead of the depth and mode steps. Returns 0 on success, 2 when the tile sheets cannot be
// loaded and 1 for the other failures.
int Display::init(int fs) {
    TraceScope scope("Display init", true);

    // The client's text is 8-bit, not UTF-8.
    set_uformat(U_ASCII);
    const ScreenSize size = sanitize_resolution(res_x, res_y);
    res_x = size.w;
    res_y = size.h;

    TraceScope::log(scope, "allegro init");
    if (allegro_init() != 0) {
        writelog("allegro failed to init!");
        return 1;
    }
    // From here on the destructor has something to shut down.
    allegro_started_ = true;
    end_when_x_server_lost();

    // X servers report 24 for what Allegro draws in 32 bits.
    const int desktop = usable_depth(desktop_color_depth());
    int depth = desktop;
    const int wanted = client_cfg.get_int("color_depth");
    // Other values, a missing setting included, leave the choice to the desktop's depth.
    if (wanted == 15 || wanted == 16 || wanted == 24 || wanted == 32) {
        depth = wanted;
        set_color_depth(wanted);
    } else if (desktop != 0) {
        TraceScope::log(scope, "setting color depth to %d", desktop);
        set_color_depth(desktop);
    }
    // Prepared for the depth the pictures will have, so that a color_depth
    // setting other than the desktop's still enlarges smoothly.
    init_2xsai(depth != 0 ? depth : get_color_depth());

    install_keyboard();
    TraceScope::log(scope, "installing timer");
    // Allegro moves a software mouse cursor from a timer, so the timer has to be running before
    // show_mouse.
    install_timer();

    // These are the values of GFX_AUTODETECT_FULLSCREEN (1) and GFX_AUTODETECT_WINDOWED (2),
    // handed to set_mode by apply_gfx_mode.
    gfx_card = fs ? 1 : 2;
    fullscreen = fs != 0;
    large_statbox = client_cfg.get_bool("large_statbox");
    large_message_font = client_cfg.get_bool("large_message_font");
    ping = 0;
    fps = 0;

    int dw = 1024, dh = 768;
    const bool known = get_desktop_resolution(&dw, &dh) == 0;
    offered_modes = offered_modes_for(known, dw, dh);

    TraceScope::log(scope, "setting gfx mode");
    // The first call really sets the mode, because gfx_mode_pending is not 0 on a display not yet
    // set up.
    if (apply_gfx_mode() < 0) {
        TraceScope::log(scope, "preferred gfx mode set failed");
        char text[512];
        std::snprintf(text, sizeof text,
                      "Error setting graphics mode.\nTry changing desktop resolution and/or color "
                      "depth.\nError:%s\nWill now try a safer mode.",
                      allegro_error);
        platform_message(text);
        if (set_mode(GFX_AUTODETECT_WINDOWED, 800, 600) != 0) {
            TraceScope::log(scope, "safe gfx mode set failed - bailing out");
            std::snprintf(text, sizeof text, "Error:%s\nThat didn't work either - bailing out.",
                          allegro_error);
            platform_message(text);
            // Releases everything and resets the mode state, so a later init starts afresh.
            shutdown();
            return 1;
        }
        TraceScope::log(scope, "safer mode set ok");
        // Makes later apply_gfx_mode calls return at once, which keeps the fallback mode in place.
        // The size is also saved, so the next start asks for 800 by 600 straight away.
        safe_mode = true;
        res_x = 800;
        res_y = 600;
        client_cfg.set_int("res_x", 800);
        client_cfg.set_int("res_y", 600);
        client_cfg.save();
    }

    // Tests the desktop's depth, not the one chosen by color_depth, so that setting does not
    // silence the warning.
    if (!old_lighting && desktop != 16 && desktop != 32)
        platform_message(
            "Warning: VORQ needs the desktop colour depth set to either 16 or 32bpp in order for "
            "shaded lighting to work.");

    free_bitmap(statbox_bmp);
    statbox_bmp = new_bitmap(232, 449);
    free_bitmap(minimap_bmp);
    minimap_bmp = new_bitmap(250, 250);
    input_shown = false;

    if (load_tiles() != 0) {
        TraceScope::log(scope, "missing tile files!");
        return 2;
    }
    load_special_pictures();
    // makecol packs colours for the current depth, so the palette is made after the mode is set.
    make_palette();
    load_box_colours();

    // Mouse.
    const int mx = mouse_x, my = mouse_y;
    install_mouse();
    // The hardware cursor is turned off only by a setting that is present and 0; a missing one
    // leaves it on.
    if (client_cfg.has("hardware_mouse") && client_cfg.get_int("hardware_mouse") == 0)
        disable_hardware_cursor();
    else
        enable_hardware_cursor();
    show_mouse(screen);
    // load_special_pictures has already cut this pointer.
    mouse_sprite = plain_pointers[1];
    // Puts the pointer back at the position read before install_mouse.
    position_mouse(mx, my);

    make_hotbar_buttons();

    free_bitmap(skin);
    skin = load_picture("pics/bg_t2.png");
    if (!skin) {
        platform_message("Default skin files are missing! Check for bg_t2.png in pics dir.");
        shutdown();
        return 1;
    }

    load_fonts();
    layout();
    remove_border();
    // Allegro draws this character where a font lacks one; with 0 its usual '^' no longer appears.
    allegro_404_char = 0;
    return 0;
}

// The FONT pointers point into the datafile objects held in font_files_, so unloading an object
// ends its font. Each run therefore unloads the old objects and then sets all five font pointers
// again. A font that cannot be loaded falls back to main_font, which itself falls back to
// Allegro's own.
void Display::load_fonts() {
    for (auto*& f : font_files_) {
        if (f) unload_datafile_object(f);
        f = nullptr;
    }
    // Recorded once only: the last line of this method replaces the global font, so a second run
    // would otherwise record a font that has just been unloaded.
    if (!builtin_font_) builtin_font_ = font;
    main_font = builtin_font_;
    auto load = [&](int slot, const char* file, const char* object) -> FONT* {
        DATAFILE* df = load_datafile_object(file, object);
        if (!df || !df->dat) {
            if (df) unload_datafile_object(df);
            return nullptr;
        }
        font_files_[slot] = df;
        return static_cast<FONT*>(df->dat);
    };
    if (FONT* f = load(0, "pics/font.dat", "font")) main_font = f;
    names_font = load(1, "pics/names.dat", "names");
    menu_font = load(2, "pics/menu.dat", "menu");
    runes_font = load(3, "pics/runes.dat", "runes");
    book_font = load(4, "pics/book.dat", "book");
    if (!names_font) names_font = main_font;
    if (!menu_font) menu_font = main_font;
    if (!runes_font) runes_font = main_font;
    if (!book_font) book_font = main_font;
    font = main_font;
}

void Display::make_hotbar_buttons() {
    hotbar_buttons.assign(HOTBAR_BUTTON_COUNT, Button());
    for (int i = 0; i < HOTBAR_BUTTON_COUNT; ++i) {
        Button& b = hotbar_buttons[static_cast<size_t>(i)];
        if (i < 8) {
            char label[8];
            std::snprintf(label, sizeof label, "F%d", i + 1);
            b.label = label;
        }
        b.w = b.h = HOTBAR_BUTTON_SIZE;
        b.x = 44 * i;
        b.y = 100;
        // Buttons 0 to 7, labelled F1 to F8, get keys 10 to 17; button 8 starts again at key 0.
        b.key = i < 8 ? i + 10 : i - 8;
    }
}

void Display::load_special_pictures() {
    free_bitmap(special_pic);
    free_bitmap(help_pic);
    free_bitmap(book_pic);
    special_pic = load_picture("pics/special.png");
    help_pic = load_picture("pics/help.png");
    book_pic = load_picture("pics/book.png");
    // Cuts the pointers out of special_pic, so it must follow the load. They are copies and do not
    // depend on special_pic afterwards.
    make_pointers();
}

void Display::make_pointers() {
    // Pointer kinds by position: the first row holds 3, 2, 1, 8, 7, 6, 5, 4,
    // the second the same plus 10; the slots are in that order.
    auto cut = [&](BITMAP*& slot, int sx, int sy) {
        free_bitmap(slot);
        slot = create_bitmap(32, 32);
        if (!slot) return;
        // Pixels of the mask colour are skipped when the pointer is drawn.
        clear_to_color(slot, bitmap_mask_color(slot));
        // Without "special.png" the pointer stays see-through rather than
        // missing, so nothing ever draws a null picture.
        if (special_pic && sx + 32 <= special_pic->w && sy + 32 <= special_pic->h)
            blit(special_pic, slot, sx, sy, 0, 0, 32, 32);
    };
    for (int i = 0; i < 8; ++i) {
        // Slot 0 is the cell at x 0 of the row at y 128, and slot 8 the one below it at y 206.
        // Slot 7 starts at x 224.
        cut(direction_pointers[i], 32 * i, 128);
        cut(direction_pointers[8 + i], 32 * i, 206);
    }
    cut(plain_pointers[0], 64, 160);
    cut(plain_pointers[1], 128, 160);
    cut(plain_pointers[2], 160, 160);
    // The earlier pointer picture was freed by cut, so mouse_sprite has to be set to the new one.
    mouse_sprite = plain_pointers[1];
}

// The numbers hold only for the colour depth in force now; after a change of depth they must be
// made again.
void Display::make_palette() {
    // Magenta is Allegro's mask colour in the depths above 8 bits, so areas filled with col_mask
    // are skipped by masked copies.
    col_mask = makecol(255, 0, 255);
    col_black = makecol(0, 0, 0);
    col_white = makecol(255, 255, 255);
    col_blue = makecol(0, 0, 254);
    col_red = makecol(254, 0, 0);
    col_green = makecol(0, 255, 0);
    col_dark_red = makecol(188, 0, 10);
    col_dark_blue = makecol(10, 0, 189);
    col_pale_blue = makecol(153, 204, 255);
    col_pale_yellow = makecol(255, 255, 153);
    col_brick = makecol(229, 101, 59);
    col_sky_blue = makecol(51, 153, 255);
    col_orange = makecol(255, 153, 51);
    col_grey = makecol(153, 153, 153);
    col_light_green = makecol(102, 255, 102);
    col_light_grey = makecol(221, 221, 221);
    col_teal = makecol(28, 187, 180);
    col_lilac = makecol(204, 153, 255);
    col_leaf_green = makecol(51, 153, 0);
    col_gold = makecol(255, 222, 0);
    auto rule_colour = [](const char* key) {
        int rgb[3] = {};
        // A missing or unreadable setting gives black, even if its first parts could be read.
        if (!read_rule_colour(common_cfg.get_string(key), rgb)) return makecol(0, 0, 0);
        return makecol(rgb[0], rgb[1], rgb[2]);
    };
    c1 = rule_colour("c1");
    c2 = rule_colour("c2");
    col_lime = makecol(141, 240, 0);
    col_violet = makecol(172, 66, 254);
    col_dark_grey = makecol(51, 51, 51);
    col_olive = makecol(55, 110, 19);
    col_purple = makecol(102, 0, 153);
    col_pale_lilac = makecol(209, 185, 255);
    col_periwinkle = makecol(170, 170, 255);
    col_yellow_green = makecol(204, 255, 0);
    col_orchid = makecol(192, 66, 254);
    col_tan = makecol(200, 164, 109);
}

// Codes without a case of their own, such as 13 to 15, show as white.
int Display::message_colour(int b) const {
    switch (b) {
        case 9: return col_yellow_green;
        case 10: return col_pale_lilac;
        case 11: return col_periwinkle;
        case 12: return col_light_grey;
        case 16: return col_white;
        case 17: return col_pale_yellow;
        case 18: return col_sky_blue;
        case 19: return col_red;
        case 20: return col_orange;
        case 21: return col_light_green;
        case 22: return col_lilac;
        case 23: return col_teal;
        case 24: return col_grey;
        case 25: return col_brick;
        case 26: return col_lime;
        case 27: return col_gold;
        case 28: return col_violet;
        case 29: return col_green;
        default: return col_white;
    }
}

// Carries out a pending request. Only the first run changes the mode; later ones just renew the
// switch behaviour. Returns set_mode's result, below 0 on failure, or 0 when there was nothing to
// set.
int Display::apply_gfx_mode() {
    if (!gfx_mode_pending || safe_mode) return 0;
    gfx_mode_pending = 0;
    int result = 0;
    if (!gfx_mode_set_once) result = set_mode(gfx_card, res_x, res_y);
    apply_switch_mode();
    gfx_mode_set_once = true;
    return result;
}

// Only marks the request and renews the switch behaviour; the mark is used up by the next
// apply_gfx_mode. A second request before that does nothing.
int Display::request_gfx_mode() {
    if (gfx_mode_pending != 1) {
        gfx_mode_pending = 1;
        apply_switch_mode();
    }
    return 0;
}

// The program keeps running in the background in both modes. Allegro drops the callbacks when the
// switch mode or the graphics mode changes, so they are registered after the switch mode, and this
// method runs after set_mode.
void Display::apply_switch_mode() {
    set_display_switch_mode(fullscreen ? SWITCH_BACKAMNESIA : SWITCH_BACKGROUND);
    set_display_switch_callback(SWITCH_IN, empty_switch_callback);
    set_display_switch_callback(SWITCH_OUT, empty_switch_callback);
}

// Returns 0 when a mode was set and 1 when both attempts failed, in which case the caller has to
// end the program.
int Display::toggle_fullscreen() {
    fullscreen = !fullscreen;
    if (set_mode(fullscreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED, res_x, res_y) <
        0) {
        platform_message("Error setting graphics mode, trying something safer.");
        if (set_mode(GFX_AUTODETECT, res_x, res_y) < 0) {
            // The callers end the game session and save the settings.
            platform_message("Unable to set a safe mode, quitting!");
            return 1;
        }
    }
    remove_border();
    apply_switch_mode();
    // Setting a mode replaces the screen bitmap, so the mouse must be attached to the new one.
    show_mouse(screen);
    gfx_card = fullscreen ? 1 : 2;
    return 0;
}

// Does nothing unless the setting is on. Failure is only logged, since the display works with a
// frame too.
void Display::remove_border() {
    if (!client_cfg.get_bool("remove_border")) return;
    if (!strip_window_frame(res_x, res_y)) writelog("remove_border: no window to change");
}

void Display::release_pictures() {
    free_bitmap(tile_sheet);
    free_bitmap(grey_tile_sheet);
    free_bitmap(overlay_sheet);
    free_bitmap(grey_overlay_sheet);
    free_bitmap(dark_tile);
    for (auto*& b : crosshair) free_bitmap(b);
    free_bitmap(back_buffer);
    free_bitmap(view_bmp);
    free_bitmap(side_bmp);
    free_bitmap(statbox_bmp);
    free_bitmap(minimap_bmp);
    free_bitmap(world_map_bmp);
    free_bitmap(input_bmp);
    free_bitmap(special_pic);
    free_bitmap(help_pic);
    free_bitmap(book_pic);
    free_bitmap(skin);
    free_title_images();
    for (auto*& b : direction_pointers) free_bitmap(b);
    for (auto*& b : plain_pointers) free_bitmap(b);
    free_card_pictures();
    // It pointed at one of the pointer pictures freed just above.
    mouse_sprite = nullptr;
    // The global font may lie inside one of the datafile objects, so it goes back to Allegro's own
    // before they are unloaded.
    if (builtin_font_) font = builtin_font_;
    for (auto*& f : font_files_) {
        if (f) unload_datafile_object(f);
        f = nullptr;
    }
    main_font = names_font = menu_font = runes_font = book_font = message_font = nullptr;
}

// The order matters: the mouse is hidden before its picture is freed, and pictures and fonts are
// released while Allegro is still running.
void Display::shutdown() {
    if (screen) show_mouse(nullptr);
    release_pictures();
    remove_keyboard();
    allegro_exit();
    allegro_started_ = false;
    // Back to the state of a display not yet set up.
    gfx_mode_set_once = false;
    // Any value but 0 lets the next init set a mode; 1 is kept for request_gfx_mode.
    gfx_mode_pending = -1;
    // Lets the next load_fonts record Allegro's font anew.
    builtin_font_ = nullptr;
}
