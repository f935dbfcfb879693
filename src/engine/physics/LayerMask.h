#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace horde {

class Engine;

/// A set of layers as one bit per layer index, the form every physics query takes. Converts to
/// and from int, so masks combine with the usual bit operators.
class LayerMask {
public:
    static constexpr int Nothing = 0;
    static constexpr int Everything = ~0;
    /// Every layer but "Ignore Raycast" (index 2, fixed by the engine): what queries and pointer
    /// presses test when the caller gives no mask.
    static constexpr int DefaultRaycastLayers = ~(1 << 2);

    constexpr LayerMask() = default;
    constexpr LayerMask(int value) : _value(value) {}  // NOLINT(google-explicit-constructor)
    constexpr operator int() const { return _value; }  // NOLINT(google-explicit-constructor)
    constexpr int value() const { return _value; }

    /// The bit of one layer; 0 for an invalid layer (-1, what an empty name maps to).
    static constexpr int Bit(int layer) { return layer >= 0 && layer < 32 ? int(1u << layer) : 0; }
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
    constexpr bool Contains(int layer) const { return Contains(_value, layer); }

    /// The mask of the named layers, through the engine's layer table. A name never seen before
    /// gets its index now, so a mask built before the first object joins the layer still
    /// matches it later.
    static int GetMask(Engine& engine, std::initializer_list<std::string_view> names);
    /// The same on the current engine.
    static int GetMask(std::initializer_list<std::string_view> names);

private:
    int _value = 0;
};

}  // namespace horde
