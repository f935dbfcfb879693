/*
 * Turns JSON text into readers that fill typed fields by key. ParseObject and ParseTable parse the
 * text once, check its outer shape and move the JSON into heap-held Objects. Each later Field call
 * goes through Read, which finds the key and lets the field's type pick a Convert overload. Bad
 * text or a wrong outer shape fails the whole result, while a bad field only adds a warning to its
 * reader.
 */
#include "engine/core/JsonReader.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

namespace horde {

using Json = nlohmann::json;

// Holds a JSON object by the time a reader owns it: both parse functions check is_object() before
// building one, and Read depends on that to look up keys.
struct JsonReader::Object {
    Json json;
};

namespace {

// Exception texts start with "[json.exception.parse_error.101] "; players and logs need only
// the part after it, which gives line, column and what was expected.
std::string LibraryMessage(const Json::exception& e) {
    std::string_view text = e.what();
    if (const auto end = text.find("] "); text.starts_with('[') && end != std::string_view::npos) {
        text.remove_prefix(end + 2);
    }
    return std::string(text);
}

// Turns the library's exceptions into a failed Result. Text left over after the first value is an
// error too, so `{} {}` fails.
Result<Json> Parse(std::string_view text) {
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        return Result<Json>::Fail("the text is empty");
    }
    try {
        return Result<Json>::Ok(Json::parse(text));
    } catch (const Json::exception& e) {
        return Result<Json>::Fail("not valid JSON: " + LibraryMessage(e));
    }
}

std::string Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::object: return "an object";
        case Json::value_t::array: return "an array";
        case Json::value_t::string: return "a string";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return value.dump();
        default: return "an unsupported value";
    }
}

// Each conversion returns what was wrong, or an empty string when `out` was set.

std::string Convert(const Json& value, int& out) {
    constexpr auto Min = std::numeric_limits<int>::min();
    constexpr auto Max = std::numeric_limits<int>::max();
    auto rangeProblem = [&] {
        return "expected an integer from " + std::to_string(Min) + " to " + std::to_string(Max) + ", found " +
               Describe(value);
    };
    // Unsigned goes first because is_number_integer() is true for unsigned values as well. Read as
    // int64, 18446744073709551615 would wrap to -1 and pass the range check below.
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(Max)) {
            return rangeProblem();
        }
        out = static_cast<int>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (number < Min || number > Max) {
            return rangeProblem();
        }
        out = static_cast<int>(number);
    } else if (value.is_number_float()) {
        // Numbers with a fraction or exponent arrive here, and so do integers too long for 64
        // bits. 3.0 and 1e3 give 3 and 1000, 3.5 fails the trunc test, and 1e20 passes it but is
        // out of range.
        const auto number = value.get<double>();
        if (number != std::trunc(number)) {
            return "expected an integer, found " + Describe(value);
        }
        if (number < Min || number > Max) {
            return rangeProblem();
        }
        // The range check has to come before this cast, since converting a double that does not
        // fit an int is undefined.
        out = static_cast<int>(number);
    } else {
        return "expected an integer, found " + Describe(value);
    }
    return {};
}

// Integers are accepted as well; beyond 2^53 they may round to a neighbouring double. The float
// overload reads its number through this one.
std::string Convert(const Json& value, double& out) {
    if (!value.is_number()) {
        return "expected a number, found " + Describe(value);
    }
    out = value.get<double>();
    return {};
}

std::string Convert(const Json& value, float& out) {
    // Doubles below this bound round to a finite float (at most FLT_MAX); from it up they would
    // become infinity. The bound is FLT_MAX plus half of its unit in the last place.
    constexpr double FloatLimit = 0x1.ffffffp127;
    double number = 0;
    if (std::string problem = Convert(value, number); !problem.empty()) {
        return problem;
    }
    // The test is >= because a double exactly on the bound is a tie, which rounds to even and so
    // to infinity. 1e39 is refused here.
    if (std::abs(number) >= FloatLimit) {
        return "expected a number within float range, found " + Describe(value);
    }
    out = static_cast<float>(number);
    return {};
}

std::string Convert(const Json& value, bool& out) {
    if (!value.is_boolean()) {
        return "expected true or false, found " + Describe(value);
    }
    out = value.get<bool>();
    return {};
}

std::string Convert(const Json& value, std::string& out) {
    if (!value.is_string()) {
        return "expected a string, found " + Describe(value);
    }
    out = value.get_ref<const std::string&>();
    return {};
}

template <class T>
std::string Convert(const Json& value, std::vector<T>& out) {
    if (!value.is_array()) {
        return "expected an array, found " + Describe(value);
    }
    // Elements collect in a local list that replaces `out` only after the last one converts. For
    // [1, "x", 3] into ints, the result is "element 1: expected an integer, found a string" and
    // `out` keeps its old contents.
    std::vector<T> list(value.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        T item{};
        if (std::string problem = Convert(value[i], item); !problem.empty()) {
            return "element " + std::to_string(i) + ": " + problem;
        }
        list[i] = std::move(item);
    }
    out = std::move(list);
    return {};
}

}  // namespace

JsonReader::JsonReader(std::unique_ptr<Object> object, std::string warningPrefix)
    : _object(std::move(object)), _warningPrefix(std::move(warningPrefix)) {}
// The moves and the destructor are defaulted here, not in the header, because unique_ptr needs the
// complete Object to delete it. A moved-from reader has a null `_object` and must not be read.
JsonReader::JsonReader(JsonReader&&) noexcept = default;
JsonReader& JsonReader::operator=(JsonReader&&) noexcept = default;
JsonReader::~JsonReader() = default;

Result<JsonReader> JsonReader::ParseObject(std::string_view text) {
    Result<Json> json = Parse(text);
    if (!json) {
        return Result<JsonReader>::Fail(json.error());
    }
    if (!json.value().is_object()) {
        return Result<JsonReader>::Fail("expected a JSON object, found " + Describe(json.value()));
    }
    return Result<JsonReader>::Ok(JsonReader(std::make_unique<Object>(Object{std::move(json.value())}), {}));
}

// One element that is not an object fails the whole table: [{}, 5] gives "element 1 of the array
// is 5, expected an object". An empty array succeeds with no readers.
Result<std::vector<JsonReader>> JsonReader::ParseTable(std::string_view text) {
    using Readers = Result<std::vector<JsonReader>>;
    Result<Json> json = Parse(text);
    if (!json) {
        return Readers::Fail(json.error());
    }
    Json& array = json.value();
    if (!array.is_array()) {
        return Readers::Fail("expected a JSON array of objects, found " + Describe(array));
    }
    std::vector<JsonReader> readers;
    readers.reserve(array.size());
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (!array[i].is_object()) {
            return Readers::Fail("element " + std::to_string(i) + " of the array is " + Describe(array[i]) +
                                 ", expected an object");
        }
        // Each element is moved out only after its own check, so nothing is copied. The reader is
        // built here because its constructor is private, out of reach of emplace_back.
        readers.push_back(
            JsonReader(std::make_unique<Object>(Object{std::move(array[i])}), "record " + std::to_string(i) + ": "));
    }
    return Readers::Ok(std::move(readers));
}

// Adds at most one warning per call, such as "record 2: field 'coin': expected an integer, found a
// string". A missing key returns silently.
template <class T>
void JsonReader::Read(std::string_view name, T& value) {
    const Json& object = _object->json;
    const auto it = object.find(name);
    if (it == object.end()) {
        return;
    }
    std::string problem;
    try {
        problem = Convert(*it, value);
    } catch (const Json::exception& e) {
        problem = LibraryMessage(e);  // not expected after the type checks; kept as a warning
    }
    if (!problem.empty()) {
        _warnings.push_back(_warningPrefix + "field '" + std::string(name) + "': " + problem);
    }
}

bool JsonReader::Has(std::string_view name) const { return _object->json.find(name) != _object->json.end(); }

// These overloads are what instantiate Read. A new field type needs a Convert overload above and a
// Field overload here and in the header.
void JsonReader::Field(std::string_view name, int& value) { Read(name, value); }
void JsonReader::Field(std::string_view name, float& value) { Read(name, value); }
void JsonReader::Field(std::string_view name, double& value) { Read(name, value); }
void JsonReader::Field(std::string_view name, bool& value) { Read(name, value); }
void JsonReader::Field(std::string_view name, std::string& value) { Read(name, value); }
void JsonReader::Field(std::string_view name, std::vector<int>& value) { Read(name, value); }
void JsonReader::Field(std::string_view name, std::vector<float>& value) { Read(name, value); }
void JsonReader::Field(std::string_view name, std::vector<std::string>& value) { Read(name, value); }

}  // namespace horde
