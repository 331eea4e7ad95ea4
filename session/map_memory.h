#pragma once
// The map memory: the automap's seen cells of one level for one character,
// kept in "cmaps/<name>.<level>.mm" between visits.
#include <string>

// Start of the compressed form of a map memory file.
constexpr const char* MAP_MEMORY_MARK = "ZZZ:::";
// Longest character name part of a map memory file name.
constexpr std::size_t MAP_MEMORY_NAME_LIMIT = 32;
// Highest automap code a cell holds.
constexpr int MAX_AUTOMAP_CODE = 7;

// The character's name as it may appear in a file name: the part before a
// clan tag ('['), with only letters, digits, blank, '-' and '_' kept, at
// most MAP_MEMORY_NAME_LIMIT bytes. The server sets the name, so nothing in
// it may lead out of "cmaps/".
std::string map_memory_name(const std::string& character_name);
// "cmaps/%s.%03d.mm" of `me` on the current level.
std::string map_memory_path();
// Clears the automap: the host's view of it and its seen grid.
void clear_automap_grid();
// Writes the automap of the current level (nothing for a level below 0 or
// when the file cannot be written).
void save_map_memory();
// Clears the automap and fills it from the current level's file, when there
// is one.
void load_map_memory();

// The file bytes of a seen grid, and the grid of file bytes (either form).
std::string encode_map_memory(const std::string& grid);
std::string decode_map_memory(const std::string& file_bytes);
