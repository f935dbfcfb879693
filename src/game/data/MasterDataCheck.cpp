#include "game/data/MasterDataCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>

#include "engine/core/Resources.h"
#include "game/data/Constant.h"
#include "game/data/ConstantMasterData.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DeadZoneTimelineMasterData.h"
#include "game/data/FakePlayerMasterData.h"
#include "game/data/MasterTableLoader.h"

namespace horde {

namespace {

struct Bounds {
    double min;
    double max;
};

constexpr Bounds AttackPower{0.0, 100000.0};
// Alive means above 0.01; a record below 1 would die of its first scratch, or at birth.
constexpr Bounds HitPoints{1.0, 1000000.0};
// Percent of the attack animation's own speed: 0 would freeze every bite half way.
constexpr Bounds AttackSpeed{1.0, 1000.0};
// Units per second. A step of a frame stays short next to the city's blocks; speeds far past
// this send the navigation queries across the whole map every frame.
constexpr Bounds MoveSpeed{0.1, 50.0};
constexpr Bounds StatBound{0.0, 1000000.0};
constexpr Bounds TimeStart{0.0, 3600.0};
constexpr Bounds RatioTo{0.0, 100.0};
constexpr Bounds ShrinkDuration{0.1, 3600.0};
constexpr Bounds Percent{0.0, 100.0};
// A match must be over within the hour, and the last circle small enough to force the bosses
// together (the shipped table ends at 2 percent).
constexpr double MatchEndsWithinSeconds = 3600.0;
constexpr int LastCircleMostPercent = 10;
constexpr Bounds AirstrikeInterval{0.1, 3600.0};

std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

/// Collects the first problem of one file; later ones wait until that one is mended.
class Problems {
public:
    explicit Problems(const std::string& file) : _file(file) {}

    bool ok() const { return _first.empty(); }
    void Add(const std::string& problem) {
        if (ok()) _first = "The game cannot start: '" + _file + "', " + problem;
    }
    void Add(std::size_t index, int id, const std::string& problem) {
        Add("record " + std::to_string(index) + " (id " + std::to_string(id) + "): " + problem);
    }
    void InBounds(std::size_t index, int id, std::string_view field, double value, Bounds bounds) {
        if (std::isfinite(value) && value >= bounds.min && value <= bounds.max) return;
        Add(index, id,
            "field '" + std::string(field) + "' is " + Number(value) + "; it must be from " + Number(bounds.min) +
                " to " + Number(bounds.max) + ".");
    }
    /// Each id once: the lookups by id would otherwise quietly answer with the first.
    void Unique(std::set<int>& seen, std::size_t index, int id) {
        if (!seen.insert(id).second) Add(index, id, "field 'id' repeats an earlier record's id.");
    }
    Status status() const { return ok() ? Status::Ok() : Status::Fail(_first); }

private:
    const std::string& _file;
    std::string _first;
};

const char* BoundName(int id) {
    static constexpr const char* Names[] = {"MinAP", "MaxAP", "MinHP", "MaxHP", "MinAS", "MaxAS", "MinMS", "MaxMS"};
    return id >= 1 && id <= 8 ? Names[id - 1] : "";
}

/// Reads one table strictly; `file` becomes the path it was found at.
template <class T>
Result<std::vector<T>> ReadTable(const ResourceStore& store, const char* path, std::string& file, std::string& text) {
    file = store.Resolve(path);
    std::optional<std::string> loaded = store.LoadText(path);
    if (file.empty() || !loaded) {
        file = store.root() + "/" + path + ".json";
        return Result<std::vector<T>>::Fail("The game cannot start: the game data file '" + file + "' is missing.");
    }
    text = std::move(*loaded);
    Result<std::vector<T>> read = MasterTableLoader::ReadStrict<T>(text);
    if (!read) {
        return Result<std::vector<T>>::Fail("The game cannot start: '" + file + "' cannot be read as game data, " +
                                            read.error());
    }
    return read;
}

}  // namespace

Status MasterDataCheck::CheckConstants(const std::vector<ConstantData>& items, const std::string& file) {
    Problems problems(file);
    std::set<int> seen;
    double value[9] = {};
    for (std::size_t i = 0; i < items.size() && problems.ok(); ++i) {
        const ConstantData& c = items[i];
        if (c.id < 1 || c.id > 8) {
            problems.Add(i, c.id, "field 'id' names no stat bound; the bounds are 1 to 8.");
            break;
        }
        problems.Unique(seen, i, c.id);
        problems.InBounds(i, c.id, "fValue", c.fValue, StatBound);
        value[c.id] = c.fValue;
    }
    for (int id = 1; id <= 8 && problems.ok(); ++id) {
        if (!seen.contains(id)) {
            problems.Add("the stat bound " + std::string(BoundName(id)) + " (id " + std::to_string(id) +
                         ") has no record.");
        }
    }
    // The stat bars scale between the two ends of each pair.
    for (int min = 1; min <= 7 && problems.ok(); min += 2) {
        if (value[min] > value[min + 1]) {
            problems.Add(std::string("the bound ") + BoundName(min) + " (" + Number(value[min]) + ") is larger than " +
                         BoundName(min + 1) + " (" + Number(value[min + 1]) + ").");
        }
    }
    return problems.status();
}

Status MasterDataCheck::CheckCreatures(const std::vector<CreatureData>& creatures, const std::string& file) {
    Problems problems(file);
    std::set<int> seen;
    bool anyBoss = false;
    for (std::size_t i = 0; i < creatures.size() && problems.ok(); ++i) {
        const CreatureData& c = creatures[i];
        // Dropped at load and invisible to the game: a designer may park unfinished ones so.
        if (!c.isAvailable) continue;
        if (c.id < 1) problems.Add(i, c.id, "field 'id' is " + std::to_string(c.id) + "; creature ids start at 1.");
        problems.Unique(seen, i, c.id);
        problems.InBounds(i, c.id, "attackPower", c.attackPower, AttackPower);
        problems.InBounds(i, c.id, "hp", c.hp, HitPoints);
        problems.InBounds(i, c.id, "attackSpeed", c.attackSpeed, AttackSpeed);
        problems.InBounds(i, c.id, "moveSpeed", c.moveSpeed, MoveSpeed);
        anyBoss = anyBoss || c.isBoss;
    }
    if (problems.ok() && !anyBoss) {
        problems.Add("no available record has 'isBoss' set; a player needs at least one boss to lead.");
    }
    return problems.status();
}

Status MasterDataCheck::CheckFakePlayers(const std::vector<FakePlayerData>& players, const std::string& file) {
    Problems problems(file);
    std::set<int> seen;
    for (std::size_t i = 0; i < players.size() && problems.ok(); ++i) problems.Unique(seen, i, players[i].id);
    // The draw takes distinct names and needs one more than it asks for.
    constexpr std::size_t Needed = Constant::NumberOfPlayers + 1;
    if (problems.ok() && players.size() < Needed) {
        problems.Add("it holds " + std::to_string(players.size()) + " bot names; a match needs at least " +
                     std::to_string(Needed) + ".");
    }
    return problems.status();
}

Status MasterDataCheck::CheckTimeline(const std::vector<DeadZoneTimelineData>& phases, const std::string& file) {
    Problems problems(file);
    if (phases.empty()) problems.Add("it holds no phase; the safe circle would never shrink.");
    const int n = static_cast<int>(phases.size());
    std::set<int> seen;
    for (std::size_t i = 0; i < phases.size() && problems.ok(); ++i) {
        const DeadZoneTimelineData& p = phases[i];
        // The match fetches phases by ids 1, 2, 3 ... up to their number and stops at a gap.
        if (p.id < 1 || p.id > n) {
            problems.Add(i, p.id,
                         "field 'id' is " + std::to_string(p.id) + "; phase ids run from 1 to " + std::to_string(n) +
                             ", the number of phases.");
        }
        problems.Unique(seen, i, p.id);
        problems.InBounds(i, p.id, "timeStart", p.timeStart, TimeStart);
        problems.InBounds(i, p.id, "ratioTo", p.ratioTo, RatioTo);
        problems.InBounds(i, p.id, "shrinkDuration", p.shrinkDuration, ShrinkDuration);
        problems.InBounds(i, p.id, "dmgPerSec", p.dmgPerSec, Percent);
        problems.InBounds(i, p.id, "airstrikeChance", p.airstrikeChance, Percent);
        problems.InBounds(i, p.id, "airstrikeInterval", p.airstrikeInterval, AirstrikeInterval);
    }
    if (!problems.ok()) return problems.status();

    // In the order the match plays them: ids 1 to n, each once, as checked above.
    std::vector<std::size_t> order(phases.size());
    for (std::size_t i = 0; i < phases.size(); ++i) order[static_cast<std::size_t>(phases[i].id - 1)] = i;
    for (std::size_t k = 1; k < order.size() && problems.ok(); ++k) {
        const DeadZoneTimelineData& before = phases[order[k - 1]];
        const DeadZoneTimelineData& p = phases[order[k]];
        const double earliest = static_cast<double>(before.timeStart) + static_cast<double>(before.shrinkDuration);
        if (static_cast<double>(p.timeStart) < earliest) {
            problems.Add(order[k], p.id,
                         "field 'timeStart' is " + std::to_string(p.timeStart) + "; it must be at least " +
                             Number(earliest) + ", when the shrink of phase " + std::to_string(before.id) + " ends.");
        }
    }
    // Inside the last circle nobody is drained; only the drain outside it makes sure the match ends.
    const DeadZoneTimelineData& last = phases[order.back()];
    if (problems.ok() && !(last.dmgPerSec > 0.f)) {
        problems.Add(order.back(), last.id,
                     "field 'dmgPerSec' is 0 in the last phase; it must drain, or a match may never end.");
    }
    // The circle must close in to a small last one, or the bosses never have to meet.
    if (problems.ok() && last.ratioTo > LastCircleMostPercent) {
        problems.Add(order.back(), last.id,
                     "field 'ratioTo' is " + std::to_string(last.ratioTo) +
                         " in the last phase; the last circle must be " + std::to_string(LastCircleMostPercent) +
                         " percent of the map or less, or a match may never end.");
    }
    // Once the last shrink is over, a unit outside the circle at full health must die of the
    // drain before the hour is out: 100 percent at dmgPerSec percent a second.
    if (problems.ok()) {
        const double shrunk = static_cast<double>(last.timeStart) + static_cast<double>(last.shrinkDuration);
        const double end = shrunk + 100.0 / static_cast<double>(last.dmgPerSec);
        if (end > MatchEndsWithinSeconds) {
            problems.Add(order.back(), last.id,
                         "the last shrink ends at " + Number(shrunk) + " s and its drain of " +
                             Number(static_cast<double>(last.dmgPerSec)) + " percent a second takes " +
                             Number(100.0 / static_cast<double>(last.dmgPerSec)) +
                             " s more to empty a full health bar; a match must end within " +
                             Number(MatchEndsWithinSeconds) + " s.");
        }
    }
    return problems.status();
}

Status MasterDataCheck::LoadAll(const std::string& root) {
    ResourceStore store;
    store.SetRoot(root);
    std::string constantFile, creatureFile, playerFile, timelineFile;
    std::string constantText, creatureText, playerText, timelineText;

    auto constants = ReadTable<ConstantData>(store, ConstantMasterData::Path, constantFile, constantText);
    if (!constants) return Status::Fail(constants.error());
    if (Status s = CheckConstants(constants.value(), constantFile); !s) return s;

    auto creatures = ReadTable<CreatureData>(store, CreatureMasterData::Path, creatureFile, creatureText);
    if (!creatures) return Status::Fail(creatures.error());
    if (Status s = CheckCreatures(creatures.value(), creatureFile); !s) return s;

    auto players = ReadTable<FakePlayerData>(store, FakePlayerMasterData::Path, playerFile, playerText);
    if (!players) return Status::Fail(players.error());
    if (Status s = CheckFakePlayers(players.value(), playerFile); !s) return s;

    auto phases = ReadTable<DeadZoneTimelineData>(store, DeadZoneTimelineMasterData::Path, timelineFile, timelineText);
    if (!phases) return Status::Fail(phases.error());
    if (Status s = CheckTimeline(phases.value(), timelineFile); !s) return s;

    // Only once all four are sound: a failed start leaves nothing half loaded.
    ConstantMasterData::LoadFromText(constantText, constantFile);
    CreatureMasterData::LoadFromText(creatureText, creatureFile);
    FakePlayerMasterData::LoadFromText(playerText, playerFile);
    DeadZoneTimelineMasterData::LoadFromText(timelineText, timelineFile);
    return Status::Ok();
}

}  // namespace horde
