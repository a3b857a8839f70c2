/*
 * Tests a room window in play: a game set up by a fake dialog, board clicks routed through the
 * window, the score command's rule check and the game-over box. Moves reach the record only when
 * timer 2 drains the room's queued events, so tests wait with SettleUntil instead of checking
 * right after a click. Message boxes are captured by a recording prompt object and a recording
 * message port.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "desktop/app_test_support.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/room/room_test_fakes.h"
#include "study/room/ui/room_wnd.h"

namespace {

using ui_test::Settle;

// Answers the game setup with a 9 by 9 board, the chosen rule index and type index 0 for both
// sides.
struct HumanGameDialogs : room_test::FakeDialogs {
    bool GameSetup(GameSetupValues& values) override
    {
        values.boardSize = 9;
        values.ruleIndex = ruleIndex;
        values.black.typeIndex = 0;
        values.white.typeIndex = 0;
        return true;
    }
    int ruleIndex = 0;
};

// Keeps each message box text; the open-file prompt always answers as if cancelled.
struct RecordingPrompts : IRoomPrompts {
    void ShowMessage(const std::wstring& text) override { boxes.push_back(text); }
    std::wstring PromptOpenFile(const FilePrompt&) override { return {}; }
    std::vector<std::wstring> boxes;
};

struct RoomPlayWindow : testing::Test {
    RoomPlayWindow()
    {
        room = new CRoomWnd(frame, host, dialogs);
        room->SetPrompts(prompts);
        frame->Show();
        frame->SendSizeEvent();
        Settle();
    }
    ~RoomPlayWindow() override
    {
        frame->Destroy();
        Settle();
    }
    void Command(int id)
    {
        wxCommandEvent command(wxEVT_MENU, id);
        room->GetEventHandler()->ProcessEvent(command);
    }
    bool Enabled(int id)
    {
        wxUpdateUIEvent update(id);
        // Starts enabled, so an id no handler touches reads as enabled.
        update.Enable(true);
        room->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    }
    void Click(int point)
    {
        // Sends the board's click message with the point index, as the board control would.
        wxCommandEvent click(EVT_BOARD_CLICK, WM_BOARD_CLICK);
        click.SetInt(point);
        room->GetEventHandler()->ProcessEvent(click);
    }
    // Until timer 2 has drained what is queued.
    bool SettleUntil(const std::function<bool()>& done)
    {
        // Up to 200 single settles; the final call decides, so a late success still counts.
        for (int i = 0; i < 200 && !done(); ++i)
            Settle(1);
        return done();
    }

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "room", wxPoint(0, 0), wxSize(600, 600));
    room_test::FakeHost host;
    HumanGameDialogs dialogs;
    RecordingPrompts prompts;
    CRoomWnd* room = nullptr;
};

TEST_F(RoomPlayWindow, ClicksReachTheGameAndTimerTwoShowsThem)
{
    EXPECT_TRUE(Enabled(32814));
    Command(ID_PLAY_GAME);
    CRoomCore& core = room->Core();
    ASSERT_EQ(core.roomMode, RoomModePlaying);
    EXPECT_FALSE(Enabled(32814)) << "no imported position during a game";
    ASSERT_TRUE(SettleUntil([&] { return core.GetCurrentNode() != nullptr; }));

    // Black plays point 40; once drained, the board position holds stone colour 1 there.
    Click(40);
    ASSERT_TRUE(SettleUntil([&] { return core.record.Nodes.Count() == 2; }));
    EXPECT_EQ(core.GetCurrentNode()->Move.pos, 40);
    EXPECT_EQ(room->Board().state.position.GetPoint(40), 1);
    Click(40); // occupied: refused, White stays to move
    // White's move is stored with colour 2.
    Click(41);
    ASSERT_TRUE(SettleUntil([&] { return core.record.Nodes.Count() == 3; }));
    EXPECT_EQ(core.GetCurrentNode()->Move.colour, 2);

    // A pass ends the game: one box, and the title says the game is over.
    core.controller.OnMove(CMove(1, -1));
    ASSERT_TRUE(SettleUntil([&] { return !host.messages.empty(); }));
    Settle();
    // 61282 is the game-over string id that CRoomWnd::PostGameOver also uses; exactly one reaches
    // the host.
    EXPECT_EQ(host.messages, std::vector<std::uint32_t>{61282});
    EXPECT_EQ(core.GetTitleText().rfind(HelperStrings().Get(4), 0), 0u);
    core.StopGame();
}

TEST_F(RoomPlayWindow, ScoreCountsOnlyUnderKnownRules)
{
    dialogs.ruleIndex = 3; // rule type 4: no count
    Command(ID_PLAY_GAME);
    // Under rule index 3 the score command shows helper string 9 instead of a count.
    Command(ID_COUNT_SCORE);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes.front(), HelperStrings().Get(9));

    // Each game is stopped before the next play command and at the end of the test.
    room->Core().StopGame();
    prompts.boxes.clear();
    dialogs.ruleIndex = 0;
    Command(ID_PLAY_GAME);
    Command(ID_COUNT_SCORE);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_NE(prompts.boxes.front(), HelperStrings().Get(9));
    room->Core().StopGame();
}

struct RecordingPort : IStudyMessagePort {
    void ShowMessageBox(const std::wstring& text, const std::wstring& caption) override
    {
        boxes.emplace_back(text, caption);
    }
    std::vector<std::pair<std::wstring, std::wstring>> boxes;
};

TEST_F(RoomPlayWindow, AnEngineFailureNamesItsReasonInTheGameOverBox)
{
    RecordingPort port;
    // The port is global; it is cleared before the checks so a failing check cannot leave it set.
    SetStudyMessagePort(&port);
    // The cast reaches PostGameOver through the view interface that CRoomWnd inherits privately.
    static_cast<IRoomView&>(room->Core().view).PostGameOver(L"Unable to start /x/gnugo");
    EXPECT_TRUE(port.boxes.empty()) << "shown once the current event is done";
    Settle();
    SetStudyMessagePort(nullptr);
    EXPECT_TRUE(host.messages.empty());
    ASSERT_EQ(port.boxes.size(), 1u);
    // With a reason, the box goes to the port, not the host: the game-over text, a newline and the
    // reason, under the application title.
    EXPECT_EQ(port.boxes.front().first, HelperStrings().Get(61282) + L"\nUnable to start /x/gnugo");
    EXPECT_EQ(port.boxes.front().second, HelperStrings().Get(57344));
}

} // namespace
