/*
 * Turns the login inputs and the client settings into a logged-in session over one blocking
 * connection. connect builds the login line once as a trial, tries the socket until it opens or
 * the player gives up, and then hands over to client_init. That waits for the server's
 * acknowledgement, sends the login line, maps the reply code to an INIT_ result and, after "C0",
 * reads the start-up lines in a fixed order. A line's place in that order decides which parser
 * gets it, and the parsers fill the shared player `me` and the rule globals. connect finally
 * translates the INIT_ result into a CONNECT_ one for its caller.
 */
#include "session/connect.h"

#include <vector>

#include "core/config_file.h"
#include "core/crc.h"
#include "core/log.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/item.h"
#include "data/skills_classes.h"
#include "data/spells.h"
#include "net/socket.h"
#include "platform/tcp.h"
#include "session/message_fields.h"
#include "session/server_list.h"
#include "session/session_globals.h"
#include "session/session_host.h"
#include "state/player.h"
#include "state/session_globals.h"
#include "state/text_scan.h"

namespace {

// The ASCII code, to be compared with the low byte of a key and not with a scan code.
constexpr int KEY_ESC = 27;

// Plain ASCII ranges, so the answer does not depend on the locale as isalnum would.
bool is_letter_or_digit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// A value typed at the login screen (or kept in the settings for it): the
// form takes letters and digits only.
bool is_form_word(const std::string& text) {
    // An empty value would leave two blanks side by side in the login line and no field between
    // them.
    if (text.empty()) return false;
    for (char c : text)
        if (!is_letter_or_digit(c)) return false;
    return true;
}

// A value that may hold any printable character but a blank (the passwords,
// the program name, the drive serial): a blank would shift the fields.
bool is_plain_word(const std::string& text) {
    if (text.empty()) return false;
    // Read as unsigned, bytes from 0x80 up fall under the second test: an "é" in UTF-8 (0xc3 0xa9)
    // is refused, as are tab, newline and DEL (0x7f).
    for (unsigned char c : text)
        if (c <= ' ' || c >= 0x7f) return false;
    return true;
}

// Waits for a key while keeping the message screen and the music alive.
// -1 when the window's close button was used meanwhile.
int wait_for_key() {
    SessionHost& host = *session_host;
    // Keys pressed before the question appeared must not answer it.
    host.clear_keys();
    close_button_armed = true;
    while (!host.key_waiting()) {
        if (quit_requested) return -1;
        host.show_message_screen();
        host.poll_music();
        // Gives the processor away between polls; without the pause the loop would spin at full
        // speed until a key comes.
        host.pause_ms(10);
    }
    // Asked again because a key may end the loop just as the window is being closed; closing wins
    // over the key.
    if (quit_requested) return -1;
    return host.read_key();
}

// One blocking read of the start-up sequence. An empty or dropped message
// counts as a failure too: taking the next message in its place would let
// every later line be read as the wrong one.
bool receive_line(std::string& message) { return net.sckRecv(message) > 0; }

}  // namespace

std::uint32_t own_program_crc() {
    // The static is filled on the first call and kept for the whole run, whatever file_crc
    // returned, so a failed read is not tried again either.
    static const std::uint32_t crc = file_crc(OWN_PROGRAM_FILE);
    return crc;
}

// Picks the source of every field, checks the text fields in table order and formats the line only
// when all have passed. connect calls it once for the refusal alone and client_init calls it again
// for the line to send, so it must stay free of side effects beyond `refusal`.
std::string make_login_line(bool new_character, const std::string& account,
                            const std::string& new_name, char gender, std::int16_t race,
                            std::int16_t cls, std::int32_t appearance, const std::string& exe_name,
                            std::string& refusal) {
    refusal.clear();
    // A new character is named by the form, an existing one by the settings.
    const std::string name = new_character ? new_name : client_cfg.get_string("name");
    const bool dm = client_cfg.get_int("dm") != 0;
    // Without DM mode an "x" holds the field's place; it passes the check below like any other
    // word.
    const std::string dm_password = dm ? client_cfg.get_string("dm_passwd") : "x";

    // One row of the check table. It refers to the strings and does not copy them, so the table
    // must not outlive them.
    struct Check {
        const std::string& value;
        bool form_word;
        const char* what;
    };
    const Check checks[] = {
        {account, true, "account name"},
        {saved_password, false, "password"},
        {name, true, "character name"},
        {dm_password, false, "DM password"},
        {exe_name, false, "program file name"},
        {volume_serial, false, "drive serial number"},
    };
    // The first value that fails ends the check, so the player hears of one problem at a time.
    for (const Check& check : checks) {
        const bool ok = check.form_word ? is_form_word(check.value) : is_plain_word(check.value);
        if (!ok) {
            refusal = string_printf(check.form_word
                                        ? "The %s must be letters and digits only, without blanks."
                                        : "The %s must be one word without blanks.",
                                    check.what);
            return "";
        }
    }
    // Only a new character has a gender to send; for an existing one 'x' fills the field. The test
    // below keeps a blank or a zero character out of the line.
    const char gender_field = new_character ? gender : 'x';
    if (!is_letter_or_digit(gender_field)) {
        refusal = "The gender must be a letter.";
        return "";
    }
    // Taken after the checks, so that refused input does not cost a read of the program file.
    const std::uint32_t own_crc = own_program_crc();
    // The order and number of the fields are the protocol. Appearance and class go out as 0 for an
    // existing character, while race is sent as given. The CRC and the appearance are hexadecimal,
    // class and race decimal: an appearance of 255 is written "ff".
    return string_printf("C %x %s %s %s %s %s %s x x x %d %x %d %c %lx %d %d %d",
                         static_cast<unsigned>(own_crc), account.c_str(), saved_password.c_str(),
                         name.c_str(), dm_password.c_str(), exe_name.c_str(), volume_serial.c_str(),
                         new_character ? 1 : 0,
                         static_cast<unsigned>(new_character ? appearance : 0),
                         new_character ? static_cast<int>(cls) : 0, gender_field, 0UL, 0,
                         client_cfg.get_int("hide_dm_logon"), static_cast<int>(race));
}

// The CRCs stand in the order of DATA_FILES, the same list data_file_target indexes with the
// position in a "Y" message. They are hexadecimal without leading zeros: 0x1f followed by 0xabc
// starts the line as "Y 1f:abc".
std::string make_data_crc_line(const std::string& folder) {
    std::string line = "Y ";
    std::string prefix = folder;
    // Lets the folder be given with or without its final slash; an empty one stays empty, since
    // adding a slash would point at the root directory.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    for (int i = 0; i < DATA_FILE_COUNT; ++i) {
        if (i) line += ':';
        const unsigned long crc = file_crc(prefix + DATA_FILES[i]);
        line += string_printf("%lx", crc);
    }
    return line;
}

namespace {
// The longest name the start-up line may carry.
constexpr std::size_t MAX_NAME_FIELD = 1000;
}  // namespace

// Scans everything into locals and stores nothing until the whole line has been read, so a broken
// line leaves the player and the globals as they were. The && chain also fixes the field order:
// evaluation runs left to right and stops at the first field that fails.
bool read_init_line(const std::string& message) {
    int id = 0, dm = 0, age_line = 0, class_skills = 0, cap = 0, per_remort = 0, cap_active = 0,
        total_cap = 0;
    std::string name;
    char gender = 0;
    long long race = 0, cls = 0;
    TextScan scan(message);
    const bool ok = scan.literal('I') && scan.literal('N') && scan.literal('I') &&
                    scan.literal('T') && scan_int(scan, id) && scan_int(scan, dm) &&
                    scan_int(scan, age_line) && scan_int(scan, class_skills) &&
                    scan_int(scan, cap) && scan_int(scan, per_remort) &&
                    scan_int(scan, cap_active) && scan_int(scan, total_cap) &&
                    scan.read_word(name) && scan.read_char(gender) && scan.read_decimal(race) &&
                    scan.read_decimal(cls);
    if (!ok) return false;
    if (name.size() > MAX_NAME_FIELD) name.resize(MAX_NAME_FIELD);
    me.id = id;
    me.dm = dm != 0;  // the sequence sets it again at its end
    show_age_line = age_line != 0;
    show_class_skills = class_skills != 0;
    skill_point_cap = cap;
    // A cap of zero or less means there is none to show.
    show_skill_cap = cap > 0;
    levels_per_remort = per_remort;
    skill_cap_active = cap_active != 0;
    stat_total_cap = total_cap;
    me.name = name;
    me.gender = static_cast<signed char>(gender);
    // Race and class are 16-bit fields: a larger number keeps its low bits.
    me.race = low16(race);
    me.cls = low16(cls);
    return true;
}

// Reads the game rules in the same way as read_init_line: locals first, globals only after
// complete success. For "p 1 0 0 1.5 0 50 0 1 10 0 0" levels are on, permadeath is off, STAT_VALUE
// is 1.5, the level cap 50, PvP on and its level 10.
bool read_rules_line(const std::string& message) {
    int levels = 0, permadeath = 0, cap = 0, hint = 0, pvp = 0, pvp_lvl = 0, req_off = 0,
        unused = 0;
    float stat_value = 0.0f, skipped = 0.0f;
    bool stat_finite = false;
    TextScan scan(message);
    // `unused` and `skipped` take fields the client drops. They must still be scanned, or the
    // fields after them would land in the wrong variables.
    const bool ok = scan.literal('p') && scan_int(scan, levels) && scan_int(scan, unused) &&
                    scan_int(scan, permadeath) && scan.read_float(stat_value, &stat_finite) &&
                    scan.read_float(skipped) && scan_int(scan, cap) && scan_int(scan, hint) &&
                    scan_int(scan, pvp) && scan_int(scan, pvp_lvl) && scan_int(scan, req_off) &&
                    scan_int(scan, unused);
    if (!ok) return false;
    PLAYER_LEVELS = levels != 0;
    PERMADEATH = permadeath != 0;
    // Every stat is scaled by this factor: a value that is not a number
    // would poison them all, so it keeps the old one.
    if (stat_finite) STAT_VALUE = stat_value;
    level_cap = cap;
    level_up_hint = hint;
    server_pvp = pvp != 0;
    pvp_level = pvp_lvl;
    requirements_off = req_off != 0;
    return true;
}

// All or nothing: a line with fewer than NUM_BINDS pieces changes no bind, and pieces beyond that
// number are ignored.
void read_item_binds(const std::string& message) {
    std::vector<std::string> pieces;
    split(message, " ", pieces);
    if (pieces.size() < static_cast<std::size_t>(NUM_BINDS)) return;
    for (int i = 0; i < NUM_BINDS; ++i) {
        // A fresh Item for every piece, so nothing parsed for one bind carries over to the next.
        Item item;
        item.from_text(pieces[static_cast<std::size_t>(i)]);
        me.set_item_bind(i, item);
    }
}

// Unlike the item binds, a short line is used as far as it goes: if just two numbers can be read,
// binds 0 and 1 are set and the others keep their values.
void read_spell_binds(const std::string& message) {
    std::string_view rest(message);
    for (int i = 0; i < NUM_BINDS; ++i) {
        int value = 0;
        std::size_t used = 0;
        if (!parse_int32(rest, value, &used)) break;
        me.set_spell_bind(i, value);
        // `used` is the length parse_int32 consumed; cutting it off puts the next number in front.
        rest.remove_prefix(used);
    }
}

void read_known_spells(const std::string& message) {
    std::string_view rest(message);
    for (;;) {
        int value = 0;
        std::size_t used = 0;
        if (!parse_int32(rest, value, &used)) break;
        // The first id the spell table does not know ends the reading: spells before it stay
        // learned, ids after it are ignored. The spell table must therefore be loaded before
        // logging in.
        if (!spells.is_valid_id(value)) break;
        me.learn_spell(value);
        rest.remove_prefix(used);
    }
}

// Runs the whole dialogue on a connection that is already open. It returns at the first failure
// and leaves closing the socket to connect.
int client_init(const std::string& program_path, const std::string& exe_name, bool new_character,
                const std::string& account, const std::string& new_name, char gender,
                std::int16_t race, std::int16_t cls, std::int32_t appearance) {
    (void)program_path;  // the login line carries the CRC of the running program itself
    TraceScope scope("client init");
    TraceScope::log(scope, "player init");

    // The server speaks first: a full server says so here, before any login data is sent.
    switch (net.getAck()) {
    case 0:
        TraceScope::log(scope, "ok to join");
        break;
    case 1:
        session_host->print("Server full!");
        TraceScope::log(scope, "got nack - server full?");
        return INIT_FAILED;
    case -1:
        session_host->print("Connection timeout!");
        TraceScope::log(scope, "get ack returned -1 for error");
        return INIT_FAILED;
    default:
        session_host->print("Connection error!");
        writelog("Connection time out or some other obscure error!\n");
        TraceScope::log(scope, "get ack got something unexpected");
        return INIT_FAILED;
    }

    std::string refusal;
    const std::string login = make_login_line(new_character, account, new_name, gender, race, cls,
                                              appearance, exe_name, refusal);
    if (login.empty()) {
        session_host->print(refusal);
        return INIT_FAILED;
    }
    if (net.sckSend(login) != 0) return INIT_FAILED;

    std::string reply;
    // Only an error ends the login here; an empty reply matches none of the codes below and ends
    // as "Connection closed!".
    if (net.sckRecv(reply) < 0) return INIT_FAILED;
    // Nothing is printed for this one, because connect shows a message box about it.
    if (reply == "C1") {
        writelog("Incorrect client version.\n");
        TraceScope::log(scope, "My crc is bad or I have a version too small");
        return INIT_BAD_VERSION;
    }
    // A refusal code, the text for the player and the result for connect. "C5" and "C6" differ in
    // text but share a result, since both lead back to the creation form.
    struct Refusal {
        const char* reply;
        const char* text;
        int result;
    };
    static const Refusal refusals[] = {
        {"C2", "New character name exists!", INIT_NAME_TAKEN},
        {"C3", "Incorrect account login!", INIT_BAD_ACCOUNT},
        {"C4", "Already logged in!", INIT_LOGGED_IN},
        {"C5", "Character not found!", INIT_NO_CHARACTER},
        {"C6", "Requested character not linked to this account!", INIT_NO_CHARACTER},
        {"C8", "Character creation has been disabled on this server!", INIT_NO_CREATION},
    };
    for (const Refusal& r : refusals)
        if (reply == r.reply) {
            session_host->print(r.text);
            return r.result;
        }
    // Kept out of the table because its text is put together from a setting at run time.
    if (reply == "C7") {
        std::string forum = trim2(common_cfg.get_string(FORUM_ADDRESS_KEY), false);
        if (forum.empty()) forum = DEFAULT_FORUM_ADDRESS;
        session_host->print("You have been banned! You may plead your case on the forums: " + forum);
        return INIT_BANNED;
    }
    // Any other reply, known or not, ends the login; the start-up lines follow "C0" alone.
    if (reply != "C0") {
        session_host->print("Connection closed!");
        return INIT_FAILED;
    }

    std::string message;
    if (!receive_line(message)) return INIT_FAILED;
    if (!read_init_line(message)) {
        session_host->print("Initialisation error!");
        return INIT_FAILED;
    }
    // Kept aside while the following lines are parsed into `me`, and put back at the end, so that
    // the flag from the INIT line is the one that stands.
    const bool dm_flag = me.dm;
    TraceScope::log(scope, "my id is %d - am_dm=%d", me.id, dm_flag ? 1 : 0);
    TraceScope::log(scope, "my xyz is %d %d %d", me.x, me.y, me.map_level);

    // From here on lines are told apart by their place alone. Adding, dropping or swapping a read
    // would feed every later line to the wrong parser.
    if (!receive_line(message)) return INIT_FAILED;
    me.parse_status(message, false);

    if (!receive_line(message)) return INIT_FAILED;
    int sight = 0;
    TextScan sight_scan(message);
    if (!scan_int(sight_scan, sight)) return INIT_FAILED;
    me.set_sight(sight);

    if (!receive_line(message) || !read_rules_line(message)) return INIT_FAILED;

    if (!receive_line(message)) return INIT_FAILED;
    me.sync_arms(message);
    if (!receive_line(message)) return INIT_FAILED;
    // Two skill lines follow each other, and only the second argument tells parse_skills which one
    // it has.
    me.parse_skills(message, false);
    if (!receive_line(message)) return INIT_FAILED;
    me.parse_skills(message, true);
    if (!receive_line(message)) return INIT_FAILED;
    read_item_binds(message);
    if (!receive_line(message)) return INIT_FAILED;
    read_spell_binds(message);
    // The known-spells line is empty for a character without spells; being
    // the last line, an empty read cannot shift anything after it.
    if (net.sckRecv(message) < 0) return INIT_FAILED;
    read_known_spells(message);

    me.dm = dm_flag;
    // Needs the race from the INIT line and a loaded class table; reload_data_tables repeats the
    // lookup whenever it loads that table again.
    me.race_info = sc.get_race(me.race);

    net.sckSend(make_data_crc_line());
    return INIT_OK;
}

// The outer login step: check, connect, log in, then choose where the player goes next. The socket
// stays open only when CONNECT_LOGGED_IN is returned after a login.
int connect(const std::string& program_path, const std::string& exe_name, bool new_character,
            const std::string& account, const std::string& new_name, char gender,
            std::int16_t race, std::int16_t cls, std::int32_t appearance) {
    SessionHost& host = *session_host;
    TraceScope scope("connect");
    host.stop_music();
    intro_state = INTRO_CONNECTED;
    session_print("%s client version %s", CLIENT_NAME, CLIENT_VERSION);
    session_print("Allegro version %s", host.graphics_library_id().c_str());

    // Values that would break the blank-separated login line are refused
    // before anything is sent.
    std::string refusal;
    // Only the refusal matters here; the line itself is thrown away and built again in
    // client_init.
    if (make_login_line(new_character, account, new_name, gender, race, cls, appearance, exe_name,
                        refusal)
            .empty()) {
        host.print(refusal);
    } else {
        for (;;) {
            // Read afresh on every round, so a retry uses what the settings hold at that moment.
            const std::string server = client_cfg.get_string("server");
            const int port = client_cfg.get_int("port");
            session_print("Connecting to %s:%d ...", server.c_str(), port);
            host.show_message_screen();
            // The port is tested first, so a number outside 1 to 65535 never reaches the socket
            // and counts as a failed try.
            bool connected = port >= 1 && port <= 65535 && net.skcConnect(server, port) == 0;
            // The local server was started just before and its start is not
            // waited for: give it a moment to listen before telling the
            // player that nothing answers.
            for (int tries = 0; !connected && server == LOCAL_SERVER_HOST && port >= 1 &&
                                port <= 65535 && tries < LOCAL_SERVER_CONNECT_TRIES;
                 ++tries) {
                // 40 tries with 50 ms before each make about two seconds of waiting, plus the time
                // the tries themselves take.
                platform::sleep_ms(LOCAL_SERVER_CONNECT_PAUSE_MS);
                connected = net.skcConnect(server, port) == 0;
            }
            if (connected) break;
            TraceScope::log(scope, "could not connect to %s:%d", server.c_str(), port);
            writelog("could not connect to %s:%d", server.c_str(), port);
            session_print("Could not connect to %s:%d", server.c_str(), port);
            host.print("Press q to quit now or any other key to try again.");
            const int key = wait_for_key();
            // Must come before the masking: -1 & 0xff is 255, which would pass for an ordinary key
            // and start another try.
            if (key < 0) return CONNECT_GIVE_UP;
            // The low byte of a key holds its character and the rest its scan code: 0x1071 gives
            // 0x71, which is 'q'.
            const int ascii = key & 0xff;
            if (ascii == 'q' || ascii == KEY_ESC) return CONNECT_GIVE_UP;
        }

        host.print("Connected.");
        host.show_message_screen();
        TraceScope::log(scope, "connected");
        const int rc = client_init(program_path, exe_name, new_character, account, new_name,
                                   gender, race, cls, appearance);
        // Whatever went wrong, the connection is of no further use; after success it stays open
        // for the game.
        if (rc != INIT_OK) net.sckClose(0);
        TraceScope::log(scope, "Init rc %d", rc);
        // Handled before the key prompt, since the message box already waits for the player.
        if (rc == INIT_BAD_VERSION) {
            host.message_box(
                "Some game files are out of date. Click OK to run begin patching.\n\nIf the patcher "
                "does not launch, please run patch.exe directly from your VORQ directory!");
            return CONNECT_OUT_OF_DATE;
        }
        if (rc == INIT_OK) return CONNECT_LOGGED_IN;
        host.print("Press any key ...");
        const int key = wait_for_key();
        if (key < 0 || (key & 0xff) == 'q') return CONNECT_GIVE_UP;
        // These two can be cured in the creation form, by another name or a new character. Every
        // other failure gives up, and so does 'q' or the close button above, even with a name that
        // is taken.
        if (rc == INIT_NAME_TAKEN || rc == INIT_NO_CHARACTER) return CONNECT_TO_CREATION;
        return CONNECT_GIVE_UP;
    }
    // Reached only when the trial login line was refused. The key just gives time to read the
    // reason, so its value does not matter.
    host.print("Press any key ...");
    wait_for_key();
    return CONNECT_GIVE_UP;
}
