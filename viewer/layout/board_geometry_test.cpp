/*
 * Checks the board geometry against worked numbers and exhaustive sweeps. A 19 x 19 board in an
 * 800 x 600 rectangle gives pitch 29 and origin (139, 39), and several tests reuse these numbers
 * for the layout, the hit test and the cell. The orientation transforms are swept over every grid
 * from 2 to 25 a side, with all four turns and all four flip combinations. The label tests check
 * that each label names the board line it sits on in every orientation.
 */
#include "viewer/layout/board_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Only coordinates are switched on; every other option keeps its default, and the expected layout
// numbers below assume those defaults.
ViewOptions PlainOptions()
{
    ViewOptions o;
    o.showCoord = true;
    return o;
}

// Compares all four edges, for the tests that expect a whole rectangle.
bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(BoardGeometry, LayoutFitsTheBoardIntoTheRectangle)
{
    struct Case {
        const char* name;
        bool showCoord;
        bool boardBitmap;
        bool printing;
        int pitch;
        int originX;
        int originY;
    };
    // The 600 height limits a 19 x 19 board: with coordinates, 600 / 20.3 gives pitch 29. Without
    // them the pitch grows to 31 and the origin moves in to (121, 21). The board picture pulls the
    // origin 2 pixels up and left for its shadow margin, and paper drops that margin.
    const Case cases[] = {
        {"coordinates", true, false, false, 29, 139, 39},
        {"no coordinates", false, false, false, 31, 121, 21},
        {"board picture adds the shadow margin", true, true, false, 29, 137, 37},
        {"no shadow margin on paper", true, true, true, 29, 139, 39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ViewOptions o;
        o.showCoord = c.showCoord;
        o.boardBitmap = c.boardBitmap;
        const BoardLayout l = ComputeBoardLayout(o, 19, 19, RECT{0, 0, 800, 600}, c.printing, false);
        EXPECT_EQ(l.pitchX, c.pitch);
        EXPECT_EQ(l.pitchY, c.pitch);
        EXPECT_EQ(l.originX, c.originX);
        EXPECT_EQ(l.originY, c.originY);
        // No strip is asked for, so it collapses onto the right edge at 800.
        EXPECT_EQ(l.strip.left, 800);
    }
    const BoardLayout l = ComputeBoardLayout(PlainOptions(), 19, 19, RECT{0, 0, 800, 600}, false, false);
    // The surface reaches half a pitch plus pitch / 7 beyond the outer lines: 139 - 14 - 4 = 121
    // on the left and 661 + 15 + 4 = 680 (exclusive) on the right. That is 559 pixels, the same as
    // 19 x 29 + 2 x 4.
    EXPECT_TRUE(SameRect(l.boardRect, RECT{121, 21, 680, 580}));
    EXPECT_EQ(l.coordGap, 2);
    EXPECT_EQ(l.coordPointSize, 100); // 4 x 29 held to 10 points on the screen
    // Printing lifts the upper limit, so the full 4 x 29 = 116 stays.
    EXPECT_EQ(ComputeBoardLayout(PlainOptions(), 19, 19, RECT{0, 0, 800, 600}, true, false).coordPointSize, 116);
}

TEST(BoardGeometry, CommentStripWidth)
{
    struct Case {
        int width;
        int height;
        bool printing;
        bool picture;
        int stripWidth;
    };
    const Case cases[] = {
        {1000, 600, false, false, 200}, // W - H = 400 is above W / 5
        {1000, 950, false, false, 200}, // min(50, 200) is below 100: W / 5 again
        {1000, 850, false, false, 150}, // min(150, 200)
        {600, 800, false, false, 120},  // taller than wide: W / 5
        {1000, 600, true, false, 0},    // never on paper
        {1000, 600, false, true, 0},    // nor in a saved picture
    };
    // Whatever its width, the strip ends at the right edge of the rectangle, and the board surface
    // ends at or before the strip's left edge.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        ViewOptions o = PlainOptions();
        o.showCommentOnBoard = true;
        const BoardLayout l = ComputeBoardLayout(o, 19, 19, RECT{0, 0, c.width, c.height}, c.printing, c.picture);
        EXPECT_EQ(l.strip.right, c.width);
        EXPECT_EQ(l.strip.right - l.strip.left, c.stripWidth);
        EXPECT_LE(l.boardRect.right, l.strip.left); // the board stays left of the strip
    }
}

TEST(BoardGeometry, TinyRectangleGivesPitchOne)
{
    // A rectangle too small for a pitch, an empty one, and one whose right and bottom lie before
    // its left and top each still give pitch 1 and a font size of 10 tenths.
    for (const RECT& r : {RECT{0, 0, 10, 10}, RECT{0, 0, 0, 0}, RECT{5, 5, 4, 4}}) {
        const BoardLayout l = ComputeBoardLayout(PlainOptions(), 19, 19, r, false, false);
        EXPECT_EQ(l.pitchX, 1);
        EXPECT_EQ(l.pitchY, 1);
        EXPECT_EQ(l.coordPointSize, 10);
    }
}

TEST(BoardGeometry, LayoutOfARotatedBoardSwapsColumnsAndRows)
{
    ViewOptions o = PlainOptions();
    const BoardLayout upright = ComputeBoardLayout(o, 19, 9, RECT{0, 0, 800, 600}, false, false);
    o.rotate = 1;
    const BoardLayout turned = ComputeBoardLayout(o, 19, 9, RECT{0, 0, 800, 600}, false, false);
    // 9 columns x 19 rows after the turn: the height limits the pitch.
    EXPECT_EQ(turned.pitchX, static_cast<int>(600 / 20.3));
    // Upright, 19 columns across 800 give 800 / 20.7 = 38, and the 9 rows allow more, so here the
    // width sets the pitch.
    EXPECT_EQ(upright.pitchX, static_cast<int>(800 / 20.7));
    // The surface spans the 9 turned display columns plus pitch / 7 on each side, so it is sized
    // from display columns, not board columns.
    EXPECT_EQ(turned.boardRect.right - turned.boardRect.left, 9 * turned.pitchX + 2 * (turned.pitchX / 7));
}

TEST(BoardGeometry, InverseUndoesForwardOnEveryGridAndOrientation)
{
    int failures = 0;
    // Each board point must land inside the display grid and map back to itself; the seen flags
    // then show that no display point is left unhit.
    for (int cx = 2; cx <= 25; ++cx) {
        for (int cy = 2; cy <= 25; ++cy) {
            for (int rotate = 0; rotate < 4; ++rotate) {
                for (int flips = 0; flips < 4; ++flips) {
                    const bool fh = flips & 1;
                    const bool fv = flips & 2;
                    const int cols = DisplayColumns(cx, cy, rotate);
                    const int rows = DisplayRows(cx, cy, rotate);
                    // One flag per display point, indexed X + Y x cols; a point that lands outside
                    // the grid counts as a failure and marks nothing.
                    std::vector<bool> seen(static_cast<std::size_t>(cols * rows), false);
                    for (int x = 0; x < cx; ++x) {
                        for (int y = 0; y < cy; ++y) {
                            int X = x, Y = y;
                            BoardToDisplay(cx, cy, rotate, fh, fv, X, Y);
                            const bool onGrid = X >= 0 && Y >= 0 && X < cols && Y < rows;
                            if (onGrid)
                                seen[static_cast<std::size_t>(X + Y * cols)] = true;
                            DisplayToBoard(cols, rows, X, Y, rotate, fh, fv);
                            if (!onGrid || X != x || Y != y)
                                ++failures;
                        }
                    }
                    // The forward transform hits every display point once.
                    if (std::count(seen.begin(), seen.end(), false) != 0)
                        ++failures;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(BoardGeometry, ForwardTransformExamples)
{
    struct Case {
        int cx, cy, rotate;
        bool fh, fv;
        int x, y, X, Y;
    };
    // On a 19 x 13 board a quarter turn gives 13 display columns, so (0, 0) goes to column 12. A
    // half turn sends it to the far corner (18, 12), and three quarters to (0, 18). Mirroring maps
    // x to 18 - x (2 to 16) or y to 18 - y (5 to 13).
    const Case cases[] = {
        {19, 13, 1, false, false, 0, 0, 12, 0}, // a quarter turn clockwise puts the top left at the top right
        {19, 13, 2, false, false, 0, 0, 18, 12}, {19, 13, 3, false, false, 0, 0, 0, 18},
        {19, 19, 0, true, false, 2, 5, 16, 5},   {19, 19, 0, false, true, 2, 5, 2, 13},
        {19, 13, 1, true, false, 0, 0, 0, 0}, // turned, then mirrored on the 13 display columns
        {19, 19, 0, false, false, 7, 11, 7, 11},
    };
    for (const Case& c : cases) {
        int X = c.x, Y = c.y;
        BoardToDisplay(c.cx, c.cy, c.rotate, c.fh, c.fv, X, Y);
        EXPECT_EQ(X, c.X) << c.cx << "x" << c.cy << " rotate " << c.rotate;
        EXPECT_EQ(Y, c.Y) << c.cx << "x" << c.cy << " rotate " << c.rotate;
    }
}

TEST(BoardGeometry, HitTestSplitsHalfWayBetweenLines)
{
    const BoardLayout l = ComputeBoardLayout(PlainOptions(), 19, 19, RECT{0, 0, 800, 600}, false, false);
    struct Case {
        int px, py, X, Y;
    };
    // With origin (139, 39) and pitch 29, a pixel belongs to a line while it lies within 14 pixels
    // of it; at 15 it passes to the neighbour. So 124 gives -1 and 154 gives 1. Results are not
    // clamped to the grid: 661 = 139 + 18 x 29 is the last line, and 14 pixels short of 139 + 19 x
    // 29 already gives 19.
    const Case cases[] = {
        {124, 39, -1, 0}, // 15 px left of the first line (pitch 29): off the board
        {125, 39, 0, 0},  // 14 px left: on it
        {139, 39, 0, 0},
        {153, 53, 0, 0}, // 14 px past: still the first line
        {154, 54, 1, 1}, // 15 px past: the next one
        {661, 561, 18, 18},
        {139 + 19 * 29 - 15, 39, 18, 0},
        {139 + 19 * 29 - 14, 39, 19, 0}, // beyond the last line
        {139, 39 - 15, 0, -1},
    };
    for (const Case& c : cases) {
        int X = 0, Y = 0;
        PixelToDisplayPoint(l, c.px, c.py, X, Y);
        EXPECT_EQ(X, c.X) << "pixel " << c.px << "," << c.py;
        EXPECT_EQ(Y, c.Y) << "pixel " << c.px << "," << c.py;
    }
    // A pitch of 10 puts the half-way pixel 5 on the higher line.
    BoardLayout even = l;
    even.pitchX = even.pitchY = 10;
    even.originX = even.originY = 0;
    int X = 0, Y = 0;
    PixelToDisplayPoint(even, 5, 4, X, Y);
    EXPECT_EQ(X, 1);
    EXPECT_EQ(Y, 0);
    PixelToDisplayPoint(even, -5, -6, X, Y);
    EXPECT_EQ(X, 0);
    EXPECT_EQ(Y, -1);
}

TEST(BoardGeometry, PointCentreAndCell)
{
    const BoardLayout l = ComputeBoardLayout(PlainOptions(), 19, 19, RECT{0, 0, 800, 600}, false, false);
    const POINT c = DisplayPointCentre(l, 3, 4);
    EXPECT_EQ(c.x, 139 + 3 * 29);
    EXPECT_EQ(c.y, 39 + 4 * 29);
    // The cell is a pitch wide: it starts pitch / 2 = 14 pixels left of the centre and ends 15
    // pixels right of it, exclusive. These are exactly the pixels the hit test gives to this
    // point.
    EXPECT_TRUE(SameRect(DisplayPointRect(l, 3, 4), RECT{c.x - 14, c.y - 14, c.x + 15, c.y + 15}));
}

TEST(BoardGeometry, CoordinateLabels)
{
    EXPECT_EQ(CoordinateLabel(7, 19, false, false), L"H");
    EXPECT_EQ(CoordinateLabel(8, 19, false, false), L"J"); // the ninth letter skips I
    EXPECT_EQ(CoordinateLabel(24, 25, false, false), L"Z");
    EXPECT_EQ(CoordinateLabel(0, 25, false, true), L"Z");
    EXPECT_EQ(CoordinateLabel(0, 19, true, false), L"19"); // the top row of the plain board
    EXPECT_EQ(CoordinateLabel(18, 19, true, false), L"1");
    EXPECT_EQ(CoordinateLabel(0, 19, true, true), L"1");
    // With no turn and no flip, rows read as numbers counted from the far end, as on the plain
    // board.
    const LabelRule rows = RowLabelRule(0, false);
    EXPECT_TRUE(rows.numeric);
    EXPECT_EQ(CoordinateLabel(0, 19, rows.numeric, rows.reversed), L"19");
}

// The name of a board point in the plain orientation: letter of its column, number of its row.
std::wstring ColumnName(int x)
{
    // The count of 25 lets every x up to 24 take a letter.
    return CoordinateLabel(x, 25, false, false);
}
std::wstring RowName(int y, int cy)
{
    // Board row 0 is the top, so it reads cy: 19 on a 19-high board, and 1 for the bottom row.
    return std::to_wstring(cy - y);
}

TEST(BoardGeometry, EveryLabelNamesTheBoardLineItSitsOn)
{
    int failures = 0;
    // Square, wide and tall boards with every turn and flip. For each display point, the labels on
    // its column and row must name the board point that DisplayToBoard gives.
    for (const auto& [cx, cy] : {std::pair{19, 19}, std::pair{19, 13}, std::pair{9, 13}}) {
        for (int rotate = 0; rotate < 4; ++rotate) {
            for (int flips = 0; flips < 4; ++flips) {
                const bool fh = flips & 1;
                const bool fv = flips & 2;
                const int cols = DisplayColumns(cx, cy, rotate);
                const int rows = DisplayRows(cx, cy, rotate);
                const LabelRule colRule = ColumnLabelRule(rotate, fh);
                const LabelRule rowRule = RowLabelRule(rotate, fv);
                for (int X = 0; X < cols; ++X) {
                    for (int Y = 0; Y < rows; ++Y) {
                        int x = X, y = Y;
                        DisplayToBoard(cols, rows, x, y, rotate, fh, fv);
                        const std::wstring colLabel = CoordinateLabel(X, cols, colRule.numeric, colRule.reversed);
                        const std::wstring rowLabel = CoordinateLabel(Y, rows, rowRule.numeric, rowRule.reversed);
                        // A display column runs along a board column when the turn is even, else a board row.
                        const std::wstring colWant = rotate % 2 ? RowName(y, cy) : ColumnName(x);
                        const std::wstring rowWant = rotate % 2 ? ColumnName(x) : RowName(y, cy);
                        if (colLabel != colWant || rowLabel != rowWant)
                            ++failures;
                    }
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(BoardGeometry, StarPoints)
{
    // The order StarPoints returns is not checked; both sides are sorted by x, then y, before
    // comparing.
    const auto sorted = [](std::vector<BoardPoint> v) {
        std::sort(v.begin(), v.end(),
                  [](const BoardPoint& a, const BoardPoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        return v;
    };
    using P = std::vector<BoardPoint>;
    EXPECT_EQ(sorted(StarPoints(19, 19)),
              sorted(P{{3, 3}, {3, 9}, {3, 15}, {9, 3}, {9, 9}, {9, 15}, {15, 3}, {15, 9}, {15, 15}}));
    EXPECT_EQ(sorted(StarPoints(13, 13)), sorted(P{{3, 3}, {3, 9}, {9, 3}, {9, 9}, {6, 6}}));
    // 9 x 9 gets four points two lines in and no centre; 11 x 11 puts its four points three lines
    // in.
    EXPECT_EQ(sorted(StarPoints(9, 9)), sorted(P{{2, 2}, {2, 6}, {6, 2}, {6, 6}}));
    EXPECT_EQ(sorted(StarPoints(11, 11)), sorted(P{{3, 3}, {3, 7}, {7, 3}, {7, 7}}));
    EXPECT_EQ(sorted(StarPoints(7, 9)), sorted(P{{2, 2}, {2, 6}, {4, 2}, {4, 6}}));
    EXPECT_TRUE(StarPoints(6, 6).empty());
    // A 19 x 9 board gets none, even though 19 x 19 and 9 x 9 both have star points.
    EXPECT_TRUE(StarPoints(19, 9).empty());
    // 19 x 13: the corners, two on the long odd axis and the centre.
    EXPECT_EQ(StarPoints(19, 13).size(), 7u);
    EXPECT_EQ(StarPoints(18, 18).size(), 4u); // even sides: corners only
}

} // namespace
