#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/CreatureData.h"

namespace horde {

/// The creature table ("JsonData/Creature"): humans, the minion, bosses and giants. Records
/// that are not available are dropped at load and invisible to every query.
class CreatureMasterData {
public:
    static constexpr const char* Path = "JsonData/Creature";
    static constexpr const char* AnimationPath = "CreatureAnimations/";
    static constexpr const char* SoundPath = "SoundFX/Creatures/";

    static void GetDataFromJson();
    /// Replaces the table with the records of `text` (tests, tools).
    static void LoadFromText(std::string_view text, const std::string& source);

    static const std::vector<CreatureData>& GetCreatures();
    static const CreatureData* GetCreature(int id);
    static const CreatureData* GetCreature(CreatureEnum id) { return GetCreature(static_cast<int>(id)); }
    static std::vector<const CreatureData*> GetZombieBosses();
    static std::vector<const CreatureData*> GetGiants();
    static const CreatureData* GetRandomGiant();
    /// The records whose id is listed, in table order, each once.
    static std::vector<const CreatureData*> GetZombies(const std::vector<int>& listId);
};

}  // namespace horde
