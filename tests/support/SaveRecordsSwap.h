#pragma once

#include <cassert>
#include <map>
#include <string>

#include "engine/core/JsonReader.h"
#include "engine/prefs/Preferences.h"
#include "game/data/DataManager.h"
#include "game/data/DataRecordMapper.h"

namespace horde::test {

/// Keeps the save records as they are when it is made (both records in memory, the store they
/// live in and every key of that store) and puts all of it back when it goes, however the test
/// ends. With a store, the records come from that store for the life of the guard.
class SaveRecordsSwap {
public:
    explicit SaveRecordsSwap(Preferences* store = nullptr)
        : _store(&DataManager::store()),
          _common(DataRecordMapper::ToJson(DataManager::commonData())),
          _setting(DataRecordMapper::ToJson(DataManager::settingData())) {
        for (const std::string& key : _store->Keys()) _keys[key] = _store->GetString(key);
        if (store) {
            DataManager::UseStore(store);
            DataManager::GetAllData();
        }
    }
    ~SaveRecordsSwap() {
        DataManager::UseStore(_store);
        for (const std::string& key : _store->Keys())
            if (!_keys.count(key)) _store->DeleteKey(key);
        for (const auto& [key, value] : _keys)
            if (_store->GetString(key) != value) _store->SetString(key, value);
        // Loading again also resets what the last load remembered about damaged values; the
        // fields then take the values they had in memory, saved or not.
        DataManager::GetAllData();
        Restore(DataManager::commonData(), _common);
        Restore(DataManager::settingData(), _setting);
    }
    SaveRecordsSwap(const SaveRecordsSwap&) = delete;
    SaveRecordsSwap& operator=(const SaveRecordsSwap&) = delete;

private:
    template <typename Record>
    static void Restore(Record& record, const std::string& json) {
        auto reader = JsonReader::ParseObject(json);
        assert(reader && "a save record written by the guard reads back");
        // In place, so whoever listens to the record keeps listening.
        record.Map(reader.value());
    }

    Preferences* _store;
    std::string _common;
    std::string _setting;
    std::map<std::string, std::string> _keys;
};

}  // namespace horde::test
