/*
 * Tests the board control's state through its public calls. They cover layouts for given client
 * sizes, styles and boards; hit testing and point mapping under all eight orientation types; the
 * rotation table; the node and display item lists and editing them; the four-byte text limit;
 * dead-group toggling; mask handling on a new position; the wrapping keyboard cursor; and the
 * selection drag. Most cases build a fresh state through MakeState, so each starts with no items
 * and orientation -1.
 */
#include "study/room/board_ctrl_state.h"

#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// GB bytes of two and three Chinese characters: 4 and 6 bytes.
const std::string kTwoGb = "\xba\xda\xb0\xd7";
// Six bytes is two over the four a text may hold, so every text call below refuses it.
const std::string kThreeGb = "\xba\xda\xb0\xd7\xd7\xd3";

// Style and scale are set before the client size and the board, so the layout those later calls
// produce already reflects them; no RecalcLayout call is needed afterwards.
CBoardCtrlState MakeState(int clientWidth, int clientHeight, int width, int height, int style = 0, int scale = 1)
{
    CBoardCtrlState state;
    state.settings.BoardStyle = style;
    state.settings.ShowScale = scale;
    state.SetClientSize(clientWidth, clientHeight);
    state.SetBoard(CBoard(width, height));
    return state;
}

// Collects the texts of one origin's labels in list order; each char array converts up to its
// terminating zero.
std::vector<std::string> LabelTexts(const CBoardCtrlState& state, ItemOrigin origin)
{
    std::vector<std::string> texts;
    for (const auto& shown : state.Labels()) {
        if (shown.origin == origin)
            texts.emplace_back(shown.item.text);
    }
    return texts;
}

// Every expected layout spans (lines - 1) cells each way: 363 - 21 = 342 = 18 x 19, 345 - 33 = 312
// = 8 x 39 for the 9 x 9 board, and 438 - 24 = 414 = 18 x 23 for 640 x 480, where the shorter
// height sets the cell. A client 9 pixels wide or high gets all zeros.
TEST(BoardLayout, FollowsClientStyleScaleAndBoard)
{
    struct Case {
        int clientWidth, clientHeight, style, scale, width, height;
        BoardLayout expected;
    } cases[] = {
        {400, 400, 0, 1, 19, 19, {21, 21, 363, 363, 19}},  {400, 400, 2, 0, 19, 19, {20, 20, 380, 380, 20}},
        {640, 480, 0, 1, 19, 19, {104, 24, 518, 438, 23}}, {300, 300, 2, 1, 13, 13, {13, 13, 277, 277, 22}},
        {400, 400, 0, 1, 9, 9, {33, 33, 345, 345, 39}},    {9, 400, 0, 1, 19, 19, {0, 0, 0, 0, 0}},
        {400, 9, 2, 0, 19, 19, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const CBoardCtrlState state = MakeState(c.clientWidth, c.clientHeight, c.width, c.height, c.style, c.scale);
        EXPECT_EQ(state.layout, c.expected) << c.clientWidth << "x" << c.clientHeight << " style " << c.style;
    }
}

TEST(BoardLayout, NoLayoutMeansNoPoint)
{
    const CBoardCtrlState narrow = MakeState(9, 400, 19, 19);
    int x = 0;
    int y = 0;
    RECT rect{};
    // Sweeps well past the 9-pixel client on both axes; with no layout, no pixel maps to a point.
    for (int py = -50; py < 450; py += 7) {
        for (int px = -5; px < 15; ++px)
            ASSERT_EQ(narrow.HitTest(px, py), -1) << px << "," << py;
    }
    // Both report failure with 0 rather than giving pixels for a point.
    EXPECT_EQ(narrow.PointCentre(0, x, y), 0);
    EXPECT_EQ(narrow.PointRect(0, rect), 0);

    // A control that was never given a position has no layout either, whatever its size.
    CBoardCtrlState empty;
    empty.SetClientSize(400, 400);
    // RecalcLayout reports 0 because there is no position to lay out, and the cursor refuses to
    // step for the same reason.
    EXPECT_EQ(empty.RecalcLayout(), 0);
    EXPECT_EQ(empty.HitTest(200, 200), -1);
    EXPECT_FALSE(empty.StepCursor(-1, 0));
}

TEST(BoardHitTest, RoundsToTheNearestLineAndTruncatesTowardZero)
{
    // With layout 21..363 and cell 19, the cases follow offset plus half a cell (9), divided by 19
    // and truncated toward zero. 30 gives 18 / 19 = 0, 31 gives 19 / 19 = 1, 372 gives 360 / 19 =
    // 18, and 373 gives 19, past the last column, so -1. Pixel 0 gives (-21 + 9) / 19 = 0, which
    // truncates toward zero, while -20 gives -32 / 19 = -1.
    const CBoardCtrlState state = MakeState(400, 400, 19, 19);
    struct Case {
        int px, py, expected;
    } cases[] = {
        {30, 21, 0},   {31, 21, 1}, {363, 363, 360}, {0, 0, 0},     {373, 21, -1},  {21, 373, -1}, {-20, 21, -1},
        {372, 21, 18}, {21, 30, 0}, {21, 31, 19},    {363, 21, 18}, {21, 363, 342}, {12, 12, 0},   {2000, 2000, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(state.HitTest(c.px, c.py), c.expected) << c.px << "," << c.py;
}

// Covers square boards and both shapes of a 9 x 13 rectangle, requiring the point-to-pixel mapping
// to be one to one and HitTest to invert it.
TEST(BoardMapping, EveryPointHasACellOfItsOwnUnderEveryOrientation)
{
    const std::pair<int, int> boards[] = {{19, 19}, {9, 9}, {13, 9}, {9, 13}};
    for (auto [width, height] : boards) {
        for (int type = -1; type <= 6; ++type) {
            CBoardCtrlState state = MakeState(400, 400, width, height);
            state.SetOrientation(type);
            ASSERT_EQ(state.GetOrientation(), type);
            ASSERT_GT(state.layout.cell, 0);
            const BoardLayout& l = state.layout;
            std::set<std::pair<int, int>> centres;
            for (int point = 0; point < width * height; ++point) {
                SCOPED_TRACE(testing::Message() << width << "x" << height << " type " << type << " point " << point);
                int x = 0;
                int y = 0;
                ASSERT_EQ(state.PointCentre(point, x, y), 1);
                EXPECT_TRUE(x >= l.firstX && x <= l.lastX && y >= l.firstY && y <= l.lastY);
                // A repeated centre would mean an orientation sends two model points to one
                // display cell.
                EXPECT_TRUE(centres.emplace(x, y).second) << "two points share a cell";
                EXPECT_EQ(state.HitTest(x, y), point);
                // The whole cell answers with the point, not only its centre.
                EXPECT_EQ(state.HitTest(x - l.cell / 2, y + (l.cell - 1) / 2), point);
                RECT rect{};
                ASSERT_EQ(state.PointRect(point, rect), 1);
                // The rectangle's top-left corner must still fall in the point's own cell, so
                // PointRect and HitTest agree on the cell's bounds.
                EXPECT_EQ(state.HitTest(rect.left, rect.top), point);
            }
            int x = 0;
            int y = 0;
            // One past the last point and -1 have no centre.
            EXPECT_EQ(state.PointCentre(width * height, x, y), 0);
            EXPECT_EQ(state.PointCentre(-1, x, y), 0);
        }
    }
}

TEST(BoardMapping, FlipOnNineByNineUsesTheBoardsOwnSize)
{
    // 9 x 9 at 400 x 400 lays out from 33 with cell 39. Point 10 is column 1, row 1, centred at 33
    // + 39 = 72. Pixel 306 is 33 + 7 x 39, column 7, so it hits point 7 + 9 = 16.
    CBoardCtrlState state = MakeState(400, 400, 9, 9);
    int x = 0;
    int y = 0;
    ASSERT_EQ(state.PointCentre(10, x, y), 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(72, 72));
    EXPECT_EQ(state.HitTest(306, 72), 16);

    state.SetOrientation(0); // flip x
    // Column 1 mirrors to 9 - 1 - 1 = 7, measured on this board's own width, and the same pixel
    // now answers with point 10.
    ASSERT_EQ(state.PointCentre(10, x, y), 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(306, 72)); // display column 7, row 1
    EXPECT_EQ(state.HitTest(306, 72), 10);
}

TEST(BoardMapping, TransposedNonSquareBoardExchangesColumnsAndRows)
{
    // A 19 x 13 board in a tall client spans 18 cells across and 12 down while upright.
    CBoardCtrlState state = MakeState(400, 600, 19, 13);
    const BoardLayout upright = state.layout;
    EXPECT_EQ((upright.lastX - upright.firstX) / upright.cell, 18);
    EXPECT_EQ((upright.lastY - upright.firstY) / upright.cell, 12);

    // Orientation 2 transposes: the layout is recomputed to equal that of a 13 x 19 board in the
    // same client.
    state.SetOrientation(2);
    EXPECT_EQ(state.DisplayColumns(), 13);
    EXPECT_EQ(state.DisplayRows(), 19);
    const BoardLayout turned = state.layout;
    ASSERT_GT(turned.cell, 0);
    EXPECT_EQ((turned.lastX - turned.firstX) / turned.cell, 12);
    EXPECT_EQ((turned.lastY - turned.firstY) / turned.cell, 18);
    EXPECT_EQ(turned, MakeState(400, 600, 13, 19).layout);

    // Point 18 (column 18, row 0) is drawn in display column 0, row 18.
    int x = 0;
    int y = 0;
    ASSERT_EQ(state.PointCentre(18, x, y), 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(turned.firstX, turned.lastY));

    // Turning back to an orientation of the same shape keeps the layout; the upright one restores it.
    state.SetOrientation(6);
    EXPECT_EQ(state.layout, turned);
    state.SetOrientation(-1);
    EXPECT_EQ(state.layout, upright);
}

TEST(BoardOrientation, RotationTableAndFullTurns)
{
    // Each row gives the orientation one clockwise and one counterclockwise turn away from `from`;
    // the loop also checks that opposite turns undo each other.
    struct Case {
        int from, clockwise, counterclockwise;
    } cases[] = {
        {-1, 4, 5}, {0, 6, 2}, {1, 2, 6}, {2, 0, 1}, {3, 5, 4}, {4, 3, -1}, {5, -1, 3}, {6, 1, 0},
    };
    for (const Case& c : cases) {
        CBoardCtrlState state = MakeState(400, 400, 19, 19);
        state.SetOrientation(c.from);
        state.RotateClockwise();
        EXPECT_EQ(state.GetOrientation(), c.clockwise) << "clockwise from " << c.from;
        state.RotateCounterclockwise();
        EXPECT_EQ(state.GetOrientation(), c.from) << "there and back from " << c.from;
        state.RotateCounterclockwise();
        EXPECT_EQ(state.GetOrientation(), c.counterclockwise) << "counterclockwise from " << c.from;
    }

    // One clockwise turn from -1 moves point 0 from the top-left to the top-right corner, and four
    // turns return to -1.
    CBoardCtrlState state = MakeState(400, 400, 19, 19);
    state.RotateClockwise();
    int x = 0;
    int y = 0;
    ASSERT_EQ(state.PointCentre(0, x, y), 1);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(state.layout.lastX, state.layout.firstY)) << "top right";
    for (int i = 0; i < 3; ++i)
        state.RotateClockwise();
    EXPECT_EQ(state.GetOrientation(), -1);

    // A type outside -1..6 falls back to -1 with all three flags cleared.
    state.SetOrientation(7);
    EXPECT_EQ(state.GetOrientation(), -1);
    EXPECT_EQ(std::make_tuple(state.flipX, state.flipY, state.transpose), std::make_tuple(0, 0, 0));
}

TEST(BoardItems, AddNextLabelCountsNodeLabelsOnly)
{
    struct Case {
        std::vector<std::string> present;
        std::string added; // empty: nothing added
    } cases[] = {
        {{}, "a"},    {{"a", "b"}, "c"},         {{"b"}, "c"}, {{"~"}, ""}, {{"a", "~", "b"}, ""},
        {{"Z"}, "0"}, {{"ab", "\xba\xda"}, "a"}, // longer texts and bytes outside the alphabet count for nothing
    };
    // The present node labels go on points 0, 1, and so on. The new one follows the highest label
    // present, not the last one added: "a", "~", "b" adds nothing, as "~" alone does, and "Z" is
    // followed by "0".
    for (const Case& c : cases) {
        CBoardCtrlState state = MakeState(400, 400, 19, 19);
        int point = 0;
        for (const std::string& text : c.present)
            ASSERT_EQ(state.AddLabel(point++, 0, text, ItemOrigin::Node), 1);
        // Returns 1 only when a label is added; otherwise the list stays as it was.
        const int result = state.AddNextLabel(100);
        std::vector<std::string> expected = c.present;
        if (!c.added.empty())
            expected.push_back(c.added);
        EXPECT_EQ(LabelTexts(state, ItemOrigin::Node), expected) << "after " << testing::PrintToString(c.present);
        EXPECT_EQ(result, c.added.empty() ? 0 : 1);
        // The new label is appended at the end with the default colour.
        if (!c.added.empty()) {
            EXPECT_EQ(state.Labels().back().item.point, 100);
            EXPECT_EQ(state.Labels().back().item.colour, 0xFF0000u);
        }
    }
}

TEST(BoardItems, EditingLeavesDisplayItemsAlone)
{
    CBoardCtrlState state = MakeState(400, 400, 19, 19);
    state.AddLabel(5, 0, "9");           // a move number
    state.AddLabel(6, 0, "b");           // a branch letter
    state.AddMark(6, 0);                 // the cue circle
    state.AddFreeText(6, 0, 1, "12%");   // statistics
    EXPECT_EQ(state.AddNextLabel(6), 1); // nothing of the node's lies there: a label is added
    EXPECT_EQ(LabelTexts(state, ItemOrigin::Node), std::vector<std::string>{"a"});
    EXPECT_EQ(state.AddNextLabel(6), 0); // a second click takes the node's label away
    EXPECT_TRUE(LabelTexts(state, ItemOrigin::Node).empty());
    // The display labels, the cue mark and the free text all survive the node label being added
    // and removed.
    EXPECT_EQ(LabelTexts(state, ItemOrigin::Display), (std::vector<std::string>{"9", "b"}));
    EXPECT_EQ(state.Marks().size(), 1u);
    EXPECT_EQ(state.FreeTexts().size(), 1u);
    EXPECT_EQ(state.RemoveItemsAt(6), 0) << "display items are not removed";

    // The toggles add node marks and take away what the node has on the point.
    state.ToggleCircle(7);
    state.ToggleTriangle(8);
    state.SetLabel(9, 0x0000FF, "x!");
    // Only two node marks: the display circle on point 6 is not counted.
    EXPECT_EQ(state.GetNodeMarks().size(), 2u);
    state.ToggleSquare(9); // the label goes, no square comes
    EXPECT_TRUE(state.GetNodeLabels().empty());
    state.ToggleCross(7); // the circle goes, no cross comes
    ASSERT_EQ(state.GetNodeMarks().size(), 1u);
    // Only the triangle on point 8, type 3, is left.
    EXPECT_EQ(state.GetNodeMarks()[0].type, 3);
    // RemoveItemsAt returns 1 when it took a node item away.
    EXPECT_EQ(state.RemoveItemsAt(8), 1);
    EXPECT_TRUE(state.GetNodeMarks().empty());
}

TEST(BoardItems, NodeItemsComeBackInTheirOrderAndClearsSeparateTheKinds)
{
    CBoardCtrlState state = MakeState(400, 400, 19, 19);
    BoardLabel first;
    first.point = 3;
    std::strcpy(first.text, "A");
    BoardLabel second = first;
    second.point = 1;
    std::strcpy(second.text, "B");
    const std::vector<BoardMark> marks = {{2, 40}, {0, 4}, {4, 40}};
    BoardFrame frame;
    frame.from = 0;
    frame.to = 20;
    state.AddLabel(50, 0, "7"); // display items before and after the node's
    state.AddNodeItems(marks, {first, second}, {frame});
    state.AddMark(60, kBlackTerritoryMark);
    state.AddFrame(frame);
    // The node getters filter out the interleaved display label, territory mark and frame copy,
    // and keep the node's own order.
    EXPECT_EQ(state.GetNodeMarks(), marks);
    EXPECT_EQ(state.GetNodeLabels(), (std::vector<BoardLabel>{first, second}));
    EXPECT_EQ(state.GetNodeFrames(), std::vector<BoardFrame>{frame});
    // The same frame is held twice, once for each origin.
    EXPECT_EQ(state.Frames().size(), 2u);

    // Clearing display items leaves the node's two labels, three marks and one frame.
    state.ClearDisplayItems();
    EXPECT_EQ(state.Labels().size(), 2u);
    EXPECT_EQ(state.Marks().size(), 3u);
    EXPECT_EQ(state.Frames().size(), 1u);
    // ClearItems returns 1 and empties all four lists, node items included.
    EXPECT_EQ(state.ClearItems(), 1);
    EXPECT_TRUE(state.Labels().empty() && state.Marks().empty() && state.Frames().empty() && state.FreeTexts().empty());
}

TEST(BoardItems, TextsOfMoreThanFourBytesAreRefusedAndChangeNothing)
{
    struct Case {
        std::string text;
        int accepted;
    } cases[] = {{"abcd", 1}, {kTwoGb, 1}, {"", 1}, {"abcde", 0}, {kThreeGb, 0}};
    // Each case starts with a node label "q" and a node mark of type 1 on point 4, so the test can
    // see what an accepted or refused SetLabel does to them.
    for (const Case& c : cases) {
        CBoardCtrlState state = MakeState(400, 400, 19, 19);
        state.SetLabel(4, 0, "q");
        state.AddMark(4, 1, ItemOrigin::Node);
        // The limit counts bytes: "abcd" and the two-character GB text are four bytes each and
        // pass; five or six bytes are refused.
        EXPECT_EQ(state.AddLabel(5, 7, c.text), c.accepted) << c.text;
        EXPECT_EQ(state.AddFreeText(5, 7, 0, c.text), c.accepted) << c.text;
        EXPECT_EQ(state.SetLabel(4, 7, c.text), c.accepted) << c.text;
        if (c.accepted) {
            EXPECT_EQ(std::string(state.Labels()[1].item.text), c.text);
            EXPECT_EQ(std::string(state.FreeTexts()[0].item.text), c.text);
            ASSERT_EQ(state.GetNodeLabels().size(), 1u);
            EXPECT_EQ(std::string(state.GetNodeLabels()[0].text), c.text);
            // An accepted SetLabel replaces the node's label on the point and also drops its node
            // mark.
            EXPECT_TRUE(state.GetNodeMarks().empty());
        } else {
            // A refused call changes nothing, so the length check happens before SetLabel clears
            // the point.
            EXPECT_EQ(LabelTexts(state, ItemOrigin::Node), std::vector<std::string>{"q"});
            EXPECT_EQ(state.Labels().size(), 1u);
            EXPECT_TRUE(state.FreeTexts().empty());
            EXPECT_EQ(state.GetNodeMarks().size(), 1u);
        }
    }
}

TEST(BoardItems, DeadGroupIsMarkedOncePerStone)
{
    // Stones of colour 2 on 60, 61 and 62 sit side by side in row 3 and form one group; a colour 1
    // stone stands alone on 100.
    CBoard board(19, 19);
    for (int point : {60, 61, 62})
        board.SetPoint(point, 2);
    board.SetPoint(100, 1);
    CBoardCtrlState state = MakeState(400, 400, 19, 19);
    state.SetBoard(board);
    state.AddMark(61, kDeadStoneMark, ItemOrigin::Node);

    // The whole group becomes dead, but 61 already carries the node's mark, so display marks are
    // added only for 60 and 62. That gives three marks, with 61 first in list order.
    EXPECT_TRUE(state.ToggleDeadGroup(60));
    std::vector<int> points;
    EXPECT_EQ(state.GetMarkPoints(kDeadStoneMark, points), 3);
    EXPECT_EQ(points, (std::vector<int>{61, 60, 62}));
    int deadMarks = 0;
    for (const auto& shown : state.Marks())
        deadMarks += shown.item.type == kDeadStoneMark;
    EXPECT_EQ(deadMarks, 3);

    // Clicking a marked stone takes every mark of the group away, the node's too.
    EXPECT_TRUE(state.ToggleDeadGroup(62));
    EXPECT_EQ(state.GetMarkPoints(kDeadStoneMark, points), 0);
    EXPECT_TRUE(state.Marks().empty());

    EXPECT_FALSE(state.ToggleDeadGroup(0)) << "an empty point";
    EXPECT_FALSE(state.ToggleDeadGroup(-1));
    // A lone stone forms a one-point group and gets one mark.
    EXPECT_TRUE(state.ToggleDeadGroup(100));
    EXPECT_EQ(state.GetMarkPoints(kDeadStoneMark, points), 1);
}

TEST(BoardPosition, NewDimensionsRecomputeTheLayoutAndResetTheMask)
{
    // HasMask reports 1 once any mask point is hidden (0).
    CBoardCtrlState state = MakeState(400, 400, 19, 13);
    EXPECT_EQ(state.HasMask(), 0);
    state.mask.SetPoint(5, 0);
    EXPECT_EQ(state.HasMask(), 1);
    // A position of the same 19 x 13 size replaces the stones but leaves the mask as it was.
    CBoard same(19, 13);
    same.SetPoint(3, 1);
    state.SetBoard(same);
    EXPECT_EQ(state.HasMask(), 1) << "same dimensions keep the mask";
    EXPECT_EQ(state.position.GetPoint(3), 1);

    // New dimensions bring the same layout as a fresh 400 x 400 state with a 19 x 19 board, and a
    // mask of the new size with every point shown.
    state.SetBoard(CBoard(19, 19));
    EXPECT_EQ(state.layout, (BoardLayout{21, 21, 363, 363, 19}));
    EXPECT_EQ(state.mask.width, 19);
    EXPECT_EQ(state.mask.height, 19);
    EXPECT_EQ(state.HasMask(), 0);
    EXPECT_TRUE(state.mask.IsAllOnes());
}

TEST(BoardCursor, StepsInModelCoordinatesAndWrapsToTheFarEdge)
{
    struct Case {
        int width, height, start, dx, dy, expected;
    } cases[] = {
        {19, 19, 0, -1, 0, 18}, {19, 19, 0, 0, -1, 18 * 19}, {19, 19, 1, -3, 0, 18},
        {19, 19, 17, 3, 0, 0},  {19, 19, 18, 1, 0, 0},       {19, 19, 20, 1, 0, 21},
        {19, 19, 20, 0, 3, 77}, {19, 19, 18 * 19, 0, 1, 0},  {13, 9, 0, 0, -1, 8 * 13},
        {13, 9, 12, 1, 0, 0},   {9, 13, 0, -1, 0, 8},        {19, 19, -1, -1, 0, 18 + 18 * 19},
    };
    // A step past an edge lands on the far edge rather than wrapping by the overshoot: from column
    // 1 a step of -3 ends at column 18, and from column 17 a step of +3 ends at column 0. Inside
    // the board steps are plain: from 20 (column 1, row 1), 3 rows down is 1 + 4 x 19 = 77. A
    // start of -1 stepping left lands on the last point, 360.
    for (const Case& c : cases) {
        CBoardCtrlState state = MakeState(400, 400, c.width, c.height);
        state.SetOrientation(4); // steps ignore the display orientation
        state.cursorPoint = c.start;
        EXPECT_TRUE(state.StepCursor(c.dx, c.dy));
        EXPECT_EQ(state.cursorPoint, c.expected) << c.width << "x" << c.height << " from " << c.start;
    }
}

TEST(BoardSelection, DragGivesTheNormalisedSpanWhateverTheDirection)
{
    // The drag needs no position or layout; it works in plain pixels.
    CBoardCtrlState state;
    state.BeginDrag(100, 200);
    EXPECT_EQ(state.dragging, 1);
    // While dragging, the rectangle already spans from the press point with its edges ordered.
    state.DragTo(150, 60);
    EXPECT_EQ(state.selectionRect.left, 100);
    EXPECT_EQ(state.selectionRect.right, 150);
    // EndDrag clears dragging and keeps the final normalised rectangle.
    state.EndDrag(40, 80);
    EXPECT_EQ(state.dragging, 0);
    const RECT upLeft = state.selectionRect;

    // The same drag made in the opposite direction must give the same rectangle.
    state.BeginDrag(40, 80);
    state.EndDrag(100, 200);
    const RECT downRight = state.selectionRect;
    EXPECT_EQ(std::make_tuple(upLeft.left, upLeft.top, upLeft.right, upLeft.bottom),
              std::make_tuple(downRight.left, downRight.top, downRight.right, downRight.bottom));
    EXPECT_EQ(std::make_tuple(downRight.left, downRight.top, downRight.right, downRight.bottom),
              std::make_tuple(40, 80, 100, 200));
}

} // namespace
