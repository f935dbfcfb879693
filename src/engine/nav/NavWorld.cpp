/*
 * Keeps named navigation layers, each pairing a mesh with the crowd that runs on it and the agents
 * registered there. Agents may register before a mesh exists; setting a built mesh creates the
 * crowd and enters them. The Navigation stage then steps each layer that has a crowd. Layers are
 * addressed by index, which stays valid because they are only appended.
 */
#include "engine/nav/NavWorld.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

namespace horde {

NavWorld::NavWorld() { AddLayer("Main"); }

NavWorld::~NavWorld() {
    // The engine destroys objects before services, so these lists are normally empty by now.
    for (auto& layer : _layers) {
        for (const Ref<NavAgent>& ref : layer->agents) {
            if (NavAgent* agent = ref.get()) {
                // Leave while the crowd still exists, then drop the pointer to a world that is
                // going away.
                agent->LeaveCrowd();
                agent->_world = nullptr;
            }
        }
        layer->agents.clear();
        layer->crowd.reset();
    }
}

NavLayer NavWorld::AddLayer(const std::string& name, int maxAgents, float maxAgentRadius) {
    // A known name returns its existing layer, and the limits passed here are ignored.
    if (const NavLayer found = FindLayer(name); found >= 0) return found;
    auto layer = std::make_unique<Layer>();
    layer->name = name;
    layer->maxAgents = maxAgents;
    layer->maxAgentRadius = maxAgentRadius;
    _layers.push_back(std::move(layer));
    return static_cast<NavLayer>(_layers.size()) - 1;
}

NavLayer NavWorld::FindLayer(const std::string& name) const {
    for (std::size_t i = 0; i < _layers.size(); ++i) {
        if (_layers[i]->name == name) return static_cast<NavLayer>(i);
    }
    return -1;
}

NavWorld::Layer* NavWorld::Find(NavLayer layer) const {
    // Also catches the -1 that FindLayer gives for an unknown name.
    if (layer < 0 || layer >= layerCount()) return nullptr;
    return _layers[static_cast<std::size_t>(layer)].get();
}

NavMesh* NavWorld::mesh(NavLayer layer) const {
    const Layer* l = Find(layer);
    return l ? l->mesh.get() : nullptr;
}

NavCrowd* NavWorld::crowd(NavLayer layer) const {
    const Layer* l = Find(layer);
    return l ? l->crowd.get() : nullptr;
}

void NavWorld::SetMesh(std::unique_ptr<NavMesh> mesh, NavLayer layer) {
    Layer* l = Find(layer);
    if (!l) {
        Log::Error("NavWorld has no navigation layer " + std::to_string(layer) + " to set a mesh on.");
        return;
    }
    // Order matters: agents leave while the old crowd is alive, and the crowd goes before the mesh
    // it was built on.
    for (const Ref<NavAgent>& ref : l->agents) {
        if (NavAgent* agent = ref.get()) agent->LeaveCrowd();
    }
    l->crowd.reset();
    l->mesh = std::move(mesh);
    // A null or unbuilt mesh is still stored but gets no crowd; the agents stay listed and join
    // when a built one is set.
    if (!l->mesh || !l->mesh->isBuilt()) return;
    l->crowd = std::make_unique<NavCrowd>(*l->mesh, l->maxAgents, l->maxAgentRadius);
    for (const Ref<NavAgent>& ref : l->agents) {
        if (NavAgent* agent = ref.get()) agent->JoinCrowd(*l->crowd);
    }
}

Status NavWorld::BuildMesh(const NavGeometry& geometry, const NavBuildSettings& settings, NavLayer layer) {
    if (!Find(layer)) return Status::Fail("no navigation layer " + std::to_string(layer));
    auto mesh = std::make_unique<NavMesh>();
    Status s = mesh->Build(geometry, settings);
    // The mesh is built aside, so a failure keeps the layer's current mesh and crowd.
    if (s) SetMesh(std::move(mesh), layer);
    return s;
}

Status NavWorld::LoadMesh(const std::string& path, NavLayer layer) {
    if (!Find(layer)) return Status::Fail("no navigation layer " + std::to_string(layer));
    auto mesh = std::make_unique<NavMesh>();
    Status s = mesh->Load(path);
    if (s) SetMesh(std::move(mesh), layer);
    return s;
}

void NavWorld::Join(NavAgent& agent) {
    Layer* l = Find(agent._layer);
    if (!l) return;
    l->agents.emplace_back(&agent);
    if (l->crowd) agent.JoinCrowd(*l->crowd);
}

void NavWorld::Leave(NavAgent& agent) {
    agent.LeaveCrowd();
    // The agent's layer must still be the one it joined, or its entry stays in the old list.
    if (Layer* l = Find(agent._layer)) {
        l->agents.erase(std::remove(l->agents.begin(), l->agents.end(), &agent), l->agents.end());
    }
}

void NavWorld::OnStage(FrameStage stage, float dt) {
    if (stage != FrameStage::Navigation) return;
    for (auto& layer : _layers) {
        NavCrowd* crowd = layer->crowd.get();
        if (!crowd) continue;
        // All agents run FollowObject before the one shared step and MoveObject after it, so none
        // sees a half-updated crowd.
        for (const Ref<NavAgent>& ref : layer->agents) {
            if (NavAgent* agent = ref.get()) agent->FollowObject(*crowd);
        }
        crowd->Update(dt);
        for (const Ref<NavAgent>& ref : layer->agents) {
            if (NavAgent* agent = ref.get()) agent->MoveObject(*crowd, dt);
        }
    }
}

}  // namespace horde
