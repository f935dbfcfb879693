#include "game/data/DataManager.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "engine/core/Random.h"
#include "engine/prefs/Preferences.h"
#include "game/data/CipherSettings.h"
#include "game/data/SaveDataCodec.h"

namespace horde {

namespace {
std::unique_ptr<DataManager::Common> g_common;
std::unique_ptr<DataManager::SettingManageData> g_setting;
Preferences* g_store = nullptr;

void EnsureLoaded() {
    if (!g_common || !g_setting) DataManager::GetAllData();
}

std::string BackupKey(const std::string& key) { return key + ".bak"; }
std::string CorruptPrefix(const std::string& key) { return key + ".corrupt."; }

/// Keeps a value that failed to decode, so nothing the player had is silently lost, and drops
/// the oldest such copies beyond the few we keep.
void KeepDamaged(Preferences& prefs, const std::string& key, const std::string& value) {
    const std::string prefix = CorruptPrefix(key);
    std::string name = prefix + std::to_string(static_cast<long long>(std::time(nullptr)));
    // Two failures in one second must not overwrite each other.
    for (int n = 1; prefs.HasKey(name); ++n) name = prefix + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" + std::to_string(n);
    prefs.SetString(name, value);
    std::vector<std::string> copies;
    for (const std::string& k : prefs.Keys())
        if (k.rfind(prefix, 0) == 0) copies.push_back(k);
    // Names sort by time as long as the seconds keep their digit count, which they will for
    // centuries; the suffix of a same-second copy sorts after its first.
    std::sort(copies.begin(), copies.end());
    while (copies.size() > static_cast<std::size_t>(DataManager::CorruptCopiesKept)) {
        prefs.DeleteKey(copies.front());
        copies.erase(copies.begin());
    }
}

template <typename T>
std::unique_ptr<T> LoadRecord(const std::string& key) {
    auto record = std::make_unique<T>();
    if (!DataManager::store().HasKey(key)) return record;
    const std::string text = DataManager::ReadTextForLoad(key);
    if (text.empty()) return record;
    if (auto mapped = DataRecordMapper::FromJson<T>(text, key)) *record = std::move(*mapped);
    return record;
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

void DataManager::UseStore(Preferences* store) { g_store = store; }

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
        if (auto flushed = prefs.Flush(); !flushed) Log::Error("Could not keep the damaged save data: " + flushed.error());
    }
    return false;
}

std::string DataManager::ReadTextForLoad(const std::string& key) {
    std::string text;
    if (ReadText(key, true, text) && !text.empty()) {
        // A value can decode and still not be a record of ours (another build's key, say).
        if (JsonReader::ParseObject(text)) return text;
        Log::Error("Save data '" + key + "' does not hold a record.");
        KeepDamaged(store(), key, store().GetString(key));
        if (auto flushed = store().Flush(); !flushed) Log::Error("Could not keep the damaged save data: " + flushed.error());
    } else if (store().HasKey(key) && store().GetString(key).empty()) {
        return {};  // saved empty: the defaults, as a fresh install
    }
    // The last good copy, which every save keeps beside the record.
    std::string backup;
    if (ReadText(BackupKey(key), false, backup) && !backup.empty() && JsonReader::ParseObject(backup)) {
        Log::Warning("Save data '" + key + "' was restored from its last good copy.");
        return backup;
    }
    return {};
}

void DataManager::GetAllData() {
    auto common = LoadRecord<Common>(KeyName(Key::Common));
    // Subscribers stay with the record across a reload, so a reset does not deafen the lobby.
    if (g_common) common->_onSelectedBossChanged = std::move(g_common->_onSelectedBossChanged);
    g_common = std::move(common);
    g_setting = LoadRecord<SettingManageData>(KeyName(Key::Setting));
}

void DataManager::SaveData(Key key, bool callSave) {
    EnsureLoaded();
    std::string json;
    if (key == Key::Common) {
        json = DataRecordMapper::ToJson(*g_common);
    } else if (key == Key::Setting) {
        json = DataRecordMapper::ToJson(*g_setting);
    } else {
        return;
    }
    const std::string name = KeyName(key);
    Preferences& prefs = store();
    // Keep the value being replaced as the last good copy, in the same flush as the new one.
    if (prefs.HasKey(name)) {
        const std::string previous = prefs.GetString(name);
        if (SaveDataCodec::Decode(previous, SECRET_KEY(), INIT_VEC())) prefs.SetString(BackupKey(name), previous);
    }
    prefs.SetString(name, Encrypt(json, SECRET_KEY()));
    if (callSave) {
        if (auto flushed = prefs.Flush(); !flushed) Log::Error("Save data could not be written: " + flushed.error());
    }
}

void DataManager::SaveAllData() {
    SaveData(Key::Common, false);
    SaveData(Key::Setting, false);
    if (auto flushed = store().Flush(); !flushed) Log::Error("Save data could not be written: " + flushed.error());
}

void DataManager::ResetAllData() {
    store().DeleteAll();
    if (auto flushed = store().Flush(); !flushed) Log::Error("Save data could not be deleted: " + flushed.error());
    GetAllData();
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
    coin += value;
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

void DataManager::Common::AddTotalMinion(int addedValue, bool callSave) {
    if (addedValue <= 0) return;
    totalMinion += addedValue;
    if (callSave) SaveData(Key::Common, true);
}

}  // namespace horde
