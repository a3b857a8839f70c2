/*
 * Drives the branch tip through the whole application on a record that forks after the second
 * move. Open writes the record to a file and starts on it. It then forces showBranchTip on, branch
 * mode off and a stored corner of (200, 150), shows the main window and lets queued events run.
 * GoTo and Current move the editor along a PlayPath of variation choices and a node index, and
 * read it back. The tests call the tip's mouse handlers with client points and check its public
 * fields, its frame, the options and the message boxes counted through port.
 */
#include "viewer/ui/branch_tip.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <wx/dcmemory.h>
#include <wx/display.h>

#include "viewer/layout/branch_tip_layout.h"
#include "viewer/model/go_editor.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/shell_test_support.h"
#include "viewer/ui/var_tree_view.h"

namespace {

struct BranchTipApp : ui_test::AppTest {
    // A fork after the second move: the main continuation and one variation of two nodes.
    static constexpr char kRecord[] = "(;GM[1]SZ[19];B[pd];W[dp](;B[qp];W[dd])(;B[dd]N[Attach];W[qp]))";

    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app->mainWnd); }
    static CBranchTip& Tip() { return *theBranchTip; }
    static bool Shown() { return theBranchTip && theBranchTip->Frame()->IsShown(); }
    // PlayPath{{}, 2} is the third node of the root sequence, where the fork is; {1}, 1 is the
    // second node of the second variation.
    static void GoTo(std::vector<int> children, int index)
    {
        NodePos pos;
        ASSERT_TRUE(theEditor->ResolvePath(PlayPath{std::move(children), index}, pos));
        ASSERT_TRUE(theEditor->GoToNode(pos.GetNode()));
    }
    static PlayPath Current()
    {
        PlayPath path;
        theEditor->currentTree->GetPath(theEditor->currentIndex, path);
        return path;
    }
    void Open(const std::string& bytes = kRecord)
    {
        ASSERT_TRUE(Start({ui_test::Wide(Record("tip.sgf", bytes))}));
        ASSERT_NE(theBranchTip, nullptr);
        Options::Global().showBranchTip = true;
        // Fixed values make the expected entry texts and the window's place (201, 151 below) the
        // same on every run.
        Options::Global().branchMode = false;
        Options::Global().branchTipPosX = 200;
        Options::Global().branchTipPosY = 150;
        app->mainWnd->Show();
        for (int i = 0; i < 5; ++i)
            wxYield();
    }
    static wxPoint Centre(const RECT& r) { return wxPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
    // Entries and the close box start no drag, so a press and a release at one point act as a
    // click.
    static void Click(const wxPoint& at)
    {
        Tip().OnLeftDown(at);
        Tip().OnLeftUp(at);
    }
};

// Made at start-up but hidden. It watches the editor, is the one tip for the run, and sits in its
// own top-level window.
TEST_F(BranchTipApp, MadeAtStartUpHiddenAndWatchingTheEngine)
{
    ASSERT_TRUE(Start({}));
    ASSERT_NE(theBranchTip, nullptr);
    EXPECT_EQ(theBranchTip->source, theEditor);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(CreateBranchTip(), theBranchTip) << "one tip for the run";
    const long style = theBranchTip->Frame()->GetWindowStyleFlag();
    EXPECT_TRUE(style & wxSTAY_ON_TOP);
    EXPECT_TRUE(style & wxFRAME_TOOL_WINDOW);
    EXPECT_EQ(theBranchTip->Frame()->GetParent(), nullptr);
}

// Mid-sequence and at the end of the main line nothing shows. At the fork, the variation is listed
// before the main branch. At the end of the variation, three entries show, with the current one
// first.
TEST_F(BranchTipApp, FollowsTheCurrentNodeAndGoesBackToTheFork)
{
    Open();
    GoTo({}, 1); // the middle of a sequence
    EXPECT_FALSE(Shown());
    GoTo({}, 2);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Tip().entries, (std::vector<std::wstring>{L"B - Attach", L"A - Main Branch"}));

    GoTo({0}, 1); // the end of the main line
    EXPECT_FALSE(Shown());

    GoTo({1}, 1); // the end of the variation
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Tip().heading, L"End of branch. Sibling branches:");
    ASSERT_EQ(Tip().entries.size(), 3u);
    EXPECT_EQ(Tip().currentEntry, 0);
    // The window is where the layout put it, beside the stored point.
    EXPECT_EQ(Tip().Frame()->GetPosition(), wxPoint(201, 151));
    EXPECT_EQ(Tip().Frame()->GetSize().x, Tip().closeRect.right + 10);

    // Focus starts in the tree view, so the check below proves that clicking an entry moves it to
    // the board.
    theTreeView->SetFocus();
    Click(Centre(Tip().entryRects[2])); // back to the parent branch
    EXPECT_EQ(Current(), (PlayPath{{}, 2}));
    EXPECT_EQ(wxWindow::FindFocus(), theBoardView);
    EXPECT_EQ(Tip().hoverEntry, -1);
    // Now at the fork: an entry goes into its variation.
    ASSERT_TRUE(Shown());
    Click(Centre(Tip().entryRects[0]));
    EXPECT_EQ(Current(), (PlayPath{{1}, 0}));
}

// Each text is measured separately in the tip's font. No entry rectangle may be narrower or
// shorter than its text, and the heading takes the widest text, capped at kBranchTipTextWidthCap.
TEST_F(BranchTipApp, TextsAreMeasuredInTheTipsFont)
{
    Open();
    GoTo({1}, 1);
    ASSERT_TRUE(Shown());
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(Tip().font);
    int widest = dc.GetTextExtent(wxString(Tip().heading)).x;
    for (std::size_t i = 0; i < Tip().entries.size(); ++i) {
        const wxSize text = dc.GetTextExtent(wxString(Tip().entries[i]));
        widest = std::max(widest, text.x);
        const RECT& r = Tip().entryRects[i];
        EXPECT_LE(text.x, r.right - r.left) << "entry " << i << " is cut";
        EXPECT_LE(text.y, r.bottom - r.top);
    }
    EXPECT_EQ(Tip().headerRect.right - Tip().headerRect.left, std::min(widest, kBranchTipTextWidthCap));
}

// Closing turns the option off and hides the tip, and the hint box shows once with its type and
// text. While off, node changes keep it hidden; UpdateBranchTipOption brings it back.
TEST_F(BranchTipApp, ClosingTurnsTheOptionOffAndHintsOnce)
{
    Open();
    GoTo({}, 2);
    ASSERT_TRUE(Shown());
    Click(Centre(Tip().closeRect));
    EXPECT_FALSE(Options::Global().showBranchTip);
    EXPECT_FALSE(Shown());
    ASSERT_EQ(port.CountId(CBranchTip::kHintId), 1);
    EXPECT_EQ(port.boxes.back().type, 0x01000040u);
    EXPECT_EQ(port.boxes.back().text, L"You can reenable branch tip by selecting View->Show Branch Tip.");

    // Off: the node changes, the tip stays away. On again: it is back.
    GoTo({1}, 1);
    EXPECT_FALSE(Shown());
    Options::Global().showBranchTip = true;
    UpdateBranchTipOption();
    EXPECT_TRUE(Shown());

    // A remembered answer: no box.
    app->Profile().WriteInt(L"MessageBoxes", L"60014", IDOK);
    Click(Centre(Tip().closeRect));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(port.CountId(CBranchTip::kHintId), 1);
}

// Deactivation hides the tip and activation shows it again. With no entries, as mid-sequence,
// activation leaves it hidden.
TEST_F(BranchTipApp, HiddenWhileTheProgramIsInactive)
{
    Open();
    GoTo({}, 2);
    ASSERT_TRUE(Shown());
    ASSERT_TRUE(Frame()->onAppActivate);
    Frame()->onAppActivate(false);
    EXPECT_FALSE(Shown());
    Frame()->onAppActivate(true);
    EXPECT_TRUE(Shown());

    GoTo({}, 1);
    Frame()->onAppActivate(false);
    Frame()->onAppActivate(true);
    EXPECT_FALSE(Shown()) << "nothing to show";
}

// Two motions add up to (40, 25). Frame and stored corner must move by exactly that while the
// current node stays put.
TEST_F(BranchTipApp, DraggingMovesTheTipAndStoresItsCorner)
{
    Open();
    GoTo({}, 2);
    ASSERT_TRUE(Shown());
    const wxPoint start = Tip().Frame()->GetPosition();
    // Between the heading and the close box: neither an entry nor the box.
    const wxPoint grip(Tip().headerRect.right + 2, 2);
    const wxPoint pressed = Tip().ClientToScreen(grip);
    // The pointer's screen point in the window's client coordinates, wherever the window is now.
    auto client = [](const wxPoint& screen) { return Tip().ScreenToClient(screen); };
    Tip().OnLeftDown(grip);
    ASSERT_TRUE(Tip().dragging);
    Tip().OnMotion(client(pressed + wxPoint(30, 20)));
    Tip().OnMotion(client(pressed + wxPoint(40, 25)));
    Tip().OnLeftUp(client(pressed + wxPoint(40, 25)));
    EXPECT_FALSE(Tip().dragging);
    EXPECT_FALSE(Tip().HasCapture());
    EXPECT_EQ(Tip().Frame()->GetPosition(), start + wxPoint(40, 25));
    EXPECT_EQ(Options::Global().branchTipPosX, start.x + 40);
    EXPECT_EQ(Options::Global().branchTipPosY, start.y + 25);
    EXPECT_EQ(Current(), (PlayPath{{}, 2})) << "a drag goes nowhere";

    // A stored point on no display: the tip still opens inside one.
    Options::Global().branchTipPosX = 60000;
    Options::Global().branchTipPosY = 60000;
    GoTo({1}, 1);
    ASSERT_TRUE(Shown());
    const wxRect area = wxDisplay(0u).GetClientArea();
    EXPECT_TRUE(area.Contains(Tip().Frame()->GetRect())) << Tip().Frame()->GetRect().x;
}

// The current entry is hovered first, so blue must win over red. Once the pointer moves away or
// leaves the window, the entry shows red again as the current variation.
TEST_F(BranchTipApp, HoverPaintsTheEntryBlue)
{
    Open();
    GoTo({1}, 1);
    ASSERT_TRUE(Shown());
    const RECT& current = Tip().entryRects[0];
    Tip().OnMotion(Centre(current));
    EXPECT_EQ(Tip().hoverEntry, 0);

    // Draws the tip into a 24-bit bitmap of its client size, then counts strongly blue and
    // strongly red pixels inside r.
    auto colours = [&](const RECT& r) {
        const wxSize size = Tip().GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        {
            wxMemoryDC dc(bitmap);
            Tip().Draw(dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        int blue = 0, red = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const int R = image.GetRed(x, y), G = image.GetGreen(x, y), B = image.GetBlue(x, y);
                blue += B > 150 && R < 100 && G < 100;
                red += R > 150 && G < 100 && B < 100;
            }
        return std::pair<int, int>{blue, red};
    };
    auto [blue, red] = colours(current);
    EXPECT_GT(blue, 0);
    EXPECT_EQ(red, 0);
    // (1, 1) lies in no entry, so hoverEntry goes back to -1.
    Tip().OnMotion(wxPoint(1, 1));
    EXPECT_EQ(Tip().hoverEntry, -1);
    Tip().OnMotion(Centre(current));
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    Tip().GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(Tip().hoverEntry, -1) << "the pointer left the tip";
    std::tie(blue, red) = colours(current);
    EXPECT_EQ(blue, 0);
    EXPECT_GT(red, 0) << "the current variation";
}

} // namespace
