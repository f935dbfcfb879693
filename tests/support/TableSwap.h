#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/Resources.h"

namespace horde::test {

/// Swaps one master-data table (CreatureMasterData, ConstantMasterData, FakePlayerMasterData,
/// DeadZoneTimelineMasterData) for the records of a test, and puts the shipped table back when
/// it goes, however the test ends. Every test starts from the shipped tables, so nothing needs
/// a reload "in case another test swapped it".
///
/// The reload refuses while units hold records of the table: declare the swap before the world
/// whose units read it (as a member or base listed first), so the units are gone by then.
template <class Table>
class TableSwap {
public:
    TableSwap() = default;
    TableSwap(std::string_view text, const std::string& source) { Load(text, source); }
    ~TableSwap() {
        // Read straight from the test resources: the engine that loaded the table may be gone.
        ResourceStore shipped;
        shipped.SetRoot(HORDE_TEST_RESOURCES);
        const std::optional<std::string> text = shipped.LoadText(Table::Path);
        if (text) {
            Table::LoadFromText(*text, Table::Path);
        } else {
            ADD_FAILURE() << "the shipped table " << Table::Path << " is missing from the test resources";
        }
    }
    TableSwap(const TableSwap&) = delete;
    TableSwap& operator=(const TableSwap&) = delete;

    /// Another table for the rest of the test; the shipped one still comes back at the end.
    void Load(std::string_view text, const std::string& source) { Table::LoadFromText(text, source); }
};

}  // namespace horde::test
