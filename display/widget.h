#pragma once
// A rectangular screen element with a label and a key slot, and the hotbar
// button built on it.

#include <string>

struct BITMAP;

class Widget {
public:
    int x = 0;  // negative: counts from the right edge of the screen
    int y = 0;  // negative: counts from the bottom edge
    int w = 0;
    int h = 0;
    std::string label;
    bool disabled = false;
    int key = 0;  // the key slot the widget stands for
    std::string text;
    int value = 0;

    Widget() = default;
    Widget(const Widget&) = default;
    Widget& operator=(const Widget&) = default;
    virtual ~Widget() = default;
    virtual void draw(BITMAP* /*picture*/) {}

    // Whether the screen point lies inside the widget (never when disabled).
    bool contains_point(int px, int py) const;
};

// A hotbar button: what it shows is read anew at every draw from the
// player's binds, the client settings and the cooldowns.
class Button : public Widget {
public:
    ~Button() override = default;
    void draw(BITMAP* picture) override;
    // The name of what the button holds and its modifier keys near (x, y),
    // once the pointer has rested there for a while.
    void draw_tooltip(BITMAP* picture, int x, int y);
};
