#pragma once
// The play view's per-frame grids and the rules that fill them: the light
// reaching each view cell, which cells are seen, which stop sight, what the
// view draws in each cell. Plain code over an abstract world, so the rules
// run without pictures.
//
// View cell (cx, cy) shows map cell (px - radius + cx, py - radius + cy);
// the player stands in view cell (radius, radius).
#include <cstdint>
#include <string>

#include "data/item.h"
#include "state/health_state.h"

class CMap;
class ItemList;

// Grids are sized for the largest view radius.
constexpr int VIEW_MAX_RADIUS = 15;
constexpr int VIEW_GRID_SIDE = 2 * VIEW_MAX_RADIUS + 1;

// Item code of a view cell without an object.
constexpr std::uint32_t VIEW_NO_ITEM = 0xffffffffu;

struct CellInfo {
    int id = -1;
    int health = -1;  // percent; the quantity for plain items
    int align = 'n';
};

// What the objects pass draws in one view cell.
struct ViewCell {
    int frame = 0;
    bool grey = false;   // the player is dead
    bool ghost = false;  // drawn translucent
    Item item{VIEW_NO_ITEM};
    bool large = false;  // covers two by two cells
    Item spare1, spare2;
    std::int16_t facing = 0;
};

// How the terrain pass shows a view cell.
enum CellShow : std::uint8_t {
    SHOW_BLACK = 0,       // not seen, or hidden behind walls
    SHOW_REMEMBERED = 1,  // hidden, but on the automap: grey
    SHOW_SEEN = 2,
};

// The player as one frame sees it.
struct ViewPlayer {
    int x = 0, y = 0, level = 0;
    int hp = 0, hp_max = 0;
    int mana = 0, mana_max = 0;
    int rage = 0;
    int sight = 0;  // Player::get_sight
    bool xray = false;
    bool infravision = false;
    bool pvp = false;      // may fight other players
    bool visible = true;   // Sentient::is_visible
    bool large = false;
    int direction = 0;
    int nudge_x = 0, nudge_y = 0;
    int draw_code = 0;     // Player::get_draw_code
    int combat_cooloff = 0;
    float meditation_skill = 0;
    Item weapon, shield;
    std::int16_t health[MAXHEALTHNUMS] = {};

    int state(int n) const { return is_healthnum(n) ? health[n] : 0; }
};

// The world around the player, as the play view reads it: the map level,
// the objects on its cells and the automap.
class ViewWorld {
public:
    virtual ~ViewWorld() = default;
    virtual const CMap& map() const = 0;
    virtual Item item(int x, int y) const = 0;  // code VIEW_NO_ITEM: nothing
    virtual int id(int x, int y) const = 0;
    virtual int health(int x, int y) const = 0;
    virtual int align(int x, int y) const = 0;
    virtual int facing(int x, int y) const = 0;
    virtual int light(int x, int y) const = 0;  // -2: a ghost
    virtual int frame(int x, int y) const = 0;
    virtual int flags(int x, int y) const = 0;  // status bits
    virtual std::string flag_letters(int x, int y) const = 0;
    virtual bool is_map_object(int x, int y) const = 0;
    virtual bool is_large(int x, int y) const = 0;
    virtual void animate(int x, int y) = 0;
    // The automap of the level (map cells 0..249).
    virtual bool remembered(int x, int y) const = 0;
    virtual void remember(int x, int y, int tile) = 0;
};

// The frame's lighting conditions.
struct ViewRules {
    int radius = 10;
    bool lit = false;          // daylight or x-ray sight
    bool daylight_event = false;
    bool old_lighting = false;
    bool grey_areas = true;    // hidden cells on the automap are drawn grey
    int sight = 0;             // the player's sight for this frame
    bool animate_tick = false; // objects advance their animations
};

// Who the frame may offer as a target (target kind 0 all, 1 good, 2 evil,
// 3 party) and the current target, whose cell is followed.
struct TargetPick {
    int kind = 0;
    bool pvp = false;
    ItemList* list = nullptr;  // null: no target list is filled
    int current_id = -1;
    int current_x = 0, current_y = 0;
};

class ViewGrids {
public:
    int radius = 0;
    int light[VIEW_GRID_SIDE][VIEW_GRID_SIDE];
    int seen[VIEW_GRID_SIDE][VIEW_GRID_SIDE];
    int block[VIEW_GRID_SIDE][VIEW_GRID_SIDE];
    CellInfo info[VIEW_GRID_SIDE][VIEW_GRID_SIDE];
    ViewCell cells[VIEW_GRID_SIDE][VIEW_GRID_SIDE];
    std::uint8_t show[VIEW_GRID_SIDE][VIEW_GRID_SIDE];
    std::uint16_t tile[VIEW_GRID_SIDE][VIEW_GRID_SIDE];    // map tile drawn
    bool in_region[VIEW_GRID_SIDE][VIEW_GRID_SIDE];        // the player's region
    bool dimmed[VIEW_GRID_SIDE][VIEW_GRID_SIDE];           // remembered at night

    ViewGrids();

    int side() const { return 2 * radius + 1; }
    bool inside(int cx, int cy) const { return cx >= 0 && cy >= 0 && cx < side() && cy < side(); }
    // Bounded reads: a cell outside the view answers dark, unseen, open.
    int light_at(int cx, int cy) const;
    bool seen_at(int cx, int cy) const;
    int block_at(int cx, int cy) const;

    // Resets the cells in use for a view of the radius (clamped to 1..15).
    void reset(int new_radius, bool lit);
};

// The level counts as lit at hours 6 to 20 on a level with daylight, and
// always with x-ray sight.
bool level_is_lit(int vis, int hour, bool xray);

// The player's sight for the frame: dawn and dusk and the moon add to it.
int frame_sight(int sight, int vis, int hour, int minute, int moon_phase, int radius);

// The old-lighting disc of radius L (2, 3 or 4): (2L + 1)^2 values, row by
// row; null for other radii.
const std::uint8_t* old_light_mask(int radius);

// The light of the cells: every light source within the view spreads light
// around it, falling off with distance.
void light_pass(ViewGrids& g, const ViewWorld& w, const ViewPlayer& p, const ViewRules& r);

// Walks the rings around the player and decides for every view cell whether
// it is seen, remembered or black, which cells stop sight, and what objects
// stand where. Targets found on the way go to pick.list.
void visibility_walk(ViewGrids& g, ViewWorld& w, const ViewPlayer& p, const ViewRules& r,
                     TargetPick& pick);

// Whether a creature of id and alignment may be offered as a target.
bool target_qualifies(int kind, bool pvp, int id, int align);
