#pragma once
// Connecting to the chosen server and the blocking login dialogue.
#include <cstdint>
#include <string>

#include "net/data_files.h"

// Results of connect.
constexpr int CONNECT_LOGGED_IN = 0;
constexpr int CONNECT_GIVE_UP = 1;
constexpr int CONNECT_OUT_OF_DATE = 2;
constexpr int CONNECT_TO_CREATION = 3;

// Connecting to the local server is tried this many more times, this far
// apart, before the player hears that nothing answers: the server is started
// detached just before and needs a moment to listen.
constexpr int LOCAL_SERVER_CONNECT_TRIES = 40;
constexpr int LOCAL_SERVER_CONNECT_PAUSE_MS = 50;

// Results of client_init.
constexpr int INIT_OK = 0;
constexpr int INIT_FAILED = 1;
constexpr int INIT_BAD_VERSION = 2;     // "C1"
constexpr int INIT_NAME_TAKEN = 3;      // "C2"
constexpr int INIT_BAD_ACCOUNT = 4;     // "C3"
constexpr int INIT_LOGGED_IN = 5;       // "C4"
constexpr int INIT_NO_CHARACTER = 6;    // "C5", "C6"
constexpr int INIT_BANNED = 7;          // "C7"
constexpr int INIT_NO_CREATION = 8;     // "C8"

constexpr const char* CLIENT_NAME = "Tesk";
constexpr const char* CLIENT_VERSION = "1.3.47";
// The players' forum named in the ban message: the key of "dat/common.cfg"
// that holds its address, and the text shown when the key is missing.
constexpr const char* FORUM_ADDRESS_KEY = "forum_address";
constexpr const char* DEFAULT_FORUM_ADDRESS = "the players' forum of your server";

// The file whose CRC the login line carries: the running program itself.
constexpr const char* OWN_PROGRAM_FILE = "/proc/self/exe";

// The CRC of OWN_PROGRAM_FILE, read once: the running program's file does not
// change under it, and reading a large program at every login attempt (twice
// per attempt) held up the dialogue with the server.
std::uint32_t own_program_crc();

// Opens the connection to the client settings "server" and "port" and logs
// in (client_init). 0 logged in, 1 give up, 2 out of date, 3 back to the
// character-creation form.
int connect(const std::string& program_path, const std::string& exe_name, bool new_character,
            const std::string& account, const std::string& new_name, char gender,
            std::int16_t race, std::int16_t cls, std::int32_t appearance);

// The login dialogue on the open connection; 0 success, else one of the
// INIT_ results.
int client_init(const std::string& program_path, const std::string& exe_name, bool new_character,
                const std::string& account, const std::string& new_name, char gender,
                std::int16_t race, std::int16_t cls, std::int32_t appearance);

// The login line for these inputs and the client settings, or "" with
// `refusal` telling the player which value cannot be sent: the fields are
// joined by blanks, so every one must be a non-empty word the server reads
// as one field.
std::string make_login_line(bool new_character, const std::string& account,
                            const std::string& new_name, char gender, std::int16_t race,
                            std::int16_t cls, std::int32_t appearance, const std::string& exe_name,
                            std::string& refusal);

// "Y " and the CRCs of the data files below `folder` ("" = the working
// folder), joined by ':'; a missing file gives "ffffffff".
std::string make_data_crc_line(const std::string& folder = "");

// The start-up lines of the login dialogue; each returns false when the
// line cannot be read (and changes nothing then).
bool read_init_line(const std::string& message);
bool read_rules_line(const std::string& message);
void read_item_binds(const std::string& message);
void read_spell_binds(const std::string& message);
void read_known_spells(const std::string& message);
