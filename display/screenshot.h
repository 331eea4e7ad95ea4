#pragma once
// Saving what the screen shows as a PNG file.
#include <ctime>
#include <string>

struct BITMAP;

// Saves `shown` (read while locked) as a 24-bit PNG "screenshots/<local
// time>.png" under the working folder, creating the folder when missing.
// Returns the text for the message box: the success or the failure.
std::string save_screenshot_of(BITMAP* shown, std::time_t now);
