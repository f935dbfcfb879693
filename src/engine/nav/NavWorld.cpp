#include "engine/nav/NavWorld.h"

#include <algorithm>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

namespace horde {

NavWorld::NavWorld() = default;

NavWorld::~NavWorld() {
    // The engine destroys objects before services, so this list is normally empty by now.
    for (NavAgent* agent : _agents) {
        agent->LeaveCrowd();
        agent->_world = nullptr;
    }
    _agents.clear();
    _crowd.reset();
}

void NavWorld::SetMesh(std::unique_ptr<NavMesh> mesh) {
    for (NavAgent* agent : _agents) agent->LeaveCrowd();
    _crowd.reset();
    _mesh = std::move(mesh);
    if (!_mesh || !_mesh->isBuilt()) return;
    _crowd = std::make_unique<NavCrowd>(*_mesh, MaxAgents, MaxAgentRadius);
    for (NavAgent* agent : _agents) agent->JoinCrowd(*_crowd);
}

Status NavWorld::BuildMesh(const NavGeometry& geometry, const NavBuildSettings& settings) {
    auto mesh = std::make_unique<NavMesh>();
    Status s = mesh->Build(geometry, settings);
    if (s) SetMesh(std::move(mesh));
    return s;
}

Status NavWorld::LoadMesh(const std::string& path) {
    auto mesh = std::make_unique<NavMesh>();
    Status s = mesh->Load(path);
    if (s) SetMesh(std::move(mesh));
    return s;
}

void NavWorld::Join(NavAgent& agent) {
    _agents.push_back(&agent);
    if (_crowd) agent.JoinCrowd(*_crowd);
}

void NavWorld::Leave(NavAgent& agent) {
    agent.LeaveCrowd();
    _agents.erase(std::remove(_agents.begin(), _agents.end(), &agent), _agents.end());
}

void NavWorld::OnStage(FrameStage stage, float dt) {
    if (stage != FrameStage::Navigation || !_crowd) return;
    for (NavAgent* agent : _agents) agent->FollowObject(*_crowd);
    _crowd->Update(dt);
    for (NavAgent* agent : _agents) agent->MoveObject(*_crowd, dt);
}

}  // namespace horde
