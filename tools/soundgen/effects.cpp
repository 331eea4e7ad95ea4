/*
 * Builds every effect as a buffer of samples from layered noise, tones, bells and plucked strings.
 * effect_sound() picks the recipe: the exact name in a table, then the name without its trailing
 * digits, then a keyword in the name or description, and last a chime pitched from a hash. A
 * recipe adds its layers at given start times, may filter or modulate the mix, and normalises it.
 * Noise seeds are constants or come from the variant number, so no clock or outside random source
 * enters the result.
 */
#include "tools/soundgen/effects.h"

#include <cctype>
#include <functional>
#include <map>

namespace soundgen {

namespace {

// The digit at the end of a numbered name ("step3" -> 3), 1 for none.
int variant_of(const std::string& stem) {
    const char c = stem.empty() ? '1' : stem.back();
    return c >= '1' && c <= '9' ? c - '0' : 1;
}

// The 32-bit FNV-1a hash: xor first, then multiply, with unsigned wrap-around. Reading the bytes
// as unsigned keeps the result the same where plain char is signed.
std::uint32_t name_seed(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

// The variant moves the pitch of the strike, 910 for 1 and 1040 for 2, and also reseeds the
// scrape.
Sound sword(int v) {
    // A clang of steel: a bright strike over a short scrape.
    Sound s(0.42);
    s.bell(0, 0.42, 780.0 + 130 * v, 0.5, 0.09);
    s.noise(0, 0.06, 6000, 2500, 0.5, 11u * v, {0.0005, 0.02, 0.01}, true);
    s.normalise(0.9);
    return s;
}

Sound miss() {
    // A blade through the air.
    Sound s(0.26);
    s.noise(0, 0.26, 400, 2800, 0.9, 5, {0.11, 0.0, 0.12});
    s.normalise(0.7);
    return s;
}

// Higher variants are slightly brighter: the noise starts at 590 for 1 and 770 for 3, the tone at
// 103 and 119. Each has its own seed, so the grit differs as well.
Sound step(int v) {
    // A footfall on earth: a soft low thud with a little grit.
    Sound s(0.12);
    s.noise(0, 0.12, 500.0 + 90 * v, 180, 1.0, 100u + v, {0.003, 0.025, 0.02});
    s.tone(0, 0.09, 95.0 + 8 * v, 60, Wave::Sine, 0.5, {0.002, 0.02, 0.02});
    s.normalise(0.75);
    return s;
}

Sound cast() {
    // Magic gathering: a rising shimmer with sparkles.
    Sound s(0.55);
    // Both tones double in frequency over the same time, so the second stays one and a half times
    // the first all the way up.
    s.tone(0, 0.55, 520, 1040, Wave::Triangle, 0.35, {0.08, 0.0, 0.2}, 7, 0.02);
    s.tone(0, 0.55, 780, 1560, Wave::Sine, 0.25, {0.12, 0.0, 0.2}, 5, 0.015);
    s.noise(0.1, 0.4, 7000, 9000, 0.15, 3, {0.05, 0.0, 0.2}, true);
    s.normalise(0.8);
    return s;
}

// A voice crying out: a buzzing glottal tone through two vowel formants.
Sound voice(double length, double f0, double f1, double formant1, double formant2,
            double vibrato, std::uint32_t seed) {
    Sound s(length);
    s.tone(0, length, f0, f1, Wave::Saw, 0.6, {0.02, length * 0.7, length * 0.3}, vibrato, 0.03);
    s.noise(0, length, 2000, 1200, 0.08, seed, {0.01, length * 0.5, length * 0.3});
    // Both copies are taken before any filtering, so each formant works on the raw buzz; run one
    // after the other on a single buffer, the second would only get what the first lets through.
    Sound a = s, b = s;
    a.resonate(formant1, 4, 1.0);
    b.resonate(formant2, 5, 1.0);
    // The first formant leads, the second adds 0.7 of itself and a tenth of the raw buzz stays in.
    // The indexing relies on resonate() keeping the length. The sum can be louder than its parts,
    // so normalise() has to follow.
    for (std::size_t i = 0; i < s.pcm.size(); ++i) s.pcm[i] = a.pcm[i] + 0.7f * b.pcm[i] + 0.1f * s.pcm[i];
    s.normalise(0.85);
    return s;
}

// A higher variant starts lower: 128 for 1, 104 for 3. From 4 on the start (92) lies below the end
// pitch of 95, so the cry rises instead of falling.
Sound monster_pain(int v) {
    Sound s = voice(0.38, 140.0 - 12 * v, 95, 500, 900, 22, 40u + v);
    s.tremolo(28, 0.4);  // a growl's rattle
    return s;
}

// Going from variant 1 to 3 makes the splat duller, its noise starting at 1400 and then 1000,
// while the resonance climbs from 410 to 530.
Sound gib(int v) {
    // A wet, heavy splat.
    Sound s(0.28);
    s.noise(0, 0.28, 1600.0 - 200 * v, 250, 1.0, 60u + v, {0.001, 0.06, 0.05});
    s.tone(0, 0.2, 90, 45, Wave::Sine, 0.6, {0.001, 0.05, 0.05});
    s.resonate(350.0 + 60 * v, 3, 0.5);
    s.normalise(0.85);
    return s;
}

Sound whip(int v) {
    // A whip's swish ending in a sharp crack.
    Sound s(0.22);
    s.noise(0, 0.14, 800, 4000, 0.4, 70u + v, {0.1, 0.0, 0.03});
    // The crack starts at 0.13, just before the swish ends at 0.14, so no gap opens between them;
    // it runs to the end of the buffer at 0.22.
    s.noise(0.13, 0.09, 9000, 5000, 1.2, 80u + v, {0.0003, 0.012, 0.02}, true);
    s.normalise(0.9);
    return s;
}

Sound quack(int v) {
    // A duck: a nasal buzz that drops in pitch.
    Sound s(0.2);
    s.tone(0, 0.2, 560.0 + 40 * v, 420, Wave::Square, 0.5, {0.005, 0.1, 0.05});
    s.resonate(1100, 3, 0.8);
    s.normalise(0.8);
    return s;
}

// The crack lasts 0.06 whatever the length, while the body and the rumble scale with it: 0.5 gives
// a rumble of 0.4, and 0.9 one of 0.72. The crack's seed is seed + 1, so the two noises differ.
Sound blast(double length, double c0, double amp_low, std::uint32_t seed) {
    // A bang or an explosion: a burst of noise falling into a rumble.
    Sound s(length);
    s.noise(0, 0.06, 9000, 3000, 1.2, seed + 1, {0.0005, 0.015, 0.02}, true);  // the crack
    s.noise(0, length, c0, 120, 1.4, seed, {0.001, length * 0.25, length * 0.3});
    s.tone(0, length * 0.8, 70, 35, Wave::Sine, amp_low * 0.6, {0.002, length * 0.3, length * 0.2});
    s.normalise(0.95);
    return s;
}

Sound fire() {
    // A roaring whoosh with crackles.
    Sound s(0.6);
    s.noise(0, 0.6, 300, 1800, 0.9, 21, {0.15, 0.0, 0.25});
    Noise pick(22);
    for (int i = 0; i < 9; ++i) {
        // With next() taken as -1 to 1, as water() does, each crackle strays at most 0.02 from its
        // slot. Slots are 0.055 apart, so neighbours stay at least 0.015 apart and crackles of
        // 0.012 never overlap; the last ends by 0.522, inside the 0.6 buffer.
        const double at = 0.05 + 0.055 * i + 0.02 * pick.next();
        s.noise(at, 0.012, 8000, 8000, 0.6, 30u + i, {0.0005, 0.003, 0.005}, true);
    }
    s.normalise(0.85);
    return s;
}

// The direction follows from the arguments: 220 to 1800 rises, 1800 to 200 falls. The second tone
// keeps to 1.5 times the first throughout.
Sound sweep(double length, double f0, double f1, double trem) {
    // Space folding: a pitch sweep with a fast wobble.
    Sound s(length);
    s.tone(0, length, f0, f1, Wave::Sine, 0.5, {0.03, 0.0, 0.1});
    s.tone(0, length, f0 * 1.5, f1 * 1.5, Wave::Triangle, 0.25, {0.03, 0.0, 0.1});
    s.tremolo(trem, 0.6);
    s.normalise(0.8);
    return s;
}

Sound glug() {
    // A potion drunk: three rising bubbles.
    Sound s(0.42);
    // Each bubble lasts 0.1 and the next starts 0.12 after it, leaving a short gap. The glides go
    // 260 to 620, 290 to 680 and 320 to 740.
    for (int i = 0; i < 3; ++i)
        s.tone(0.12 * i, 0.1, 260.0 + 30 * i, 620.0 + 60 * i, Wave::Sine, 0.7, {0.005, 0.03, 0.03});
    s.normalise(0.8);
    return s;
}

Sound thud(double freq, double cutoff, std::uint32_t seed) {
    // Wood or a shield taking a blow.
    Sound s(0.16);
    s.noise(0, 0.16, cutoff, 200, 0.8, seed, {0.001, 0.03, 0.03});
    s.tone(0, 0.14, freq, freq * 0.8, Wave::Sine, 0.7, {0.001, 0.04, 0.03});
    s.normalise(0.85);
    return s;
}

// The pings form a major chord: 1800 is followed by 2268 and 2700. The last starts at 0.16 and
// ends with the buffer at 0.36.
Sound jingle(double first) {
    // Coins: quick bright pings.
    Sound s(0.36);
    s.bell(0.0, 0.2, first, 0.5, 0.05);
    s.bell(0.08, 0.2, first * 1.26, 0.45, 0.05);
    s.bell(0.16, 0.2, first * 1.5, 0.4, 0.06);
    s.normalise(0.8);
    return s;
}

// The buffer must stay exactly 1.0 long with the tock at 0.5, or the beat limps when it repeats.
// The tock is over by 0.54, so the end is silent and needs no make_loop().
Sound clock() {
    // Tick, tock: one second that loops.
    Sound s(1.0);
    s.noise(0.0, 0.03, 6000, 6000, 0.5, 1, {0.0005, 0.006, 0.01}, true);
    s.tone(0.0, 0.04, 3100, 3100, Wave::Sine, 0.4, {0.0005, 0.008, 0.01});
    s.noise(0.5, 0.03, 6000, 6000, 0.5, 2, {0.0005, 0.006, 0.01}, true);
    s.tone(0.5, 0.04, 2300, 2300, Wave::Sine, 0.4, {0.0005, 0.008, 0.01});
    s.normalise(0.6);
    return s;
}

// The additional 0.25 is the amount handed to make_loop() below; change the two together. rumble()
// has the same tail within its 1.75.
Sound water(double length, double c0, double c1, int bubbles, std::uint32_t seed) {
    // Running water that loops: rushing noise, for a fountain with bubbles.
    Sound s(length + 0.25);
    s.noise(0, length + 0.25, c0, c1, 0.8, seed, {0.0, 0.0, 0.0});
    s.noise(0, length + 0.25, 5000, 5000, 0.15, seed + 1, {0.0, 0.0, 0.0}, true);
    Noise pick(seed + 2);
    for (int i = 0; i < bubbles; ++i) {
        // The factor in brackets maps next() from -1..1 to 0..1. For a length of 1.25 the latest
        // bubble starts at 1.15 and ends at 1.2, ahead of the tail. Position is drawn before
        // pitch, so swapping these lines changes the sound.
        const double at = (length - 0.1) * (0.5 + 0.5 * pick.next());
        const double f = 700 + 500 * (0.5 + 0.5 * pick.next());
        s.tone(at, 0.05, f, f * 1.8, Wave::Sine, 0.25, {0.003, 0.015, 0.01});
    }
    s.make_loop(0.25);
    s.normalise(0.6);
    return s;
}

Sound rumble() {
    // The ground shaking: a low rolling rumble that loops.
    Sound s(1.75);
    s.noise(0, 1.75, 140, 140, 1.0, 90, {0.0, 0.0, 0.0});
    s.tone(0, 1.75, 38, 38, Wave::Sine, 0.3, {0.0, 0.0, 0.0});
    s.tremolo(3, 0.5);
    // The loop is made before normalising, so the level is set on the samples that are finally
    // kept.
    s.make_loop(0.25);
    s.normalise(0.9);
    return s;
}

Sound laser() {
    Sound s(0.3);
    s.tone(0, 0.3, 2400, 300, Wave::Square, 0.4, {0.002, 0.12, 0.05});
    // Slightly detuned from the tone above, by 10 at the start and 5 at the end, so the two beat
    // against each other.
    s.tone(0, 0.3, 2410, 305, Wave::Saw, 0.3, {0.002, 0.12, 0.05});
    s.normalise(0.7);
    return s;
}

Sound trap() {
    // A spring-loaded snap.
    Sound s(0.32);
    s.noise(0, 0.02, 9000, 9000, 1.0, 7, {0.0003, 0.004, 0.01}, true);
    // The string starts at 0.01, while the snap still sounds, so the two are heard as one event.
    s.pluck(0.01, 0.3, 330, 0.7, 8);
    s.normalise(0.85);
    return s;
}

Sound zap() {
    // Electricity: a harsh buzz in bursts.
    Sound s(0.32);
    s.tone(0, 0.32, 110, 90, Wave::Square, 0.4, {0.002, 0.0, 0.05});
    s.noise(0, 0.32, 6000, 3000, 0.5, 12, {0.002, 0.0, 0.05}, true);
    s.tremolo(35, 0.9);
    s.normalise(0.75);
    return s;
}

Sound fizzle() {
    // A spell going wrong: a sagging tone that fizzes out.
    Sound s(0.45);
    s.tone(0, 0.45, 700, 180, Wave::Triangle, 0.5, {0.01, 0.18, 0.1}, 13, 0.05);
    s.noise(0.05, 0.4, 5000, 2000, 0.3, 13, {0.05, 0.12, 0.1}, true);
    s.normalise(0.75);
    return s;
}

Sound bow() {
    // A bowstring's twang and the arrow leaving.
    Sound s(0.3);
    s.pluck(0, 0.3, 150, 0.9, 14);
    s.noise(0.02, 0.2, 1500, 3500, 0.25, 15, {0.03, 0.0, 0.1});
    s.normalise(0.85);
    return s;
}

Sound arrow_hit() {
    Sound s(0.18);
    s.noise(0, 0.05, 3000, 800, 0.7, 16, {0.0005, 0.01, 0.02});
    s.pluck(0.0, 0.18, 240, 0.5, 17);
    s.normalise(0.85);
    return s;
}

Sound scratch() {
    Sound s(0.2);
    s.noise(0, 0.2, 3500, 2500, 0.8, 18, {0.01, 0.0, 0.05}, true);
    s.tremolo(40, 0.7);
    s.normalise(0.6);
    return s;
}

// Both parts are made 0.5 long and come already normalised; the sweep goes in at half strength
// under the bang, and the sum is normalised again. The double bound keeps the loop inside the
// shorter buffer.
Sound telefrag() {
    Sound s = blast(0.5, 2500, 0.5, 19);
    Sound z = sweep(0.5, 1800, 200, 30);
    for (std::size_t i = 0; i < s.pcm.size() && i < z.pcm.size(); ++i) s.pcm[i] += 0.5f * z.pcm[i];
    s.normalise(0.9);
    return s;
}

// Taking the array by reference makes the compiler insist on exactly four ratios, which the loop
// and the length count on. Notes last 0.3, longer than the gaps in use, so they overlap.
Sound arpeggio(const double (&ratios)[4], double base, double gap, Wave wave) {
    // Notes in a row, each ringing on.
    Sound s(gap * 3 + 0.3);
    for (int i = 0; i < 4; ++i)
        s.tone(gap * i, 0.3, base * ratios[i], base * ratios[i], wave, 0.4, {0.004, 0.12, 0.06});
    s.normalise(0.8);
    return s;
}

Sound heal() {
    // A major chord up to the octave: from 523.25 the notes are about 659, 785 and 1046.5.
    static const double up[4] = {1.0, 1.26, 1.5, 2.0};
    return arpeggio(up, 523.25, 0.09, Wave::Triangle);
}

Sound dark() {
    static const double down[4] = {1.0, 0.94, 0.84, 0.71};
    Sound s = arpeggio(down, 220, 0.1, Wave::Saw);
    // Filtering changes the level arpeggio() had set, hence the second normalise().
    s.resonate(600, 2, 0.6);
    s.normalise(0.8);
    return s;
}

// The pitch lies between 400 and 799. A hash of 1234567 gives 567, and being odd it puts the
// second note at 1.5 times that, 850.5; an even hash uses 1.33. The name passed in includes the
// description, so the same file with another description may ring differently.
Sound chime(const std::string& name) {
    // Any other spell or sound: a two-note chime of a pitch of its own.
    const std::uint32_t h = name_seed(name);
    const double base = 400.0 + static_cast<double>(h % 400);
    Sound s(0.5);
    s.bell(0.0, 0.5, base, 0.4, 0.12);
    s.bell(0.12, 0.38, base * (h & 1 ? 1.5 : 1.33), 0.35, 0.1);
    s.normalise(0.75);
    return s;
}

Sound hooves() {
    // A horse: four clops of hooves on the road.
    Sound s(0.62);
    // The uneven gaps, 0.12, 0.18 and 0.12, group the clops in pairs, and odd ones start lower, at
    // 380 instead of 420.
    static const double at[] = {0.0, 0.12, 0.3, 0.42};
    for (int i = 0; i < 4; ++i) {
        s.noise(at[i], 0.08, 2500, 900, 0.7, 50u + i, {0.0005, 0.012, 0.02});
        s.tone(at[i], 0.06, 420.0 - 40 * (i % 2), 380, Wave::Sine, 0.4, {0.0005, 0.015, 0.02});
    }
    s.normalise(0.8);
    return s;
}

using Maker = std::function<Sound(int)>;

const std::map<std::string, Maker>& named_sounds() {
    // Built on the first call and kept for the rest of the run. Keys are case-sensitive and have
    // no digits or extension. Entries wrapped in a lambda that ignores its argument sound the same
    // for every number.
    static const std::map<std::string, Maker> table = {
        {"sword", sword},
        {"miss", [](int) { return miss(); }},
        {"step", step},
        {"cast", [](int) { return cast(); }},
        {"mpain", monster_pain},
        {"mdeath", [](int) { return voice(0.8, 130, 55, 450, 800, 18, 9); }},
        {"gib", gib},
        {"fpain", [](int v) { return voice(0.32, 330.0 + 25 * v, 250, 800, 1250, 6, 30u + v); }},
        {"fdeath", [](int) { return voice(0.75, 360, 170, 750, 1200, 6, 31); }},
        {"quake", [](int) { return rumble(); }},
        {"a_shoot", [](int) { return bow(); }},
        {"a_hit", [](int) { return arrow_hit(); }},
        {"quack", quack},
        {"fireball", [](int) { return fire(); }},
        {"whit", whip},
        {"scratch", [](int) { return scratch(); }},
        {"wdeath", [](int) { return voice(0.85, 420, 160, 600, 1000, 7, 33); }},
        {"wpain", [](int) { return voice(0.3, 520, 380, 700, 1100, 9, 34); }},
        {"musket", [](int) { return blast(0.5, 5000, 0.6, 35); }},
        {"teleport", [](int) { return sweep(0.6, 220, 1800, 18); }},
        {"potion", [](int) { return glug(); }},
        {"telefrag", [](int) { return telefrag(); }},
        {"block", [](int) { return thud(160, 900, 36); }},
        {"parry", [](int) {
             Sound s(0.28);
             s.bell(0, 0.28, 1450, 0.5, 0.06);
             s.normalise(0.85);
             return s;
         }},
        {"steal", [](int) { return jingle(1800); }},
        {"clock", [](int) { return clock(); }},
        {"waterfall", [](int) { return water(1.5, 1800, 1800, 0, 37); }},
        {"fountain", [](int) { return water(1.25, 3500, 3500, 12, 38); }},
        {"tc", [](int) { return jingle(1320); }},
        {"laser", [](int) { return laser(); }},
        {"trap", [](int) { return trap(); }},
        {"explosion", [](int) { return blast(0.9, 3000, 0.9, 39); }},
        {"zap", [](int) { return zap(); }},
        {"spellfail", [](int) { return fizzle(); }},
    };
    return table;
}

// Matches inside longer words too, and only in the case given, so callers lower the text first.
bool contains(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

}  // namespace

Sound effect_sound(const std::string& file_name, const std::string& what) {
    std::string stem = file_name;
    const std::size_t dot = stem.rfind('.');
    if (dot != std::string::npos) stem.resize(dot);
    const auto& table = named_sounds();
    auto it = table.find(stem);
    // An unnumbered name is variant 1, so "sword" and "sword1" sound alike.
    if (it != table.end()) return it->second(1);
    std::string base = stem;
    while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
    it = table.find(base);
    // "fpain2" arrives here with base "fpain" and variant 2.
    if (it != table.end() && base != stem) return it->second(variant_of(stem));

    // Spell and mount sounds by what their names tell.
    stem += " " + what;
    // tolower() is undefined for negative values, hence the cast. The blank put before the
    // description keeps a keyword from matching across the join.
    for (char& c : stem) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The first match wins, so the order of these tests matters: "firestorm" is fire, not storm.
    if (contains(stem, "fire") || contains(stem, "flame") || contains(stem, "burn")) return fire();
    if (contains(stem, "storm") || contains(stem, "lightning") || contains(stem, "shock")) return zap();
    if (contains(stem, "heal") || contains(stem, "protect") || contains(stem, "bless")) return heal();
    if (contains(stem, "drain") || contains(stem, "raise") || contains(stem, "skeleton") ||
        contains(stem, "curse"))
        return dark();
    if (contains(stem, "teleport") || contains(stem, "gate")) return sweep(0.6, 220, 1800, 18);
    if (contains(stem, "bash") || contains(stem, "smash")) return thud(120, 1400, 41);
    if (contains(stem, "horse") || contains(stem, "pony") || contains(stem, "hoof")) return hooves();
    return chime(stem);
}

// Compares whole names with extension and exact case. The list has to follow the looping recipes
// in the table: rumble(), clock() and the two uses of water().
bool is_loop_sound(const std::string& file_name) {
    return file_name == "quake.wav" || file_name == "clock.wav" || file_name == "waterfall.wav" ||
           file_name == "fountain.wav";
}

}  // namespace soundgen
