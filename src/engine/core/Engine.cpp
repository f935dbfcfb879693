/*
 * Owns the object trees and the services and drives a game frame by frame through Step. Components
 * sit in one registry in the order they were added, each a raw pointer beside a lifetime watch,
 * and the watch is checked before the pointer is used. While a template or scene is being built,
 * new components collect in a batch that EndConstruction wakes when the outermost build ends.
 * Destroy only queues: ProcessDestruction works the queues off after rendering, and DestroyNow
 * takes a whole subtree down at once.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Component.h"

namespace horde {

namespace {
Engine* g_current = nullptr;
}

// Engines nest: the newest becomes current, and the destructor puts back the one before it,
// provided this one is still current.
Engine::Engine() : _previous(g_current) {
    g_current = this;
    // Position is the layer number, so the empty name holds place 3 and keeps "Water" at 4 and
    // "UI" at 5.
    for (const char* name : {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"}) {
        _layerNames.emplace_back(name);
    }
}

Engine::~Engine() {
    // Objects go before the services, so components can still talk to them in OnDestroy.
    while (!_sceneRoots.empty()) DestroyNow(_sceneRoots.back().get());
    while (!_keptRoots.empty()) DestroyNow(_keptRoots.back().get());
    _routines.StopAll(nullptr);
    // Newest first, so a service can still use the ones it was created after.
    for (auto it = _serviceOrder.rbegin(); it != _serviceOrder.rend(); ++it) {
        EngineService& service = **it;
        _services.erase(std::type_index(typeid(service)));
    }
    _services.clear();
    if (g_current == this) g_current = _previous;
}

Engine& Engine::current() {
    assert(g_current && "no engine exists: create a horde::Engine before using the engine's facades");
    return *g_current;
}
Engine* Engine::currentOrNull() { return g_current; }

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& obj = *owned;
    if (parent) {
        obj._transform._parent = parent;
        // Under an inactive parent the object starts inactive, so components added to it are not
        // woken yet.
        obj._activeInHierarchy = parent->sceneObject().activeInHierarchy();
        parent->sceneObject()._children.push_back(std::move(owned));
    } else {
        _sceneRoots.push_back(std::move(owned));
    }
    return obj;
}

SceneObject* Engine::Instantiate(const Template& t, Transform* parent) {
    if (!t) {
        Log::Error("Instantiate was given an empty template.");
        return nullptr;
    }
    ConstructionScope scope(*this);
    SceneObject& root = CreateObject(t.name, parent);
    t.build(root);
    return &root;
}

SceneObject* Engine::Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                                 Transform* parent) {
    if (!t) {
        Log::Error("Instantiate was given an empty template.");
        return nullptr;
    }
    ConstructionScope scope(*this);
    SceneObject& root = CreateObject(t.name, parent);
    t.build(root);
    // Placed after the build, which may have moved the root, and before the scope closes, so Awake
    // sees the final position.
    root.transform().SetPositionAndRotation(position, rotation);
    return &root;
}

void Engine::EndConstruction() {
    // An Instantiate inside a template's build brings the depth from 2 to 1 and returns; its
    // components wake with the outer batch.
    if (--_constructionDepth > 0) return;
    // Take this batch: an Awake that instantiates again wakes that new batch before it returns,
    // and the rest of this one waits until that Awake is over.
    std::vector<Registered> batch = std::move(_constructed);
    _constructed.clear();
    for (const Registered& r : batch) {
        if (r.watch.expired()) continue;
        Component* c = r.component;
        // A component can be in the batch twice, once added and once activated, so `_awoken`
        // guards against a second Awake. One on an inactive object is passed over and wakes
        // through OnComponentActivated.
        if (!c->_awoken && c->sceneObject().activeInHierarchy()) Awaken(c);
    }
}

void Engine::OnComponentAdded(Component* c) {
    _components.push_back({c, c->lifetime().Watch()});
    if (_constructionDepth > 0) {
        _constructed.push_back({c, c->lifetime().Watch()});
        return;
    }
    if (c->sceneObject().activeInHierarchy()) Awaken(c);
}

void Engine::OnComponentActivated(Component* c) {
    if (c->_awoken) {
        c->SetLive(c->isActiveAndEnabled());
    } else if (_constructionDepth == 0) {
        Awaken(c);
    } else {
        // Switched on while a template or scene is being built: it wakes with that batch.
        _constructed.push_back({c, c->lifetime().Watch()});
    }
}

void Engine::Awaken(Component* c) {
    c->_awoken = true;
    std::weak_ptr<const void> watch = c->lifetime().Watch();
    c->Awake();
    // Awake may have switched the component off or ended it; then OnEnable does not run.
    if (!watch.expired() && c->isActiveAndEnabled()) c->SetLive(true);
}

void Engine::QueueStart(Component* c) {
    c->_startQueued = true;
    _pendingStart.push_back({c, c->lifetime().Watch()});
}

void Engine::Destroy(SceneObject* object) {
    if (!object || object->_destroyPending) return;
    // The mark makes a repeated request a no-op; the object stays whole and usable until
    // ProcessDestruction.
    object->_destroyPending = true;
    _destroyQueue.emplace_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component) return;
    // No flag guards repeats here: the second entry's watch has expired by the time it is reached.
    _componentDestroyQueue.push_back({component, component->lifetime().Watch()});
}

void Engine::DontDestroyOnLoad(SceneObject* object) {
    if (!object) return;
    while (object->parentObject()) object = object->parentObject();
    // Only whole trees are kept, and a root already kept is not found here, so a second call
    // changes nothing.
    auto it = std::find_if(_sceneRoots.begin(), _sceneRoots.end(), [&](auto& r) { return r.get() == object; });
    if (it == _sceneRoots.end()) return;
    _keptRoots.push_back(std::move(*it));
    _sceneRoots.erase(it);
}

// Depth first, parents before children, scene roots before kept ones; the first match wins, and
// inactive objects count too.
SceneObject* Engine::FindObject(const std::string& name) const {
    std::function<SceneObject*(SceneObject*)> walk = [&](SceneObject* o) -> SceneObject* {
        if (o->name() == name) return o;
        for (auto& c : o->_children) {
            if (auto* f = walk(c.get())) return f;
        }
        return nullptr;
    };
    for (auto* roots : {&_sceneRoots, &_keptRoots}) {
        for (auto& r : *roots) {
            if (auto* f = walk(r.get())) return f;
        }
    }
    return nullptr;
}

std::unique_ptr<SceneObject> Engine::DetachRoot(SceneObject* object) {
    for (auto* roots : {&_sceneRoots, &_keptRoots}) {
        auto it = std::find_if(roots->begin(), roots->end(), [&](auto& r) { return r.get() == object; });
        if (it != roots->end()) {
            std::unique_ptr<SceneObject> owned = std::move(*it);
            roots->erase(it);
            return owned;
        }
    }
    assert(false && "scene object is not a root of any scene");
    return nullptr;
}

// A kept root that was detached and comes back this way joins the scene's roots, so the next scene
// load destroys it.
void Engine::AdoptRoot(std::unique_ptr<SceneObject> object) { _sceneRoots.push_back(std::move(object)); }

const std::vector<std::unique_ptr<SceneObject>>& Engine::RootsOf(const SceneObject* object) const {
    for (auto& r : _keptRoots) {
        if (r.get() == object) return _keptRoots;
    }
    return _sceneRoots;
}

void Engine::RegisterScene(int buildIndex, SceneBuilder builder) { _sceneBuilders[buildIndex] = std::move(builder); }

// Only records the index, so the current scene lives on until the next ProcessSceneLoad; of
// several calls before that, the last valid one wins.
void Engine::LoadScene(int buildIndex) {
    if (!_sceneBuilders.count(buildIndex)) {
        Log::Error("Scene " + std::to_string(buildIndex) + " is not in the build.");
        return;
    }
    _pendingScene = buildIndex;
}

void Engine::ProcessSceneLoad() {
    if (_pendingScene < 0) return;
    const int index = _pendingScene;
    // Cleared before the build, so a LoadScene made by the builder or an Awake stays pending for
    // the next Step.
    _pendingScene = -1;
    while (!_sceneRoots.empty()) DestroyNow(_sceneRoots.back().get());
    CompactRegistry();
    Log::Info("Loading scene " + std::to_string(index) + ".");
    {
        // The scope closes before `_activeScene` changes, so during the new scene's Awake calls it
        // still holds the previous index.
        ConstructionScope scope(*this);
        _sceneBuilders[index](*this);
    }
    _activeScene = index;
    Log::Info("Scene " + std::to_string(index) + " loaded.");
    _sceneLoaded.Invoke(index);
}

// An unknown name becomes a new layer: the first one added after the built-in six gets number 6.
int Engine::NameToLayer(const std::string& name) {
    if (name.empty()) return -1;
    for (std::size_t i = 0; i < _layerNames.size(); ++i) {
        if (_layerNames[i] == name) return static_cast<int>(i);
    }
    assert(_layerNames.size() < 32 && "more than 32 layers: merge some");
    _layerNames.push_back(name);
    return static_cast<int>(_layerNames.size() - 1);
}

std::string Engine::LayerToName(int layer) const {
    return layer >= 0 && static_cast<std::size_t>(layer) < _layerNames.size()
               ? _layerNames[static_cast<std::size_t>(layer)]
               : std::string();
}

void Engine::RunStage(FrameStage stage, float dt) {
    for (std::size_t i = 0; i < _serviceOrder.size(); ++i) _serviceOrder[i]->OnStage(stage, dt);
}

void Engine::Step(float dt) {
    if (dt < 0.f) dt = 0.f;
    _time.unscaledDeltaTime = dt;
    // With dt 0.02 and a time scale of 0.5, game time advances 0.01 and unscaled time 0.02.
    _time.deltaTime = dt * _time.timeScale;
    _time.time += _time.deltaTime;
    _time.unscaledTime += dt;
    ++_time.frameCount;

    _input.Poll();
    ProcessSceneLoad();
    RunStage(FrameStage::Input, dt);

    // Start: components queued before or during this pass, in the order they became live.
    for (std::size_t i = 0; i < _pendingStart.size(); ++i) {
        // A copy, because Start can make another component live, and the push into this vector may
        // move its elements.
        Registered r = _pendingStart[i];
        if (r.watch.expired()) continue;
        Component* c = r.component;
        c->_startQueued = false;
        if (c->_started) continue;
        if (!c->isActiveAndEnabled()) continue;  // queued again when it becomes live
        c->_started = true;
        c->Start();
    }
    _pendingStart.clear();
    RunStage(FrameStage::Start, _time.deltaTime);

    // Components added during Update get their first Update next frame, after their Start.
    const std::size_t count = _components.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Not used after Update is called, since a component added there may reallocate the
        // registry.
        const Registered& r = _components[i];
        if (r.watch.expired()) continue;
        Component* c = r.component;
        if (c->_started && c->_live && c->sceneObject().activeInHierarchy()) c->Update();
    }
    RunStage(FrameStage::Update, _time.deltaTime);

    _routines.ResumeDue();
    RunStage(FrameStage::Routines, _time.deltaTime);
    RunStage(FrameStage::Animation, _time.deltaTime);
    _tweens.Update(_time.deltaTime, dt);
    RunStage(FrameStage::Tweens, _time.deltaTime);
    RunStage(FrameStage::Navigation, _time.deltaTime);
    RunStage(FrameStage::Physics, _time.deltaTime);

    // Reusing `count` makes components added during Update wait for the next frame here too.
    const std::size_t lateCount = std::min(count, _components.size());
    for (std::size_t i = 0; i < lateCount; ++i) {
        const Registered& r = _components[i];
        if (r.watch.expired()) continue;
        Component* c = r.component;
        if (c->_started && c->_live && c->sceneObject().activeInHierarchy()) c->LateUpdate();
    }
    RunStage(FrameStage::LateUpdate, _time.deltaTime);
    RunStage(FrameStage::Render, dt);

    ProcessDestruction();
    RunStage(FrameStage::EndOfFrame, _time.deltaTime);
}

void Engine::ProcessDestruction() {
    // OnDestroy may destroy more; keep going until nothing is queued.
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        std::vector<Registered> comps = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (auto& r : comps) {
            if (r.watch.expired()) continue;
            Component* c = r.component;
            SceneObject& owner = c->sceneObject();
            c->StopAllRoutines();
            c->SetLive(false);
            if (c->_awoken) c->OnDestroy();
            auto& list = owner._components;
            auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; });
            if (it != list.end()) {
                (*it)->_lifetime.End();
                list.erase(it);
            }
            _registryDirty = true;
        }
        std::vector<Ref<SceneObject>> objects = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (auto& ref : objects) {
            // Empty when an earlier entry was its parent and took it along.
            if (SceneObject* o = ref.get()) DestroyNow(o);
        }
    }
    if (_registryDirty) CompactRegistry();
}

void Engine::DestroyNow(SceneObject* object) {
    // Hooks first, parents before children, while the whole subtree still exists.
    std::function<void(SceneObject*)> notify = [&](SceneObject* o) {
        // Marked pending so that a Destroy from one of the hooks below does not queue it again.
        o->_destroyPending = true;
        for (std::size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            c->StopAllRoutines();
            c->SetLive(false);
            if (c->_awoken) c->OnDestroy();
        }
        for (std::size_t i = 0; i < o->_children.size(); ++i) notify(o->_children[i].get());
    };
    Ref<SceneObject> alive(object);
    notify(object);
    if (!alive) return;
    // Dropping the owner frees the whole subtree; its registry entries only expire here and are
    // erased later, so a loop indexing the registry is not disturbed.
    std::unique_ptr<SceneObject> owned = object->DetachFromParent();
    owned.reset();
    _registryDirty = true;
}

void Engine::CompactRegistry() {
    // Erasing keeps the order of the rest, so Update still runs in the order components were
    // added.
    std::erase_if(_components, [](const Registered& r) { return r.watch.expired(); });
    _registryDirty = false;
}

}  // namespace horde
