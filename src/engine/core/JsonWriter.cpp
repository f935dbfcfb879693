#include "engine/core/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace horde {
namespace {

void AppendString(std::string& out, std::string_view text) {
    out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AppendNumber(std::string& out, int value) {
    char buffer[16];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// "1.0" rather than "1", so that a real-valued field reads as one in the text.
void AppendReal(std::string& out, std::string_view digits) {
    out += digits;
    if (digits.find_first_of(".e") == std::string_view::npos) {
        out += ".0";
    }
}

void AppendNumber(std::string& out, double value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    char buffer[32];
    AppendReal(out, std::string_view(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr));
}

// The digits just written, read back as a double. Emscripten's C++ library has no floating-point
// from_chars; its C library's strtod (always in the "C" locale there) reads the same text.
double ReadBack(char* begin, char* end) {
#ifdef __EMSCRIPTEN__
    const char saved = *end;
    *end = '\0';
    const double back = std::strtod(begin, nullptr);
    *end = saved;
    return back;
#else
    double back = 0;
    std::from_chars(begin, end, back);
    return back;
#endif
}

void AppendNumber(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The reader parses numbers as doubles and narrows them, so the shortest float text can in
    // rare cases round twice to a neighbouring float (7.038531e-26 does). Check the trip and
    // fall back to the double's digits, which always come back exactly.
    char buffer[33];  // one spare for the read-back's terminator
    char* end = std::to_chars(buffer, buffer + sizeof buffer - 1, value).ptr;
    const double back = ReadBack(buffer, end);
    if (static_cast<float>(back) != value) {
        end = std::to_chars(buffer, buffer + sizeof buffer - 1, static_cast<double>(value)).ptr;
    }
    AppendReal(out, std::string_view(buffer, end));
}

template <class T>
void AppendList(std::string& out, const std::vector<T>& list) {
    out += '[';
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        if constexpr (std::is_same_v<T, std::string>) {
            AppendString(out, list[i]);
        } else {
            AppendNumber(out, list[i]);
        }
    }
    out += ']';
}

}  // namespace

void JsonWriter::Key(std::string_view name) {
    _text += _text.empty() ? '{' : ',';
    AppendString(_text, name);
    _text += ':';
}

void JsonWriter::Field(std::string_view name, int value) {
    Key(name);
    AppendNumber(_text, value);
}

void JsonWriter::Field(std::string_view name, float value) {
    Key(name);
    AppendNumber(_text, value);
}

void JsonWriter::Field(std::string_view name, double value) {
    Key(name);
    AppendNumber(_text, value);
}

void JsonWriter::Field(std::string_view name, bool value) {
    Key(name);
    _text += value ? "true" : "false";
}

void JsonWriter::Field(std::string_view name, const std::string& value) {
    Key(name);
    AppendString(_text, value);
}

void JsonWriter::Field(std::string_view name, const std::vector<int>& value) {
    Key(name);
    AppendList(_text, value);
}

void JsonWriter::Field(std::string_view name, const std::vector<float>& value) {
    Key(name);
    AppendList(_text, value);
}

void JsonWriter::Field(std::string_view name, const std::vector<std::string>& value) {
    Key(name);
    AppendList(_text, value);
}

std::string JsonWriter::Finish() {
    std::string text = _text.empty() ? std::string("{") : std::move(_text);
    text += '}';
    _text.clear();
    return text;
}

}  // namespace horde
