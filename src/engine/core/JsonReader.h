#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Result.h"

namespace horde {

/// A record or table mapped from JSON, with the field problems met on the way. Problems in a
/// field do not fail the read; the caller logs them, adding the file or key they came from.
template <class T>
struct JsonMapped {
    T value;
    std::vector<std::string> warnings;
};

/// Fills a record from one JSON object by field name. A record lists its fields once, for both
/// reading and writing:
///
///     struct Common {
///         int coin = 100;
///         std::vector<int> obtained;
///         template <class M>
///         void Map(M& m) {
///             m.Field("coin", coin);
///             m.Field("obtained", obtained);
///         }
///     };
///
/// Rules, the same for every field type:
/// - a key the object lacks leaves the field at its default; keys no field names are ignored;
/// - a value of the wrong type (null included) leaves the field at its default and adds a
///   warning naming the field, what it expected and what it found;
/// - a list is taken whole or not at all: one bad element keeps the default list;
/// - an int field takes a JSON integer in range, or a number with an integral value such as
///   3.0 (other writers print some whole numbers that way); 3.5 is refused, never truncated;
/// - a float field takes any number within float range, a double field any number;
/// - a bool field takes only true or false; an enum field is read as its int.
/// Nothing throws: JSON library exceptions are caught at this boundary.
class JsonReader {
public:
    JsonReader(JsonReader&&) noexcept;
    JsonReader& operator=(JsonReader&&) noexcept;
    ~JsonReader();

    /// Parses a text that must hold exactly one JSON object.
    static Result<JsonReader> ParseObject(std::string_view text);
    /// Parses a text that must be a JSON array of objects: one reader per element, in order.
    /// Warnings of each reader start with "record N: " (counting from 0).
    static Result<std::vector<JsonReader>> ParseTable(std::string_view text);

    /// Reads one record from `text`; fails only when the text is not one JSON object.
    template <class T>
    static Result<JsonMapped<T>> ReadObject(std::string_view text);
    /// Reads every element of a JSON array of objects into a record, in array order; fails when
    /// the text is empty, not JSON, not an array, or has an element that is not an object.
    template <class T>
    static Result<JsonMapped<std::vector<T>>> ReadTable(std::string_view text);

    void Field(std::string_view name, int& value);
    void Field(std::string_view name, float& value);
    void Field(std::string_view name, double& value);
    void Field(std::string_view name, bool& value);
    void Field(std::string_view name, std::string& value);
    void Field(std::string_view name, std::vector<int>& value);
    void Field(std::string_view name, std::vector<float>& value);
    void Field(std::string_view name, std::vector<std::string>& value);

    /// Enums travel as their int. Prefer scoped enums: an unscoped one without a fixed
    /// underlying type cannot hold every int a file may carry.
    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        int raw = static_cast<int>(value);
        Field(name, raw);
        value = static_cast<E>(raw);
    }

    /// Whether the object has a key of this name, whatever its value.
    bool Has(std::string_view name) const;

    const std::vector<std::string>& warnings() const { return _warnings; }
    std::vector<std::string> TakeWarnings() { return std::move(_warnings); }

private:
    struct Object;  // the parsed JSON object; defined where the JSON library is included

    JsonReader(std::unique_ptr<Object> object, std::string warningPrefix);
    template <class T>
    void Read(std::string_view name, T& value);  // defined and used in the .cpp only

    std::unique_ptr<Object> _object;
    std::string _warningPrefix;
    std::vector<std::string> _warnings;
};

template <class T>
Result<JsonMapped<T>> JsonReader::ReadObject(std::string_view text) {
    Result<JsonReader> reader = ParseObject(text);
    if (!reader) {
        return Result<JsonMapped<T>>::Fail(reader.error());
    }
    JsonMapped<T> mapped;
    mapped.value.Map(reader.value());
    mapped.warnings = reader.value().TakeWarnings();
    return Result<JsonMapped<T>>::Ok(std::move(mapped));
}

template <class T>
Result<JsonMapped<std::vector<T>>> JsonReader::ReadTable(std::string_view text) {
    Result<std::vector<JsonReader>> readers = ParseTable(text);
    if (!readers) {
        return Result<JsonMapped<std::vector<T>>>::Fail(readers.error());
    }
    JsonMapped<std::vector<T>> mapped;
    mapped.value.reserve(readers.value().size());
    for (JsonReader& reader : readers.value()) {
        mapped.value.emplace_back().Map(reader);
        for (std::string& warning : reader.TakeWarnings()) {
            mapped.warnings.push_back(std::move(warning));
        }
    }
    return Result<JsonMapped<std::vector<T>>>::Ok(std::move(mapped));
}

}  // namespace horde
