/*
 * Checks CSymmetry, the orientation mapper, on points, positions, whole boards, point lists and
 * game nodes, on 19x19 and on a 9x13 board that turns into 13x9. Each test builds its mappers with
 * Of, which fixes the size, the type and the inverse flag. It then compares the results with
 * coordinates worked out by hand. Off-board input must give -1 or false and leave the output as it
 * was.
 */
#include "study/data/record/symmetry.h"

#include <gtest/gtest.h>

#include <vector>

#include "study/data/record/game_node.h"

namespace {

// Builds a mapper for one type on a width by height board. With inverse set, the mapper undoes
// that type instead of applying it, as the round-trip test below relies on.
CSymmetry Of(int type, int width = 19, int height = 19, bool inverse = false)
{
    CSymmetry s(width, height);
    s.SetType(type);
    s.inverse = inverse ? 1 : 0;
    return s;
}

TEST(SymmetryTest, MapsPointsOfTheOrientationTable)
{
    // Each row maps (x, y) to (toX, toY) on 19x19, where 18 is the far edge. Type 0 gives 18 - x,
    // 1 gives 18 - y, 2 swaps, and 3 flips both. Type 4 sends (2, 5) to (18 - 5, 2) = (13, 2), 5
    // sends it to (5, 18 - 2) = (5, 16), and 6 swaps and flips both. Types -1 and 7 leave the
    // point alone.
    struct Case {
        int type;
        int x, y;
        int toX, toY;
    } cases[] = {
        {-1, 3, 15, 3, 15}, {0, 0, 0, 18, 0}, {1, 0, 0, 0, 18},  {2, 3, 15, 15, 3}, {3, 2, 5, 16, 13},
        {4, 2, 5, 13, 2},   {5, 2, 5, 5, 16}, {6, 0, 0, 18, 18}, {6, 2, 5, 13, 16}, {7, 3, 4, 3, 4},
    };
    for (const Case& c : cases) {
        const CSymmetry s = Of(c.type);
        int x = c.x;
        int y = c.y;
        ASSERT_TRUE(s.TransformXY(x, y)) << c.type;
        EXPECT_EQ(x, c.toX) << c.type;
        EXPECT_EQ(y, c.toY) << c.type;
        // A position is x + 19 * y, so (2, 5) is 97, and it must land on the same point as the
        // coordinate form.
        EXPECT_EQ(s.TransformPos(c.x + 19 * c.y), c.toX + 19 * c.toY) << c.type;
        // -1 and 361 lie just outside 0..360, the 361 points of the board.
        EXPECT_EQ(s.TransformPos(-1), -1) << c.type;
        EXPECT_EQ(s.TransformPos(361), -1) << c.type;
    }
    CSymmetry s = Of(0);
    int x = 19;
    int y = 0;
    // x = 19 is one past the last column, so the call fails and leaves x untouched.
    EXPECT_FALSE(s.TransformXY(x, y));
    EXPECT_EQ(x, 19);
}

TEST(SymmetryTest, SetTypeClearsEveryFlag)
{
    // -1 and 7 both lie outside 0..6 and act as the identity, clearing the flags set before.
    for (int type : {-1, 7}) {
        CSymmetry s = Of(6);
        s.inverse = 1;
        s.SetType(type);
        EXPECT_EQ(s.flipX + s.flipY + s.transpose + s.inverse, 0) << type;
    }
    // A size with no points is stored unchanged, and on it every position is off the board.
    CSymmetry s(0, -3); // kept as given
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.height, -3);
    EXPECT_EQ(s.TransformPos(0), -1);
}

// Compositions that must give back every point.
TEST(SymmetryTest, InversesAndCompositionsReturnEveryPoint)
{
    struct Case {
        const char* name;
        CSymmetry first;
        CSymmetry second;
    } cases[] = {
        {"4 then 5", Of(4), Of(5)},
        {"5 then 4", Of(5), Of(4)},
        {"4 then inverse 4", Of(4), Of(4, 19, 19, true)},
        {"5 then inverse 5", Of(5), Of(5, 19, 19, true)},
        {"2 then 2", Of(2), Of(2)},
        {"6 then 6", Of(6), Of(6)},
        // On a board that is not square the inverse takes the transposed board.
        {"9x13: 4 then inverse 4", Of(4, 9, 13), Of(4, 9, 13, true)},
        {"9x13: 6 then inverse 6", Of(6, 9, 13), Of(6, 9, 13, true)},
        {"9x13: 1 then inverse 1", Of(1, 9, 13), Of(1, 9, 13, true)},
    };
    for (const Case& c : cases) {
        // Returns are counted over all width * height positions, so a single lost point shows up
        // as back < points.
        const int points = c.first.width * c.first.height;
        int back = 0;
        for (int pos = 0; pos < points; ++pos)
            back += c.second.TransformPos(c.first.TransformPos(pos)) == pos ? 1 : 0;
        EXPECT_EQ(back, points) << c.name;
    }
}

TEST(SymmetryTest, BoardsAndLists)
{
    // A 9x13 board under type 2 becomes 13x9.
    CBoard tall(9, 13);
    tall.SetPoint(tall.XYToPos(8, 0), 1);
    tall.SetPoint(tall.XYToPos(1, 12), 2);
    tall.SetPoint(tall.XYToPos(4, 4), 3);
    CBoard wide;
    // Transposing swaps the sides: (8, 0) on the tall board lands at (0, 8) and (1, 12) at (12,
    // 1).
    ASSERT_TRUE(Of(2, 9, 13).TransformBoard(tall, wide));
    EXPECT_EQ(wide.width, 13);
    EXPECT_EQ(wide.height, 9);
    EXPECT_EQ(wide.GetPoint(wide.XYToPos(0, 8)), 1);
    EXPECT_EQ(wide.GetPoint(wide.XYToPos(12, 1)), 2);
    EXPECT_EQ(wide.GetPoint(wide.XYToPos(4, 4)), 3);
    std::vector<int> stones;
    // Three points are set but GetStones counts 2, so the point holding 3 is not counted as a
    // stone.
    EXPECT_EQ(wide.GetStones(stones), 2);

    CBoard back;
    ASSERT_TRUE(Of(2, 9, 13, true).TransformBoard(wide, back));
    EXPECT_TRUE(back.Equals(tall));

    // A 13x13 board with a 19x19 symmetry fails and leaves the output alone.
    CBoard small(13, 13);
    CBoard out(5, 5);
    out.SetPoint(3, 2);
    // A 19x19 mapper on a 13x13 board fails, and out keeps its 5x5 size and its point.
    EXPECT_FALSE(Of(0).TransformBoard(small, out));
    EXPECT_EQ(out.width, 5);
    EXPECT_EQ(out.GetPoint(3), 2);

    std::vector<int> list = {77};
    // 400 is past the last position 360, so the whole list fails and list keeps its content.
    EXPECT_FALSE(Of(0).TransformPosList({0, 400}, list));
    EXPECT_EQ(list, std::vector<int>{77});
    EXPECT_TRUE(Of(0).TransformPosList({0, 20}, list));
    // 0 is (0, 0), which goes to (18, 0) = 18; 20 is (1, 1), which goes to (17, 1) = 17 + 19 = 36.
    EXPECT_EQ(list, (std::vector<int>{18, 36}));
}

TEST(SymmetryTest, NodesMapTheirPointsAndKeepTheRest)
{
    CGameNode node;
    node.Id = 4;
    node.Children = {5};
    node.Move = CMove(1, 0);
    node.AddBlack = {1};
    node.AddWhite = {19};
    node.AddEmpty = {2};
    node.Captured = {20};
    node.Labels = {{38, 0xFF, "A"}};
    node.Marks = {{2, 57}};
    node.Frames = {{0, 20, 0, 1, 0}};
    node.Region = {0};
    node.RegionFlag = 1;
    node.Position.SetPoint(0, 1);
    node.WhiteLost = 2;

    const CSymmetry s = Of(0); // mirror left to right
    CGameNode out;
    // Under type 0 a position p = x + 19y goes to 18 - x + 19y: 0 → 18, 1 → 17, 19 → 37, 20 → 36,
    // 38 → 56, 57 → 75.
    ASSERT_TRUE(s.TransformNode(node, out));
    EXPECT_EQ(out.Move.pos, 18);
    EXPECT_EQ(out.AddBlack, std::vector<int>{17});
    EXPECT_EQ(out.AddWhite, std::vector<int>{37});
    EXPECT_EQ(out.AddEmpty, std::vector<int>{16});
    EXPECT_EQ(out.Captured, std::vector<int>{36});
    EXPECT_EQ(out.Labels[0].point, 56);
    EXPECT_EQ(out.Marks[0].point, 75);
    EXPECT_EQ(out.Position.GetPoint(18), 1);
    EXPECT_EQ(out.Position.GetPoint(0), 0);
    // Frames, region and everything else stay as they were.
    EXPECT_EQ(out.Frames, node.Frames);
    EXPECT_EQ(out.Region, node.Region);
    EXPECT_EQ(out.Id, 4);
    EXPECT_EQ(out.Children, node.Children);
    EXPECT_EQ(out.WhiteLost, 2);

    // In place, and a move without a point stays without one.
    node.Move = CMove();
    // Using the same node as input and output must still map each list exactly once.
    ASSERT_TRUE(s.TransformNode(node, node));
    EXPECT_EQ(node.Move.pos, -1);
    EXPECT_EQ(node.AddBlack, std::vector<int>{17});
}

} // namespace
