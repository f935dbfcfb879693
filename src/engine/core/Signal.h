#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace horde {

/// Undoes one subscription when it goes out of scope (or on Disconnect), so a subscriber that is
/// destroyed can never be called back.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::function<void()> undo) : _undo(std::move(undo)) {}
    Connection(Connection&& other) noexcept : _undo(std::exchange(other._undo, nullptr)) {}
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            _undo = std::exchange(other._undo, nullptr);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        if (_undo) std::exchange(_undo, nullptr)();
    }
    bool connected() const { return static_cast<bool>(_undo); }

private:
    std::function<void()> _undo;
};

/// A callback list. Invoking it while a callback subscribes or unsubscribes is safe: new
/// subscribers are called from the next invocation, removed ones are not called again.
template <typename... Args>
class Signal {
public:
    Signal() : _state(std::make_shared<State>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;
    /// Moving takes the subscribers along; the moved-from signal starts empty.
    Signal(Signal&& other) noexcept : _state(std::exchange(other._state, std::make_shared<State>())) {}
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) _state = std::exchange(other._state, std::make_shared<State>());
        return *this;
    }

    [[nodiscard]] Connection Connect(std::function<void(Args...)> fn) {
        const int id = ++_state->nextId;
        _state->slots.push_back({id, std::move(fn)});
        std::weak_ptr<State> weak = _state;
        return Connection([weak, id] {
            if (auto s = weak.lock()) {
                for (auto& slot : s->slots) {
                    if (slot.id == id) slot.fn = nullptr;
                }
                s->dirty = true;
            }
        });
    }

    void Invoke(Args... args) {
        auto state = _state;  // a callback may destroy the owner of this signal
        const std::size_t n = state->slots.size();
        ++state->depth;
        for (std::size_t i = 0; i < n; ++i) {
            if (state->slots[i].fn) {
                auto fn = state->slots[i].fn;
                fn(args...);
            }
        }
        if (--state->depth == 0 && state->dirty) {
            std::erase_if(state->slots, [](const Slot& s) { return !s.fn; });
            state->dirty = false;
        }
    }

    bool empty() const {
        return std::none_of(_state->slots.begin(), _state->slots.end(), [](const Slot& s) { return bool(s.fn); });
    }
    void Clear() {
        for (auto& slot : _state->slots) slot.fn = nullptr;
        _state->dirty = true;
    }

private:
    struct Slot {
        int id;
        std::function<void(Args...)> fn;
    };
    struct State {
        std::vector<Slot> slots;
        int nextId = 0;
        int depth = 0;
        bool dirty = false;
    };
    std::shared_ptr<State> _state;
};

}  // namespace horde
