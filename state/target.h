#pragma once
#include "data/item_list.h"

// The candidates are the nodes of `target_list` (data/item_list.h): the
// creatures the view drew last that can be targeted, in drawing order, with
// their ids and cells.

// The current target: its object id (-1 none) and the cell it had when it was
// chosen or last confirmed, held in one node.
extern ItemNode current_target;
extern int& curr_target_id;
extern int& curr_target_x;
extern int& curr_target_y;

// A locked target is preferred while it is near; -1 locks on whatever comes
// first.
extern bool target_locked;
extern int locked_target_id;

// Farthest a creature may stand from the player, in x and in y, to stay or
// become the target without being drawn.
constexpr int TARGET_NEAR = 7;

void select_first_target();
void select_next_target();
void select_previous_target();
void select_target_by_id(int id);
void confirm_target();
