/*
 * Runs the random sound player in a simulated world and judges it by when its source starts
 * playing. `Ambient` builds the object and hands it to the player fully configured; `Starts` then
 * steps the world and turns changes from silent to playing into a list of game times. The tests
 * compare those times, or the volume at each start, with the allowed ranges. Seeds are fixed, so a
 * failing draw can be repeated.
 */
#include "game/audio/PlayRandomSound.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

// Must equal the length made by `Clip`, 1000 frames at 1000 Hz, because the pause test subtracts
// it from the distance between two starts.
constexpr float ClipSeconds = 1.f;

AudioClipPtr Clip(const char* name) {
    return std::make_shared<const AudioClip>(name, 1000, 1, std::vector<std::int16_t>(1000));
}

/// An ambient object: a source, then the player with two one-second clips.
struct Ambient {
    explicit Ambient(test::TestWorld& w, const std::function<void(PlayRandomSound&)>& configure = {}) : world(w) {
        // Holds back the components' start until the constructor returns. The clips and the
        // `configure` changes below are made after AddComponent, yet must be in place when the
        // player first decides whether to play.
        Engine::ConstructionScope scope(world.engine);
        object = &world.engine.CreateObject("Ambient");
        source = &object->AddComponent<AudioSource>();
        source->SetVolume(0.7f);
        source->playOnAwake = false;  // only the player starts it
        player = &object->AddComponent<PlayRandomSound>();
        player->_clips = {Clip("a"), Clip("b")};
        if (configure) configure(*player);
    }

    /// Steps for `seconds`, noting the game time at which each clip started.
    std::vector<double> Starts(double seconds) {
        std::vector<double> starts;
        // A clip that began during construction would never show as a change from silent to
        // playing, so it is noted here at the current time.
        bool was = source->isPlaying();
        if (was) starts.push_back(world.engine.time().time);
        // Rounded rather than truncated, since a quotient that falls just short of a whole number
        // would otherwise lose a frame.
        const int frames = static_cast<int>(std::lround(seconds / test::TestWorld::FrameTime));
        for (int i = 0; i < frames; ++i) {
            world.Step();
            const bool now = source->isPlaying();
            // Two clips count as two starts only if at least one silent frame lies between them,
            // which the pause of four seconds or more provides.
            if (now && !was) starts.push_back(world.engine.time().time);
            was = now;
        }
        return starts;
    }

    test::TestWorld& world;
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
    PlayRandomSound* player = nullptr;
};

TEST(PlayRandomSound, WaitsARandomInitialDelayOnlyWhenItIsLongerThanFiftyMilliseconds) {
    struct Case {
        float initDelay;
        bool atOnce;
        float stored;
    };
    const Case cases[] = {
        {0.04f, true, 0.04f},  // too short to wait for
        {-1.f, true, 0.f},     // nonsense: treated as none, and stored so
        {3.f, false, 3.f},     // up to 3 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initDelay);
        double latest = 0.0;
        for (std::uint32_t seed = 1; seed <= 6; ++seed) {
            test::TestWorld world(seed);
            Ambient ambient(world, [&](PlayRandomSound& p) { p._initDelay = c.initDelay; });
            EXPECT_FLOAT_EQ(ambient.player->_initDelay, c.stored);
            EXPECT_EQ(ambient.source->isPlaying(), c.atOnce) << "played as it was enabled";
            // Slightly longer than the greatest delay of 3 s, so that even the latest draw is seen
            // to start.
            const std::vector<double> starts = ambient.Starts(3.1);
            ASSERT_FALSE(starts.empty());
            EXPECT_LE(starts[0], 3.0 + test::TestWorld::FrameTime);
            latest = std::max(latest, starts[0]);
        }
        // One short draw proves nothing, so the latest start over all six seeds is what must
        // exceed half a second.
        if (!c.atOnce) {
            EXPECT_GT(latest, 0.5) << "the delay is drawn, not skipped";
        }
    }
}

TEST(PlayRandomSound, PausesFourToEightSecondsAfterEachClipAndRestartsWhenActivatedAgain) {
    test::TestWorld world(3);
    Ambient ambient(world);
    const std::vector<double> starts = ambient.Starts(60.0);
    // Even at the longest pause a cycle takes about 1 + 8 = 9 s, so a minute holds starts near 0,
    // 9, 18 and so on up to 54. Five is a modest minimum.
    ASSERT_GE(starts.size(), 5u);
    EXPECT_DOUBLE_EQ(starts[0], 0.0) << "the first clip plays at once";
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const double pause = starts[i] - starts[i - 1] - ClipSeconds;
        EXPECT_GE(pause, 4.0 - 1e-6);
        // The upper bound allows one extra frame because a start is only noticed on a frame
        // boundary.
        EXPECT_LE(pause, 8.0 + test::TestWorld::FrameTime + 1e-6);
    }
    EXPECT_FLOAT_EQ(ambient.source->volume(), 0.7f) << "without random volume the source keeps its own";
    EXPECT_NE(ambient.player->currentClip(), nullptr);

    ambient.object->SetActive(false);
    EXPECT_TRUE(ambient.Starts(20.0).empty()) << "an inactive object plays nothing";
    ambient.object->SetActive(true);
    EXPECT_TRUE(ambient.source->isPlaying()) << "the next activation starts afresh";
}

TEST(PlayRandomSound, RandomVolumeStaysWithinItsBounds) {
    test::TestWorld world(5);
    Ambient ambient(world, [](PlayRandomSound& p) {
        p._randomVolumne = true;
        p._randomMinVolumne = 0.2f;
        p._randomMaxVolumne = 0.4f;
    });
    // The first clip is already playing here, so its volume is taken now; the loop adds one value
    // for each later start.
    std::vector<float> volumes{ambient.source->volume()};
    bool was = true;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        world.Step();
        const bool now = ambient.source->isPlaying();
        if (now && !was) volumes.push_back(ambient.source->volume());
        was = now;
    }
    ASSERT_GE(volumes.size(), 6u);
    for (float v : volumes) {
        EXPECT_GE(v, 0.2f);
        EXPECT_LE(v, 0.4f);
    }
    // Staying within the bounds would also hold for a single volume used throughout, hence the
    // check on the spread.
    const auto [lowest, highest] = std::minmax_element(volumes.begin(), volumes.end());
    EXPECT_GT(*highest - *lowest, 0.05f) << "drawn for every clip";
}

}  // namespace
}  // namespace horde
