#pragma once

#include <string>

namespace horde {

/// A bot player of the bot-player table.
struct FakePlayerData {
    int id = 0;
    std::string name;

    template <class M>
    void Map(M& m) {
        m.Field("id", id);
        m.Field("name", name);
    }
};

}  // namespace horde
