// Studying in a room of the running Helper: replay, try mode, a training problem and the question
// before an edited game is replaced, all through real clicks and key presses.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/imagpng.h>
#include <wx/uiaction.h>

#include "study/data/library/game_library.h"
#include "study/room/room_nav_commands.h"
#include "study/shell/logic/helper_commands.h"
#include "study/shell/room_factory.h"
#include "study/shell/staged_room_test_support.h"

using namespace helper_test;

namespace {

// Fixture on StagedRoomTest whose helpers turn board points and toolbar tools into real screen
// clicks, and read the position, the move count and the tree back from the room.
struct StudyInRoom : StagedRoomTest {
    // Asks the board for the client centre of the point, converts it to screen coordinates and
    // clicks there. A failed ASSERT returns only from this helper, so the calling test goes on.
    void ClickPoint(int point)
    {
        int x = 0;
        int y = 0;
        ASSERT_TRUE(Room()->Board().state.PointCentre(point, x, y));
        ClickAt(Room()->Board().ClientToScreen(wxPoint(x, y)));
    }
    // Clicks the centre of the tool's rectangle on the given bar. An empty rectangle fails with
    // the tool id printed.
    void ClickTool(int toolbar, int id)
    {
        wxAuiToolBar* bar = Frame().Toolbar(toolbar);
        ASSERT_NE(bar, nullptr);
        const wxRect rect = bar->GetToolRect(id);
        ASSERT_FALSE(rect.IsEmpty()) << id;
        ClickAt(bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
    }
    // Waits up to five seconds for the condition, running events meanwhile.
    template <typename Condition>
    static bool WaitFor(Condition done)
    {
        return StagedRoomTest::WaitFor(done, 5);
    }
    // Walks from the current node to the root through ParentId and counts only nodes with a valid
    // move, so a move-less root is skipped. For example, the root plus three moves gives 3.
    int MoveNumber() const
    {
        int n = 0;
        const CGameRecord& record = Core().record;
        for (const CGameNode* node = Core().GetCurrentNode(); node; node = record.Nodes.Find(node->ParentId))
            n += node->Move.IsValid() ? 1 : 0;
        return n;
    }
    // An empty point next to nothing, for a trial move.
    int EmptyPoint(int from) const
    {
        const CBoard& shown = Room()->Board().state.position;
        for (int point = from; point < shown.PointCount(); ++point)
            if (shown.GetPoint(point) == 0)
                return point;
        return -1;
    }
    // The board's picture, kept when BRISVANE_SCREENSHOTS names a folder.
    void Screenshot(const std::string& name) const
    {
        const char* folder = std::getenv("BRISVANE_SCREENSHOTS");
        // Without the variable the test takes no picture at all.
        if (!folder)
            return;
        // The board as the room paints it (the screen of the test display is not read back).
        CBoardCtrl& board = Room()->Board();
        const wxSize size = board.GetClientSize();
        wxBitmap shot(size);
        {
            wxMemoryDC memory(shot);
            board.PaintBoard(memory, size);
        }
        // The PNG handler is registered only once, however many pictures a test takes.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        shot.ConvertToImage().SaveFile(std::string(folder) + "/" + name, wxBITMAP_TYPE_PNG);
    }
    // Ids of the top-level items only (children of kNoTreeItem), in tree order. The tests compare
    // these before and after trying moves.
    std::vector<int> TreeNodes() const
    {
        std::vector<int> ids;
        IRoomTreeSink* tree = Core().GetTreeSink();
        for (RoomTreeItem item = tree->GetFirstChild(kNoTreeItem); item != kNoTreeItem;
             item = tree->GetNextSibling(item))
            ids.push_back(tree->GetItemNodeId(item));
        return ids;
    }
};

TEST_F(StudyInRoom, ReplayToMoveHundredThenTryTwoMovesAndEnd)
{
    Frame().SetSize(wxSize(1100, 850));
    std::vector<int> ids;
    theGameLibrary.ListGameIds(1, ids);
    // Takes the first listed game that opens and has a node for move 120. The assertion below
    // expects twenty clicks of the replay tool to end on move 100.
    int id = -1;
    for (const int candidate : ids) {
        if (Core().OpenGameById(candidate, -1) && Core().FindMoveNodeByCount(120) >= 0) {
            id = candidate;
            break;
        }
    }
    ASSERT_GE(id, 0) << "no staged game of 120 moves";
    Core().roomMode = RoomModeLibraryList;
    Flush();

    for (int i = 0; i < 20; ++i)
        ClickTool(kReplayToolbar, 32853);
    ASSERT_EQ(MoveNumber(), 100);
    // The node, node count and tree before trying, to check that the try leaves all three as they
    // were.
    const int shown = Core().currentNode;
    const int nodes = Core().record.Nodes.Count();
    const std::vector<int> tree = TreeNodes();

    const int first = EmptyPoint(0);
    // The first click on an empty point starts try mode.
    ClickPoint(first);
    ASSERT_TRUE(Core().IsTrying());
    ClickPoint(EmptyPoint(first + 1));
    // Both trial moves enter the record as nodes, yet the tree and the modified flag stay
    // unchanged.
    EXPECT_EQ(Core().record.Nodes.Count(), nodes + 2);
    EXPECT_EQ(MoveNumber(), 102);
    EXPECT_EQ(TreeNodes(), tree);
    EXPECT_FALSE(Core().IsModified());
    Screenshot("try_mode.png");

    // Ending the try removes the two trial nodes and returns to the node shown before.
    ClickTool(kPlayToolbar, 32785); // ticked while trying: ends the try
    EXPECT_FALSE(Core().IsTrying());
    EXPECT_EQ(Core().currentNode, shown);
    EXPECT_EQ(Core().record.Nodes.Count(), nodes);
    EXPECT_EQ(TreeNodes(), tree);
    EXPECT_FALSE(Core().IsModified());
}

TEST_F(StudyInRoom, TrainingSetOpensItsFirstProblemAndAnswers)
{
    Frame().SetSize(wxSize(1100, 850));
    // The chooser is modal: Enter takes the offered set once it shows.
    wxTimer chooser;
    chooser.Bind(wxEVT_TIMER, [this, &chooser](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<wxDialog*>(window);
            if (dialog && dialog->IsModal()) {
                chooser.Stop();
                dialog->SetFocus();
                sim.Char(WXK_RETURN);
                return;
            }
        }
    });
    chooser.Start(100);
    ClickTool(kTrainingToolbar, 32936);
    // Stops the timer in case no dialog ever appeared.
    chooser.Stop();
    ASSERT_TRUE(WaitFor([&] { return Core().roomMode == RoomModeTraining; }));
    ASSERT_GT(Core().gameList.GetCount(), 0);
    ASSERT_TRUE(WaitFor([&] { return Core().IsTrainingRecord(); }));
    EXPECT_EQ(Core().currentGameId, Core().gameList.GetAt(0)->ID);

    // Expected layout: the root's first child is the move to play, and that node's first child is
    // the reply the room answers with.
    const CGameNode* root = Core().GetCurrentNode();
    ASSERT_NE(root, nullptr);
    ASSERT_FALSE(root->Children.empty());
    const CGameNode* right = Core().record.Nodes.Find(root->Children.front());
    ASSERT_TRUE(right && right->Move.IsValid() && !right->Children.empty());
    const int answer = right->Children.front();
    // With StoneDelay 300, the reply is expected no sooner than 290 ms after the click, which
    // leaves 10 ms of slack.
    Core().settings.StoneDelay = 300;
    Screenshot("training_problem.png");

    const auto clicked = std::chrono::steady_clock::now();
    ClickPoint(right->Move.pos);
    ASSERT_TRUE(WaitFor([&] { return Core().currentNode == answer; }));
    EXPECT_GE(std::chrono::steady_clock::now() - clicked, std::chrono::milliseconds(290));
    Screenshot("training_answer.png");
}

TEST_F(StudyInRoom, NewGameAsksBeforeAnAddedStoneIsLost)
{
    Frame().SetSize(wxSize(1100, 850));
    Flush();
    // Sends menu command 32821 straight to the room. The assertion below shows that the following
    // click then puts value 1 on the point.
    wxCommandEvent addBlack(wxEVT_MENU, 32821);
    Room()->GetEventHandler()->ProcessEvent(addBlack);
    // 3 + 3 × 19 = 60, which is column 3, row 3 if the 19-wide board is stored row by row.
    const int point = 3 + 3 * 19;
    ClickPoint(point);
    ASSERT_EQ(Room()->Board().state.position.GetPoint(point), 1);
    ASSERT_TRUE(Core().IsModified());

    // Ctrl+Enter on the focused board, with events settled before and after so the key and its
    // message box are fully handled.
    const auto newGame = [&] {
        Room()->Board().SetFocus();
        Settle();
        sim.Char(WXK_RETURN, wxMOD_CONTROL);
        Settle();
    };
    // The scripted box answers Cancel: one box is shown, and the stone and the modified flag stay.
    port.boxAnswers = {{IDCANCEL, false}};
    newGame();
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(Room()->Board().state.position.GetPoint(point), 1);
    EXPECT_TRUE(Core().IsModified());

    // Answering No discards the edit: the new game has only its root node and is unmodified.
    port.boxAnswers = {{IDNO, false}};
    newGame();
    EXPECT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(Room()->Board().state.position.GetPoint(point), 0);
    EXPECT_EQ(Core().record.Nodes.Count(), 1);
    EXPECT_FALSE(Core().IsModified());
}

} // namespace
