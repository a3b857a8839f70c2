#include "viewer/layout/board_paint_rules.h"

#include <gtest/gtest.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/go_editor_test_support.h"

namespace {

using editor_test::OptionsScope;

struct PaintRulesTest : testing::Test {
    OptionsScope scope;
    GoEditor editor;
    ViewOptions options = Options::Global().viewOptions;

    void Open(std::string_view sgf, bool toEnd = true)
    {
        editor.AttachRecord(editor_test::Parse(sgf).release(), nullptr, true);
        if (toEnd)
            editor.GoToLastMove();
    }
    BoardLayout LayoutFor(int side) const
    {
        return ComputeBoardLayout(options, editor.cx, editor.cy, RECT{0, 0, side, side}, false, true);
    }
};

TEST_F(PaintRulesTest, MoveNumbers)
{
    // Move count 20 unless a case renumbers.
    struct Case {
        bool show;
        int count; // showMoveCount
        bool mnActive;
        int mnMove, mnValue;
        int n;
        int shown;
    };
    const Case cases[] = {
        {false, 10000, false, 0, 0, 5, -1},                                    // numbering off
        {true, 10000, false, 0, 0, 5, 5},   {true, 10000, false, 0, 0, 0, -1}, // setup stones never carry one
        {true, 1, false, 0, 0, 20, 20},                                        // only the last move
        {true, 1, false, 0, 0, 19, -1},     {true, 3, false, 0, 0, 18, 18},    {true, 3, false, 0, 0, 17, -1},
        {true, 10000, true, 10, 1, 9, -1}, // before the renumbering start
        {true, 10000, true, 10, 1, 10, 1},  {true, 10000, true, 10, 1, 15, 6}, {true, 10000, true, 10, 101, 12, 103},
    };
    for (const Case& c : cases) {
        options.showMoveNumber = c.show;
        options.showMoveCount = c.count;
        editor.moveCount = 20;
        editor.mnActive = c.mnActive;
        editor.mnMove = c.mnMove;
        editor.mnValue = c.mnValue;
        EXPECT_EQ(ShownMoveNumber(options, editor, c.n), c.shown) << "move " << c.n << " count " << c.count;
    }

    struct First {
        bool show;
        int count;
        bool mnActive;
        int mnMove;
        int first;
    };
    const First firsts[] = {
        {false, 1, false, 0, 10000}, {true, 10000, false, 0, 0}, // negative becomes 0
        {true, 5, false, 0, 16},     {true, 5, true, 18, 18},    // raised to the renumbering start
        {true, 5, true, 12, 16},     {true, 5, true, 16, 16},
    };
    for (const First& f : firsts) {
        options.showMoveNumber = f.show;
        options.showMoveCount = f.count;
        editor.moveCount = 20;
        editor.mnActive = f.mnActive;
        editor.mnMove = f.mnMove;
        EXPECT_EQ(FirstNumberedMove(options, editor), f.first) << f.count << " " << f.mnMove;
    }
}

TEST_F(PaintRulesTest, OccupiedMoveListWrapsAndStartsUnderTheUsedArea)
{
    Open("(;SZ[19];B[aa];W[bb])");
    options.showMoveNumber = true;
    std::vector<FigureStone> list;
    for (int i = 1; i <= 20; ++i)
        list.push_back(FigureStone{i, 3, 3, i % 2 == 1});
    editor.moveCount = 20;

    // Columns 0 to 18: nine entries a row, under the coordinates.
    ListPlacement p = PlaceOccupiedMoveList(options, editor, list, 0, 18, 18, 19, false);
    ASSERT_EQ(p.cells.size(), 20u);
    EXPECT_EQ(p.cells[0].column, 0);
    EXPECT_EQ(p.cells[0].row, 20);
    EXPECT_EQ(p.cells[8].column, 16);
    EXPECT_EQ(p.cells[8].row, 20);
    EXPECT_EQ(p.cells[9].column, 0);
    EXPECT_EQ(p.cells[9].row, 21);
    EXPECT_EQ(p.cells[19].row, 22);
    EXPECT_EQ(p.lastRow, 22);

    // A used area above the last row: two rows below it; a narrow area wraps sooner.
    p = PlaceOccupiedMoveList(options, editor, list, 2, 6, 5, 19, false);
    EXPECT_EQ(p.cells[0].row, 7);
    EXPECT_EQ(p.cells[1].column, 4);
    EXPECT_EQ(p.cells[2].column, 2);
    EXPECT_EQ(p.cells[2].row, 8);

    // A printed figure without coordinates starts right under the board.
    options.showCoord = false;
    EXPECT_EQ(PlaceOccupiedMoveList(options, editor, list, 0, 18, 18, 19, true).cells[0].row, 19);
    options.showCoord = true;
    EXPECT_EQ(PlaceOccupiedMoveList(options, editor, list, 0, 18, 18, 19, true).cells[0].row, 20);

    // Entries without a shown number take no place; with none the last row is above the start.
    options.showMoveCount = 5; // moves 16 to 20
    p = PlaceOccupiedMoveList(options, editor, list, 0, 18, 18, 19, false);
    ASSERT_EQ(p.cells.size(), 5u);
    EXPECT_EQ(p.cells[0].entry, 15);
    EXPECT_EQ(p.cells[4].column, 8);
    options.showMoveNumber = false;
    p = PlaceOccupiedMoveList(options, editor, list, 0, 18, 18, 19, false);
    EXPECT_TRUE(p.cells.empty());
    EXPECT_EQ(p.lastRow, 19);
}

TEST_F(PaintRulesTest, GridIsCutUnderMarkersLabelsAndHints)
{
    // Circle at (0,0), label at (1,0), black territory at (2,0); hints at (3,3) and (15,15).
    Open("(;SZ[19]CR[aa]LB[ba:x]TB[ca](;B[dd])(;B[pp]))", false);
    const BoardLayout layout = LayoutFor(500);
    const std::vector<RECT> cuts = GridCutCells(options, editor, layout, false);
    ASSERT_EQ(cuts.size(), 4u);
    const RECT cell = DisplayPointRect(layout, 0, 0);
    const int s = (cell.right - cell.left) / 6;
    EXPECT_EQ(cuts[0].left, cell.left + s);
    EXPECT_EQ(cuts[0].top, cell.top + s);
    EXPECT_EQ(cuts[0].right, cell.right - s);
    EXPECT_EQ(cuts[0].bottom, cell.bottom - s);

    EXPECT_EQ(GridCutCells(options, editor, layout, true).size(), 2u) << "no hints in print";
    options.showNextMoves = false;
    EXPECT_EQ(GridCutCells(options, editor, layout, false).size(), 2u);
    options.showMarkers = false;
    EXPECT_TRUE(GridCutCells(options, editor, layout, false).empty());

    // The cut follows the point through a turn.
    options.showMarkers = true;
    options.rotate = 1;
    const BoardLayout turned = ComputeBoardLayout(options, 19, 19, RECT{0, 0, 500, 500}, false, true);
    EXPECT_EQ(GridCutCells(options, editor, turned, false)[0].left, DisplayPointRect(turned, 18, 0).left + s);
}

TEST_F(PaintRulesTest, CropArea)
{
    struct Case {
        const char* sgf;
        int rotate;
        RECT used;
    };
    const Case cases[] = {
        {"(;SZ[19])", 0, {0, 0, 18, 18}},          // empty board: all of it
        {"(;SZ[19];B[dd])", 0, {0, 0, 3, 3}},      // one stone at (3,3)
        {"(;SZ[19]AB[cc][qf])", 0, {0, 0, 18, 5}}, // columns 2..16, rows 2..5
        {"(;SZ[19]AB[pd])", 0, {15, 0, 18, 3}},    // top right corner
        {"(;SZ[19]AB[jj])", 0, {0, 0, 9, 9}},      // centre: ties go left and up
        {"(;SZ[19]AB[pd])", 1, {15, 15, 18, 18}},  // turned with the board
        {"(;SZ[19]CR[dp])", 0, {0, 15, 3, 18}},    // a marker counts
    };
    for (const Case& c : cases) {
        Open(c.sgf);
        options.rotate = c.rotate;
        const BoardLayout layout = LayoutFor(500);
        const CropArea area = ComputeCropArea(options, editor, layout, RECT{0, 0, 500, 500}, true);
        EXPECT_EQ(area.used.left, c.used.left) << c.sgf << " rotate " << c.rotate;
        EXPECT_EQ(area.used.top, c.used.top) << c.sgf << " rotate " << c.rotate;
        EXPECT_EQ(area.used.right, c.used.right) << c.sgf << " rotate " << c.rotate;
        EXPECT_EQ(area.used.bottom, c.used.bottom) << c.sgf << " rotate " << c.rotate;
    }
    options.rotate = 0;

    // One stone at (3,3): 0.85 of a pitch beyond the outermost used line, the edges kept whole.
    Open("(;SZ[19];B[dd])");
    const BoardLayout layout = LayoutFor(500);
    const int e = static_cast<int>(0.85 * layout.pitchX);
    CropArea area = ComputeCropArea(options, editor, layout, RECT{0, 0, 500, 500}, true);
    EXPECT_EQ(area.crop.left, 0);
    EXPECT_EQ(area.crop.top, 0);
    EXPECT_EQ(area.crop.right, DisplayPointRect(layout, 3, 0).right + e);
    EXPECT_EQ(area.crop.bottom, DisplayPointRect(layout, 0, 3).bottom + e);
    EXPECT_EQ(area.crop.right, 137) << "default options, 500 wide";

    // Without crop the whole board and rectangle.
    area = ComputeCropArea(options, editor, layout, RECT{0, 0, 500, 500}, false);
    EXPECT_EQ(area.used.right, 18);
    EXPECT_EQ(area.crop.right, 500);
    EXPECT_EQ(area.crop.bottom, 500);

    // Hints count only while shown; the used area is then empty and the whole board kept.
    Open("(;SZ[19](;B[dd])(;B[de]))", false);
    area = ComputeCropArea(options, editor, layout, RECT{0, 0, 500, 500}, true);
    EXPECT_EQ(area.used.right, 3);
    options.showNextMoves = false;
    area = ComputeCropArea(options, editor, layout, RECT{0, 0, 500, 500}, true);
    EXPECT_EQ(area.used.right, 18);
}

TEST(ExtendRectToPointTest, GrowsInclusiveBounds)
{
    RECT r{10000000, 10000000, -10000000, -10000000};
    ExtendRectToPoint(r, 4, 7);
    EXPECT_EQ(r.left, 4);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.top, 7);
    EXPECT_EQ(r.bottom, 7);
    ExtendRectToPoint(r, 2, 9);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.right, 4);
    EXPECT_EQ(r.bottom, 9);
}

} // namespace
