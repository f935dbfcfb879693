/*
 * Builds the matchmaking screen as one object tree: a 3D line-up with its own camera and light,
 * and a 2D overlay with two texts and a loading bar. Build makes the controller first, then two
 * helpers hang their objects under its root and store what the controller will drive in its
 * fields. Hiding the root is the last step, so the screen stays unseen until that root is
 * activated.
 */
#include "content/scenes/MatchmakingSection.h"

#include <memory>
#include <string>

#include "content/creatures/CreatureParts.h"
#include "content/creatures/LobbyAnimations.h"
#include "content/ui/UiBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "game/data/Constant.h"
#include "game/flow/GlobalManager.h"
#include "game/flow/LoadingPlayerController.h"
#include "game/flow/LoadingSceneController.h"
#include "game/ui/QuitGameWindow.h"
#include "game/util/TransformExtension.h"

namespace horde {

namespace {
// The line-up: ten slots 1.6 m apart on a shallow arc whose ends come towards the camera, so
// the row reads as a gathering rather than a queue.
constexpr float SlotSpacing = 1.6f;
// The pull grows with the square of the distance from the centre: with ten slots the outermost, at
// x = 7.2 either way, come 0.035 * 51.84 = 1.81 m nearer, the middle two, at 0.8, just 0.02 m.
constexpr float ArcDepth = 0.035f;  // metres towards the camera per square metre off centre

std::shared_ptr<Material> Paint(const char* shader, glm::vec4 color) {
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", color);
    return m;
}

// Position and scale are local to the parent, so a prop under a slot turns with it. The renderer
// is returned so the caller can adjust the object further, as the arrow's flip does.
MeshRenderer& Prop(SceneObject& parent, const std::string& name, const char* mesh, glm::vec3 at, glm::vec3 scale,
                   std::shared_ptr<Material> material) {
    SceneObject& obj = parent.engine().CreateObject(name, &parent.transform());
    obj.transform().SetLocalPosition(at);
    obj.transform().SetLocalScale(scale);
    MeshRenderer& r = obj.AddComponent<MeshRenderer>();
    r.mesh = mesh;
    r.castShadows = false;
    r.sharedMaterials = {std::move(material)};
    return r;
}

/// The grey stand-in a slot shows until its team's boss model replaces it.
CreatureParts::Look PlaceholderLook() {
    CreatureParts::Look look;
    look.skin = glm::vec4(0.55f, 0.6f, 0.55f, 1.f);
    look.shirt = glm::vec4(0.35f, 0.35f, 0.38f, 1.f);
    look.legs = glm::vec4(0.22f, 0.22f, 0.25f, 1.f);
    look.height = 1.15f;
    look.girth = 1.2f;
    return look;
}

// Fills screen._loadingPlayers and hands each slot the objects it drives. The layer pass at the
// end must follow the last object created: one added later would need the layer set by hand to be
// seen.
void BuildStage(Engine& engine, SceneObject& root, LoadingSceneController& screen) {
    SceneObject& stage = engine.CreateObject("Stage", &root.transform());

    SceneObject& cameraObj = engine.CreateObject("LineUpCamera", &stage.transform());
    cameraObj.transform().SetLocalPosition({0.f, 2.3f, -10.5f});
    cameraObj.transform().SetLocalEulerAngles({6.f, 0.f, 0.f});
    Camera& camera = cameraObj.AddComponent<Camera>();
    camera.fieldOfView = 50.f;
    camera.clearFlags = Camera::ClearFlags::SolidColor;
    camera.backgroundColor = glm::vec4(0.05f, 0.05f, 0.07f, 1.f);

    SceneObject& sun = engine.CreateObject("Light", &stage.transform());
    sun.transform().SetLocalEulerAngles({40.f, 20.f, 0.f});
    Light& light = sun.AddComponent<Light>();
    light.type = Light::Type::Directional;
    light.intensity = 1.1f;

    Prop(stage, "Floor", "Box", {0.f, -0.05f, 0.f}, {40.f, 0.1f, 40.f},
         Paint("Standard", glm::vec4(0.16f, 0.15f, 0.15f, 1.f)));

    // Emptied first so that index i holds team i + 1, the order the loop appends in.
    screen._loadingPlayers.clear();
    const int n = Constant::NumberOfPlayers;
    for (int i = 0; i < n; ++i) {
        const int team = i + 1;
        // Centres the row on x = 0 whatever the number of players: with ten, i = 0 gives (0 - 4.5)
        // * 1.6 = -7.2 and i = 9 gives 7.2. The half is taken in floats, since an integer 9 / 2
        // would shift the row by 0.8 m.
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(n - 1)) * SlotSpacing;
        SceneObject& slotObj = engine.CreateObject("Slot" + std::to_string(team), &stage.transform());
        slotObj.transform().SetLocalPosition({x, 0.f, 1.f - ArcDepth * x * x});
        slotObj.transform().SetLocalEulerAngles({0.f, 180.f, 0.f});  // facing the camera
        LoadingPlayerController& slot = slotObj.AddComponent<LoadingPlayerController>();
        slot._animatorController = LobbyAnimations::Matchmaking();

        // Each slot stands on a disc of its team's colour.
        Prop(slotObj, "TeamDisc", "Cylinder", {0.f, 0.01f, 0.f}, {1.3f, 0.02f, 1.3f},
             Paint("Unlit", GlobalManager::GetTeamColor(team, false)));

        SceneObject& modelRoot = engine.CreateObject("ModelRoot", &slotObj.transform());
        slot._trfModelRoot = &modelRoot;
        SceneObject& placeholder = CreatureParts::Model(modelRoot, slotObj, true, PlaceholderLook(), nullptr);
        // The voice sits on the placeholder, not on the slot, so code that swaps the model has to
        // leave _audioSourceCurrentChar pointing at a live source.
        AudioSource& voice = CreatureParts::Voice(placeholder);
        voice.SetVolume(LoadingPlayerController::VoiceVolume);
        voice.minDistance = LoadingPlayerController::VoiceMinDistance;
        voice.maxDistance = LoadingPlayerController::VoiceMaxDistance;
        slot._audioSourceCurrentChar = &voice;

        // The player's marker: a white ring round the disc and an arrow over the head.
        SceneObject& sign = engine.CreateObject("MainCharSign", &slotObj.transform());
        // A wider cylinder than the disc, 1.65 against 1.3, and set lower. The disc hides its
        // middle and leaves a white rim; at equal heights the two tops would flicker through each
        // other.
        Prop(sign, "Ring", "Cylinder", {0.f, 0.005f, 0.f}, {1.65f, 0.01f, 1.65f}, Paint("Unlit", glm::vec4(1.f)));
        MeshRenderer& arrow =
            Prop(sign, "Arrow", "Cone", {0.f, 2.75f, 0.f}, {0.35f, 0.4f, 0.35f}, Paint("Unlit", glm::vec4(1.f)));
        arrow.transform().SetLocalEulerAngles({180.f, 0.f, 0.f});  // pointing down at the boss
        sign.SetActive(false);
        slot._objMainCharSign = &sign;

        screen._loadingPlayers.emplace_back(&slot);
    }
    // A layer of its own, so the line-up camera sees the slots alone whatever else is shown.
    const int layer = engine.NameToLayer("Matchmaking");
    // Runs after the loop so that the slots' children are reached too. The mask below is then a
    // single bit, which drops whatever lies outside this layer from the line-up camera.
    TransformExtension::SetLayerRecursively(stage.transform(), layer);
    camera.cullingMask = 1u << static_cast<unsigned>(layer);
}

void BuildOverlay(Engine& engine, SceneObject& root, LoadingSceneController& screen) {
    SceneObject& ui = UiBuilder::MakeCanvas(engine, "Canvas", 20, &root.transform()).sceneObject();

    SceneObject& statusBand =
        UiBuilder::Element(ui, "StatusBand", UiBuilder::Top, glm::vec2(0.f, 28.f), glm::vec2(820.f, 76.f));
    UiBuilder::AddImage(statusBand, UiBuilder::PanelColor).raycastTarget = false;
    SceneObject& status = UiBuilder::Panel(statusBand, "Progress");
    TextLabel& progress = UiBuilder::AddText(status, "", 40.f);
    progress.bold = true;
    screen._lblProgress = &progress;

    // Vertical offsets grow downwards, so a negative one lifts an element off the bottom edge:
    // this text sits 96 units up, clear of the bar, which starts at 48 and is 28 high.
    SceneObject& inform =
        UiBuilder::Element(ui, "Inform", UiBuilder::Bottom, glm::vec2(0.f, -96.f), glm::vec2(900.f, 48.f));
    screen._lblInform = &UiBuilder::AddText(inform, "", 30.f);

    SceneObject& bar =
        UiBuilder::Element(ui, "LoadingBar", UiBuilder::Bottom, glm::vec2(0.f, -48.f), glm::vec2(900.f, 28.f));
    UiBuilder::AddImage(bar, glm::vec4(0.f, 0.f, 0.f, 0.7f)).raycastTarget = false;
    SceneObject& fillObj = UiBuilder::Panel(bar, "Fill");
    Image& fill = UiBuilder::AddImage(fillObj, UiBuilder::AccentColor);
    fill.fillMethod = Image::FillMethod::Horizontal;
    fill.raycastTarget = false;
    fill.SetFillAmount(0.f);
    screen._sldLoadingBar = &fill;
}
}  // namespace

void MatchmakingSection::Build(Engine& engine, QuitGameWindow& quitDialog) {
    SceneObject& holder = engine.CreateObject("Matchmaking");
    LoadingSceneController& screen = holder.AddComponent<LoadingSceneController>();
    screen._quitGameWindow = &quitDialog;
    // The root holds the 3D line-up as well as the overlay, so hiding the screen also stops its
    // camera from drawing over the next one.
    SceneObject& root = engine.CreateObject("Root", &holder.transform());
    // The controller lives on the holder above the root, so hiding the root does not switch the
    // controller off with it.
    screen._objRoot = &root;
    BuildStage(engine, root, screen);
    BuildOverlay(engine, root, screen);
    root.SetActive(false);
}

}  // namespace horde
