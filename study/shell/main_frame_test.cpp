/*
 * Tests the main frame through the shared HelperAppTest fixture. Each test starts the application
 * with rooms from TestRooms, which report what they do into a TestRoomLog. It then drives the
 * frame by sending command ids, clicking room tabs and processing toolbar events, and checks the
 * AUI pane state, tab texts, window title, update-UI ticks and message boxes. The fixture helpers
 * keep this short: Numbers lists the open rooms' numbers in the frame's order, ClickTab sends a
 * tool event to the tab bar, and Pane looks a dock pane up by name. Tests that stage a language
 * setting or a system locale do it before StartWithRooms.
 */
#include "study/shell/main_frame.h"

#include <gtest/gtest.h>
#include <wx/notebook.h>
#include <wx/statusbr.h>

#include <algorithm>
#include <cstdio>

#include "study/shell/helper_test_support.h"
#include "study/shell/logic/helper_commands.h"
#include "study/shell/shell_test_rooms.h"
#include "study/shell/tree_pane.h"

using namespace helper_test;

namespace {

// The log lives in the fixture rather than in a room, so a test can still read it after the room
// itself has been closed and destroyed (see TheMoveNumberArrow... below).
struct MainFrameTest : HelperAppTest {
    TestRoomLog log;

    void StartWithRooms() { ASSERT_TRUE(Start(TestRooms(log))); }
    // The order is that of Frame().Rooms(), which the tests expect to match the tab order from
    // left to right.
    std::vector<int> Numbers() const
    {
        std::vector<int> numbers;
        for (const CChildFrame* child : Frame().Rooms())
            numbers.push_back(child->GetNumber());
        return numbers;
    }
    // A click on tab i.
    void ClickTab(int i) const
    {
        // Tab tools carry the id 21000 plus their index, so i counts from the leftmost tab.
        // Sending the event straight to the bar's handler stands in for a user's click.
        wxCommandEvent event(wxEVT_TOOL, 21000 + i);
        Frame().RoomTabBar()->GetEventHandler()->ProcessEvent(event);
    }
    // wxAuiManager::GetPane returns a pane whose IsOk is false for an unknown name, which is why
    // the layout test asserts IsOk before reading a pane.
    wxAuiPaneInfo& Pane(const char* name) const { return Frame().Dock().GetPane(name); }
};

using ui_test::HasCjk;

} // namespace

TEST_F(MainFrameTest, StartsWithOneRoomAndTheBarsInPlace)
{
    // Starting makes one room, numbered 100, whose caption is also its tab text.
    StartWithRooms();
    // The staged lang.ini follows the system, which is English here.
    EXPECT_EQ(UiLanguage, kUiEnglish);
    EXPECT_EQ(TabTexts(), std::vector<std::wstring>{L"100 Room"});
    // The title is string 128 followed by the active room's caption in square brackets.
    EXPECT_EQ(Frame().GetTitle().ToStdWstring(), HelperStrings().Get(128) + L" - [100 Room]");

    // Expected places: the top dock holds three bars in row 0 and two in row 1, the two panels
    // share the right dock, and the room tabs sit alone at the bottom.
    const struct {
        const char* name;
        int direction, row, position; // the order within the row
    } panes[] = {
        {"Bar128", wxAUI_DOCK_TOP, 0, 0},   {"Bar166", wxAUI_DOCK_TOP, 0, 1},    {"Bar136", wxAUI_DOCK_TOP, 0, 2},
        {"Bar170", wxAUI_DOCK_TOP, 1, 0},   {"Bar171", wxAUI_DOCK_TOP, 1, 1},    {"Bar103", wxAUI_DOCK_RIGHT, 0, 0},
        {"Bar102", wxAUI_DOCK_RIGHT, 0, 1}, {"Bar144", wxAUI_DOCK_BOTTOM, 0, 0},
    };
    for (const auto& p : panes) {
        const wxAuiPaneInfo& pane = Pane(p.name);
        ASSERT_TRUE(pane.IsOk()) << p.name;
        EXPECT_TRUE(pane.IsShown()) << p.name;
        EXPECT_EQ(pane.dock_direction, p.direction) << p.name;
        EXPECT_EQ(pane.dock_row, p.row) << p.name;
        // Prints each pane's layout for inspection only; nothing here is asserted.
        std::printf("pane %s: direction %d row %d position %d rect %d,%d %dx%d\n", p.name, pane.dock_direction,
                    pane.dock_row, pane.dock_pos, pane.rect.x, pane.rect.y, pane.rect.width, pane.rect.height);
    }
    // Within a row AUI keeps the toolbars' places as pixel offsets: their order is the place.
    EXPECT_LT(Pane("Bar128").dock_pos, Pane("Bar166").dock_pos);
    EXPECT_LT(Pane("Bar166").dock_pos, Pane("Bar136").dock_pos);
    EXPECT_LT(Pane("Bar170").dock_pos, Pane("Bar171").dock_pos);
    // Unlike the toolbars, whose dock_pos are pixel offsets, the two side panels carry the plain
    // positions 0 and 1, with the study panel first.
    EXPECT_EQ(Pane("Bar103").dock_pos, 0);
    EXPECT_EQ(Pane("Bar102").dock_pos, 1);
    // The panels only dock at the sides; the study panel is above the information panel.
    EXPECT_FALSE(Pane("Bar103").IsTopDockable());
    EXPECT_FALSE(Pane("Bar102").IsBottomDockable());
    EXPECT_LT(Pane("Bar103").rect.y, Pane("Bar102").rect.y);
    // The replay toolbar's own window id is 59392, the same number as kMainToolbarCommand, while
    // 32781 is only a tool on it.
    EXPECT_EQ(Frame().FindWindow(32781), nullptr); // tools are no windows: the replay bar holds 32781
    EXPECT_NE(Frame().Toolbar(kReplayToolbar)->FindTool(32781), nullptr);
    EXPECT_EQ(Frame().Toolbar(kReplayToolbar)->GetId(), 59392);

    wxStatusBar* status = Frame().GetStatusBar();
    ASSERT_NE(status, nullptr);
    // Four status fields, and the bar carries kStatusBarId as its window id.
    EXPECT_EQ(status->GetFieldsCount(), 4);
    EXPECT_EQ(status->GetId(), 59393);
    EXPECT_EQ(Frame().GetStudyPanel()->GetPageText(0), "Manual");
    EXPECT_EQ(Frame().GetStudyPanel()->GetPageText(1), "Control");
}

TEST_F(MainFrameTest, RoomsAreNumberedAfterTheLargestOpenOne)
{
    StartWithRooms();
    // Each new room takes the next number (101, then 102) and becomes the active one.
    Command(kNewRoomCommand);
    Command(kNewRoomCommand);
    EXPECT_EQ(Numbers(), (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(Frame().GetActiveChild(), Frame().Rooms()[2]);
    // Closing room 101 leaves 100 and 102. The next room is one past the largest open number, so
    // it gets 103 rather than reusing 101.
    ASSERT_TRUE(Frame().CloseRoom(Frame().Rooms()[1]));
    Command(kNewRoomCommand);
    EXPECT_EQ(Numbers(), (std::vector<int>{100, 102, 103}));
    EXPECT_EQ(TabTexts(), (std::vector<std::wstring>{L"100 Room", L"102 Room", L"103 Room"}));

    // After the first of three closes, each tab still activates its own room.
    ASSERT_TRUE(Frame().CloseRoom(Frame().Rooms()[0]));
    EXPECT_EQ(TabTexts(), (std::vector<std::wstring>{L"102 Room", L"103 Room"}));
    // Clicking 1, 0, 1 switches in both directions. After the first tab closed, tab ids must have
    // been renumbered by position, or a click would reach the wrong room. Exactly one of the two
    // tools is toggled at a time.
    for (int i : {1, 0, 1}) {
        ClickTab(i);
        EXPECT_EQ(Frame().GetActiveChild(), Frame().Rooms()[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(Frame().RoomTabBar()->GetToolToggled(21000 + i));
        EXPECT_FALSE(Frame().RoomTabBar()->GetToolToggled(21000 + 1 - i));
        // Each activation rewrites the frame title from the newly active room's caption.
        EXPECT_EQ(Frame().GetTitle().ToStdWstring(), HelperStrings().Get(128) + L" - [" +
                                                         Frame().Rooms()[static_cast<std::size_t>(i)]->GetCaption() +
                                                         L"]");
    }

    // With no room left the title loses its bracketed part. A new room then restarts the numbering
    // at 100.
    while (!Frame().Rooms().empty())
        ASSERT_TRUE(Frame().CloseRoom(Frame().Rooms()[0]));
    EXPECT_TRUE(TabTexts().empty());
    EXPECT_EQ(Frame().GetTitle().ToStdWstring(), HelperStrings().Get(128));
    Command(kNewRoomCommand);
    EXPECT_EQ(Numbers(), std::vector<int>{100});
}

TEST_F(MainFrameTest, TheCaptionFollowsTheRoomsTitle)
{
    StartWithRooms();
    TestRoom* room = RoomOf(Frame().GetActiveChild());
    // Changing the title only posts a notice, so the caption stays unchanged until Flush processes
    // the queued event.
    room->title = L"Black vs White";
    room->host.PostTitleChanged();
    EXPECT_EQ(room->host.GetCaption(), L"100 Room"); // the notice is queued
    Flush();
    // The caption becomes the room's number and word followed by the title in "( … )".
    EXPECT_EQ(room->host.GetCaption(), L"100 Room( Black vs White )");
    EXPECT_EQ(Frame().GetTitle().ToStdWstring(), HelperStrings().Get(128) + L" - [100 Room( Black vs White )]");
    EXPECT_EQ(TabTexts(), std::vector<std::wstring>{L"100 Room"}); // the tab keeps its first text
}

TEST_F(MainFrameTest, AModifiedRoomAsksOnceBeforeItCloses)
{
    StartWithRooms();
    Command(kNewRoomCommand);
    TestRoom* room = RoomOf(Frame().GetActiveChild());
    room->modified = true;

    // The next message box gets the queued answer. Cancel keeps the room, and exactly one
    // Yes/No/Cancel box is shown.
    port.boxAnswers = {{IDCANCEL, false}};
    Command(kCloseRoomCommand);
    EXPECT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
    EXPECT_EQ(Frame().Rooms().size(), 2u);

    // Answering No closes the modified active room 101 without saving, leaving only 100.
    port.boxAnswers = {{IDNO, false}};
    Command(kCloseRoomCommand);
    EXPECT_EQ(port.boxes.size(), 2u);
    EXPECT_EQ(Numbers(), std::vector<int>{100});

    // An unmodified room closes without a question.
    Command(kCloseRoomCommand);
    EXPECT_EQ(port.boxes.size(), 2u);
    EXPECT_TRUE(Frame().Rooms().empty());
}

TEST_F(MainFrameTest, ClosingTheFrameAsksForEachModifiedRoom)
{
    StartWithRooms();
    Command(kNewRoomCommand);
    RoomOf(Frame().Rooms()[0])->modified = true;
    port.boxAnswers = {{IDCANCEL, false}};
    // Close(false) lets the close be vetoed. Cancel on the modified room vetoes it, so Close
    // returns false, and Flush confirms the frame was not destroyed afterwards.
    EXPECT_FALSE(Frame().Close(false));
    EXPECT_EQ(port.boxes.size(), 1u);
    Flush();
    ASSERT_NE(app->MainFrame(), nullptr);
    EXPECT_EQ(Frame().Rooms().size(), 2u);

    // Answering No lets the close go on. Only one more box appears, because the second room is
    // unmodified.
    port.boxAnswers = {{IDNO, false}};
    EXPECT_TRUE(Frame().Close(false));
    EXPECT_EQ(port.boxes.size(), 2u);
    // The frame is destroyed during idle processing, after which the application no longer holds a
    // main frame.
    wxTheApp->ProcessIdle();
    EXPECT_EQ(app->MainFrame(), nullptr);
}

TEST_F(MainFrameTest, ACommandGoesToTheActiveRoomFirst)
{
    StartWithRooms();
    int frameRuns = 0;
    // This binding counts the probe command only if it reaches the frame.
    Frame().Bind(
        wxEVT_MENU, [&](wxCommandEvent&) { ++frameRuns; }, kProbeCommand);
    // The active test room takes the probe, adding to log.probes, and the frame's binding never
    // runs.
    Command(kProbeCommand);
    EXPECT_EQ(log.probes, 1);
    EXPECT_EQ(frameRuns, 0);
    // Without a room the frame has it.
    Frame().CloseRoom(Frame().Rooms()[0]);
    // With no room open, the command falls through to the frame's own binding.
    Command(kProbeCommand);
    EXPECT_EQ(log.probes, 1);
    EXPECT_EQ(frameRuns, 1);
}

TEST_F(MainFrameTest, ViewCommandsShowAndHideTheirBarsWithTheirTicks)
{
    StartWithRooms();
    const struct {
        int command;
        const char* pane;
    } toggles[] = {{32924, "Bar166"}, {32938, "Bar136"}, {32909, "Bar170"},
                   {32910, "Bar171"}, {59392, "Bar128"}, {33001, "Bar144"}};
    for (const auto& t : toggles) {
        SCOPED_TRACE(t.command);
        EXPECT_TRUE(Update(t.command).checked);
        Command(t.command);
        EXPECT_FALSE(Pane(t.pane).IsShown());
        EXPECT_FALSE(Update(t.command).checked);
        Command(t.command);
        EXPECT_TRUE(Pane(t.pane).IsShown());
        EXPECT_TRUE(Update(t.command).checked);
    }

    // 33000 follows the study panel: hidden by its own means, both come back.
    Pane("Bar103").Hide();
    Frame().Dock().Update();
    EXPECT_FALSE(Update(33000).checked);
    Command(33000);
    EXPECT_TRUE(Pane("Bar103").IsShown());
    EXPECT_TRUE(Pane("Bar102").IsShown());
    Command(33000);
    EXPECT_FALSE(Pane("Bar103").IsShown());
    EXPECT_FALSE(Pane("Bar102").IsShown());

    // The status bar is toggled by its own window id, and its tick follows.
    Command(kStatusBarId);
    EXPECT_FALSE(Frame().GetStatusBar()->IsShown());
    EXPECT_FALSE(Update(kStatusBarId).checked);

    EXPECT_FALSE(Frame().HasFlag(wxSTAY_ON_TOP));
    // Command 32807 flips the frame's wxSTAY_ON_TOP style each time, with its tick following.
    Command(32807);
    EXPECT_TRUE(Frame().HasFlag(wxSTAY_ON_TOP));
    EXPECT_TRUE(Update(32807).checked);
    Command(32807);
    EXPECT_FALSE(Frame().HasFlag(wxSTAY_ON_TOP));

    // These four commands report disabled in this state.
    for (int id : {57649, 57650, 57651, 57652})
        EXPECT_FALSE(Update(id).enabled) << id;
}

TEST_F(MainFrameTest, StoneSoundFlipsAndStopsAPlayingSound)
{
    StartWithRooms();
    // The test starts from whatever StoneSound holds, so it passes either way. Two flips restore
    // the starting value.
    const int before = theStudySettings.StoneSound;
    EXPECT_EQ(Update(32925).checked, before != 0);
    Command(32925);
    EXPECT_EQ(theStudySettings.StoneSound != 0, before == 0);
    EXPECT_EQ(Update(32925).checked, before == 0);
    Command(32925);
    EXPECT_EQ(theStudySettings.StoneSound != 0, before != 0);
    // Of the two flips exactly one switches the sound off, so exactly one stop is counted whatever
    // the starting value.
    EXPECT_EQ(Frame().SoundStops(), 1); // only switching off stops a sound

    // F7 is the key of 32925 in the frame's table.
    const auto entries = HelperAcceleratorEntries();
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [](const wxAcceleratorEntry& e) {
        return e.GetCommand() == 32925 && e.GetKeyCode() == WXK_F7 && e.GetFlags() == wxACCEL_NORMAL;
    }));
}

TEST_F(MainFrameTest, MenuItemsShowTheirToolbarPicturesAndTickWithoutAsserts)
{
    StartWithRooms();
    wxMenuBar* bar = Frame().GetMenuBar();
    int pictures = 0;
    // Counts the menu items that show a toolbar picture. Buttons absent from the menu bar and
    // checkable commands are skipped.
    for (const HelperToolbar& toolbar : HelperToolbars())
        for (int id : toolbar.buttons) {
            wxMenuItem* item = bar->FindItem(id);
            if (item == nullptr)
                continue; // a toolbar-only button
            if (FindHelperCommand(id)->checkable)
                continue; // GTK shows no picture on a check item
            EXPECT_TRUE(item->GetBitmap().IsOk()) << id;
            ++pictures;
        }
    EXPECT_EQ(pictures, 59 - 5 - 17); // less the toolbar-only buttons and the check items
    EXPECT_FALSE(bar->FindItem(32798)->GetBitmap().IsOk());
    // FindImage gives a command's index in the icon list, or -1 when it has none, as for 32798,
    // whose menu item also shows no picture.
    EXPECT_EQ(Frame().Icons().FindImage(57600), 0);
    EXPECT_EQ(Frame().Icons().FindImage(32790), 58);
    EXPECT_EQ(Frame().Icons().FindImage(32798), -1);

    // Every ticked command can be ticked, in the menus and on the toolbars.
    for (const HelperCommand& command : HelperCommands()) {
        if (!command.checkable)
            continue;
        if (wxMenuItem* item = bar->FindItem(command.id)) {
            item->Check(true);
            EXPECT_TRUE(item->IsChecked()) << command.id;
            item->Check(false);
        }
        for (int id : {kMainToolbar, kPlayToolbar, kTrainingToolbar, kReplayToolbar, kEditToolbar})
            if (wxAuiToolBarItem* tool = Frame().Toolbar(id)->FindTool(command.id)) {
                EXPECT_EQ(tool->GetKind(), wxITEM_CHECK) << command.id;
            }
    }
    // Runs update-UI over every window and every menu. The test fails if any of these calls
    // asserts.
    Frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
        bar->GetMenu(i)->UpdateUI(&Frame());
}

TEST_F(MainFrameTest, InEnglishNoMenuToolTipOrTabHoldsChinese)
{
    // The language setting is staged before the start, since the UI language is fixed when the
    // application starts.
    PutLanguage(1);
    StartWithRooms();
    ASSERT_EQ(UiLanguage, kUiEnglish);
    wxMenuBar* bar = Frame().GetMenuBar();
    std::vector<wxMenu*> menus;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i) {
        EXPECT_FALSE(HasCjk(bar->GetMenuLabel(i))) << bar->GetMenuLabel(i);
        menus.push_back(bar->GetMenu(i));
    }
    // Walks the menus with an explicit stack, so submenus at any depth are checked, including
    // their help strings.
    while (!menus.empty()) {
        wxMenu* menu = menus.back();
        menus.pop_back();
        for (wxMenuItem* item : menu->GetMenuItems()) {
            EXPECT_FALSE(HasCjk(item->GetItemLabel())) << item->GetItemLabel();
            EXPECT_FALSE(HasCjk(item->GetHelp())) << item->GetHelp();
            if (item->GetSubMenu())
                menus.push_back(item->GetSubMenu());
        }
    }
    for (int id : {kMainToolbar, kPlayToolbar, kTrainingToolbar, kReplayToolbar, kEditToolbar}) {
        wxAuiToolBar* toolbar = Frame().Toolbar(id);
        // Every tool must have a non-empty tooltip as well as no Chinese in it.
        for (std::size_t i = 0; i < toolbar->GetToolCount(); ++i) {
            const wxAuiToolBarItem* tool = toolbar->FindToolByIndex(static_cast<int>(i));
            EXPECT_FALSE(HasCjk(tool->GetShortHelp())) << tool->GetId();
            EXPECT_FALSE(tool->GetShortHelp().empty()) << tool->GetId();
        }
    }
    for (const std::wstring& tab : TabTexts())
        EXPECT_FALSE(HasCjk(tab));
    for (std::size_t i = 0; i < Frame().GetStudyPanel()->GetPageCount(); ++i)
        EXPECT_FALSE(HasCjk(Frame().GetStudyPanel()->GetPageText(i)));
}

TEST_F(MainFrameTest, InChineseTheTabsAndMenusAreTheBuiltInOnes)
{
    PutLanguage(0);
    // With language setting 0 the UI language follows the overridden system locale, which here
    // yields simplified Chinese.
    platform::OverrideSystemLocale(936, 936, 2052);
    StartWithRooms();
    ASSERT_EQ(UiLanguage, kUiSimplifiedChinese);
    EXPECT_EQ(TabTexts(), std::vector<std::wstring>{L"100棋室"});
    EXPECT_EQ(Frame().GetMenuBar()->GetMenuLabel(0), L"文件(&F)");
    EXPECT_EQ(Frame().GetStudyPanel()->GetPageText(0), L"棋谱");
    // The language commands tick this run's language and only write the next one's.
    EXPECT_TRUE(Update(32798).checked);
    EXPECT_FALSE(Update(32799).checked);
    // Command 32799 leaves the running language and its tick unchanged. It shows message 61323 and
    // writes LANG=1 into lang.ini for the next start.
    Command(32799);
    EXPECT_EQ(UiLanguage, kUiSimplifiedChinese);
    EXPECT_TRUE(Update(32798).checked);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, HelperStrings().Get(61323));
    EXPECT_NE(ui_test::ReadBytes(Custom("lang.ini")).find("LANG=1"), std::string::npos);
}

TEST_F(MainFrameTest, TheMoveNumberArrowOpensTheRoomsMenuBelowTheButton)
{
    StartWithRooms();
    wxAuiToolBar* replay = Frame().Toolbar(kReplayToolbar);
    // A drop-down event with the arrow flag set stands in for a click on the arrow of tool 32781.
    wxAuiToolBarEvent event(wxEVT_AUITOOLBAR_TOOL_DROPDOWN, 32781);
    event.SetEventObject(replay);
    event.SetDropDownClicked(true);
    replay->GetEventHandler()->ProcessEvent(event);
    TestRoom* room = RoomOf(Frame().GetActiveChild());
    ASSERT_EQ(room->menuAt.size(), 1u);
    // The room is asked to open its menu at the tool's bottom-left corner, converted to screen
    // coordinates.
    EXPECT_EQ(room->menuAt[0], replay->ClientToScreen(replay->GetToolRect(32781).GetBottomLeft()));

    // Without a room nothing opens (the closed room is gone: only the log is left to ask).
    Frame().CloseRoom(Frame().Rooms()[0]);
    replay->GetEventHandler()->ProcessEvent(event);
    // The count stays at 1: the second event, sent with no room open, opened no menu.
    EXPECT_EQ(log.moveNumberMenus, 1);
}

TEST_F(MainFrameTest, TheSidePanelsTakeTheirShareOfEverySize)
{
    StartWithRooms();
    // Restore leaves a maximized state, so that SetClientSize takes effect.
    Frame().Restore();
    for (const wxSize size : {wxSize(1000, 700), wxSize(800, 600), wxSize(1200, 900)}) {
        Frame().SetClientSize(size);
        Frame().LayoutSidePanels();
        Flush();
        const wxSize client = Frame().GetClientSize();
        const wxRect study = Pane("Bar103").rect;
        const wxRect info = Pane("Bar102").rect;
        // The study panel takes about three tenths of the client width: at 1000 pixels that is
        // 300, within 3. The information panel below it has the same width.
        EXPECT_NEAR(study.width, client.x * 3 / 10, 3) << client.x;
        EXPECT_EQ(info.width, study.width);
        // Both share the column's height about equally, study above.
        EXPECT_NEAR(study.height, info.height, 30) << client.y;
        EXPECT_LT(study.GetBottom(), info.y);
    }
}

TEST_F(MainFrameTest, HelpHomePageAndFeedbackOpenTheirAddresses)
{
    StartWithRooms();
    std::vector<std::string> opened;
    Frame().openAddress = [&](const std::string& address) { opened.push_back(address); };
    // 57670 opens the help index as a file URL under the program folder.
    Command(57670);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + (program / "help" / "index.html").string());
    EXPECT_TRUE(fs::exists(program / "help" / "index.html"));

    // Without addresses in helper.ini nothing opens.
    Command(32796);
    Command(32797);
    EXPECT_EQ(opened.size(), 1u);
    // The settings are read when the command runs, not at start, so writing helper.ini mid-test
    // takes effect. Then 32796 opens the home page address unchanged, and 32797 a mailto with a
    // fixed subject.
    ui_test::WriteBytes(Custom("helper.ini"),
                        "[SETTING]\r\nHomePageURL=https://example.org/go\r\nFeedbackMail=me@example.org\r\n");
    Command(32796);
    Command(32797);
    EXPECT_EQ(opened, (std::vector<std::string>{opened[0], "https://example.org/go",
                                                "mailto:me@example.org?subject=Feedback%20Thalvor%203.0"}));
}

TEST_F(MainFrameTest, InTraditionalChineseTheLanguageFileNamesTheCommands)
{
    PutLanguage(0);
    // This locale override yields traditional Chinese.
    platform::OverrideSystemLocale(950, 950, 1028);
    StartWithRooms();
    ASSERT_EQ(UiLanguage, kUiTraditionalChinese);
    EXPECT_EQ(TabTexts(), std::vector<std::wstring>{L"100棋室"});
    // The menu label carries the F7 accelerator after a tab. The tooltip has the same text without
    // it.
    EXPECT_EQ(Frame().GetMenuBar()->FindItem(32925)->GetItemLabel().ToStdWstring(), L"落子聲\tF7");
    EXPECT_EQ(Frame().Toolbar(kMainToolbar)->FindTool(32925)->GetShortHelp().ToStdWstring(), L"落子聲");
    EXPECT_EQ(Frame().GetStudyPanel()->GetPageText(0), L"棋譜");
}
