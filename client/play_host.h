#pragma once
// What the play input needs from the display and the sound system beyond
// the client host: the crosshair, the object drawn under the pointer, the
// view's smooth scrolling, the side panel's pages, the help viewer, the
// held context item and simulated key presses. The defaults reach what is
// written already and otherwise do nothing; tests install their own.
#include <string>

#include "data/item.h"

class PlayHost {
public:
    virtual ~PlayHost() = default;

    // ---- the crosshair and the target ----
    virtual bool crosshair_on();
    virtual void set_crosshair(bool on);
    // Shows the current target's name and health.
    virtual void show_target() {}
    // The id of the object drawn under the pointer, -1 when none.
    virtual int object_under_pointer();

    // ---- the view and the panels ----
    // A step of (dx, dy) cells just made: the view slides over the tile size
    // when `smooth` is set.
    virtual void scroll_view(int dx, int dy, bool smooth);
    // The view stops sliding at once.
    virtual void stop_scroll();
    // The next side-panel page (the previous one with `back`), or page 0.
    virtual void turn_stat_page(bool back);
    virtual void first_stat_page();
    // The minimap switches between its two sizes.
    virtual void toggle_minimap_size();
    // The help viewer from its first line.
    virtual void open_help();
    // The item picked for a context action; code 0 when none.
    virtual Item context_item();

    // ---- the selection list ----
    // Each builder fills selection_list and answers how many entries it
    // added: the items of a list kind (0 every carried item, 4 every banked
    // one; with `by_weight` heaviest first), the equipment that can be
    // readied, the known spells and abilities. Not written yet: nothing.
    virtual int build_item_list(int /*kind*/, bool /*by_weight*/) { return 0; }
    virtual int build_ready_list() { return 0; }
    virtual int build_ability_list() { return 0; }
    // The title shown above the list.
    virtual void set_list_title(const std::string& /*title*/) {}
    // Shows selection_list in a statbox mode and hands it the opening key:
    // true when the list took it (it now waits for a choice).
    virtual bool open_list(int /*statbox_mode*/) { return false; }
    // The reorder steps of the inventory view are forgotten.
    virtual void clear_list_moves() {}

    // ---- keys ----
    // Puts a key code into the keyboard buffer as if it had been typed.
    virtual void simulate_keypress(int key_code);
};

// The host the play input uses (never null).
extern PlayHost* play_host;
extern PlayHost default_play_host;
