/*
 * Makes a temporary game folder, moves the process into it and fills it with generated pictures;
 * the destructor moves back and deletes the folder. The menu font is likewise written to a
 * temporary file, which is gone again once it has been loaded.
 */
#include "tests/support/pics_folder.h"

#include <allegro.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

PicsFolder::PicsFolder(const picgen::GameSet& set, bool write) {
    // mkdtemp writes the unique name over the X's, so this must be a writable array.
    char tmpl[] = "/tmp/tesk_display_XXXXXX";
    const char* dir = mkdtemp(tmpl);
    EXPECT_NE(dir, nullptr);
    root_ = dir ? dir : "/tmp";
    mkdir(pics().c_str(), 0700);
    char cwd[4096];
    if (getcwd(cwd, sizeof cwd)) old_cwd_ = cwd;
    EXPECT_EQ(chdir(root_.c_str()), 0);
    if (write) {
        // Drawing needs Allegro; without it running, a screenless one is
        // started for the pictures only.
        const bool own = system_driver == nullptr;
        if (own) {
            install_allegro(SYSTEM_NONE, &errno, atexit);
            set_color_depth(32);
        }
        EXPECT_TRUE(picgen::write_game_pictures(pics(), set));
        if (own) allegro_exit();
    }
}

PicsFolder::~PicsFolder() {
    // Leaves the folder before it is deleted, so the process does not stay in a removed directory.
    if (!old_cwd_.empty() && chdir(old_cwd_.c_str()) != 0) std::perror("chdir");
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void PicsFolder::put(const std::string& name, BITMAP* picture) {
    const std::string path = pics() + "/" + name;
    std::remove(path.c_str());
    if (picture) {
        EXPECT_TRUE(picgen::save_picture(picture, path));
        // put() takes ownership: the caller must not use or destroy the picture afterwards.
        destroy_bitmap(picture);
    }
}

MenuFont::MenuFont() {
    char path[] = "/tmp/tesk_menu_font_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return;
    close(fd);
    if (picgen::write_menu_font(path)) file_ = load_datafile_object(path, "menu");
    // The loaded object lives in memory, so the file is not needed after this.
    std::remove(path);
}

MenuFont::~MenuFont() {
    if (file_) unload_datafile_object(file_);
}

FONT* MenuFont::get() const { return file_ ? static_cast<FONT*>(file_->dat) : nullptr; }
