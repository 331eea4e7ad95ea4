// The small layers over the play view: the status overlay, the fps line with
// the dungeon master's object list, and the aux box that client scripts
// write into. Their texts come from display/overlay_text.h.
#include <allegro.h>

#include "core/numeric.h"
#include "core/options.h"
#include "data/buffs.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/spells.h"
#include "display/display.h"
#include "display/overlay_text.h"
#include "display/screen.h"
#include "state/ids.h"
#include "state/interface_mode.h"
#include "state/player.h"
#include "state/session_globals.h"

namespace {

// Falls back to Allegro's built-in font, so text can be drawn before the game's fonts are loaded.
FONT* or_builtin(FONT* f) { return f ? f : font; }

// Asks display_world afresh at each call, so that pointer must be set before an overlay is drawn.
// Fields it doesn't fill keep their defaults.
OverlayState overlay_state() {
    OverlayState s;
    display_world->overlay_state(s);
    return s;
}

}  // namespace

// Stacks the lines down the left edge, 10 pixels each: the first line, then health states, then
// buffs. The queued spell is placed on its own.
void Display::draw_status_overlay(BITMAP* bitmap) {
    if (!bitmap) return;
    FONT* f = or_builtin(main_font);
    const OverlayState state = overlay_state();

    const std::string first = status_first_line(me.direction, PLAYER_LEVELS, xp_percent,
                                                level_up_ready, hunger_text(me.hunger), state);
    if (!first.empty()) textout_ex(bitmap, f, first.c_str(), 0, 0, col_white, -1);

    // Shared by both loops, so the buffs start right below the last health line, or at 10 when
    // there is none.
    int y = 10;
    for (const std::string& line : health_state_lines([](int i) { return me.get_health(i); })) {
        textout_ex(bitmap, f, line.c_str(), 0, y, col_white, -1);
        y += 10;
    }
    for (const std::string& line :
         buff_lines(me.buffs, [](int id) { return g_buffs.get_name(id); })) {
        textout_ex(bitmap, f, line.c_str(), 0, y, col_white, -1);
        y += 10;
    }

    if (!state.queued_spell.empty()) {
        const std::string text =
            "Queued Spell: " + spells.get_full_spell_name(state.queued_spell, false);
        // Centres the text on the screen less 232 pixels at the right: with res_x = 800 the middle
        // is x = 284.
        const int x = (res_x - 232) / 2 - text_length(f, text.c_str()) / 2;
        textout_ex(bitmap, f, text.c_str(), x, options.get(OPT_HOTBAR_TOP) ? 60 : 30,
                   col_gold, -1);
    }
}

void Display::draw_fps_line(BITMAP* bitmap) {
    if (!bitmap) return;
    // Talking to an NPC hides the object list as well as the fps line.
    if (display_world->in_npc_talk()) return;
    FONT* f = or_builtin(names_font);

    if (show_fps) {
        const OverlayState state = overlay_state();
        FpsFigures fig;
        fig.fps = fps;
        // Without me.dm the line shows only the fps, so the other figures are left at 0.
        if (me.dm) {
            const bool hw = (gfx_capabilities & GFX_HW_CURSOR) != 0;
            fig.hw_cursor_caps = hw ? 4 : 0;
            fig.ping = ping;
            fig.bytes_in = state.bytes_in;
            fig.bytes_out = state.bytes_out;
            // The list carries no count here, so it is walked to the end at each drawing.
            for (const ItemNode* n = g_objects.head; n; n = n->next) ++fig.objects;
            fig.x = me.x;
            fig.y = me.y;
            fig.level = me.map_level;
            fig.delay = me.get_delay(false, 0.0f);
            fig.weapon_delay = me.get_weapon_delay();
            fig.cell_dx = mouse_cell_dx();
            fig.cell_dy = mouse_cell_dy();
            fig.angle = state.mouse_angle;
            fig.hw_cursor = hw ? 1 : 0;
            fig.mouse_x = mouse_x;
            fig.mouse_y = mouse_y;
        }
        const std::string text = fps_line_text(fig, me.dm);
        textout_right_ex(bitmap, f, text.c_str(), play_w, 0, col_white, col_black);
    }

    // Independent of show_fps: the list can be shown without the line above it.
    if (me.dm && show_object_list) {
        // Every buff takes one line of the status overlay, so their number moves the list down by
        // as much.
        const int buffs = static_cast<int>(me.buffs.size());
        int k = 0;
        for (const ItemNode* n = g_objects.head; n; n = n->next, ++k) {
            // Negative ids are named by their item, the others through g_ids. A node without a
            // name still gets a word, so the line keeps its shape.
            std::string name = n->id < 0 ? wl.get_full_name(n->item) : g_ids.get_name(n->id);
            if (name.empty()) name = "mob";
            const std::string line =
                object_list_line(n->id, n->item.str(false), name, n->x, n->y, n->b,
                                 g_ids.get_right_hand(n->id).str(false),
                                 g_ids.get_left_hand(n->id).str(false));
            const int y = object_list_y(buffs, k);
            // y grows with k, so once one line is too low all later ones are too.
            if (y >= bitmap->h) break;  // the rest would fall below the picture
            textout_right_ex(bitmap, f, line.c_str(), play_w, y, col_white, -1);
        }
    }
}

int Display::auxbox_get_width() const { return auxbox_width_for(res_x, play_w); }

int Display::auxbox_get_height() const { return auxbox_height_for(res_y); }

// A line number outside the box's present height is ignored. The vector grows only as far as
// needed, and lines skipped on the way are empty.
void Display::auxbox_set_line(int n, const std::string& text) {
    if (n < 0 || n >= auxbox_get_height()) return;
    if (auxbox_lines.size() <= static_cast<std::size_t>(n))
        auxbox_lines.resize(static_cast<std::size_t>(n) + 1);
    auxbox_lines[static_cast<std::size_t>(n)] = text;
}

void Display::auxbox_clear() {
    // Sizes the vector to the present height as well as emptying it.
    auxbox_lines.assign(static_cast<std::size_t>(auxbox_get_height()), std::string());
}

// Draws each line character by character, because the colour can change within a line.
void Display::draw_auxbox(BITMAP* bitmap) {
    if (!bitmap) return;
    // The inventory list shows its chosen card here instead of the lines.
    if (curr_display == VIEW_INV && listed_card.code != 0) {
        draw_card(wl.get_name(listed_card), bitmap, play_w + 9, 454, true);
        return;
    }
    AuxColour colour;  // white at the start of every frame
    const int height = auxbox_get_height();
    // Both limits are needed: the vector may hold fewer lines than the box, or more if the height
    // has shrunk since they were set.
    for (int i = 0; i < height && i < static_cast<int>(auxbox_lines.size()); ++i) {
        // 454 is the same top that auxbox_height_for subtracts, so the two must change together.
        const int y = 454 + 10 * i;
        // A one-character string; the second byte stays 0 as its end.
        char one[2] = {0, 0};
        // The colour is passed by reference, so a code on one line still holds on the next, and
        // the lines must be read from top to bottom.
        for (const AuxGlyph& g : auxbox_glyphs(auxbox_lines[static_cast<std::size_t>(i)], colour)) {
            one[0] = g.ch;
            // Uses the built-in font, whose characters are 8 pixels wide like the pen steps of
            // auxbox_glyphs.
            textout_ex(bitmap, font, one, play_w + 9 + g.pen, y,
                       makecol(g.colour.r, g.colour.g, g.colour.b), -1);
        }
    }
}
