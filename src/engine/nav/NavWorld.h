#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Result.h"
#include "engine/nav/NavMesh.h"

namespace horde {

class NavAgent;
class NavCrowd;
class NavGeometry;

/// The engine's navigation: the current mesh, the crowd on it, and the NavAgent components that
/// walk it. At the navigation stage it steps the crowd with the scaled frame time and then moves
/// every agent's object to where its crowd agent went.
class NavWorld : public EngineService {
public:
    static constexpr int MaxAgents = 320;
    /// The largest agent radius the crowd's neighbour grid is tuned for; a bigger one still
    /// works but makes neighbour searches slower.
    static constexpr float MaxAgentRadius = 1.f;

    NavWorld();
    ~NavWorld() override;
    NavWorld(const NavWorld&) = delete;
    NavWorld& operator=(const NavWorld&) = delete;

    /// Takes `mesh` as the current one (null clears it). Enabled agents leave the old crowd and
    /// join the new one where their objects stand.
    void SetMesh(std::unique_ptr<NavMesh> mesh);
    Status BuildMesh(const NavGeometry& geometry, const NavBuildSettings& settings = {});
    Status LoadMesh(const std::string& path);

    /// Null until a mesh is set.
    NavMesh* mesh() const { return _mesh.get(); }
    NavCrowd* crowd() const { return _crowd.get(); }

    void OnStage(FrameStage stage, float dt) override;

private:
    friend class NavAgent;
    void Join(NavAgent& agent);
    void Leave(NavAgent& agent);

    std::unique_ptr<NavMesh> _mesh;
    std::unique_ptr<NavCrowd> _crowd;
    std::vector<NavAgent*> _agents;  // enabled ones, in the order they were enabled
};

}  // namespace horde
