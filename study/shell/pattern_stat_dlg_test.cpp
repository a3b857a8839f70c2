// The pattern statistics and marker details in the running Helper, on a copy of the staged tree:
// the search of the whole library from the empty board, its rows and games, opening a game at the
// move, the stop and a room that goes during a search, and the export.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/imagpng.h>
#include <wx/listbox.h>
#include <wx/uiaction.h>

#include "platform/child_process.h"
#include "study/data/positions/packaged_openings_test_support.h"
#include "study/data/record/symmetry.h"
#include "study/room/room_core.h"
#include "study/shell/info_panel.h"
#include "study/shell/list_ctrls.h"
#include "study/shell/pattern_stat_dlg.h"
#include "study/shell/room_factory.h"
#include "study/shell/staged_room_test_support.h"

using namespace helper_test;

namespace {

// Fixture on the staged room test that drives the statistics dialogs with real mouse input where a
// test needs it, and with direct calls elsewhere.
struct StatDialogs : StagedRoomTest {
    void Click(wxWindow* window)
    {
        ASSERT_NE(window, nullptr);
        // Clicks the centre of the window, in screen coordinates.
        ClickAt(window->GetScreenRect().GetPosition() + window->GetSize() / 2);
    }
    void DoubleClickRow(wxListCtrl* list, long row)
    {
        wxRect rect;
        ASSERT_TRUE(list->GetItemRect(row, rect));
        // The pointer goes 20 pixels into the row at its vertical middle, so the click lands
        // inside that row.
        sim.MouseMove(list->ClientToScreen(rect.GetPosition() + wxPoint(20, rect.height / 2)));
        // The pointer move is processed before the double-click.
        Settle();
        sim.MouseDblClick();
        // The longer settle lets the open that the dialog defers with CallAfter run.
        Settle(20);
    }
    // The main toolbar's "搜索棋型".
    void ClickSearchPattern()
    {
        // Each of the frame's toolbars is checked, and the first that holds tool 33012 gets a
        // click at the tool's centre.
        for (wxWindow* child : Frame().GetChildren()) {
            auto* bar = dynamic_cast<wxAuiToolBar*>(child);
            if (bar == nullptr || bar->FindTool(33012) == nullptr)
                continue;
            const wxRect rect = bar->GetToolRect(33012);
            ASSERT_FALSE(rect.IsEmpty());
            ClickAt(bar->ClientToScreen(rect.GetPosition() + rect.GetSize() / 2));
            return;
        }
        // A frame where no toolbar holds that tool fails the test.
        FAIL() << "no toolbar holds 33012";
    }
    // A dialog as the screen shows it, kept when BRISVANE_SCREENSHOTS names a folder.
    static void Screenshot(wxWindow* window, const std::string& name)
    {
        // Without the variable no screenshot is taken and the test goes on.
        const char* folder = std::getenv("BRISVANE_SCREENSHOTS");
        if (!folder)
            return;
        // The window is raised, repainted and settled, so the screen shows the finished dialog
        // before it is copied.
        window->Raise();
        window->Update();
        Settle(30);
        const wxRect rect = window->GetScreenRect();
        wxBitmap shot(rect.GetSize());
        {
            wxScreenDC screen;
            wxMemoryDC memory(shot);
            // Copies the window's screen rectangle into a bitmap of the same size.
            memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
        }
        // The PNG handler is added only if none is registered yet.
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
            wxImage::AddHandler(new wxPNGHandler);
        shot.ConvertToImage().SaveFile(std::string(folder) + "/" + name, wxBITMAP_TYPE_PNG);
    }
    // The analysis pane's details button pressed, and the lists' queued counts.
    void ShowMarker()
    {
        // The details button gets its event directly, not through a mouse click.
        wxButton* details = Frame().GetInfoPanel()->Analysis().DetailsButton();
        wxCommandEvent press(wxEVT_BUTTON, details->GetId());
        press.SetEventObject(details);
        details->GetEventHandler()->ProcessEvent(press);
        Settle();
    }
    // Searches the whole library from the active room's board and shows the result.
    CPatternStatDlg& SearchFromRoom()
    {
        Frame().GetActiveChild()->ShowPatternStatDialog();
        CPatternStatDlg& dialog = *Frame().PatternStatDlg();
        // The search is started by a direct call. The results are taken with Refresh by hand
        // instead of waiting for the timer.
        dialog.OnStart();
        // EXPECT rather than ASSERT, because the helper has to return a reference.
        EXPECT_TRUE(WaitFor([&] { return !dialog.Searching(); }));
        dialog.Refresh();
        Settle(); // the game list takes its count from a queued call
        return dialog;
    }
};

TEST_F(StatDialogs, TheEmptyBoardListsTheProfessionalsFirstMovesAndOpensAGameAtThatMove)
{
    const auto openings = positions_test::PackagedOpenings();
    // The expected openings come from a python3 script; without python3 the test is skipped.
    if (!openings)
        GTEST_SKIP() << "python3 is not installed";
    // Pairs of game count and point, in the order the dialog lists its candidates.
    const std::vector<std::pair<int, int>> expected = positions_test::GamesAndPoints(*openings); // games, point
    ASSERT_GE(expected.size(), 2u);
    // A library game stepped into and back to its empty board.
    ASSERT_EQ(Core().OnOpenIdMessage(1, -1), 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(Core().GoNextMove());
    ASSERT_TRUE(Core().GoFirstMove());
    ASSERT_EQ(Room()->Board().state.position.FirstStone(), -1);
    // The rotation gives an orientation that the opened game must still be shown in.
    Core().RotateClockwise();
    const int orientation = Room()->Board().state.GetOrientation();
    ASSERT_GE(orientation, 0);
    ClickSearchPattern();
    CPatternStatDlg* dialog = Frame().PatternStatDlg();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitFor([&] { return dialog->IsShown(); }));
    EXPECT_EQ(dialog->PatternRoom(), Room());
    // The dialog opens idle.
    EXPECT_FALSE(dialog->FindWindow(IDC_STAT_STOP)->IsEnabled());

    Click(dialog->FindWindow(IDC_STAT_START));
    EXPECT_FALSE(dialog->FindWindow(IDC_STAT_START)->IsEnabled());
    // The worker finishing is not enough: the Refresh button is enabled only by a timer tick.
    ASSERT_TRUE(WaitFor([&] { return !dialog->Searching(); }));
    // The first tick finds results younger than five seconds: "刷新界面" shows them at once.
    ASSERT_TRUE(WaitFor([&] { return dialog->FindWindow(IDC_STAT_REFRESH)->IsEnabled(); }));
    Click(dialog->FindWindow(IDC_STAT_REFRESH));

    std::vector<std::pair<int, int>> shown;
    for (const auto& candidate : dialog->Shown().candidates)
        shown.emplace_back(candidate->games, candidate->move.move);
    // The same candidates, in the same order and with the same game counts, as the packaged
    // openings.
    EXPECT_EQ(shown, expected);
    wxListBox* rows = dialog->CandidateList();
    ASSERT_EQ(rows->GetCount(), expected.size());
    EXPECT_EQ(rows->GetSelection(), 0);
    std::string point;
    CBoardSize(19, 19).FormatPos(expected[0].second, point);
    // The first row starts with the letter A and the point in board notation.
    EXPECT_TRUE(rows->GetString(0).StartsWith(wxString::Format("A(%s),", point))) << rows->GetString(0);
    const CMoveCandidate& first = *dialog->Shown().candidates[0];
    CSceneList* games = dialog->GameList();
    ASSERT_EQ(games->GetItemCount(), first.games) << "every game of the library has its row";
    // Message 3004: the room letters the candidates.
    ASSERT_TRUE(WaitFor([&] { return Room()->Board().state.FreeTexts().size() == expected.size(); }));
    Screenshot(dialog, "pat52_pattern_stat.png");

    // The game at display position 2 is read before the double-click, so the opened game can be
    // compared with it.
    const CGoFileRow game = games->Rows().Row(games->RowAt(2));
    DoubleClickRow(games, 2);
    ASSERT_TRUE(WaitFor([&] { return Core().currentGameId == game.ID; }));
    EXPECT_EQ(Core().currentNode, game.LastBoardKey);
    const CGameNode* node = Core().GetCurrentNode();
    ASSERT_NE(node, nullptr);
    // The opened node is the candidate's move, played by colour 1.
    EXPECT_EQ(node->Move.colour, 1);
    EXPECT_EQ(node->Move.pos, first.move.move) << "opened at the candidate's move";
    // Shown where the pattern showed it (a point on a diagonal looks alike under two orientations).
    const auto shownAt = [&](int type) {
        CSymmetry symmetry(19, 19);
        symmetry.SetType(type);
        return symmetry.TransformPos(node->Move.pos);
    };
    EXPECT_EQ(shownAt(Room()->Board().state.GetOrientation()), shownAt(orientation));
    EXPECT_EQ(Core().patternSet, 0) << "the pattern display is off again";
    // The box was unticked, so no new room was made.
    EXPECT_EQ(Frame().Rooms().size(), 1u);
}

TEST_F(StatDialogs, TheMarkerDialogListsTheRoomsCandidatesAndTheirGames)
{
    // A new room shows the statistics of the empty board.
    CMoveCandidateArray& candidates = Core().moveCandidates;
    ASSERT_GE(candidates.size(), 2u);
    ShowMarker();
    CMarkerInfoDlg* dialog = Frame().MarkerInfoDlg();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->IsShown());
    ASSERT_EQ(dialog->CandidateList()->GetCount(), candidates.size());
    // Row 0 has MarkerCandidateRow's text and is selected, so the game list shows its games.
    EXPECT_EQ(dialog->CandidateList()->GetString(0), wxString(MarkerCandidateRow(*candidates[0])));
    EXPECT_EQ(dialog->GameList()->GetItemCount(), candidates[0]->games);
    Screenshot(dialog, "pat52_marker_info.png");

    // A game the row table does not hold is left out.
    candidates[0]->move.games.push_back({999999, 3, 0});
    ++candidates[0]->games;
    // ShowMarker reloads from the room, so the dialog sees the change.
    ShowMarker();
    EXPECT_EQ(dialog->GameList()->GetItemCount(), candidates[0]->games - 1);

    // With the box ticked the game opens in a new room, at the scene node.
    dialog->NewRoomBox()->SetValue(true);
    CSceneList* games = dialog->GameList();
    const CGoFileRow game = games->Rows().Row(games->RowAt(0));
    DoubleClickRow(games, 0);
    // With the box ticked, the open first makes a second room.
    ASSERT_TRUE(WaitFor([&] { return Frame().Rooms().size() == 2u; }));
    ASSERT_TRUE(WaitFor([&] { return Core().currentGameId == game.ID; }));
    EXPECT_EQ(Core().currentNode, game.LastBoardKey);

    // A room without candidates empties both lists.
    ClearMoveCandidates(Core().moveCandidates);
    ShowMarker();
    EXPECT_EQ(dialog->CandidateList()->GetCount(), 0u);
    EXPECT_EQ(dialog->GameList()->GetItemCount(), 0);
    // Close hides the dialog; it does not destroy it.
    dialog->Close();
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(Frame().MarkerInfoDlg(), dialog) << "closing hides it; the frame keeps it";
}

TEST_F(StatDialogs, StopRightAfterStartLeavesTheCountsAtZero)
{
    Frame().GetActiveChild()->ShowPatternStatDialog();
    CPatternStatDlg& dialog = *Frame().PatternStatDlg();
    // Start followed at once by Stop: the stop zeroes the counts and the start time, however far
    // the worker got.
    dialog.OnStart();
    dialog.OnStop();
    EXPECT_EQ(dialog.Total(), 0);
    EXPECT_EQ(dialog.Searched(), 0);
    EXPECT_EQ(dialog.StartTime(), 0u);
    EXPECT_FALSE(dialog.Searching());
    EXPECT_TRUE(dialog.FindWindow(IDC_STAT_START)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(IDC_STAT_STOP)->IsEnabled());
    // Pause does nothing.
    wxCommandEvent pause(wxEVT_BUTTON, IDC_STAT_PAUSE);
    // Pause is sent as a command event and must leave the search stopped.
    dialog.FindWindow(IDC_STAT_PAUSE)->GetEventHandler()->ProcessEvent(pause);
    EXPECT_FALSE(dialog.Searching());
}

TEST_F(StatDialogs, ARoomClosedDuringASearchGetsNothing)
{
    // The search is made for a second room, which is closed while the search runs.
    CChildFrame* second = Frame().NewRoom();
    ASSERT_NE(second, nullptr);
    second->ShowPatternStatDialog();
    CPatternStatDlg& dialog = *Frame().PatternStatDlg();
    dialog.OnStart();
    ASSERT_TRUE(Frame().CloseRoom(second, false));
    // After a few settles the dialog's weak reference to the closed room is null.
    Settle(5);
    EXPECT_EQ(dialog.PatternRoom(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return !dialog.Searching(); }));
    // Refresh still takes the results but queues no event, since the room is gone.
    dialog.Refresh();
    Flush();
    EXPECT_FALSE(dialog.Shown().candidates.empty());
    EXPECT_EQ(dialog.PatternRoom(), nullptr);
}

TEST_F(StatDialogs, OpeningInANewRoomAndWithoutACandidate)
{
    CPatternStatDlg& dialog = SearchFromRoom();
    ASSERT_GT(dialog.GameList()->GetItemCount(), 0);
    // The box is ticked for a new room, and no candidate is chosen.
    dialog.NewRoomBox()->SetValue(true);
    // No candidate chosen: the game opens all the same.
    dialog.CandidateList()->SetSelection(wxNOT_FOUND);
    CSceneList* games = dialog.GameList();
    const CGoFileRow game = games->Rows().Row(games->RowAt(0));
    DoubleClickRow(games, 0);
    ASSERT_TRUE(WaitFor([&] { return Frame().Rooms().size() == 2u; }));
    ASSERT_TRUE(WaitFor([&] { return Core().currentGameId == game.ID; }));
    EXPECT_EQ(Core().currentNode, game.LastBoardKey);
}

TEST_F(StatDialogs, CancellingTheQuestionAboutUnsavedEditsOpensNothing)
{
    CPatternStatDlg& dialog = SearchFromRoom();
    ASSERT_GT(dialog.GameList()->GetItemCount(), 0);
    // The room is marked modified so that opening a game asks first; the scripted answer cancels.
    Core().SetModified(true);
    const int shownGame = Core().currentGameId;
    port.boxAnswers.push_back({IDCANCEL, false});
    DoubleClickRow(dialog.GameList(), 0);
    // Exactly one question was asked.
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(Core().currentGameId, shownGame);
    EXPECT_TRUE(Core().IsModified());
    // The pattern display is reset even though nothing opened.
    EXPECT_EQ(Core().patternSet, 0);
}

TEST_F(StatDialogs, ExportWritesTheGamesInDisplayOrderOrSaysItCouldNot)
{
    CPatternStatDlg& dialog = SearchFromRoom();
    CSceneList* games = dialog.GameList();
    ASSERT_GT(games->GetItemCount(), 2);
    // Two clicks on column 0 sort it descending, so the export has to follow display order.
    games->Rows().ColumnClick(0);
    games->Rows().ColumnClick(0); // descending
    const std::string file = (temp.Path() / "ids.txt").string();
    // The save dialog's answer is scripted to a file in the temp folder.
    port.saveAnswers.push_back(wxString(file).ToStdWstring());
    dialog.OnExport();
    std::string expected;
    // The expected text has each id on its own newline-terminated line, in display order.
    for (int id : games->Rows().IdsInDisplayOrder())
        expected += std::to_string(id) + "\n";
    EXPECT_EQ(ui_test::ReadBytes(file), expected);

    // The library search's message.
    const std::wstring missing = wxString((temp.Path() / "missing" / "ids.txt").string()).ToStdWstring();
    port.saveAnswers.push_back(missing);
    dialog.OnExport();
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_NE(port.boxes.back().text.find(L"could not be written"), std::wstring::npos) << port.boxes.back().text;
    // The failure message names the path.
    EXPECT_NE(port.boxes.back().text.find(missing), std::wstring::npos);
}

} // namespace
