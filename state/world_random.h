#pragma once

// The random numbers of the world model (particle motion, animation frames).
// The default draws from the C run time's generator that start-up seeds;
// tests install their own.
class WorldRandom {
public:
    virtual ~WorldRandom() = default;
    // 0 .. n - 1; 0 when n is 1 or less.
    virtual int below(int n);
};

WorldRandom& world_random();
// Installs a source (nullptr restores the default). Not owned.
void set_world_random(WorldRandom* source);
