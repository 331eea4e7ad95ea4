#pragma once
// The animated title scene of the home game: a strip of 19 by 5 map tiles
// and ten figures walking it, 52 moves a round.
#include <cstdint>

constexpr int TITLE_SCENE_MOVES = 52;
constexpr int TITLE_SCENE_FIGURES = 10;
constexpr int TITLE_SCENE_W = 19;
constexpr int TITLE_SCENE_H = 5;
constexpr int TITLE_HERO_CHOICES = 10;
constexpr int LARGE_FIGURE_CHOICES = 7;

// The hero is chosen afresh from these at every round.
extern const std::int32_t hero_codes[TITLE_HERO_CHOICES];
// The two large figures beside the panel.
extern const std::int32_t left_figure_codes[LARGE_FIGURE_CHOICES];
extern const std::int32_t right_figure_codes[LARGE_FIGURE_CHOICES];
// Map tile numbers, row 0 first.
extern const int title_scene_tiles[TITLE_SCENE_H][TITLE_SCENE_W];
// Object codes of the figures: 1 stands for the hero, 0 for a picture of
// the special sheet.
extern const std::int32_t title_scene_figures[TITLE_SCENE_FIGURES];

struct SceneCell {
    int x = 0, y = 0;  // (0, 0): the figure is not shown at this move
};
// The cell of figure f at move m; (0, 0) outside the tables.
SceneCell title_scene_cell(int figure, int move);
