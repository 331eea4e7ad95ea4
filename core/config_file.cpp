#include "core/config_file.h"

#include <cstdlib>

#include "core/log.h"
#include "core/text.h"
#include "platform/fs.h"

namespace {

// A password store larger than this is not ours: it is ignored.
constexpr std::size_t MAX_PASSWORD_STORE_BYTES = 4096;

}  // namespace

ConfigFile::ConfigFile(const std::string& name) : file_name(name) {}

std::string password_store_name(const std::string& settings_file_name) {
    const std::string ext = ".cfg";
    std::string base = settings_file_name;
    if (base.size() >= ext.size() && base.compare(base.size() - ext.size(), ext.size(), ext) == 0)
        base.resize(base.size() - ext.size());
    return base + ".pwd";
}

int ConfigFile::load_stream(std::FILE* file) {
    values.clear();
    pair_count = 0;
    std::string line;
    while (read_line(file, line)) {
        std::string trimmed = trim2(line, false);
        if (trimmed.empty() || trimmed[0] == ';' || trimmed[0] == '#') continue;
        std::size_t eq = trimmed.find('=');
        if (eq == std::string::npos) continue;
        values[trimmed.substr(0, eq)] = trimmed.substr(eq + 1);
        ++pair_count;
    }
    return 0;
}

int ConfigFile::load() {
    std::FILE* file = std::fopen(file_name.c_str(), "r");
    if (!file) {
        std::printf("configfile %s not found!\n", file_name.c_str());
        return 1;
    }
    load_stream(file);
    std::fclose(file);
    // The protected store, when there is one, holds the current password and
    // wins over a plain line left by an older installation.
    std::string stored;
    if (platform::read_file(password_store_name(file_name), stored, MAX_PASSWORD_STORE_BYTES))
        values[PASSWORD_KEY] = stored;
    return 0;
}

namespace {

// A pair is written only when load() would read it back under the same
// key: no '=' or line break in the key, no comment mark or blank in front
// (the reader trims those).
bool key_survives_reload(const std::string& key) {
    if (key.find_first_of("=\r\n") != std::string::npos) return false;
    return key.empty() || (key[0] != ';' && key[0] != '#' && key[0] != ' ' && key[0] != '\t');
}

[[noreturn]] void save_failed(const std::string& name) {
    writelog("could not write the settings file %s", name.c_str());
    std::exit(1);
}

}  // namespace

int ConfigFile::save() {
    std::string text;
    bool has_password = false;
    for (const auto& [key, value] : values) {
        if (key == PASSWORD_KEY) {
            has_password = true;
            continue;
        }
        if (!key_survives_reload(key)) continue;
        // A line break inside a value would start a line of its own on the
        // next load: it is dropped.
        std::string clean;
        for (char c : value)
            if (c != '\n' && c != '\r') clean.push_back(c);
        text += key;
        text += '=';
        text += clean;
        text += '\n';
    }
    // The settings hold the DM password: readable by the user only.
    if (!platform::write_file_atomic(file_name, text, 0600)) save_failed(file_name);
    std::string store = password_store_name(file_name);
    if (has_password) {
        if (!platform::write_file_atomic(store, values.at(PASSWORD_KEY), 0600)) save_failed(store);
    } else {
        std::remove(store.c_str());
    }
    return 0;
}

bool ConfigFile::has(const std::string& key) const { return values.count(key) != 0; }

std::string ConfigFile::get_string(const std::string& key) const {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
}

int ConfigFile::get_int(const std::string& key) const {
    auto it = values.find(key);
    int v = 0;
    if (it != values.end()) parse_int32(it->second, v);
    return v;
}

std::uint32_t ConfigFile::get_hex(const std::string& key) const {
    auto it = values.find(key);
    std::uint32_t v = 0;
    if (it != values.end()) parse_hex32(it->second, v);
    return v;
}

float ConfigFile::get_float(const std::string& key) const {
    auto it = values.find(key);
    if (it == values.end()) return 0.0f;
    const char* start = it->second.c_str();
    char* end = nullptr;
    float v = std::strtof(start, &end);
    return end == start ? 0.0f : v;
}

bool ConfigFile::get_bool(const std::string& key) const { return get_int(key) != 0; }

int ConfigFile::set_string(const std::string& key, const std::string& value) {
    values[key] = value;
    return 0;
}

int ConfigFile::set_int(const std::string& key, int value) { return set_string(key, string_printf("%d", value)); }

std::string load_saved_password() { return client_cfg.get_string(PASSWORD_KEY); }

void save_password(const std::string& password) { client_cfg.set_string(PASSWORD_KEY, password); }
