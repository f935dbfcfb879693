#include "game/data/DataManager.h"

#include <algorithm>
#include <memory>

#include "engine/core/Random.h"

namespace horde {

namespace {
std::unique_ptr<DataManager::Common> g_common;
std::unique_ptr<DataManager::SettingManageData> g_setting;

void EnsureLoaded() {
    if (!g_common || !g_setting) DataManager::GetAllData();
}
}  // namespace

DataManager::Common& DataManager::commonData() {
    EnsureLoaded();
    return *g_common;
}
DataManager::SettingManageData& DataManager::settingData() {
    EnsureLoaded();
    return *g_setting;
}

void DataManager::GetAllData() {
    g_common = std::make_unique<Common>();
    g_setting = std::make_unique<SettingManageData>();
}

void DataManager::SaveData(Key, bool) {}
void DataManager::SaveAllData() {}
void DataManager::ResetAllData() { GetAllData(); }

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
