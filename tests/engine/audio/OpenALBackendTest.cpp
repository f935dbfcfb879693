#include <gtest/gtest.h>

#include <unistd.h>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioVoiceLimiter.h"
#include "engine/audio/OpenALBackend.h"
#include "engine/core/SceneObject.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

TEST(AudioVoiceLimiter, DropsTheQuietestVoiceFirst) {
    struct Case {
        const char* reason;
        std::vector<float> holders;  // loudness of voices 1, 2, ... already sounding, limit 3
        float incoming;
        bool admitted;
        std::uint64_t dropped;
    };
    const Case cases[] = {
        {"a free slot takes any voice, even a silent one", {0.5f, 0.9f}, 0.f, true, 0},
        {"full: the quietest holder makes way for a louder voice", {0.5f, 0.1f, 0.9f}, 0.3f, true, 2},
        {"full: a voice quieter than every holder is the one left out", {0.5f, 0.4f, 0.9f}, 0.2f, false, 0},
        {"full: as loud as the quietest keeps the one already sounding", {0.5f, 0.4f, 0.9f}, 0.4f, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        AudioVoiceLimiter limiter(3);
        for (std::size_t i = 0; i < c.holders.size(); ++i) ASSERT_TRUE(limiter.Admit(i + 1, c.holders[i]).admitted);
        const AudioVoiceLimiter::Admission a = limiter.Admit(99, c.incoming);
        EXPECT_EQ(a.admitted, c.admitted);
        EXPECT_EQ(a.dropped, c.dropped);
        EXPECT_EQ(limiter.Holds(99), c.admitted);
        if (c.dropped) {
            EXPECT_FALSE(limiter.Holds(c.dropped));
        }
        EXPECT_LE(limiter.size(), 3);
    }
}

TEST(AudioVoiceLimiter, RanksByTheLatestLoudnessAndFreesSlotsOnRelease) {
    AudioVoiceLimiter limiter(2);
    ASSERT_TRUE(limiter.Admit(1, 0.9f).admitted);
    ASSERT_TRUE(limiter.Admit(2, 0.5f).admitted);
    limiter.SetLoudness(1, 0.05f);  // the first creature walked far away
    EXPECT_EQ(limiter.Admit(3, 0.3f).dropped, 1u);
    limiter.Release(2);
    EXPECT_TRUE(limiter.Admit(4, 0.f).admitted) << "a released slot is free again";
    EXPECT_TRUE(limiter.full());
}

// --- the device, through OpenAL Soft's wave-file writer ---

constexpr int Rate = 44100;

/// A steady 440 Hz tone, a second long, looped by the sources.
AudioClipPtr ToneClip() {
    std::vector<std::int16_t> s(22050);
    for (std::size_t i = 0; i < s.size(); ++i) {
        s[i] = static_cast<std::int16_t>(12000.0 *
                                         std::sin(2.0 * std::numbers::pi * 440.0 * static_cast<double>(i) / 22050.0));
    }
    return std::make_shared<const AudioClip>("Tone", 22050, 1, std::move(s));
}

struct Stereo {
    std::vector<float> left, right;
};

/// The 16-bit stereo samples of a WAV file the writer produced; its sizes may be unfinished, so
/// the data runs to the end of the file.
Stereo ReadWave(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Stereo out;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::string id(bytes.data() + at, 4);
        std::uint32_t size = 0;
        for (int b = 3; b >= 0; --b) {
            size = (size << 8) | static_cast<unsigned char>(bytes[at + 4 + static_cast<std::size_t>(b)]);
        }
        at += 8;
        if (id == "data") break;
        at += size + (size & 1);
    }
    for (; at + 4 <= bytes.size(); at += 4) {
        auto sample = [&](std::size_t p) {
            return static_cast<float>(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[p]) |
                                                                (static_cast<unsigned char>(bytes[p + 1]) << 8))) /
                   32768.f;
        };
        out.left.push_back(sample(at));
        out.right.push_back(sample(at + 2));
    }
    return out;
}

struct Burst {
    std::size_t begin, end;  // in 10 ms windows
};

TEST(OpenALBackend, RendersStartsStopsFadesAndPansThroughTheWaveWriter) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("horde-openal-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string wave = (dir / "mix.wav").string();
    const std::string conf = (dir / "alsoft.conf").string();
    {
        std::ofstream c(conf);
        c << "[general]\ndrivers=wave\nchannels=stereo\nsample-type=int16\nfrequency=" << Rate
          << "\nhrtf=false\n[wave]\nfile=" << wave << "\n";
    }
    // OpenAL Soft reads its configuration once per process, at its first device.
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::setenv("ALSOFT_DRIVERS", "wave", 1);

    test::TestWorld w;
    AudioSystem& audio = w.engine.Service<AudioSystem>();
    if (!audio.UseDeviceBackend(false)) GTEST_SKIP() << "OpenAL Soft's wave writer does not open here";
    ASSERT_TRUE(std::filesystem::exists(wave)) << "the device opened is not the wave writer";

    SceneObject& ears = w.engine.CreateObject("Camera");
    ears.AddComponent<AudioListener>();  // at the origin, looking along +z: +x is to the right
    SceneObject& right = w.engine.CreateObject("Right");
    right.transform().SetPosition({5.f, 0.f, 0.f});
    AudioSource& positional = right.AddComponent<AudioSource>();
    positional.playOnAwake = false;
    positional.loop = true;
    positional.spatialBlend = 1.f;
    positional.rolloffMode = AudioRolloffMode::Linear;
    positional.maxDistance = 50.f;
    positional.SetClip(ToneClip());
    AudioSource& flat = w.engine.CreateObject("Flat").AddComponent<AudioSource>();
    flat.playOnAwake = false;
    flat.loop = true;
    flat.SetClip(ToneClip());

    // Sound plays in real time on a device, so the scene is stepped at the wall clock's pace.
    // What the checks read is the shape of the file, not when things happened in it.
    constexpr float Dt = 0.01f;
    const auto start = std::chrono::steady_clock::now();
    for (int step = 0; step < 190; ++step) {
        if (step == 30) positional.Play();
        if (step == 70) positional.Stop();
        if (step == 100) flat.Play();
        if (step >= 100 && step < 150) flat.SetVolume(1.f - 0.95f * static_cast<float>(step - 100) / 50.f);
        if (step == 150) flat.Stop();
        w.engine.Step(Dt);
        std::this_thread::sleep_until(start + std::chrono::microseconds(static_cast<long>((step + 1) * Dt * 1e6f)));
    }
    audio.SetBackend(std::make_unique<NullAudioBackend>());  // closes the device and the file

    const Stereo mix = ReadWave(wave);
    std::filesystem::remove_all(dir);
    const std::size_t window = Rate / 100;
    ASSERT_GT(mix.left.size(), window * 150) << "the writer wrote too little";
    std::vector<double> l, r;
    for (std::size_t at = 0; at + window <= mix.left.size(); at += window) {
        double el = 0.0, er = 0.0;
        for (std::size_t i = at; i < at + window; ++i) {
            el += mix.left[i] * mix.left[i];
            er += mix.right[i] * mix.right[i];
        }
        l.push_back(el / window);
        r.push_back(er / window);
    }
    std::vector<Burst> bursts;
    for (std::size_t i = 0; i < l.size(); ++i) {
        const bool loud = l[i] + r[i] > 1e-4;
        if (loud && (bursts.empty() || bursts.back().end + 3 < i)) bursts.push_back({i, i + 1});
        if (loud) bursts.back().end = i + 1;
    }
    ASSERT_EQ(bursts.size(), 2u) << "two sounds, each started once and stopped once";
    auto energy = [](const std::vector<double>& e, std::size_t a, std::size_t b) {
        double sum = 0.0;
        for (std::size_t i = a; i < b; ++i) sum += e[i];
        return sum;
    };
    const Burst first = bursts[0], second = bursts[1];
    // Durations as set: 0.4 s and 0.5 s, with room for the device's scheduling.
    EXPECT_NEAR(static_cast<double>(first.end - first.begin), 40.0, 8.0);
    EXPECT_NEAR(static_cast<double>(second.end - second.begin), 50.0, 8.0);
    EXPECT_GT(second.begin - first.end, 15u) << "the first sound went on after its stop";
    // The source to the listener's right is heard on the right.
    EXPECT_GT(energy(r, first.begin, first.end), 3.0 * energy(l, first.begin, first.end));
    // The flat one sits in the middle.
    const double fl = energy(l, second.begin, second.end), fr = energy(r, second.begin, second.end);
    EXPECT_LT(std::abs(fl - fr), 0.15 * (fl + fr));
    // And fades as its volume falls.
    const std::size_t quarter = (second.end - second.begin) / 4;
    const double early =
        energy(l, second.begin, second.begin + quarter) + energy(r, second.begin, second.begin + quarter);
    const double late = energy(l, second.end - quarter, second.end) + energy(r, second.end - quarter, second.end);
    EXPECT_GT(early, 5.0 * late);
    EXPECT_GT(l.size() - second.end, 10u) << "silence after the last stop";
}

}  // namespace
}  // namespace horde
