#pragma once

#include <string>
#include <utility>
#include <variant>

namespace horde {

/// What a fallible operation reports: either its value or a plain-English error message.
/// Callers decide what to do with the error; nothing is thrown to the player.
template <typename T>
class [[nodiscard]] Result {
public:
    static Result Ok(T value) { return Result(std::in_place_index<0>, std::move(value)); }
    static Result Fail(std::string message) { return Result(std::in_place_index<1>, std::move(message)); }

    bool ok() const { return _data.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(_data); }
    const T& value() const& { return std::get<0>(_data); }
    T&& value() && { return std::get<0>(std::move(_data)); }
    const std::string& error() const { return std::get<1>(_data); }

private:
    template <std::size_t I, typename... A>
    explicit Result(std::in_place_index_t<I> i, A&&... a) : _data(i, std::forward<A>(a)...) {}

    std::variant<T, std::string> _data;
};

/// A fallible operation without a value.
class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Fail(std::string message) {
        Status s;
        s._failed = true;
        s._error = std::move(message);
        return s;
    }

    bool ok() const { return !_failed; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return _error; }

private:
    bool _failed = false;
    std::string _error;
};

}  // namespace horde
