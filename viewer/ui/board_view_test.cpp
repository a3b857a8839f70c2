/*
 * Tests the board view in two layers. The pure rules (cursor choice, wheel notches, double-click
 * timing, popup entries taken from a menu bar) are checked straight from tables of cases. The
 * BoardViewApp fixture then starts the running program and feeds synthesized mouse, wheel and
 * scroll events to the view's event handler. It checks the effects on the editor, the status bar
 * pane, the slider and the drawer's offscreen bitmap. Tests that aim at board points paint once
 * first, and those that need the installed record file skip when it is absent.
 */
#include "viewer/ui/board_view.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>
#include <wx/uiaction.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/property_table.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/main_view.h"
#include "viewer/ui/move_slider.h"
#include "viewer/ui/shell_test_support.h"

namespace {

// Each row gives a CursorState and the cursor BoardCursorId must choose. Tool 1 stays black and
// tool 2 white whatever the turn, while tool 0 follows blackToPlay. Tool 3 shows the eraser only
// over a stone. An unknown tool (42) or mode (9) falls back to the board cursor.
TEST(BoardCursor, EveryRuleYieldsItsCursor)
{
    // The field order matches CursorState's, so a row can be copied into the state's aggregate
    // initializer below.
    struct Case {
        int mode, tool;
        bool readOnly, tryPlay, thinking, blackToPlay, onBoard, occupied;
        int expected;
    } cases[] = {
        // off the board
        {0, 0, false, false, false, true, false, false, CURSOR_ARROW},
        {2, 0, false, false, true, true, false, false, CURSOR_WAIT},
        {2, 0, false, false, false, true, false, false, CURSOR_ARROW},
        // edit mode by tool
        {0, 0, false, false, false, true, true, false, CURSOR_BLACK},
        {0, 0, false, false, false, false, true, false, CURSOR_WHITE},
        {0, 1, false, false, false, false, true, false, CURSOR_BLACK},
        {0, 2, false, false, false, true, true, false, CURSOR_WHITE},
        {0, 3, false, false, false, true, true, true, CURSOR_ERASE},
        {0, 3, false, false, false, true, true, false, CURSOR_REFUSED},
        {0, 4, false, false, false, true, true, false, CURSOR_CIRCLE},
        {0, 5, false, false, false, true, true, true, CURSOR_TRIANGLE},
        {0, 6, false, false, false, true, true, false, CURSOR_SQUARE},
        {0, 7, false, false, false, true, true, false, CURSOR_CROSS},
        {0, 8, false, false, false, true, true, false, CURSOR_LABEL},
        {0, 9, false, false, false, true, true, false, CURSOR_DELETE_MARKER},
        {0, 42, false, false, false, true, true, false, CURSOR_BOARD},
        // stones refuse an occupied point
        {0, 0, false, false, false, true, true, true, CURSOR_REFUSED},
        {0, 1, false, false, false, true, true, true, CURSOR_REFUSED},
        {0, 2, false, false, false, true, true, true, CURSOR_REFUSED},
        // read-only: the arrow, unless try play is on
        {0, 4, true, false, false, true, true, false, CURSOR_ARROW},
        {0, 4, true, true, false, true, true, false, CURSOR_CIRCLE},
        // the other modes
        {1, 0, false, false, false, true, true, true, CURSOR_FIND_MOVE},
        {2, 0, false, false, true, true, true, false, CURSOR_WAIT},
        {2, 0, false, false, false, false, true, false, CURSOR_WHITE},
        {2, 0, false, false, false, true, true, true, CURSOR_REFUSED},
        {3, 0, false, false, false, true, true, true, CURSOR_COUNT},
        {4, 0, false, false, false, true, true, false, CURSOR_BOARD},
        {5, 0, false, false, false, true, true, false, CURSOR_BLACK},
        {5, 0, false, false, false, true, true, true, CURSOR_REFUSED},
        {9, 0, false, false, false, true, true, false, CURSOR_BOARD},
    };
    // Counts rows so a failing expectation names the row that broke.
    int row = 0;
    for (const Case& c : cases) {
        const CursorState state{c.mode,     c.tool,        c.readOnly, c.tryPlay,
                                c.thinking, c.blackToPlay, c.onBoard,  c.occupied};
        EXPECT_EQ(BoardCursorId(state), c.expected) << "row " << row;
        ++row;
    }
}

// The sum starts again after each command. In {-100,-100,-100}, -200 reaches the notch and posts,
// so the third -100 is short again. An Add of 1200 posts one command, not ten, and a change of
// sign discards the partial sum: -60 then 60 leaves 60, and the next 60 reaches 120.
TEST(BoardWheel, OneCommandPerNotchOfOneDirection)
{
    // Each delta has the command expected from that very Add call, with 0 meaning nothing is
    // posted.
    struct Case {
        std::vector<int> deltas;
        std::vector<int> commands; // per delta
    } cases[] = {
        {{-240}, {32773}},
        {{120}, {32774}},
        {{60}, {0}},
        {{60, 60}, {0, 32774}},
        {{-60, 60, 60}, {0, 0, 32774}}, // a turn the other way starts again
        {{-100, -100, -100}, {0, 32773, 0}},
        {{1200, 0}, {32774, 0}},
    };
    // A fresh WheelSteps for every case, so no partial sum carries from one case into the next.
    for (const Case& c : cases) {
        WheelSteps steps;
        for (std::size_t i = 0; i < c.deltas.size(); ++i)
            EXPECT_EQ(steps.Add(c.deltas[i]), c.commands[i]) << c.deltas[i] << " at " << i;
    }
}

// The window is 400 ms and 4 pixels each way.
TEST(BoardDoubleClick, SecondPressIsCloseInTimeAndPlace)
{
    const wxPoint at(100, 100);
    EXPECT_TRUE(IsSecondPress(1000, at, 1200, wxPoint(102, 99), 400, 4, 4));
    EXPECT_TRUE(IsSecondPress(1000, at, 1400, at, 400, 4, 4));
    // 1400 is accepted and 1401 is not, so the time limit is inclusive. The two place cases below
    // each move by 5 pixels along one axis only.
    EXPECT_FALSE(IsSecondPress(1000, at, 1401, at, 400, 4, 4));
    EXPECT_FALSE(IsSecondPress(1000, at, 1100, wxPoint(105, 100), 400, 4, 4));
    EXPECT_FALSE(IsSecondPress(1000, at, 1100, wxPoint(100, 95), 400, 4, 4));
    EXPECT_FALSE(IsSecondPress(1000, at, 900, at, 400, 4, 4)); // a clock that went back
}

// A menu item with a command id (above what wx accepts at construction).
void AppendItem(wxMenu& menu, int id, const char* text)
{
    // The item is built with id 0 and renumbered afterwards, so the test can use the program's
    // large command ids.
    auto* item = new wxMenuItem(&menu, 0, text);
    item->SetId(id);
    menu.Append(item);
}

// The texts must be found at any depth of submenus. When an id appears twice, the later item's
// text wins. A null bar still gives all 14 entries, with empty texts.
TEST(BoardPopup, EntriesTakeTheMenuBarTexts)
{
    auto* bar = new wxMenuBar;
    auto* edit = new wxMenu;
    AppendItem(*edit, 32780, "&Pass\tCtrl+P");
    auto* deeper = new wxMenu;
    auto* deepest = new wxMenu;
    AppendItem(*deepest, 32834, "Add &Circle\tC");
    deeper->AppendSubMenu(deepest, "Markers");
    AppendItem(*deeper, 32793, "Alternate Move");
    deeper->AppendSeparator();
    edit->AppendSubMenu(deeper, "Tools");
    bar->Append(edit, "&Edit");
    auto* view = new wxMenu;
    AppendItem(*view, 32928, "Full Screen");
    AppendItem(*view, 32780, "Pass again"); // a later item replaces the text
    bar->Append(view, "&View");

    // The popup's ids come in a fixed order. Zeros at positions 5 and 12 are separators.
    const std::vector<PopupEntry> entries = BoardPopupEntries(bar);
    const std::vector<int> ids = {32793, 32780, 32830, 32778, 32880, 0, 32833,
                                  32834, 32835, 32836, 32837, 32857, 0, 32928};
    ASSERT_EQ(entries.size(), ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(entries[i].id, ids[i]);
    EXPECT_EQ(entries[0].text, L"Alternate Move");
    EXPECT_EQ(entries[1].text, L"Pass again");
    EXPECT_EQ(entries[2].text, L""); // not in the menu bar
    // The text is taken whole, with the mnemonic ampersand and the tab-separated shortcut.
    EXPECT_EQ(entries[7].text, L"Add &Circle\tC");
    EXPECT_EQ(entries[13].text, L"Full Screen");
    EXPECT_EQ(BoardPopupEntries(nullptr).size(), ids.size());
    delete bar;
}

// ---- in the running program ----

// The circles a node holds at a point.
int CirclesAt(const Node* node, int x, int y)
{
    // Properties whose value is not a PointValue fail the dynamic_cast and are skipped. Only
    // circle-row properties at the exact point are counted.
    int n = 0;
    for (const auto& property : *node)
        if (const auto* point = dynamic_cast<const PointValue*>(property->value.get());
            property->row == PROP_CR && point && point->Point() == BoardPoint{x, y})
            ++n;
    return n;
}

// Any of the four notifications raises the count, so a zero count proves the sink heard nothing at
// all.
struct CountingSink : UpdateSink {
    int notifications = 0;
    void OnStatusChanged() override { ++notifications; }
    void OnDocumentChanged() override { ++notifications; }
    void OnBoardChanged() override { ++notifications; }
    void OnCurrentNodeChanged(UpdateSink*, Node*, Node*) override { ++notifications; }
};

// Tests of the running program. Start, temp and Record come from the shared app test base.
struct BoardViewApp : ui_test::AppTest {
    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app->mainWnd); }
    // The program opens a copy in temp rather than the installed file. False means the file is
    // absent, and the caller then skips.
    bool OpenGame()
    {
        const std::string source = "/usr/share/goban/M-68-3.sgf";
        if (!std::filesystem::exists(source))
            return false;
        const std::string copy = temp / "M-68-3.sgf";
        ui_test::WriteBytes(copy, ui_test::ReadBytes(source));
        return Start({std::filesystem::path(copy).wstring()});
    }
    // Shows the frame and lets the view paint once.
    void ShowAndPaint()
    {
        // Several yields let showing and raising the frame be handled before the forced paint.
        app->mainWnd->Show();
        app->mainWnd->Raise();
        for (int i = 0; i < 5; ++i)
            wxYield();
        // Refresh followed by Update paints at once, so the offscreen bitmap and the drawer's
        // layout are current when the next line runs.
        theBoardView->Refresh();
        theBoardView->Update();
        wxYield();
    }
    // Client pixel of a board point's centre, as the drawer computes it after a paint.
    wxPoint Centre(int x, int y) const
    {
        const POINT p = theBoardView->drawer.PointCentre(x, y, false);
        return wxPoint(p.x, p.y);
    }
    void Mouse(wxEventType type, const wxPoint& at, bool right = false)
    {
        wxMouseEvent event(type);
        event.SetPosition(at);
        // m_leftDown is set only for a left press, so right-button events do not look like the
        // left button is held.
        event.m_leftDown = type == wxEVT_LEFT_DOWN && !right;
        event.SetEventObject(theBoardView);
        theBoardView->GetEventHandler()->ProcessEvent(event);
    }
    // True when a handler consumed the event (GTK's own handling then does not run).
    bool Wheel(wxWindow* window, int rotation)
    {
        // Delta 120 is one notch, the same as WheelSteps::kNotch.
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        event.SetEventObject(window);
        // Returns whether some handler consumed the event, which the wheel test asserts for every
        // pane.
        return window->GetEventHandler()->ProcessEvent(event);
    }
};

// The ids 1 and 4 are the pane numbers that CreateBoardPanes gives the board view and the slider.
TEST_F(BoardViewApp, PanesAreMadeAndTheViewsBelongToTheDocument)
{
    ASSERT_TRUE(Start({}));
    ASSERT_NE(theBoardView, nullptr);
    ASSERT_NE(theSlider, nullptr);
    EXPECT_EQ(theMainView->GetPane(MainPane::Board), theBoardView);
    EXPECT_EQ(theMainView->GetPane(MainPane::Slider), theSlider);
    EXPECT_EQ(theBoardView->GetId(), 1);
    EXPECT_EQ(theSlider->GetId(), 4);
    const auto& views = theDoc->GetViews();
    EXPECT_NE(std::find(views.begin(), views.end(), theBoardView), views.end());
    EXPECT_EQ(theBoardView->source, theEditor);
    EXPECT_EQ(theSlider->source, theEditor);
}

TEST_F(BoardViewApp, ClicksOnARealRecordGoThroughTheHitTest)
{
    if (!OpenGame())
        GTEST_SKIP() << "goban-original-games is not installed";
    ShowAndPaint();
    // A freshly opened record stands at index 0. The slider's range of 267 comes from this record.
    ASSERT_EQ(theEditor->currentIndex, 0);
    EXPECT_EQ(theSlider->GetScrollBar()->GetThumbPosition(), 0);
    EXPECT_EQ(theSlider->GetScrollBar()->GetRange(), 267);

    // Q16 is the record's first move: the click goes there and adds nothing.
    Mouse(wxEVT_LEFT_DOWN, Centre(15, 3));
    // Clicking the point of the record's next move follows the record: the index, the slider thumb
    // and the modified flag show nothing was added.
    EXPECT_EQ(theEditor->currentIndex, 1);
    EXPECT_FALSE(theEditor->modified);
    EXPECT_EQ(theSlider->GetScrollBar()->GetThumbPosition(), 1);

    // The pointer's point in the status bar; the margin keeps it.
    Mouse(wxEVT_MOTION, Centre(15, 3));
    // Board (15,3) reads Q16: columns skip I, so index 15 is Q, and rows count from the bottom, 19
    // - 3 = 16. Likewise (3,15) reads D4.
    EXPECT_EQ(Frame()->GetPaneText(CMainFrame::kPaneCoord), L"Q16");
    // A motion over the margin, which is off the board, leaves the last point's text in place.
    Mouse(wxEVT_MOTION, wxPoint(1, 1));
    EXPECT_EQ(Frame()->GetPaneText(CMainFrame::kPaneCoord), L"Q16");

    // Back at the start, D4 is a new variation: one undo step.
    theEditor->GoToNode(theEditor->root->nodes[0].get());
    // Saved so the new variation can be shown to cost exactly one undo step.
    const int undoBefore = theEditor->undoIndex;
    Mouse(wxEVT_LEFT_DOWN, Centre(3, 15));
    EXPECT_TRUE(theEditor->modified);
    EXPECT_EQ(theEditor->undoIndex, undoBefore + 1);
    EXPECT_EQ(theEditor->lastMove, (BoardPoint{3, 15}));
}

// New and Open replace the engine; a pointer move before the next paint must meet the new one (the
// old one is freed by then: a sanitizer run reports any read of it).
TEST_F(BoardViewApp, ThePointerRightAfterNewOrOpenMeetsTheEngineShown)
{
    // Each step replaces, or fails to replace, the engine. The pointer is then moved at once,
    // before any paint happens.
    ASSERT_TRUE(Start({}));
    ShowAndPaint();
    const std::string game = Record("game.sgf", ui_test::kGame);
    const struct {
        const char* what;
        std::function<bool()> replace;
        bool replaced;
    } steps[] = {
        {"New", [] { return theDoc->OnNewDocument(); }, true},
        {"New again", [] { return theDoc->OnNewDocument(); }, true},
        {"Open", [&] { return theDoc->OnOpenDocument(std::filesystem::path(game).wstring()); }, true},
        {"Open that fails",
         [&] { return theDoc->OnOpenDocument(std::filesystem::path(temp / "missing.sgf").wstring()); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        const GoEditor* before = theEditor;
        EXPECT_EQ(step.replace(), step.replaced);
        // A failing open must keep the old engine. Every step requires the drawer to point at
        // whichever engine is current.
        EXPECT_EQ(theEditor != before, step.replaced);
        EXPECT_EQ(theBoardView->drawer.editor, theEditor);
        Mouse(wxEVT_MOTION, Centre(3, 15));
        EXPECT_EQ(Frame()->GetPaneText(CMainFrame::kPaneCoord), L"D4");
        Mouse(wxEVT_MOTION, Centre(15, 3));
        EXPECT_EQ(Frame()->GetPaneText(CMainFrame::kPaneCoord), L"Q16");
    }
}

TEST_F(BoardViewApp, TheLastPaintShowsEveryStoneAndTheFocus)
{
    if (!OpenGame())
        GTEST_SKIP() << "goban-original-games is not installed";
    ShowAndPaint();
    // Dragging the thumb to 266 jumps to the record's last position, so the paint shows the final
    // board.
    wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, CGameSlider::kScrollBarId, 266, wxVERTICAL);
    theSlider->GetScrollBar()->GetEventHandler()->ProcessEvent(track);
    ASSERT_EQ(theEditor->currentIndex, 266);
    ShowAndPaint();

    const wxImage image = theBoardView->drawer.offscreen.bitmap.ConvertToImage();
    ASSERT_TRUE(image.IsOk());
    const COLORREF focus = theBoardView->drawer.options.focusColor;
    int black = 0;
    int white = 0;
    for (int x = 0; x < theEditor->cx; ++x)
        for (int y = 0; y < theEditor->cy; ++y) {
            const std::uint32_t cell = theEditor->GetCell(x, y);
            // Cells whose upper 16 bits are zero hold no stone and are skipped.
            if ((cell >> 16) == 0)
                continue;
            const wxPoint c = Centre(x, y);
            ASSERT_TRUE(c.x >= 0 && c.y >= 0 && c.x < image.GetWidth() && c.y < image.GetHeight());
            // The stone's centre pixel is checked. The last move must show the focus colour within
            // 40 per channel, black stones must be darker than 60 on average per channel, and
            // white stones brighter than 190.
            const int r = image.GetRed(c.x, c.y), g = image.GetGreen(c.x, c.y), b = image.GetBlue(c.x, c.y);
            if (BoardPoint{x, y} == theEditor->lastMove) {
                EXPECT_NEAR(r, GetRValue(focus), 40) << x << "," << y;
                EXPECT_NEAR(g, GetGValue(focus), 40) << x << "," << y;
                EXPECT_NEAR(b, GetBValue(focus), 40) << x << "," << y;
            } else if (GoBoard::IsBlackCell(cell)) {
                ++black;
                EXPECT_LT(r + g + b, 3 * 60) << "black " << x << "," << y;
            } else {
                ++white;
                EXPECT_GT(r + g + b, 3 * 190) << "white " << x << "," << y;
            }
        }
    // The record's final board holds many stones, so both counts must pass 50, which guards
    // against an empty or blank bitmap.
    EXPECT_GT(black, 50);
    EXPECT_GT(white, 50);
}

TEST_F(BoardViewApp, RealDoubleClickMakesOneClickAndOneDoubleClick)
{
    ASSERT_TRUE(Start({}));
    ShowAndPaint();
    // With the circle tool each counted click toggles a circle, so the circle count shows how many
    // presses acted.
    theEditor->SetTool(TOOL_CIRCLE);
    const int undoBefore = theEditor->undoIndex;
    int presses = 0;
    int doubleClicks = 0;
    theBoardView->Bind(wxEVT_LEFT_DOWN, [&](wxMouseEvent& e) {
        ++presses;
        e.Skip();
    });
    theBoardView->Bind(wxEVT_LEFT_DCLICK, [&](wxMouseEvent& e) {
        ++doubleClicks;
        e.Skip();
    });
    // A real double click through the system. GTK may send more than one press, hence at least one
    // press but exactly one double click.
    wxUIActionSimulator sim;
    sim.MouseMove(theBoardView->ClientToScreen(Centre(9, 9)));
    wxYield();
    sim.MouseDblClick();
    for (int i = 0; i < 20; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_GE(presses, 1);
    // One circle and one undo step mean the second press of the pair did not toggle the circle off
    // again.
    EXPECT_EQ(CirclesAt(theEditor->GetCurrentNode(), 9, 9), 1) << "the second press took the circle away";
    EXPECT_EQ(theEditor->undoIndex, undoBefore + 1);

    // The sequence as GTK may deliver it when the second press arrives first on its own: press,
    // release, press, double click. The second press is part of the double click.
    const wxPoint other = Centre(5, 5);
    // Timestamps are set by hand. The second press comes 150 ms after the first at the same point,
    // well inside the double-click window.
    const long t = 50000;
    for (auto [type, time] : {std::pair{wxEVT_LEFT_DOWN, t}, std::pair{wxEVT_LEFT_UP, t + 50},
                              std::pair{wxEVT_LEFT_DOWN, t + 150}, std::pair{wxEVT_LEFT_DCLICK, t + 150}}) {
        wxMouseEvent event(type);
        event.SetPosition(other);
        event.SetTimestamp(time);
        event.SetEventObject(theBoardView);
        theBoardView->GetEventHandler()->ProcessEvent(event);
    }
    EXPECT_EQ(theEditor->undoIndex, undoBefore + 2);
    EXPECT_EQ(CirclesAt(theEditor->GetCurrentNode(), 5, 5), 1) << "the second press took the circle away";
    // A press after the double click is a new click again.
    wxMouseEvent third(wxEVT_LEFT_DOWN);
    third.SetPosition(other);
    third.SetTimestamp(t + 300);
    theBoardView->GetEventHandler()->ProcessEvent(third);
    // 150 ms after the double click, yet this press still acts as a new click: it adds an undo
    // step and removes the circle.
    EXPECT_EQ(theEditor->undoIndex, undoBefore + 3);
    EXPECT_EQ(CirclesAt(theEditor->GetCurrentNode(), 5, 5), 0);

    // A double click in the margin inside a variation goes to the parent variation.
    theEditor->SetTool(TOOL_MOVE);
    // With the move tool, a move at the first node extends the main line. Going back to the root
    // and playing elsewhere then starts a variation.
    Mouse(wxEVT_LEFT_DOWN, Centre(3, 3)); // the first move extends the line
    theEditor->GoToNode(theEditor->root->nodes.front().get());
    Mouse(wxEVT_LEFT_DOWN, Centre(15, 15)); // another move at the root starts a variation
    GameTree* variation = theEditor->currentTree;
    ASSERT_NE(variation, theEditor->root);
    // (1,1) lies in the margin, so the double click hits no point and climbs to the parent tree.
    Mouse(wxEVT_LEFT_DCLICK, wxPoint(1, 1));
    EXPECT_EQ(theEditor->currentTree, theEditor->root);
}

TEST_F(BoardViewApp, WheelPostsStepsFromEveryPaneAndTheBarStays)
{
    ASSERT_TRUE(Start({}));
    ui_test::CommandCounter next(32773);
    ui_test::CommandCounter previous(32774);
    // -240 reaches a notch and posts Next. 120 posts Previous. The lone 60 posts nothing until the
    // later 60 completes its notch.
    Wheel(theBoardView, -240);
    Wheel(theBoardView, 120);
    Wheel(theBoardView, 60);
    // The commands are posted rather than run, so the queue is drained before counting.
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(next.count, 1);
    EXPECT_EQ(previous.count, 1);
    Wheel(theBoardView, 60);
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(previous.count, 2);

    // Wheels on the scroll bar, the container and the slider are forwarded to the board view. The
    // thumb must not move, which shows the scroll bar's own wheel handling did not run.
    wxScrollBar* bar = theSlider->GetScrollBar();
    const int before = bar->GetThumbPosition();
    EXPECT_TRUE(Wheel(bar, -120));
    EXPECT_TRUE(Wheel(theMainView, -120));
    EXPECT_TRUE(Wheel(theSlider, 120));
    wxTheApp->ProcessPendingEvents();
    EXPECT_EQ(next.count, 3);
    EXPECT_EQ(previous.count, 3);
    EXPECT_EQ(bar->GetThumbPosition(), before);
}

TEST_F(BoardViewApp, RightClickUndoesTheMoveJustPlayedOrOpensTheToolMenu)
{
    ASSERT_TRUE(Start({}));
    ShowAndPaint();
    // With this option a right click over the board undoes the last move instead of opening the
    // menu.
    Options::Global().rightClickUndoMove = true;
    int popups = 0;
    std::vector<std::pair<int, std::wstring>> shown;
    // Records the items of each popup and chooses nothing, so no real menu is shown.
    theBoardView->trackPopup = [&](wxMenu& menu) {
        ++popups;
        for (const wxMenuItem* item : menu.GetMenuItems())
            shown.emplace_back(item->IsSeparator() ? 0 : item->GetId(), item->GetItemLabel().ToStdWstring());
        return static_cast<int>(wxID_NONE);
    };
    Mouse(wxEVT_LEFT_DOWN, Centre(3, 15));
    ASSERT_EQ(theEditor->lastMove, (BoardPoint{3, 15}));
    Mouse(wxEVT_RIGHT_UP, Centre(3, 15));
    EXPECT_EQ(theEditor->moveCount, 0);
    // The first undo by right click shows message box 60020 once, with the text checked below.
    EXPECT_EQ(port.CountId(60020), 1);
    ASSERT_FALSE(port.boxes.empty());
    EXPECT_EQ(port.boxes.back().type, 0x11000030u);
    EXPECT_EQ(port.boxes.back().text, L"Right click on the board will undo your last move. You may disable this "
                                      L"option in edit preference.");
    EXPECT_EQ(popups, 0);

    // Nothing to undo: nothing at all.
    Mouse(wxEVT_RIGHT_UP, Centre(3, 15));
    // With no move left to undo, a right click shows neither the box nor the menu.
    EXPECT_EQ(port.CountId(60020), 1);
    EXPECT_EQ(popups, 0);

    // A remembered answer: the move is undone without the box.
    app->Profile().WriteInt(L"MessageBoxes", L"60020", IDOK);
    // The profile's stored IDOK for box 60020 stands for a remembered answer, so the move is
    // undone with no box.
    Mouse(wxEVT_LEFT_DOWN, Centre(3, 15));
    Mouse(wxEVT_RIGHT_UP, Centre(3, 15));
    EXPECT_EQ(theEditor->moveCount, 0);
    EXPECT_EQ(port.CountId(60020), 1);

    // Off the board: the tool menu with the menu bar's texts.
    Mouse(wxEVT_RIGHT_UP, wxPoint(1, 1));
    // A right click off the board always opens the tool menu. Labels are compared only where the
    // menu bar supplied a text.
    EXPECT_EQ(popups, 1);
    ASSERT_EQ(shown.size(), 14u);
    const std::vector<PopupEntry> expected = BoardPopupEntries(Frame()->GetMenuBar());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].first, expected[i].id);
        if (expected[i].id != 0 && !expected[i].text.empty()) {
            EXPECT_EQ(shown[i].second, expected[i].text);
        }
    }
    EXPECT_NE(expected[0].text.find(L'\t'), std::wstring::npos) << "the shortcut text comes along";
    EXPECT_FALSE(expected[1].text.empty());

    // With the option off the board opens the menu too.
    Options::Global().rightClickUndoMove = false;
    // With the option off, a right click on the board opens the menu as well.
    Mouse(wxEVT_RIGHT_UP, Centre(3, 15));
    EXPECT_EQ(popups, 2);
}

TEST_F(BoardViewApp, AutomaticReplayStepsAndStopsQuietlyAtTheEnd)
{
    const std::string path = Record("short.sgf", "(;GM[1]SZ[19];B[aa];W[bb];B[cc])");
    ASSERT_TRUE(Start({ui_test::Wide(path)}));
    theEditor->mode = MODE_AUTO_REPLAY;
    // A delay of 0 seconds is raised to the 1000 ms minimum. The -5 below is raised the same way.
    theBoardView->StartReplayTimer(0);
    EXPECT_TRUE(theBoardView->ReplayTimerRunning());
    EXPECT_EQ(theBoardView->ReplayTimerInterval(), 1000);
    const int start = theEditor->currentIndex;
    theBoardView->OnReplayTick();
    EXPECT_EQ(theEditor->currentIndex, start + 1);
    // Ticks one node at a time until the record's third move, its last.
    while (theEditor->currentIndex < 3)
        theBoardView->OnReplayTick();
    // Attached only for the tick at the end, which must stop the timer and return the mode to edit
    // without sending any notification.
    CountingSink sink;
    theEditor->AddSink(&sink);
    theBoardView->OnReplayTick();
    EXPECT_FALSE(theBoardView->ReplayTimerRunning());
    EXPECT_EQ(theEditor->mode, MODE_EDIT);
    EXPECT_EQ(sink.notifications, 0);
    theEditor->RemoveSink(&sink);

    // Ticks in other modes move nothing and keep the timer.
    theBoardView->StartReplayTimer(-5);
    EXPECT_EQ(theBoardView->ReplayTimerInterval(), 1000);
    theEditor->GoToNode(theEditor->root->nodes.front().get());
    // The mode is edit now, so the tick neither moves nor stops the timer, and the test stops it
    // itself.
    theBoardView->OnReplayTick();
    EXPECT_EQ(theEditor->currentIndex, 0);
    EXPECT_TRUE(theBoardView->ReplayTimerRunning());
    theBoardView->StopReplayTimer();
}

TEST_F(BoardViewApp, CursorFollowsTheClientPointAndTheRecordState)
{
    ASSERT_TRUE(Start({}));
    ShowAndPaint();
    // Black plays at (3,15), so that point refuses a stone, white is to play next, the margin
    // shows the arrow, and read-only mode turns the board cursor into the arrow.
    theEditor->OnBoardClick(3, 15);
    EXPECT_EQ(theBoardView->CursorIdAt(Centre(3, 15)), CURSOR_REFUSED);
    EXPECT_EQ(theBoardView->CursorIdAt(Centre(4, 15)), CURSOR_WHITE); // white to play
    EXPECT_EQ(theBoardView->CursorIdAt(wxPoint(1, 1)), CURSOR_ARROW);
    theEditor->readOnly = true;
    EXPECT_EQ(theBoardView->CursorIdAt(Centre(4, 15)), CURSOR_ARROW);
    theEditor->readOnly = false;
}

} // namespace
