#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/core/Component.h"

namespace horde {

class Animator;
class AnimationSystem;

/// Hears the states of one Animator being entered and left. A state "carries" a behaviour in the
/// game's sense when it has a mark: behaviours hear every state and read `state.mark`.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const StateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
    virtual void OnStateExit(Animator& animator, const StateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
};

/// The component that plays an animation controller on its scene object. The AnimationSystem
/// advances it once a frame after routines; clip events become SendMessage calls on this object
/// (with the event's argument), and state enters and exits go to its state behaviours.
///
/// Disabling the component (or deactivating its object) freezes it where it is; enabling it
/// again carries on from there. Rebind when a fresh start is wanted.
class Animator : public Component, private AnimStateListener {
public:
    Animator();
    explicit Animator(std::shared_ptr<const AnimationControllerAsset> asset);
    ~Animator() override;

    /// Swapping starts afresh on the new controller; giving the one already played does nothing.
    void SetAsset(std::shared_ptr<const AnimationControllerAsset> asset) { _controller.SetAsset(std::move(asset)); }
    const std::shared_ptr<const AnimationControllerAsset>& asset() const { return _controller.asset(); }
    void Rebind() { _controller.Rebind(); }
    /// Takes effect at this frame's animation stage (see AnimationController::Play).
    bool Play(std::string_view stateName, int layer = 0) { return _controller.Play(stateName, layer); }

    bool SetFloat(AnimParamId id, float v) { return _controller.SetFloat(id, v); }
    bool SetFloat(std::string_view name, float v) { return _controller.SetFloat(name, v); }
    bool SetBool(AnimParamId id, bool v) { return _controller.SetBool(id, v); }
    bool SetBool(std::string_view name, bool v) { return _controller.SetBool(name, v); }
    bool SetTrigger(AnimParamId id) { return _controller.SetTrigger(id); }
    bool SetTrigger(std::string_view name) { return _controller.SetTrigger(name); }
    bool ResetTrigger(AnimParamId id) { return _controller.ResetTrigger(id); }
    bool ResetTrigger(std::string_view name) { return _controller.ResetTrigger(name); }
    float GetFloat(AnimParamId id) const { return _controller.GetFloat(id); }
    float GetFloat(std::string_view name) const { return _controller.GetFloat(name); }
    bool GetBool(AnimParamId id) const { return _controller.GetBool(id); }
    bool GetBool(std::string_view name) const { return _controller.GetBool(name); }
    bool HasParameter(AnimParamId id) const { return _controller.HasParameter(id); }

    int layerCount() const { return _controller.layerCount(); }
    StateInfo currentState(int layer = 0) const { return _controller.currentState(layer); }

    /// Behaviours are owned by this Animator and told in the order they were added.
    template <typename T, typename... A>
    T& AddStateBehaviour(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        _behaviours.push_back(std::move(owned));
        return ref;
    }
    template <typename T>
    T* GetStateBehaviour() const {
        for (const auto& b : _behaviours) {
            if (auto* t = dynamic_cast<T*>(b.get())) return t;
        }
        return nullptr;
    }

    /// The plain controller underneath, for inspection.
    const AnimationController& controller() const { return _controller; }

    void Awake() override;
    void OnEnable() override;

private:
    friend class AnimationSystem;

    void OnStateEnter(const StateInfo& state, int layer) override;
    void OnStateExit(const StateInfo& state, int layer) override;

    AnimationController _controller;
    std::vector<std::unique_ptr<StateBehaviour>> _behaviours;
    Engine* _engine = nullptr;
    AnimationSystem* _system = nullptr;
    std::size_t _slot = 0;                  ///< index in the system's list
    std::uint64_t _enabledDuringStage = 0;  ///< stage number in which it became enabled, or 0
};

}  // namespace horde
