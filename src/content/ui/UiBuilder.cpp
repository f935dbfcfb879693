/*
 * Builds screen hierarchies in code: the helpers create a named scene object, attach one component
 * and return a reference for further setup. Panel and Element take both the engine and the layer
 * from the parent, so the UI layer that MakeCanvas sets passes down through what is built under
 * it. Build from the top down for that reason: canvas first, then panels and elements, then the
 * images, texts and groups added onto them.
 */
#include "content/ui/UiBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace horde {

Canvas& UiBuilder::MakeCanvas(Engine& engine, const std::string& name, int sortingOrder, Transform* parent) {
    SceneObject& obj = engine.CreateObject(name, parent);
    obj.SetLayer(engine.NameToLayer("UI"));
    Canvas& canvas = obj.AddComponent<Canvas>();
    canvas.sortingOrder = sortingOrder;
    return canvas;
}

// Visibility is applied to the canvas child alone, so hiding the screen leaves the holder object
// active. The return value is the canvas; the holder is its parent.
Canvas& UiBuilder::MakeSection(Engine& engine, const std::string& name, int sortingOrder, bool visible) {
    SceneObject& holder = engine.CreateObject(name);
    Canvas& canvas = MakeCanvas(engine, "Canvas", sortingOrder, &holder.transform());
    canvas.sceneObject().SetActive(visible);
    return canvas;
}

SceneObject& UiBuilder::Panel(SceneObject& parent, const std::string& name) {
    SceneObject& obj = parent.engine().CreateObject(name, &parent.transform());
    obj.SetLayer(parent.layer());
    obj.AddComponent<RectTransform>().Stretch();
    return obj;
}

SceneObject& UiBuilder::Element(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                glm::vec2 size) {
    SceneObject& obj = parent.engine().CreateObject(name, &parent.transform());
    obj.SetLayer(parent.layer());
    // The anchor is passed twice, once for the parent and once for the element itself. With
    // BottomRight and position {0, 0} the two bottom right corners meet, whatever the size.
    obj.AddComponent<RectTransform>().Place(anchor, anchor, position, size);
    return obj;
}

Image& UiBuilder::AddImage(SceneObject& obj, glm::vec4 color, const std::string& sprite) {
    Image& image = obj.AddComponent<Image>();
    image.color = color;
    image.sprite = sprite;
    return image;
}

TextLabel& UiBuilder::AddText(SceneObject& obj, const std::string& text, float fontSize, glm::vec4 color) {
    TextLabel& label = obj.AddComponent<TextLabel>();
    label.SetText(text);
    label.fontSize = fontSize;
    label.color = color;
    return label;
}

FadingGroup& UiBuilder::AddGroup(SceneObject& obj, float alpha) {
    FadingGroup& group = obj.AddComponent<FadingGroup>();
    group.SetAlpha(alpha);
    return group;
}

Button& UiBuilder::MakeButton(SceneObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 position,
                              glm::vec2 size, const std::string& caption, glm::vec4 color) {
    SceneObject& obj = Element(parent, name, anchor, position, size);
    AddImage(obj, color, "UI/Button");
    Button& button = obj.AddComponent<Button>();
    // An empty caption creates no child object at all, so code that looks for "Caption" must allow
    // for its absence.
    if (!caption.empty()) {
        SceneObject& label = Panel(obj, "Caption");
        AddText(label, caption, 30.f);
    }
    return button;
}

}  // namespace horde
