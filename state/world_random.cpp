/*
 * Draws from std::rand until another source is installed; that source must outlive its use, since
 * only its pointer is kept.
 */
#include "state/world_random.h"

#include <cstdlib>

int WorldRandom::below(int n) { return n > 1 ? std::rand() % n : 0; }

namespace {
WorldRandom g_default_random;
WorldRandom* g_random = &g_default_random;
}  // namespace

WorldRandom& world_random() { return *g_random; }

void set_world_random(WorldRandom* source) { g_random = source ? source : &g_default_random; }
