#include "fuzz/Harnesses.h"

#include <algorithm>

#include "engine/core/JsonReader.h"
#include "engine/core/JsonWriter.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Cipher.h"
#include "engine/crypto/TextEncoding.h"
#include "engine/prefs/Preferences.h"
#include "game/data/ConstantData.h"
#include "game/data/CreatureData.h"
#include "game/data/DataManager.h"
#include "game/data/DeadZoneTimelineData.h"
#include "game/data/FakePlayerData.h"
#include "game/data/MasterDataCheck.h"
#include "game/data/MasterTableLoader.h"
#include "game/data/SaveDataCodec.h"
#include "support/SaveRecordsSwap.h"

namespace horde::fuzz {
namespace {

Result<std::string> OpenStoredValue(std::string_view value) {
    Result<Bytes> cipher = Base64::Decode(value);
    if (!cipher) {
        return Result<std::string>::Fail(cipher.error());
    }
    Result<Bytes> plain = Cipher::Decrypt(cipher.value(), Key, Iv);
    if (!plain) {
        return Result<std::string>::Fail(plain.error());
    }
    return TextEncoding::Utf16LeToUtf8(plain.value());
}

// A record must survive a write and a read unchanged, and the written text must read cleanly.
std::string CheckWriteRead(const SampleRecord& record) {
    const std::string written = JsonWriter::Write(record);
    Result<JsonMapped<SampleRecord>> back = JsonReader::ReadObject<SampleRecord>(written);
    if (!back) {
        return "the writer produced text the reader refuses: " + back.error() + " in " + written;
    }
    if (!back.value().warnings.empty()) {
        return "reading a written record warned: " + back.value().warnings.front();
    }
    if (!(back.value().value == record)) {
        return "a record changed across write and read: " + written;
    }
    return {};
}

// Whatever record the reader makes of a text must then survive a write and a read.
std::string CheckRecordText(std::string_view json) {
    Result<JsonMapped<SampleRecord>> read = JsonReader::ReadObject<SampleRecord>(json);
    return read ? CheckWriteRead(read.value().value) : std::string();
}

// A game record read from any text writes out to a text that reads back to the same record.
template <typename T>
std::string CheckGameRecord(const T& record) {
    const std::string written = JsonWriter::Write(record);
    Result<JsonMapped<T>> back = JsonReader::ReadObject<T>(written);
    if (!back) return "a written game record does not read back: " + written;
    if (JsonWriter::Write(back.value().value) != written) {
        return "a game record changed across write and read: " + written;
    }
    return {};
}

template <typename T>
std::string CheckGameTable(std::string_view input) {
    Result<JsonMapped<std::vector<T>>> table = JsonReader::ReadTable<T>(input);
    if (!table) return table.error().empty() ? "a refused table gave no reason" : std::string();
    for (const T& record : table.value().value) {
        if (std::string problem = CheckGameRecord(record); !problem.empty()) return problem;
    }
    return {};
}

// The start-up read and checks of a table: any text is refused with a reason or passes.
template <typename T>
std::string CheckStartUpTable(std::string_view input, Status (*check)(const std::vector<T>&, const std::string&)) {
    Result<std::vector<T>> table = MasterTableLoader::ReadStrict<T>(input);
    if (!table) return table.error().empty() ? "a table refused at start gave no reason" : std::string();
    const Status checked = check(table.value(), "fuzz.json");
    if (!checked && checked.error().find("fuzz.json") == std::string::npos) {
        return "a refused table's message names no file: " + checked.error();
    }
    return {};
}

}  // namespace

std::string SealText(std::string_view text) {
    Result<Bytes> plain = TextEncoding::Utf8ToUtf16Le(text);
    if (!plain) {
        return {};
    }
    Result<Bytes> cipher = Cipher::Encrypt(plain.value(), Key, Iv);
    return cipher ? Base64::Encode(cipher.value()) : std::string();
}

int Characters(const std::string& utf8) {
    int n = 0;
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The game's own load of a stored progress record holding `text`, with a good copy beside it:
// whatever the text, the record comes out within its limits, and a second start loads the
// same record (a damaged value is repaired once, not met again).
std::string CheckGameLoad(std::string_view text) {
    Preferences store;
    const test::SaveRecordsSwap records(&store);
    store.SetString("Common.bak",
                    DataManager::Encrypt(R"({"coin":300,"username":"Good copy"})", DataManager::SECRET_KEY()));
    // Text that is not UTF-8 goes in as it is, as a value that does not decode.
    Result<std::string> sealed = SaveDataCodec::Encode(text, DataManager::SECRET_KEY(), DataManager::INIT_VEC());
    store.SetString("Common", sealed ? sealed.value() : std::string(text));
    DataManager::GetAllData();
    std::string problem;
    const DataManager::Common& c = DataManager::commonData();
    if (c.coin < 0 || c.totalMinion < 0 || c.totalKillCount < 0 || c.highestMinionCount < 0) {
        problem = "a loaded counter is below 0";
    } else if (Characters(c.username) > DataManager::MaxUsernameLength) {
        problem = "a loaded name is longer than the limit";
    } else {
        const std::string first = JsonWriter::Write(c);
        DataManager::GetAllData();
        if (JsonWriter::Write(DataManager::commonData()) != first) {
            problem = "the next start loads another record: " + first;
        }
    }
    return problem;
}

std::string RunStoredValueHarness(std::span<const std::uint8_t> data) {
    const std::string_view input(reinterpret_cast<const char*>(data.data()), data.size());

    // As a stored value, as read from a damaged or tampered preferences file. Every stage is
    // strict, so a value that opens has exactly one spelling: sealing its text gives it back.
    if (Result<std::string> text = OpenStoredValue(input)) {
        if (SealText(text.value()) != input) {
            return "a stored value that opens does not seal back to itself";
        }
        if (std::string problem = CheckRecordText(text.value()); !problem.empty()) {
            return problem;
        }
    }

    // The game's own decoder must agree with the pipeline, and what it opens maps to the
    // progress record or is refused, never anything in between.
    {
        Result<std::string> game = SaveDataCodec::Decode(input, Key, Iv);
        Result<std::string> pipeline = OpenStoredValue(input);
        if (input.size() <= SaveDataCodec::MaxStoredSize && game.ok() != pipeline.ok()) {
            return "the save-data decoder and the pipeline disagree on a stored value";
        }
        if (game) {
            if (auto common = JsonReader::ReadObject<DataManager::Common>(game.value())) {
                if (std::string problem = CheckGameRecord(common.value().value); !problem.empty()) return problem;
            }
        }
    }

    // As plaintext bytes: sealing then opening must agree with decoding the bytes directly.
    Result<Bytes> cipher = Cipher::Encrypt(data, Key, Iv);
    if (!cipher) {
        return "encryption failed: " + cipher.error();
    }
    Result<std::string> opened = OpenStoredValue(Base64::Encode(cipher.value()));
    Result<std::string> direct = TextEncoding::Utf16LeToUtf8(data);
    if (opened.ok() != direct.ok() || (opened.ok() && opened.value() != direct.value())) {
        return "sealing and opening plaintext bytes disagrees with decoding them directly";
    }
    if (opened) {
        Result<Bytes> again = TextEncoding::Utf8ToUtf16Le(opened.value());
        if (!again || !std::equal(again.value().begin(), again.value().end(), data.begin(), data.end())) {
            return "UTF-16LE text does not encode back to the same bytes";
        }
        if (std::string problem = CheckRecordText(opened.value()); !problem.empty()) {
            return problem;
        }
    }

    // Only texts that may be an object: every other one takes the same "not a record" path, and
    // a whole load costs several cipher rounds that the other properties need more.
    if (const auto first = input.find_first_not_of(" \t\r\n"); first != std::string_view::npos && input[first] == '{') {
        if (std::string problem = CheckGameLoad(input); !problem.empty()) return problem;
    }

    // As the JSON text of a record; UTF-8 that the encoder accepts must come back unchanged.
    if (const std::string sealed = SealText(input); !sealed.empty()) {
        Result<std::string> text = OpenStoredValue(sealed);
        if (!text || text.value() != input) {
            return "a sealed text does not open to itself";
        }
        return CheckRecordText(input);
    }
    return {};
}

std::string RunJsonTableHarness(std::span<const std::uint8_t> data) {
    const std::string_view input(reinterpret_cast<const char*>(data.data()), data.size());
    Result<JsonMapped<std::vector<SampleRecord>>> table = JsonReader::ReadTable<SampleRecord>(input);
    if (!table) {
        return table.error().empty() ? "a refused table gave no reason" : std::string();
    }
    for (const SampleRecord& record : table.value().value) {
        if (std::string problem = CheckWriteRead(record); !problem.empty()) {
            return problem;
        }
    }
    // The same text as each of the game's four tables.
    for (const std::string& problem :
         {CheckGameTable<CreatureData>(input), CheckGameTable<FakePlayerData>(input),
          CheckGameTable<DeadZoneTimelineData>(input), CheckGameTable<ConstantData>(input)}) {
        if (!problem.empty()) return problem;
    }
    for (const std::string& problem : {CheckStartUpTable<CreatureData>(input, &MasterDataCheck::CheckCreatures),
                                       CheckStartUpTable<FakePlayerData>(input, &MasterDataCheck::CheckFakePlayers),
                                       CheckStartUpTable<DeadZoneTimelineData>(input, &MasterDataCheck::CheckTimeline),
                                       CheckStartUpTable<ConstantData>(input, &MasterDataCheck::CheckConstants)}) {
        if (!problem.empty()) return problem;
    }
    return {};
}

}  // namespace horde::fuzz
