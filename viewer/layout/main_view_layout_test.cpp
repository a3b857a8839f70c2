/*
 * Checks LayoutPanes against hand-computed rectangles for a 1000 by 700 client. The cases vary the
 * board's side, the tree's position and which panes are shown, and include stored sizes too large
 * or negative. Every case also confirms that the stored sizes stay as given and that no rectangle
 * has negative width or height. Further tests check that tiny clients never give negative
 * rectangles and that SplitterSize clamps a pointer past either edge.
 */
#include "viewer/layout/main_view_layout.h"

#include <gtest/gtest.h>

#include <ostream>

// Declared at global scope so argument-dependent lookup finds it for PaneRect when a failed EXPECT
// prints the rectangle.
static std::ostream& operator<<(std::ostream& os, const PaneRect& r)
{
    return os << '(' << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ')';
}

namespace {

// Every layout gets this slider width, and the expected slider and tree edges below are written in
// terms of it.
constexpr int kScroll = 17;
const PaneRect kClient{0, 0, 1000, 700};

// Expected rectangles for one arrangement; width and height are the stored tree-column width and
// comment height passed in.
struct LayoutCase {
    const char* name;
    bool boardLeft, treeTop, showTree, showComment;
    int width, height;
    PaneRect board, verticalBar, comment, horizontalBar, treeArea, slider, tree;
};

// In the defaults case, the board ends at 797, the bar spans 797 to 800, the comment takes 0 to
// 200 of the column, the bar 200 to 203, and the tree area the rest; its 2-pixel inset gives 802
// to 998 across and 205 to 698 down, with the slider's 17 pixels on the left.
const LayoutCase kCases[] = {
    {"defaults",
     true,
     false,
     true,
     true,
     200,
     200,
     {0, 0, 797, 700},
     {797, 0, 800, 700},
     {800, 0, 1000, 200},
     {800, 200, 1000, 203},
     {800, 203, 1000, 700},
     {802, 205, 802 + kScroll, 698},
     {802 + kScroll, 205, 998, 698}},
    {"board right, tree on top",
     false,
     true,
     true,
     true,
     200,
     100,
     {203, 0, 1000, 700},
     {200, 0, 203, 700},
     {0, 600, 200, 700},
     {0, 597, 200, 600},
     {0, 0, 200, 597},
     {2, 2, 2 + kScroll, 595},
     {2 + kScroll, 2, 198, 595}},
    {"tree only",
     true,
     false,
     true,
     false,
     200,
     200,
     {0, 0, 797, 700},
     {797, 0, 800, 700},
     {800, 0, 1000, 0},
     {800, 0, 1000, 0},
     {800, 0, 1000, 700},
     {802, 2, 802 + kScroll, 698},
     {802 + kScroll, 2, 998, 698}},
    {"comment only",
     true,
     false,
     false,
     true,
     200,
     200,
     {0, 0, 797, 700},
     {797, 0, 800, 700},
     {800, 0, 1000, 700},
     {800, 700, 1000, 700},
     {800, 0, 1000, 700},
     {800, 700, 1000, 700},
     {800, 700, 1000, 700}},
    {"both hidden",
     true,
     false,
     false,
     false,
     200,
     200,
     {0, 0, 1000, 700},
     {1000, 0, 1000, 700},
     {1000, 0, 1000, 700},
     {1000, 0, 1000, 700},
     {1000, 0, 1000, 700},
     {1000, 0, 1000, 700},
     {1000, 0, 1000, 700}},
    {"stored sizes larger than the screen",
     true,
     false,
     true,
     true,
     2000,
     5000,
     {0, 0, 0, 700},
     {0, 0, 3, 700},
     {3, 0, 1000, 697},
     {3, 697, 1000, 700},
     {3, 700, 1000, 700},
     {5, 700, 5 + kScroll, 700},
     {5 + kScroll, 700, 998, 700}},
    {"negative stored sizes",
     true,
     false,
     true,
     true,
     -50,
     -50,
     {0, 0, 997, 700},
     {997, 0, 1000, 700},
     {1000, 0, 1000, 0},
     {1000, 0, 1000, 3},
     {1000, 3, 1000, 700},
     {1000, 5, 1000, 698},
     {1000, 5, 1000, 698}},
};

// For the oversized case, 2000 clamps to 997, so the board is empty and the column spans 3 to
// 1000. 5000 clamps to 697, leaving a zero-height tree area at 700 whose inset collapses to its
// middle. For the negative case, the sizes clamp to 0: the column is zero-width at 1000, and the
// inset tree area collapses across to 1000.
TEST(MainViewLayout, PaneRectanglesForEachArrangement)
{
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.name);
        PaneLayout layout;
        layout.boardLeft = c.boardLeft;
        layout.treeTop = c.treeTop;
        layout.treePaneWidth = c.width;
        layout.commentPaneHeight = c.height;
        LayoutPanes(layout, kClient, c.showTree, c.showComment, kScroll);
        EXPECT_EQ(layout.client, kClient);
        EXPECT_EQ(layout.board, c.board);
        EXPECT_EQ(layout.verticalBar, c.verticalBar);
        EXPECT_EQ(layout.comment, c.comment);
        EXPECT_EQ(layout.horizontalBar, c.horizontalBar);
        EXPECT_EQ(layout.treeArea, c.treeArea);
        EXPECT_EQ(layout.slider, c.slider);
        EXPECT_EQ(layout.tree, c.tree);
        // The stored sizes are the user's: the layout only clamps what it uses.
        EXPECT_EQ(layout.treePaneWidth, c.width);
        EXPECT_EQ(layout.commentPaneHeight, c.height);
        for (const PaneRect* r : {&layout.board, &layout.comment, &layout.treeArea, &layout.slider, &layout.tree,
                                  &layout.verticalBar, &layout.horizontalBar}) {
            EXPECT_GE(r->Width(), 0) << *r;
            EXPECT_GE(r->Height(), 0) << *r;
        }
    }
}

TEST(MainViewLayout, TinyClientNeverGivesNegativeRectangles)
{
    // The clients are zero size, smaller than a bar, and offset from the origin while smaller than
    // the default 200-pixel sizes.
    for (const PaneRect client : {PaneRect{0, 0, 0, 0}, PaneRect{0, 0, 2, 2}, PaneRect{10, 10, 14, 13}}) {
        PaneLayout layout;
        LayoutPanes(layout, client, true, true, kScroll);
        for (const PaneRect* r : {&layout.board, &layout.comment, &layout.treeArea, &layout.slider, &layout.tree,
                                  &layout.verticalBar, &layout.horizontalBar}) {
            EXPECT_GE(r->Width(), 0) << *r;
            EXPECT_GE(r->Height(), 0) << *r;
        }
    }
}

TEST(MainViewLayout, SplitterFollowsPointerWithinClient)
{
    struct {
        int pointer;
        bool fromFar;
        int expected;
    } const cases[] = {
        {100, true, 900},  // side column on the right: its width is measured from the right edge
        {-40, true, 997},  // past the near edge: the whole client less the bar
        {1200, true, 0},   // past the far edge: the pane vanishes, the bar stays
        {100, false, 100}, // side column on the left
        {1200, false, 997}, {-40, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointer);
        // The client spans 0 to 1000, so every result lies between 0 and 997.
        EXPECT_EQ(SplitterSize(c.pointer, 0, 1000, c.fromFar), c.expected);
    }
}

} // namespace
