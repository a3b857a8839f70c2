// The study flow from outside, in the running Helper with real clicks and keys: Ctrl+D opens the
// library search, a player's games are listed and one is opened by a double-click; the study bar
// steps it forward and back while the information panes follow the shown node.
#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include <chrono>
#include <string>

#include "study/shell/helper_test_support.h"
#include "study/shell/info_panel.h"
#include "study/shell/lib_search_test_support.h"
#include "study/shell/logic/study_bar_rules.h"
#include "study/shell/room_factory.h"
#include "study/shell/study_bar.h"
#include "study/shell/tree_pane.h"

using namespace helper_test;

namespace {

// A large, raised frame, so that the panes, tabs and buttons are on screen for real clicks.
struct StudyFlow : HelperAppTest {
    void SetUp() override
    {
        fs::copy(StagedBin() / ".." / "GoFile", root / "GoFile", fs::copy_options::recursive);
        ASSERT_TRUE(Start());
        Frame().SetSize(wxSize(1260, 980));
        Frame().Raise();
        Settle(30);
        ASSERT_NE(Room(), nullptr);
    }

    CShellRoomWnd* Room() const { return dynamic_cast<CShellRoomWnd*>(Frame().GetActiveRoom()); }
    CRoomCore& Core() const { return Room()->Core(); }
    CInfoPanel& Panel() const { return *Frame().GetInfoPanel(); }

    static void Settle(int rounds = 10)
    {
        for (int i = 0; i < rounds; ++i) {
            wxYield();
            wxMilliSleep(10);
        }
    }
    template <typename Condition>
    static bool WaitFor(Condition done)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!done() && std::chrono::steady_clock::now() - start < std::chrono::seconds(10))
            Settle(1);
        return done();
    }
    void ClickAt(wxPoint screen, bool twice = false)
    {
        sim.MouseMove(screen);
        Settle();
        if (twice)
            sim.MouseDblClick();
        else
            sim.MouseClick();
        Settle();
    }
    void ClickWindow(wxWindow& window)
    {
        ASSERT_TRUE(window.IsShownOnScreen()) << window.GetLabel();
        // Clicks the centre of the window in screen coordinates.
        ClickAt(window.GetScreenRect().GetPosition() + window.GetSize() / 2);
    }
    // A click on the tab's label, found by the notebook's own hit test.
    void ClickTab(wxNotebook& book, int page)
    {
        const wxSize size = book.GetSize();
        // Scans from the bottom row upward in 3-pixel steps until the notebook reports a label hit
        // for the page. The 6-pixel shift moves the click further inside the label.
        for (int y = size.y - 1; y >= 0; --y) {
            for (int x = 0; x < size.x; x += 3) {
                long flags = 0;
                if (book.HitTest(wxPoint(x, y), &flags) == page && (flags & wxBK_HITTEST_ONLABEL)) {
                    ClickAt(book.ClientToScreen(wxPoint(x + 6, y)));
                    ASSERT_EQ(book.GetSelection(), page);
                    return;
                }
            }
        }
        ADD_FAILURE() << "no tab " << page;
    }
    void ClickRow(wxListCtrl& list, long row, bool twice)
    {
        // The row must be scrolled into view before its rectangle maps to a visible screen point.
        list.EnsureVisible(row);
        Settle();
        wxRect rect;
        ASSERT_TRUE(list.GetItemRect(row, rect));
        // 20 pixels in from the row's left edge, at half its height.
        ClickAt(list.ClientToScreen(wxPoint(rect.x + 20, rect.y + rect.height / 2)), twice);
    }
    void ClickStudyButton(int id)
    {
        wxButton* button = Frame().GetStudyBar()->Button(id);
        // Waits for the bar's timer to enable the button before clicking.
        ASSERT_TRUE(WaitFor([&] { return button->IsEnabled(); })) << id;
        ClickWindow(*button);
    }

    // Inside the modal search: the player page, Cho Chikun, the result list, a double-click on its
    // first game.
    void SearchForPlayer(CLibSearchDlg& dialog)
    {
        Settle(30); // the dialog placed and painted
        auto& tabs = *lib_search_test::Find<wxNotebook>(dialog, IDC_SEARCH_TABS);
        ClickTab(tabs, 1);
        ClickWindow(*lib_search_test::Find<wxWindow>(dialog.Panel(), kKindButtonIds[1]));
        // The player search is page 2 of the panel.
        auto& page = static_cast<CPlayerSearchPage&>(dialog.Panel().Page(2));
        CPlayerList& players = page.Players();
        ASSERT_TRUE(players.IsShownOnScreen());
        long found = -1;
        // Searches by display position through RowAt, so `found` is the row index that ClickRow
        // needs.
        for (int i = 0; i < players.Rows().RowCount(); ++i)
            if (std::string(players.Rows().Row(players.RowAt(i)).Name) == "Cho Chikun")
                found = i;
        ASSERT_GE(found, 0);
        ClickRow(players, found, false);
        ClickTab(tabs, 0);
        // The staged data is expected to list 125 games for the chosen player.
        ASSERT_TRUE(WaitFor([&] { return dialog.ResultList().GetItemCount() == 125; }));
        // Records the first game's ID, so the test can later confirm that the room opened this
        // game.
        chosen = dialog.ResultList().Rows().Row(dialog.ResultList().RowAt(0)).ID;
        lib_search_test::SaveScreenshot(dialog, "bar52_search.png");
        ClickRow(dialog.ResultList(), 0, true);
    }

    // What the panes show, and what the room gave them.
    void ExpectPanesFollowTheRoom()
    {
        const auto shown = [](const CTextPane& pane) { return pane.Edit()->GetValue().ToStdWstring(); };
        // Drops the carriage return of each CRLF, since the panes show plain newlines.
        const auto asShown = [](std::wstring text) {
            for (std::size_t at; (at = text.find(L"\r\n")) != std::wstring::npos;)
                text.erase(at, 1);
            return text;
        };
        EXPECT_EQ(shown(Panel().Comment()), asShown(Core().GetCommentText()));
        EXPECT_EQ(shown(Panel().Analysis()), asShown(Core().GetAnalysisText()));
        EXPECT_EQ(shown(Panel().Captures()), asShown(Core().GetCapturesText()));
        const CGameNode* node = Core().GetCurrentNode();
        ASSERT_NE(node, nullptr);
        // The captures pane must contain Black's count of lost stones.
        EXPECT_NE(shown(Panel().Captures()).find(std::to_wstring(node->BlackLost)), std::wstring::npos);
        const wxListCtrl& info = Panel().GameInfo().List();
        // The player's name may be in row 4 or row 5 of the game information.
        EXPECT_TRUE(info.GetItemText(4, 1) == "Cho Chikun" || info.GetItemText(5, 1) == "Cho Chikun");
    }
    int MoveNumber() const
    {
        int n = 0;
        // Walks parent links from the current node to the root and counts nodes with a valid move,
        // which gives the move number shown.
        for (const CGameNode* node = Core().GetCurrentNode(); node; node = Core().record.Nodes.Find(node->ParentId))
            n += node->Move.IsValid() ? 1 : 0;
        return n;
    }

    wxUIActionSimulator sim;
    int chosen = -1;
};

} // namespace

TEST_F(StudyFlow, OpenAPlayersGameAndStepItWithThePanesFollowing)
{
    bool searched = false;
    wxTimer script;
    // Ctrl+D opens the search dialog modally, so the steps inside it run from this timer within
    // the modal loop. The `searched` flag and Stop make the script run only once.
    script.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<CLibSearchDlg*>(window);
            if (dialog && dialog->IsModal() && !searched) {
                searched = true;
                script.Stop();
                SearchForPlayer(*dialog);
                if (dialog->IsModal()) // the double-click did not choose: leave the loop anyway
                    dialog->EndModal(wxID_CANCEL);
                return;
            }
        }
    });
    // Polls every 100 ms for the modal dialog.
    script.Start(100);
    // Without a window manager the keyboard follows the pointer.
    sim.MouseMove(Room()->Board().GetScreenRect().GetPosition() + wxPoint(40, 40));
    Room()->Board().SetFocus();
    Settle();
    sim.Char('D', wxMOD_CONTROL);
    // Waits until the room's current game is the one chosen in the result list.
    ASSERT_TRUE(WaitFor([&] { return searched && chosen > 0 && Core().currentGameId == chosen; }))
        << searched << " " << chosen << " " << Core().currentGameId;
    script.Stop();
    Settle(20);
    EXPECT_EQ(Core().roomMode, RoomModeLibraryList);
    // A newly opened game starts at the root node, with the comment pane shown.
    EXPECT_EQ(Core().currentNode, 0);
    EXPECT_EQ(Panel().ShownPane(), CInfoPanel::kCommentPane);
    Command(32872); // the global statistics in the analysis pane

    // The study bar is on the study panel's second tab.
    ClickTab(*Frame().GetStudyPanel(), 1);
    for (int i = 1; i <= 3; ++i) {
        // Each click of 32778 advances one move.
        ClickStudyButton(32778);
        ASSERT_EQ(MoveNumber(), i);
        ExpectPanesFollowTheRoom();
    }
    // 32780 jumps five moves, from 3 to 8.
    ClickStudyButton(32780);
    ASSERT_EQ(MoveNumber(), 8);
    ExpectPanesFollowTheRoom();
    // 32782 steps back one move, from 8 to 7.
    ClickStudyButton(32782);
    ASSERT_EQ(MoveNumber(), 7);
    ExpectPanesFollowTheRoom();
    lib_search_test::SaveScreenshot(*Frame().GetStudyPanel(), "bar52_study_bar.png");

    const char* shots[] = {"bar52_comment.png", "bar52_analysis.png", "bar52_game_info.png"};
    // ShownPane must match the clicked tab's index, which also selects the screenshot name.
    for (int tab : {1, 2, 0}) {
        ClickTab(Panel().Tabs(), tab);
        EXPECT_EQ(Panel().ShownPane(), tab);
        lib_search_test::SaveScreenshot(Panel(), shots[tab]);
    }
    EXPECT_NE(Panel().Analysis().Edit()->GetValue().Find("Sum,"), wxNOT_FOUND) << "the statistics of move 7";

    // Far enough for captured stones, then back.
    ClickTab(Panel().Tabs(), CInfoPanel::kCapturesPane);
    // Twenty jumps of five moves each take the game from 7 to 107.
    for (int i = 0; i < 20; ++i)
        ClickStudyButton(32780);
    ASSERT_EQ(MoveNumber(), 107);
    ExpectPanesFollowTheRoom();
    ASSERT_GT(Core().GetCurrentNode()->BlackLost + Core().GetCurrentNode()->WhiteLost, 0);
    lib_search_test::SaveScreenshot(Panel(), "bar52_captures.png");
    lib_search_test::SaveScreenshot(Frame(), "bar52_frame.png");
    // 32783 goes back five moves, from 107 to 102.
    ClickStudyButton(32783);
    ASSERT_EQ(MoveNumber(), 102);
    ExpectPanesFollowTheRoom();
    // 32774 returns to the root node, and the panes must follow it there too.
    ClickStudyButton(32774);
    EXPECT_EQ(Core().currentNode, 0);
    ExpectPanesFollowTheRoom();
}
