#pragma once
// What the hotbar's buttons show: plain functions over the player's binds,
// the spell table and the client settings, no pictures.

#include <string>
#include <vector>

#include "data/item.h"

class Widget;

// Whether the point lies on the button as it is drawn. The screen layout
// places the first buttons of a full command hotbar on a narrow screen left
// of the screen's edge; read as counting from the right edge, as a widget's
// own point test would, they would answer for a spot in the side panel.
bool hotbar_button_contains(const Widget& button, int px, int py);

// Buttons shown: 16 with the command hotbar, else 8.
int hotbar_button_count(bool command_hotbar);

// The text cut into lines of 4 characters, at most 4 lines.
std::vector<std::string> hotbar_text_lines(const std::string& text);

// The name a command button shows for the action in its setting: the key
// bindings' name of the actions 8 to 30 (those after the directions), ""
// for anything else.
std::string hotbar_command_name(int action);

// The action number in the client setting of command button key (0 to 7,
// read as "hotbar8" to "hotbar15"); 0 for any other key.
int hotbar_command_action(int key);

// What a button of key slot key shows.
enum class HotbarShows { NOTHING, COMMAND, SPELL, ITEM };
struct HotbarContent {
    HotbarShows shows = HotbarShows::NOTHING;
    std::string spell_text;  // the bound spell's letters (SPELL)
    int spell_id = -1;       // (SPELL)
    Item item{0};            // the bound item (ITEM)
};
// For the F-key slots 10 to 17 the bound spell wins over the bound item; a
// spell text of "" or "invalid" counts as none.
HotbarContent hotbar_button_content(int key);

// The lines a spell button writes: the first 4 letters of the power word of
// each of its first 4 letters for a spell cast with words, else its name in
// lines of 4.
std::vector<std::string> hotbar_spell_lines(const HotbarContent& content);

// The tooltip's name for the button's slot: the spell's name (with its
// power words in brackets for a spell cast with words), else the bound
// item's full name, else "".
std::string hotbar_tooltip_name(int key);

// The modifier combination that casts from the slot ("SHIFT" for 10 ...
// "CTRL+RMB" for 17); "" for other slots.
const char* hotbar_modifier_text(int key);
