#pragma once
// What the play input needs from the display and the sound system beyond
// the client host: the crosshair, the object drawn under the pointer, the
// view's smooth scrolling, the side panel's pages, the help viewer, the
// held context item, the selection list and simulated key presses. The
// program's own host (GamePlayHost) performs each; tests install their own.
#include <string>

#include "data/item.h"

class PlayHost {
public:
    virtual ~PlayHost() = default;

    // ---- the crosshair and the target ----
    virtual bool crosshair_on() = 0;
    virtual void set_crosshair(bool on) = 0;
    // Shows the current target's name and health.
    virtual void show_target() = 0;
    // The id of the object drawn under the pointer, -1 when none.
    virtual int object_under_pointer() = 0;

    // ---- the view and the panels ----
    // A step of (dx, dy) cells just made: the view slides over the tile size
    // when `smooth` is set.
    virtual void scroll_view(int dx, int dy, bool smooth) = 0;
    // The view stops sliding at once.
    virtual void stop_scroll() = 0;
    // The next side-panel page (the previous one with `back`), or page 0.
    virtual void turn_stat_page(bool back) = 0;
    virtual void first_stat_page() = 0;
    // The minimap switches between its two sizes.
    virtual void toggle_minimap_size() = 0;
    // The help viewer from its first line.
    virtual void open_help() = 0;
    // The item picked for a context action; code 0 when none.
    virtual Item context_item() = 0;

    // ---- the selection list ----
    // Each builder fills selection_list and answers how many entries it
    // added: the items of a list kind (0 every carried item, 4 every banked
    // one; with `by_weight` heaviest first), the equipment that can be
    // readied, the known spells and abilities.
    virtual int build_item_list(int kind, bool by_weight) = 0;
    virtual int build_ready_list() = 0;
    virtual int build_ability_list() = 0;
    // The title shown above the list.
    virtual void set_list_title(const std::string& title) = 0;
    // Shows selection_list in a statbox mode and hands it the opening key:
    // true when the list took it (it now waits for a choice).
    virtual bool open_list(int statbox_mode) = 0;
    // The reorder steps of the inventory view are forgotten.
    virtual void clear_list_moves() = 0;

    // ---- keys ----
    // Puts a key code into the keyboard buffer as if it had been typed.
    virtual void simulate_keypress(int key_code) = 0;
};

// The program's play host, over the display `d` and the keyboard.
class GamePlayHost : public PlayHost {
public:
    bool crosshair_on() override;
    void set_crosshair(bool on) override;
    void show_target() override;
    int object_under_pointer() override;
    void scroll_view(int dx, int dy, bool smooth) override;
    void stop_scroll() override;
    void turn_stat_page(bool back) override;
    void first_stat_page() override;
    void toggle_minimap_size() override;
    void open_help() override;
    Item context_item() override;
    int build_item_list(int kind, bool by_weight) override;
    int build_ready_list() override;
    int build_ability_list() override;
    void set_list_title(const std::string& title) override;
    bool open_list(int statbox_mode) override;
    void clear_list_moves() override;
    void simulate_keypress(int key_code) override;

    // The title of the list asked for last.
    std::string list_title;
};

// The host the play input uses (never null).
extern PlayHost* play_host;
extern GamePlayHost default_play_host;
