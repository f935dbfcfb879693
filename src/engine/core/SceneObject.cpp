/*
 * Keeps the scene tree consistent while objects are built, switched on and off, moved and
 * destroyed. Each object is owned through a unique_ptr, by its parent's child list or by the
 * engine when it is a root, so moving one means handing that pointer over. Activity is cached per
 * object and pushed down the tree whenever a flag or a parent changes.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace horde {

SceneObject::SceneObject(Engine& engine, std::string name)
    : _engine(&engine), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() {
    _lifetime.End();
    // Children first, then our own components, so nothing outlives what it may point at.
    _children.clear();
    // All lifetimes end before the first component is destroyed, so a Ref to a sibling already
    // reads empty in any component's destructor.
    for (auto& c : _components) c->_lifetime.End();
    _components.clear();
}

SceneObject* SceneObject::parentObject() const {
    return _transform.parent() ? &_transform.parent()->sceneObject() : nullptr;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->_object = this;
    _components.push_back(std::move(component));
    // The engine is told last, when the component already knows its object and is in the list.
    _engine->OnComponentAdded(c);
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    SceneObject* p = parentObject();
    // Under an inactive parent only the own flag changes; the object stays inactive until the
    // parent is activated.
    RefreshActive(p ? p->_activeInHierarchy : true);
}

void SceneObject::RefreshActive(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // Children depend on this object only through the cached value, so an unchanged value ends the
    // walk here.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    if (now) {
        // Indexing tolerates components being added during the callback, where a growing vector
        // would invalidate iterators.
        for (std::size_t i = 0; i < _components.size(); ++i) _engine->OnComponentActivated(_components[i].get());
    } else {
        for (auto& c : _components) {
            c->StopAllRoutines();
            c->SetLive(false);
        }
    }
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActive(now);
}

int SceneObject::SendMessage(std::string_view message, const MessageArg& arg) {
    int handled = 0;
    for (std::size_t i = 0; i < _components.size(); ++i) {
        if (_components[i]->HandleMessage(message, arg)) ++handled;
    }
    return handled;
}

// Hands ownership to the caller, who must store the pointer in another list: dropping it destroys
// the object.
std::unique_ptr<SceneObject> SceneObject::DetachFromParent() {
    if (SceneObject* p = parentObject()) {
        auto& siblings = p->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [this](auto& c) { return c.get() == this; });
        std::unique_ptr<SceneObject> self = std::move(*it);
        siblings.erase(it);
        _transform._parent = nullptr;
        return self;
    }
    return _engine->DetachRoot(this);
}

void SceneObject::Reparent(Transform* newParent, bool keepWorld) {
    if (newParent == _transform.parent()) return;
    assert(!(newParent && newParent->IsChildOf(&_transform)) && "SetParent would make an object its own ancestor");
    // World values derive from the old parent, so they are read before detaching.
    const glm::vec3 worldPos = _transform.position();
    const glm::quat worldRot = _transform.rotation();
    const glm::vec3 worldScale = _transform.lossyScale();

    std::unique_ptr<SceneObject> self = DetachFromParent();
    if (newParent) {
        _transform._parent = newParent;
        newParent->sceneObject()._children.push_back(std::move(self));
    } else {
        _engine->AdoptRoot(std::move(self));
    }
    if (keepWorld) {
        _transform.SetPosition(worldPos);
        _transform.SetRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.f);
        // The local scale is what the new parent must multiply: world 6 under a parent of 2 gives
        // 3.
        _transform.SetLocalScale(worldScale / parentScale);
    } else {
        _transform._dirty = false;
        _transform.MarkDirty();
    }
    // This is the new parent by now, and its activity may differ from the old one's.
    SceneObject* p = parentObject();
    RefreshActive(p ? p->_activeInHierarchy : true);
}

std::size_t SceneObject::siblingIndex() const {
    const auto& list = parentObject() ? parentObject()->_children : _engine->RootsOf(this);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

void SceneObject::SetSiblingIndex(std::size_t index) {
    SceneObject* p = parentObject();
    if (!p) return;
    auto& list = p->_children;
    auto it = std::find_if(list.begin(), list.end(), [this](auto& c) { return c.get() == this; });
    std::unique_ptr<SceneObject> self = std::move(*it);
    list.erase(it);
    // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C, and
    // anything above 2 puts it last.
    index = std::min(index, list.size());
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

}  // namespace horde
