#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Fuzz harness bodies, shared by the libFuzzer entry points (*.fuzz.cc, built apart with
// -fsanitize=fuzzer) and by FuzzCorpusTest, which replays the seed corpus in the normal test run.
// Each returns an empty string when every checked property held, else what broke.
namespace horde::fuzz {

enum class SampleTheme { Night = 0, Morning = 1, Sunset = 2 };

/// A record with one field of every type the JSON mapper supports.
struct SampleRecord {
    int selectedBossId = 0;
    int coin = 100;
    float volume = 0.25f;
    double precise = 0.5;
    bool isBoss = false;
    std::string username = "Player Name";
    std::vector<int> obtainedZombies;
    std::vector<float> weights;
    std::vector<std::string> tags;
    SampleTheme theme = SampleTheme::Morning;

    template <class M>
    void Map(M& m) {
        m.Field("selectedBossId", selectedBossId);
        m.Field("coin", coin);
        m.Field("volume", volume);
        m.Field("precise", precise);
        m.Field("isBoss", isBoss);
        m.Field("username", username);
        m.Field("obtainedZombies", obtainedZombies);
        m.Field("weights", weights);
        m.Field("tags", tags);
        m.Field("theme", theme);
    }
    bool operator==(const SampleRecord&) const = default;
};

/// Fixed cipher texts of the harness (16 bytes each); the seed corpus was sealed with them.
inline constexpr std::string_view Key = "horde-fuzz-key!!";
inline constexpr std::string_view Iv = "horde-fuzz-iv!!!";

/// UTF-8 text -> UTF-16LE -> AES -> Base64, the way a record is stored. Empty if not UTF-8.
std::string SealText(std::string_view text);

/// Feeds the input through the stored-value decode pipeline (Base64, AES, UTF-16LE, JSON record)
/// three ways: as a stored value; as the plaintext bytes of one, sealed first so that the later
/// stages see it past the cipher; and as the UTF-8 JSON text of one, which the game then loads
/// as its stored progress record.
std::string RunStoredValueHarness(std::span<const std::uint8_t> data);

/// Feeds the input to the JSON table loader as the text of a table of sample records.
std::string RunJsonTableHarness(std::span<const std::uint8_t> data);

}  // namespace horde::fuzz
