/*
 * Keeps the current target's id and cell in step with the creatures drawn last. Selection normally
 * walks target_list; g_fov is asked only about a locked or current target that was not drawn.
 * confirm_target tests the present choice and falls back to select_first_target, which is where
 * the lock is applied.
 */
#include "state/target.h"

#include <cstdlib>

#include "core/trace.h"
#include "state/fov_list.h"
#include "state/player.h"

namespace {

void choose(const ItemNode& node) {
    curr_target_id = node.id;
    curr_target_x = node.x;
    curr_target_y = node.y;
}

bool near_player(int x, int y) {
    // Widened before subtracting so that distant coordinates cannot overflow an int.
    return std::llabs(static_cast<long long>(x) - me.x) <= TARGET_NEAR &&
           std::llabs(static_cast<long long>(y) - me.y) <= TARGET_NEAR;
}

}  // namespace

void select_first_target() {
    const ItemNode* node = target_list.head;
    if (!node) {
        curr_target_id = -1;
        return;
    }
    // Without a lock this stops at the head. With one it chooses each node in turn until the
    // locked creature or the end of the list, so afterwards node tells whether the locked one was
    // found.
    for (;;) {
        choose(*node);
        if (!node->next) break;
        if (!target_locked || locked_target_id == -1) break;
        if (node->id == locked_target_id) break;
        node = node->next;
    }
    if (target_locked && locked_target_id != -1 && node->id != locked_target_id) {
        // The locked creature was not drawn; it still counts while it is near.
        curr_target_id = -1;
        const FovEntry* e = g_fov.get(locked_target_id);
        if (e && near_player(e->x, e->y)) {
            curr_target_id = e->id;
            curr_target_x = e->x;
            curr_target_y = e->y;
        }
    }
}

void select_next_target() {
    const ItemNode* current = target_list.find_by_id(curr_target_id);
    // Past the last node, or when the current target is not listed, selection restarts and the
    // lock applies again.
    if (!current || !current->next) {
        select_first_target();
        return;
    }
    choose(*current->next);
}

void select_previous_target() {
    // last() is dereferenced below, so an empty list must leave here; the target then stays
    // unchanged.
    if (!target_list.head) return;
    const ItemNode* current = target_list.find_by_id(curr_target_id);
    if (!current || !current->prev) {
        choose(*target_list.last());
        return;
    }
    choose(*current->prev);
}

void select_target_by_id(int id) {
    const ItemNode* node = target_list.find_by_id(id);
    // An id that is not among the candidates leaves the current target alone.
    if (node) choose(*node);
}

void confirm_target() {
    TraceScope scope("confirm target", true);
    TraceScope::log(scope, "curr id=%d x=%d y=%d", curr_target_id, curr_target_x, curr_target_y);
    if (curr_target_id < 0) {
        TraceScope::log(scope, "no prev target, getting new target anyway");
        select_first_target();
        return;
    }
    if (target_list.has_id(curr_target_id)) return;
    TraceScope::log(scope, "target lost, getting new target");
    const FovEntry* e = g_fov.get(curr_target_id);
    if (!e) {
        select_first_target();
        return;
    }
    curr_target_x = e->x;
    curr_target_y = e->y;
    // With the player at x 10, an undrawn target at x 17 is kept and one at x 18 is replaced.
    if (e->map_level != me.map_level || !near_player(e->x, e->y)) select_first_target();
}
