/*
 * Tests the slider's free helpers on a small branching record, then drives the real scroll bar of
 * a started program. SliderModel parses a record into a GoEditor and sets currentTree and
 * currentIndex by hand, so ComputeSliderRange and SliderTarget run without any window. SliderApp
 * sends wx scroll events to the bar and then reads the engine's index and the bar's range and
 * thumb.
 */
#include "viewer/ui/move_slider.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "viewer/model/go_editor.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/shell_test_support.h"

namespace {

// Root of 2 nodes; its first child 3 nodes with children (2 nodes) and (1 node); second child 4 nodes.
constexpr char kBranches[] = "(;GM[1]SZ[19];B[aa](;W[ba];B[ca];W[da](;B[ea];W[fa])(;B[ga]))(;W[bb];B[cb];W[db];B[eb]))";

struct SliderModel : testing::Test {
    GoEditor editor;
    void Load(const std::string& sgf)
    {
        auto tree = std::make_unique<GameTree>();
        // If parsing fails, the assert returns while the unique_ptr still owns the tree and frees
        // it; only a parsed tree is released to AttachRecord.
        ASSERT_TRUE(tree->ParseSgf(sgf, false));
        ASSERT_TRUE(editor.AttachRecord(tree.release(), nullptr, true));
    }
    // Variation by child indexes from the root.
    GameTree* Tree(std::initializer_list<int> childIndexes)
    {
        // Each index picks a child of the previous variation, so Tree({0, 1}) is the first child's
        // second child and Tree({}) is the root.
        GameTree* tree = editor.root;
        for (int i : childIndexes)
            tree = tree->children[static_cast<std::size_t>(i)].get();
        return tree;
    }
    void StandAt(GameTree* tree, int index)
    {
        // Writes the position fields directly, so the helpers see exactly this tree and index.
        editor.currentTree = tree;
        editor.currentIndex = index;
    }
};

TEST_F(SliderModel, RangeCoversTheVariationOrItsFirstChildLine)
{
    Load(kBranches);
    struct Case {
        std::initializer_list<int> tree;
        int index;
        bool branchMode;
        int max;
        int position;
    } cases[] = {
        {{}, 1, true, 1, 1},      // root alone
        {{0}, 2, true, 2, 2},     // first child alone
        {{}, 0, false, 6, 0},     // root + first child + its first child: 2 + 3 + 2
        {{0}, 1, false, 6, 3},    // below the root's 2 nodes
        {{0, 0}, 1, false, 6, 6}, // the end of the line
        {{0, 1}, 0, false, 0, 0}, // a second child does not climb: its line is itself
        {{1}, 2, false, 3, 2},    // a second child of the root: its own 4 nodes
    };
    for (const Case& c : cases) {
        StandAt(Tree(c.tree), c.index);
        SliderRange range;
        ASSERT_TRUE(ComputeSliderRange(editor, c.branchMode, range));
        EXPECT_EQ(range.max, c.max) << c.index << c.branchMode;
        EXPECT_EQ(range.position, c.position) << c.index << c.branchMode;
    }
    // Without a current tree the call fails and leaves the caller's range unchanged, so the 7
    // survives.
    editor.currentTree = nullptr;
    SliderRange untouched{7, 7};
    EXPECT_FALSE(ComputeSliderRange(editor, false, untouched));
    EXPECT_EQ(untouched.max, 7);
}

// All targets start from the root's first child. Outside branch mode the line is numbered root
// 0..1, first 2..4, deepest 5..6, so thumb 3 is first's index 1, page down from 3 clamps 13 to 6
// (deepest's index 1), and page up from 3 clamps -7 to 0 (the root's first node).
TEST_F(SliderModel, TargetsFollowTheCodesAndClampAtTheEnds)
{
    Load(kBranches);
    GameTree* first = Tree({0});
    GameTree* deepest = Tree({0, 0});
    struct Case {
        bool branchMode;
        int code;
        int position;
        int thumb;
        GameTree* tree; // null: no target
        int index;
    } cases[] = {
        {true, 0, 1, 0, first, 0},     // line up
        {true, 1, 1, 0, first, 2},     // line down
        {true, 2, 2, 0, first, 0},     // page up clamps at the first node
        {true, 3, 0, 0, first, 2},     // page down clamps at the last node
        {true, 5, 0, 1, first, 1},     // thumb track
        {false, 4, 0, 3, first, 1},    // thumb position along the line: root 0,1; first 2,3,4
        {false, 5, 0, 5, deepest, 0},  // into the first child's first child
        {false, 3, 3, 0, deepest, 1},  // beyond the line: its last node
        {false, 2, 3, 0, Tree({}), 0}, // before the line start: its first node
        {false, 6, 3, 0, nullptr, 0},  // top
        {false, 7, 3, 0, nullptr, 0},  // bottom
        {false, 8, 3, 0, nullptr, 0},  // end of scroll
    };
    for (const Case& c : cases) {
        Node* target = SliderTarget(first, c.branchMode, c.code, c.position, c.thumb);
        if (!c.tree) {
            EXPECT_EQ(target, nullptr) << c.code;
            continue;
        }
        ASSERT_NE(target, nullptr) << c.code;
        EXPECT_EQ(target, c.tree->nodes[static_cast<std::size_t>(c.index)].get()) << c.branchMode << c.code;
    }
    // A null current tree gives no target for any code.
    EXPECT_EQ(SliderTarget(nullptr, false, 1, 0, 0), nullptr);
}

TEST(SliderCodes, WxScrollEventsMapToTheLineCodes)
{
    // The two thumb events are kept apart: release maps to 4 and tracking to 5.
    EXPECT_EQ(ScrollCodeOf(wxEVT_SCROLL_LINEUP), 0);
    EXPECT_EQ(ScrollCodeOf(wxEVT_SCROLL_LINEDOWN), 1);
    EXPECT_EQ(ScrollCodeOf(wxEVT_SCROLL_PAGEUP), 2);
    EXPECT_EQ(ScrollCodeOf(wxEVT_SCROLL_PAGEDOWN), 3);
    EXPECT_EQ(ScrollCodeOf(wxEVT_SCROLL_THUMBRELEASE), 4);
    EXPECT_EQ(ScrollCodeOf(wxEVT_SCROLL_THUMBTRACK), 5);
    for (wxEventType other : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_CHANGED})
        EXPECT_EQ(ScrollCodeOf(other), -1);
}

// ---- in the running program ----

struct SliderApp : ui_test::AppTest {
    void OpenGame()
    {
        const std::string source = "/usr/share/goban/M-68-3.sgf";
        if (!std::filesystem::exists(source))
            GTEST_SKIP() << "goban-original-games is not installed";
        const std::string copy = temp / "M-68-3.sgf";
        ui_test::WriteBytes(copy, ui_test::ReadBytes(source));
        ASSERT_TRUE(Start({std::filesystem::path(copy).wstring()}));
        ASSERT_NE(theSlider, nullptr);
    }
    wxScrollBar* Bar() const { return theSlider->GetScrollBar(); }
    void Scroll(wxEventType type, int thumb = 0)
    {
        // The event carries the bar's id and the thumb as its position, and the bar's own handler
        // processes it, which is the same path user input takes.
        wxScrollEvent event(type, CGameSlider::kScrollBarId, thumb, wxVERTICAL);
        event.SetEventObject(Bar());
        Bar()->GetEventHandler()->ProcessEvent(event);
    }
    static int Index() { return theEditor->currentIndex; }
};

TEST_F(SliderApp, FollowsAndMovesTheCurrentNodeOfARealRecord)
{
    OpenGame();
    if (IsSkipped())
        return;
    EXPECT_TRUE(Bar()->IsEnabled());
    // The wx range is max + 1: 267 means positions 0..266, and the record opens at its first node.
    EXPECT_EQ(Bar()->GetRange(), 267);
    EXPECT_EQ(Bar()->GetThumbPosition(), 0);

    // The thumb follows the notification sent when the node moves, so it ends at 266 as well.
    Scroll(wxEVT_SCROLL_THUMBTRACK, 266);
    EXPECT_EQ(Index(), 266);
    EXPECT_EQ(theEditor->moveCount, 266);
    EXPECT_EQ(theEditor->lastMove, (BoardPoint{1, 6})); // W at B13
    EXPECT_EQ(Bar()->GetThumbPosition(), 266);

    Scroll(wxEVT_SCROLL_PAGEUP);
    EXPECT_EQ(Index(), 256);
    // From 260, page down gives 270, which clamps to the line's last index, 266.
    Scroll(wxEVT_SCROLL_THUMBTRACK, 260);
    Scroll(wxEVT_SCROLL_PAGEDOWN);
    EXPECT_EQ(Index(), 266);
    Scroll(wxEVT_SCROLL_LINEUP);
    EXPECT_EQ(Index(), 265);
    for (wxEventType ignored : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_CHANGED}) {
        Scroll(ignored, 3);
        EXPECT_EQ(Index(), 265);
    }

    // In these modes scrolling leaves the current node alone, and the thumb is put back at 265.
    for (int mode : {MODE_FIND_MOVE, MODE_PLAY_ENGINE, MODE_COUNT_TERRITORY}) {
        theEditor->mode = mode;
        Scroll(wxEVT_SCROLL_THUMBTRACK, 10);
        EXPECT_EQ(Index(), 265) << mode;
        EXPECT_EQ(Bar()->GetThumbPosition(), 265) << mode;
    }
    theEditor->mode = MODE_EDIT;
    // Scrolling only moves the current node, so the record is not marked modified.
    EXPECT_FALSE(theEditor->modified);
}

TEST_F(SliderApp, BranchModeShowsTheVariationAlone)
{
    // Root of two nodes, then a first variation of 30 moves and a second variation of one
    // pass-like move at ss.
    std::string sgf = "(;GM[1]SZ[19];B[aa](";
    for (int i = 0; i < 30; ++i)
        sgf += i % 2 ? ";B[" : ";W[", sgf += static_cast<char>('a' + i % 19), sgf += static_cast<char>('b' + i / 19),
            sgf += "]";
    sgf += ")(;W[ss]))";
    const std::string path = Record("branch.sgf", sgf);
    Options::Global().branchMode = true;
    ASSERT_TRUE(Start({ui_test::Wide(path)}));
    // Set again after Start, so branch mode is in force when GoToNode notifies the slider.
    Options::Global().branchMode = true;
    theEditor->GoToNode(theEditor->root->children[0]->nodes[4].get());
    // The variation alone has 30 nodes: max 29, so the range is 30, and the thumb is node 4's
    // index within the variation.
    EXPECT_EQ(theSlider->GetScrollBar()->GetRange(), 30);
    EXPECT_EQ(theSlider->GetScrollBar()->GetThumbPosition(), 4);
}

} // namespace
