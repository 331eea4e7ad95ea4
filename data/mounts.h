#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The mounts a character can ride, from "dat/mounts.txt".

struct MountInfo {
    std::int32_t id = 0;
    std::string name;
    std::int32_t column2_code = 0;  // kept, unused by the client
    std::int32_t move_delay = 0;    // movement delay while riding
    char column4_letter = 0;        // kept, unused by the client
    bool column5_flag = false;      // kept, unused by the client
    std::int32_t draw_code = 0;      // object code of the rider facing 0 or 5 to 8
    std::int32_t draw_code_1_4 = 0;  // object code facing 1 to 4
    std::string sound;               // plain file name under "sound/"; "" none
};

class Mounts {
public:
    virtual ~Mounts() = default;

    std::map<std::int32_t, MountInfo> records;

    // Reads "dat/mounts.txt" under base (the working folder when empty) into
    // the records; mounts the file no longer names stay. The number of
    // records read; 0 when the file cannot be opened.
    int load(const std::string& base = "");

    int get_delay(int mount_id) const;
    int get_draw_code(int mount_id, int facing) const;
    // Empties names, then adds every mount's sound, in increasing id order.
    void get_sound_names(std::vector<std::string>& names) const;
};

extern Mounts g_mounts;
