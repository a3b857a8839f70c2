/*
 * Unit tests for the board model, each building small positions from text rows and checking exact
 * point indices, which are x + y * width. The size tests cover defaulting, coordinate and label
 * conversion, and edge handling. The board tests cover point access, masks, whole-board
 * operations, groups, liberties and regions. The PlayMoveOnBoard tests check refusals, suicide,
 * capture of several groups and an immediate ko retake, and the move test round-trips the
 * three-byte stored form through an in-memory writer and reader.
 */
#include "study/data/base/board_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/data/base/bin_stream.h"

namespace {

// Builds a board from rows of '.', 'X' (black), 'O' (white) and digits for other byte values.
CBoard BoardFromRows(const std::vector<std::string>& rows)
{
    // Width comes from the first row and height from the row count, so rows must be non-empty and
    // each as long as the first; a digit such as '3' stores the byte value 3.
    CBoard board(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x) {
            const char c = rows[y][x];
            const int value = c == 'X' ? 1 : c == 'O' ? 2 : c == '.' ? 0 : c - '0';
            board.SetPoint(board.XYToPos(static_cast<int>(x), static_cast<int>(y)), value);
        }
    return board;
}

TEST(BoardSizeTest, SizeAndPointConversions)
{
    CBoardSize size;
    // Both sizes are 0 or less, so each falls back to 19; XYToPos then maps (18,18) to 18 + 18 *
    // 19 = 360 and rejects x = 19.
    size.SetSize(0, -5);
    EXPECT_EQ(size.width, 19);
    EXPECT_EQ(size.height, 19);
    EXPECT_EQ(size.XYToPos(19, 0), -1);
    EXPECT_EQ(size.XYToPos(18, 18), 360);

    int x = 7;
    int y = 7;
    // PosToXY fails for 361, one past the last point, and sets x and y to -1; 40 decodes as 40 %
    // 19 = 2 and 40 / 19 = 2.
    EXPECT_FALSE(size.PosToXY(361, x, y));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
    EXPECT_TRUE(size.PosToXY(40, x, y));
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 2);

    const CBoardSize wide(13, 9);
    EXPECT_EQ(wide.XYToPos(12, 8), 12 + 8 * 13);
    EXPECT_FALSE(wide.IsOnBoard(13 * 9));
}

TEST(BoardSizeTest, FormatPosSkipsTheLetterI)
{
    const CBoardSize size;
    struct Case {
        int x, y;
        const char* text;
    };
    // Columns skip I, so x = 8 prints J and x = 18 prints T; rows count from the bottom, so y = 0
    // is 19 and y = 18 is the zero-padded 01.
    for (const Case& c : {Case{8, 0, "J19"}, Case{0, 18, "A01"}, Case{7, 9, "H10"}, Case{18, 0, "T19"}}) {
        std::string text;
        EXPECT_TRUE(size.FormatPos(size.XYToPos(c.x, c.y), text));
        EXPECT_EQ(text, c.text);
    }
    // A failed FormatPos empties the output string rather than leaving the old text in it.
    std::string text = "old";
    EXPECT_FALSE(size.FormatPos(-1, text));
    EXPECT_EQ(text, "");
}

TEST(BoardSizeTest, NeighboursStopAtTheEdges)
{
    const CBoardSize size(5, 4);
    struct Case {
        int direction, pos, expected;
    };
    // On the 5x4 board point 7 is (2,1); point 5 starts and point 9 ends row 1, so left of 5 and
    // right of 9 give -1 instead of stepping into the next row.
    const Case cases[] = {
        {0, 7, 2},  {1, 7, 12},  {2, 7, 6},   {3, 7, 8},  // inside
        {0, 2, -1}, {1, 17, -1},                          // top row, bottom row
        {2, 5, -1}, {3, 9, -1},                           // first and last column do not wrap
        {4, 7, -1}, {-1, 7, -1}, {0, 20, -1}, {0, -1, -1} // bad direction or point
    };
    for (const Case& c : cases)
        EXPECT_EQ(size.Neighbour(c.direction, c.pos), c.expected) << c.direction << " of " << c.pos;
}

TEST(BoardSizeTest, ListConversionsDropPointsOffTheBoard)
{
    const CBoardSize size(9, 9);
    std::vector<std::pair<int, int>> xy;
    // Points off the board (81 and -1 here, (9,0) and (0,-1) below) are skipped while the rest
    // keep their order.
    size.PosListToXY({0, 80, 81, -1, 10}, xy);
    EXPECT_EQ(xy, (std::vector<std::pair<int, int>>{{0, 0}, {8, 8}, {1, 1}}));
    std::vector<int> pos;
    size.XYListToPosList({{1, 1}, {9, 0}, {0, -1}, {8, 8}}, pos);
    EXPECT_EQ(pos, (std::vector<int>{10, 80}));
}

TEST(BoardTest, ResizeToTheSameSizeClearsOnlyStones)
{
    // The bytes are {1,3,2,4,0,1,0,0,2}; resizing to the same 3x3 clears only the values 1 and 2,
    // while resizing to 4x2 zeroes all eight points.
    CBoard board = BoardFromRows({"X3O", "4.1", "..2"});
    board.Resize(3, 3);
    EXPECT_EQ(board.points, (std::vector<std::uint8_t>{0, 3, 0, 4, 0, 0, 0, 0, 0}));
    board.Resize(4, 2);
    EXPECT_EQ(board.width, 4);
    EXPECT_EQ(board.points, std::vector<std::uint8_t>(8, 0));
}

TEST(BoardTest, PointAccessAndSearches)
{
    // Indices run 0 to 8 row by row: black at 1, 5 and 7, white at 3, the centre 4 empty.
    CBoard board = BoardFromRows({".X.", "O.X", ".X."});
    EXPECT_EQ(board.GetPoint(-1), -1);
    EXPECT_EQ(board.GetPoint(9), -1);
    EXPECT_FALSE(board.SetPoint(4, -1));
    EXPECT_FALSE(board.SetPoints({}, 1));
    std::vector<int> list;
    EXPECT_EQ(board.GetStones(list), 4);
    EXPECT_EQ(list, (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(board.GetPoints(1, list), 3);
    EXPECT_EQ(list, (std::vector<int>{1, 5, 7}));
    EXPECT_EQ(board.FirstStone(), 1);
    // From start 2 the next black is at 5; the only white is at 3, before start 4, so the search
    // returns -1 without wrapping round.
    EXPECT_EQ(board.FindNextWithValue(1, 2), 5);
    EXPECT_EQ(board.FindNextWithValue(2, 4), -1);
    EXPECT_EQ(board.AdjacentWithValue(4, 0, list), 0);
    // Point 2 is the top-right corner: nothing above or to the right, black below at 5 and to the
    // left at 1, listed in that order.
    EXPECT_EQ(board.AdjacentWithValue(2, 1, list), 2);
    EXPECT_EQ(list, (std::vector<int>{5, 1}));
    EXPECT_EQ(board.AdjacentWithValue(4, 1, list), 3);
    EXPECT_EQ(list, (std::vector<int>{1, 7, 5})); // above, below, left, right
    EXPECT_EQ(board.NeighboursWithValue(4, 1, list), 3);
    EXPECT_EQ(list, (std::vector<int>{1, 5, 7})); // above, right, below, left
    EXPECT_EQ(board.NeighboursWithValue(4, 2, list), 1);
    EXPECT_EQ(list, (std::vector<int>{3}));
    // Adding white at 0 and 8 to the one at 3 gives three white points.
    EXPECT_TRUE(board.SetPoints({0, 8}, 2));
    EXPECT_EQ(board.GetPoints(2, list), 3);
    CBoard none;
    // A freed board has no points, so the searches report zero stones and no first stone.
    none.Free();
    EXPECT_EQ(none.GetStones(list), 0);
    EXPECT_EQ(none.FirstStone(), -1);
}

TEST(BoardTest, MasksAndWholeBoardOperations)
{
    CBoard board = BoardFromRows({"XO", "O."});
    CBoard mask = BoardFromRows({"10", "01"});
    CBoard out;
    ASSERT_TRUE(board.ExtractMasked(mask, out));
    // Only points 0 and 3 are masked: black at 0 is copied, the empty 3 stays 0, and the unmasked
    // white stones become 0.
    EXPECT_EQ(out.points, (std::vector<std::uint8_t>{1, 0, 0, 0}));
    EXPECT_FALSE(board.ExtractMasked(CBoard(3, 3), out));

    const CBoard other = BoardFromRows({"XX", "X."});
    // The boards differ only at 1 and 2, which this mask hides; the mask "11" below exposes point
    // 1, white against black.
    EXPECT_TRUE(MaskedBoardsEqual(board, other, mask));
    EXPECT_FALSE(MaskedBoardsEqual(board, other, BoardFromRows({"11", "00"})));
    EXPECT_FALSE(MaskedBoardsEqual(board, other, CBoard(3, 3)));

    EXPECT_TRUE(mask.Invert());
    EXPECT_EQ(mask.points, (std::vector<std::uint8_t>{0, 1, 1, 0}));
    EXPECT_FALSE(mask.IsAllOnes());
    // The test expects 257 to be stored as its low byte, 1, so the board then counts as all ones.
    EXPECT_TRUE(mask.Fill(257));
    EXPECT_TRUE(mask.IsAllOnes());

    CBoard cleared = BoardFromRows({"X3", "O."});
    EXPECT_FALSE(cleared.ClearWhereStones(BoardFromRows({"XO.", "..."}))); // size differs
    // The other board has stones at 1 and 2, so both points are zeroed even though point 1 holds 3
    // and not a stone; the result is {1,0,0,0}.
    EXPECT_TRUE(cleared.ClearWhereStones(BoardFromRows({".O", "X."})));
    EXPECT_EQ(cleared.points, (std::vector<std::uint8_t>{1, 0, 0, 0}));

    CBoard copy;
    EXPECT_TRUE(copy.Assign(board));
    EXPECT_TRUE(copy.Equals(board));
    EXPECT_FALSE(copy.Equals(other));
    CBoard freed(board);
    freed.Free();
    EXPECT_FALSE(freed.IsValid());
    EXPECT_FALSE(copy.Assign(freed));
    // An invalid board equals nothing, not even itself, and cannot be the source of an Assign.
    EXPECT_FALSE(freed.Equals(freed));

    CMaskedBoard a;
    a.stones = board;
    a.mask = BoardFromRows({"11", "10"});
    CMaskedBoard b;
    EXPECT_TRUE(b.Assign(a));
    EXPECT_TRUE(b.Equals(a));
    // After ClearStones the mask holds only zeros, so b no longer equals a.
    b.ClearStones();
    EXPECT_EQ(b.mask.points, std::vector<std::uint8_t>(4, 0));
    EXPECT_FALSE(b.Equals(a));
}

TEST(BoardTest, GroupsLibertiesAndRegions)
{
    const CBoard board = BoardFromRows({
        "XX.O.",
        "X.OO.",
        "XXXXX",
        ".....",
        "..X..",
    });
    std::vector<int> group;
    // The black chain runs from 0 and 1 down column 0 into the full row 2, eight stones; black 22
    // is not connected to it.
    EXPECT_EQ(board.GetGroup(0, group), 8);
    EXPECT_EQ(group, (std::vector<int>{0, 1, 5, 10, 11, 12, 13, 14}));
    std::vector<int> liberties;
    // The liberties are 2 and 6 inside the chain, 9 beside 14, and 15 to 19 under row 2; point 6
    // touches three chain stones yet is listed once.
    EXPECT_EQ(board.GetLiberties(group, liberties), 8);
    EXPECT_EQ(liberties, (std::vector<int>{2, 6, 9, 15, 16, 17, 18, 19}));
    EXPECT_EQ(board.GetLiberties({2, 6}, liberties), 0); // empty points have no liberties
    // Point 25 is off the 5x5 board and yields no group.
    EXPECT_EQ(board.GetGroup(25, group), 0);

    // An empty point's group is its whole empty region.
    EXPECT_EQ(board.GetGroup(4, group), 2);
    EXPECT_EQ(group, (std::vector<int>{4, 9}));

    std::vector<std::vector<int>> regions;
    // Regions come sorted by lowest point: 2 and 6 are enclosed single points, 4 joins 9, and the
    // bottom area, 15 to 21 plus 23 and 24, holds nine points around black 22.
    ASSERT_TRUE(board.FindEmptyRegions(regions));
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0], (std::vector<int>{2}));
    EXPECT_EQ(regions[1], (std::vector<int>{4, 9}));
    EXPECT_EQ(regions[2], (std::vector<int>{6}));
    EXPECT_EQ(regions[3].size(), 9u);
    EXPECT_EQ(regions[3].front(), 15);

    CBoard empty(9, 9);
    ASSERT_TRUE(empty.FindEmptyRegions(regions));
    ASSERT_EQ(regions.size(), 1u);
    EXPECT_EQ(regions[0].size(), 81u);

    // Regions of the value 3 do not confuse the search.
    const CBoard threes = BoardFromRows({"3.3", "3.3"});
    ASSERT_TRUE(threes.FindRegions(3, regions));
    // The 3x2 board has threes at 0, 2, 3 and 5; the empty column of 1 and 4 splits them into two
    // vertical regions.
    EXPECT_EQ(regions, (std::vector<std::vector<int>>{{0, 3}, {2, 5}}));
}

TEST(PlayMoveTest, RefusedMovesLeaveTheBoardAlone)
{
    const CBoard start = BoardFromRows({".X.", "...", "..."});
    // Refused in turn: white on the black stone, colours 0 and 3, a negative point, and point 9
    // off the 3x3 board.
    const CMove refused[] = {CMove(2, 1), CMove(0, 4), CMove(3, 4), CMove(1, -1), CMove(1, 9)};
    for (const CMove& move : refused) {
        CBoard board = start;
        // Prefilled so the test shows that a refusal also empties the capture list.
        std::vector<int> captured{99};
        EXPECT_FALSE(PlayMoveOnBoard(board, move, captured)) << int{move.colour} << " at " << move.pos;
        EXPECT_TRUE(captured.empty());
        EXPECT_TRUE(board.Equals(start));
    }
}

TEST(PlayMoveTest, CaptureOrSuicide)
{
    // Black at the centre fills the white ring's last liberty: a capture of the group around it
    // is legal, the same move without capture is suicide.
    CBoard board = BoardFromRows({
        ".O.",
        "O.O",
        ".O.",
    });
    std::vector<int> captured;
    // Each white stone keeps its liberties on the corners, so nothing is captured and black at 4
    // would have no liberty: suicide, refused.
    EXPECT_FALSE(PlayMoveOnBoard(board, CMove(1, 4), captured));

    board = BoardFromRows({
        "XOX.",
        "O.OX",
        "XOX.",
    });
    // The three single white stones around (1,1) each keep one liberty there.
    ASSERT_TRUE(PlayMoveOnBoard(board, CMove(1, 5), captured));
    // Whites 1, 4, 6 and 9 are separate stones whose only liberty is 5, so black there removes all
    // four, listed ascending.
    EXPECT_EQ(captured, (std::vector<int>{1, 4, 6, 9}));
    EXPECT_EQ(board.GetPoint(5), 1);
    for (int pos : captured)
        EXPECT_EQ(board.GetPoint(pos), 0);
}

TEST(PlayMoveTest, TwoGroupsCapturedAtOnceAreSortedOnce)
{
    CBoard board = BoardFromRows({
        "OOX..",
        "X.X..",
        "OOX..",
        "XX...",
    });
    std::vector<int> captured;
    ASSERT_TRUE(PlayMoveOnBoard(board, CMove(1, 6), captured));
    // White groups {0,1} and {10,11} share point 6 as their only liberty; black there captures
    // both, and the list comes out merged in ascending order with no repeats.
    EXPECT_EQ(captured, (std::vector<int>{0, 1, 10, 11}));
}

TEST(PlayMoveTest, KoRetakeIsAccepted)
{
    CBoard board = BoardFromRows({
        ".XO.",
        "XO.O",
        ".XO.",
    });
    std::vector<int> captured;
    ASSERT_TRUE(PlayMoveOnBoard(board, CMove(1, 6), captured)); // black takes the ko
    EXPECT_EQ(captured, (std::vector<int>{5}));
    // After black's capture the stone at 6 has 5 as its only liberty, so white replaying there
    // captures it straight back, as no ko rule applies.
    ASSERT_TRUE(PlayMoveOnBoard(board, CMove(2, 5), captured)); // white retakes at once
    EXPECT_EQ(captured, (std::vector<int>{6}));
}

TEST(MoveTest, StoredFormRoundTripsAndReportsTruncation)
{
    std::uint8_t block[6] = {};
    CMemWriter writer;
    writer.Attach(block, sizeof block);
    ASSERT_TRUE(CMove(2, 360).Write(writer));
    ASSERT_TRUE(CMove().Write(writer));
    EXPECT_EQ(block[0], 2);
    // Point 360 is 0x0168, written low byte first; the empty move's -1 becomes 0xFFFF in bytes 4
    // and 5.
    EXPECT_EQ(block[1], 0x68);
    EXPECT_EQ(block[2], 0x01);
    EXPECT_EQ(block[5], 0xFF);
    EXPECT_FALSE(CMove(1, 1).Write(writer)); // no room left

    CMemReader reader;
    reader.Attach(block, sizeof block);
    CMove move;
    ASSERT_TRUE(move.Read(reader));
    EXPECT_EQ(move.colour, 2);
    EXPECT_EQ(move.pos, 360);
    ASSERT_TRUE(move.Read(reader));
    // The stored 0xFFFF reads back as -1, so the 16-bit value is taken as signed.
    EXPECT_EQ(move.pos, -1);
    EXPECT_FALSE(move.IsValid());

    // Two bytes are one short of a three-byte move, so Read fails.
    reader.Attach(block, 2); // a truncated move
    EXPECT_FALSE(move.Read(reader));

    CMove a(1, 3);
    EXPECT_FALSE(a.Differs(CMove(1, 3)));
    EXPECT_TRUE(a.Differs(CMove(2, 3)));
    a.Clear();
    // Clear restores colour 0 and point -1, the values of a default move.
    EXPECT_FALSE(a.Differs(CMove()));
}

} // namespace
