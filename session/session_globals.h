#pragma once
// Values of the whole run that the login and the message handlers set and
// the rest of the client reads.
#include <atomic>
#include <string>

// The account password of this run (the saved one, or the one typed at the
// login screen). It travels only inside the scrambled login line.
extern std::string saved_password;
// The serial number of the program's drive, or "unknown".
extern std::string volume_serial;

// Which login screen comes next: 0 title, 1 intro menu, 2 connected,
// 3 login form, 4 character-creation form.
extern int intro_state;
constexpr int INTRO_TITLE = 0;
constexpr int INTRO_MENU = 1;
constexpr int INTRO_CONNECTED = 2;
constexpr int INTRO_LOGIN_FORM = 3;
constexpr int INTRO_CREATION_FORM = 4;

// The window's close button acts only while armed. These three are atomic
// because the close button's callback runs on the graphics library's thread.
extern std::atomic<bool> close_button_armed;
// Ends the main loop / the session loop.
extern std::atomic<bool> disconnected;
extern std::atomic<bool> quit_requested;

// Rules the server announces at login.
extern bool show_age_line;       // the stat page shows "Age:"
extern bool show_class_skills;   // the stat page lists the class skills
extern bool show_skill_cap;      // skill_point_cap > 0
extern int levels_per_remort;
extern int skill_point_cap;     // 0 = no cap
extern bool skill_cap_active;   // the skill cap counts
extern int stat_total_cap;      // 0 = none
extern bool PERMADEATH;
extern int level_cap;
extern int level_up_hint;       // 0 = the level-up indicator is off

// Values the server's small messages set.
extern int moon_phase;
extern int hull_strength;
extern int hull_percent;
extern int level_gain;          // the points of the last level gain
extern bool level_up_pending;   // a level gain waits to be distributed
// Combat lines go to the message box (the setting hide_combat_messages is 0).
extern bool combat_messages_shown;
