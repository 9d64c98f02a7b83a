/*
 * Builds sound effects and looping music by arithmetic on samples, then packs samples into WAV
 * bytes. synthesize picks a generator by kind: effect computes one sound sample by sample, while
 * the music functions fill a Song, whose play method adds overlapping notes to a shared Track.
 * Both paths end in finish, which turns unscaled doubles into 16-bit samples at a set peak. A
 * Song's buffer must have its final length before the first note, because positions wrap by that
 * length. The random generators start from fixed seeds, and the notes of a song share one, so the
 * order of play calls affects the result.
 */
#include "Sound.h"

#include <algorithm>
#include <cmath>

#include "Canvas.h"

namespace tarvex::gen {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A double, so that dividing an integer sample index by it gives seconds rather than a truncated
// quotient.
constexpr double kSr = kSampleRate;

// Equal temperament around note 69 at 440 Hz. Twelve steps double or halve the frequency, so 57
// gives 220 Hz.
double midiHz(double m) { return 440.0 * std::pow(2.0, (m - 69.0) / 12.0); }

// One-pole low-pass filter.
struct LowPass {
    // y is the last output and carries over from sample to sample, so each voice needs its own
    // filter. With k at 1 the input passes through unchanged until cutoff is called.
    double y = 0, k = 1;
    // k is the share of the gap to the input closed per sample: 2500 Hz gives about 0.30. The
    // clamp keeps hz between 10 and about 20045, so k stays strictly between 0 and 1. Changing the
    // cutoff leaves y alone, so a filter can sweep without a jump.
    void cutoff(double hz) { k = 1.0 - std::exp(-2.0 * kPi * std::clamp(hz, 10.0, kSr / 2.2) / kSr); }
    double operator()(double x) { return y += k * (x - y); }
};

// A buffer that music writes into modulo its length, so every note that rings
// past the end continues at the start: the loop has no seam.
struct Track {
    std::vector<double> s;
    bool wrap = false;
    void add(long i, double v) {
        const long n = static_cast<long>(s.size());
        // The second % brings negative positions into range: with n = 100, -1 lands on 99 and 103
        // on 3. Wrapping needs a non-empty buffer, since n is the divisor. Without wrap, samples
        // outside the buffer are dropped.
        if (wrap) s[static_cast<size_t>(((i % n) + n) % n)] += v;
        else if (i >= 0 && i < n) s[static_cast<size_t>(i)] += v;
    }
};

std::vector<std::int16_t> finish(std::vector<double> s, double peak, bool fadeOut) {
    // Rounds off loud overlaps. This comes before the peak is measured, so the scaling below still
    // reaches the requested level.
    for (auto& v : s) v = std::tanh(v * 1.2);
    // The tiny floor avoids a division by zero for a silent buffer, which then stays silent.
    double m = 1e-9;
    for (double v : s) m = std::max(m, std::abs(v));
    // 10 ms is 441 samples, or the whole buffer if it is shorter. Loops pass false, because fading
    // their end would leave a dip at the seam.
    const size_t fade = fadeOut ? std::min<size_t>(s.size(), static_cast<size_t>(kSr * 0.01)) : 0;
    std::vector<std::int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        double v = s[i] / m * peak;
        // A straight ramp that reaches exactly 0 on the last sample; with 441 samples the first
        // factor is 440/441.
        if (fade && i >= s.size() - fade) v *= static_cast<double>(s.size() - 1 - i) / fade;
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    return out;
}

// ---- effects ---------------------------------------------------------------------

std::vector<double> effect(SoundKind kind) {
    // The seed depends on the kind, so each effect has its own repeatable noise.
    Rng rng(static_cast<std::uint64_t>(kind) + 500);
    const double len = kind == SoundKind::MachineGun ? 0.11 : kind == SoundKind::Rifle ? 0.24
                       : kind == SoundKind::Blip ? 0.08 : 0.28;
    std::vector<double> s(static_cast<size_t>(len * kSr));
    // All three are low-pass filters. Where hp is used, its output is subtracted from its input to
    // leave the high part.
    LowPass lp, lp2, hp;
    // Counts cycles, not radians. Adding f / kSr per sample keeps the wave continuous while f
    // sweeps; multiplying the current f by t would distort the pitch.
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = i / kSr;
        // Rises from 0 over 1.5 ms, about 66 samples, so that no effect starts with a click.
        const double attack = std::min(1.0, t / 0.0015);
        const double noise = rng.range(-1.0, 1.0);
        double v = 0;
        switch (kind) {
        case SoundKind::Pop: {  // thump with a burst of air: shots, throws and blasts alike
            // The pitch drops from 218 Hz towards 48 Hz while the noise filter closes from 3100 Hz
            // towards 300 Hz, so the sound starts bright and ends as a thud.
            const double f = 48 + 170 * std::exp(-t / 0.03);
            phase += f / kSr;
            lp.cutoff(300 + 2800 * std::exp(-t / 0.03));
            v = 0.95 * std::sin(2 * kPi * phase) * std::exp(-t / 0.09) + 0.7 * lp(noise) * std::exp(-t / 0.045);
            break;
        }
        case SoundKind::Shotgun: {  // wide, heavy blast
            const double f = 40 + 60 * std::exp(-t / 0.04);
            phase += f / kSr;
            lp.cutoff(400 + 5000 * std::exp(-t / 0.07));
            v = 1.1 * lp(noise) * std::exp(-t / 0.075) + 0.8 * std::sin(2 * kPi * phase) * std::exp(-t / 0.06);
            // Sparse crackle: about one sample in 250, or some 49 over the whole effect. The draws
            // come from the same generator as the noise, so changing the odds also changes the
            // noise that follows.
            if (rng.unit() < 0.004) v += rng.range(-0.6, 0.6) * std::exp(-t / 0.1);
            break;
        }
        case SoundKind::Rifle: {  // sharp crack with a falling whine and a short tail
            hp.cutoff(2500);
            // Removing the low-passed copy leaves the part above roughly 2500 Hz. Both terms must
            // use the same noise value, or nothing cancels.
            const double hpNoise = noise - hp(noise);
            const double f = 200 + 1200 * std::exp(-t / 0.025);
            phase += f / kSr;
            const double sq = std::sin(2 * kPi * phase) > 0 ? 1.0 : -1.0;
            // A separate filter dulls the same noise for the tail, which decays over 90 ms while
            // the crack is gone after about 10 ms.
            lp2.cutoff(900);
            v = 1.2 * hpNoise * std::exp(-t / 0.01) + 0.3 * sq * std::exp(-t / 0.045) +
                0.5 * lp2(noise) * std::exp(-t / 0.09);
            break;
        }
        case SoundKind::MachineGun: {  // short punchy round
            const double f = 60 + 90 * std::exp(-t / 0.02);
            phase += f / kSr;
            lp.cutoff(2600);
            v = 0.9 * lp(noise) * std::exp(-t / 0.022) + 0.9 * std::sin(2 * kPi * phase) * std::exp(-t / 0.03);
            break;
        }
        // Kinds without a case of their own get a short 880 Hz beep.
        default: {
            phase += 880 / kSr;
            v = 0.5 * std::sin(2 * kPi * phase) * std::exp(-t / 0.03);
            break;
        }
        }
        s[i] = v * attack;
    }
    return s;
}

// ---- music -------------------------------------------------------------------------

enum class Inst { Bass, Pluck, Lead, Pad, Stab, Kick, Snare, Hat, OpenHat, Tom };

struct Song {
    double bpm;
    int bars;
    Track track;
    // Supplies start phases and drum noise to all notes in turn. Adding, removing or reordering
    // play calls therefore changes the draws of the notes after them.
    Rng rng{7};

    double stepSec() const { return 60.0 / bpm / 4.0; }  // sixteenth notes
    // Rounds from the absolute step, so errors do not pile up: at 120 bpm a step is 5512.5
    // samples, and steps 1 and 2 begin at 5513 and 11025.
    long at(double step) const { return static_cast<long>(std::lround(step * stepSec() * kSr)); }

    // Plays a note starting at `step` lasting `len` steps (pitched instruments) or
    // the drum's own length.
    void play(Inst inst, double step, double len, double midi, double vel) {
        const long start = at(step);
        const double dur = len * stepSec();
        const double f = midiHz(midi);
        // Seconds rendered beyond the note's length so that it can die away. For drums this is the
        // whole duration.
        double tail = 0.06;
        switch (inst) {
        case Inst::Pluck: tail = 0.5; break;
        case Inst::Pad: tail = 0.4; break;
        case Inst::Kick: tail = 0.35; break;
        case Inst::Snare: tail = 0.25; break;
        case Inst::Hat: tail = 0.05; break;
        case Inst::OpenHat: tail = 0.2; break;
        case Inst::Tom: tail = 0.3; break;
        default: break;
        }
        const bool drum = inst == Inst::Kick || inst == Inst::Snare || inst == Inst::Hat ||
                          inst == Inst::OpenHat || inst == Inst::Tom;
        // A pluck of 2 steps at 96 bpm lasts 0.3125 + 0.5 s, which is 35831 samples. Drums leave
        // out dur, so callers can pass 0 as their length.
        const long n = static_cast<long>(((drum ? 0.0 : dur) + tail) * kSr);
        LowPass lp, hp, lp2;
        // Random start phases keep the notes of a chord from peaking together.
        double phase = rng.unit(), phase2 = rng.unit();
        for (long i = 0; i < n; ++i) {
            const double t = i / kSr;
            double v = 0;
            switch (inst) {
            case Inst::Bass: {
                phase += f / kSr;
                const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
                // The cutoff follows the note, falling from 1400 Hz above twice its frequency
                // towards twice its frequency, so low and high notes keep a similar tone.
                lp.cutoff(f * 2 + 1400 * std::exp(-t / 0.08));
                const double env = t < 0.004 ? t / 0.004 : (t < dur ? 0.65 + 0.35 * std::exp(-t / 0.1) : 0.0);
                const double rel = t < dur ? 1.0 : std::exp(-(t - dur) / 0.015);
                v = lp(saw) * env * (t < dur ? 1.0 : rel * 0.65);
                break;
            }
            case Inst::Pluck: {
                phase += f / kSr;
                const double x = phase - std::floor(phase);
                // Runs from 1 at the start of the cycle to -1 in the middle and back. The quiet
                // square added to it gives the tone an edge.
                const double tri = 4.0 * std::abs(x - 0.5) - 1.0;
                const double sq = x < 0.5 ? 0.3 : -0.3;
                v = (tri + sq) * std::exp(-t / 0.16) * std::min(1.0, t / 0.002);
                break;
            }
            case Inst::Lead: {
                // Vibrato of 0.4% at 5.5 Hz sets in after 0.12 s, so short notes stay steady.
                const double vib = t > 0.12 ? 0.004 * std::sin(2 * kPi * 5.5 * t) : 0.0;
                phase += f * (1.0 + vib) / kSr;
                const double x = phase - std::floor(phase);
                // High for a quarter of the cycle. The low level of -0.33 nearly balances it: 0.25
                // - 0.75 * 0.33 is about 0, so there is almost no constant offset.
                const double pulse = x < 0.25 ? 1.0 : -0.33;
                lp.cutoff(3200);
                const double env = std::min(1.0, t / 0.008) * (t < dur ? 0.75 + 0.25 * std::exp(-t / 0.1)
                                                                      : 0.75 * std::exp(-(t - dur) / 0.03));
                v = lp(pulse) * env;
                break;
            }
            case Inst::Pad: {
                // Two saws detuned by 0.3% either way drift against each other; at 220 Hz they
                // beat about 1.3 times a second.
                phase += f * 1.003 / kSr;
                phase2 += f * 0.997 / kSr;
                const double saw = (phase - std::floor(phase)) + (phase2 - std::floor(phase2)) - 1.0;
                lp.cutoff(900);
                const double env = std::min(1.0, t / 0.25) * (t < dur ? 1.0 : std::exp(-(t - dur) / 0.12));
                v = lp(saw) * env;
                break;
            }
            case Inst::Stab: {
                phase += f / kSr;
                // One play call thus sounds a root and its fifth, so callers pass the root alone.
                phase2 += f * 1.4983 / kSr;  // the fifth above
                const double saw = (phase - std::floor(phase)) + (phase2 - std::floor(phase2)) - 1.0;
                lp.cutoff(600 + 2500 * std::exp(-t / 0.05));
                v = lp(saw) * std::exp(-t / 0.12) * (t < dur ? 1.0 : std::exp(-(t - dur) / 0.02));
                break;
            }
            case Inst::Kick: {
                // Sweeps from 130 Hz down towards 45 Hz, whatever midi was passed. The 1800 Hz
                // term below is a 2 ms click that marks the hit.
                phase += (45 + 85 * std::exp(-t / 0.035)) / kSr;
                v = std::sin(2 * kPi * phase) * std::exp(-t / 0.14) + 0.4 * std::sin(2 * kPi * 1800 * t) * std::exp(-t / 0.002);
                break;
            }
            case Inst::Snare: {
                const double nz = rng.range(-1.0, 1.0);
                hp.cutoff(1200);
                lp.cutoff(7000);
                // The difference of two low-passes fed the same noise keeps roughly the band from
                // 1200 to 7000 Hz.
                const double band = lp(nz) - hp(nz);
                phase += 185 / kSr;
                v = 0.9 * band * std::exp(-t / 0.07) + 0.5 * std::sin(2 * kPi * phase) * std::exp(-t / 0.04);
                break;
            }
            case Inst::Hat:
            case Inst::OpenHat: {
                const double nz = rng.range(-1.0, 1.0);
                hp.cutoff(6000);
                v = (nz - hp(nz)) * std::exp(-t / (inst == Inst::Hat ? 0.012 : 0.06));
                break;
            }
            case Inst::Tom: {
                // Starts at the given note and falls towards an octave below it.
                phase += (f * 0.5 + f * 0.5 * std::exp(-t / 0.05)) / kSr;
                v = std::sin(2 * kPi * phase) * std::exp(-t / 0.12);
                break;
            }
            }
            // Every note starts from silence: no click where it begins (nor at the
            // loop's start, where notes of the first beat begin).
            track.add(start + i, v * vel * std::min(1.0, t / 0.0015));
        }
    }

    void chord(Inst inst, double step, double len, const std::vector<double>& notes, double vel) {
        // Dividing by the square root of the note count keeps a chord about as loud as one note:
        // three notes at 0.16 get about 0.092 each.
        for (double m : notes) play(inst, step, len, m, vel / std::sqrt(static_cast<double>(notes.size())));
    }
};

Song makeSong(double bpm, int bars) {
    Song s{bpm, bars, {}};
    s.track.wrap = true;
    // The length is rounded once for the whole loop: 4 bars at 96 bpm make 10 s, or 441000
    // samples. It must match the bars written later, since further steps wrap onto the start.
    s.track.s.assign(static_cast<size_t>(std::lround(bars * 16 * s.stepSec() * kSr)), 0.0);
    return s;
}

// step counts sixteenths from the start of its bar, so the bar's offset is added when the note is
// played.
struct Note {
    int step;
    int len;
    int midi;
};

// Calm minor arpeggios over A minor - F - C - G, half-time drums and a soft lead.
std::vector<double> menuMusic() {
    Song s = makeSong(96, 4);
    const std::vector<std::vector<double>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int roots[] = {45, 41, 48, 43};
    const std::vector<Note> lead[4] = {
        {{0, 6, 76}, {6, 2, 74}, {8, 4, 72}, {12, 2, 71}, {14, 2, 72}},
        {{0, 8, 69}, {8, 4, 72}, {12, 4, 77}},
        {{0, 6, 76}, {6, 2, 79}, {8, 4, 76}, {12, 4, 74}},
        {{0, 8, 74}, {8, 4, 71}, {12, 4, 67}},
    };
    for (int bar = 0; bar < 4; ++bar) {
        const int b = bar * 16;
        s.chord(Inst::Pad, b, 16, chords[bar], 0.16);
        s.play(Inst::Bass, b, 7, roots[bar], 0.32);
        s.play(Inst::Bass, b + 8, 5, roots[bar], 0.28);
        s.play(Inst::Bass, b + 14, 2, roots[bar] + 7, 0.24);
        const int order[] = {0, 1, 2, 3, 2, 1, 0, 1};
        for (int i = 0; i < 8; ++i) {
            const int k = order[i];
            // Index 3 means the chord's lowest note an octave up. Bar 0 therefore climbs 69, 72,
            // 76, 81 once the 12 below is added, then comes back down.
            const double m = k == 3 ? chords[bar][0] + 12 : chords[bar][static_cast<size_t>(k)];
            s.play(Inst::Pluck, b + 2 * i, 2, m + 12, 0.16);
        }
        for (const Note& n : lead[bar]) {
            s.play(Inst::Lead, b + n.step, n.len - 0.3, n.midi, 0.14);
            // Three steps later and much quieter. In the last bar the final echo starts at step 63
            // of 64 and rings on into the first bar.
            s.play(Inst::Lead, b + n.step + 3, n.len - 0.3, n.midi, 0.05);  // echo
        }
        s.play(Inst::Kick, b, 0, 0, 0.5);
        s.play(Inst::Kick, b + 10, 0, 0, 0.35);
        s.play(Inst::Snare, b + 8, 0, 0, 0.25);
        for (int i = 0; i < 16; i += 4) s.play(Inst::Hat, b + i + 2, 0, 0, 0.12);
    }
    return s.track.s;
}

// Driving rock beat in E minor: eighth-note bass, power stabs and a square lead.
std::vector<double> levelMusic() {
    Song s = makeSong(120, 4);
    const int roots[] = {40, 36, 43, 38};
    const std::vector<Note> lead[4] = {
        {{0, 2, 76}, {2, 2, 79}, {4, 2, 83}, {6, 2, 81}, {8, 3, 79}, {11, 2, 76}, {14, 2, 74}},
        {{0, 4, 76}, {4, 2, 79}, {6, 2, 76}, {8, 4, 72}, {12, 4, 74}},
        {{0, 2, 74}, {2, 2, 71}, {4, 2, 74}, {6, 2, 79}, {8, 4, 78}, {12, 4, 74}},
        {{0, 4, 69}, {4, 2, 71}, {6, 2, 74}, {8, 3, 78}, {11, 3, 76}, {14, 2, 74}},
    };
    // Semitones above the bar's root: bar 0 plays 40, 40, 52, 40, 40, 52, 40, 47.
    const int bassPattern[8] = {0, 0, 12, 0, 0, 12, 0, 7};
    for (int bar = 0; bar < 4; ++bar) {
        const int b = bar * 16;
        for (int i = 0; i < 8; ++i) s.play(Inst::Bass, b + 2 * i, 1.6, roots[bar] + bassPattern[i], 0.34);
        s.play(Inst::Stab, b, 2, roots[bar] + 12, 0.22);
        s.play(Inst::Stab, b + 6, 2, roots[bar] + 12, 0.18);
        s.play(Inst::Stab, b + 10, 1, roots[bar] + 12, 0.14);
        for (const Note& n : lead[bar]) s.play(Inst::Lead, b + n.step, n.len - 0.4, n.midi, 0.15);
        for (int k : {0, 8, 10}) s.play(Inst::Kick, b + k, 0, 0, 0.7);
        for (int k : {4, 12}) s.play(Inst::Snare, b + k, 0, 0, 0.5);
        // Hits on the beat are louder than those between, and the last one of the bar is an open
        // hat.
        for (int i = 0; i < 16; i += 2) s.play(i == 14 ? Inst::OpenHat : Inst::Hat, b + i, 0, 0, i % 4 ? 0.14 : 0.2);
    }
    return s.track.s;
}

// Fast and tense: pulsing sixteenth bass in D minor with the flat second, four on
// the floor, racing arpeggios and a tom fill into the loop.
std::vector<double> endlessMusic() {
    Song s = makeSong(150, 6);
    const std::vector<std::vector<double>> chords = {{62, 65, 69}, {58, 62, 65}, {55, 58, 62},
                                                     {57, 61, 64}, {62, 65, 69}, {63, 67, 70}};
    const int roots[] = {38, 34, 43, 45, 38, 39};
    for (int bar = 0; bar < 6; ++bar) {
        const int b = bar * 16;
        for (int i = 0; i < 16; ++i)
            s.play(Inst::Bass, b + i, 0.8, roots[bar] + (i % 8 == 6 ? 12 : 0), i % 4 == 0 ? 0.36 : 0.24);
        for (int i = 0; i < 16; ++i) {
            const auto& c = chords[static_cast<size_t>(bar)];
            // Walks up the chord, then again an octave higher: 74, 77, 81, 86, 89, 93 in bar 0.
            // The six-step figure does not divide 16, so it is cut off and restarts at each bar.
            const double m = c[static_cast<size_t>(i % 3)] + 12 + (i % 6 >= 3 ? 12 : 0);
            s.play(Inst::Pluck, b + i, 1, m, 0.09);
        }
        const auto& c = chords[static_cast<size_t>(bar)];
        s.play(Inst::Lead, b, 5.6, c[2] + 12, 0.13);
        s.play(Inst::Lead, b + 6, 1.6, c[1] + 12, 0.12);
        // In bar 3 the long note sits a semitone above the chord's lowest note, for tension.
        s.play(Inst::Lead, b + 8, 7.6, c[0] + 12 + (bar == 3 ? 1 : 0), 0.13);
        s.play(Inst::Stab, b, 1, roots[bar] + 12, 0.2);
        for (int k = 0; k < 16; k += 4) s.play(Inst::Kick, b + k, 0, 0, 0.75);
        s.play(Inst::Kick, b + 14, 0, 0, 0.45);
        for (int k : {4, 12}) s.play(Inst::Snare, b + k, 0, 0, 0.5);
        for (int i = 0; i < 16; ++i) s.play(Inst::Hat, b + i, 0, 0, i % 4 == 2 ? 0.18 : 0.08);
        // Eight toms step down from 52 to 38 in the last half bar and lead back to the start.
        if (bar == 5)
            for (int i = 8; i < 16; ++i) s.play(Inst::Tom, b + i, 0, 52 - (i - 8) * 2, 0.3);
    }
    return s.track.s;
}

}  // namespace

// Music keeps its end unfaded and peaks at 0.8; all other kinds are treated as effects, faded out
// and peaking at 0.9.
std::vector<std::int16_t> synthesize(const SoundLook& look) {
    switch (look.kind) {
    case SoundKind::MenuMusic: return finish(menuMusic(), 0.8, false);
    case SoundKind::LevelMusic: return finish(levelMusic(), 0.8, false);
    case SoundKind::EndlessMusic: return finish(endlessMusic(), 0.8, false);
    default: return finish(effect(look.kind), 0.9, true);
    }
}

std::string wavBytes(const std::vector<std::int16_t>& samples, int sampleRate) {
    std::string out;
    // Writes the lowest byte first, as WAV requires, whatever the byte order of the host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The size field excludes its own 4 bytes and the tag before it: 100 samples give 200 data
    // bytes, 236 here and 244 in total.
    u32(36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, at 2 bytes per mono sample. The rate is only recorded; samples are not
    // resampled to it.
    u32(static_cast<std::uint32_t>(sampleRate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    // The cast keeps the bit pattern, so -1 is written as two 0xff bytes.
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace tarvex::gen
