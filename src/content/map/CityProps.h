#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

namespace horde {

class Engine;
class Material;
class SceneObject;
class Transform;
class CityLayout;
struct CityStreet;

/// The things that stand about the city rather than make it: street lamps, parked cars,
/// benches, bins and bollards, the park's trees and the squares' fountains. Each is placed from
/// the layout alone, so the same layout always gets the same props. Also the small drawing
/// helpers the map's own boxes share with them.
class CityProps {
public:
    /// Along the traffic: how deep a crossing's painted bars are; props keep clear of them.
    static constexpr float CrossingDepth = 3.f;

    /// The meshes the props draw with that are not built in (a tree's crown).
    static void RegisterMeshes(Engine& engine);
    /// The lamps along `street`, on the pavement of one side, a metre from the kerb. They fade
    /// as buildings do when they stand between the chase camera and the boss.
    static void StreetLamps(Engine& engine, Transform& parent, const CityLayout& city, const CityStreet& street,
                            const std::shared_ptr<Material>& lamp);
    /// Parked cars, benches, bins and bollards; drawn only (no colliders), and clear of
    /// crossings, markers, buildings, trees and fountains. `metal` paints the bollards.
    static void StreetFurniture(Engine& engine, Transform& parent, const CityLayout& city,
                                std::shared_ptr<Material> metal);
    /// Under a "Props" child of `root`: the layout's trees and fountains, with colliders so that
    /// one in the chase camera's way fades as a building does. `basin` paints the fountains.
    static void TreesAndFountains(Engine& engine, Transform& root, const CityLayout& city,
                                  const std::shared_ptr<Material>& basin);

    /// A child drawing the unit box mesh (centred, edge 1) stretched to `size` around `center`.
    static SceneObject& BoxPart(Engine& engine, Transform& parent, const char* name, const glm::vec3& center,
                                const glm::vec3& size, const std::shared_ptr<Material>& material);
    /// A plain material of one colour.
    static std::shared_ptr<Material> Paint(const glm::vec4& color);
    /// A fixed scramble of two small numbers (a street and a place along it).
    static std::uint32_t Hash(std::uint32_t a, std::uint32_t b);
};

}  // namespace horde
