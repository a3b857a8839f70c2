/*
 * Tests CMainView in a shown frame with a 1000 x 700 client, board on the left, tree below and
 * both side panes 200 pixels and visible. Mouse sends a synthetic mouse event straight through the
 * view's own event handling, so its drag handlers run without a real pointer.
 */
#include "viewer/ui/main_view.h"

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "viewer/model/go_editor_test_support.h"
#include "viewer/ui/shell_globals.h"

namespace {

struct MainViewTest : testing::Test {
    editor_test::OptionsScope options;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "main view test");
    CMainView* view = new CMainView;

    MainViewTest()
    {
        Options& o = Options::Global();
        o.boardLeft = true;
        o.treeTop = false;
        o.treePaneWidth = 200;
        o.commentPaneHeight = 200;
        o.showTreePane = o.showCommentPane = true;
        frame->Show();
        EXPECT_TRUE(view->Create(frame));
        view->SetSize(0, 0, 1000, 700);
    }
    ~MainViewTest() override { frame->Destroy(); }

    void Mouse(wxEventType type, int x, int y)
    {
        wxMouseEvent event(type);
        event.SetPosition(wxPoint(x, y));
        event.SetEventObject(view);
        view->ProcessWindowEvent(event);
    }
};

TEST_F(MainViewTest, PanesFollowTheLayoutAndEmptyOnesHide)
{
    EXPECT_EQ(theMainView, view);
    EXPECT_EQ(view->GetId(), 59648);
    auto* board = new wxWindow(view, 1);
    auto* comment = new wxWindow(view, 2);
    view->SetPane(MainPane::Board, board);
    view->SetPane(MainPane::Comment, comment);
    // The board width is 1000 - 200 for the side column - 3 for the vertical bar, which leaves
    // 797.
    EXPECT_EQ(board->GetRect(), wxRect(0, 0, 797, 700));
    // The comment pane starts at x = 800 and is 200 x 200 because commentPaneHeight is 200.
    EXPECT_EQ(comment->GetRect(), wxRect(800, 0, 200, 200));
    EXPECT_TRUE(comment->IsShown());

    // A hidden side pane gets an empty rectangle, which MovePane turns into Hide.
    Options::Global().showCommentPane = false;
    view->RelayoutPanes();
    EXPECT_FALSE(comment->IsShown());
    Options::Global().showCommentPane = true;
    view->RelayoutPanes();
    EXPECT_TRUE(comment->IsShown());
}

TEST_F(MainViewTest, DraggingTheBarsStoresClampedSizes)
{
    // x = 798 lies inside the bar spanning 797 to 799.
    Mouse(wxEVT_LEFT_DOWN, 798, 300); // on the vertical bar
    EXPECT_EQ(view->DragMode(), 2);
    Mouse(wxEVT_MOTION, 100, 300);
    // The sizes are clamped: x = 100 leaves 900 pixels for the side column, x = 1500 gives 0, and
    // x = -100 gives 997, which is 1000 less the 3-pixel bar.
    EXPECT_EQ(Options::Global().treePaneWidth, 900);
    Mouse(wxEVT_MOTION, 1500, 300);
    EXPECT_EQ(Options::Global().treePaneWidth, 0);
    Mouse(wxEVT_MOTION, -100, 300);
    EXPECT_EQ(Options::Global().treePaneWidth, 997);
    Mouse(wxEVT_LEFT_UP, -100, 300);
    EXPECT_EQ(view->DragMode(), 0);
    // After LEFT_UP, motion only updates the cursor and stores nothing.
    Mouse(wxEVT_MOTION, 500, 300); // no drag any more
    EXPECT_EQ(Options::Global().treePaneWidth, 997);

    Options::Global().treePaneWidth = 200;
    view->OnSize();
    // y = 201 lies on the horizontal bar just below the 200-pixel comment pane.
    Mouse(wxEVT_LEFT_DOWN, 900, 201); // on the horizontal bar
    EXPECT_EQ(view->DragMode(), 1);
    Mouse(wxEVT_MOTION, 900, 350);
    EXPECT_EQ(Options::Global().commentPaneHeight, 350);
    Mouse(wxEVT_LEFT_UP, 900, 350);

    Mouse(wxEVT_LEFT_DOWN, 300, 300); // on the board: no drag
    EXPECT_EQ(view->DragMode(), 0);
}

TEST_F(MainViewTest, HiddenSidePanesLeaveStoredSizesAlone)
{
    Options& o = Options::Global();
    o.showTreePane = o.showCommentPane = false;
    o.treePaneWidth = 250;
    o.commentPaneHeight = 150;
    view->SetSize(0, 0, 100, 80);
    view->OnSize();
    // With both side panes hidden, the board covers the whole client area and neither stored size
    // changes.
    EXPECT_EQ(view->Layout().board, (PaneRect{0, 0, 100, 80}));
    EXPECT_EQ(o.treePaneWidth, 250);
    EXPECT_EQ(o.commentPaneHeight, 150);

    // Only the comment pane: its width is stored, the height is not.
    o.showCommentPane = true;
    view->SetSize(0, 0, 1000, 700);
    view->OnSize();
    Mouse(wxEVT_LEFT_DOWN, 101, 10);
    // With one side pane shown, only the width is written back, so the height stays 150 through
    // the relayouts.
    EXPECT_EQ(o.commentPaneHeight, 150);
}

} // namespace
