#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "app/DataFolder.h"
#include "content/audio/SoundCatalog.h"
#include "engine/audio/AudioClip.h"

namespace horde {
namespace {

// The clips are synthesised into the build's resource folder beside the test executable.
std::string GeneratedFile(const char* path) { return DataFolder::ResourcesBesideExecutable() + "/" + path + ".wav"; }

double Rms(std::span<const std::int16_t> s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return to > from ? std::sqrt(sum / static_cast<double>(to - from)) / 32768.0 : 0.0;
}

TEST(SoundSynth, EveryCatalogueClipDecodesAtItsLengthAndIsHeard) {
    for (const SoundCatalog::Entry& e : SoundCatalog::Entries) {
        SCOPED_TRACE(e.path);
        Result<AudioClipPtr> loaded = AudioClip::LoadFile(GeneratedFile(e.path));
        ASSERT_TRUE(loaded) << loaded.error();
        const AudioClip& clip = *loaded.value();
        EXPECT_EQ(clip.channels(), 1) << "positional sounds need mono clips";
        EXPECT_EQ(clip.frequency(), SoundCatalog::SampleRate);
        EXPECT_GE(clip.length(), e.minSeconds);
        EXPECT_LE(clip.length(), e.maxSeconds);
        const auto data = clip.data();
        EXPECT_GT(Rms(data, 0, data.size()), 0.02) << "silent or nearly so";
        const auto peak =
            std::max_element(data.begin(), data.end(), [](auto a, auto b) { return std::abs(a) < std::abs(b); });
        EXPECT_LT(std::abs(*peak), 32767) << "clipped";
        if (e.loops) {
            // The last sample runs on into the first: a jump there is an audible click each loop.
            const int jump = std::abs(static_cast<int>(data.front()) - static_cast<int>(data.back()));
            EXPECT_LT(jump, std::abs(*peak) / 4) << "seam at the loop point";
        }
    }
}

TEST(SoundSynth, ClipsHaveTheShapeOfWhatTheyAre) {
    auto load = [](const char* path) {
        Result<AudioClipPtr> r = AudioClip::LoadFile(GeneratedFile(path));
        EXPECT_TRUE(r) << path;
        return r ? r.value() : nullptr;
    };
    const AudioClipPtr click = load("SoundFX/Click (6)");
    const AudioClipPtr boom = load("SoundFX/Creatures/Explosion 1");
    const AudioClipPtr male = load("SoundFX/Creatures/Scream Male 1");
    const AudioClipPtr female = load("SoundFX/Creatures/Scream Female 1");
    ASSERT_TRUE(click && boom && male && female);
    const std::size_t ms10 = SoundCatalog::SampleRate / 100;
    // A click is over almost at once; an explosion hits hard and dies away.
    EXPECT_GT(Rms(click->data(), 0, ms10), 10.0 * Rms(click->data(), 4 * ms10, click->data().size()));
    const std::size_t n = boom->data().size();
    EXPECT_GT(Rms(boom->data(), 0, n / 4), 3.0 * Rms(boom->data(), 3 * n / 4, n));
    // A man screams lower than a woman: the voice's period, from the first strong peak of
    // the autocorrelation in the middle of the scream (the first, so an octave below is not
    // taken for the pitch).
    auto period = [](const AudioClip& c) {
        const auto d = c.data();
        const std::size_t mid = d.size() / 2, span = 4096;
        auto corr = [&](std::size_t lag) {
            double sum = 0.0;
            for (std::size_t i = mid; i < mid + span; ++i) sum += static_cast<double>(d[i]) * d[i + lag];
            return sum;
        };
        const std::size_t lo = SoundCatalog::SampleRate / 900, hi = SoundCatalog::SampleRate / 70;
        double best = 0.0;
        for (std::size_t lag = lo; lag <= hi; ++lag) best = std::max(best, corr(lag));
        for (std::size_t lag = lo; lag <= hi; ++lag) {
            if (corr(lag) >= 0.9 * best) return lag;
        }
        return hi;
    };
    EXPECT_GT(period(*male), period(*female));
}

}  // namespace
}  // namespace horde
