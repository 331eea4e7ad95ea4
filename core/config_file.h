#pragma once
// Settings files of key=value lines, held in memory and read by typed key.
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

class ConfigFile {
public:
    explicit ConfigFile(const std::string& file_name);

    // 0 loaded; 1 file missing ("configfile %s not found!" on standard
    // output, values unchanged).
    int load();
    // The body of load() on an open stream: empties the map and reads every
    // key=value line. Returns 0.
    int load_stream(std::FILE* file);
    // Writes every pair in key order, atomically; see config_file.cpp for
    // where the password goes. Returns 0; a file that cannot be written ends
    // the program with exit status 1 after a line in the client log.
    int save();

    bool has(const std::string& key) const;
    std::string get_string(const std::string& key) const;  // "" when absent
    int get_int(const std::string& key) const;              // "%d"; 0 when unreadable
    std::uint32_t get_hex(const std::string& key) const;     // hexadecimal; 0 when unreadable
    float get_float(const std::string& key) const;           // 0.0 when unreadable
    bool get_bool(const std::string& key) const;             // get_int != 0
    int set_string(const std::string& key, const std::string& value);
    int set_int(const std::string& key, int value);

    std::map<std::string, std::string> values;
    int pair_count = 0;
    std::string file_name;
};

// The key whose value is never written into the settings file itself but
// into a store beside it that only the user can read.
constexpr const char* PASSWORD_KEY = "passwd";
// The store of the password of `settings_file_name`: "client.cfg" ->
// "client.pwd" (mode 0600).
std::string password_store_name(const std::string& settings_file_name);

// The client settings ("client.cfg") and the game rules ("dat/common.cfg").
extern ConfigFile client_cfg;
extern ConfigFile common_cfg;

// The saved account password: the setting `passwd` of client_cfg, which
// load() took from the protected store (or, from an older installation, from
// a plain line of "client.cfg").
std::string load_saved_password();
// Sets the saved password in memory; the next client_cfg.save() writes it to
// the protected store and never into "client.cfg".
void save_password(const std::string& password);
