// The information panel in the running Helper: its tabs, its panes and what the rooms write there.
#include "study/shell/info_panel.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/codepage.h"
#include "study/data/library/game_library.h"
#include "study/shell/helper_test_support.h"
#include "study/shell/room_factory.h"
#include "study/shell/shell_test_rooms.h"

using namespace helper_test;

namespace {

// Adds panel accessors to the helper app fixture. Start must have succeeded before they are used,
// since Frame dereferences the main frame.
struct InfoPanelTest : HelperAppTest {
    CInfoPanel& Panel() const { return *Frame().GetInfoPanel(); }
    std::vector<bool> PanesShown() const
    {
        std::vector<bool> shown;
        // IsShownOnScreen is true only when the page and all of its parents are shown, so this
        // reflects the Show calls that ShowPane makes on each page.
        for (std::size_t i = 0; i < Panel().Tabs().GetPageCount(); ++i)
            shown.push_back(Panel().Tabs().GetPage(i)->IsShownOnScreen());
        return shown;
    }
    void PressDetails() const
    {
        wxButton* button = Panel().Analysis().DetailsButton();
        // The click goes through the button's own handler, with the button as the event object,
        // just as a real click would, and so reaches the lambda the analysis pane binds.
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Reads the control's value, so line ends are compared as the control stores them.
    std::wstring Shown(const CTextPane& pane) const { return pane.Edit()->GetValue().ToStdWstring(); }
    // Column 1 of the given row of the game information list.
    std::wstring InfoCell(int row) const { return Panel().GameInfo().List().GetItemText(row, 1).ToStdWstring(); }
};

} // namespace

struct PanelLanguage {
    int language;
    std::vector<std::wstring> titles;
    std::wstring details;
};

// gtest uses this to name each case; only the language number is printed.
void PrintTo(const PanelLanguage& c, std::ostream* os)
{
    *os << "language " << c.language;
}

struct InfoPanelLanguageTest : InfoPanelTest, testing::WithParamInterface<PanelLanguage> {};

// For each language: the four tab titles in the order comment, analysis, game information,
// captures, and the label of the details button.
INSTANTIATE_TEST_SUITE_P(
    Languages, InfoPanelLanguageTest,
    testing::Values(
        PanelLanguage{kUiEnglish, {L"Comment", L"Analysis", L"Introduction", L"Captures"}, L"Show Detailed Statistics"},
        PanelLanguage{kUiSimplifiedChinese, {L"解说", L"分析", L"介绍", L"提子"}, L"查看详细统计信息"},
        PanelLanguage{kUiTraditionalChinese, {L"解說", L"分析", L"介紹", L"提子"}, L"查看詳細統計信息"}));

TEST_P(InfoPanelLanguageTest, OpensOnTheCommentaryWithTabsInTheInterfaceLanguage)
{
    // The language file is written before Start, because start-up reads it.
    PutLanguage(10000 + GetParam().language); // the language outright
    ASSERT_TRUE(Start());
    Flush();
    wxNotebook& tabs = Panel().Tabs();
    EXPECT_EQ(Panel().GetId(), kInfoPanelTemplate);
    EXPECT_EQ(tabs.GetId(), kInfoTabsId);
    EXPECT_TRUE(tabs.HasFlag(wxNB_BOTTOM));
    ASSERT_EQ(tabs.GetPageCount(), 4u);
    std::vector<std::wstring> titles;
    for (std::size_t i = 0; i < 4; ++i)
        titles.push_back(tabs.GetPageText(i).ToStdWstring());
    EXPECT_EQ(titles, GetParam().titles);
    EXPECT_EQ(tabs.GetSelection(), 0);
    EXPECT_EQ(Panel().ShownPane(), CInfoPanel::kCommentPane);
    // The constructor's ShowPane(kCommentPane) leaves the first page alone on screen.
    EXPECT_EQ(PanesShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(Panel().Analysis().DetailsButton()->GetLabel().ToStdWstring(), GetParam().details);
    wxWindow* hidden = Panel().Analysis().FindWindow(kMoveNumbersButtonId);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->IsShown());
    EXPECT_FALSE(hidden->IsEnabled());
    EXPECT_EQ(Panel().GameInfo().List().GetItemCount(), 11);
}

TEST_F(InfoPanelTest, TabsShowOnePaneAndShrinkingKeepsThemBelow)
{
    ASSERT_TRUE(Start());
    Flush();
    wxNotebook& tabs = Panel().Tabs();
    // SetSelection raises the page-changed event, and the panel's handler turns it into
    // ShowPane(2).
    tabs.SetSelection(2); // as a click on the tab
    Flush();
    EXPECT_EQ(Panel().ShownPane(), CInfoPanel::kGameInfoPane);
    EXPECT_EQ(PanesShown(), (std::vector<bool>{false, false, true, false}));
    // Index 7 is out of range, so every page is hidden and the selection is left alone.
    Panel().ShowPane(7);
    EXPECT_EQ(PanesShown(), (std::vector<bool>{false, false, false, false}));
    // A valid index shows the pages again and moves the selection with ChangeSelection.
    Panel().ShowPane(1);
    EXPECT_EQ(PanesShown(), (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(tabs.GetSelection(), 1);

    for (const wxSize size : {wxSize(400, 300), wxSize(220, 120)}) {
        SCOPED_TRACE(size.y);
        Panel().SetSize(size);
        Panel().Layout();
        // GTK gives the pages their size on its next frames.
        for (int i = 0; i < 20; ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        wxRect panel(Panel().GetClientSize());
        const wxRect tabsRect = tabs.GetRect();
        // The notebook fills the panel's client area less the 2-pixel border its sizer gives it.
        EXPECT_EQ(tabsRect, panel.Deflate(2));
        // The pane ends above the tab strip, which is at the notebook's bottom.
        const wxRect page = Panel().Analysis().GetRect();
        EXPECT_GT(page.height, 0);
        // The tab strip is at the bottom because of wxNB_BOTTOM, so the page must end at least 10
        // pixels above the notebook's bottom edge.
        EXPECT_LT(page.GetBottom(), tabsRect.height - 10);
        const wxRect edit = Panel().Analysis().Edit()->GetRect();
        // OnSize places the text at the details button's bottom + 1 + 2, which is + 3.
        EXPECT_EQ(edit.y, Panel().Analysis().DetailsButton()->GetRect().GetBottom() + 3);
        // The pane's area is deflated by 1, so its last row is height - 2, and the text is sized
        // to end exactly there.
        EXPECT_EQ(edit.GetBottom(), page.height - 2);
    }
}

TEST_F(InfoPanelTest, DetailsButtonAsksTheActiveRoomOnly)
{
    TestRoomLog log;
    // The test room factory records each room's calls, such as statisticsDetails.
    ASSERT_TRUE(Start(TestRooms(log)));
    Flush();
    TestRoom* first = RoomOf(Frame().GetActiveChild());
    ASSERT_NE(first, nullptr);
    PressDetails();
    EXPECT_EQ(first->statisticsDetails, 1);

    // The new room becomes the active one, so the next press must reach it and leave the first
    // room's count at 1.
    TestRoom* second = RoomOf(Frame().NewRoom());
    ASSERT_NE(second, nullptr);
    PressDetails();
    EXPECT_EQ(first->statisticsDetails, 1);
    EXPECT_EQ(second->statisticsDetails, 1);

    // Every room is closed, last first, so the activeRoom callback then yields null.
    while (!Frame().Rooms().empty())
        ASSERT_TRUE(Frame().CloseRoom(Frame().Rooms().back(), false));
    PressDetails(); // no room: nothing happens, nothing breaks
}

TEST_F(InfoPanelTest, PanesShowTheActiveRoomsNode)
{
    // Copies the game files next to the program folder so that the library has games to list.
    fs::copy(StagedBin() / ".." / "GoFile", root / "GoFile", fs::copy_options::recursive);
    ASSERT_TRUE(Start());
    Flush();
    auto* room = dynamic_cast<CShellRoomWnd*>(Frame().GetActiveRoom());
    ASSERT_NE(room, nullptr);
    std::vector<int> ids;
    theGameLibrary.ListGameIds(1, ids);
    ASSERT_FALSE(ids.empty());
    ASSERT_TRUE(room->Core().OpenGameById(ids.front(), -1));
    Flush();
    CRoomCore& core = room->Core();
    // The node reached after 30 moves, so both colours can have captures by then.
    const int node = core.FindMoveNodeByCount(30);
    ASSERT_GE(node, 0);
    core.GotoNode(node);
    Flush();

    std::wstring captures = core.GetCapturesText();
    // Removes the '\r' of each "\r\n", matching the replacement SetText makes before showing the
    // text.
    for (std::size_t at; (at = captures.find(L"\r\n")) != std::wstring::npos;)
        captures.erase(at, 1);
    EXPECT_EQ(Shown(Panel().Captures()), captures);
    EXPECT_NE(captures.find(L"Black stones captured"), std::wstring::npos);
    EXPECT_EQ(Shown(Panel().Comment()), core.GetCommentText());
    EXPECT_EQ(Shown(Panel().Analysis()).empty(), core.GetAnalysisText().empty());
    // The record's player names are stored as bytes in code page 936 and are converted before the
    // comparison.
    const std::wstring black = platform::BytesToWide(core.record.Info.Black, 936);
    ASSERT_FALSE(black.empty());
    EXPECT_EQ(InfoCell(4), black);
    EXPECT_EQ(InfoCell(5), platform::BytesToWide(core.record.Info.White, 936));

    // A second room shows its own empty game; going back brings the first one's texts again.
    CChildFrame* first = Frame().GetActiveChild();
    ASSERT_NE(Frame().NewRoom(), nullptr);
    Flush();
    const std::wstring fresh = Shown(Panel().Captures());
    EXPECT_NE(fresh, captures);
    EXPECT_NE(InfoCell(4), black);
    // core belongs to the first room, which is now inactive, so its move must leave the panel
    // unchanged.
    core.GotoNode(core.FindMoveNodeByCount(31)); // an inactive room writes nothing
    EXPECT_EQ(Shown(Panel().Captures()), fresh);
    Frame().ActivateRoom(first);
    Flush();
    EXPECT_EQ(InfoCell(4), black);
    EXPECT_NE(Shown(Panel().Captures()), fresh);

    // A commented move: its comment, line ends as the control keeps them.
    const fs::path file = root / "commented.sgf";
    // The comment contains "\r\n", which the pane must show as a single "\n".
    ui_test::WriteBytes(file, "(;SZ[19]PB[Black One];B[pd]C[Good shape.\r\nKeep it.])");
    ASSERT_TRUE(core.OpenGameFile(file.string(), -1, 0));
    // Node 1 is the first move, B[pd], which carries the comment.
    core.GotoNode(1);
    Flush();
    EXPECT_EQ(Shown(Panel().Comment()), L"Good shape.\nKeep it.");
    EXPECT_EQ(InfoCell(4), L"Black One");
}
