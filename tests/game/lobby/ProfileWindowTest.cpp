/*
 * Opens the lobby's profile window inside a full shell world and checks how a team colour and a
 * name travel from its widgets into the shared player record. A test builds the ShellWorld first,
 * because the window is reached through TitleSceneController::instance(), and then calls Show,
 * which loads the widgets from DataManager::commonData(). After a press or an ended edit the tests
 * compare the window, the record in memory and, in two of them, the copy read back from the store.
 */
#include "game/lobby/ProfileWindow.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextInput.h"
#include "game/data/DataManager.h"
#include "game/flow/GlobalManager.h"
#include "game/lobby/ColorSelectItem.h"
#include "game/lobby/TitleSceneController.h"
#include "support/ShellWorld.h"

namespace horde {
namespace {

using test::ShellWorld;

// Returns a list instead of a single id, so that one comparison fails both when no swatch is
// marked and when an earlier mark was left on beside the new one.
std::vector<int> MarkedIds(const ProfileWindow& window) {
    std::vector<int> ids;
    for (const auto& item : window._colorSelectItems) {
        if (item->_objSelected->activeSelf()) ids.push_back(item->id());
    }
    return ids;
}

TEST(ProfileWindow, OpensWithTeamsOneToTenAndMarksTheCurrentTeamOnly) {
    ShellWorld world;
    ProfileWindow& window = *TitleSceneController::instance()->_profileWindow;
    ASSERT_EQ(window._colorSelectItems.size(), 10u);
    const struct {
        int team;
        const char* why;
    } cases[] = {
        {1, "the first swatch"},
        {8, "the highest team a lobby visit draws"},
        {10, "chosen earlier in this visit: the last swatch"},
    };
    for (const auto& c : cases) {
        // The team is set before Show because the window takes its mark from the record on
        // opening. The window is not closed between cases, so going from 1 to 8 must give {8}, not
        // {1, 8}.
        DataManager::commonData().selectedTeamId = c.team;
        window.Show(nullptr);
        EXPECT_EQ(MarkedIds(window), std::vector<int>{c.team}) << c.why;
        for (std::size_t k = 0; k < 10; ++k) {
            const ColorSelectItem& item = *window._colorSelectItems[k];
            EXPECT_EQ(item.id(), static_cast<int>(k) + 1);
            EXPECT_EQ(item._imgColor->color, GlobalManager::GetTeamColor(item.id(), true)) << "the bright colour";
        }
    }
}

TEST(ProfileWindow, PressingASwatchMarksItAndSavesAtOnce) {
    ShellWorld world;
    ProfileWindow& window = *TitleSceneController::instance()->_profileWindow;
    DataManager::commonData().selectedTeamId = 2;
    window.Show(nullptr);
    world.StepSeconds(0.6);  // a window's buttons answer once it has faded in
    ColorSelectItem& ninth = *window._colorSelectItems[8];
    // Index 8 holds team 9, as ids start at 1. The result of Click is asserted so that a refused
    // press fails here and not in the checks below.
    ASSERT_TRUE(ninth.sceneObject().GetComponent<Button>()->Click());
    EXPECT_EQ(MarkedIds(window), std::vector<int>{9});
    EXPECT_EQ(DataManager::commonData().selectedTeamId, 9);
    auto stored = DataManager::GetData<DataManager::Common>("Common");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->selectedTeamId, 9) << "saved without closing the window";
}

TEST(ProfileWindow, SavesAnEmptyNameAsItIsAndShowsItInTheLobbysFieldAtOnce) {
    ShellWorld world;
    TitleSceneController& title = *TitleSceneController::instance();
    ProfileWindow& window = *title._profileWindow;
    window.Show(nullptr);
    EXPECT_EQ(window._ipfUsername->text(), DataManager::commonData().username);
    TextInput& input = *window._ipfUsername;
    input.Focus();
    // The text goes in quietly, so ending the edit is the step that has to commit the empty name.
    input.SetTextWithoutNotify("");
    input.EndEdit();
    EXPECT_EQ(DataManager::commonData().username, "");
    auto stored = DataManager::GetData<DataManager::Common>("Common");
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->username, "");
    EXPECT_EQ(title._ipfUsername->text(), "") << "the lobby's field under the window shows the new name now";
}

TEST(ProfileWindow, ANameTypedInEitherFieldStopsAtTwentyFourCharacters) {
    const struct {
        const char* character;
        const char* why;
    } cases[] = {
        {"a", "one byte each"},
        {"\xC3\xA9", "two bytes each: the limit counts characters, not bytes"},
        {"\xF0\x9F\xA7\x9F", "four bytes each, a character outside the basic plane"},
    };
    for (const auto& c : cases) {
        ShellWorld world;
        TitleSceneController& title = *TitleSceneController::instance();
        title._profileWindow->Show(nullptr);  // a field takes typing while it is on screen
        world.StepSeconds(0.6);
        for (TextInput* input : {title._profileWindow->_ipfUsername.get(), title._ipfUsername.get()}) {
            std::string typed;
            for (int i = 0; i < 30; ++i) typed += c.character;
            input->SetTextWithoutNotify("");
            input->Focus();
            world.engine.input().QueueText(typed);
            // The queued text reaches the focused field during this step, so it must run before
            // EndEdit.
            world.Step();
            input->EndEdit();
            std::string expected;
            // Counts whole characters: of 30 typed, 24 stay, which is 24, 48 or 96 bytes in the
            // three cases.
            for (int i = 0; i < 24; ++i) expected += c.character;
            EXPECT_EQ(DataManager::commonData().username, expected) << c.why;
        }
    }
}

}  // namespace
}  // namespace horde
