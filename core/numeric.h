#pragma once
// Small numeric helpers: dice, directions, game clock texts, experience levels.
// Random numbers come from the C rand(), seeded once at start-up.
#include <cstdint>
#include <string>

// The game clock in minutes of the game day, 0 to 1439 (advanced by the
// main loop's timers, set by the server's "t").
extern int world_time;

int roll_dice(int count, int sides);  // sum of count rolls of 1..sides; 0 for sides <= 0
int rand_below(int n);                // rand() % n when n > 1, else 0
float rand_fraction();                // (rand() % 1000) / 1000
int sign(int value);
bool is_vowel(char c);
bool flags_differ(int a, int b);      // their low bytes differ
float truncate_to_tenths(float value);
float float_abs(float value);
float int_power(float x, int n);      // by repeated squaring; 1 / x^|n| for n < 0
float distance(int x1, int y1, int x2, int y2);

// Compass direction from the first cell to the second (y grows southwards):
// 0 same cell, 1 north, 2 north-east, ... 8 north-west.
int direction_between(int x1, int y1, int x2, int y2);
// Direction sector 0 to 7 of an angle in radians.
int angle_to_sector(float angle);

bool file_exists(const std::string& path);
std::string mask_text(const std::string& text);  // one '*' per byte

int get_game_hour();    // world_time / 60
int get_game_minute();  // world_time % 60
std::string hunger_text(int food);
std::string mana_type_name(char type);  // 'e' energy, 'm' mana, 'r' rage

// The level reached with `experience` and the percent of the way to the
// next one. Thresholds are computed in 64 bits, so every input ends.
void xp_to_level(int experience, int& level, float& percent);
