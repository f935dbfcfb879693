#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/EngineService.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"

namespace horde {

class Component;

/// The engine context: the loaded scene, the objects kept across loads, the frame clock, random
/// source, input, routines, tweens, resources and the services (navigation, animation, physics,
/// audio, rendering). The app creates one; each test creates a fresh one. Static facades
/// (`Time`, `Random`, `Log`, `Input`, `Resources`, `Application`) read the current one.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* currentOrNull();

    /// Runs one frame of `dt` real seconds, in the fixed stage order of `FrameStage`.
    void Step(float dt);

    // --- objects ---
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Builds `t` under `parent` and runs the creation hooks of everything it made before returning.
    SceneObject* Instantiate(const Template& t, Transform* parent = nullptr);
    SceneObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                             Transform* parent = nullptr);
    /// Destroys the object (with its children) at the end of this frame.
    void Destroy(SceneObject* object);
    void Destroy(Component* component);
    void DontDestroyOnLoad(SceneObject* object);
    /// Roots of the loaded scene and of the kept set, in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& sceneRoots() const { return _sceneRoots; }
    const std::vector<std::unique_ptr<SceneObject>>& keptRoots() const { return _keptRoots; }
    /// The first object of that name, searched depth first through the scene and the kept set.
    SceneObject* FindObject(const std::string& name) const;

    /// While open, creation hooks wait until the outermost scope closes, so a template's
    /// components see every sibling and child already built when their `Awake` runs.
    class ConstructionScope {
    public:
        explicit ConstructionScope(Engine& e) : _engine(e) { ++_engine._constructionDepth; }
        ~ConstructionScope() { _engine.EndConstruction(); }
        ConstructionScope(const ConstructionScope&) = delete;
        ConstructionScope& operator=(const ConstructionScope&) = delete;

    private:
        Engine& _engine;
    };

    // --- scenes ---
    using SceneBuilder = std::function<void(Engine&)>;
    void RegisterScene(int buildIndex, SceneBuilder builder);
    /// Loads the scene at the start of the next frame; objects not kept across loads go.
    void LoadScene(int buildIndex);
    int activeSceneIndex() const { return _activeScene; }
    /// Told (with the build index) after a scene has been built and its creation hooks ran.
    Signal<int>& sceneLoaded() { return _sceneLoaded; }

    // --- subsystems ---
    TimeState& time() { return _time; }
    RandomSource& random() { return _random; }
    Logger& logger() { return _logger; }
    InputState& input() { return _input; }
    ScreenState& screen() { return _screen; }
    RoutineScheduler& routines() { return _routines; }
    TweenManager& tweens() { return _tweens; }
    ResourceStore& resources() { return _resources; }

    /// The service of type T, created on first use. Services are stepped in creation order.
    template <typename T>
    T& Service() {
        auto it = _services.find(std::type_index(typeid(T)));
        if (it != _services.end()) return static_cast<T&>(*it->second);
        auto owned = std::make_unique<T>();
        T& ref = *owned;
        _serviceOrder.push_back(owned.get());
        _services.emplace(std::type_index(typeid(T)), std::move(owned));
        return ref;
    }
    template <typename T>
    T* FindService() const {
        auto it = _services.find(std::type_index(typeid(T)));
        return it == _services.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// Layers by name; a name seen for the first time gets the next free index (up to 32).
    int NameToLayer(const std::string& name);
    std::string LayerToName(int layer) const;

private:
    friend class SceneObject;
    friend class Component;

    struct Registered {
        Component* component;
        std::weak_ptr<const void> watch;
    };

    void OnComponentAdded(Component* c);
    void OnComponentActivated(Component* c);
    void Awaken(Component* c);
    void QueueStart(Component* c);
    void EndConstruction();
    std::unique_ptr<SceneObject> DetachRoot(SceneObject* object);
    void AdoptRoot(std::unique_ptr<SceneObject> object);
    const std::vector<std::unique_ptr<SceneObject>>& RootsOf(const SceneObject* object) const;
    void RunStage(FrameStage stage, float dt);
    void ProcessSceneLoad();
    void ProcessDestruction();
    void DestroyNow(SceneObject* object);
    void CompactRegistry();

    TimeState _time;
    RandomSource _random;
    Logger _logger;
    InputState _input;
    ScreenState _screen;
    RoutineScheduler _routines{_time};
    TweenManager _tweens;
    ResourceStore _resources;

    std::vector<std::unique_ptr<SceneObject>> _sceneRoots;
    std::vector<std::unique_ptr<SceneObject>> _keptRoots;
    std::vector<Registered> _components;  // creation order; destroyed ones read expired
    std::vector<Registered> _pendingStart;
    std::vector<Registered> _constructed;
    std::vector<Ref<SceneObject>> _destroyQueue;
    std::vector<Registered> _componentDestroyQueue;
    int _constructionDepth = 0;
    bool _registryDirty = false;

    std::map<int, SceneBuilder> _sceneBuilders;
    int _activeScene = -1;
    int _pendingScene = -1;
    Signal<int> _sceneLoaded;

    std::map<std::type_index, std::unique_ptr<EngineService>> _services;
    std::vector<EngineService*> _serviceOrder;
    std::vector<std::string> _layerNames;

    Engine* _previous = nullptr;
};

}  // namespace horde
