#pragma once

#include <optional>
#include <string>

#include "engine/core/JsonReader.h"
#include "engine/core/JsonWriter.h"
#include "engine/core/Log.h"

namespace horde {

/// Turns save records into JSON and back. A record that does not map is reported with the key
/// it came from; field problems are logged and leave those fields at their defaults.
class DataRecordMapper {
public:
    template <typename T>
    static std::optional<T> FromJson(const std::string& text, const std::string& key) {
        auto mapped = JsonReader::ReadObject<T>(text);
        if (!mapped) {
            Log::Error("Save data '" + key + "' does not map to its record: " + mapped.error());
            return std::nullopt;
        }
        const std::string prefix = "Save data '" + key + "': ";
        for (const auto& warning : mapped.value().warnings) Log::Warning(prefix + warning);
        return std::move(mapped.value().value);
    }

    template <typename T>
    static std::string ToJson(const T& record) {
        return JsonWriter::Write(record);
    }
};

}  // namespace horde
