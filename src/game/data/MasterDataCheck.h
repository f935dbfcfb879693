#pragma once

#include <string>
#include <vector>

#include "engine/core/Result.h"
#include "game/data/ConstantData.h"
#include "game/data/CreatureData.h"
#include "game/data/DeadZoneTimelineData.h"
#include "game/data/FakePlayerData.h"

namespace horde {

/// Checks the four master-data tables before anything plays with them. A table the game cannot
/// play with (a speed that no navigation step survives, a boss that dies at birth, a timeline
/// whose match never ends, too few bot names) stops the game at start with one message that
/// names the file, the record and the field, instead of a hang or a broken match later.
///
/// The bounds are generous, far past what the shipped tables use, but finite:
///
/// | table | field | bounds |
/// |---|---|---|
/// | creatures (available ones) | `id` | 1 or more, each once |
/// | | `attackPower` | 0 to 100000 |
/// | | `hp` | 1 to 1000000 |
/// | | `attackSpeed` (percent) | 1 to 1000 |
/// | | `moveSpeed` (units per second) | 0.1 to 50 |
/// | | | at least one boss |
/// | stat bounds | `id` | each of the eight bounds once |
/// | | `fValue` | 0 to 1000000, a minimum no larger than its maximum |
/// | bot players | `id` | each once; more names than players in a match |
/// | deadzone phases | `id` | 1 to the number of phases, each once |
/// | | `timeStart` (seconds) | 0 to 3600, and no earlier than the end of the phase before's shrink |
/// | | `ratioTo` (percent) | 0 to 100 |
/// | | `shrinkDuration` (seconds) | 0.1 to 3600 |
/// | | `dmgPerSec`, `airstrikeChance` (percent) | 0 to 100; the last phase drains (above 0) |
/// | | last phase | `ratioTo` 10 or less; its shrink's end plus 100 / `dmgPerSec` s within 3600 s |
/// | | `airstrikeInterval` (seconds) | 0.1 to 3600 |
class MasterDataCheck {
public:
    /// Reads the four tables from the resource folder `root` and checks them; when every one is
    /// sound they become the tables of the run. Otherwise fails with the first problem found and
    /// leaves the tables as they were.
    static Status LoadAll(const std::string& root);

    /// The checks of one table, as read; `file` names it in the message.
    static Status CheckConstants(const std::vector<ConstantData>& items, const std::string& file);
    static Status CheckCreatures(const std::vector<CreatureData>& creatures, const std::string& file);
    static Status CheckFakePlayers(const std::vector<FakePlayerData>& players, const std::string& file);
    static Status CheckTimeline(const std::vector<DeadZoneTimelineData>& phases, const std::string& file);
};

}  // namespace horde
