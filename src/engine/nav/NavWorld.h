#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/nav/NavMesh.h"

namespace horde {

class NavAgent;
class NavCrowd;
class NavGeometry;

/// The index of one of the navigation world's layers.
using NavLayer = int;

/// The engine's navigation: layers of walkable ground, each a mesh with its own crowd, and the
/// NavAgent components that walk them. Agents of different layers never meet or steer round
/// each other: each layer is a place of its own, even where two overlap in space. At the
/// navigation stage every layer steps its crowd with the scaled frame time, in the order the
/// layers were added, and then moves its agents' objects to where their crowd agents went.
class NavWorld : public EngineService {
public:
    /// The layer that is always there and that agents walk unless told otherwise.
    static constexpr NavLayer MainLayer = 0;
    /// The main layer's crowd size, and the default for new layers.
    static constexpr int MaxAgents = 320;
    /// The largest agent radius the crowd's neighbour grid is tuned for; a bigger one still
    /// works but makes neighbour searches slower.
    static constexpr float MaxAgentRadius = 1.f;

    NavWorld();
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// The layer called `name`, added (without a mesh) if there is none; an existing layer keeps
    /// the crowd size it was added with.
    NavLayer AddLayer(const std::string& name, int maxAgents = MaxAgents, float maxAgentRadius = MaxAgentRadius);
    /// -1 when no layer has that name. The main layer is called "Main".
    NavLayer FindLayer(const std::string& name) const;
    int layerCount() const { return static_cast<int>(_layers.size()); }

    /// Takes `mesh` as the layer's (null clears it). The layer's enabled agents leave the old
    /// crowd and join the new one where their objects stand.
    void SetMesh(std::unique_ptr<NavMesh> mesh, NavLayer layer = MainLayer);
    Status BuildMesh(const NavGeometry& geometry, const NavBuildSettings& settings = {}, NavLayer layer = MainLayer);
    Status LoadMesh(const std::string& path, NavLayer layer = MainLayer);

    /// Null until a mesh is set on the layer (or when there is no such layer).
    NavMesh* mesh(NavLayer layer = MainLayer) const;
    NavCrowd* crowd(NavLayer layer = MainLayer) const;

    void OnStage(FrameStage stage, float dt) override;

private:
    friend class NavAgent;

    struct Layer {
        std::string name;
        int maxAgents = MaxAgents;
        float maxAgentRadius = MaxAgentRadius;
        std::unique_ptr<NavMesh> mesh;
        std::unique_ptr<NavCrowd> crowd;
        std::vector<Ref<NavAgent>> agents;  // enabled ones, in the order they were enabled
    };

    /// Null when `layer` names none.
    Layer* Find(NavLayer layer) const;
    /// Puts `agent` in its layer's list (and crowd, when the layer has one).
    void Join(NavAgent& agent);
    void Leave(NavAgent& agent);

    std::vector<std::unique_ptr<Layer>> _layers;
};

}  // namespace horde
