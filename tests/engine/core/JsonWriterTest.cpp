/*
 * Checks the JSON text written for a record, first against an exact string and then by reading it
 * back with JsonReader. Each record type has a single Map that serves both directions, so writer
 * and reader share the same keys. The round trip of a whole record uses ==, while the float sweep
 * compares bytes. Values that JSON cannot hold must still give text that parses.
 */
#include "engine/core/JsonWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/JsonReader.h"

namespace horde {
namespace {

enum class Theme { Night = 0, Morning = 1, Sunset = 2 };

struct Record {
    int selectedBossId = 0;
    int coin = 100;
    std::vector<int> obtainedZombies;
    std::string username = "Player Name";
    float volume = 0.25f;
    double precise = 0.1;
    bool isBoss = true;
    std::vector<float> weights;
    std::vector<std::string> tags;
    Theme theme = Theme::Morning;

    // The order of these calls is the order of keys in the output. Members go in by reference
    // because the reader assigns through the same calls.
    template <class M>
    void Map(M& m) {
        m.Field("selectedBossId", selectedBossId);
        m.Field("coin", coin);
        m.Field("obtainedZombies", obtainedZombies);
        m.Field("username", username);
        m.Field("volume", volume);
        m.Field("precise", precise);
        m.Field("isBoss", isBoss);
        m.Field("weights", weights);
        m.Field("tags", tags);
        m.Field("theme", theme);
    }
    bool operator==(const Record&) const = default;
};

TEST(JsonWriter, WritesKeysInMapOrderAsCompactJson) {
    // Fields not set below are written too, with their defaults: coin appears as 100.
    Record record;
    record.obtainedZombies = {2001, 2003};
    record.username = "Zo\u00eb \"Z\" \\ \n";
    record.weights = {1.f, -0.5f};
    record.tags = {"a", ""};
    record.theme = Theme::Sunset;
    // A whole float keeps a decimal point, so 1.f becomes 1.0, while the enum is written as its
    // number, 2 for Sunset.
    EXPECT_EQ(JsonWriter::Write(record),
              R"({"selectedBossId":0,"coin":100,"obtainedZombies":[2001,2003],)"
              "\"username\":\"Zo\u00eb \\\"Z\\\" \\\\ \\n\","  // UTF-8 kept, quotes escaped
              R"("volume":0.25,"precise":0.1,"isBoss":true,)"
              R"("weights":[1.0,-0.5],"tags":["a",""],"theme":2})");
}

TEST(JsonWriter, WrittenRecordReadsBackEqual) {
    Record record;
    record.selectedBossId = std::numeric_limits<int>::min();
    record.coin = std::numeric_limits<int>::max();
    // The first character takes four bytes in UTF-8 and the second three.
    record.username = "\U0001F600 \u30be";
    record.volume = 0.1f;
    record.precise = 1.0 / 3.0;
    record.isBoss = false;
    // Takes in the largest floats of both signs, the smallest normal one, the smallest subnormal
    // and negative zero.
    record.weights = {FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f, -0.f, 7.038531e-26f, 1e20f};
    record.tags = {"\u00e9", "\t"};
    Result<JsonMapped<Record>> back = JsonReader::ReadObject<Record>(JsonWriter::Write(record));
    ASSERT_TRUE(back.ok()) << back.error();
    EXPECT_TRUE(back.value().warnings.empty());
    EXPECT_EQ(back.value().value, record);
}

struct FloatList {
    std::vector<float> values;
    template <class M>
    void Map(M& m) {
        m.Field("v", values);
    }
};

// The reader narrows doubles to floats, and for a few floats the shortest text rounds to a
// neighbour that way; sweeping a wide sample of bit patterns catches a writer that forgets to
// check. 7.038531e-26 is one such float and is in the sample.
TEST(JsonWriter, EveryFloatBitPatternSampledReadsBackBitForBit) {
    FloatList all;
    float tricky = 7.038531e-26f;
    std::uint32_t trickyBits = 0;
    std::memcpy(&trickyBits, &tricky, sizeof tricky);
    // Starting at the remainder makes the sweep land exactly on trickyBits. The step is 15 short
    // of 65536, so the low 16 bits shift between samples as well as the high ones, over some
    // 65,000 patterns. The counter has 64 bits because a 32-bit one would wrap and never reach the
    // end.
    for (std::uint64_t bits = trickyBits % 65521; bits < (1ull << 32); bits += 65521) {
        const auto pattern = static_cast<std::uint32_t>(bits);
        float value = 0;
        std::memcpy(&value, &pattern, sizeof value);
        // Infinities and NaN are written as null and could not come back as numbers.
        if (std::isfinite(value)) {
            all.values.push_back(value);
        }
    }
    // Guards the sweep itself: a changed start or step that misses this float fails here.
    ASSERT_NE(std::find(all.values.begin(), all.values.end(), tricky), all.values.end());
    Result<JsonMapped<FloatList>> back = JsonReader::ReadObject<FloatList>(JsonWriter::Write(all));
    ASSERT_TRUE(back.ok());
    // Has to hold before the loop, which indexes both lists with the same i.
    ASSERT_EQ(back.value().value.values.size(), all.values.size());
    for (std::size_t i = 0; i < all.values.size(); ++i) {
        // Bit for bit, so the sign of a zero and the exact value both count.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        ASSERT_EQ(std::memcmp(&back.value().value.values[i], &all.values[i], sizeof(float)), 0)
            << "float " << all.values[i];
    }
}

TEST(JsonWriter, NonFiniteFloatsBecomeNullAndInvalidUtf8IsReplaced) {
    Record record;
    record.volume = std::numeric_limits<float>::quiet_NaN();
    record.precise = -std::numeric_limits<double>::infinity();
    record.username = "bad \xFF byte";
    const std::string text = JsonWriter::Write(record);
    EXPECT_NE(text.find(R"("volume":null,"precise":null)"), std::string::npos) << text;
    Result<JsonMapped<Record>> back = JsonReader::ReadObject<Record>(text);
    ASSERT_TRUE(back.ok()) << back.error();  // still valid JSON
    // The reader refuses null for a number, so the default stays.
    EXPECT_EQ(back.value().value.volume, 0.25f);
    EXPECT_EQ(back.value().value.username, "bad \uFFFD byte");
    // One warning each for volume and precise. The replaced byte gives none, as the text is valid
    // UTF-8 by then.
    EXPECT_EQ(back.value().warnings.size(), 2u);
}

}  // namespace
}  // namespace horde
