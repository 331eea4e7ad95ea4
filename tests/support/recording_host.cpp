/*
 * Plays the scripted answers of the login screen and notes what each call was given, ending waits
 * that no key could end.
 */
#include "tests/support/recording_host.h"

#include <algorithm>

#include "session/session_globals.h"

void RecordingHost::pause_ms(int) {
    if (keys.empty()) quit_requested = true;
}

int RecordingHost::do_intro(std::string& account, std::string& new_name, char& gender,
                            std::int16_t& race, std::int16_t& cls, std::int32_t& appearance,
                            int& server_index) {
    intro_states_seen.push_back(intro_state);
    accounts_seen.push_back(account);
    server_indexes_seen.push_back(server_index);
    // An empty script means quit, and the caller's values stay untouched.
    if (intro_answers.empty()) return -1;
    const IntroAnswer a = intro_answers.front();
    intro_answers.pop_front();
    // Only result 1 fills in the character fields; the server index below is written for every
    // scripted answer.
    if (a.result == 1) {
        new_name = a.new_name;
        gender = a.gender;
        race = a.race;
        cls = a.cls;
        appearance = a.appearance;
    }
    server_index = a.server_index;
    return a.result;
}

bool RecordingHost::printed_line(const std::string& text) const {
    return std::find(printed.begin(), printed.end(), text) != printed.end();
}
