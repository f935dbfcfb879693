#pragma once

#include <memory>

#include "engine/core/Lifetime.h"

namespace horde {

/// A non-owning handle to a scene object or component. It reads as empty once its target has
/// been destroyed, so registries and suspended routines never touch freed memory.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {  // NOLINT(google-explicit-constructor): handles convert like pointers
        if (target) {
            _ptr = target;
            _watch = target->lifetime().Watch();
        }
    }
    template <typename U>
    Ref(const Ref<U>& other) : _ptr(other.getUnchecked()), _watch(other.watch()) {}  // NOLINT

    T* get() const { return _watch.expired() ? nullptr : _ptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

    /// Identity comparison: two handles to the same target are equal even after it is gone.
    bool operator==(const Ref& other) const { return _ptr == other._ptr; }
    bool operator==(const T* other) const { return _ptr == other; }

    T* getUnchecked() const { return _ptr; }
    const std::weak_ptr<const void>& watch() const { return _watch; }

    template <typename U>
    Ref<U> As() const {
        Ref<U> r;
        r.assignUnchecked(dynamic_cast<U*>(get()), _watch);
        return r;
    }
    void assignUnchecked(T* p, std::weak_ptr<const void> w) {
        _ptr = p;
        _watch = p ? std::move(w) : std::weak_ptr<const void>();
    }

private:
    T* _ptr = nullptr;
    std::weak_ptr<const void> _watch;
};

}  // namespace horde
