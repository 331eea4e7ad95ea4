#pragma once
// The play fixture with the player's equipment, perks, binds and the
// dungeon master flag cleared, which the player's reset leaves alone.
#include "tests/support/play_fixture.h"

class ItemsTest : public PlayTest {
public:
    void SetUp() override;
    void TearDown() override;
};
