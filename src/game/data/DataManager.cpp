#include "game/data/DataManager.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "game/data/CipherSettings.h"
#include "game/data/SaveDataCodec.h"

namespace horde {

namespace {
std::unique_ptr<DataManager::Common> g_common;
std::unique_ptr<DataManager::SettingManageData> g_setting;
Preferences* g_store = nullptr;
// Keys whose last load was damaged and found no good copy: their saves leave the good copy key
// alone for the rest of the run (see the note in the header).
bool g_keepBackup[2] = {false, false};
std::vector<std::string> g_notices;
bool g_toldWriteProblem = false;

constexpr const char* RestoredNotice = "Damaged save data was restored from an earlier copy.";
constexpr const char* LostNotice =
    "Damaged save data could not be restored; it was set aside and play starts from the defaults.";

void EnsureLoaded() {
    if (!g_common || !g_setting) DataManager::GetAllData();
}

void Notify(const std::string& text) {
    if (std::find(g_notices.begin(), g_notices.end(), text) == g_notices.end()) g_notices.push_back(text);
}

std::string BackupKey(const std::string& key) { return key + ".bak"; }
std::string CorruptPrefix(const std::string& key) { return key + ".corrupt."; }
int Index(DataManager::Key key) { return key == DataManager::Key::Common ? 0 : 1; }

/// Keeps a value that failed to load, so nothing the player had is silently lost, and drops
/// the oldest such copies beyond the few we keep. A value already kept is not kept twice.
void KeepDamaged(Preferences& prefs, const std::string& key, const std::string& value) {
    const std::string prefix = CorruptPrefix(key);
    std::vector<std::string> copies;
    for (const std::string& k : prefs.Keys()) {
        if (k.rfind(prefix, 0) == 0) copies.push_back(k);
    }
    for (const std::string& k : copies) {
        if (prefs.GetString(k) == value) return;
    }
    std::string name = prefix + std::to_string(static_cast<long long>(std::time(nullptr)));
    // Two failures in one second must not overwrite each other.
    for (int n = 1; prefs.HasKey(name); ++n) {
        name = prefix + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" + std::to_string(n);
    }
    prefs.SetString(name, value);
    copies.push_back(name);
    // Names sort by time as long as the seconds keep their digit count, which they will for
    // centuries; the suffix of a same-second copy sorts after its first.
    std::sort(copies.begin(), copies.end());
    while (copies.size() > static_cast<std::size_t>(DataManager::CorruptCopiesKept)) {
        prefs.DeleteKey(copies.front());
        copies.erase(copies.begin());
    }
}

/// Fills a record from a JSON object and notes, per field of the record, whether the object
/// names it and whether its value was taken. With `only`, reads just the fields listed there.
class CheckedReader {
public:
    CheckedReader(JsonReader& reader, const std::vector<std::string>* only) : _reader(reader), _only(only) {}

    template <class V>
    void Field(std::string_view name, V& value) {
        if (_only && std::find(_only->begin(), _only->end(), name) == _only->end()) return;
        if (!_reader.Has(name)) return;
        ++present;
        const std::size_t before = _reader.warnings().size();
        V read = value;
        _reader.Field(name, read);
        if (_reader.warnings().size() != before) {
            bad.emplace_back(name);
            return;
        }
        value = std::move(read);
    }

    int present = 0;
    std::vector<std::string> bad;

private:
    JsonReader& _reader;
    const std::vector<std::string>* _only;
};

/// What one stored value makes of a record.
struct Reading {
    bool opened = false;           // decodes to a JSON object
    int present = 0;               // fields of the record that the object names
    std::vector<std::string> bad;  // of those, the ones whose value was refused
    std::vector<std::string> warnings;
    std::string problem;  // why it did not open; never the text or the key

    int taken() const { return present - static_cast<int>(bad.size()); }
    bool usable() const { return opened && taken() > 0; }
    bool whole() const { return usable() && bad.empty(); }
};

template <typename T>
Reading ReadInto(const std::string& stored, T& record, const std::vector<std::string>* only = nullptr) {
    Reading r;
    if (stored.empty()) {
        r.problem = "the value is empty";
        return r;
    }
    auto text = SaveDataCodec::Decode(stored, DataManager::SECRET_KEY(), DataManager::INIT_VEC());
    if (!text) {
        r.problem = text.error();
        return r;
    }
    auto reader = JsonReader::ParseObject(text.value());
    if (!reader) {
        r.problem = "the text is not a JSON object";  // the parser's message would quote the text
        return r;
    }
    r.opened = true;
    CheckedReader checked(reader.value(), only);
    record.Map(checked);
    r.present = checked.present;
    r.bad = std::move(checked.bad);
    r.warnings = reader.value().TakeWarnings();
    return r;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "'" : ", '") + n + "'";
    return out;
}

std::string Describe(const Reading& r) {
    if (!r.opened) return r.problem;
    if (r.present == 0) return "it holds none of the record's fields";
    if (r.taken() == 0) return "every field has a value of the wrong type";
    return "field " + Join(r.bad) + " has a value of the wrong type";
}

/// Cuts `name` to its first `limit` characters, never inside one. True when it cut.
bool LimitName(std::string& name, int limit) {
    int count = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if ((static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) continue;  // inside a character
        if (count++ == limit) {
            name.resize(i);
            return true;
        }
    }
    return false;
}

void LimitOnLoad(DataManager::Common& c, const std::string& key) {
    auto atLeastZero = [&](const char* field, int& value) {
        if (value >= 0) return;
        Log::Warning("Save data '" + key + "': " + field + " was " + std::to_string(value) + ", below 0; set to 0.");
        value = 0;
    };
    atLeastZero("coin", c.coin);
    atLeastZero("highestMinionCount", c.highestMinionCount);
    atLeastZero("totalMinion", c.totalMinion);
    atLeastZero("totalKillCount", c.totalKillCount);
    if (LimitName(c.username, DataManager::MaxUsernameLength)) {
        Log::Warning("Save data '" + key + "': the name was longer than " +
                     std::to_string(DataManager::MaxUsernameLength) + " characters and was cut.");
    }
}
void LimitOnLoad(DataManager::SettingManageData&, const std::string&) {}

/// Adds without wrapping past the largest int; false when it had to stop there.
bool SaturatingAdd(int& total, int added) {
    const long long sum = static_cast<long long>(total) + added;
    total = static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
    return sum <= std::numeric_limits<int>::max();
}

/// Loads one record. Sets `repair` when the stored value was damaged, so the caller writes the
/// repaired record back.
template <typename T>
std::unique_ptr<T> LoadRecord(DataManager::Key which, bool& repair) {
    const std::string key = DataManager::KeyName(which);
    auto record = std::make_unique<T>();
    repair = false;
    g_keepBackup[Index(which)] = false;
    Preferences& prefs = DataManager::store();
    if (!prefs.HasKey(key)) return record;  // a fresh install: the defaults, nothing written

    const std::string stored = prefs.GetString(key);
    const Reading current = ReadInto(stored, *record);
    const std::string prefix = "Save data '" + key + "': ";
    for (const std::string& w : current.warnings) Log::Warning(prefix + w);
    if (current.whole()) {
        LimitOnLoad(*record, key);
        return record;
    }

    Log::Error("Save data '" + key + "' cannot be read: " + Describe(current) + ".");
    KeepDamaged(prefs, key, stored);
    repair = true;
    const std::string backupKey = BackupKey(key);
    const std::string backupValue = prefs.HasKey(backupKey) ? prefs.GetString(backupKey) : std::string();
    if (!current.usable()) {
        T fromBackup;
        const Reading backup = ReadInto(backupValue, fromBackup);
        if (backup.usable()) {
            *record = std::move(fromBackup);
            Log::Warning("Save data '" + key + "' was restored from its last good copy.");
            if (!backup.bad.empty()) {
                Log::Warning("Save data '" + key + "': the last good copy's field " + Join(backup.bad) +
                             " starts from its default.");
            }
            Notify(RestoredNotice);
        } else {
            *record = T();
            g_keepBackup[Index(which)] = true;
            Log::Error("Save data '" + key + "' has no good copy to restore; it starts from its defaults.");
            Notify(LostNotice);
        }
    } else {
        // Only some fields are bad: keep the good ones, take the bad ones from the last good
        // copy where it has them, and leave the rest at their defaults.
        const Reading backup = ReadInto(backupValue, *record, &current.bad);
        if (backup.opened && backup.taken() > 0) {
            Log::Warning("Save data '" + key + "': " + std::to_string(backup.taken()) + " of the damaged fields " +
                         Join(current.bad) +
                         " were restored from the last good copy; any other starts from its default.");
            Notify(RestoredNotice);
        } else {
            Log::Warning("Save data '" + key + "': field " + Join(current.bad) + " starts from its default.");
            Notify(LostNotice);
        }
    }
    LimitOnLoad(*record, key);
    return record;
}

template <typename T>
bool LoadsWhole(const std::string& stored) {
    T record;
    return ReadInto(stored, record).whole();
}

void FlushOrLog(const char* what) {
    if (auto flushed = DataManager::store().Flush(); !flushed) Log::Error(std::string(what) + flushed.error());
}
}  // namespace

const std::string& DataManager::SECRET_KEY() {
    static const std::string key = HORDE_SECRET_KEY;
    return key;
}
const std::string& DataManager::INIT_VEC() {
    static const std::string iv = HORDE_INIT_VEC;
    return iv;
}

void DataManager::UseStore(Preferences* store) {
    g_store = store;
    g_toldWriteProblem = false;
    g_notices.clear();
}

Preferences& DataManager::store() {
    static Preferences memoryOnly;
    return g_store ? *g_store : memoryOnly;
}

DataManager::Common& DataManager::commonData() {
    EnsureLoaded();
    return *g_common;
}
DataManager::SettingManageData& DataManager::settingData() {
    EnsureLoaded();
    return *g_setting;
}

bool DataManager::ReadText(const std::string& key, bool keepDamaged, std::string& out) {
    out.clear();
    Preferences& prefs = store();
    if (!prefs.HasKey(key)) return false;
    const std::string stored = prefs.GetString(key);
    if (stored.empty()) return true;
    auto text = SaveDataCodec::Decode(stored, SECRET_KEY(), INIT_VEC());
    if (text) {
        out = std::move(text.value());
        return true;
    }
    Log::Error("Save data '" + key + "' cannot be read: " + text.error() + ".");
    if (keepDamaged) {
        KeepDamaged(prefs, key, stored);
        FlushOrLog("Could not keep the damaged save data: ");
    }
    return false;
}

void DataManager::GetAllData() {
    bool repairCommon = false, repairSetting = false;
    auto common = LoadRecord<Common>(Key::Common, repairCommon);
    // Subscribers stay with the record across a reload, so a reset does not deafen the lobby.
    if (g_common) common->_onSelectedBossChanged = std::move(g_common->_onSelectedBossChanged);
    g_common = std::move(common);
    g_setting = LoadRecord<SettingManageData>(Key::Setting, repairSetting);
    // Writing the repaired records now keeps the damaged value from being met, logged and
    // copied again on every start. Their copies were set aside by the load, in the same flush.
    if (repairCommon) SaveData(Key::Common, false);
    if (repairSetting) SaveData(Key::Setting, false);
    if (repairCommon || repairSetting) FlushOrLog("Could not write the repaired save data: ");
}

void DataManager::SaveData(Key key, bool callSave) {
    EnsureLoaded();
    if (key != Key::Common && key != Key::Setting) return;
    const std::string name = KeyName(key);
    if (key == Key::Common && LimitName(g_common->username, MaxUsernameLength)) {
        Log::Warning("The name is longer than " + std::to_string(MaxUsernameLength) +
                     " characters; it was cut before saving.");
    }
    const std::string json =
        key == Key::Common ? DataRecordMapper::ToJson(*g_common) : DataRecordMapper::ToJson(*g_setting);
    auto encoded = SaveDataCodec::Encode(json, SECRET_KEY(), INIT_VEC());
    // Never store what the next start would refuse to load: the stored value stays as it was.
    const bool loads = encoded && (key == Key::Common ? LoadsWhole<Common>(encoded.value())
                                                      : LoadsWhole<SettingManageData>(encoded.value()));
    if (!loads) {
        Log::Error("Save data '" + name + "' was not saved, so the stored record is kept: " +
                   (encoded ? std::string("the record would not load back") : encoded.error()) + ".");
        return;
    }
    Preferences& prefs = store();
    // Keep the value being replaced as the last good copy, in the same flush as the new one;
    // only a value that loads whole is good.
    if (prefs.HasKey(name) && !g_keepBackup[Index(key)]) {
        const std::string previous = prefs.GetString(name);
        const bool good = key == Key::Common ? LoadsWhole<Common>(previous) : LoadsWhole<SettingManageData>(previous);
        if (good) prefs.SetString(BackupKey(name), previous);
    }
    prefs.SetString(name, encoded.value());
    if (callSave) FlushOrLog("Save data could not be written: ");
}

void DataManager::SaveAllData() {
    SaveData(Key::Common, false);
    SaveData(Key::Setting, false);
    FlushOrLog("Save data could not be written: ");
}

void DataManager::ResetAllData() {
    store().DeleteAll();
    FlushOrLog("Save data could not be deleted: ");
    GetAllData();
}

std::vector<std::string> DataManager::TakeNotices() {
    EnsureLoaded();
    if (!g_toldWriteProblem && !store().writeProblem().empty()) {
        g_toldWriteProblem = true;
        Notify("Progress will not be kept this run: " + store().writeProblem() + ".");
    }
    return std::exchange(g_notices, {});
}

std::string DataManager::Encrypt(const std::string& rawInput, const std::string& secretKey) {
    if (rawInput.empty()) {
        Log::Error("input string for data encryption is null or empty!");
        return {};
    }
    auto value = SaveDataCodec::Encode(rawInput, secretKey, INIT_VEC());
    if (!value) {
        Log::Error("Save data could not be encrypted: " + value.error() + ".");
        return {};
    }
    return std::move(value.value());
}

std::string DataManager::Decrypt(const std::string& encryptedString, const std::string& secretKey) {
    if (encryptedString.empty()) {
        Log::Error("input string for data decryption is null or empty!");
        return {};
    }
    auto text = SaveDataCodec::Decode(encryptedString, secretKey, INIT_VEC());
    if (!text) {
        Log::Error("Save data could not be decrypted: " + text.error() + ".");
        return {};
    }
    return std::move(text.value());
}

void DataManager::Common::SetCharacter(int newBossId, bool callSave) {
    selectedTeamId = Random::Range(1, 9);
    selectedBossId = newBossId;
    if (callSave) SaveData(Key::Common, true);
    _onSelectedBossChanged.Invoke();
}

bool DataManager::Common::AddCoin(int value, bool callSave) {
    if (value <= 0) return false;
    if (!SaturatingAdd(coin, value)) Log::Warning("The coin balance is at its limit; the rest of the reward is lost.");
    if (callSave) SaveData(Key::Common, true);
    return true;
}

bool DataManager::Common::SpendCoin(int value, bool callSave) {
    if (value <= 0 || coin < value) return false;
    coin -= value;
    if (callSave) SaveData(Key::Common, true);
    return true;
}

bool DataManager::Common::ObtainZombie(int id, bool callSave) {
    if (id <= 0 || IsObtained(id)) return false;
    obtainedZombies.push_back(id);
    if (callSave) SaveData(Key::Common, true);
    return true;
}

bool DataManager::Common::IsObtained(int id) const {
    return std::find(obtainedZombies.begin(), obtainedZombies.end(), id) != obtainedZombies.end();
}

void DataManager::Common::CountKill() { SaturatingAdd(totalKillCount, 1); }

void DataManager::Common::AddTotalMinion(int addedValue, bool callSave) {
    if (addedValue <= 0) return;
    if (!SaturatingAdd(totalMinion, addedValue)) Log::Warning("The horde total is at its limit.");
    if (callSave) SaveData(Key::Common, true);
}

}  // namespace horde
