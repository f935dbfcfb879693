#pragma once

#include <array>
#include <cstddef>

namespace horde {

/// A screen that sits above the shell (the lobby, the summon screen): the shell shows and hides
/// it behind its cover without knowing its class. The screen registers itself at its place while
/// it exists; the latest one registered at a place is the one the shell moves.
class ShellScreen {
public:
    enum class Place { Lobby, Summon };

    /// The screen registered at `place`, or null.
    static ShellScreen* At(Place place) { return _screens[Index(place)]; }

    virtual void Show() = 0;
    virtual void Hide() = 0;

protected:
    ShellScreen() = default;
    ShellScreen(const ShellScreen&) = delete;
    ShellScreen& operator=(const ShellScreen&) = delete;
    /// Unregisters too, so a screen destroyed without its OnDestroy leaves no stale entry. Not
    /// virtual: a screen is destroyed as the component it is, never through this base.
    ~ShellScreen();

    void RegisterAt(Place place);
    /// Frees the place this screen holds, if it still holds it.
    void Unregister();

private:
    static constexpr std::size_t Index(Place place) { return static_cast<std::size_t>(place); }

    static inline std::array<ShellScreen*, 2> _screens{};
};

}  // namespace horde
