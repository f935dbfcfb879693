/*
 * Runs the real lobby without a display and checks the window where a player browses the bosses.
 * The fixture boots a game, swaps in test click sounds and keeps the window, the boss list and the
 * width of one list item at hand. Tests move the focus by button, swipe, direct call or a hand-set
 * list offset, step frames, then read back the list, camera, models and shared save data. The list
 * position grows negative as the index rises, so it is divided by the item width to compare it
 * with boss indices.
 */
#include "game/lobby/CharacterWindow.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/creatures/LobbyAnimations.h"
#include "content/scenes/CharacterWindowSection.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavTestFiles.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/FadingGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/TextLabel.h"
#include "game/audio/SoundManager.h"
#include "game/data/CreatureMasterData.h"
#include "game/data/DataManager.h"
#include "game/lobby/CharacterInfoGroupController.h"
#include "game/lobby/TitleSceneController.h"
#include "support/ShellWorld.h"
#include "support/TableSwap.h"

namespace horde {
namespace {

/// Remembers the name of every clip started, so tests can tell which effects played.
class RecordingAudio final : public AudioBackend {
public:
    // Keeps a reference, so the vector must outlive the backend and with it the world whose audio
    // system owns it.
    explicit RecordingAudio(std::vector<std::string>& started) : _started(started) {}
    // Claiming no device does not stop voices from being started here; the click counts rely on
    // that.
    bool hasDevice() const override { return false; }
    void StartVoice(std::uint64_t, const AudioClipPtr& clip, double, const VoiceParams&) override {
        if (clip) _started.push_back(clip->name());
    }
    void UpdateVoice(std::uint64_t, double, const VoiceParams&) override {}
    void StopVoice(std::uint64_t) override {}

private:
    std::vector<std::string>& _started;
};

// Parents count too: an active object under an inactive one is not shown. An unset reference also
// gives false.
bool Shown(const Ref<SceneObject>& obj) { return obj && obj->activeInHierarchy(); }

/// The real lobby, headless, with the character window the main scene builds.
class CharacterWindowTest : public testing::Test {
protected:
    void SetUp() override { Boot(); }
    /// A fresh game; table tests boot one per row.
    void Boot() {
        // The assignment further down would build the new world before destroying the old one;
        // resetting first keeps two games from being alive together.
        world.reset();
        sounds.clear();
        world = std::make_unique<test::ShellWorld>();
        UseClickSounds();
        bosses = CreatureMasterData::GetZombieBosses();
        ASSERT_GE(bosses.size(), 4u) << "the shipped table has enough bosses to browse";
        ASSERT_NE(TitleSceneController::instance(), nullptr);
        window = TitleSceneController::instance()->_charWindow.get();
        ASSERT_NE(window, nullptr) << "the main scene gives the lobby its character window";
        // One item's width is the unit that turns list positions into boss indices and swipes into
        // pixels.
        width = window->itemWidth();
        ASSERT_GT(width, 0.f);
    }
    void TearDown() override { world.reset(); }

    /// The shipped folder has no sounds (they are generated at build time), so the two clicks
    /// come from a folder of the test's own, heard by a fresh sound manager that has not yet
    /// given up on them.
    void UseClickSounds() {
        // On a second Boot this replaces the previous folder, which is why the old world has to be
        // gone by now.
        files = std::make_unique<test::TempResources>();
        files->WriteWav("SoundFX/Click (6).wav", 1000, 100);
        files->WriteWav("SoundFX/Click (2).wav", 1000, 100);
        // SetRoot replaces the whole resource root, so the master tables must be reachable from
        // the temporary folder as well.
        std::filesystem::create_directory_symlink(std::filesystem::path(HORDE_TEST_RESOURCES) / "JsonData",
                                                  std::filesystem::path(files->root()) / "JsonData");
        world->engine.resources().SetRoot(files->root());
        // Destruction completes at the end of a frame, so a step must pass before the replacement
        // is created, or both managers would exist together.
        world->engine.Destroy(world->engine.FindObject("SoundManager"));
        world->Step();
        world->engine.CreateObject("SoundManager").AddComponent<SoundManager>();
        world->engine.Service<AudioSystem>().SetBackend(std::make_unique<RecordingAudio>(sounds));
    }
    /// Opens with boss `selected` chosen and lets the fade-in finish.
    void Open(std::size_t selected) {
        DataManager::commonData().selectedBossId = bosses[selected]->id;
        window->Show(nullptr);
        // The fade takes half a second; the extra frame keeps rounding in the step count from
        // leaving it just short.
        world->StepSeconds(0.5 + test::ShellWorld::FrameTime);
        ASSERT_TRUE(window->isShowing());
    }
    /// Steps until the list stops moving, up to `seconds`.
    void Settle(double seconds = 6.0) {
        // Rest means two successive frames with exactly the same position. Running out of time
        // returns quietly, so callers check the final position themselves.
        float last = window->listPosition();
        for (int i = 0; i < static_cast<int>(seconds / test::ShellWorld::FrameTime); ++i) {
            world->Step();
            if (window->listPosition() == last) return;
            last = window->listPosition();
        }
    }
    void PressBack() {
        world->engine.input().QueueKey("escape", true);
        world->Step();
        // The release is only queued here and is handled by whichever step comes next.
        world->engine.input().QueueKey("escape", false);
    }
    int Count(const std::string& clip) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), clip));
    }
    // The index must be in range and its slot filled, since neither is checked.
    Animator* AnimatorAt(int i) const { return window->displayData()[static_cast<std::size_t>(i)]->animator.get(); }
    // The content slides left as the index rises, hence the sign. With a width of 200, a position
    // of -300 gives 1.5, halfway between bosses 1 and 2.
    float ListIndex() const { return -window->listPosition() / width; }

    // Declared before the world, so it is destroyed after the audio backend that writes into it.
    std::vector<std::string> sounds;
    std::unique_ptr<test::TempResources> files;
    test::TableSwap<CreatureMasterData> table;  // one test loads its own; before the world, which outlives it
    std::unique_ptr<test::ShellWorld> world;
    std::vector<const CreatureData*> bosses;
    // Owned by the world and looked up again on each Boot; it dangles once the world is reset.
    CharacterWindow* window = nullptr;
    float width = 0.f;
};

// Calls Show directly instead of Open, because Open steps frames and would hide a list that glides
// into place.
TEST_F(CharacterWindowTest, OpensOnTheSelectedBossAlreadyInPlaceWithTheMarkShown) {
    DataManager::commonData().selectedBossId = bosses[2]->id;
    window->Show(nullptr);
    // No frame has run: the list and the camera must already be there, not gliding towards it.
    EXPECT_EQ(window->currentIndex(), 2);
    EXPECT_NEAR(window->listPosition(), -2.f * width, 1e-3f);
    EXPECT_TRUE(Shown(window->_objSelected));
    EXPECT_FALSE(Shown(window->_objBtnSelect));
    EXPECT_EQ(window->_lblName->text(), bosses[2]->name);
    // Compares pointers: the info panel holds the very record of the master table, not a copy with
    // equal fields.
    EXPECT_EQ(window->_infoGroup->data(), bosses[2]);
    EXPECT_TRUE(Shown(window->_objRenderGroup));
    EXPECT_TRUE(Shown(window->_trfModelRoot));
    EXPECT_EQ(window->_scrollList->content.get(), window->_rctCharScrollViewRoot.get());

    // Long enough for a glide of more than one item to show, had the window opened off its target.
    world->StepSeconds(1.5);
    EXPECT_NEAR(window->listPosition(), -2.f * width, 0.05f) << "nothing to glide to";
    EXPECT_EQ(window->currentIndex(), 2);
}

// Focuses several bosses in turn without stepping a frame, so FocusAtIndex alone must have placed
// the models, tints and camera.
TEST_F(CharacterWindowTest, TheRowHoldsEveryBossOnItsOwnLayerAndTheCameraFramesTheFocusedOne) {
    Open(0);
    const int layer = world->engine.NameToLayer(CharacterWindow::RenderLayer);
    ASSERT_EQ(window->displayData().size(), bosses.size());
    for (std::size_t i = 0; i < bosses.size(); ++i) {
        const auto& slot = window->displayData()[i];
        ASSERT_TRUE(slot.has_value()) << "every shipped boss has a model";
        // Slots follow the order of the boss table, which lets one index serve the table, the row
        // and the list.
        EXPECT_EQ(slot->data, bosses[i]);
        EXPECT_EQ(slot->model->layer(), layer);
        EXPECT_EQ(slot->model->transform().parent(), &window->_trfModelRoot->transform());
        ASSERT_NE(slot->animator.get(), nullptr);
        EXPECT_EQ(slot->animator->asset(), LobbyAnimations::Showcase());
    }
    const Camera* camera = window->_trfRenderCam->GetComponent<Camera>();
    ASSERT_NE(camera, nullptr);
    // The mask has one bit per layer: layer 8, for example, would give 256. Equality rules out
    // further layers.
    EXPECT_EQ(camera->cullingMask, 1u << layer) << "the render camera sees the row and nothing else";

    // Covers both ends and some of the middle. With exactly four bosses the last entry repeats
    // index 3.
    for (int i : {0, 1, 3, static_cast<int>(bosses.size()) - 1}) {
        window->FocusAtIndex(i);
        const auto& slot = window->displayData()[static_cast<std::size_t>(i)];
        const Transform& model = slot->model->transform();
        // The camera moves half a unit per boss, so boss 3 puts it at 1.5.
        EXPECT_NEAR(window->_trfRenderCam->transform().localPosition().x, 0.5f * static_cast<float>(i), 1e-4f);
        // Local x values cannot be compared: the camera's is 0.5 * i, while a model's is -0.5 * i
        // under its own root. World positions show that the two meet.
        EXPECT_NEAR(window->_trfRenderCam->transform().position().x, model.position().x, 1e-3f)
            << "the camera stands in front of boss " << i;
        EXPECT_NEAR(model.localScale().x, 0.8f, 1e-4f);
        EXPECT_NEAR(model.localPosition().y, 0.f, 1e-4f);
        EXPECT_EQ(slot->material->GetColor("_ColorTint"), glm::vec4(1.f));
        // The last boss has no right-hand neighbour to compare with.
        if (i + 1 < static_cast<int>(bosses.size())) {
            const auto& next = window->displayData()[static_cast<std::size_t>(i) + 1];
            EXPECT_NEAR(next->model->transform().localScale().x, 0.4f, 1e-4f)
                << "a neighbour at d = 1 is in the far row";
            EXPECT_EQ(next->material->GetColor("_ColorTint"), glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
            const glm::vec3 eye = window->_trfRenderCam->transform().position();
            EXPECT_GT(glm::distance(eye, next->model->transform().position()), glm::distance(eye, model.position()))
                << "the far row stands behind the focused boss";
        }
    }
}

TEST_F(CharacterWindowTest, HalfwayBetweenTwoBossesBothStandHalfRaised) {
    Open(1);
    // The press gets a frame of its own, so the drag is measured from this point and not from
    // where the pointer ends up.
    world->engine.input().QueuePointer({1100.f, 370.f}, true);
    world->Step();
    world->engine.input().QueuePointerMove({1100.f - 0.5f * width, 370.f});
    world->Step();
    ASSERT_NEAR(ListIndex(), 1.5f, 1e-4f) << "the list follows the finger, no snapping while it is down";
    EXPECT_EQ(window->currentIndex(), 2) << "1.5 rounds to the even neighbour";
    for (int i : {1, 2}) {
        const Transform& t = window->displayData()[static_cast<std::size_t>(i)]->model->transform();
        EXPECT_NEAR(t.localScale().x, 0.6f, 1e-4f) << "boss " << i;
        EXPECT_NEAR(t.localPosition().y, 0.2f, 1e-4f) << "boss " << i;
        EXPECT_NEAR(t.localPosition().z, -0.5f, 1e-4f) << "boss " << i;
        // The row extends towards negative x, opposite to the camera's local direction.
        EXPECT_NEAR(t.localPosition().x, -0.5f * static_cast<float>(i), 1e-4f) << "boss " << i;
    }
    EXPECT_EQ(window->displayData()[2]->material->GetColor("_ColorTint"), glm::vec4(1.f)) << "the focused one is lit";
    EXPECT_EQ(window->displayData()[1]->material->GetColor("_ColorTint"), glm::vec4(0.5f, 0.5f, 0.5f, 1.f));
    world->engine.input().QueuePointer({1100.f - 0.5f * width, 370.f}, false);
    world->Step();
}

// Each row drags, holds, releases and then follows the glide frame by frame, checking the target,
// the speed limit, the direction and the final rest.
TEST_F(CharacterWindowTest, AReleasedSwipeRoundsToTheNearerBossAndGlidesThereAtOneItemPerSecond) {
    struct Case {
        std::size_t from;
        float items;  // swiped to the left, in list items
        int to;
        const char* why;
    };
    // The target is the start plus the swipe, rounded: 1 + 0.4 = 1.4 gives 1, 1 + 1.3 = 2.3 gives
    // 2, and 3 - 2.8 = 0.2 gives 0.
    const Case cases[] = {
        {1, 0.4f, 1, "short of the half: back to where it was"},
        {1, 0.7f, 2, "past the half: on to the next"},
        {2, -0.6f, 1, "the other way"},
        {1, 1.3f, 2, "a long swipe passes a boss"},
        {3, -2.8f, 0, "all the way back to the first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Boot();
        Open(c.from);
        const float startX = 1100.f;
        // Dragging left raises the index, so a positive count lowers x. The row with -0.6 ends to
        // the right of 1100.
        const float endX = startX - c.items * width;
        world->engine.input().QueuePointer({startX, 370.f}, true);
        world->Step();
        world->engine.input().QueuePointerMove({endX, 370.f});
        world->Step();
        world->Step();  // held still, so the release throws nothing
        const float released = ListIndex();
        EXPECT_NEAR(released, static_cast<float>(c.from) + c.items, 1e-3f) << c.why;
        world->engine.input().QueuePointer({endX, 370.f}, false);
        world->Step();
        EXPECT_EQ(window->currentIndex(), c.to) << c.why;

        // The glide: never more than one item width per second, always towards the boss.
        float previous = ListIndex();
        int frames = 0;
        // The tolerance is in list units, so the remaining items are multiplied by the width
        // first. The longest glide here is 0.4 of an item; the frame limit just ends the loop if
        // the list never arrives.
        while (std::abs(ListIndex() - static_cast<float>(c.to)) * width > CharacterWindow::SnapTolerance &&
               frames < 600) {
            world->Step();
            ++frames;
            const float step = std::abs(ListIndex() - previous);
            // At one item per second, the distance per frame in items equals the frame time in
            // seconds.
            ASSERT_LE(step, test::ShellWorld::FrameTime + 1e-4f) << c.why;
            // The distance left may never grow, which rules out overshooting or starting off in
            // the wrong direction.
            EXPECT_LE(std::abs(ListIndex() - static_cast<float>(c.to)),
                      std::abs(previous - static_cast<float>(c.to)) + 1e-6f)
                << c.why;
            previous = ListIndex();
        }
        const float distance = std::abs(static_cast<float>(c.from) + c.items - static_cast<float>(c.to));
        // A distance of 0.4 items needs about 0.4 s worth of frames. One is taken off because
        // counting starts after the release frame, which can already have moved the list.
        EXPECT_GE(frames, static_cast<int>(distance / test::ShellWorld::FrameTime) - 1)
            << c.why << ": it glides, it does not jump";
        // Further frames show that the list stays put and does not drift once it has snapped.
        world->Step(30);
        EXPECT_NEAR(window->listPosition(), -width * static_cast<float>(c.to), CharacterWindow::SnapTolerance) << c.why;
        EXPECT_EQ(window->currentIndex(), c.to) << c.why;
        EXPECT_NEAR(window->_trfRenderCam->transform().localPosition().x, 0.5f * ListIndex(), 1e-4f) << c.why;
    }
}

// Sets the content's offsets by hand and calls the scroll handler itself, so exact halves can be
// tested without a swipe or glide in between.
TEST_F(CharacterWindowTest, TheFocusFollowsTheRoundedListPositionWithHalvesGoingToTheEvenBoss) {
    Open(1);
    const float last = static_cast<float>(bosses.size() - 1);
    struct Case {
        float index;  // list position in items, set exactly
        int focus;
        const char* why;
    };
    const Case cases[] = {
        {1.4f, 1, "nearer to 1"},
        {1.6f, 2, "nearer to 2"},
        {2.5f, 2, "a half goes to the even 2, not up to 3"},
        {3.5f, 4, "a half goes to the even 4"},
        {0.5f, 0, "a half goes down to 0"},
        {-0.4f, 0, "a little before the first still rounds to it"},
        {-0.6f, 0, "before the first: no such boss, the focus stays"},
        {last + 0.6f, static_cast<int>(last), "past the last: the focus stays"},
    };
    RectTransform& content = *window->_rctCharScrollViewRoot;
    for (const Case& c : cases) {
        // Start from a focus other than the expected one, so that a pass proves the handler moved
        // it.
        window->FocusAtIndex(c.focus == 0 ? 1 : 0);
        // Beyond either end the rule is that the focus stays, so these rows must start on the end
        // boss itself.
        if (c.index < 0.f) window->FocusAtIndex(0);
        if (c.index > last) window->FocusAtIndex(static_cast<int>(last));
        // Both offsets shift by the same amount; changing the left one alone would stretch the
        // content.
        const float span = content.offsetMax.x - content.offsetMin.x;
        content.offsetMin.x = -c.index * width;
        content.offsetMax.x = content.offsetMin.x + span;
        // The argument is the same for each row, so the differing results must come from the
        // content's offset.
        window->OnScrollViewValueChanged(0.f);  // what the list tells after a move of its own
        EXPECT_EQ(window->currentIndex(), c.focus) << c.why;
        // The camera follows the raw index even where no boss exists: -0.6 puts it at -0.3 while
        // the focus remains on 0.
        EXPECT_NEAR(window->_trfRenderCam->transform().localPosition().x, 0.5f * c.index, 1e-4f) << c.why;
    }
}

// Reads the animators' "Selected" flag around the one-second mark, then moves on and checks that
// flag and timer both start over.
TEST_F(CharacterWindowTest, TheShowcaseStartsOnlyAfterASecondOfRestAndStopsWhenTheFocusMoves) {
    Open(1);
    window->BtnNext();
    world->StepSeconds(0.9);
    EXPECT_FALSE(AnimatorAt(2)->GetBool(std::string_view("Selected"))) << "0.9 s is not long enough";
    // 1.1 s since the button. The glide itself takes about a second, so the rest time counts from
    // the change of focus and not from the list's arrival.
    world->StepSeconds(0.2);
    EXPECT_TRUE(AnimatorAt(2)->GetBool(std::string_view("Selected")));
    for (int i : {0, 1, 3}) {
        EXPECT_FALSE(AnimatorAt(i)->GetBool(std::string_view("Selected"))) << "only the focused boss, not " << i;
    }

    window->BtnNext();
    world->Step();
    EXPECT_FALSE(AnimatorAt(2)->GetBool(std::string_view("Selected"))) << "drops on the first frame after the move";
    EXPECT_FALSE(AnimatorAt(3)->GetBool(std::string_view("Selected"))) << "the new focus has to rest first";
    // The timer restarted with the new focus: it holds less than a single frame.
    EXPECT_LT(window->indexStayTimeCount(), test::ShellWorld::FrameTime);
}

TEST_F(CharacterWindowTest, NextOnTheLastAndPreviousOnTheFirstDoNothingAndStaySilent) {
    const int last = static_cast<int>(bosses.size()) - 1;
    struct Case {
        int at;
        bool next;
        const char* why;
    };
    const Case cases[] = {{last, true, "next on the last boss"}, {0, false, "previous on the first boss"}};
    for (const Case& c : cases) {
        Boot();
        Open(static_cast<std::size_t>(c.at));
        // Opening may have made sounds of its own; from here on the record holds just the
        // button's.
        sounds.clear();
        c.next ? window->BtnNext() : window->BtnPrevious();
        EXPECT_EQ(window->currentIndex(), c.at) << c.why;
        EXPECT_TRUE(sounds.empty()) << c.why;
        world->StepSeconds(1.0);
        EXPECT_NEAR(window->listPosition(), -width * static_cast<float>(c.at), CharacterWindow::SnapTolerance) << c.why;
        EXPECT_TRUE(Shown(window->_objSelected)) << c.why;

        // The opposite button does move, with its click and the focus click.
        c.next ? window->BtnPrevious() : window->BtnNext();
        EXPECT_EQ(window->currentIndex(), c.at + (c.next ? -1 : 1)) << c.why;
        EXPECT_EQ(Count("Click (6)"), 1) << c.why;
        EXPECT_EQ(Count("Click (2)"), 1) << c.why;
    }
}

// While a button's glide runs, the rounded list position must not overrule the focus the button
// set.
TEST_F(CharacterWindowTest, NextDuringAGlideIsNotPulledBackByTheListItLeaves) {
    Open(0);
    window->BtnNext();
    // After 0.3 s the list stands near 0.3, which rounds to 0 although the focus is 1.
    world->StepSeconds(0.3);
    EXPECT_EQ(window->currentIndex(), 1) << "the list still rounds to boss 0, but the focus stays";
    EXPECT_GT(ListIndex(), 0.2f) << "gliding";
    EXPECT_LT(ListIndex(), 0.4f) << "at one item per second";
    // Pressed in mid-glide: the step is taken from the focus, 1 to 2, not from the list position,
    // which would give 1 again.
    window->BtnNext();
    EXPECT_EQ(window->currentIndex(), 2);
    Settle();
    EXPECT_EQ(window->currentIndex(), 2);
    EXPECT_NEAR(window->listPosition(), -2.f * width, CharacterWindow::SnapTolerance);
    EXPECT_EQ(window->_lblName->text(), bosses[2]->name);
    EXPECT_TRUE(Shown(window->_objBtnSelect));

    // Coming back past the halfway point the other way holds as well.
    window->BtnPrevious();
    // From 2 the list has come down to about 1.4, past the half, with the focus on 1 throughout.
    world->StepSeconds(0.6);
    EXPECT_EQ(window->currentIndex(), 1);
    Settle();
    EXPECT_NEAR(window->listPosition(), -width, CharacterWindow::SnapTolerance);
}

// Browsing only offers a boss; the stored selection changes when the select button is pressed, and
// listeners hear of it once.
TEST_F(CharacterWindowTest, FocusingAnyOtherBossOffersItAndSelectingItMakesItTheBoss) {
    DataManager::Common& common = DataManager::commonData();
    common.obtainedZombies.clear();  // selection does not depend on the collection
    Open(0);
    int changed = 0;
    // Connected after Open, so the count covers the button presses alone.
    Connection c = common.onSelectedBossChanged().Connect([&] { ++changed; });

    window->OnBtnSelectClick();
    EXPECT_EQ(changed, 0) << "the selected boss is selected already";

    window->BtnNext();
    EXPECT_TRUE(Shown(window->_objBtnSelect));
    EXPECT_FALSE(Shown(window->_objSelected));
    EXPECT_EQ(window->_lblName->text(), bosses[1]->name);
    EXPECT_EQ(window->_infoGroup->data(), bosses[1]);
    // Drops the clicks made by BtnNext, leaving the select button's own to be counted.
    sounds.clear();
    window->OnBtnSelectClick();
    EXPECT_EQ(common.selectedBossId, bosses[1]->id);
    EXPECT_EQ(changed, 1) << "the lobby hears of it and rebuilds its model";
    EXPECT_FALSE(Shown(window->_objBtnSelect));
    EXPECT_TRUE(Shown(window->_objSelected));
    EXPECT_EQ(Count("Click (6)"), 1);

    window->OnBtnSelectClick();
    EXPECT_EQ(changed, 1) << "a second press does nothing";
    window->BtnPrevious();
    EXPECT_TRUE(Shown(window->_objBtnSelect)) << "the old boss is now just another one";
}

// Closes through the Back key and opens again. The row is switched off rather than destroyed, so
// the second opening has to find the same models.
TEST_F(CharacterWindowTest, ClosingRestoresTheLobbyVoiceAndKeepsTheRowForNextTime) {
    AudioMixer& mixer = world->engine.Service<AudioSystem>().mixer();
    Open(1);
    ASSERT_TRUE(mixer.GetFloat("TitleVolume").has_value());
    EXPECT_LT(*mixer.GetFloat("TitleVolume"), -40.f) << "the lobby boss goes quiet while browsing";
    // Raw addresses are enough to prove identity: a rebuilt row would hold different objects.
    std::vector<SceneObject*> models;
    for (const auto& slot : window->displayData()) models.push_back(slot->model.get());
    const std::size_t children = window->_trfModelRoot->transform().childCount();

    int closed = 0;
    // Showing the open window again restarts its fade and supplies the close callback that Open
    // leaves out.
    window->Show([&] { ++closed; });
    world->StepSeconds(0.2);
    PressBack();
    world->StepSeconds(0.5);
    EXPECT_EQ(closed, 0) << "Back while fading in does nothing";
    ASSERT_TRUE(window->isShowing());
    // More than 0.7 s after Show the half-second fade is over, so this press counts.
    PressBack();
    world->StepSeconds(0.35 + test::ShellWorld::FrameTime);
    EXPECT_EQ(closed, 1) << "the first Back once open closes it";
    EXPECT_FLOAT_EQ(*mixer.GetFloat("TitleVolume"), 0.f);
    EXPECT_FALSE(Shown(window->_objRenderGroup));
    EXPECT_FALSE(window->_trfModelRoot->activeSelf());

    Open(3);
    EXPECT_EQ(window->_trfModelRoot->transform().childCount(), children) << "no second row";
    for (std::size_t i = 0; i < models.size(); ++i) EXPECT_EQ(window->displayData()[i]->model.get(), models[i]);
    EXPECT_EQ(window->currentIndex(), 3);
}

// Replaces the boss table with three rows and builds a second window from it, to see how a missing
// model affects slots, list items and focus.
TEST_F(CharacterWindowTest, ABossWithoutAModelKeepsAnEmptySlotAndGetsNoListItem) {
    // Two real rows pointing at shipped templates, and one whose template does not exist.
    const std::string first = bosses[0]->prefabName;
    // Both names are copied before the table is replaced, since the boss pointers refer to records
    // of the old one.
    const std::string third = bosses[1]->prefabName;
    table.Load(R"([{"id": 2001, "name": "First", "isBoss": true, "prefabName": ")" + first +
                   R"("}, {"id": 2002, "name": "Ghost", "isBoss": true, "prefabName": "NoSuchModel"},
                                         {"id": 2003, "name": "Third", "isBoss": true, "prefabName": ")" +
                   third + R"("}])",
               "test");
    // The window from Boot belongs to the shipped table; Build installs a new one in the title
    // controller, so the pointer is fetched again below.
    TitleSceneController& title = *TitleSceneController::instance();
    {
        Engine::ConstructionScope scope(world->engine);
        CharacterWindowSection::Build(world->engine, title);
    }
    window = title._charWindow.get();
    // Cleared after Build, so the error expected below must come from Show, which is where the
    // row's models are loaded.
    world->log.clear();
    DataManager::commonData().selectedBossId = 2003;
    window->Show(nullptr);
    EXPECT_TRUE(world->Logged(LogLevel::Error, "Can not find the model prefab at Characters/Prefabs/NoSuchModel"));
    ASSERT_EQ(window->displayData().size(), 3u);
    EXPECT_TRUE(window->displayData()[0].has_value());
    EXPECT_FALSE(window->displayData()[1].has_value());
    EXPECT_TRUE(window->displayData()[2].has_value());
    EXPECT_EQ(window->_rctCharScrollViewRoot->transform().childCount(), 3u) << "two items and the spacer";
    // Indices count table rows, not list items: "Third" is the second item in the list but keeps
    // index 2.
    EXPECT_EQ(window->currentIndex(), 2);

    // An empty slot can still be focused, but with no boss to offer, both the button and the mark
    // are hidden and the name is blank.
    window->FocusAtIndex(1);
    EXPECT_FALSE(Shown(window->_objBtnSelect));
    EXPECT_FALSE(Shown(window->_objSelected));
    EXPECT_EQ(window->_lblName->text(), "");
}

}  // namespace
}  // namespace horde
