// The character's numbers the main loop asks for on every pass (the move and
// attack delays, sight, the figure) and the readers of the status and stats
// lines on the message path.
#include <benchmark/benchmark.h>

#include <string>

#include "core/config_file.h"
#include "data/buffs.h"
#include "data/item_data.h"
#include "data/skills_classes.h"
#include "state/player.h"

namespace {

const char* const STATUS =
    "H 10 12 3 20 1 4a2 50 10 0 100 60 20 5.5 14 3 18.0 17.5 12.0 500 1200 4 0 0 3";
const char* const STATS =
    "@ 3 1 2 3 4 5 6 7 8 9 1 10 20 yynnnnnnnnnnnnnnny b3=10 b4=12 B 11 12 13 14 15 16 17 18 19 "
    "5 3 9 -1";

// The fixture game's data and a dressed-up player.
Player& dressed_player() {
    static Player p;
    static bool ready = false;
    if (ready) return p;
    ready = true;
    common_cfg.file_name = std::string(TESK_TEST_DATA_DIR) + "/dat/common.cfg";
    common_cfg.load();
    common_cfg.set_string("ready_weight_multiple", "3");
    sc.load(TESK_TEST_DATA_DIR);
    wl.reload(TESK_TEST_DATA_DIR);
    g_buffs.load(TESK_TEST_DATA_DIR);
    p.reset();
    p.hp = 50;
    p.parse_status(STATUS, false);
    p.parse_stats(STATS);
    p.sync_arms("# 1a2 0 0 0 0 0 0 0 0 0 0 0 0 0 1a4");
    return p;
}

void BM_MoveAndAttackDelay(benchmark::State& state) {
    Player& p = dressed_player();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.get_delay(false, 40.0f));
        benchmark::DoNotOptimize(p.get_weapon_delay());
    }
}
BENCHMARK(BM_MoveAndAttackDelay);

void BM_SightAndFigure(benchmark::State& state) {
    Player& p = dressed_player();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.get_sight());
        benchmark::DoNotOptimize(p.get_draw_code());
    }
}
BENCHMARK(BM_SightAndFigure);

void BM_StatusAndStatsLines(benchmark::State& state) {
    Player& p = dressed_player();
    for (auto _ : state) {
        benchmark::DoNotOptimize(p.parse_status(STATUS, true));
        p.parse_stats(STATS);
    }
}
BENCHMARK(BM_StatusAndStatsLines);

}  // namespace

BENCHMARK_MAIN();
