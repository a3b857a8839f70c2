/*
 * Drives the whole program through ui_test::AppTest's Start, Stop and Command to check the main
 * frame from outside: its default bars, menus, title and status panes, and the toolbar, docking
 * and window placement kept across restarts. It also covers full screen and always on top,
 * shortcut keys, the activation hook and the widths of the status panes. Every test starts the
 * program itself, and Restart stops and starts it again so that what the frame stored on closing
 * is read back by the next start. Options::Global, theEditor and theDoc are changed or read
 * directly between the frame's calls.
 */
#include "viewer/ui/main_frame.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include "viewer/layout/main_commands.h"
#include "viewer/ui/command_ids.h"
#include "viewer/ui/main_toolbars.h"
#include "viewer/ui/shell_test_support.h"

namespace {

struct MainFrameTest : ui_test::AppTest {
    // dynamic_cast gives null before Start has made the main window, or when the main window is
    // not a CMainFrame.
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app->mainWnd); }
    void Restart(const std::vector<std::wstring>& args = {})
    {
        Stop();
        // An ASSERT inside a void helper only leaves the helper on failure, so the calling test
        // keeps running with whatever frame exists.
        ASSERT_TRUE(Start(args));
    }
};

TEST_F(MainFrameTest, FreshStartBuildsTheDefaultBarsMenusAndPanes)
{
    ASSERT_TRUE(Start({}));
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetSize(), wxSize(800, 600));
    // TidyToolbar over the resource and the default command list gives the expected contents, so
    // the check does not depend on each default id.
    EXPECT_EQ(frame->GetToolbar(0)->Buttons(), TidyToolbar(ToolbarResource(), DefaultToolbarCommands(0)));
    EXPECT_EQ(frame->GetToolbar(1)->Buttons(), TidyToolbar(ToolbarResource(), DefaultToolbarCommands(1)));
    EXPECT_EQ(frame->GetToolbar(0)->GetId(), 59392);
    EXPECT_EQ(frame->GetToolbar(1)->GetId(), 58114);
    EXPECT_EQ(frame->GetMenuBar()->GetMenuLabel(2).ToStdWstring(), L"&Advanced");
    EXPECT_NE(frame->GetMenuBar()->FindItem(33111), nullptr);
    // The shipped shortcut table gives every shortcut the captions show.
    for (const MainCommand& c : MainCommands())
        if (c.caption.find(L'\t') != std::wstring_view::npos)
            EXPECT_EQ(frame->GetMenuBar()->FindItem(c.id)->GetItemLabel().ToStdWstring(), c.caption);

    EXPECT_EQ(frame->GetTitle().ToStdWstring(), L"Untitled - Valdrin");
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneNext), L"Next:Black");
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneDead), L"Dead: Black 0 White 0");
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneLastMove), L"");
    // The click plays move 1, so the turn passes to White and the document becomes modified, which
    // adds the mark to the title.
    theEditor->OnBoardClick(3, 3);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneLastMove), L"Last Move: 1 (D16)");
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneNext), L"Next:White");
    EXPECT_EQ(frame->GetTitle().ToStdWstring(), L"Untitled  * - Valdrin");

    for (const wchar_t* entry : {L"CMainFrame::initToolbars", L"CMainFrame::OnCreate", L"CNewMenu::LoadToolBar"})
        EXPECT_GE(app->Profile().GetInt(L"Performance", entry, -1), 0) << entry;

    // The marker button takes the picture of the default marker tool.
    Options::Global().defaultMarker = 6; // square
    frame->UpdateMarkerButton();
    // The edit bar's marker button must show the image that the main bar holds for command 32836.
    EXPECT_EQ(frame->GetToolbar(1)->ShownImage(32994), frame->GetToolbar(0)->ImageIndex(32836));
}

TEST_F(MainFrameTest, ToolbarLayoutSurvivesARestartAndResetBringsTheDefaults)
{
    ASSERT_TRUE(Start({}));
    CToolBarEx* edit = Frame()->GetToolbar(1);
    // The hook stands in for the user in the customize dialog: it selects the first button,
    // removes it and returns true so the change is applied.
    edit->customizeHook = [](CToolbarCustomizeDlg& dialog) {
        dialog.Select(-1, 0); // Undo
        dialog.OnRemove();
        return true;
    };
    Command(32987);
    std::vector<int> expected = TidyToolbar(ToolbarResource(), DefaultToolbarCommands(1));
    // The expected bar is the default with its first button removed, matching the selection made
    // in the hook.
    expected.erase(expected.begin());
    EXPECT_EQ(edit->Buttons(), expected);

    Restart();
    edit = Frame()->GetToolbar(1);
    // The reduced bar comes back after the restart, so the close stored it and the start read it.
    EXPECT_EQ(edit->Buttons(), expected);
    edit->customizeHook = [](CToolbarCustomizeDlg& dialog) {
        // Resetting in the dialog must bring back the full default button list.
        dialog.OnReset();
        return true;
    };
    Command(32987);
    EXPECT_EQ(edit->Buttons(), TidyToolbar(ToolbarResource(), DefaultToolbarCommands(1)));
}

TEST_F(MainFrameTest, DockingIsRestoredAndADamagedStateGivesTheDefault)
{
    ASSERT_TRUE(Start({}));
    wxAuiManager& dock = Frame()->GetDockManager();
    dock.GetPane("EditToolbar").Left();
    // Update applies the new direction, so the perspective stored on closing holds it.
    dock.Update();
    Restart();
    EXPECT_EQ(Frame()->GetDockManager().GetPane("EditToolbar").dock_direction, wxAUI_DOCK_LEFT);
    Stop();

    {
        platform::SettingsStore file(temp / "config/brisvane/registry.reg");
        // A perspective string that cannot be parsed is written straight into the settings file
        // under the test's temp folder.
        platform::AppProfile(L"Brisvane", L"Valdrin", file).WriteString(L"Placement1", L"Perspective", L"garbage|x=");
        file.Flush();
    }
    // Reload makes the running process's user store read the file again, so the next Start sees
    // the damaged entry.
    platform::SettingsStore::User().Reload();
    ASSERT_TRUE(Start({}));
    // The damaged entry is dropped: the edit bar docks at the top again and the main bar is shown.
    EXPECT_EQ(Frame()->GetDockManager().GetPane("EditToolbar").dock_direction, wxAUI_DOCK_TOP);
    EXPECT_TRUE(Frame()->GetDockManager().GetPane("MainToolbar").IsShown());
}

TEST_F(MainFrameTest, PlacementIsKeptAndLandsOnADisplay)
{
    ASSERT_TRUE(Start({}));
    Frame()->SetSize(100, 100);
    // The frame keeps a minimum size, so 100 x 100 ends at least 400 x 300.
    EXPECT_GE(Frame()->GetSize().x, 400);
    EXPECT_GE(Frame()->GetSize().y, 300);
    Frame()->SetSize(30, 40, 640, 480);
    Restart();
    const Options& options = Options::Global();
    EXPECT_TRUE(options.placementValid);
    // The stored placement has its length field filled in and is marked valid.
    EXPECT_EQ(options.mainWinPlacement.length, 44u);
    EXPECT_EQ(Frame()->GetSize(), wxSize(640, 480));

    Options::Global().mainWinPlacement.rcNormalPosition = RECT{5000, 5000, 5640, 5480};
    const wxRect area = NearestDisplayArea(wxRect(5000, 5000, 640, 480));
    const wxRect fitted = FitIntoArea(wxRect(5000, 5000, 640, 480), area);
    EXPECT_TRUE(area.Contains(fitted)) << fitted.x << "," << fitted.y;
    EXPECT_EQ(FitIntoArea(wxRect(10, 10, 100, 100), wxRect(0, 0, 1000, 800)), wxRect(10, 10, 100, 100));
    // Worked example: the 2000-wide rectangle shrinks to the area's width of 1000 and moves to x
    // 0, and its bottom at 1000 is pulled up to 800, so y becomes 800 - 100 = 700.
    EXPECT_EQ(FitIntoArea(wxRect(-50, 900, 2000, 100), wxRect(0, 0, 1000, 800)), wxRect(0, 700, 1000, 100));
}

TEST_F(MainFrameTest, FullScreenHidesTheBarsAndAlwaysOnTopFlips)
{
    ASSERT_TRUE(Start({}));
    CMainFrame* frame = Frame();
    // Full screen sets the option and hides both toolbars and the status bar.
    frame->SetFullScreen(true);
    EXPECT_TRUE(Options::Global().fullScreen);
    EXPECT_FALSE(frame->GetDockManager().GetPane("MainToolbar").IsShown());
    EXPECT_FALSE(frame->GetDockManager().GetPane("EditToolbar").IsShown());
    EXPECT_FALSE(frame->GetStatusBar()->IsShown());
    // The command turns full screen off again, clears the option and shows the bars again.
    Command(32928);
    EXPECT_FALSE(Options::Global().fullScreen);
    EXPECT_TRUE(frame->GetDockManager().GetPane("MainToolbar").IsShown());
    EXPECT_TRUE(frame->GetStatusBar()->IsShown());

    const bool before = Options::Global().alwaysOnTop;
    Command(32897);
    EXPECT_NE(Options::Global().alwaysOnTop, before);
    // The window's stay-on-top style must follow the flipped option.
    EXPECT_EQ((frame->GetWindowStyleFlag() & wxSTAY_ON_TOP) != 0, Options::Global().alwaysOnTop);
}

TEST_F(MainFrameTest, ShortcutTextsComeFromTheTable)
{
    ASSERT_TRUE(Start({}));
    CMainFrame* frame = Frame();
    ShortcutTable& table = Options::Global().shortcutTable;
    ACCEL ctrlN{};
    ctrlN.fVirt = FVIRTKEY | FCONTROL;
    ctrlN.key = 'N';
    ctrlN.cmd = 57600;
    table.entries = {ctrlN};
    // With only Ctrl+N in the table, the rebuilt menu shows that shortcut after a tab.
    frame->LoadAccelerators();
    EXPECT_EQ(frame->GetMenuBar()->FindItem(57600)->GetItemLabel().ToStdWstring(), L"&New\tCtrl+N");
    table.entries.clear();
    frame->LoadAccelerators();
    // An empty table leaves the bare label, so no shortcut text survives from the shipped
    // captions.
    EXPECT_EQ(frame->GetMenuBar()->FindItem(57600)->GetItemLabel().ToStdWstring(), L"&New");
}

} // namespace

namespace {

TEST_F(MainFrameTest, TitleNamesTheFileThePlayersAndReadOnly)
{
    const std::string source = "/usr/share/goban/M-68-3.sgf";
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "goban-original-games is not installed";
    const std::string copy = temp / "M-68-3.sgf";
    // The record is copied into temp so that nothing the program writes can touch the source file.
    ui_test::WriteBytes(copy, ui_test::ReadBytes(source));
    Options::Global().showGameResult = true;
    ASSERT_TRUE(Start({std::filesystem::path(copy).wstring()}));
    Options::Global().showGameResult = true;
    // The title is rebuilt explicitly so it reflects showGameResult as set after Start.
    Frame()->OnUpdateFrameTitle(true);
    EXPECT_EQ(Frame()->GetTitle().ToStdWstring(),
              L"M-68-3.sgf - Rin Kaiho Meijin(W) vs Takagawa Shukaku 9 dan(B)(Result: B+3) - Valdrin");
    theEditor->readOnly = true;
    // A document change rebuilds the title, which now adds the read-only mark after the file name.
    Frame()->OnDocumentChanged();
    EXPECT_EQ(Frame()->GetTitle().ToStdWstring(),
              L"M-68-3.sgf [Read Only] - Rin Kaiho Meijin(W) vs Takagawa Shukaku 9 dan(B)(Result: B+3) - Valdrin");
}

TEST_F(MainFrameTest, TickingEveryCheckableToolRaisesNoAssert)
{
    ASSERT_TRUE(Start({}));
    CMainFrame* frame = Frame();
    // On the document, which the frame asks before its own handlers.
    theDoc->Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) {
        // Checkable commands are checked; every other id is skipped so that the normal update
        // handlers still run.
        if (const MainCommand* c = FindMainCommand(event.GetId()); c && c->checkable)
            event.Check(true);
        else
            event.Skip();
    });
    for (int index : {0, 1}) {
        // Every button of the resource on the bar, so each update rule meets its tool.
        std::vector<int> all(ToolbarResource().begin(), ToolbarResource().end());
        // Loading every resource button makes each update rule meet its tool, including
        // combinations the default bars never show.
        frame->GetToolbar(index)->SetButtons(all);
        frame->GetToolbar(index)->RunUpdateRules();
    }
    // Menus go through their own update pass, separate from the toolbars' rules.
    frame->DoMenuUpdates();
    EXPECT_TRUE(frame->GetToolbar(1)->GetToolToggled(32793));
    EXPECT_TRUE(frame->GetToolbar(1)->GetToolSticky(32994));
    EXPECT_TRUE(frame->GetMenuBar()->IsChecked(32928));
}

} // namespace

namespace {

// Runs the events for a while: the keys from the simulator arrive through the X server.
void RunEventsFor(int ms)
{
    const wxLongLong end = wxGetLocalTimeMillis() + ms;
    while (wxGetLocalTimeMillis() < end) {
        // Yield(true) returns quietly instead of asserting when a yield is already running; the 5
        // ms sleep keeps the loop from spinning.
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

TEST_F(MainFrameTest, ShortcutKeysRunTheirCommandOnce)
{
    ASSERT_TRUE(Start({}));
    CMainFrame* frame = Frame();
    ShortcutTable& table = Options::Global().shortcutTable;
    // Builds a table entry, narrowing the values to the byte and word fields that ACCEL uses.
    const auto accel = [](int flags, int key, int command) {
        ACCEL a{};
        a.fVirt = static_cast<BYTE>(flags);
        a.key = static_cast<WORD>(key);
        a.cmd = static_cast<WORD>(command);
        return a;
    };
    table.entries = {accel(FVIRTKEY | FCONTROL, 'N', 57600), accel(FVIRTKEY, VK_F13, 32773),
                     accel(FVIRTKEY, VK_MULTIPLY, 32774)};
    frame->LoadAccelerators();
    frame->Raise();
    RunEventsFor(200);

    wxUIActionSimulator simulator;
    const wxRect rect = frame->GetScreenRect();
    // The pointer is moved onto the frame and focus set if it is not active, so the simulated keys
    // reach this window.
    simulator.MouseMove(rect.x + rect.width / 2, rect.y + rect.height / 2);
    RunEventsFor(100);
    if (!frame->IsActive())
        frame->SetFocus();
    RunEventsFor(100);

    const struct {
        int key;
        int modifiers;
        int command;
    } cases[] = {{'N', wxMOD_CONTROL, 57600}, {WXK_NUMPAD_MULTIPLY, wxMOD_NONE, 32774}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // The counter must reach exactly 1, so a key that fires through both the accelerator table
        // and the menu would show up as 2.
        ui_test::CommandCounter counter(c.command);
        simulator.Char(c.key, c.modifiers);
        RunEventsFor(300);
        EXPECT_EQ(counter.count, 1);
    }

    // Xvfb's keyboard has no F13 to press: the frame's own table must hold it, since the menu
    // text after the tab cannot carry that key.
    wxKeyEvent f13(wxEVT_KEY_DOWN);
    f13.m_keyCode = WXK_F13;
    ASSERT_NE(frame->GetAcceleratorTable(), nullptr);
    // The synthetic key-down event is checked against the frame's table directly, without being
    // sent anywhere.
    EXPECT_EQ(frame->GetAcceleratorTable()->GetCommand(f13), 32773);
}

} // namespace

namespace {

TEST_F(MainFrameTest, ClosingInFullScreenKeepsTheEarlierPlacement)
{
    ASSERT_TRUE(Start({}));
    Frame()->SetSize(30, 40, 640, 480);
    Restart(); // a normal close stores 640 x 480
    Frame()->SetFullScreen(true);
    // Closing in full screen must not store the screen-sized rectangle, and the restart resumes
    // full screen.
    Restart(); // closed in full screen: the next start is in full screen again
    EXPECT_TRUE(Options::Global().fullScreen);
    EXPECT_TRUE(Frame()->IsFullScreen());
    const RECT stored = Options::Global().mainWinPlacement.rcNormalPosition;
    EXPECT_EQ(stored.right - stored.left, 640);
    EXPECT_EQ(stored.bottom - stored.top, 480);
    Command(32928);
    EXPECT_FALSE(Options::Global().fullScreen);
    // Leaving full screen brings back the 640 x 480 stored before.
    EXPECT_EQ(Frame()->GetSize(), wxSize(640, 480));
}

} // namespace

namespace {

TEST_F(MainFrameTest, StartMovesTheStoredRectangleOntoADisplay)
{
    ASSERT_TRUE(Start({}));
    // A position far outside any display is stored on the next close.
    Frame()->SetSize(5000, 5000, 640, 480);
    RunEventsFor(100);
    Restart();
    const wxRect area = wxDisplay(0u).GetClientArea();
    // The start moves the stored rectangle into display 0's client area while keeping its size.
    EXPECT_TRUE(area.Contains(Frame()->GetRect())) << Frame()->GetRect().x << "," << Frame()->GetRect().y;
    EXPECT_EQ(Frame()->GetSize(), wxSize(640, 480));

    Frame()->SetSize(30, 40, 640, 480);
    RunEventsFor(100);
    Stop();
    // A try-play instance opens 40 pixels right of and below the sender's window.
    ASSERT_TRUE(Start({L"-testplay"}));
    // Worked example: the sender sits at (30, 40), so the try-play window opens at (70, 80).
    EXPECT_EQ(Frame()->GetPosition(), wxPoint(70, 80));
}

} // namespace

namespace {

TEST_F(MainFrameTest, ActivationHookHearsEachChangeOnce)
{
    ASSERT_TRUE(Start({}));
    std::vector<bool> heard;
    Frame()->onAppActivate = [&](bool active) { heard.push_back(active); };
    // Five events with repeats: the hook must hear only changes, giving true, false, true.
    for (bool active : {true, true, false, false, true}) {
        wxActivateEvent event(wxEVT_ACTIVATE_APP, active);
        wxTheApp->ProcessEvent(event);
    }
    EXPECT_EQ(heard, (std::vector<bool>{true, false, true}));
}

} // namespace

namespace {

TEST_F(MainFrameTest, StatusPanesShowTheEngineTheyWatch)
{
    // The first record has three moves, and the third, B[pp], is the one shown after
    // MoveForward(3).
    const std::string first = Record("first.sgf", "(;GM[1]SZ[19];B[pd];W[dp];B[pp]C[x])");
    const std::string second = Record("second.sgf", "(;GM[1]SZ[19];B[cc])");
    // A record on the command line: its values at once.
    ASSERT_TRUE(Start({ui_test::Wide(first)}));
    CMainFrame* frame = Frame();
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneNext), L"Next:Black");
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneDead), L"Dead: Black 0 White 0");
    ASSERT_TRUE(theEditor->MoveForward(3));
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneLastMove), L"Last Move: 3 (Q4)");
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneNext), L"Next:White");

    // After File > Open, the new record's values, before any move.
    port.openAnswers.push_back({ui_test::Wide(second)});
    Command(ID_FILE_OPEN);
    ASSERT_EQ(theDoc->GetPathName(), ui_test::Wide(second));
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneNext), L"Next:Black");
    // The new record has no move played yet, so the last-move pane is empty again.
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneLastMove), L"");
    EXPECT_NE(frame->GetTitle().ToStdWstring().find(L"second.sgf"), std::wstring::npos);
}

TEST_F(MainFrameTest, StatusPanesHoldTheirLongestTexts)
{
    ASSERT_TRUE(Start({}));
    wxStatusBar* bar = Frame()->GetStatusBar();
    const struct {
        int field;
        std::vector<std::wstring> texts;
    } cases[] = {
        {1, {L"Dead: Black 999 White 999"}},
        {2, {L"Last Move: 999 (T19)", L"Last Move: 361 (W25)"}},
        {3, {L"Next:Delete Markers", L"Next:Add Empty"}},
        {4, {L"Q16", L"T19", L"W25", L"M12"}},
    };
    for (const auto& c : cases) {
        wxRect field;
        ASSERT_TRUE(bar->GetFieldRect(c.field, field));
        // The last pane also holds the size grip, about as wide as the bar is high.
        const int room = field.width - 2 * bar->GetBorderX() - (c.field == 4 ? bar->GetSize().y : 0);
        for (const std::wstring& text : c.texts)
            EXPECT_GE(room, bar->GetTextExtent(wxString(text)).x) << c.field << " " << text;
    }
}

} // namespace
