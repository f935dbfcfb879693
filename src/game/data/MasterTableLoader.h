#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Result.h"

namespace horde {

/// Reads one master-data table: a JSON array of records at a resource path. A missing or broken
/// file is logged with its path and leaves the table empty; field problems are logged as
/// warnings and leave those fields at their defaults.
class MasterTableLoader {
public:
    /// The strict read that start-up uses: a text that is not a table of records, or any field
    /// of the wrong type, fails with the problem (the record and the field). Nothing is logged.
    template <class T>
    static Result<std::vector<T>> ReadStrict(std::string_view text) {
        auto mapped = JsonReader::ReadTable<T>(text);
        if (!mapped) return Result<std::vector<T>>::Fail(mapped.error());
        if (!mapped.value().warnings.empty()) return Result<std::vector<T>>::Fail(mapped.value().warnings.front());
        return Result<std::vector<T>>::Ok(std::move(mapped.value().value));
    }

    template <class T>
    static std::vector<T> FromText(std::string_view text, const std::string& source) {
        auto mapped = JsonReader::ReadTable<T>(text);
        if (!mapped) {
            Log::Error("Master data '" + source + "' could not be read: " + mapped.error());
            return {};
        }
        const std::string prefix = "Master data '" + source + "': ";
        for (const auto& warning : mapped.value().warnings) Log::Warning(prefix + warning);
        return std::move(mapped.value().value);
    }

    template <class T>
    static std::vector<T> FromResource(const std::string& path) {
        std::optional<std::string> text = Resources::LoadText(path);
        if (!text) {
            Log::Error("Master data '" + path + "' is missing from the resources.");
            return {};
        }
        return FromText<T>(*text, path);
    }
};

}  // namespace horde
