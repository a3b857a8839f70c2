/*
 * Tests of the room window in a frame, with a real tree control beside it. The fake host hands the
 * room a CRoomTreeCtrlSink over that tree, so the room's tree output lands in the control. Stones
 * are checked by painting the board into a bitmap and comparing each point's sample pixel with the
 * same board painted without stones. The tests cover an empty new room and a packaged record
 * checked against the stones GNU Go lists over GTP. They also cover the new-game command's save
 * question, a timed step and a deferred game-over message.
 */
#include "study/room/ui/room_wnd.h"

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/treectrl.h>

#include "desktop/app_test_support.h"
#include "platform/child_process.h"
#include "study/data/record/sgf_game_record.h"
#include "study/room/room_test_fakes.h"
#include "study/room/ui/room_tree_ctrl.h"
#include "tests/support/gtp_test_engine.h"
#include "tests/support/packaged_records.h"

namespace {

using ui_test::Settle;

// The fake host, with the frame's tree control as the room's tree.
struct TreeHost : room_test::FakeHost {
    // Counts each time the room asks for its tree and returns the fixture's sink.
    IRoomTreeSink* AttachRoomTree() override
    {
        ++attached;
        return sink;
    }
    IRoomTreeSink* sink = nullptr;
};

// A plain frame: the room, and its tree beside it.
struct RoomWindow : testing::Test {
    RoomWindow()
    {
        frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        // Set before the room is made, so the tree is available from the room's first request.
        host.sink = &sink;
        room = new CRoomWnd(frame, host, dialogs);
        frame->GetSizer()->Add(room, 1, wxEXPAND);
        frame->GetSizer()->Add(tree, 0, wxEXPAND);
        frame->Show();
        frame->Layout();
        Settle();
    }
    ~RoomWindow() override
    {
        frame->Destroy();
        Settle();
    }

    // 1 black, 2 white, 0 neither, read from the painted board a quarter cell off the point's
    // centre (the centre itself is a grid crossing on an empty point) and told from the same
    // pixel of the board painted without stones.
    int PaintedStone(const wxImage& image, const wxImage& empty, int point) const
    {
        const CBoardCtrlState& state = room->Board().state;
        int x = 0;
        int y = 0;
        state.PointCentre(point, x, y);
        // The sample moves a quarter cell right and down from the centre, for example 7 pixels on
        // a 28-pixel cell.
        x += state.layout.cell / 4;
        y += state.layout.cell / 4;
        const int r = image.GetRed(x, y);
        const int g = image.GetGreen(x, y);
        const int b = image.GetBlue(x, y);
        // A pixel unchanged from the empty painting means no stone, whatever its colour.
        if (r == empty.GetRed(x, y) && g == empty.GetGreen(x, y) && b == empty.GetBlue(x, y))
            return 0;
        if (r < 90 && g < 90 && b < 90)
            return 1;
        // All channels below 90 read as black and all above 170 as white. Anything else is -1,
        // which no expectation accepts.
        return r > 170 && g > 170 && b > 170 ? 2 : -1;
    }

    wxImage PaintWithoutStones()
    {
        // The position and board items are saved, cleared for one painting, then restored, so the
        // board state is the same afterwards.
        CBoardCtrlState& state = room->Board().state;
        const CBoard kept = state.position;
        const BoardItems items = state.SaveItems();
        state.position.ClearStones();
        state.ClearItems();
        wxImage empty = PaintBoard();
        state.position = kept;
        state.RestoreItems(items);
        return empty;
    }

    wxImage PaintBoard()
    {
        const wxSize size = room->Board().GetClientSize();
        wxBitmap bitmap(size);
        {
            // The DC's scope closes before ConvertToImage, so the bitmap is no longer selected
            // into it when converted.
            wxMemoryDC dc(bitmap);
            room->Board().PaintBoard(dc, size);
        }
        return bitmap.ConvertToImage();
    }

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "room", wxPoint(0, 0), wxSize(900, 640));
    wxTreeCtrl* tree = new wxTreeCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(260, 600),
                                      wxTR_HIDE_ROOT | wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    CRoomTreeCtrlSink sink{*tree};
    TreeHost host;
    room_test::FakeDialogs dialogs;
    CRoomWnd* room = nullptr;
};

TEST_F(RoomWindow, NewRoomFillsItsFrameWithAnEmptyBoard)
{
    EXPECT_EQ(room->Board().GetId(), kBoardCtrlId);
    EXPECT_EQ(room->Board().GetSize(), room->GetClientSize());
    EXPECT_EQ(tree->GetCount(), 1u);
    EXPECT_EQ(host.titleNotices, 1);
    ASSERT_TRUE(room->Board().state.HasPosition());
    EXPECT_EQ(room->Board().state.position.width, 19);
    const wxImage image = PaintBoard();
    // A cell above 10 pixels keeps the quarter-cell offset at least 2 pixels from the centre.
    EXPECT_GT(room->Board().state.layout.cell, 10);
    const wxImage bare = PaintWithoutStones();
    for (int point = 0; point < 361; ++point)
        ASSERT_EQ(PaintedStone(image, bare, point), 0) << point;
}

TEST_F(RoomWindow, PackagedRecordPaintsWhatGnuGoLists)
{
    const std::string file = std::string(test_support::kPackagedRecordFolder) + "/M-68-3.sgf";
    const std::string gnugo = test_support::GnuGoPath();
    // The test is skipped rather than failed when the record file or GNU Go is missing.
    if (!std::filesystem::exists(file) || gnugo.empty())
        GTEST_SKIP() << "goban-original-games or GNU Go is not installed";
    CRoomCore& core = room->Core();
    core.ClearGame();
    ASSERT_TRUE(LoadSgfGameRecord(file, core.record));
    core.path = file;
    core.RefreshTree();
    std::vector<CGameNode*> line;
    core.record.Nodes.GetMainLine(line);
    const int last = line.back()->Id;
    // Bad cases first: the room stays usable after each.
    core.GotoNode(100000);
    // The simple style fills the board with its colour, with or without the board pictures.
    room->Board().state.settings.BoardStyle = 2;
    room->Board().LoadStyleResources();
    room->Board().RecalcLayout();
    // The stones alone: a move number would cover the pixel read on its stone.
    core.moveNumbers = MoveNumbersNone;
    core.GotoNode(last);
    Settle();

    test_support::GtpTestEngine engine;
    ASSERT_TRUE(engine.Start(gnugo));
    // A successful GTP response starts with "=", and a missing reply reads as "?".
    ASSERT_EQ(engine.Exchange("loadsgf " + file).value_or("?").substr(0, 1), "=");
    // Indexed by colour, 1 black and 2 white; entry 0 stays empty.
    std::set<std::string> listed[3];
    listed[1] = test_support::WordSet(engine.Exchange("list_stones black").value_or(""));
    listed[2] = test_support::WordSet(engine.Exchange("list_stones white").value_or(""));
    const wxImage image = PaintBoard();
    const wxImage empty = PaintWithoutStones();
    for (int point = 0; point < 361; ++point) {
        const int x = point % 19;
        const int y = point / 19;
        const std::string vertex =
            std::string(1, static_cast<char>('A' + x + (x >= 8 ? 1 : 0))) + std::to_string(19 - y);
        const int expected = listed[1].count(vertex) ? 1 : listed[2].count(vertex) ? 2 : 0;
        EXPECT_EQ(PaintedStone(image, empty, point), expected) << vertex;
    }

    // The tree beside it: 267 top-level items, the last one selected.
    wxTreeItemIdValue cookie;
    std::size_t topLevel = 0;
    wxTreeItemId lastItem;
    for (wxTreeItemId item = tree->GetFirstChild(tree->GetRootItem(), cookie); item.IsOk();
         item = tree->GetNextSibling(item), ++topLevel)
        lastItem = item;
    // The record's main line must give 267 top-level items, with the focus on the last one and
    // mapped back to the last node's id.
    EXPECT_EQ(topLevel, 267u);
    EXPECT_TRUE(tree->GetItemText(lastItem).StartsWith("B13("));
    EXPECT_EQ(tree->GetFocusedItem(), lastItem);
    EXPECT_EQ(CRoomTreeCtrlSink::NodeIdOf(*tree, tree->GetFocusedItem()), last);

    // The closing note's picture of the whole screen, with the last move's number.
    core.moveNumbers = MoveNumbersLast;
    core.GotoNode(last);
    std::filesystem::create_directories("/work/shots");
    // The screenshot is taken only when an import program is found, and nothing is asserted about
    // it.
    const std::string import = platform::FindExecutable("import");
    if (!import.empty()) {
        frame->Raise();
        Settle();
        platform::ChildProcess shot;
        if (shot.Start({import, "-window", "root", "/work/shots/room41.png"})) {
            shot.CloseInput();
            shot.Wait(std::chrono::seconds(20));
        }
    }
}

TEST_F(RoomWindow, NewGameCommandAsksBeforeUnsavedEditsAreLost)
{
    CRoomCore& core = room->Core();
    auto node = std::make_unique<CGameNode>();
    node->ParentId = 0;
    node->Move = CMove(1, 60);
    node->ComputePosition(CBoardSize(19, 19), core.record.Nodes.Find(0));
    core.record.Nodes.Add(node);
    core.SetModified();

    wxCommandEvent command(wxEVT_MENU, ID_NEW_STUDY_GAME);
    // With Cancel the added node stays and the record stays modified. With Discard the record is
    // back to its root alone and unmodified. Each run asks the host once.
    host.saveAnswer = RoomSaveAnswer::Cancel;
    room->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(core.record.Nodes.Count(), 2);
    EXPECT_TRUE(core.IsModified());

    host.saveAnswer = RoomSaveAnswer::Discard;
    room->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(core.record.Nodes.Count(), 1);
    EXPECT_FALSE(core.IsModified());
    EXPECT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(tree->GetCount(), 1u);
}

TEST_F(RoomWindow, TimedStepRunsOnTheWindowsTimer)
{
    CRoomCore& core = room->Core();
    auto node = std::make_unique<CGameNode>();
    node->ParentId = 0;
    node->Move = CMove(1, 60);
    node->ComputePosition(CBoardSize(19, 19), core.record.Nodes.Find(0));
    core.record.Nodes.Add(node);
    // A step to node 1 after 20 ms. The loop waits up to 400 rounds of 5 ms, and the step must be
    // gone once it has run.
    core.ScheduleGotoNode(1, 20);
    for (int i = 0; i < 400 && core.currentNode != 1; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
    EXPECT_EQ(core.currentNode, 1);
    EXPECT_FALSE(core.HasTimedStep());
}

TEST_F(RoomWindow, GameOverIsShownOnceTheCurrentEventIsDone)
{
    // Posted rather than shown at once: the host has no message until pending events are pumped,
    // and then it has exactly 61282.
    room->PostGameOver(std::wstring());
    EXPECT_TRUE(host.messages.empty());
    Settle();
    EXPECT_EQ(host.messages, std::vector<std::uint32_t>{61282});
}

} // namespace
