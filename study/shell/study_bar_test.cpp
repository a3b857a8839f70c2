// The study bar in the running Helper with the program's own rooms.
#include "study/shell/study_bar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "study/data/library/game_library.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/logic/study_bar_rules.h"
#include "study/shell/room_factory.h"

using namespace helper_test;

namespace {

// Copies the staged game files so that a game can be opened, then starts the Helper and flushes
// its startup events.
struct StudyBarTest : HelperAppTest {
    void SetUp() override
    {
        fs::copy(StagedBin() / ".." / "GoFile", root / "GoFile", fs::copy_options::recursive);
        ASSERT_TRUE(Start());
        Flush();
    }
    CStudyBar& Bar() const { return *Frame().GetStudyBar(); }
    CShellRoomWnd* Room() const { return dynamic_cast<CShellRoomWnd*>(Frame().GetActiveRoom()); }
    bool Enabled(int id) const { return Bar().Button(id)->IsEnabled(); }
    std::vector<int> EnabledIds() const
    {
        std::vector<int> ids;
        for (const StudyBarButton& button : StudyBarButtons())
            if (Enabled(button.id))
                ids.push_back(button.id);
        return ids;
    }
    // Runs events for the time given, so that the bar's timer ticks meanwhile.
    static void RunFor(std::chrono::milliseconds time)
    {
        const auto end = std::chrono::steady_clock::now() + time;
        while (std::chrono::steady_clock::now() < end) {
            wxTheApp->ProcessPendingEvents();
            wxYield();
            wxMilliSleep(10);
        }
    }
    void Press(int id) const
    {
        // Sends the button event straight to its handler, without the mouse. This works on a
        // disabled button too, as the last press with no room shows.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(Bar().Button(id));
        Bar().Button(id)->GetEventHandler()->ProcessEvent(event);
    }
    // A staged game of a few moves at least, opened in the active room.
    void OpenStagedGame() const
    {
        std::vector<int> ids;
        theGameLibrary.ListGameIds(1, ids);
        ASSERT_FALSE(ids.empty());
        // Opening the first listed game must succeed, and the room is put in library-list mode
        // before flushing.
        ASSERT_TRUE(Room()->Core().OpenGameById(ids.front(), -1));
        Room()->Core().roomMode = RoomModeLibraryList;
        Flush();
    }
};

} // namespace

TEST_F(StudyBarTest, ButtonsFollowTheActiveRoomEveryHalfSecond)
{
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(Bar().GetId(), kStudyBarTemplate);
    // One child per study-bar button.
    ASSERT_EQ(Bar().GetChildren().GetCount(), 15u);
    EXPECT_EQ(Bar().Button(32800)->GetLabel(), "Prev Comment") << "the English language file";

    // The program's first room is a new empty game.
    RunFor(std::chrono::milliseconds(600));
    // With an empty game, 32774 is enabled but 32778 is not.
    EXPECT_TRUE(Enabled(32774));
    EXPECT_FALSE(Enabled(32778));

    OpenStagedGame();
    RunFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(Enabled(32778));
    EXPECT_TRUE(Enabled(32780));
    EXPECT_FALSE(Enabled(32782));

    Press(32780);
    // From the game's start, 32780 lands on the node of move 5.
    EXPECT_EQ(Room()->Core().FindMoveNodeByCount(5), Room()->Core().currentNode);
    RunFor(std::chrono::milliseconds(600));
    EXPECT_TRUE(Enabled(32782));
    Press(32782);
    // 32782 steps back one move, to move 4.
    EXPECT_EQ(Room()->Core().FindMoveNodeByCount(4), Room()->Core().currentNode);
    Press(32774);
    // 32774 returns to the root node, 0.
    EXPECT_EQ(Room()->Core().currentNode, 0);

    ASSERT_TRUE(Frame().CloseRoom(Frame().GetActiveChild(), false));
    ASSERT_EQ(Frame().GetActiveRoom(), nullptr);
    RunFor(std::chrono::milliseconds(600));
    // With no active room, the next tick disables every button.
    EXPECT_EQ(EnabledIds(), std::vector<int>{});
    Press(32774); // no room: nothing happens
}

TEST_F(StudyBarTest, AutoReplaySwapsItsButtonsUntilTheNextTick)
{
    Frame().Raise();
    OpenStagedGame();
    // Called directly instead of waiting for a tick, so the swap can be seen before the timer
    // undoes it.
    Bar().UpdateButtons();
    ASSERT_TRUE(Enabled(kStudyBarAutoReplay));
    ASSERT_FALSE(Enabled(kStudyBarStopReplay));

    Press(kStudyBarAutoReplay);
    EXPECT_TRUE(Room()->Core().IsAutoReplaying());
    EXPECT_FALSE(Enabled(kStudyBarAutoReplay));
    EXPECT_TRUE(Enabled(kStudyBarStopReplay));
    // Focus moves to the button that was just enabled.
    EXPECT_EQ(wxWindow::FindFocus(), Bar().Button(kStudyBarStopReplay));
    // The next tick follows the room: it may start a replay again, and stop this one.
    Bar().UpdateButtons();
    EXPECT_TRUE(Enabled(kStudyBarAutoReplay));
    EXPECT_TRUE(Enabled(kStudyBarStopReplay));

    Press(kStudyBarStopReplay);
    EXPECT_FALSE(Room()->Core().IsAutoReplaying());
    EXPECT_TRUE(Enabled(kStudyBarAutoReplay));
    EXPECT_FALSE(Enabled(kStudyBarStopReplay));
    EXPECT_EQ(wxWindow::FindFocus(), Bar().Button(kStudyBarAutoReplay));
}
