// Spells typed as words: the line of power words behind the Cast key when
// the game casts with words (mode CAST) and the same line binding a spell
// to a key slot (BIND_KEY). The ability list is a list mode
// (client/list_modes.cpp).
#include <allegro.h>
#include <string>

#include "client/chat_line.h"
#include "client/client_host.h"
#include "client/game_client.h"
#include "client/interface_mode.h"
#include "client/play_commands.h"
#include "core/keymap.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/spells.h"
#include "net/socket.h"
#include "state/player.h"

namespace {

// Builds a spell one key at a time: each accepted letter goes into chosen_spell and its word is
// appended to input_line, so the two have to grow and shrink together. Enter turns the letters
// into a spell id and then casts it or binds it to bind_slot, depending on the mode that was
// active. Escape and a completed Enter both go through close_line, which clears the visible line
// but leaves chosen_spell as it is.
constexpr char KEY_CHAR_ESC = 27;
constexpr char KEY_CHAR_BACKSPACE = 8;
constexpr std::size_t MAX_SPELL_LETTERS = 10;
// The first slot of the function keys; slots below are the digit keys.
constexpr int F_KEY_SLOT_FIRST = 10;

void close_line(GameClient& c) {
    c.input_line.clear();
    c.input_cursor = 0;
    chat_host->hide_input_line();
}

void redraw_line(GameClient& c) {
    c.input_cursor = static_cast<int>(c.input_line.size());
    chat_host->show_input_line(c.chat_prompt, c.input_line, c.input_cursor);
}

void bind_spell(GameClient& c, int spell) {
    const int slot = c.bind_slot;
    const std::string name = spells.get_full_spell_name(spell, false);
    // Slot 10 is reported as F1 (10 - 9) and slot 21 as F12; a digit slot is printed as it is.
    if (slot >= F_KEY_SLOT_FIRST)
        c.host().print(string_printf("Bind successful! (F%d=%s, %s)", slot - 9, name.c_str(),
                                     modifier_slot_name(slot, false).c_str()));
    else
        c.host().print(string_printf("Bind successful! (%d=%s)", slot, name.c_str()));
    bind_spell_to_slot(slot, spell);
}

void enter_spell(GameClient& c) {
    // During the cast cooldown Enter is dropped and the line stays open, for binding as well as
    // casting.
    if (!c.cast_ready.ready) return;
    const int spell = spells.get_spell_id(c.chosen_spell);
    // Saved before the reset to NORMAL, because the branches below still need to tell CAST from
    // binding, and the reset must come before CASTDIR may be set.
    const int mode = gc_interface_mode;
    gc_interface_mode = NORMAL;
    if (c.chosen_spell.empty()) {
        c.host().print("What spell?");
    } else if (spell < 0 || (!spells.is_cast_with_words(spell) && !me.is_dm())) {
        c.host().print("Invalid spell!");
    } else if (mode == CAST) {
        // With hp at 0 or less the && stops before cast_spell, so nothing is cast and only the
        // side panel is refreshed.
        if (me.hp > 0 && cast_spell(c, c.chosen_spell, 1) == -1) gc_interface_mode = CASTDIR;
        else c.host().refresh_side_panel();
        c.last_spell = c.chosen_spell;
    } else {
        bind_spell(c, spell);
    }
    close_line(c);
}

void spell_letters(GameClient& c) {
    const char ch = c.key_ascii;
    if (ch == KEY_CHAR_ESC) {
        c.host().print("Cancelled!");
        gc_interface_mode = NORMAL;
        close_line(c);
    } else if (c.key_scancode == KEY_ENTER || c.key_scancode == KEY_ENTER_PAD) {
        enter_spell(c);
    } else if (ch == KEY_CHAR_BACKSPACE) {
        if (c.chosen_spell.empty()) return;
        const std::string word = Spells::get_word(c.chosen_spell.back()) + " ";
        c.chosen_spell.pop_back();
        // The size test comes first because the subtraction is unsigned and would wrap on a line
        // shorter than the word.
        if (c.input_line.size() >= word.size() &&
            c.input_line.compare(c.input_line.size() - word.size(), word.size(), word) == 0)
            c.input_line.erase(c.input_line.size() - word.size());
        redraw_line(c);
    } else if (Spells::valid_word(ch) && c.chosen_spell.size() < MAX_SPELL_LETTERS) {
        c.chosen_spell += ch;
        TraceScope scope("spell word");
        TraceScope::log(scope, "current spell is %s", c.chosen_spell.c_str());
        c.input_line += Spells::get_word(ch) + " ";
        redraw_line(c);
    }
}

}  // namespace

void do_spell_word_mode(GameClient& client) { spell_letters(client); }
