#pragma once

#include <memory>

namespace horde {

/// A token that anything with an end of life carries: handles watch it, and once the owner ends
/// it (or is deleted) every watcher reads "gone". The shared count is the only cost, paid once at
/// creation; reading a watcher is a pointer compare.
class Lifetime {
public:
    Lifetime() : _token(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    std::weak_ptr<const void> Watch() const { return _token; }
    void End() { _token.reset(); }
    bool ended() const { return _token == nullptr; }

private:
    std::shared_ptr<const void> _token;
};

}  // namespace horde
