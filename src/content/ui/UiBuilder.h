#pragma once

#include <string>

#include <glm/glm.hpp>

namespace horde {

class Button;
class Canvas;
class Engine;
class FadingGroup;
class Image;
class SceneObject;
class TextLabel;
class Transform;

/// Short hands for laying out screens in code, the way a studio's layout tool would: every
/// element is a child object with a rectangle and one widget.
class UiBuilder {
public:
    static constexpr glm::vec2 TopLeft{0.f, 0.f};
    static constexpr glm::vec2 Top{0.5f, 0.f};
    static constexpr glm::vec2 TopRight{1.f, 0.f};
    static constexpr glm::vec2 Center{0.5f, 0.5f};
    static constexpr glm::vec2 BottomLeft{0.f, 1.f};
    static constexpr glm::vec2 Bottom{0.5f, 1.f};
    static constexpr glm::vec2 BottomRight{1.f, 1.f};

    /// The look every screen shares: dark translucent panels, a blood-red accent, grey for the
    /// quieter buttons.
    static constexpr glm::vec4 PanelColor{0.08f, 0.09f, 0.12f, 0.85f};
    static constexpr glm::vec4 AccentColor{0.78f, 0.12f, 0.1f, 1.f};
    static constexpr glm::vec4 QuietColor{0.3f, 0.32f, 0.36f, 1.f};

    /// A section of the main scene: an object named `name` at the root that carries the screen's
    /// controller, with a canvas under it that is the screen's root (active when `visible`).
    static Canvas& MakeSection(Engine& engine, const std::string& name, int sortingOrder, bool visible);
    /// A screen-space canvas at the root of the scene (or under `parent`).
    static Canvas& MakeCanvas(Engine& engine, const std::string& name, int sortingOrder, Transform* parent = nullptr);
    /// An empty element stretched over its parent.
    static SceneObject& Panel(SceneObject& parent, const std::string& name);
    /// An element of `size` whose `anchor` point sits at `position` from the same point of the parent.
    static SceneObject& Element(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size);
    static Image& AddImage(SceneObject& obj, glm::vec4 color, const std::string& sprite = {});
    static TextLabel& AddText(SceneObject& obj, const std::string& text, float fontSize,
                              glm::vec4 color = glm::vec4(1.f));
    static FadingGroup& AddGroup(SceneObject& obj, float alpha = 1.f);
    /// A button with a background image and a centred caption.
    static Button& MakeButton(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, const std::string& caption, glm::vec4 color);
};

}  // namespace horde
