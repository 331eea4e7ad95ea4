#include "state/map_object_grid.h"

#include <algorithm>

#include "core/options.h"
#include "core/trace.h"
#include "data/item_data.h"
#include "data/item_list.h"
#include "data/tiles.h"
#include "state/cmap.h"
#include "state/session_globals.h"
#include "state/player.h"
#include "state/world_random.h"
#include "state/world_sound.h"

namespace {

// Option switch of the background sounds.

// Sight range from an object to the player for its light to count.
constexpr int LIGHT_SIGHT_RANGE = 9;

// A node light that means "no light at all", not "ask the item data".
constexpr int LIGHT_NONE = -2;

constexpr float AMBIENT_MIN_FACTOR = 0.1f;

}  // namespace

// A fresh cell is a cleared one: nothing is touched yet.
MapObjectGrid::MapObjectGrid()
    : light_(OBJECT_GRID_CELLS, 0), cells_(OBJECT_GRID_CELLS), is_touched_(OBJECT_GRID_CELLS, 0) {}

int MapObjectGrid::index_of(int x, int y) const {
    if (cmap.type == MAPTYPE_WRAPPING) cmap.wrap_x(x);
    // Each coordinate on its own: a flat index alone would let x = 300 land
    // on the next row.
    if (x < 0 || y < 0 || x >= OBJECT_GRID_SIDE || y >= OBJECT_GRID_SIDE) return -1;
    return y * OBJECT_GRID_SIDE + x;
}

Item MapObjectGrid::get_item(int x, int y) const {
    int i = index_of(x, y);
    return i < 0 ? Item(NO_ITEM_CODE) : cells_[i].item;
}

int MapObjectGrid::get_id(int x, int y) const {
    int i = index_of(x, y);
    return i < 0 ? -1 : cells_[i].id;
}

int MapObjectGrid::get_align(int x, int y) const {
    int i = index_of(x, y);
    return i < 0 ? 'n' : cells_[i].align;
}

int MapObjectGrid::get_health(int x, int y) const {
    int i = index_of(x, y);
    return i < 0 ? -1 : cells_[i].health;
}

int MapObjectGrid::get_dir(int x, int y) const {
    int i = index_of(x, y);
    return i < 0 ? 0 : cells_[i].facing;
}

int MapObjectGrid::get_light(int x, int y) const {
    int i = index_of(x, y);
    return i < 0 ? 0 : light_[i];
}

int MapObjectGrid::get_frame(int x, int y) const {
    int i = index_of(x, y);
    if (i < 0) return 0;
    const int frames = tiledata.get_tile(get_base_code(cells_[i].item)).frames;
    if (frames <= 0) return 0;
    const int frame = cells_[i].frame % frames;
    return frame < 0 ? frame + frames : frame;
}

int MapObjectGrid::get_flags(int x, int y) const {
    int i = index_of(x, y);
    if (i < 0 || cells_[i].id < 0) return 0;
    return cells_[i].status;
}

std::string MapObjectGrid::get_flag_letters(int x, int y) const {
    const int flags = get_flags(x, y);
    std::string letters;
    for (int bit = 0; bit < STATUS_LETTER_COUNT; ++bit)
        if (flags & (1 << bit)) letters += STATUS_LETTERS[bit];
    return letters;
}

bool MapObjectGrid::is_map_object(int x, int y) const {
    int i = index_of(x, y);
    return i >= 0 && cells_[i].item.code != NO_ITEM_CODE && cells_[i].map_object;
}

bool MapObjectGrid::is_large(int x, int y) const {
    int i = index_of(x, y);
    return i >= 0 && cells_[i].item.code != NO_ITEM_CODE && cells_[i].large;
}

void MapObjectGrid::animate(int x, int y) {
    int i = index_of(x, y);
    if (i < 0) return;
    MapObjectCell& cell = cells_[i];
    if (!is_item_code(cell.item) && (get_modifier(cell.item) & 0x10)) return;
    const TileInfo& info = tiledata.get_tile(get_base_code(cell.item));
    if (info.frames <= 1) return;
    if (info.frame_mode == 'r') {
        cell.frame = world_random().below(info.frames);
    } else {
        cell.frame = cell.frame + 1 >= info.frames ? 0 : cell.frame + 1;
    }
}

void MapObjectGrid::put_map_object(const Item& item, int x, int y) {
    if (x < 0 || y < 0 || x >= OBJECT_GRID_SIDE || y >= OBJECT_GRID_SIDE) return;
    const int i = y * OBJECT_GRID_SIDE + x;
    touch(i);
    MapObjectCell& cell = cells_[i];
    cell.item = item;
    cell.id = -1;
    cell.health = 0;
    cell.align = 'n';
    cell.map_object = true;
    cell.large = false;
    light_[i] = wl.get_light(item);
}

void MapObjectGrid::touch(int i) {
    if (is_touched_[i]) return;
    is_touched_[i] = 1;
    touched_.push_back(i);
}

void MapObjectGrid::clear_cell(int i) {
    MapObjectCell& cell = cells_[i];
    // Copied from one kept empty item: no item built and freed per cell, and
    // the cell's text keeps its buffer.
    static const Item empty(NO_ITEM_CODE);
    cell.item = empty;
    cell.id = -1;
    light_[i] = 0;
    // Nothing of what stood here may show again; only the animation counter
    // runs on.
    cell.health = -1;
    cell.align = 'n';
    cell.map_object = false;
    cell.large = false;
    cell.status = 0;
    cell.facing = 0;
}

void MapObjectGrid::clear(bool all) {
    if (all) {
        for (int i : touched_) {
            clear_cell(i);
            is_touched_[i] = 0;
        }
        touched_.clear();
    } else {
        // Only the server's objects are not from the level file, and only
        // copy_obj_list puts them in: clearing the cells it filled is enough.
        for (int i : copied_)
            if (!cells_[i].map_object) clear_cell(i);
    }
    copied_.clear();
}

void MapObjectGrid::copy_obj_list() {
    TraceScope scope("copy obj list", true);
    clear(false);
    for (const ItemNode* node = g_objects.head; node; node = node->next) {
        if (node->x < 0 || node->y < 0 || node->x >= OBJECT_GRID_SIDE || node->y >= OBJECT_GRID_SIDE)
            continue;
        const int i = node->y * OBJECT_GRID_SIDE + node->x;
        MapObjectCell& cell = cells_[i];
        if (node->id < 0 && cell.id >= 0) continue;  // an item never hides a creature
        copied_.push_back(i);
        touch(i);
        cell.item = node->item;
        cell.id = node->id;
        cell.health = node->health;
        cell.align = node->alignment;
        cell.large = node->large;
        cell.status = node->price;
        cell.facing = static_cast<std::uint16_t>(node->b);
        cell.map_object = false;
        int light = 0;
        if (in_level &&
            cmap.can_see_with_LOS(node->x, node->y, me.x, me.y, LIGHT_SIGHT_RANGE, false)) {
            light = node->quantity;
            if (light < 1 && light != LIGHT_NONE) light = wl.get_light(node->item);
            if (light == LIGHT_NONE) light = 0;
        }
        light_[i] = light;
        if (trace_enabled)
            TraceScope::log(scope, "%s at %d %d copied", node->item.str().c_str(), node->x, node->y);
    }
}

void MapObjectGrid::update_ambient_sound() {
    if (!sound_) return;
    float best = 0.0f;
    int best_event = -1;
    if (options.get(OPT_BACKGROUND_SOUNDS)) {
        // Only written cells can hold an object: walking them in index order
        // finds what a walk over the whole grid finds, in the same order.
        std::sort(touched_.begin(), touched_.end());
        for (int i : touched_) {
            const Item& item = cells_[i].item;
            if (item.code == NO_ITEM_CODE) continue;
            int event;
            switch (get_base_code(item)) {
                case BASE_CLOCK: event = AMBIENT_EVENT_CLOCK; break;
                case BASE_WATERFALL: event = AMBIENT_EVENT_WATERFALL; break;
                case BASE_FOUNTAIN: event = AMBIENT_EVENT_FOUNTAIN; break;
                default: continue;
            }
            const float factor = sound_->volume_by_distance(me.x, me.y, i % OBJECT_GRID_SIDE,
                                                            i / OBJECT_GRID_SIDE);
            if (best_event < 0 || factor > best) {
                best = factor;
                best_event = event;
            }
        }
    }
    if (best_event < 0 || best < AMBIENT_MIN_FACTOR) {
        sound_->stop_ambient();
        sound_->ambient_event = -1;
        sound_->ambient_factor = -1.0f;
        return;
    }
    if (best == sound_->ambient_factor) return;
    if (best_event != sound_->ambient_event) {
        if (sound_->ambient_event >= 0) sound_->stop_loop(sound_->ambient_event);
        // The stopped loop is gone: its factor must not hold back a restart.
        sound_->ambient_event = -1;
        sound_->ambient_factor = -1.0f;
        sound_->play_scaled(best_event, best);
    } else {
        sound_->adjust_loop(best_event, best);
    }
    sound_->ambient_event = best_event;
    sound_->ambient_factor = best;
}
