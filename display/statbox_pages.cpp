// The side panel's other pages and the list of creatures in view. Until
// they are written the pages show the panel's empty background, and the
// main page lists no creatures.
#include <allegro.h>

#include "display/display.h"

void Display::draw_perks_page(BITMAP* target) {
    clear_statbox();
    show_statbox(target);
}

void Display::draw_skills_page(BITMAP* target) {
    clear_statbox();
    show_statbox(target);
}

void Display::draw_spells_page(BITMAP* target) {
    clear_statbox();
    show_statbox(target);
}

void Display::draw_keybinds_page(int /*sub_page*/, BITMAP* target) {
    clear_statbox();
    show_statbox(target);
}

void Display::draw_creature_list(int /*first_line*/, int /*most*/) {}
