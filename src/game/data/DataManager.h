#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Signal.h"

namespace horde {

/// The player's progress and settings, kept as two encrypted records in the preferences store.
class DataManager {
public:
    enum class Key { Common = 0, Setting = 1 };

    /// Progress and profile.
    class Common {
    public:
        int selectedBossId = 0;
        int coin = 100;
        std::vector<int> obtainedZombies;
        int selectedTeamId = 1;
        std::string username = "Player Name";
        int highestMinionCount = 0;
        int totalMinion = 0;
        int gameTheme = 1;
        int totalKillCount = 0;

        /// Selects a boss and draws a new team from 1 to 8, also when the boss does not change.
        void SetCharacter(int newBossId, bool callSave);
        bool AddCoin(int value, bool callSave);
        bool SpendCoin(int value, bool callSave);
        bool ObtainZombie(int id, bool callSave);
        bool IsObtained(int id) const;
        void AddTotalMinion(int addedValue, bool callSave);
        /// Raised after the record was saved by SetCharacter. Not stored.
        Signal<>& onSelectedBossChanged() { return _onSelectedBossChanged; }

        template <class M>
        void Map(M& m) {
            m.Field("selectedBossId", selectedBossId);
            m.Field("coin", coin);
            m.Field("obtainedZombies", obtainedZombies);
            m.Field("selectedTeamId", selectedTeamId);
            m.Field("username", username);
            m.Field("highestMinionCount", highestMinionCount);
            m.Field("totalMinion", totalMinion);
            m.Field("gameTheme", gameTheme);
            m.Field("totalKillCount", totalKillCount);
        }

    private:
        Signal<> _onSelectedBossChanged;
    };

    /// Sound settings.
    class SettingManageData {
    public:
        float SEVolumne = 1.0f;
        float BGMVolume = 0.25f;

        template <class M>
        void Map(M& m) {
            m.Field("SEVolumne", SEVolumne);
            m.Field("BGMVolume", BGMVolume);
        }
    };

    static Common& commonData();
    static SettingManageData& settingData();

    static void GetAllData();
    static void SaveData(Key key, bool callSave);
    static void SaveAllData();
    static void ResetAllData();
};

}  // namespace horde
