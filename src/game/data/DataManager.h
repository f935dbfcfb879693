#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/Signal.h"
#include "game/data/DataRecordMapper.h"

namespace horde {

class Preferences;

/// How the stick steers the player's boss. Classic: up walks on, sideways turns on the spot,
/// down backs away. Direct: the boss heads where the stick points on screen and runs at the
/// stick's strength.
enum class SteeringMode : int { Classic = 0, Direct = 1 };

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
        /// Counts one kill of the player's team; stops at the largest int instead of wrapping.
        /// Kept in memory until the next save of the record.
        void CountKill();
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
        friend class DataManager;
        Signal<> _onSelectedBossChanged;
    };

    /// Sound settings, how the player steers, and which first-match hints were seen.
    class SettingManageData {
    public:
        float SEVolumne = 1.0f;
        float BGMVolume = 0.25f;
        /// A `SteeringMode` as its int; a record from before the choice existed loads Classic.
        int steering = static_cast<int>(SteeringMode::Classic);
        /// Each first-match hint shows until it has been seen once.
        bool seenSteeringHint = false;
        bool seenBiteHint = false;
        bool seenSafeCircleHint = false;

        /// The stored choice; any number but Direct's steers Classic.
        SteeringMode steeringMode() const {
            return steering == static_cast<int>(SteeringMode::Direct) ? SteeringMode::Direct : SteeringMode::Classic;
        }
        /// The phone buzzes on bites and boss deaths; a record from before the switch existed
        /// loads with it on.
        bool Vibration = true;

        template <class M>
        void Map(M& m) {
            m.Field("SEVolumne", SEVolumne);
            m.Field("BGMVolume", BGMVolume);
            m.Field("steering", steering);
            m.Field("seenSteeringHint", seenSteeringHint);
            m.Field("seenBiteHint", seenBiteHint);
            m.Field("seenSafeCircleHint", seenSafeCircleHint);
            m.Field("Vibration", Vibration);
        }
    };

    static Common& commonData();
    static SettingManageData& settingData();

    static void GetAllData();
    /// Reads any preferences key as a record; none when the key is missing, the value does not
    /// decode or the text is empty.
    template <typename T>
    static std::optional<T> GetData(const std::string& key);
    static void SaveData(Key key, bool callSave);
    static void SaveAllData();
    static void ResetAllData();

    /// Cipher steps of the stored value: UTF-16LE, AES-128-CBC with `secretKey` and the build's
    /// IV, Base64. Empty input logs an error and gives the empty string; so does a failure.
    static std::string Encrypt(const std::string& rawInput, const std::string& secretKey);
    static std::string Decrypt(const std::string& encryptedString, const std::string& secretKey);

    static const std::string& SECRET_KEY();
    static const std::string& INIT_VEC();
    static constexpr int BLOCK_SIZE = 128;
    static constexpr int KEY_SIZE = 128;
    /// How many damaged values of one record are kept for a later look.
    static constexpr int CorruptCopiesKept = 3;
    /// The longest name kept, in characters (Unicode code points), not bytes. Longer names are
    /// cut where the record is loaded and saved.
    static constexpr int MaxUsernameLength = 24;

    /// The store the records live in; the app opens it in the data folder. Without one the
    /// records live in a store of their own that never reaches a disk.
    static void UseStore(Preferences* store);
    static Preferences& store();
    static std::string KeyName(Key key) { return key == Key::Common ? "Common" : "Setting"; }

    /// What the player should read about the save data since the last call, each text once:
    /// a record restored from an earlier copy, progress that will not be kept this run.
    static std::vector<std::string> TakeNotices();
    /// While saves fail mid-run: what the player should read over whatever screen is up, in
    /// plain words ("Progress could not be saved: the disk is full. It will be saved when there
    /// is room."). Empty once a save gets through again.
    static const std::string& saveProblem();
    /// Moves on every change of `saveProblem()`, so a screen can watch it for the price of an int.
    static int saveProblemRevision();
    /// Saves of this run that did not reach the disk.
    static int failedSaves();
    /// Writes whatever saves are still pending (a save that failed earlier); the game calls it
    /// at exit. Ok when nothing was pending.
    static Status FlushPending();

private:
    friend class Common;
    /// False when the key is missing or its value does not decode; `out` holds the text.
    static bool ReadText(const std::string& key, bool keepDamaged, std::string& out);
};

// Loading. A stored record is taken when it decodes to a JSON object that names at least one of
// the record's fields, every field it names has a value of the right type, and it is the value
// last written: every save keeps the SHA-256 of the stored value under "<key>.digest" (the value
// itself stays byte for byte as other builds write it). A value whose digest differs by one
// flipped bit is mended back to the value written. A value that reads whole in exactly the form
// this game writes is taken whatever its digest says (something wrote it and left the digest
// behind: an older build, a store that persists one key at a time), and gets a new digest; any
// other difference makes it damaged. Keys
// it lacks keep their defaults (an older build wrote fewer fields; it wrote no digest either,
// and a record without one is judged by itself). Values out of their range are mended by the
// table of field rules in the source, warned about once, and saved mended.
//
// A damaged value is kept under "<key>.corrupt.<time>.<n>" (the newest few, by the order they
// were written), and the record comes from the last good copy under "<key>.bak" (which every
// save keeps, with its own digest), field by field when only some fields are bad; what the copy
// cannot give starts from its default. A record that is missing while a good copy is there is
// restored from the copy. The repaired record is written back at once, so one damage is logged
// and copied once. A save moves the value it replaces to the good copy only if that value loads
// whole, and never after a damaged load that found no good copy, so a record made from defaults
// never takes a good copy's place.

template <typename T>
std::optional<T> DataManager::GetData(const std::string& key) {
    std::string text;
    if (!ReadText(key, false, text) || text.empty()) return std::nullopt;
    return DataRecordMapper::FromJson<T>(text, key);
}

}  // namespace horde
