#include "game/data/DataManager.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#include "engine/core/Random.h"
#include "engine/crypto/Digest.h"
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
// What the player reads while saves fail mid-run, and a count that moves each time it changes.
std::string g_saveProblem;
int g_saveProblemRevision = 0;
int g_failedSaves = 0;
std::string g_openProblem;  // why the store could not write when it was handed over
bool g_toldRecovery = false;

std::string SaveProblemText(const std::string& problem) {
    const std::string why = problem.empty() ? std::string("the save file could not be written") : problem;
    const char* when = why == "the disk is full" ? "when there is room" : "as soon as saving works again";
    return "Progress could not be saved: " + why + ". It will be saved " + when + ".";
}

void SetSaveProblem(std::string text) {
    if (text == g_saveProblem) return;
    g_saveProblem = std::move(text);
    ++g_saveProblemRevision;
}

constexpr const char* RestoredNotice = "Damaged save data was restored from an earlier copy.";
constexpr const char* LostNotice =
    "Damaged save data could not be restored; it was set aside and play starts from the defaults.";
constexpr const char* PartlyLostNotice =
    "Part of the save data was damaged and set aside; what could not be restored starts from its defaults.";

void EnsureLoaded() {
    if (!g_common || !g_setting) DataManager::GetAllData();
}

void Notify(const std::string& text) {
    if (std::find(g_notices.begin(), g_notices.end(), text) == g_notices.end()) g_notices.push_back(text);
}

std::string BackupKey(const std::string& key) { return key + ".bak"; }
std::string CorruptPrefix(const std::string& key) { return key + ".corrupt."; }
int Index(DataManager::Key key) { return key == DataManager::Key::Common ? 0 : 1; }

std::string DigestKey(const std::string& key) { return key + ".digest"; }

/// The order in which a kept copy was written: the number after the last dot of its name, or 0
/// for a copy named by an older build (its time name then orders it among those).
long long CopySequence(const std::string& name, const std::string& prefix) {
    const std::string rest = name.substr(prefix.size());
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string::npos) return 0;
    try {
        return std::stoll(rest.substr(dot + 1));
    } catch (...) {
        return 0;
    }
}

/// Keeps a value that failed to load, so nothing the player had is silently lost, and drops
/// the oldest such copies beyond the few we keep. A value already kept is not kept twice.
/// Copies are aged by the order they were written in, not by their time names: after the clock
/// went back a time name would call the copy just made the oldest.
void KeepDamaged(Preferences& prefs, const std::string& key, const std::string& value) {
    const std::string prefix = CorruptPrefix(key);
    std::vector<std::string> copies;
    for (const std::string& k : prefs.Keys()) {
        if (k.rfind(prefix, 0) == 0) copies.push_back(k);
    }
    long long sequence = 0;
    for (const std::string& k : copies) {
        if (prefs.GetString(k) == value) return;
        sequence = std::max(sequence, CopySequence(k, prefix));
    }
    // Oldest first: by writing order, names of older builds (sequence 0) by their time names.
    std::sort(copies.begin(), copies.end(), [&](const std::string& a, const std::string& b) {
        const long long sa = CopySequence(a, prefix), sb = CopySequence(b, prefix);
        return sa != sb ? sa < sb : a < b;
    });
    const std::string name =
        prefix + std::to_string(static_cast<long long>(std::time(nullptr))) + "." + std::to_string(sequence + 1);
    prefs.SetString(name, value);
    while (copies.size() + 1 > static_cast<std::size_t>(DataManager::CorruptCopiesKept)) {
        prefs.DeleteKey(copies.front());
        copies.erase(copies.begin());
    }
}

// A record's digest is kept under a key of its own, so the stored value stays byte for byte what
// other builds write and read. It is the SHA-256 of the stored value, followed by a short check
// of the digest itself: a digest damaged on disk is then told apart from a damaged record, and a
// flipped bit in it costs nothing but a new digest.
std::string DigestOf(const std::string& stored) {
    const std::string digest = Digest::Sha256Hex(stored);
    return digest + ":" + Digest::Sha256Hex(digest).substr(0, 8);
}

enum class DigestCheck {
    None,     // no digest (an older build wrote the record): the record is judged by itself
    Matches,  // the value is the one written
    Differs,  // a sound digest of another value: the value was damaged
    Damaged,  // the digest itself is damaged: the record is judged by itself
};

DigestCheck CheckDigest(const Preferences& prefs, const std::string& key, const std::string& stored) {
    if (!prefs.HasKey(DigestKey(key))) return DigestCheck::None;
    const std::string kept = prefs.GetString(DigestKey(key));
    const std::size_t colon = kept.find(':');
    if (colon != 64 || kept.size() != 64 + 1 + 8 ||
        Digest::Sha256Hex(kept.substr(0, 64)).substr(0, 8) != kept.substr(65)) {
        return DigestCheck::Damaged;
    }
    return kept == DigestOf(stored) ? DigestCheck::Matches : DigestCheck::Differs;
}

/// The value whose digest is `kept`, if flipping one bit of `stored` gives it. One flipped bit is
/// the usual damage of a worn disk or a bad memory cell, and this gives back exactly what was
/// written rather than the copy before it. A few thousand hashes of a few hundred bytes, and only
/// when a digest differs.
std::optional<std::string> UndoOneFlippedBit(const std::string& kept, std::string stored) {
    // A record is a few hundred bytes; anything far larger is not one bit away from one.
    constexpr std::size_t Largest = 4096;
    if (stored.size() > Largest) return std::nullopt;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            stored[i] = static_cast<char>(stored[i] ^ (1 << bit));
            if (DigestOf(stored) == kept) return stored;
            stored[i] = static_cast<char>(stored[i] ^ (1 << bit));
        }
    }
    return std::nullopt;
}

/// Stores `value` under `key` with its digest, in the same flush.
void SetWithDigest(Preferences& prefs, const std::string& key, const std::string& value) {
    prefs.SetString(key, value);
    prefs.SetString(DigestKey(key), DigestOf(value));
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

    // The text is exactly what this game writes for the record it holds: every field, in order,
    // and nothing else. Damage almost never leaves that: a damaged block of cipher text garbles
    // eight characters of the text, which then no longer name a field or hold a number.
    bool asWritten = false;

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
    r.asWritten = !only && r.bad.empty() && DataRecordMapper::ToJson(record) == text.value();
    return r;
}

/// Whether a stored value may be taken as what was written: its digest matches or there is none
/// to say otherwise, or the value reads whole in exactly the form this game writes (see
/// `Reading::asWritten`).
template <typename T>
bool Trusted(const Preferences& prefs, const std::string& key, const std::string& stored) {
    if (CheckDigest(prefs, key, stored) != DigestCheck::Differs) return true;
    T record;
    return ReadInto(stored, record).asWritten;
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

// What a loaded record's fields may hold. A stored value outside is mended at load (clamped to
// the nearest allowed value, or dropped back to the field's default where no nearby value means
// anything), warned about once, and the mended record is saved at once so the warning does not
// come back. One line per field; a field without a line takes whatever its type holds.
template <typename T>
struct FieldRule {
    const char* field;
    // Mends the field in place; gives what it held when it mended it, else nothing.
    std::optional<std::string> (*mend)(T& record);
};

template <typename V>
std::string Text(V value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

template <typename V>
std::optional<std::string> Clamp(V& value, V low, V high) {
    if (value >= low && value <= high) return std::nullopt;
    // A NaN compares false both ways and lands on `low`.
    const std::string was = Text(value);
    const bool above = value > high;
    value = above ? high : low;
    return was + (above ? ", above " : ", below ") + Text(value) + "; set to " + Text(value);
}

template <typename V>
std::optional<std::string> InOrDefault(V& value, V low, V high, V fallback) {
    if (value >= low && value <= high) return std::nullopt;
    const std::string was = Text(value);
    value = fallback;
    return was + ", not from " + Text(low) + " to " + Text(high) + "; set to " + Text(fallback);
}

constexpr int IntMax = std::numeric_limits<int>::max();

const FieldRule<DataManager::Common> CommonRules[] = {
    {"selectedBossId", [](DataManager::Common& c) { return Clamp(c.selectedBossId, 0, IntMax); }},
    {"coin", [](DataManager::Common& c) { return Clamp(c.coin, 0, IntMax); }},
    {"obtainedZombies",
     [](DataManager::Common& c) -> std::optional<std::string> {
         // Ids above 0, each once, in the order obtained.
         std::vector<int> kept;
         for (const int id : c.obtainedZombies) {
             if (id > 0 && std::find(kept.begin(), kept.end(), id) == kept.end()) kept.push_back(id);
         }
         if (kept.size() == c.obtainedZombies.size()) return std::nullopt;
         const std::string was = "holding " + std::to_string(c.obtainedZombies.size() - kept.size()) +
                                 " ids at or below 0 or repeated; they were dropped";
         c.obtainedZombies = std::move(kept);
         return was;
     }},
    {"selectedTeamId", [](DataManager::Common& c) { return Clamp(c.selectedTeamId, 1, 10); }},
    {"username",
     [](DataManager::Common& c) -> std::optional<std::string> {
         if (!LimitName(c.username, DataManager::MaxUsernameLength)) return std::nullopt;
         return "longer than " + std::to_string(DataManager::MaxUsernameLength) + " characters; it was cut";
     }},
    {"highestMinionCount", [](DataManager::Common& c) { return Clamp(c.highestMinionCount, 0, IntMax); }},
    {"totalMinion", [](DataManager::Common& c) { return Clamp(c.totalMinion, 0, IntMax); }},
    {"gameTheme",
     [](DataManager::Common& c) { return InOrDefault(c.gameTheme, 0, 2, DataManager::Common().gameTheme); }},
    {"totalKillCount", [](DataManager::Common& c) { return Clamp(c.totalKillCount, 0, IntMax); }},
};

const FieldRule<DataManager::SettingManageData> SettingRules[] = {
    {"SEVolumne", [](DataManager::SettingManageData& s) { return Clamp(s.SEVolumne, 0.f, 1.f); }},
    {"BGMVolume", [](DataManager::SettingManageData& s) { return Clamp(s.BGMVolume, 0.f, 1.f); }},
};

template <typename T, std::size_t N>
bool Mend(T& record, const FieldRule<T> (&rules)[N], const std::string& key) {
    bool mended = false;
    for (const FieldRule<T>& rule : rules) {
        if (auto was = rule.mend(record)) {
            Log::Warning("Save data '" + key + "': " + rule.field + " was " + *was + ".");
            mended = true;
        }
    }
    return mended;
}

/// Brings every field into its range; true when one had to be mended.
bool LimitOnLoad(DataManager::Common& c, const std::string& key) { return Mend(c, CommonRules, key); }
bool LimitOnLoad(DataManager::SettingManageData& s, const std::string& key) { return Mend(s, SettingRules, key); }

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
    const std::string backupKey = BackupKey(key);
    // The last good copy, unless its own digest says it was damaged since it was written.
    const std::string backupValue = prefs.HasKey(backupKey) && Trusted<T>(prefs, backupKey, prefs.GetString(backupKey))
                                        ? prefs.GetString(backupKey)
                                        : std::string();

    if (!prefs.HasKey(key)) {
        // No record but a good last copy: the record was lost (a damaged key, a tool), not never
        // written, and the copy must not be overwritten by a new player's first save.
        T fromBackup;
        if (backupValue.empty() || !ReadInto(backupValue, fromBackup).whole()) return record;  // a fresh install
        *record = std::move(fromBackup);
        Log::Error("Save data '" + key + "' is missing; it was restored from its last good copy.");
        Notify(RestoredNotice);
        repair = true;
        LimitOnLoad(*record, key);
        return record;
    }

    std::string stored = prefs.GetString(key);
    DigestCheck digest = CheckDigest(prefs, key, stored);
    if (digest == DigestCheck::Differs) {
        if (std::optional<std::string> mended = UndoOneFlippedBit(prefs.GetString(DigestKey(key)), stored)) {
            Log::Warning("Save data '" + key + "' had one damaged bit; the value written was recovered whole.");
            stored = std::move(*mended);
            digest = DigestCheck::Matches;
            repair = true;
        }
    }
    const Reading current = ReadInto(stored, *record);
    const std::string prefix = "Save data '" + key + "': ";
    if (digest == DigestCheck::Differs && current.asWritten) {
        // A whole record in exactly the form this game writes, beside a digest of another
        // value: written by something that keeps the value and its digest apart (an older
        // build, a store that persists one key at a time), not damaged. It gets a new digest.
        Log::Warning(prefix + "its digest is of another value, but the record reads whole; it gets a new digest.");
        digest = DigestCheck::None;
        repair = true;
    }
    for (const std::string& w : current.warnings) Log::Warning(prefix + w);
    if (digest == DigestCheck::Damaged) {
        Log::Warning(prefix + "its digest is damaged; the record is judged by itself and gets a new digest.");
        repair = true;
    }
    if (digest != DigestCheck::Differs && current.whole()) {
        if (LimitOnLoad(*record, key)) repair = true;
        return record;
    }

    // A value that is not the one written is damaged as a whole, however well it reads: a
    // flipped bit can turn one number into another.
    const bool whollyDamaged = digest == DigestCheck::Differs || !current.usable();
    Log::Error("Save data '" + key + "' cannot be read: " +
               (digest == DigestCheck::Differs && current.usable()
                    ? std::string("it is not the value last written (its digest differs)")
                    : Describe(current)) +
               ".");
    KeepDamaged(prefs, key, stored);
    repair = true;
    if (whollyDamaged) {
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
            Notify(PartlyLostNotice);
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

/// Flushes the store. A failure keeps the changes pending (every later flush, and the one at
/// exit, writes them too) and puts the problem on screen, unless the player was told of it when
/// the store opened; the first flush that gets through takes it off.
void FlushOrLog(const char* what) {
    Preferences& prefs = DataManager::store();
    if (auto flushed = prefs.Flush(); !flushed) {
        Log::Error(std::string(what) + flushed.error());
        ++g_failedSaves;
        // A store that could not write from the start says so once, as the game starts.
        if (prefs.writeProblem() != g_openProblem) SetSaveProblem(SaveProblemText(prefs.writeProblem()));
        return;
    }
    SetSaveProblem({});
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
    g_toldRecovery = false;
    g_openProblem = store ? store->writeProblem() : std::string();
    g_notices.clear();
    SetSaveProblem({});
}

const std::string& DataManager::saveProblem() { return g_saveProblem; }
int DataManager::saveProblemRevision() { return g_saveProblemRevision; }
int DataManager::failedSaves() { return g_failedSaves; }

Status DataManager::FlushPending() {
    Preferences& prefs = store();
    if (!prefs.hasPendingChanges()) return Status::Ok();
    Status flushed = prefs.Flush();
    if (flushed) SetSaveProblem({});
    return flushed;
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
        const bool good = key == Key::Common ? Trusted<Common>(prefs, name, previous) && LoadsWhole<Common>(previous)
                                             : Trusted<SettingManageData>(prefs, name, previous) &&
                                                   LoadsWhole<SettingManageData>(previous);
        if (good) SetWithDigest(prefs, BackupKey(name), previous);
    }
    SetWithDigest(prefs, name, encoded.value());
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
    if (!g_toldRecovery && !store().recoveryNotice().empty()) {
        g_toldRecovery = true;
        Notify(store().recoveryNotice());
    }
    if (!g_toldWriteProblem && !store().writeProblem().empty()) {
        g_toldWriteProblem = true;
        // A store with a file tries it again at every save (a folder made writable, a lock let
        // go); one without could not read its file and never writes over it.
        Notify(store().file().empty() ? "Progress will not be kept this run: " + store().writeProblem() + "."
                                      : SaveProblemText(store().writeProblem()));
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
