/*
 * Drives a real board control inside a plain frame with simulated mouse and key input, then checks
 * the messages it queues to the frame, how its keyboard cursor moves and what it paints. The
 * fixture binds one recorder to all three event types, so `posted` holds (event id, GetInt) pairs
 * in the order they arrived. Every input helper ends with Settle, so queued events are handled
 * before the next expectation. Painted renders through PaintBoard into an off-screen bitmap, and
 * Same compares those renders pixel by pixel.
 */
#include "desktop/app_test_support.h"
#include "study/room/ui/board_ctrl.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/uiaction.h>

namespace {

using Posted = std::vector<std::pair<int, int>>; // message, point

using ui_test::Settle;

// A plain frame with a board control as its only child, fed real input through the X server.
struct BoardCtrlWindow : testing::Test {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "board", wxPoint(0, 0), wxSize(420, 420));
    CBoardCtrl* board = new CBoardCtrl(frame, 100);
    Posted posted;
    wxUIActionSimulator sim;

    BoardCtrlWindow()
    {
        // The event id is the message number and GetInt is the point, so one lambda serves all
        // three bindings.
        const auto record = [this](wxCommandEvent& e) { posted.emplace_back(e.GetId(), e.GetInt()); };
        frame->Bind(EVT_BOARD_CLICK, record);
        frame->Bind(EVT_BOARD_SELECTRECT, record);
        frame->Bind(EVT_BOARD_RCLICK, record);
        frame->Show();
        Settle();
    }
    ~BoardCtrlWindow() override
    {
        // Destroy only schedules deletion, so Settle lets the frame and its board go before the
        // next test builds new ones.
        frame->Destroy();
        Settle();
    }

    // Type -1 keeps the default orientation. The assertion stops a test early if the layout came
    // out empty, since Centre and every click rely on a nonzero cell.
    void ShowBoard(int width, int height, int type = -1)
    {
        board->state.SetBoard(CBoard(width, height));
        board->state.SetOrientation(type);
        ASSERT_GT(board->state.layout.cell, 0);
    }
    wxPoint Centre(int point) const
    {
        int x = -1;
        int y = -1;
        // PointCentre returns 1 only when the point has a screen centre. Checking it makes an
        // off-board point fail here instead of clicking at (-1, -1).
        EXPECT_EQ(board->state.PointCentre(point, x, y), 1) << point;
        return {x, y};
    }
    void MoveTo(wxPoint client)
    {
        // The simulator works in screen coordinates, so client points are converted first.
        sim.MouseMove(board->ClientToScreen(client));
        Settle();
    }
    void Click(wxPoint client, int button = wxMOUSE_BTN_LEFT)
    {
        MoveTo(client);
        sim.MouseClick(button);
        Settle();
    }
    void Drag(wxPoint from, wxPoint to)
    {
        MoveTo(from);
        sim.MouseDown();
        Settle();
        // The stop at the midpoint produces motion events between the press and the release, the
        // way a hand-made drag does.
        MoveTo((from + to) / 2);
        MoveTo(to);
        sim.MouseUp();
        Settle();
    }
    void Key(int key, int modifiers = wxMOD_NONE)
    {
        // Keys go to the focused window, so the board takes focus before each key.
        board->SetFocus();
        Settle();
        sim.Char(key, modifiers);
        Settle();
    }
    wxImage Painted()
    {
        const wxSize size = board->GetClientSize();
        wxBitmap bitmap(size);
        {
            wxMemoryDC dc(bitmap);
            board->PaintBoard(dc, size);
        }
        return bitmap.ConvertToImage();
    }
    static bool Same(const wxImage& a, const wxImage& b)
    {
        // 3 bytes per pixel covers only the RGB data; alpha is not compared.
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    }
};

TEST_F(BoardCtrlWindow, LeftClickQueuesTheModelPoint)
{
    struct Case {
        int width, height, type;
    } cases[] = {{19, 19, -1}, {19, 19, 0}, {9, 9, 0}, {13, 9, 4}};
    for (const Case& c : cases) {
        ShowBoard(c.width, c.height, c.type);
        const int last = c.width * c.height - 1;
        // The points are 0, 10, width + 2 (second row, third column) and the last point.
        for (int point : {0, 10, c.width + 2, last}) {
            posted.clear();
            Click(Centre(point));
            EXPECT_EQ(posted, (Posted{{WM_BOARD_CLICK, point}}))
                << c.width << "x" << c.height << " type " << c.type << " point " << point;
        }
    }
}

TEST_F(BoardCtrlWindow, SelectionDragQueuesOneRectangleAndLeavesNoBand)
{
    // Style 2 fills the whole client with the board colour, so the band has a known background to
    // differ from.
    board->state.settings.BoardStyle = 2; // the band shows on the board colour
    ShowBoard(19, 19);
    board->state.selectionMode = 1;
    const wxImage before = Painted();
    const wxPoint a = Centre(20);
    const wxPoint b = Centre(100);

    MoveTo(a);
    sim.MouseDown();
    Settle();
    MoveTo(b);
    EXPECT_EQ(board->state.dragging, 1);
    EXPECT_FALSE(Same(Painted(), before)) << "the band shows while dragging";
    sim.MouseUp();
    Settle();
    EXPECT_EQ(posted, (Posted{{WM_BOARD_SELECTRECT, 0}}));
    const RECT downRight = board->state.selectionRect;
    // The rectangle holds the press centre as left/top and the release centre as right/bottom.
    EXPECT_EQ(std::make_pair(downRight.left, downRight.top), std::make_pair(a.x, a.y));
    EXPECT_EQ(std::make_pair(downRight.right, downRight.bottom), std::make_pair(b.x, b.y));
    EXPECT_TRUE(Same(Painted(), before)) << "the band is gone after the drag";

    posted.clear();
    Drag(b, a);
    EXPECT_EQ(posted, (Posted{{WM_BOARD_SELECTRECT, 0}}));
    const RECT upLeft = board->state.selectionRect;
    // Dragging back from b to a must give the same corners, so selectionRect is ordered whatever
    // the direction of the drag.
    EXPECT_EQ(std::make_tuple(upLeft.left, upLeft.top, upLeft.right, upLeft.bottom),
              std::make_tuple(downRight.left, downRight.top, downRight.right, downRight.bottom));
    EXPECT_TRUE(Same(Painted(), before));

    // Out of selection mode the same press is a click again.
    board->state.selectionMode = 0;
    posted.clear();
    Drag(a, b);
    // Without selection mode, a press at 20 and a release at 100 post one click for the press
    // point only.
    EXPECT_EQ(posted, (Posted{{WM_BOARD_CLICK, 20}}));
}

TEST_F(BoardCtrlWindow, RightPressAndEnter)
{
    ShowBoard(19, 19);
    Click(wxPoint(2, 2), wxMOUSE_BTN_RIGHT); // anywhere, also off the grid
    Click(Centre(50), wxMOUSE_BTN_RIGHT);
    // Right presses carry 0 whether or not they hit a point.
    EXPECT_EQ(posted, (Posted{{WM_BOARD_RCLICK, 0}, {WM_BOARD_RCLICK, 0}}));

    posted.clear();
    board->state.cursorPoint = 42;
    Key(WXK_RETURN);
    Key(WXK_NUMPAD_ENTER);
    EXPECT_EQ(posted, (Posted{{WM_BOARD_CLICK, 42}, {WM_BOARD_CLICK, 42}}));
}

TEST_F(BoardCtrlWindow, ArrowsStepInModelCoordinatesUnderEveryOrientation)
{
    // Types -1 to 6 cover every orientation. The expected points are model indices, so the arrow
    // keys must mean the same step however the board is drawn.
    for (int type = -1; type <= 6; ++type) {
        ShowBoard(19, 19, type);
        board->state.cursorPoint = 0;
        Key(WXK_LEFT);
        // Left from point 0 wraps to the end of the same row, 18. Up from 0 wraps to the last row,
        // 18 * 19 = 342.
        EXPECT_EQ(board->state.cursorPoint, 18) << "type " << type;
        board->state.cursorPoint = 0;
        Key(WXK_UP);
        EXPECT_EQ(board->state.cursorPoint, 18 * 19) << "type " << type;
        board->state.cursorPoint = 1;
        Key(WXK_LEFT, wxMOD_CONTROL);
        EXPECT_EQ(board->state.cursorPoint, 18) << "type " << type;
        Key(WXK_DOWN, wxMOD_CONTROL);
        // Control+Down moves three rows: 18 becomes 18 + 57 = 75.
        EXPECT_EQ(board->state.cursorPoint, 18 + 3 * 19) << "type " << type;
    }
    // Moving the cursor never posts a message.
    EXPECT_TRUE(posted.empty());
}

TEST_F(BoardCtrlWindow, BadInputPostsNothing)
{
    // No position yet: keys and clicks have nothing to act on.
    board->state.cursorPoint = 0;
    // No SetBoard has run yet, so the state has no position.
    for (int key : {WXK_RETURN, WXK_LEFT, WXK_DOWN})
        Key(key);
    Click(wxPoint(200, 200));
    EXPECT_TRUE(posted.empty());

    ShowBoard(19, 19);
    const BoardLayout l = board->state.layout;
    const int half = l.cell / 2;
    // Each point is half a cell plus one pixel past the last line, outside every cell along the
    // right edge, the bottom edge or the corner.
    for (wxPoint outside : {wxPoint(l.lastX + half + 1, l.firstY), wxPoint(l.firstX, l.lastY + half + 1),
                            wxPoint(l.lastX + half + 2, l.lastY + half + 2)})
        Click(outside);
    board->state.cursorPoint = -1;
    Key(WXK_RETURN);
    EXPECT_TRUE(posted.empty());

    const wxSize size = board->GetSize();
    // A 1x1 client gives a layout with a zero cell, so a click there must be ignored. Restoring
    // the size must rebuild exactly the earlier layout, so clicks work again.
    board->SetSize(1, 1);
    board->RedrawNow();
    Settle();
    EXPECT_EQ(board->state.layout.cell, 0);
    Click(wxPoint(0, 0));
    EXPECT_TRUE(posted.empty());
    board->SetSize(size);
    board->RedrawNow();
    Settle();
    EXPECT_EQ(board->state.layout, l);
    Click(Centre(7));
    EXPECT_EQ(posted, (Posted{{WM_BOARD_CLICK, 7}}));
}

} // namespace
