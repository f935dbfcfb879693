/*
 * Checks the decoding of WAV data into 16-bit frames, and the loading and caching of clips by
 * resource path. Decoding is tested in memory on a ramp built by MakeWav and compared with
 * WavTestSample, the formula the ramp came from. The loading tests write real files into a
 * TempResources folder, point the engine's resources at it, and only then ask the AudioSystem for
 * clips by path.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavTestFiles.h"
#include "support/TestWorld.h"

namespace horde {
namespace {

using test::MakeWav;
using test::TempResources;
using test::WavEncoding;
using test::WavTestSample;

TEST(AudioClip, DecodesEveryWavEncodingToSixteenBitFrames) {
    struct Case {
        WavEncoding encoding;
        int channels;
        // Largest difference allowed per value, set by what the encoding loses. Frame 1 of channel
        // 0 is -9963; in 8 bits it is stored as byte 89, which stands for (89 - 128) * 256 =
        // -9984, off by 21.
        int tolerance;
        const char* why;
    };
    const Case cases[] = {
        {WavEncoding::Pcm16, 1, 0, "our own format passes through untouched"},
        {WavEncoding::Pcm16, 2, 0, "stereo stays interleaved, left then right"},
        {WavEncoding::Pcm8, 2, 256, "8-bit keeps only the high byte"},
        {WavEncoding::Pcm24, 1, 1, "24-bit drops the low byte"},
        {WavEncoding::Float32, 1, 2, "float is scaled to the 16-bit range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Result<AudioClipPtr> clip = AudioClip::Decode(MakeWav(8000, c.channels, 400, c.encoding), "Ramp");
        ASSERT_TRUE(clip) << clip.error();
        const AudioClip& a = *clip.value();
        EXPECT_EQ(a.name(), "Ramp");
        EXPECT_EQ(a.frequency(), 8000);
        EXPECT_EQ(a.channels(), c.channels);
        EXPECT_EQ(a.samples(), 400) << "samples count frames, not values";
        EXPECT_FLOAT_EQ(a.length(), 0.05f);
        ASSERT_EQ(a.data().size(), static_cast<std::size_t>(400 * c.channels));
        // Both ends and the middle of the clip; a decoder that drifts or stops short shows at 399,
        // where channel 0 holds 14763 - 10000 = 4763.
        for (int f : {0, 1, 199, 399}) {
            for (int ch = 0; ch < c.channels; ++ch) {
                const int got = a.data()[static_cast<std::size_t>(f) * static_cast<std::size_t>(c.channels) +
                                         static_cast<std::size_t>(ch)];
                EXPECT_LE(std::abs(got - WavTestSample(f, ch)), c.tolerance) << "frame " << f << " channel " << ch;
            }
        }
    }
}

TEST(AudioSystem, LoadsClipsByResourcePathOnceUntilUnloaded) {
    // Declared before the world, so the folder is removed only after the world is gone.
    TempResources files;
    files.WriteWav("SoundFX/Beep.wav", 1000, 250);
    test::TestWorld world;
    world.engine.resources().SetRoot(files.root());
    AudioSystem& audio = world.engine.Service<AudioSystem>();

    AudioClipPtr first = audio.LoadClip("SoundFX/Beep");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "Beep") << "named after the file, without folder or extension";
    EXPECT_EQ(first->samples(), 250);
    // Pointer equality: the same object must come back, not an equal copy.
    EXPECT_EQ(audio.LoadClip("SoundFX/Beep"), first) << "the second load is the cached clip";
    EXPECT_EQ(audio.LoadClip("SoundFX/Beep.wav")->name(), "Beep") << "an explicit extension finds it too";

    audio.UnloadClip(first);
    AudioClipPtr again = audio.LoadClip("SoundFX/Beep");
    ASSERT_TRUE(again);
    EXPECT_NE(again, first) << "after unloading, the file is decoded afresh";
    EXPECT_EQ(first->samples(), 250) << "a holder of the old clip keeps its samples";
}

TEST(AudioSystem, AMissingOrBrokenClipIsNullAndWarnsWithItsPath) {
    TempResources files;
    files.Write("SoundFX/Empty.wav", {});
    // A valid RIFF/WAVE opening with no chunk after it, so there is neither a format nor samples
    // to read.
    files.Write("SoundFX/Truncated.wav", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'});
    files.Write("SoundFX/Garbage.ogg", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8, 9});
    files.Write("SoundFX/Text.wav", {'h', 'e', 'l', 'l', 'o'});
    test::TestWorld world;
    world.engine.resources().SetRoot(files.root());
    AudioSystem& audio = world.engine.Service<AudioSystem>();

    for (const char* path :
         {"SoundFX/Missing", "SoundFX/Empty", "SoundFX/Truncated", "SoundFX/Garbage", "SoundFX/Text"}) {
        SCOPED_TRACE(path);
        // Cleared per path, so the count of one and front() below concern this load alone.
        world.log.clear();
        EXPECT_EQ(audio.LoadClip(path), nullptr);
        ASSERT_EQ(world.CountLogged(LogLevel::Warning), 1);
        EXPECT_NE(world.log.front().message.find(std::string("'") + path + "'"), std::string::npos)
            << world.log.front().message;
    }
    EXPECT_EQ(audio.cachedClipCount(), 0u) << "failures are not cached, so a file that appears later loads";
}

}  // namespace
}  // namespace horde
