#pragma once
// The keyboard as Allegro reports it: the three modifier tests and the names
// of the scancodes, which the client hands to the key map at start-up.
#include <string>

// How each modifier test reads the keyboard, copied at start-up from the
// settings old_shift_func, old_ctrl_func and old_alt_func: when set, the
// test reads Allegro's key_shifts flags, otherwise the key[] array.
extern bool old_shift_func;
extern bool old_ctrl_func;
extern bool old_alt_func;

bool shift_pressed();
bool ctrl_pressed();
bool alt_pressed();

// Allegro's name of a scancode ("" outside its range).
std::string scancode_name(int scancode);

// Makes scancode_name the key map's source of key names.
void install_key_names();
