/*
 * Drives audio sources through engine steps and checks playback position, loops, delays,
 * one-shots, deactivation, distance rolloff and the calls a backend receives. Time moves only
 * through SourceWorld::Advance, so with 1000 Hz clips a default step is worth 125 samples and
 * expected positions can be worked out by hand. Play, Stop and deactivation show in the source's
 * state at once, while the ends of clips and delays show after a step. RecordingBackend replaces
 * the default backend in one test to log voice starts and stops.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

using test::TestWorld;

/// `frames` of silence at 1000 Hz, so one second is 1000 samples and 0.125 s steps land exactly.
AudioClipPtr Tone(std::string name, int frames) {
    return std::make_shared<const AudioClip>(std::move(name), 1000, 1,
                                             std::vector<std::int16_t>(static_cast<std::size_t>(frames)));
}

// The base is built first, so engine already exists when source is initialised from it. The source
// begins with no clip, so nothing plays until a test asks.
struct SourceWorld : TestWorld {
    AudioSource& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    // The default of 0.125 s is an exact binary fraction, so repeated steps add no rounding error.
    void Advance(int steps, float dt = 0.125f) {
        for (int i = 0; i < steps; ++i) engine.Step(dt);
    }
};

TEST(AudioSource, PlaysOnRealTimeLoopsAndStopsAtTheEnd) {
    SourceWorld w;
    w.source.SetClip(Tone("Loop", 1000));
    w.source.loop = true;
    w.source.Play();
    w.engine.time().timeScale = 0.f;  // a paused game does not pause its music
    w.Advance(4);
    EXPECT_EQ(w.source.timeSamples(), 500);
    EXPECT_FLOAT_EQ(w.source.time(), 0.5f);
    w.Advance(6);
    EXPECT_TRUE(w.source.isPlaying());
    EXPECT_EQ(w.source.timeSamples(), 250) << "1250 samples into a 1000-sample loop";

    w.source.loop = false;
    // 250 + 6 x 125 = 1000: reaching the end exactly already counts as past it.
    w.Advance(6);
    EXPECT_FALSE(w.source.isPlaying()) << "past its end a plain clip stops";
    EXPECT_EQ(w.source.timeSamples(), 0) << "and rewinds";
}

TEST(AudioSource, StartsWhereItWasPutAndRestartsWhenPlayedAgain) {
    SourceWorld w;
    w.source.SetClip(Tone("Track", 1000));
    w.source.SetTimeSamples(600);
    w.source.Play();
    w.Advance(1);
    EXPECT_EQ(w.source.timeSamples(), 725);
    // On the stopped source Play kept the 600 set before it; only on a playing one does it rewind.
    w.source.Play();
    EXPECT_EQ(w.source.timeSamples(), 0) << "Play on a playing source starts it over";
    w.source.SetTimeSamples(5000);
    EXPECT_EQ(w.source.timeSamples(), 1000) << "positions clamp to the sample count";
    w.source.Stop();
    EXPECT_FALSE(w.source.isPlaying());
    EXPECT_EQ(w.source.timeSamples(), 0);
    w.source.SetClip(nullptr);
    w.source.Play();
    EXPECT_FALSE(w.source.isPlaying()) << "nothing to play";
}

TEST(AudioSource, OneShotsOverlapAndEachEndsWithItsClip) {
    SourceWorld w;
    w.source.PlayOneShot(Tone("Long", 1000));
    w.Advance(2);
    w.source.PlayOneShot(Tone("Short", 500));
    w.source.PlayOneShot(nullptr);
    EXPECT_EQ(w.source.oneShotCount(), 2) << "a missing clip adds no voice";
    EXPECT_FALSE(w.source.isPlaying()) << "one-shots leave the main voice alone";
    EXPECT_EQ(w.source.clip(), nullptr);
    w.Advance(4);  // Long at 750 of 1000, Short exactly at its end
    EXPECT_EQ(w.source.oneShotCount(), 1);
    w.Advance(2);
    EXPECT_EQ(w.source.oneShotCount(), 0);

    // No step runs in this loop, so no click can end by itself and only the cap holds the count
    // down.
    for (int i = 0; i < AudioSource::MaxOneShots + 3; ++i) w.source.PlayOneShot(Tone("Click", 100));
    EXPECT_EQ(w.source.oneShotCount(), AudioSource::MaxOneShots) << "a burst steals the oldest voices";
}

TEST(AudioSource, DelayedPlayStartsToTheSampleAfterItsDelay) {
    SourceWorld w;
    w.source.SetClip(Tone("Scream", 1000));
    w.source.PlayDelayed(0.3125f);
    EXPECT_TRUE(w.source.isPlaying()) << "a source waiting on its delay counts as playing";
    w.Advance(2);
    EXPECT_EQ(w.source.timeSamples(), 0);
    // The third step reaches 0.375 s, 0.0625 s past the delay: 62.5 samples, which timeSamples()
    // cuts to 62.
    w.Advance(1);
    EXPECT_EQ(w.source.timeSamples(), 62) << "62.5 samples played after the delay ran out mid-frame";
    w.Advance(8);
    EXPECT_FALSE(w.source.isPlaying());
}

TEST(AudioSource, DeactivatingStopsEveryVoiceAndPlayOnAwakeStartsAgain) {
    SourceWorld w;
    w.source.SetClip(Tone("Ambience", 1000));
    w.source.Play();
    w.source.PlayOneShot(Tone("Bite", 1000));
    w.Advance(1);
    w.source.sceneObject().SetActive(false);
    EXPECT_FALSE(w.source.isPlaying());
    EXPECT_EQ(w.source.oneShotCount(), 0);
    w.source.Play();
    EXPECT_FALSE(w.source.isPlaying()) << "an inactive source cannot play";
    EXPECT_TRUE(w.Logged(LogLevel::Warning, "Cannot play a disabled audio source on 'Speaker'."));

    // The test never sets playOnAwake, so it relies on it being on by default. The 125 samples
    // played before are forgotten.
    w.source.sceneObject().SetActive(true);
    EXPECT_TRUE(w.source.isPlaying()) << "playOnAwake plays the clip on every enable";
    EXPECT_EQ(w.source.timeSamples(), 0);
}

/// Hears what the system tells a device, to check the seam a device backend plugs into.
class RecordingBackend final : public AudioBackend {
public:
    struct Event {
        char kind;  // 'S'tart, 'X' stop
        std::uint64_t voice;
        // Start position in samples of the clip; 0 for a stop, which has none.
        double frame;
    };
    // The vector stays the test's, which can read it after the backend has been handed to the
    // system.
    explicit RecordingBackend(std::vector<Event>* events) : _events(events) {}
    // Keeps the no-device warning away, which the test checks with a count of 0.
    bool hasDevice() const override { return true; }
    void StartVoice(std::uint64_t voice, const AudioClipPtr&, double frame, const VoiceParams& p) override {
        _events->push_back({'S', voice, frame});
        lastGain = p.gain;
    }
    // Left out of the events, so their number is exactly starts plus stops.
    void UpdateVoice(std::uint64_t, double, const VoiceParams&) override {}
    void StopVoice(std::uint64_t voice) override { _events->push_back({'X', voice, 0.0}); }
    float lastGain = -1.f;

private:
    std::vector<Event>* _events;
};

TEST(AudioSystem, TellsItsBackendWhenVoicesStartAndStopAndWarnsOnlyWithoutADevice) {
    {
        SourceWorld w;
        w.source.PlayOneShot(Tone("A", 100));
        w.source.PlayOneShot(Tone("B", 100));
        EXPECT_EQ(w.CountLogged(LogLevel::Warning), 1) << "once per run, not per sound";
        EXPECT_TRUE(w.Logged(LogLevel::Warning, "No audio device: sounds are silent."));
    }
    SourceWorld w;
    std::vector<RecordingBackend::Event> events;
    w.engine.Service<AudioSystem>().SetBackend(std::make_unique<RecordingBackend>(&events));
    w.source.SetClip(Tone("Roar", 1000));
    w.source.SetVolume(0.5f);
    // 100 samples before the end. Two steps use up the 0.25 s delay exactly, so the voice starts
    // at 900, and the third step carries it to 1025, past 1000, which stops it.
    w.source.SetTimeSamples(900);
    w.source.PlayDelayed(0.25f);
    EXPECT_TRUE(events.empty()) << "a delayed voice reaches the device when its delay ends";
    w.Advance(2);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, 'S');
    EXPECT_EQ(events[0].frame, 900.0);
    EXPECT_FLOAT_EQ(static_cast<RecordingBackend&>(w.engine.Service<AudioSystem>().backend()).lastGain, 0.5f);
    w.Advance(1);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].kind, 'X');
    EXPECT_EQ(events[1].voice, events[0].voice);
    EXPECT_EQ(w.CountLogged(LogLevel::Warning), 0);
}

TEST(AudioSource, RolloffHoldsInsideMinDistanceAndSettlesPastMaxDistance) {
    struct Case {
        AudioRolloffMode mode;
        float distance;
        float gain;
        const char* why;
    };
    const Case cases[] = {
        {AudioRolloffMode::Linear, 0.5f, 1.f, "inside the minimum distance"},
        {AudioRolloffMode::Linear, 13.f, 0.5f, "half-way from 1 to 25"},
        {AudioRolloffMode::Linear, 40.f, 0.f, "silent past the maximum"},
        {AudioRolloffMode::Logarithmic, 4.f, 0.25f, "minimum over distance"},
        {AudioRolloffMode::Logarithmic, 100.f, 1.f / 25.f, "held at its value at the maximum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        // Minimum 1, maximum 25. Linear at 13 gives (25 - 13) / (25 - 1) = 0.5; logarithmic at 100
        // is computed as if at 25, giving 0.04, so it does not fall silent with distance.
        EXPECT_FLOAT_EQ(AudioSource::RolloffGain(c.mode, c.distance, 1.f, 25.f), c.gain);
    }
}

}  // namespace
}  // namespace horde
