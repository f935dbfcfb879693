// Makes every sound clip of the game from nothing but arithmetic, as 16-bit mono WAV files:
//   soundsynth OUTPUT_FOLDER
// writes OUTPUT_FOLDER/<path>.wav for every entry of the sound catalogue. The output is the same
// on every run (each clip has its own fixed noise seed), so a build reproduces its sounds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "content/audio/SoundCatalog.h"

namespace {

using horde::SoundCatalog;
using Kind = SoundCatalog::Kind;
using Samples = std::vector<float>;

constexpr double Rate = SoundCatalog::SampleRate;
constexpr double TwoPi = 2.0 * std::numbers::pi;

/// xorshift: a noise source whose sequence does not depend on the standard library.
class Noise {
public:
    explicit Noise(std::uint64_t seed) : _s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    double Uniform() {  // [0, 1)
        _s ^= _s << 13;
        _s ^= _s >> 7;
        _s ^= _s << 17;
        return static_cast<double>(_s >> 11) * (1.0 / 9007199254740992.0);
    }
    double White() { return Uniform() * 2.0 - 1.0; }
    double Range(double a, double b) { return a + (b - a) * Uniform(); }

private:
    std::uint64_t _s;
};

/// One-pole low-pass; `cutoff` in Hz may change every sample.
struct LowPass {
    double y = 0.0;
    double operator()(double x, double cutoff) {
        const double a = 1.0 - std::exp(-TwoPi * std::max(cutoff, 1.0) / Rate);
        y += a * (x - y);
        return y;
    }
};

/// State-variable band-pass, for formants and resonant noise.
struct BandPass {
    double low = 0.0, band = 0.0;
    double operator()(double x, double centre, double q) {
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(centre, Rate / 6.0) / Rate);
        const double high = x - low - band / q;
        band += f * high;
        low += f * band;
        return band;
    }
};

int Frames(double seconds) { return static_cast<int>(std::lround(seconds * Rate)); }
double Saw(double phase) { return 2.0 * (phase - std::floor(phase)) - 1.0; }
double Square(double phase, double duty = 0.5) { return (phase - std::floor(phase)) < duty ? 1.0 : -1.0; }
double Triangle(double phase) { return 1.0 - 4.0 * std::abs(phase - std::floor(phase) - 0.5); }
/// Rises over `attack` seconds, holds, falls over `release` seconds to the end.
double Envelope(double t, double length, double attack, double release) {
    const double a = attack > 0.0 ? std::min(1.0, t / attack) : 1.0;
    const double r = release > 0.0 ? std::clamp((length - t) / release, 0.0, 1.0) : 1.0;
    return a * r;
}

void Normalise(Samples& s, double peak) {
    double top = 0.0;
    for (double v : s) top = std::max(top, std::abs(v));
    if (top <= 0.0) return;
    for (float& v : s) v = static_cast<float>(v * peak / top);
}

// --- interface ---

/// A click: a fast-decaying tone over a sharper noise tick.
Samples Click(double freq, double length, Noise& n) {
    Samples s(static_cast<std::size_t>(Frames(length)));
    LowPass lp;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double tone = std::sin(TwoPi * freq * t) * std::exp(-t / 0.006);
        const double white = n.White();
        const double tick = (white - lp(white, 3000.0)) * std::exp(-t / 0.0015);
        s[i] = static_cast<float>(0.7 * tone + 0.6 * tick);
    }
    return s;
}

/// A prize wheel: ticks whose rate rises then slows, each a little click.
Samples CoinSpin(Noise& n) {
    const double length = 2.0;
    Samples s(static_cast<std::size_t>(Frames(length)));
    double t = 0.0;
    while (t < length - 0.05) {
        const double u = t / length;
        const double rate = u < 0.35 ? 8.0 + 52.0 * u : 26.0 - 30.0 * (u - 0.35);  // ticks per second
        const Samples tick = Click(n.Range(2600.0, 3000.0), 0.03, n);
        const std::size_t at = static_cast<std::size_t>(Frames(t));
        for (std::size_t i = 0; i < tick.size() && at + i < s.size(); ++i) s[at + i] += 0.8f * tick[i];
        t += 1.0 / std::max(rate, 5.0);
    }
    return s;
}

// --- voices ---

/// A harmonic voice at a pitch given per sample, shaped by three vowel formants.
struct Voice {
    double phase = 0.0;
    double sample(double f0, double f1, double f2, double f3) {
        phase += f0 / Rate;
        double v = 0.0;
        for (int k = 1; k <= 24; ++k) {
            const double fk = f0 * k;
            if (fk > Rate * 0.45) break;
            auto bump = [&](double centre, double width) { return std::exp(-std::pow((fk - centre) / width, 2.0)); };
            const double weight = 0.25 + bump(f1, 200.0) + 0.7 * bump(f2, 300.0) + 0.4 * bump(f3, 500.0);
            v += weight / std::sqrt(static_cast<double>(k)) * std::sin(TwoPi * k * phase);
        }
        return v;
    }
};

/// A scream: a pitch that leaps up, wavers with vibrato and slides down, over a vowel "aah" and
/// breath noise; a harsh edge from soft clipping.
Samples Scream(bool male, int variant, Noise& n) {
    const double length = 1.3 + 0.2 * variant;
    const double base = male ? 200.0 + 25.0 * variant : 430.0 + 45.0 * variant;
    Samples s(static_cast<std::size_t>(Frames(length)));
    Voice voice;
    BandPass breath;
    const double vibRate = 5.5 + 0.7 * variant;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double u = t / length;
        const double contour = u < 0.12 ? 0.8 + 0.5 * u / 0.12 : 1.3 - 0.45 * (u - 0.12) / 0.88;
        const double f0 = base * contour * (1.0 + 0.035 * std::sin(TwoPi * vibRate * t));
        const double f1 = male ? 750.0 : 950.0, f2 = male ? 1200.0 : 1500.0, f3 = male ? 2500.0 : 3000.0;
        const double tone = voice.sample(f0, f1, f2, f3);
        const double air = breath(n.White(), 2500.0, 1.5);
        const double v = std::tanh(1.8 * (0.25 * tone + 0.6 * air * 0.5));
        s[i] = static_cast<float>(v * Envelope(t, length, 0.04, 0.35));
    }
    return s;
}

/// A growl: a low sawtooth roughened by fast, noisy amplitude modulation, low-passed and
/// driven into distortion. `depth` lowers and lengthens it for the strong roars.
Samples Growl(double length, double f0, double noiseMix, double swell, Noise& n) {
    Samples s(static_cast<std::size_t>(Frames(length)));
    LowPass rough, tone, air;
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double u = t / length;
        const double f = f0 * (1.0 + 0.25 * std::sin(std::numbers::pi * u) + 0.03 * std::sin(TwoPi * 7.0 * t));
        phase += f / Rate;
        const double am = 0.55 + 0.9 * rough(n.White(), 35.0) * 4.0;
        const double saw = tone(Saw(phase), 1400.0 + 800.0 * std::sin(std::numbers::pi * u));
        const double hiss = air(n.White(), 1800.0);
        const double v = std::tanh(2.5 * (saw * am + noiseMix * hiss * am));
        s[i] = static_cast<float>(v * Envelope(t, length, swell, 0.3 * length));
    }
    return s;
}

/// A bite: a low thud with a few crunchy noise cracks on top.
Samples Bite(int variant, Noise& n) {
    const double length = 0.45 + 0.05 * variant;
    Samples s(static_cast<std::size_t>(Frames(length)));
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double f = 40.0 + 45.0 * std::exp(-t / 0.05);
        s[i] = static_cast<float>(0.9 * std::sin(TwoPi * f * t) * std::exp(-t / 0.08));
    }
    const int cracks = 3 + variant;
    double at = 0.01;
    for (int c = 0; c < cracks; ++c) {
        BandPass bp;
        const double centre = n.Range(1200.0, 3200.0);
        const double dur = n.Range(0.02, 0.045);
        const std::size_t start = static_cast<std::size_t>(Frames(at));
        for (int i = 0; i < Frames(dur) && start + static_cast<std::size_t>(i) < s.size(); ++i) {
            const double t = i / Rate;
            // Crackle: sparse, sharp impulses read as breaking gristle rather than hiss.
            const double grain = n.Uniform() < 0.3 ? n.White() * 3.0 : n.White() * 0.4;
            s[start + static_cast<std::size_t>(i)] +=
                static_cast<float>(bp(grain, centre, 2.0) * std::exp(-t / (dur * 0.4)));
        }
        at += n.Range(0.04, 0.09);
    }
    return s;
}

/// Chewing: wet, low squelches in a chewing rhythm, with a grunt under every other one.
Samples Eat(int variant, Noise& n) {
    const double length = 1.2 + 0.15 * variant;
    Samples s(static_cast<std::size_t>(Frames(length)));
    double at = 0.0;
    int chew = 0;
    while (at < length - 0.15) {
        BandPass squelch;
        LowPass body;
        const double dur = n.Range(0.09, 0.16);
        const double from = n.Range(500.0, 900.0), to = n.Range(200.0, 350.0);
        const std::size_t start = static_cast<std::size_t>(Frames(at));
        const bool grunt = chew % 2 == 0;
        double phase = 0.0;
        for (int i = 0; i < Frames(dur) && start + static_cast<std::size_t>(i) < s.size(); ++i) {
            const double t = i / Rate;
            const double u = t / dur;
            const double wet = squelch(n.White(), from + (to - from) * u, 6.0) * std::sin(std::numbers::pi * u);
            phase += (90.0 - 20.0 * u) / Rate;
            const double low = grunt ? 0.35 * body(Saw(phase), 500.0) * std::sin(std::numbers::pi * u) : 0.0;
            s[start + static_cast<std::size_t>(i)] += static_cast<float>(wet * 1.5 + low);
        }
        at += dur + n.Range(0.05, 0.12);
        ++chew;
    }
    return s;
}

/// A death groan: a voice falling from a moan to nothing, darker as it goes.
Samples Die(int variant, Noise& n) {
    const double length = 1.6 + 0.2 * variant;
    Samples s(static_cast<std::size_t>(Frames(length)));
    LowPass tone, rough;
    double phase = 0.0;
    const double start = 150.0 + 15.0 * variant, end = 50.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double u = t / length;
        const double f = start * std::pow(end / start, u);
        phase += f / Rate;
        const double am = 0.7 + 2.5 * rough(n.White(), 25.0);
        const double v = tone(Saw(phase) * am + 0.15 * n.White(), 1600.0 * (1.0 - 0.8 * u));
        s[i] = static_cast<float>(std::tanh(2.0 * v) * Envelope(t, length, 0.08, 0.6 * length));
    }
    return s;
}

/// A splash: a wet noise burst whose brightness drains away, then a few droplets.
Samples BloodSplash(int variant, Noise& n) {
    const double length = 0.55 + 0.1 * variant;
    Samples s(static_cast<std::size_t>(Frames(length)));
    LowPass lp;
    BandPass bp;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double cutoff = 3500.0 * std::exp(-t / 0.08) + 300.0;
        const double wet = lp(n.White(), cutoff) + 0.5 * bp(n.White(), cutoff * 0.7, 4.0);
        s[i] = static_cast<float>(wet * std::exp(-t / 0.12) * 1.5);
    }
    for (int d = 0; d < 4 + variant; ++d) {
        const std::size_t at = static_cast<std::size_t>(Frames(n.Range(0.12, length - 0.05)));
        const double f0 = n.Range(900.0, 1500.0);
        double phase = 0.0;
        for (int i = 0; i < Frames(0.018) && at + static_cast<std::size_t>(i) < s.size(); ++i) {
            const double t = i / Rate;
            phase += f0 * (1.0 - 12.0 * t) / Rate;
            s[at + static_cast<std::size_t>(i)] +=
                static_cast<float>(0.25 * std::sin(TwoPi * phase) * std::exp(-t / 0.006));
        }
    }
    return s;
}

/// An explosion: a deep falling boom under a noise blast whose low-pass closes slowly, with
/// crackle in the tail.
Samples Explosion(int variant, Noise& n) {
    const double length = 2.2 + 0.3 * variant;
    Samples s(static_cast<std::size_t>(Frames(length)));
    LowPass blast, blast2;
    double phase = 0.0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / Rate;
        const double f = 30.0 + 40.0 * std::exp(-t / 0.25);
        phase += f / Rate;
        const double boom = std::sin(TwoPi * phase) * std::exp(-t / 0.6) * std::min(1.0, t / 0.005);
        const double cutoff = 150.0 + 6000.0 * std::exp(-t / 0.35);
        const double noise = blast2(blast(n.White(), cutoff), cutoff) * std::exp(-t / 0.8) * 2.5;
        const double crackle = (t > 0.2 && n.Uniform() < 0.002) ? n.White() * std::exp(-t / 1.0) : 0.0;
        s[i] = static_cast<float>(std::tanh(1.5 * (boom + noise)) + crackle);
    }
    return s;
}

// --- ambient loops ---

/// Makes `make`'s first `length` seconds repeat without a seam: the tail beyond `length` is
/// crossfaded into the start, so the last sample runs on into the first.
template <typename Make>
Samples Loop(double length, Make make) {
    const int n = Frames(length), fade = Frames(0.5);
    Samples raw(static_cast<std::size_t>(n + fade));
    for (int i = 0; i < n + fade; ++i) raw[static_cast<std::size_t>(i)] = static_cast<float>(make(i / Rate));
    Samples s(raw.begin(), raw.begin() + n);
    for (int i = 0; i < fade; ++i) {
        const double w = std::sin(0.5 * std::numbers::pi * i / fade);  // equal power
        const double tail = std::cos(0.5 * std::numbers::pi * i / fade);
        s[static_cast<std::size_t>(i)] =
            static_cast<float>(raw[static_cast<std::size_t>(i)] * w +
                               raw[static_cast<std::size_t>(n) + static_cast<std::size_t>(i)] * tail);
    }
    return s;
}

Samples AmbientTraffic(Noise& n) {
    const double length = 8.0;
    LowPass rumble, rumble2, whoosh;
    BandPass tyres;
    return Loop(length, [&](double t) {
        const double bed = rumble2(rumble(n.White(), 180.0), 180.0) * 6.0;
        // Cars passing every few seconds: swells of tyre noise.
        const double pass = std::pow(std::max(0.0, std::sin(std::numbers::pi * t / 2.0)), 6.0);
        const double tyre = tyres(whoosh(n.White(), 1500.0), 700.0 + 300.0 * pass, 1.2) * pass * 2.0;
        return bed * (0.8 + 0.2 * std::sin(TwoPi * t / 8.0)) + tyre;
    });
}

Samples AmbientSirens(Noise& n) {
    const double length = 8.0;
    LowPass distance, rumble;
    double phase = 0.0;
    return Loop(length, [&](double t) {
        // A wailing siren far away: its pitch swings up and down every four seconds.
        const double f = 750.0 + 220.0 * std::sin(TwoPi * t / 4.0);
        phase += f / Rate;
        const double siren = distance(Triangle(phase) + 0.3 * Square(phase), 1800.0);
        const double swell = 0.6 + 0.4 * std::sin(TwoPi * t / 8.0);
        return 0.35 * siren * swell + rumble(n.White(), 150.0) * 3.0;
    });
}

Samples AmbientWind(Noise& n) {
    const double length = 8.0;
    BandPass howl;
    LowPass body;
    return Loop(length, [&](double t) {
        const double gust = 0.5 + 0.5 * std::sin(TwoPi * t / 8.0) * std::sin(TwoPi * t / 2.667);
        const double centre = 400.0 + 500.0 * gust;
        return howl(n.White(), centre, 3.0) * (0.3 + gust) + body(n.White(), 250.0) * 1.5;
    });
}

// --- music ---

double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

/// The lobby track: 24 s of minor-key chiptune at 120 beats a minute (12 bars), square lead,
/// triangle bass, noise hats and a thumping kick; it loops on the bar.
Samples LobbyMusic(Noise& n) {
    const double beat = 0.5;
    const int bars = 12;
    const double length = bars * 4 * beat;
    Samples s(static_cast<std::size_t>(Frames(length)));
    // Chords by root (A minor, F, C, E), one a bar.
    const int roots[4] = {57, 53, 48, 52};
    const int thirds[4] = {3, 4, 4, 4};
    // Eighth-note steps of the lead over each chord: chord tones and a passing note.
    const int pattern[8] = {0, 7, 12, 7, 15, 12, 7, 3};
    auto add = [&](double at, double dur, auto&& voice) {
        const std::size_t start = static_cast<std::size_t>(Frames(at));
        for (int i = 0; i < Frames(dur) && start + static_cast<std::size_t>(i) < s.size(); ++i) {
            s[start + static_cast<std::size_t>(i)] += static_cast<float>(voice(i / Rate, dur));
        }
    };
    for (int bar = 0; bar < bars; ++bar) {
        const int c = bar % 4;
        const double t0 = bar * 4 * beat;
        const int root = roots[c];
        for (int step = 0; step < 8; ++step) {
            int note = root + 12 + pattern[step];
            if (pattern[step] == 15 || pattern[step] == 3) {
                note = root + 12 + (pattern[step] == 15 ? 12 + thirds[c] : thirds[c]);
            }
            if (bar >= 8 && step % 2 == 1) note += 12;  // the last four bars climb an octave
            const double hz = NoteHz(note);
            add(t0 + step * beat * 0.5, beat * 0.45,
                [&](double t, double dur) { return 0.18 * Square(hz * t, 0.25) * Envelope(t, dur, 0.005, 0.08); });
        }
        for (int b = 0; b < 4; ++b) {
            const double hz = NoteHz(root - 12 + (b == 3 ? 7 : 0));
            add(t0 + b * beat, beat * 0.9,
                [&](double t, double dur) { return 0.35 * Triangle(hz * t) * Envelope(t, dur, 0.005, 0.1); });
            if (b % 2 == 0 || bar >= 4) {
                add(t0 + b * beat, 0.15, [&](double t, double) {
                    return 0.6 * std::sin(TwoPi * (50.0 + 90.0 * std::exp(-t / 0.03)) * t) * std::exp(-t / 0.07);
                });
            }
            add(t0 + (b + 0.5) * beat, 0.05, [&](double t, double) { return 0.12 * n.White() * std::exp(-t / 0.012); });
        }
    }
    return s;
}

Samples Make(const SoundCatalog::Entry& e, Noise& n) {
    switch (e.kind) {
        case Kind::Click: return Click(2200.0, 0.06, n);
        case Kind::SoftClick: return Click(1400.0, 0.05, n);
        case Kind::CoinSpin: return CoinSpin(n);
        case Kind::Explosion: return Explosion(e.variant, n);
        case Kind::ScreamFemale: return Scream(false, e.variant, n);
        case Kind::ScreamMale: return Scream(true, e.variant, n);
        case Kind::ZombieEat: return Eat(e.variant, n);
        case Kind::ZombieStrongRoar: return Growl(1.6 + 0.25 * e.variant, 62.0 + 6.0 * e.variant, 0.8, 0.2, n);
        case Kind::ZombieAttack: return Growl(0.8 + 0.15 * e.variant, 95.0 + 12.0 * e.variant, 0.45, 0.05, n);
        case Kind::ZombieBite: return Bite(e.variant, n);
        case Kind::ZombieDie: return Die(e.variant, n);
        case Kind::BloodSplash: return BloodSplash(e.variant, n);
        case Kind::AmbientTraffic: return AmbientTraffic(n);
        case Kind::AmbientSirens: return AmbientSirens(n);
        case Kind::AmbientWind: return AmbientWind(n);
        case Kind::LobbyMusic: return LobbyMusic(n);
    }
    return {};
}

double Peak(Kind kind) {
    switch (kind) {
        case Kind::AmbientTraffic:
        case Kind::AmbientSirens:
        case Kind::AmbientWind: return 0.5;  // a bed under everything, not a sound of its own
        case Kind::LobbyMusic: return 0.7;
        default: return 0.85;
    }
}

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& file, const Samples& s) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const std::uint32_t bytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, 1);  // mono
    Put32(out, static_cast<std::uint32_t>(Rate));
    Put32(out, static_cast<std::uint32_t>(Rate) * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (float v : s) {
        const long q = std::lround(std::clamp(static_cast<double>(v), -1.0, 1.0) * 32767.0);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(q)));
    }
    return static_cast<bool>(out);
}

std::uint64_t Seed(const char* path) {  // FNV-1a of the path
    std::uint64_t h = 1469598103934665603ull;
    for (const char* p = path; *p; ++p) h = (h ^ static_cast<unsigned char>(*p)) * 1099511628211ull;
    return h;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundsynth OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const SoundCatalog::Entry& e : SoundCatalog::Entries) {
        Noise noise(Seed(e.path));
        Samples s = Make(e, noise);
        Normalise(s, Peak(e.kind));
        const std::filesystem::path file = root / (std::string(e.path) + ".wav");
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec || !WriteWav(file, s)) {
            std::fprintf(stderr, "soundsynth: cannot write '%s'\n", file.string().c_str());
            return 1;
        }
    }
    return 0;
}
