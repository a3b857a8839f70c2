/*
 * Tests GameTree's in-place transforms on small SGF texts parsed by the test helpers: regrouping
 * root children that begin with the same moves, moving node tails and child lists between trees,
 * rotating and flipping every point, and placing MN move numbers at intervals. Results are
 * compared as DescribeTree text. In that text nodes are joined by "; ", each child variation is a
 * parenthesised group, and points are x,y from 0. The last test builds 100000 nested variations
 * and checks that a transform and the numbering both finish on it.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/model/go_board.h"
#include "viewer/model/tree_test_support.h"

namespace {

using record_test::DescribeTree;
using tree_test::CommentOf;
using tree_test::Parse;

TEST(MergeSimilarChildren, RegroupsSiblingsThatBeginAlike)
{
    // Each case gives a name for SCOPED_TRACE, the input SGF, and the DescribeTree text expected
    // after the root's children are merged.
    const struct {
        const char* name;
        const char* sgf;
        const char* merged;
    } cases[] = {
        {"all three share two moves: the prefix joins the parent",
         "(;C[r](;B[aa];W[bb];B[cc])(;B[aa];W[bb];B[dd])(;B[aa];W[bb];B[ee]C[z]))",
         "(C=r; B=0,0; W=1,1(B=2,2)(B=3,3)(B=4,4 C=z))"},
        {"two of three: a new variation in the first member's place", "(;C[r](;B[aa];W[bb])(;B[cc])(;B[aa];W[dd]))",
         "(C=r(B=0,0(W=1,1)(W=3,3))(B=2,2))"},
        {"a later pair keeps its place after an untouched child", "(;C[r](;B[cc])(;W[aa];B[bb])(;W[dd])(;W[aa];B[ee]))",
         "(C=r(B=2,2)(W=0,0(B=1,1)(B=4,4))(W=3,3))"},
        {"a first node with a setup stone is never grouped", "(;C[r](;B[aa];W[bb])(;AB[ff]B[aa];W[bb]))",
         "(C=r(B=0,0; W=1,1)(AB=5,5 B=0,0; W=1,1))"},
        {"a member that is all prefix and has no children goes", "(;C[r](;B[aa];W[bb];B[cc])(;B[aa];W[bb]))",
         "(C=r; B=0,0; W=1,1(B=2,2))"},
        {"a member that is all prefix keeps an empty node above its children",
         "(;C[r](;B[aa];W[bb];B[cc])(;B[aa];W[bb](;B[dd])(;B[ee])))", "(C=r; B=0,0; W=1,1(B=2,2)((B=3,3)(B=4,4)))"},
        {"the first member itself may be all prefix", "(;C[r](;B[aa])(;B[aa];W[bb]))", "(C=r; B=0,0(W=1,1))"},
        {"the first member's properties win, the others' are added",
         "(;C[r](;B[aa]C[first];W[bb])(;B[aa]C[second]N[name];W[cc]))", "(C=r; B=0,0 C=first N=name(W=1,1)(W=2,2))"},
        {"other colour, other move", "(;C[r](;B[aa])(;W[aa]))", "(C=r(B=0,0)(W=0,0))"},
        {"a single child stays", "(;C[r](;B[aa];W[bb]))", "(C=r(B=0,0; W=1,1))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In the two-of-three case, the first and third children share B[aa]. They become one
        // child B=0,0 in the first one's place, with W=1,1 and W=3,3 as its variations, while
        // B[cc] stays second.
        auto root = Parse(c.sgf);
        root->MergeSimilarChildren();
        EXPECT_EQ(DescribeTree(*root), c.merged);
    }
}

TEST(MergeSimilarChildren, DoesNotDescendIntoGrandchildren)
{
    // B[aa] has two alike W[bb] children, but only the root's own children are compared, and B[aa]
    // and B[cc] differ, so the text must not change.
    auto root = Parse("(;C[r](;B[aa](;W[bb])(;W[bb]))(;B[cc]))");
    const std::string before = DescribeTree(*root);
    root->MergeSimilarChildren();
    EXPECT_EQ(DescribeTree(*root), before);
}

TEST(TakeTail, MovesNodesAndChildrenAndBack)
{
    // Four nodes and two children; index 2 splits the sequence between W[bb] and B[cc].
    auto root = Parse("(;B[aa];W[bb];B[cc];W[dd](;B[ee])(;B[ff]))");
    const std::string original = DescribeTree(*root);
    GameTree split;
    // Nodes from index 2 onward and all the children move into split, leaving root with two nodes
    // and no children.
    split.TakeTailFrom(*root, 2);
    EXPECT_EQ(DescribeTree(*root), "(B=0,0; W=1,1)");
    EXPECT_EQ(DescribeTree(split), "(B=2,2; W=3,3(B=4,4)(B=5,5))"); // owners are checked on the way

    // Taking split's nodes and then its children from index 0 restores the original shape and
    // leaves split empty.
    root->TakeNodesFrom(split, 0);
    root->TakeChildrenFrom(split, 0);
    EXPECT_EQ(DescribeTree(*root), original);
    EXPECT_TRUE(split.nodes.empty());
    EXPECT_TRUE(split.children.empty());

    GameTree other;
    other.TakeNodesFrom(*root, 4); // from = node count: nothing moves
    // From index 1, only the second child, B[ff], moves. The other tree has no nodes, so it prints
    // as an empty sequence around that child.
    other.TakeChildrenFrom(*root, 1);
    EXPECT_EQ(DescribeTree(*root), "(B=0,0; W=1,1; B=2,2; W=3,3(B=4,4))");
    EXPECT_EQ(DescribeTree(other), "((B=5,5))");
}

// Every kind of point value, a pass and the size.
constexpr std::string_view kPoints =
    "(;SZ[19:13]AB[aa][sm]AW[cd];B[ab]LB[bc:x]CR[dd]TR[ee]SQ[ff]MA[gg]TB[hh]TW[ii](;W[tt];B[rl]AE[aa])(;W[jj]))";

TEST(TransformPoints, FourQuarterTurnsGiveTheRecordBack)
{
    // SZ[19:13] makes the board 19 columns by 13 rows, so the turns below alternate the sizes they
    // pass.
    auto root = Parse(kPoints);
    const std::string original = DescribeTree(*root);
    // The engine passes the board as it is before each turn.
    root->TransformPoints(19, 13, 1, false, false);
    EXPECT_NE(DescribeTree(*root), original);
    root->TransformPoints(13, 19, 1, false, false);
    root->TransformPoints(19, 13, 1, false, false);
    root->TransformPoints(13, 19, 1, false, false);
    EXPECT_EQ(DescribeTree(*root), original);

    // A half turn, and a horizontal plus vertical flip, are each undone by applying them a second
    // time.
    root->TransformPoints(19, 13, 2, false, false);
    root->TransformPoints(19, 13, 2, false, false);
    EXPECT_EQ(DescribeTree(*root), original);
    root->TransformPoints(19, 13, 0, true, true);
    root->TransformPoints(19, 13, 0, true, true);
    EXPECT_EQ(DescribeTree(*root), original);
}

TEST(TransformPoints, AQuarterTurnOfANonSquareRecordKeepsEveryStone)
{
    tree_test::OptionScope options;
    auto root = Parse(kPoints);
    // Replays the record to the last node of the line from the root and counts occupied cells. It
    // also reports the board's columns x rows after the replay.
    auto stones = [](GameTree& record) {
        GoBoard board;
        board.SetTree(&record);
        PlayPath path;
        record.LastNodeOfLine()->GetPath(path);
        board.ReplayTo(path);
        int count = 0;
        for (int x = 0; x < board.cx; ++x)
            for (int y = 0; y < board.cy; ++y)
                count += board.GetCell(x, y) != 0;
        return std::make_pair(count, std::to_string(board.cx) + "x" + std::to_string(board.cy));
    };
    // The three setup stones, B[ab] and B[rl] make five stones; W[tt] is a pass, so the count is
    // 4.
    EXPECT_EQ(stones(*root), std::make_pair(4, std::string("19x13"))); // AE took (0, 0) off
    root->TransformPoints(19, 13, 1, false, false);
    // One quarter turn on 19 columns by 13 rows maps (x, y) to (12 - y, x). So AW cd at (2,3) goes
    // to (9,2), and AB sm at (18,12) goes to (0,18); SZ swaps to 13:19.
    EXPECT_EQ(record_test::Describe(*root->nodes[0]), "SZ=13:19 AB=12,0 AB=0,18 AW=9,2");
    EXPECT_EQ(stones(*root), std::make_pair(4, std::string("13x19")));
    EXPECT_EQ(record_test::Describe(*root->children[0]->nodes[0]), "W=-1,-1"); // a pass stays a pass

    root->TransformPoints(13, 19, 0, true, false); // flips leave SZ alone
    // The horizontal flip on 13 columns maps x to 12 - x: (12,0) becomes (0,0), (0,18) becomes
    // (12,18) and (9,2) becomes (3,2).
    EXPECT_EQ(record_test::Describe(*root->nodes[0]), "SZ=13:19 AB=0,0 AB=12,18 AW=3,2");
}

// Walks the variations depth first in child order, pushing children in reverse. For each node
// holding MN it lists "comment=MN text" and fails if that node holds MN more than once.
std::vector<std::string> NumberedMoves(const GameTree& root)
{
    std::vector<std::string> out;
    std::vector<const GameTree*> stack{&root};
    while (!stack.empty()) {
        const GameTree* tree = stack.back();
        stack.pop_back();
        for (const auto& node : tree->nodes)
            if (const Property* mn = node->FindProperty(PROP_MN)) {
                out.push_back(CommentOf(node.get()) + "=" + record_test::Narrow(mn->GetDisplayText()));
                int count = 0;
                for (const auto& property : *node)
                    count += property->row == PROP_MN;
                EXPECT_EQ(count, 1) << CommentOf(node.get());
            }
        for (auto it = tree->children.rbegin(); it != tree->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return out;
}

// Moves 1..149 on the main line, a node without a move after move 101 (and an old MN there); then
// a first variation of moves 150..250 and a second of moves 150..260. Comments hold move numbers.
std::unique_ptr<GameTree> LongGame()
{
    // Odd n is a black move and even n a white one. The point letters are n mod 19 and (n / 19)
    // mod 19, so n = 101 gives ;B[gf]C[101].
    auto move = [](int n) {
        return std::string(n % 2 ? ";B[" : ";W[") + char('a' + n % 19) + char('a' + (n / 19) % 19) + "]C[" +
               std::to_string(n) + "]";
    };
    std::string sgf = "(;GN[long]";
    for (int n = 1; n < 150; ++n) {
        sgf += move(n);
        // The moveless "after" node follows move 101 and carries a stale MN[7] that the numbering
        // must replace, not duplicate.
        if (n == 101)
            sgf += ";C[after]MN[7]";
    }
    sgf += "(";
    for (int n = 150; n <= 250; ++n)
        sgf += move(n);
    sgf += ")(";
    for (int n = 150; n <= 260; ++n)
        sgf += move(n);
    return Parse(sgf + "))");
}

TEST(AutoSetMoveNumbers, PutsMnOneAfterEveryIntervalOfEveryLine)
{
    auto all = LongGame();
    all->AutoSetMoveNumbers(0, 100, true);
    // Interval 100 on every line marks move 101 and the node after it, then move 201 in each
    // variation. The old MN[7] becomes 1.
    EXPECT_EQ(NumberedMoves(*all), (std::vector<std::string>{"101=1", "after=1", "201=1", "201=1"}));

    auto first = LongGame();
    first->AutoSetMoveNumbers(0, 100, false); // ends with the main line
    EXPECT_EQ(NumberedMoves(*first), (std::vector<std::string>{"101=1", "after=1", "201=1"}));

    auto numbered = LongGame();
    numbered->AutoSetMoveNumbers(0, 50, true);
    // With interval 50, only the second variation reaches move 251, because the first stops at
    // 250.
    EXPECT_EQ(NumberedMoves(*numbered),
              (std::vector<std::string>{"51=1", "101=1", "after=1", "151=1", "201=1", "151=1", "201=1", "251=1"}));

    auto untouched = LongGame();
    untouched->AutoSetMoveNumbers(0, 0, true);
    // Interval 0 adds no MN and leaves the old MN[7] as it was.
    EXPECT_EQ(NumberedMoves(*untouched), (std::vector<std::string>{"after=7"}));

    auto shifted = LongGame(); // a first number of 11 counts the first move as the 11th
    shifted->AutoSetMoveNumbers(11, 100, false);
    // With 11, moves 90 and 190 are marked instead of 101 and 201, and the node after 101 keeps
    // its MN[7].
    EXPECT_EQ(NumberedMoves(*shifted), (std::vector<std::string>{"90=1", "after=7", "190=1"}));
}

TEST(DeepRecords, TransformsWalkAHundredThousandNestedVariations)
{
    constexpr int kDepth = 100000;
    auto root = tree_test::DeepRecord(kDepth);
    GameTree* deepest = root.get();
    // Follows first children down to the deepest variation.
    while (!deepest->children.empty())
        deepest = deepest->children[0].get();
    const PointValue before = *static_cast<const PointValue*>(deepest->nodes[0]->FindMove()->value.get());

    root->TransformPoints(19, 19, 2, false, false);
    const auto& after = *static_cast<const PointValue*>(deepest->nodes[0]->FindMove()->value.get());
    // A half turn on 19 x 19 maps each coordinate c to 18 - c.
    EXPECT_EQ(after.x, 18 - before.x);
    EXPECT_EQ(after.y, 18 - before.y);

    root->AutoSetMoveNumbers(0, 1000, true);
    // Interval 1000 over 100000 levels is expected to yield 100000 / 1000 = 100 numbered nodes.
    EXPECT_EQ(NumberedMoves(*root).size(), static_cast<std::size_t>(kDepth / 1000));
}

} // namespace
