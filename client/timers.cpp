// The client object's clocks: the reset at the start of a game session, the
// cooldowns and periodic jobs, the frame pacing and the per-second counters.
#include <cmath>

#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "core/config_file.h"
#include "core/numeric.h"
#include "core/options.h"
#include "data/item_list.h"
#include "display/display.h"
#include "net/socket.h"
#include "platform/clock.h"
#include "session/play_state.h"
#include "session/session_globals.h"
#include "state/cmap.h"
#include "state/effects.h"
#include "state/health_state.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/target.h"

namespace {

// Tiles that slow a walker down, and by how much.
constexpr unsigned TILE_SLOW_A = 47;
constexpr unsigned TILE_VERY_SLOW_A = 64;
constexpr unsigned TILE_SLOW_B = 44;
constexpr unsigned TILE_VERY_SLOW_B = 43;

// Base codes of the items that show the time and the position.
constexpr int CLOCK_BASE = 318;
constexpr int POSITION_BASE = 263;

// In milliseconds; it replaces the usual wait of several cooldowns when the turn_based setting is
// on.
constexpr int TURN_BASED_PERIOD = 100;

// True (and the stamp restarted) once more than `period` ms have passed.
bool period_passed(std::int64_t& stamp, std::int64_t period, std::int64_t now) {
    // Exactly `period` ms is not enough. The stamp moves to now and not by one period, so after a
    // long pause a job runs once and the missed runs are not made up.
    if (now - stamp <= period) return false;
    stamp = now;
    return true;
}

// Only ever sets ready; clearing it and restarting the stamp is left to the code that uses the
// cooldown. With a period of 250 it becomes ready at 251 ms.
void rearm(Cooldown& c, std::int64_t period, std::int64_t now) {
    if (!c.ready && now - c.stamp > period) c.ready = true;
}

void step_toward_zero(std::int16_t& v) {
    if (v > 0) --v;
    else if (v < 0) ++v;
}

}  // namespace

// The tile is tested before the water, so a listed tile keeps its own 1.5 or 2.0 even in deep
// water, and piloting lifts only the water penalty.
double terrain_factor(unsigned tile, bool deep_water, bool piloting) {
    switch (tile) {
    case TILE_SLOW_A: return 1.5;
    case TILE_VERY_SLOW_A: return 2.0;
    case TILE_SLOW_B: return 1.5;
    case TILE_VERY_SLOW_B: return 2.0;
    default: break;
    }
    if (deep_water && !piloting) return 2.5;
    return 1.0;
}

// Update_timers and draw_frame both use this, which keeps the scroll in step with the move
// cooldown. The product is cut to whole milliseconds: 333 * 1.5 = 499.5 gives 499.
int GameClient::move_period() const {
    const int delay = me.get_delay(false, items.total_weight);
    if (me.is_dm() || me.hp <= 0 || me.get_health(HN_MOUNTED) != 0) return delay;
    const double factor = terrain_factor(cmap.get_tile(me.x, me.y), cmap.is_deep_water(me.x, me.y),
                                         me.get_health(HN_PILOT) != 0);
    return static_cast<int>(delay * factor);
}

void GameClient::reset_session() {
    selected_item = Item();
    remembered_item = Item();
    selected_text.clear();
    remembered_text.clear();
    trade_id = -1;
    trade_container = 0;
    trade_letter = 0;
    trade_balance = 0;
    price_entry = false;
    talk_npc_id = -1;
    input_line.clear();
    input_cursor = 0;
    chat_prompt.clear();
    xfer_failures = 0;
    in_session = false;
    key_ascii = 0;
    key_code = 0;
    key_scancode = 0;
    last_mouse_z = 0;
    cast_bar_count = 0;
    quake_count = 0;
    server_x = -1;
    server_y = -1;
    curr_target_id = -1;

    const std::int64_t now = platform::clock().now_ms();
    for (Cooldown* c : {&move_ready, &ability_ready, &use_ready, &get_ready, &space_ready,
                        &cast_ready, &hide_ready, &make_ready, &stealth_ready}) {
        // Cooldowns begin ready, so the first action of a session does not have to wait.
        c->ready = true;
        c->stamp = now;
    }
    // With the stamps set to now, the periodic jobs wait a full period before their first run
    // instead of all firing on the first pass.
    for (std::int64_t* t : {&last_frame_time, &missile_clock, &particle_clock, &status_report_time,
                            &keep_alive_time, &buff_tick_time, &world_clock_time, &blink_time,
                            &script_hook_time, &fps_time, &anim_time})
        *t = now;
    last_mouse_update = now;
    frame_count = 0;
    mouse_idle_ms = 0;

    map_request_pending = false;
    data_loaded = false;
    in_level = false;
    inventory_synced = false;
    disconnected = false;
    quit_requested = false;
    repeat_use = false;
    repeat_cast = false;
    repeat_make = false;
    level_sync_errors = 0;
    move_token = 0;
}

void GameClient::update_timers() {
    const std::int64_t now = platform::clock().now_ms();
    const bool turn_based = common_cfg.get_int("turn_based") != 0;

    // The period is worked out again on each pass, so a change of tile, weight or health also
    // alters a wait already under way.
    rearm(move_ready, move_period(), now);
    rearm(ability_ready, turn_based ? TURN_BASED_PERIOD : ability_delay, now);
    rearm(use_ready, turn_based ? TURN_BASED_PERIOD : 1000, now);
    rearm(get_ready, 250, now);
    rearm(space_ready, turn_based ? TURN_BASED_PERIOD : 1000, now);
    rearm(cast_ready, cast_delay, now);
    rearm(hide_ready, turn_based ? TURN_BASED_PERIOD : 2000, now);
    rearm(make_ready, turn_based ? TURN_BASED_PERIOD : make_delay, now);
    // The delay is in seconds and the clock in milliseconds: 2.5 becomes 2500.
    rearm(stealth_ready, static_cast<std::int64_t>(me.get_stealth_delay() * 1000.0f), now);

    // The share of the cast wait still to go: with a delay of 2000 and 500 ms gone it is 0.75.
    // This must follow the rearm of cast_ready, which takes over once the delay is exceeded and so
    // keeps the fraction from going negative. The test on cast_delay also prevents a division by
    // zero.
    if (cast_ready.ready || cast_delay <= 0)
        d.cast_fraction = 0.0f;
    else
        d.cast_fraction = static_cast<float>(cast_delay - (now - cast_ready.stamp)) /
                          static_cast<float>(cast_delay);

    // While buying or selling, the trade id is sent in place of the status report, without looking
    // at in_session.
    if (period_passed(status_report_time, 10000, now)) {
        if (gc_interface_mode == BUY || gc_interface_mode == SELL)
            net.sckSendf("| %d", trade_id);
        else if (in_session)
            send_status_report();
    }
    // The clock and position flags are refreshed only on this beat, so picking up or losing such
    // an item may take about 3 seconds to show.
    if (period_passed(keep_alive_time, 3000, now)) {
        if (in_session) net.sckSend("+");
        d.shows_clock = items.get_qty_basecode(CLOCK_BASE, false) > 0;
        d.shows_position =
            (cmap.vis != 0 && items.get_qty_basecode(POSITION_BASE, false) > 0) ||
            items.find(make_code(POSITION_BASE, 0, 15, 5)) != nullptr;
    }
    // Turn_based is tested first, so in that mode the stamp is not even restarted. Only health
    // counters above zero are lowered.
    if (!turn_based && period_passed(buff_tick_time, 1000, now)) {
        me.tick_buffs();
        for (int n = 0; n < MAXHEALTHNUMS; ++n)
            if (me.get_health(n) > 0) me.dec_health(n);
    }
    // One step of world_time takes about 2 seconds, and it wraps at 1440, so a full cycle lasts
    // about 48 minutes.
    if (period_passed(world_clock_time, 2000, now)) {
        world_time += 1;
        if (world_time >= 1440) world_time = 0;
        if (level_sync_errors >= 5) {
            net.sckSend("^ f -1");
            level_sync_errors = 0;
            if (!turn_based) host().print("Too many level sync errors; requesting reset.");
        }
        // One error is forgiven every tenth step, roughly every 20 seconds, so only errors that
        // come faster than that add up to the reset request at five.
        if (level_sync_errors > 0 && world_time % 10 == 0) level_sync_errors -= 1;
    }
    if (period_passed(blink_time, 300, now)) {
        d.crosshair_blink = !d.crosshair_blink;
        host().playerstats(0);
    }
    if (period_passed(script_hook_time, 100, now)) host().auxbox();
}

// Pixels still to scroll, falling from tile_size to 0: with a tile of 32, 50 ms gone and a period
// of 200 it is 32 - 8 = 24. The first test also guards the division against a zero period.
int smooth_scroll_left(int tile_size, std::int64_t elapsed, int period) {
    if (period <= 0 || elapsed >= period || tile_size <= 0) return 0;
    if (elapsed <= 0) return tile_size;
    return tile_size - static_cast<int>(tile_size * elapsed / period);
}

void GameClient::draw_frame() {
    const std::int64_t now = platform::clock().now_ms();
    // Milliseconds between frames: 28 by default, 0 without a limit, and 1000 / 42 = 23 for smooth
    // scrolling with 32-pixel tiles.
    int interval = 1000 / 35;
    if (client_cfg.get_int("no_fps_limit") != 0)
        interval = 0;
    else if (options.get(OPT_SMOOTH_SCROLLING) && d.tile_size + 10 > 0)
        interval = 1000 / (d.tile_size + 10);
    if (now - last_frame_time < interval) return;

    const int fps = d.fps > 0 ? d.fps : 0;
    // Spreads animation steps by the measured rate: at 30 fps the divisor is 11, so frames 1, 12
    // and 23 animate, about three a second.
    const bool animate = frame_count % (fps / 3 + 1) == 1;
    last_frame_time = now;
    // Computed afresh from scroll_start instead of being lowered per frame, so a slow frame does
    // not delay the end of the scroll.
    if (d.scroll_step > 0)
        d.scroll_step = smooth_scroll_left(d.tile_size, now - d.scroll_start, move_period());
    host().draw_window(animate);
    frame_count += 1;

    // The bar shrinks with the time left: a full width of 40, a delay of 200 and 50 ms gone give
    // 30. Once the width reaches 0 this block is skipped until something sets it again.
    if (d.delay_bar_width != 0) {
        const int delay = me.get_delay(false, 0.0f);
        int width = 0;
        if (delay > 0) {
            const float part = static_cast<float>(now - d.delay_bar_start) / static_cast<float>(delay);
            const double w = std::floor((1.0 - part) * d.delay_bar_full + 0.5);
            width = w > 0.0 ? static_cast<int>(std::fmin(w, d.delay_bar_full)) : 0;
        }
        d.delay_bar_width = width;
    }

    // Taken after the increment. The divisors below tie each job to time and not to the frame
    // rate: at 30 fps the prompt advances every 4th frame, the shake counts down on every frame
    // and particles come every 2nd.
    const int n = frame_count;
    if (n % (fps / 10 + 1) == 0 && me.get_health(HN_HELD) == 0 && gc_interface_mode == NORMAL)
        host().advance_prompt_frame();
    if (n % (fps / 100 + 1) == 0 && hit_shake_countdown > 0) {
        hit_shake_countdown -= 1;
        // The nudge moves one step toward zero only when the countdown runs out, not on each
        // count.
        if (hit_shake_countdown == 0) {
            step_toward_zero(me.nudge_x);
            step_toward_zero(me.nudge_y);
        }
    }
    if (n % (fps / 20 + 1) == 0) add_status_particles();
}

void GameClient::add_status_particles() {
    const int level = me.map_level;
    const float x = me.x, y = me.y;
    if (me.get_health(HN_WOUNDED) != 0 && rand_below(3) == 1)
        g_particles.add_particle(x + 0.5f, y + 0.5f, level, PARTICLE_FALLING, 500, 0, -1.0f, -1.0f);
    if (me.get_health(HN_DISEASED) != 0 && rand_below(3) == 1) {
        // Both fractions are drawn into variables first, because C++ does not fix the order in
        // which call arguments are evaluated.
        const float fx = rand_fraction();
        const float fy = rand_fraction();
        g_particles.add_particle(x + fx, y + fy, level, PARTICLE_WANDERING, 500, 0, -1.0f, -1.0f);
    }
    if (me.has_buff_effect(35)) {
        const float fx = rand_fraction();
        const float fy = rand_fraction();
        const int colour = rand_below(2) == 1 ? 0xFFFFF : 0xFF00;
        g_particles.add_particle(x + fx, y + fy, level, PARTICLE_RISING, 500, colour, -1.0f, -1.0f);
    }
    if (!in_level) return;
    for (ItemNode* o = g_objects.head; o; o = o->next) {
        if ((o->price & 8) == 0) continue;
        if (rand_below(3) != 1) continue;
        // The line-of-sight test comes last, so it runs only for flagged items that also passed
        // the random draw.
        if (!cmap.can_see_with_LOS(me.x, me.y, o->x, o->y, 7, false)) continue;
        // A large item gets its particle at an offset of (1.0, 1.5) from its tile, others at the
        // tile's centre.
        const float px = o->x + (o->large ? 1.0f : 0.5f);
        const float py = o->y + (o->large ? 1.5f : 0.5f);
        g_particles.add_particle(px, py, level, PARTICLE_FALLING, 500, 0, -1.0f, -1.0f);
    }
}

void GameClient::count_fps() {
    const std::int64_t now = platform::clock().now_ms();
    if (now - fps_time > 1000) {
        fps_time = now;
        // The frames counted since the last reset become the rate that draw_frame uses for its
        // divisors; frame_count then starts again from 0.
        d.fps = frame_count;
        frame_count = 0;
        bytes_received_per_second = bytes_received;
        bytes_sent_per_second = bytes_sent;
        bytes_received = 0;
        bytes_sent = 0;
    }
    // The frame swings between 1 and 7: a step to 8 is put back to 7 and turns the direction, and
    // a step to 0 is put back to 1, so each end is held for two ticks.
    if (now - anim_time > 100) {
        d.anim_frame += anim_step;
        if (d.anim_frame >= 8) {
            d.anim_frame = 7;
            anim_step = -1;
        } else if (d.anim_frame <= 0) {
            d.anim_frame = 1;
            anim_step = 1;
        }
        anim_time = now;
    }
}
