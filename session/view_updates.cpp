/*
 * Parses the server's messages about the level and applies them to shared globals: the object list
 * g_objects, the grid g_mapobjs, the creature list g_fov, the names in g_ids, the map cmap and the
 * player me. A view message runs through process_fov_data and add_view_entry into g_objects, and
 * its trailing "R" part goes on to refresh_packet. The grid is derived from cmap and g_objects, so
 * refresh_packet and update_sent_pos finish list changes with rebuild_object_grid. Cells and
 * levels are checked before positions enter the lists, and session_host must be set before the
 * handlers that redraw or print are called.
 */
#include "session/view_updates.h"

#include "core/config_file.h"
#include "core/options.h"
#include "core/packed_number.h"
#include "core/text.h"
#include "core/trace.h"
#include "data/item.h"
#include "data/item_list.h"
#include "display/display.h"
#include "platform/clock.h"
#include "session/message_fields.h"
#include "session/message_handlers.h"
#include "session/play_state.h"
#include "session/session_host.h"
#include "state/cmap.h"
#include "state/fov_list.h"
#include "state/ids.h"
#include "state/map_object_grid.h"
#include "state/player.h"
#include "state/target.h"

namespace {

constexpr int MAX_FACING = 8;

// The code is a three-bit field, so 0, 6 and 7 are possible too and fall to 'g', the same letter
// FovWord starts with.
char alignment_letter(int code) {
    switch (code) {
    case 1: return 'e';
    case 2: return 'n';
    case 3: return 'p';
    case 4: return 's';
    case 5: return 'f';
    default: return 'g';
    }
}

// A facing from the server: compass 0..8, anything else none.
int bounded_facing(int facing) { return facing >= 0 && facing <= MAX_FACING ? facing : 0; }

// The piece of `text` from `at` up to the next separator; `at` moves past
// it (to the end when there is none).
std::string next_piece(const std::string& text, std::size_t& at) {
    // `at` must not exceed the text's size, or substr throws. A separator at the very end leaves
    // `at` equal to the size, so callers looping while at < size see no extra empty piece, while
    // two separators in a row do give an empty one.
    const std::size_t end = text.find(VIEW_SEPARATOR, at);
    std::string piece;
    if (end == std::string::npos) {
        piece = text.substr(at);
        at = text.size();
    } else {
        piece = text.substr(at, end - at);
        at = end + 1;
    }
    return piece;
}

// Applies one view entry: packed id, item, packed x, packed y, packed view word and an optional
// decimal facing. An entry with fewer than five words is dropped, and so is one whose cell is not
// valid, but process_fov_data still counts it as handled.
void add_view_entry(const std::string& entry, const TraceScope& scope) {
    const std::vector<std::string> f = words_of(entry, 6);
    if (f.size() < 5) return;
    TraceScope::log(scope, "[[[%s]]]", f[1].c_str());
    const FovWord w = decode_fov_word(f[4]);
    const int id = unpack_number(f[0]);
    const int x = unpack_number(f[2]);
    const int y = unpack_number(f[3]);
    int facing = 0;
    if (f.size() > 5) {
        TextScan scan(f[5]);
        // The facing is narrowed to a signed 16-bit value first, so 65535 turns into -1, which
        // bounded_facing then maps to 0. A word that does not scan adds no facing from this step.
        if (scan_int(scan, facing)) facing = static_cast<std::int16_t>(low16(facing));
    }
    const Item item = parse_packed_item(f[1]);
    TraceScope::log(scope, "id=%d code=%s x=%d y=%d light=%d hea=%d align=%c large=%d", id,
                    item.str().c_str(), x, y, w.light, w.health, w.alignment, w.large ? 1 : 0);
    if (!valid_cell(x, y)) return;
    g_objects.add_object(id, item, x, y, w.light, w.health, w.alignment, w.large, w.status,
                         bounded_facing(facing));
    // Ids from 0 up to just below FIRST_MONSTER_ID also go into g_fov, with the player's own level
    // since the entry carries none. Other ids stay in g_objects alone.
    if (id >= 0 && id < FIRST_MONSTER_ID)
        g_fov.update(id, static_cast<int>(item.code), g_ids.get_name(id), w.health, -1, -1, x, y,
                     me.map_level, -1, 0, true);
}

}  // namespace

void decode_fov_word(const std::string& text, int& light, int& health, char& alignment,
                     bool& large, int& status) {
    // For example 89671 gives light 5 (low bits 7, minus 2), health 100, alignment code 3 for 'p',
    // large true and status 2. The offset of 2 lets the four light bits hold -2, and the masks
    // keep each field in its range whatever number was unpacked.
    const int w = unpack_number(text);
    light = (w & 15) - 2;
    health = (w >> 4) & 127;
    alignment = alignment_letter((w >> 11) & 7);
    large = ((w >> 14) & 1) != 0;
    status = (w >> 15) & 0xffff;
}

FovWord decode_fov_word(const std::string& text) {
    FovWord w;
    decode_fov_word(text, w.light, w.health, w.alignment, w.large, w.status);
    return w;
}

void rebuild_object_grid() {
    // The grid must be emptied first, because both sources are put in afresh on each call. The
    // redraw and the target check come last so that they work on the finished grid.
    g_mapobjs.clear(true);
    for (const MapObject& o : cmap.objects) g_mapobjs.put_map_object(o.item, o.x, o.y);
    g_mapobjs.copy_obj_list();
    session_host->redraw_play_view();
    confirm_target();
}

// Reads a letter and count, that many entries, then an optional refresh part: "F2", two entries
// and "R ..." , each split by VIEW_SEPARATOR. Returns the number of entries taken, plus one if an
// ambient object was added.
int process_fov_data(const std::string& message) {
    TraceScope scope("process fov data", true);
    if (message.empty()) return 0;
    int count = 0;
    {
        // Without a separator, find gives npos and substr simply takes the rest of the message, so
        // a bare "F0" still yields its count. A count that is unreadable or negative becomes 0.
        const std::string head = message.substr(1, message.find(VIEW_SEPARATOR) - 1);
        TextScan scan(head);
        if (!scan_int(scan, count) || count < 0) count = 0;
    }
    // Only 'F' replaces the whole list; with another first letter the entries are added to what
    // g_objects already holds. Clearing has to come before the entries are read in.
    if (message[0] == 'F') g_objects.clear();

    const std::size_t first = message.find(VIEW_SEPARATOR);
    std::size_t at = first == std::string::npos ? message.size() : first + 1;
    int handled = 0;
    // The count comes from the server: it never reads past the entries there.
    for (int n = 0; n < count && at < message.size(); ++n) {
        const std::string entry = next_piece(message, at);
        TraceScope::log(scope, "fov pkt is [%s]", entry.c_str());
        add_view_entry(entry, scope);
        ++handled;
    }

    int ax = -1, ay = -1;
    // The ambient object is placed by the host, not by the server's entries, and goes in under id
    // -1. It is added after the clear and before the refresh, so the rebuilt grid can include it.
    if (session_host->ambient_object_cell(ax, ay) && valid_cell(ax, ay)) {
        g_objects.add_object(-1, Item(BASE_AMBIENT_OBJECT), ax, ay, -1, 0, 'n', false, 0, 0);
        ++handled;
    }

    // What the counted entries left over starts at `at`. Without an 'R' there the grid is not
    // rebuilt here, and the new list waits for a later rebuild.
    const std::string rest = message.substr(at);
    TraceScope::log(scope, "%s", rest.c_str());
    if (!rest.empty() && rest[0] == 'R') refresh_packet(rest);
    return handled;
}

void refresh_packet(const std::string& message) {
    TraceScope scope("refresh packet", true);
    TextScan scan(message);
    std::string xs, ys, zs;
    int token = 0;
    if (!scan.literal('R') || !scan.read_word(xs) || !scan.read_word(ys) || !scan.read_word(zs)) {
        TraceScope::log(scope, "dud refresh pkt [%s]", message.c_str());
        return;
    }
    // The token is optional. A missing one becomes 0, which never matches below because a match
    // needs a value above 0.
    if (!scan_int(scan, token)) token = 0;
    const int x = unpack_number(xs), y = unpack_number(ys), z = unpack_number(zs);
    if (!valid_cell(x, y)) {
        TraceScope::log(scope, "dud refresh pkt [%s]", message.c_str());
        return;
    }
    server_x = x;
    server_y = y;
    // The server echoes the token of a move, so the time since move_token_time is the round trip,
    // held to 0..1000000 ms. Setting move_token to 0 afterwards keeps a repeated token from being
    // measured twice.
    if (token > 0 && token == move_token) {
        const std::int64_t elapsed = platform::clock().now_ms() - move_token_time;
        d.ping = elapsed < 0 ? 0 : elapsed > 1000000 ? 1000000 : static_cast<int>(elapsed);
        move_token = 0;
    }
    TraceScope::log(scope, "x=%d y=%d z=%d", x, y, z);
    // The grid is rebuilt when the refresh is for the player's level or a map request is pending.
    // Otherwise the mismatch is counted, though server_x and server_y have already been taken
    // over.
    if (z == me.map_level || map_request_pending) {
        rebuild_object_grid();
        g_mapobjs.update_ambient_sound();
    } else {
        ++level_sync_errors;
        if (!common_cfg.get_bool("turn_based")) session_host->print("level sync error++ (fov)");
    }
}

void receive_move_correction(const std::string& message) {
    TextScan scan(message);
    int kind = 0, x = 0, y = 0, z = 0, facing = 0, sound = 0;
    if (!scan.literal('m') || !scan_int(scan, kind) || !scan_int(scan, x) || !scan_int(scan, y) ||
        !scan_int(scan, z) || !scan_int(scan, facing))
        return;
    if (!scan_int(scan, sound)) sound = 0;
    SessionHost& host = *session_host;
    // Repeats are stopped and the facing is taken before the level and cell checks, so even a
    // correction that is then rejected halts the repeated action and turns the player.
    host.clear_repeat_item();
    host.stop_repeats();
    me.direction = static_cast<std::int16_t>(bounded_facing(low16(facing)));
    if (z != me.map_level) {
        ++level_sync_errors;
        host.print("level sync error++ (m)");
        return;
    }
    if (!valid_cell(x, y)) return;
    server_x = x;
    server_y = y;
    // Kind 0 is a blocked move and -1 a correction or teleport; both put the player on the
    // server's cell. Another kind changes only server_x, server_y and the facing.
    if (kind == 0) {
        if (options.get(OPT_BLOCK_MESSAGES)) host.print("Blocked!");
        me.x = static_cast<std::int16_t>(x);
        me.y = static_cast<std::int16_t>(y);
    } else if (kind == -1) {
        me.x = static_cast<std::int16_t>(x);
        me.y = static_cast<std::int16_t>(y);
        TraceScope scope("move correction");
        TraceScope::log(scope, "got move correction/teleport");
        if (sound != 0) host.play_sound(SOUND_TELEPORT);
    }
}

// Applies a run of chunks, each moving, adding or removing one object, and rebuilds the grid once
// after the last. A chunk that is empty, incomplete, for another level or off the map is skipped
// without stopping the rest.
void update_sent_pos(const std::string& message) {
    TraceScope scope("update sent pos", true);
    std::size_t at = 0;
    int index = 0;
    while (at < message.size()) {
        const std::string chunk = next_piece(message, at);
        const int chunk_index = index++;
        if (chunk.empty()) continue;
        const std::vector<std::string> w = words_of(chunk, 10);
        // Fields in order; a decimal field that does not read ends the count.
        int id = 0, x = 0, y = 0, z = 0, step = 0, health = 0, status = 0, facing = 0;
        char align = 'n';
        Item item;
        int fields = 0;
        auto decimal = [&](std::size_t i, int& out) {
            TextScan scan(w[i]);
            return scan_int(scan, out);
        };
        for (std::size_t i = 0; i < w.size(); ++i) {
            bool ok = true;
            switch (i) {
            case 0: id = unpack_number(w[0]); break;
            case 1: x = unpack_number(w[1]); break;
            case 2: y = unpack_number(w[2]); break;
            case 3: z = unpack_number(w[3]); break;
            case 4: item = Item(static_cast<std::uint32_t>(unpack_number(w[4]))); break;
            case 5: ok = decimal(5, step); break;
            case 6: health = unpack_number(w[6]); break;
            case 7: status = unpack_number(w[7]); break;
            case 8: ok = decimal(8, facing); break;
            case 9: align = w[9][0]; break;
            }
            // This leaves the field loop, whereas the breaks above only leave the switch. So
            // `fields` counts the leading words that were read: a bad step in word 5 gives 5, and
            // the chunk is not applied.
            if (!ok) break;
            ++fields;
        }
        TraceScope::log(scope, "chunk %d, size=%d: rc=%d id=%d x=%d dir=%d", chunk_index,
                        static_cast<int>(chunk.size()), fields, id, x, facing);
        // An x of -1 means removal and needs just the id and x, so it is tested before the demand
        // for all ten fields.
        if (fields >= 2 && x == -1) {
            g_objects.remove_by_id(id);
            g_mapobjs.copy_obj_list();
            continue;
        }
        if (fields != 10) continue;
        TraceScope::log(scope, "rc=%d y=%d z=%d code=%s fs=%d hp=%d align=%c", fields, y, z,
                        item.str().c_str(), step, health, align);
        if (z != me.map_level || !valid_cell(x, y)) continue;
        facing = bounded_facing(facing);
        // A known id is updated in place, with the status kept in `price` and the facing in `b`.
        // An unknown one is added with light 0 and large false, as the chunk carries neither.
        if (ItemNode* n = g_objects.find_by_id(id)) {
            TraceScope::log(scope, "existing sent found, updating id=%d", id);
            g_objects.move_object(n, x, y, item);
            n->health = health;
            n->price = status;
            n->b = facing;
        } else {
            TraceScope::log(scope, "sent update not in fov, adding id=%d", id);
            g_objects.add_object(id, item, x, y, 0, health, align, false, status, facing);
        }
        // A nonzero step is passed on as an "E" event built from the id, cell and level. The
        // step's own value is not sent along.
        if (step != 0) receive_event(string_printf("E %d %d %d %d %d %d %d %d", id, x, y, 0, 0, 0, 0, z));
        if (g_fov.set_pos(id, x, y, z) && session_host->world_map_open())
            session_host->redraw_world_map();
    }
    rebuild_object_grid();
}

// Reads up to eleven numbers, the third in hex. Kind 0 with exactly two fields, as in "0 57",
// removes creature 57; kind 2 clears the list whatever follows; otherwise a full set of eleven
// updates one creature. The field count is what separates a removal from an update that also has
// kind 0.
void receive_creature_update(const std::string& message) {
    const std::string text = text_from(message, 2);
    TextScan scan(text);
    int v[11] = {};
    int fields = 0;
    for (; fields < 11; ++fields) {
        const bool ok = fields == 2 ? scan_hex(scan, v[fields]) : scan_int(scan, v[fields]);
        if (!ok) break;
    }
    const int kind = v[0], id = v[1];
    if (kind == 0 && fields == 2) {
        g_fov.remove(id);
    } else if (kind == 2) {
        g_fov.clear();
    } else if (fields == 11) {
        const int x = v[4], y = v[5];
        if (valid_cell(x, y))
            g_fov.update(id, v[2], g_ids.get_name(id), v[3], v[8], v[9], x, y, v[6], v[7], v[10],
                         false);
    }
    if (session_host->world_map_open()) session_host->redraw_world_map();
}

// Forgets only the entry in g_ids; g_objects and g_fov are left as they are.
void receive_object_removal(const std::string& message) {
    TextScan scan(message);
    int id = 0;
    if (scan.literal('j') && scan_int(scan, id)) g_ids.erase(id);
}

void receive_tile_change(const std::string& message) {
    TextScan scan(message);
    char letter = 0;
    int x = 0, y = 0, z = 0, tile = 0;
    if (!scan.literal('N') || !scan.read_char(letter) || !scan_int(scan, x) || !scan_int(scan, y) ||
        !scan_int(scan, z) || !scan_int(scan, tile))
        return;
    if (z != me.map_level) return;
    int rc = 1;
    // Letter 't' sets the tile itself and 'p' an override. A negative tile is refused for 't',
    // since the cast to unsigned would make it a huge number.
    if (letter == 't')
        rc = tile < 0 ? 1 : cmap.set_tile(x, y, static_cast<unsigned>(tile));
    else if (letter == 'p')
        rc = cmap.set_override(x, y, tile);
    else
        return;
    // Zero from cmap means the change was made; only then is the map saved and its layers rebuilt.
    if (rc == 0) {
        cmap.save_map();
        cmap.build_layers();
    }
}

void receive_object_info(const std::string& message) {
    std::vector<std::string> pieces;
    std::size_t at = 0;
    // Collects up to seven pieces although six are wanted, so a message with too many tabs ends
    // with seven and is rejected instead of having its tail cut off.
    while (pieces.size() <= 6) {
        const std::size_t end = message.find('\t', at);
        pieces.push_back(message.substr(at, end == std::string::npos ? std::string::npos : end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    if (pieces.size() != 6) return;
    TextScan scan(pieces[1]);
    int id = 0;
    if (!scan_int(scan, id)) return;
    const int letter = pieces[2].empty() ? 0 : static_cast<unsigned char>(pieces[2][0]);
    // The player's own name goes into me and the side panel, not into g_ids.
    if (id == me.id) {
        me.name = pieces[3];
        session_host->refresh_side_panel();
    } else {
        g_ids.set(id, pieces[3], letter, pieces[4], pieces[5]);
    }
}
