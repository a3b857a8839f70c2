// The room window's navigation and edit commands, as the menus and toolbars reach them.
#include <chrono>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>

#include "desktop/app_test_support.h"
#include "study/room/room_nav_commands.h"
#include "study/room/room_test_fakes.h"
#include "study/room/ui/room_wnd.h"

namespace {

// Point turns a column and row on a 19-wide board into an index, x + 19 * y, so (2, 2) is 40. The
// fixture puts a room in a frame with the fake host and dialogs. LoadLine builds a fixed five-node
// record, and Ui and Run send update-UI and menu events through the room's ProcessWindowEvent. The
// tests check enabled and checked states in four room modes, each with and without a trial. They
// also run every navigation and edit command in each of those states, and time a training answer
// and an auto-replay.
int Point(int x, int y)
{
    return x + y * 19;
}

using ui_test::Settle;

struct RoomCommands : testing::Test {
    RoomCommands()
    {
        frame->SetSizer(new wxBoxSizer(wxHORIZONTAL));
        room = new CRoomWnd(frame, host, dialogs);
        frame->GetSizer()->Add(room, 1, wxEXPAND);
        frame->Show();
        frame->Layout();
        Settle();
    }
    ~RoomCommands() override
    {
        frame->Destroy();
        Settle();
    }

    CRoomCore& Core() { return room->Core(); }

    // root, then Black (with a comment), White, Black, White (with a comment); the room shows the
    // White move after the first comment, so Black is to move and a comment lies either way.
    void LoadLine(int roomMode, bool trying)
    {
        CRoomCore& core = Core();
        // The game is cleared first, so the nodes added below get ids 0 to 4 in order.
        core.ClearGame();
        auto root = std::make_unique<CGameNode>();
        root->NextSide = 1;
        root->Position = CBoard(19, 19);
        core.record.Nodes.Add(root);
        for (int i = 1; i <= 4; ++i) {
            auto node = std::make_unique<CGameNode>();
            node->ParentId = i - 1;
            // The colour is 2 - i % 2: nodes 1 and 3 are Black (1) and nodes 2 and 4 White (2), on
            // points (1, 1) to (4, 4). NextSide gives the other colour.
            node->Move = CMove(2 - i % 2, Point(i, i));
            node->NextSide = 3 - node->Move.colour;
            // The parent, added in the previous round, must already be in the record for its
            // position to be found.
            node->ComputePosition(CBoardSize(19, 19), core.record.Nodes.Find(i - 1));
            if (i == 1 || i == 4)
                node->Comments.resize(1);
            core.record.Nodes.Add(node);
        }
        core.roomMode = roomMode;
        core.editMode = EditAlternateMoves;
        core.RefreshTree();
        core.GotoNode(2);
        // The trial flags are set directly instead of through StartTry, with the trial starting at
        // the shown node 2.
        if (trying) {
            core.trying = 1;
            core.tryStart = 2;
        }
    }

    // Every queried id must be processed and must have Enable called. Checked reads false when
    // Check was never called.
    RoomCommandUi Ui(int id)
    {
        wxUpdateUIEvent event(id);
        event.SetEventObject(room);
        EXPECT_TRUE(room->ProcessWindowEvent(event)) << id;
        EXPECT_TRUE(event.GetSetEnabled()) << id;
        return RoomCommandUi{event.GetEnabled(), event.GetChecked()};
    }
    bool Run(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(room);
        return room->ProcessWindowEvent(event);
    }

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "room", wxDefaultPosition, wxSize(700, 600));
    room_test::FakeHost host;
    room_test::FakeDialogs dialogs;
    CRoomWnd* room = nullptr;
};

TEST_F(RoomCommands, EnabledAndCheckedByRoomModeAndTrying)
{
    struct Row {
        int id;
        // Expected in room modes 0, 2, 3, 4 while not trying, then while trying.
        std::vector<bool> enabled;
        // Defaults to unchecked in all eight states.
        std::vector<bool> checked = std::vector<bool>(8, false);
    };
    // Each vector has eight entries: states 0 to 3 are the four modes below without a trial, and
    // states 4 to 7 are the same modes with one.
    const std::vector<Row> rows = {
        {32849, {1, 1, 1, 1, 1, 1, 1, 1}},
        {32851, {0, 1, 1, 1, 0, 1, 1, 1}}, // trying: the try start may still step back
        {32852, {0, 1, 1, 1, 0, 1, 1, 1}},
        {32854, {0, 1, 1, 1, 0, 1, 1, 1}},
        {32926, {0, 1, 1, 1, 0, 1, 1, 1}},
        {32855, {0, 1, 0, 1, 0, 0, 0, 0}},
        {32856, {0, 1, 0, 1, 0, 0, 0, 0}},
        {32786, {0, 1, 1, 1, 0, 0, 0, 0}}, // no trial move yet
        {32787, {0, 1, 1, 1, 0, 0, 0, 0}},
        {32785, {0, 1, 1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}},
        {32865, {0, 1, 1, 1, 0, 0, 0, 0}},
        {32784, {0, 0, 0, 0, 0, 0, 0, 0}},
        {32772, {0, 0, 0, 0, 1, 1, 1, 1}},
        {32867, {0, 0, 0, 0, 1, 1, 1, 1}},
        {32868, {0, 1, 1, 1, 0, 1, 1, 1}},
        {32869, {0, 0, 0, 0, 0, 0, 0, 0}},
        {32936, {1, 1, 1, 1, 1, 1, 1, 1}},
        {32929, {0, 0, 0, 0, 0, 0, 0, 0}}, // no training record
        {32933, {0, 0, 0, 0, 0, 0, 0, 0}},
        {32824, {1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {32821, {0, 1, 1, 1, 0, 1, 1, 1}},
        {32823, {0, 1, 1, 1, 0, 1, 1, 1}},
        {32817, {1, 1, 1, 1, 1, 1, 1, 1}},
        {32790, {0, 0, 0, 0, 0, 0, 0, 0}}, // edit mode 0
        {32833, {1, 1, 1, 1, 1, 1, 1, 1}},
        {33010, {0, 1, 1, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 1, 1, 1}},
        {33011, {0, 1, 1, 1, 0, 0, 0, 0}},
        {32814, {0, 1, 1, 1, 0, 0, 0, 0}},
    };
    const int modes[] = {RoomModePlaying, RoomModeLibraryList, RoomModeFreeStudy, RoomModeTraining};
    for (int state = 0; state < 8; ++state) {
        // state % 4 picks the room mode, and states 4 to 7 load the line with a trial.
        LoadLine(modes[state % 4], state >= 4);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message()
                         << "command " << row.id << " room mode " << modes[state % 4] << (state >= 4 ? " trying" : ""));
            const RoomCommandUi ui = Ui(row.id);
            EXPECT_EQ(ui.enabled, row.enabled[state]);
            EXPECT_EQ(ui.checked, row.checked[state]);
        }
    }

    // At the end of the line there is no next move; selection is for the mask mode only.
    LoadLine(RoomModeFreeStudy, false);
    // Node 4 ends the line.
    Core().GotoNode(4);
    EXPECT_FALSE(Ui(32852).enabled);
    EXPECT_FALSE(Ui(32853).enabled);
    // Over every edit mode from EditAlternateMoves to EditFreeText, 32790 is enabled only in
    // EditMask.
    for (int mode = EditAlternateMoves; mode <= EditFreeText; ++mode) {
        Core().editMode = mode;
        EXPECT_EQ(Ui(32790).enabled, mode == EditMask) << mode;
    }
}

TEST_F(RoomCommands, EveryCommandRunsFromTheMenu)
{
    const int modes[] = {RoomModePlaying, RoomModeLibraryList, RoomModeFreeStudy, RoomModeTraining};
    for (int state = 0; state < 8; ++state) {
        for (const int id : NavEditCommandIds()) {
            // The line is reloaded before each command, so every command starts from node 2 of the
            // same record.
            LoadLine(modes[state % 4], state >= 4);
            SCOPED_TRACE(testing::Message() << "command " << id << " state " << state);
            const int before = Core().currentNode;
            EXPECT_TRUE(Run(id));
            // Whatever the command did, the room shows a node of its record.
            EXPECT_NE(Core().GetCurrentNode(), nullptr);
            if (id == 32852) {
                // From node 2, 32852 moves to node 3 in every room mode except the one at index 0
                // of modes, where the shown node stays put.
                EXPECT_EQ(Core().currentNode, state % 4 == 0 ? before : 3);
            }
        }
    }

    // Each edit-mode command ticks itself; 32817 ends selection mode.
    LoadLine(RoomModeFreeStudy, false);
    // Pairs each edit-mode command with the mode it selects; 33013 selects mode 3.
    const std::vector<std::pair<int, int>> editModes = {{32824, 0}, {32821, 1}, {32823, 2},  {33013, 3},
                                                        {32817, 4}, {32827, 5}, {32828, 6},  {32829, 7},
                                                        {32830, 8}, {32831, 9}, {32832, 10}, {32834, 11}};
    for (const auto& [id, mode] : editModes) {
        // Running 33013 and then 32790 turns selection on, so each switch starts from selection
        // mode. Only the mask mode keeps it on afterwards.
        Run(33013);
        Run(32790);
        ASSERT_EQ(room->Board().state.selectionMode, 1);
        Run(id);
        EXPECT_EQ(Core().editMode, mode) << id;
        EXPECT_TRUE(Ui(id).checked) << id;
        EXPECT_EQ(room->Board().state.selectionMode, mode == EditMask ? 1 : 0) << id;
        if (mode == EditMask)
            Run(32790);
    }
}

TEST_F(RoomCommands, TrainingAnswerComesLaterWhileTheRoomWorks)
{
    LoadLine(RoomModeTraining, false);
    CRoomCore& core = Core();
    // A training record with a 300 ms stone delay, shown from the root.
    core.record.Info.AppType = 3;
    core.settings.StoneDelay = 300;
    core.GotoNode(0);

    // The click arrives as the board posts it.
    wxCommandEvent click(EVT_BOARD_CLICK, WM_BOARD_CLICK);
    click.SetInt(Point(1, 1));
    const auto clicked = std::chrono::steady_clock::now();
    // Queued rather than processed, so the click arrives later, the way the board posts it.
    wxQueueEvent(room, click.Clone());
    bool handledMeanwhile = false;
    int shownMeanwhile = -1;
    // Queued after the click, so this runs once the click is handled and before the delayed
    // answer. It sees node 1, the clicked move.
    room->CallAfter([&] {
        handledMeanwhile = true;
        shownMeanwhile = core.currentNode;
    });
    // Pumps events until node 2, the answer, is shown, for at most 5 seconds.
    while (core.currentNode != 2 && std::chrono::steady_clock::now() - clicked < std::chrono::seconds(5)) {
        wxYield();
        wxMilliSleep(5);
    }
    const auto answered = std::chrono::steady_clock::now();
    EXPECT_EQ(core.currentNode, 2);
    EXPECT_TRUE(handledMeanwhile);
    EXPECT_EQ(shownMeanwhile, 1);
    // At least 290 ms, which allows 10 ms of timing slack under the 300 ms delay.
    EXPECT_GE(answered - clicked, std::chrono::milliseconds(290));
}

TEST_F(RoomCommands, AutoReplayRunsOnTimerOne)
{
    LoadLine(RoomModeLibraryList, false);
    // With a 10 ms delay, 32868 replays from node 2 to node 4. 32869 stops the replay and clears
    // the tick.
    Core().settings.StoneDelay = 10;
    EXPECT_TRUE(Run(32868));
    EXPECT_TRUE(Ui(32868).checked);
    const auto started = std::chrono::steady_clock::now();
    while (Core().currentNode != 4 && std::chrono::steady_clock::now() - started < std::chrono::seconds(5)) {
        wxYield();
        wxMilliSleep(5);
    }
    EXPECT_EQ(Core().currentNode, 4);
    EXPECT_TRUE(Run(32869));
    EXPECT_FALSE(Ui(32868).checked);
}

} // namespace
