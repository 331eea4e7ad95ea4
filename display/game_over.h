#pragma once
// The last screen of a game the server ended.
#include <functional>

// Until a key whose character is 'q' or 'Q' arrives: redraws and pauses
// while no key waits, then reads one. Returns that character.
int wait_for_quit_key(const std::function<bool()>& key_waiting,
                      const std::function<int()>& read_key,
                      const std::function<void()>& redraw_and_pause);
