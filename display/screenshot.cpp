// The screenshot: the shown screen copied into a 24-bit picture (a 32-bit
// one would be written with an alpha channel that is all zero, so the file
// would come out transparent) and saved as a PNG.
#include "display/screenshot.h"

#include <allegro.h>
#include <loadpng.h>

#include "display/display.h"
#include "display/overlay_text.h"
#include "platform/fs.h"

std::string save_screenshot_of(BITMAP* shown, std::time_t now) {
    const char* folder = "screenshots";
    if (!platform::is_folder(folder)) {
        if (!platform::create_folder(folder)) return "Failed to create screenshots directory";
        if (!platform::is_folder(folder)) return "Failed to change into screenshots directory";
    }
    std::tm local{};
    localtime_r(&now, &local);
    const std::string name = screenshot_file_name(local);

    bool saved = false;
    if (shown && shown->w > 0 && shown->h > 0) {
        BITMAP* copy = create_bitmap_ex(24, shown->w, shown->h);
        if (copy) {
            acquire_bitmap(shown);
            blit(shown, copy, 0, 0, 0, 0, shown->w, shown->h);
            release_bitmap(shown);
            saved = save_png(name.c_str(), copy, nullptr) == 0;
            destroy_bitmap(copy);
        }
    }
    return (saved ? "Screenshot saved to " : "Failed to save screenshot ") + name;
}

void Display::save_screenshot() { post_text(save_screenshot_of(screen, std::time(nullptr))); }
