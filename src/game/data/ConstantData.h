#pragma once

namespace horde {

/// Which stat bound a record of the constant table holds.
enum class ConstantEnum { MinAP = 1, MaxAP = 2, MinHP = 3, MaxHP = 4, MinAS = 5, MaxAS = 6, MinMS = 7, MaxMS = 8 };

/// A stat bound: the character window scales its stat bars between these.
struct ConstantData {
    int id = 0;
    float fValue = 0.f;

    ConstantEnum constantEnum() const { return static_cast<ConstantEnum>(id); }

    template <class M>
    void Map(M& m) {
        m.Field("id", id);
        m.Field("fValue", fValue);
    }
};

}  // namespace horde
