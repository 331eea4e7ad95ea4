// The level file "cmaps/lvl%03d.map": reading into the level and writing it
// back byte for byte, so that its CRC keeps matching the server's copy.
#include <cstdio>

#include "core/crc.h"
#include "core/text.h"
#include "core/trace.h"
#include "platform/fs.h"
#include "state/cmap.h"
#include "state/terrain.h"
#include "state/text_scan.h"
#include "state/truncate.h"

namespace {

// Largest level file read: a full 250 x 250 level in two-byte tiles is 125 kB;
// this leaves the objects, regions and overrides plenty of room. A larger
// file counts as missing.
constexpr std::size_t MAX_LEVEL_FILE_BYTES = 8u << 20;

// Longest item text of an object on the level.
constexpr std::size_t MAX_OBJECT_TEXT = 1000;

constexpr unsigned char RUN_MARKER = 9;
constexpr int MAX_RUN = 255;

// Reads a byte buffer the way the line reader reads a file: a line feed ends
// a line and is dropped, a carriage return stays.
class ByteReader {
public:
    explicit ByteReader(const std::string& bytes) : bytes_(bytes) {}

    bool at_end() const { return pos_ >= bytes_.size(); }

    // The next byte, or -1 at the end.
    int next_byte() { return at_end() ? -1 : static_cast<unsigned char>(bytes_[pos_++]); }

    // 1 and the line, or 0 (line untouched) when no byte is left.
    int read_line(std::string& line) {
        if (at_end()) return 0;
        std::size_t end = bytes_.find('\n', pos_);
        if (end == std::string::npos) {
            line.assign(bytes_, pos_, std::string::npos);
            pos_ = bytes_.size();
        } else {
            line.assign(bytes_, pos_, end - pos_);
            pos_ = end + 1;
        }
        return 1;
    }

private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
};

// The header as read, committed to the level only once its size is accepted.
struct Header {
    int width = 0, height = 0;
    int type = MAPTYPE_PLAIN, music = 1, vis = 0, exitlvl = 0;  // what a short header leaves
    int border_north = 0, border_south = 0, border_east = 0, border_west = 0;
    std::string name;
    bool key_form = false;
};

// One decimal field as "%d" reads it (white space, a sign, digits), the
// value clamped into an int rather than overflowing.
bool read_int(TextScan& in, int& out) {
    long long value = 0;
    if (!in.read_decimal(value)) return false;
    out = clamp_int(value);
    return true;
}

// The bytes of `text` stand next, none skipped before them.
bool read_literal(TextScan& in, const char* text) {
    for (; *text; ++text)
        if (!in.literal(*text)) return false;
    return true;
}

// A header line "<key><number>", e.g. "x=12".
bool scan_key(const std::string& line, const char* key, int& out) {
    TextScan in(line);
    int value = 0;
    if (!read_literal(in, key) || !read_int(in, value)) return false;
    out = value;
    return true;
}

void read_key_header(ByteReader& in, const std::string& first, Header& h) {
    std::string line;
    scan_key(first, "x=", h.width);
    if (in.read_line(line)) scan_key(line, "y=", h.height);
    if (in.read_line(line)) scan_key(line, "type=", h.type);
    line.clear();
    in.read_line(line);
    if (scan_key(line, "music=", h.music)) {
        line.clear();
        in.read_line(line);
    } else {
        h.music = h.type;
    }
    scan_key(line, "vis=", h.vis);
    line.clear();
    if (in.read_line(line)) h.name = line.size() > 5 ? line.substr(5) : std::string();
    if (in.read_line(line)) scan_key(line, "exitlvl=", h.exitlvl);
}

void read_numeric_header(ByteReader& in, const std::string& first, Header& h) {
    int v[10] = {h.width,   h.height,       h.type,         h.music,       h.vis,
                 h.exitlvl, h.border_north, h.border_south, h.border_east, h.border_west};
    TextScan in_line(first);
    for (int& field : v)
        if (!read_int(in_line, field)) break;
    h.width = v[0], h.height = v[1], h.type = v[2], h.music = v[3], h.vis = v[4];
    h.exitlvl = v[5], h.border_north = v[6], h.border_south = v[7], h.border_east = v[8];
    h.border_west = v[9];
    in.read_line(h.name);
}

// The tile that starts with byte `first` (-1 at the end of the stream): the
// byte itself, or with 1 to 8 the high byte of a two-byte tile. False when
// the stream ends first.
bool read_tile(ByteReader& in, int first, unsigned& tile) {
    if (first < 0) return false;
    tile = static_cast<unsigned>(first);
    if (first < 1 || first > 8) return true;
    const int low = in.next_byte();
    if (low < 0) return false;
    tile = tile * 256 + static_cast<unsigned>(low);
    return true;
}

void append_run(std::string& out, unsigned tile, int length, bool last) {
    if (tile >= 256) out += static_cast<char>(tile / 256);
    out += static_cast<char>(tile % 256);
    if (length == 2 && !last) {
        if (tile >= 256) out += static_cast<char>(tile / 256);
        out += static_cast<char>(tile % 256);
    } else if (length >= 2) {
        out += static_cast<char>(RUN_MARKER);
        out += static_cast<char>(length);
    }
}

}  // namespace

std::string CMap::file_path() const { return string_printf("cmaps/lvl%03d.map", level); }

int CMap::load(int level_number) {
    TraceScope scope("map::load", true);
    level = level_number;
    const std::string path = file_path();
    TraceScope::log(scope, "fn=%s", path.c_str());
    std::string bytes;
    if (!platform::read_file(path, bytes, MAX_LEVEL_FILE_BYTES)) {
        TraceScope::log(scope, "map lvl %d not loaded", level);
        return 1;
    }
    return read_level(bytes, buffer_crc(bytes.data(), bytes.size()), scope);
}

int CMap::load_bytes(const std::string& bytes, std::uint32_t crc) {
    TraceScope scope("map::load", true);
    return read_level(bytes, crc, scope);
}

int CMap::read_level(const std::string& bytes, std::uint32_t crc, TraceScope& scope) {
    ByteReader in(bytes);
    Header h;
    std::string line;
    in.read_line(line);
    if (!line.empty() && line[0] == 'x') {
        h.key_form = true;
        read_key_header(in, line, h);
    } else if (!line.empty()) {
        read_numeric_header(in, line, h);
    }
    if (set_size(h.width, h.height, false) != 0) {
        TraceScope::log(scope, "set size failed, x=%d y=%d lvl=%d", h.width, h.height, level);
        return 1;
    }
    type = h.type;
    music = h.music;
    vis = h.vis;
    exitlvl = h.exitlvl;
    name = h.name;
    border_north = h.border_north;
    border_south = h.border_south;
    border_east = h.border_east;
    border_west = h.border_west;

    // Tile stream, row by row.
    const int cells = width * height;
    int filled = 0;
    bool stream_ended = false;
    unsigned previous = 0;
    auto store = [&](unsigned tile) {
        tiles[filled % width][filled / width] = static_cast<std::uint16_t>(tile);
        previous = tile;
        ++filled;
    };
    if (h.key_form) {
        for (int y = 0; y < height && !stream_ended; ++y) {
            for (int x = 0; x < width; ++x) {
                const int b = in.next_byte();
                unsigned tile = 0;
                if (!read_tile(in, b, tile)) {
                    stream_ended = true;
                    break;
                }
                // Tile 9 cannot be written back: it would read as a run.
                store(is_storable_tile(tile) ? tile : TILE_FLOOR);
            }
            if (!stream_ended) in.next_byte();  // the line end of the row
        }
    } else {
        while (filled < cells) {
            int b = in.next_byte();
            if (b < 0) {
                stream_ended = true;
                break;
            }
            if (b == RUN_MARKER) {
                int n = in.next_byte();
                if (n < 0) {
                    stream_ended = true;
                    break;
                }
                for (int i = 1; i < n && filled < cells; ++i) store(previous);
                continue;
            }
            unsigned tile = 0;
            if (!read_tile(in, b, tile)) {
                stream_ended = true;
                break;
            }
            store(terrain_known(tile) ? tile : TILE_FLOOR);
        }
    }
    while (filled < cells) store(TILE_FLOOR);

    TraceScope::log(scope, "lvl %d loaded: size %dx%d crc=%x", level, width, height, file_crc);

    objects.clear();
    line.clear();
    bool have_line = false;
    while (in.read_line(line)) {
        line = trim2(line, false);
        if (!line.empty() && (line[0] == 'r' || line[0] == 'p')) {
            have_line = true;
            break;
        }
        std::vector<std::string> pieces;
        split(line, ":", pieces);
        for (const auto& piece : pieces) {
            if (piece.empty()) continue;
            TextScan fields(piece);
            std::string text;
            int x = 0, y = 0;
            if (!fields.read_word(text) || text.size() > MAX_OBJECT_TEXT ||
                !read_int(fields, x) || !read_int(fields, y))
                continue;
            MapObject object{Item(), x, y};
            object.item.from_text(text);
            objects.push_back(object);
        }
    }

    regions.clear();
    TraceScope::log(scope, "resetting regions lvl=%d w=%d h=%d", level, width, height);
    region.assign(width, height, 0);
    while (have_line && line[0] != 'p') {
        int id = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        TextScan fields(line);
        if (read_literal(fields, "r") && read_int(fields, id) && read_literal(fields, "=") &&
            read_int(fields, x1) && read_literal(fields, ",") && read_int(fields, y1) &&
            read_literal(fields, ",") && read_int(fields, x2) && read_literal(fields, ",") &&
            read_int(fields, y2) && id != 0) {
            TraceScope::log(scope, "set region [%s]", line.c_str());
            record_region(x1, y1, x2, y2, id);
        }
        have_line = false;
        while (in.read_line(line)) {
            line = trim2(line, false);
            if (!line.empty()) {
                have_line = true;
                break;
            }
        }
    }
    paint_regions();
    compute_region0_box();

    overrides.clear();
    if (have_line && line[0] == 'p') {
        std::vector<std::string> pieces;
        split(line.substr(1), "p", pieces);
        for (const auto& piece : pieces) {
            TextScan fields(piece);
            int x = 0, y = 0, tile = 0;
            if (!read_int(fields, x) || !read_literal(fields, ",") || !read_int(fields, y) ||
                !read_literal(fields, ",") || !read_int(fields, tile))
                continue;
            // Only map tiles: the under layer indexes the tile tables. A
            // number too large for a tile is refused, not cut to 16 bits.
            if (!inside(x, y) || tile < 0 || static_cast<unsigned>(tile) >= MAP_TILE_COUNT) continue;
            overrides.push_back(TileOverride{x, y, static_cast<std::int16_t>(tile)});
        }
    }

    file_crc = crc;
    build_layers();
    return 0;
}

std::string CMap::encode() const {
    const int out_type = type == -1 ? 1 : type;
    const int out_vis = vis == -1 ? 0 : vis;
    const std::string out_name = name == "unnamed level" ? string_printf("level_%d", level) : name;
    std::string out = string_printf("%d %d %d %d %d %d %d %d %d %d\n", width, height, out_type,
                                    music, out_vis, exitlvl, border_north, border_south,
                                    border_east, border_west);
    out += out_name;
    out += '\n';

    const int cells = width * height;
    // A tile the coding cannot carry goes out as plain ground, as the reader
    // would take it; the server then sends its own copy of the level again.
    auto written = [&](int k) {
        const unsigned t = tiles[k % width][k / width];
        return is_storable_tile(t) ? t : TILE_FLOOR;
    };
    int i = 0;
    while (i < cells) {
        const unsigned tile = written(i);
        int run = 1;
        while (i + run < cells && run < MAX_RUN && written(i + run) == tile) ++run;
        append_run(out, tile, run, i + run >= cells);
        i += run;
    }
    out += '\n';

    for (std::size_t k = 0; k < objects.size(); ++k) {
        out += string_printf("%s %d %d", objects[k].item.str(0).c_str(), objects[k].x, objects[k].y);
        out += (k % 10 == 9) ? '\n' : ':';
    }
    if (objects.size() % 10 != 0) out += '\n';

    for (const auto& r : regions)
        if (r.id != 0) out += string_printf("r%d=%d,%d,%d,%d\n", r.id, r.x1, r.y1, r.x2, r.y2);

    if (!overrides.empty()) {
        for (const auto& o : overrides)
            if (o.tile != 0) out += string_printf("p%d,%d,%d", o.x, o.y, o.tile);
        out += '\n';
    }
    return out;
}

int CMap::save_map() {
    TraceScope scope("save_map", true);
    const std::string path = file_path();
    TraceScope::log(scope, "filename=%s", path.c_str());
    if (type == -1) type = 1;
    if (vis == -1) vis = 0;
    if (name == "unnamed level") name = string_printf("level_%d", level);
    const std::string bytes = encode();

    // Replaced whole, so that no reader ever sees half a level.
    if (!platform::write_file_atomic(path, bytes)) return 1;
    file_crc = buffer_crc(bytes.data(), bytes.size());
    return 0;
}
