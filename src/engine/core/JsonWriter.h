#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace horde {

/// Writes a record as one compact JSON object, keys in the order the record's Map lists them
/// (the same Map that JsonReader fills). Ints and floats become JSON numbers, lists arrays,
/// strings strings. A float is written with the fewest digits that read back as the same float
/// through JsonReader; a NaN or infinity, which JSON cannot hold, is written as null (a reader
/// then keeps the field's default and warns). Invalid UTF-8 in a string becomes U+FFFD.
class JsonWriter {
public:
    template <class T>
    static std::string Write(const T& record) {
        JsonWriter writer;
        // Map is one non-const template for reading and writing; this visitor only reads.
        const_cast<T&>(record).Map(writer);
        return writer.Finish();
    }

    void Field(std::string_view name, int value);
    void Field(std::string_view name, float value);
    void Field(std::string_view name, double value);
    void Field(std::string_view name, bool value);
    void Field(std::string_view name, const std::string& value);
    void Field(std::string_view name, const std::vector<int>& value);
    void Field(std::string_view name, const std::vector<float>& value);
    void Field(std::string_view name, const std::vector<std::string>& value);
    // A string literal would otherwise convert to bool.
    void Field(std::string_view name, const char* value) = delete;

    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E value) { Field(name, static_cast<int>(value)); }

    /// The object text; the writer is empty again afterwards.
    std::string Finish();

private:
    void Key(std::string_view name);

    std::string _text;
};

}  // namespace horde
