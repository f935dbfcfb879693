#pragma once

#include <string>

namespace horde {

/// Creature ids that code and templates refer to by name; the table may hold more.
enum class CreatureEnum {
    None = 0,
    HumanGangster = 1,
    HumanHobo = 2,
    HumanSummerGirl = 3,
    HumanHipsterGirl = 4,
    HumanGamerGirl = 5,
    HumanGrandma = 6,
    HumanHotdog = 7,
    HumanParamedic = 8,
    HumanPatientFemale = 9,
    HumanRoadworker = 10,
    HumanSchoolGirl = 11,
    HumanShopKeeperFemale = 12,
    HumanShopKeeperMale = 13,
    HumanTourist = 14,
    MinionZombie = 1001,
    BossGangster = 2001,
    BossHobo = 2002,
    BossSummerGirl = 2003,
    BossHipsterGirl = 2004,
};

/// One creature of the creature table.
struct CreatureData {
    int id = 0;
    std::string name;
    float attackPower = 0.f;
    float hp = 0.f;
    /// Percent: the attack animation plays at attackSpeed / 100 of its normal speed.
    float attackSpeed = 0.f;
    /// Navigation speed in units per second.
    float moveSpeed = 0.f;
    bool isBoss = false;
    bool isGiant = false;
    std::string prefabName;
    bool isAvailable = true;

    CreatureEnum creatureEnum() const { return static_cast<CreatureEnum>(id); }
    std::string prefabPath() const { return "Characters/Prefabs/" + prefabName; }

    template <class M>
    void Map(M& m) {
        m.Field("id", id);
        m.Field("name", name);
        m.Field("attackPower", attackPower);
        m.Field("hp", hp);
        m.Field("attackSpeed", attackSpeed);
        m.Field("moveSpeed", moveSpeed);
        m.Field("isBoss", isBoss);
        m.Field("isGiant", isGiant);
        m.Field("prefabName", prefabName);
        m.Field("isAvailable", isAvailable);
    }
};

}  // namespace horde
