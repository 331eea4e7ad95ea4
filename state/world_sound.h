#pragma once

// Sound events the level code names.
constexpr int AMBIENT_EVENT_CLOCK = 24;      // looping
constexpr int AMBIENT_EVENT_WATERFALL = 25;  // looping
constexpr int AMBIENT_EVENT_FOUNTAIN = 26;   // looping

// What the world model asks of the sound system: the ambient loop of the
// nearest clock, fountain or waterfall. The sound system implements it; the
// object grid is handed one (none: the world stays silent).
class WorldSound {
public:
    virtual ~WorldSound() = default;

    // The ambient loop playing now: its event (-1 none) and the distance
    // factor it plays at (-1.0 none).
    int ambient_event = -1;
    float ambient_factor = -1.0f;

    // 0..1: how loud a sound at (x2, y2) is heard at (x1, y1).
    virtual float volume_by_distance(int x1, int y1, int x2, int y2) = 0;
    // Starts the event at the volume times the factor (events 24 to 26 loop).
    virtual void play_scaled(int event, float factor) = 0;
    // Stops the looping sample of the event.
    virtual void stop_loop(int event) = 0;
    // Sets the volume of the event's playing loop to the volume times the factor.
    virtual void adjust_loop(int event, float factor) = 0;
    // Stops the loops of events 24 to 26 and forgets the ambient event and
    // factor (both back to -1).
    virtual void stop_ambient() = 0;
};
