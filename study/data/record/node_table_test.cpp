#include "study/data/record/node_table.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::unique_ptr<CGameNode> MakeNode(int id, int parent, std::vector<int> children = {}, CMove move = CMove())
{
    auto node = std::make_unique<CGameNode>();
    node->Id = id;
    node->ParentId = parent;
    node->Children = std::move(children);
    node->Move = move;
    return node;
}

std::vector<int> Ids(const std::vector<CGameNode*>& nodes)
{
    std::vector<int> ids;
    for (const CGameNode* n : nodes)
        ids.push_back(n->Id);
    return ids;
}

std::vector<int> MainLine(const CNodeTable& t)
{
    std::vector<CGameNode*> line;
    t.GetMainLine(line);
    return Ids(line);
}

// 0 -> 1 -> {2, 3}, 2 -> {4, 5}.
CNodeTable SmallTree()
{
    CNodeTable t;
    t.Insert(MakeNode(0, -1, {1}));
    t.Insert(MakeNode(1, 0, {2, 3}));
    t.Insert(MakeNode(2, 1, {4, 5}));
    t.Insert(MakeNode(3, 1));
    t.Insert(MakeNode(4, 2));
    t.Insert(MakeNode(5, 2));
    return t;
}

TEST(NodeTableTest, AddGivesIdsAndLinksParents)
{
    CNodeTable t;
    auto first = MakeNode(-1, -1);
    ASSERT_TRUE(t.Add(first));
    EXPECT_EQ(first, nullptr);
    auto second = MakeNode(-1, 0);
    ASSERT_TRUE(t.Add(second));
    EXPECT_EQ(t.Find(0)->Children, std::vector<int>{1});
    EXPECT_EQ(t.MaxId(), 1);

    auto again = MakeNode(1, 0);
    EXPECT_FALSE(t.Add(again));
    ASSERT_NE(again, nullptr); // refused: the caller keeps it
    EXPECT_EQ(t.Find(0)->Children, std::vector<int>{1});
    EXPECT_EQ(t.Count(), 2);

    EXPECT_EQ(t.IndexOf(1), 1);
    EXPECT_EQ(t.IndexOf(-1), -1);
    EXPECT_EQ(t.Find(-1), nullptr);
    EXPECT_EQ(t.Find(7), nullptr);
}

TEST(NodeTableTest, DuplicateIdsLaterNodeOwnsTheMapEntry)
{
    CNodeTable t;
    t.Insert(MakeNode(3, -1));
    CGameNode* later = t.Insert(MakeNode(3, -1));
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(t.Find(3), later);
    EXPECT_EQ(t.IndexOf(3), 1);
}

// Ids are looked up through an array near the node count and a map beyond it; an id that starts
// out far away and is later reached by the array must still be found, and removals that move the
// nodes must keep every lookup right.
TEST(NodeTableTest, LookupsHoldForIdsNearAndFarAndAfterRemovals)
{
    CNodeTable t;
    const std::vector<int> far = {5000, 2000000000, 1100};
    for (int id : far)
        t.Insert(MakeNode(id, -1));
    for (int id = 0; id < 3000; ++id)
        t.Insert(MakeNode(id, id == 0 ? -1 : id - 1, {id + 1}));
    t.Insert(MakeNode(-7, -1)); // a stored id may be negative
    auto expectEveryLookup = [&t](const char* step) {
        for (int index = 0; index < t.Count(); ++index) {
            const CGameNode* node = t.At(index);
            if (node->Id < 0)
                continue;
            // The later of two nodes with one id owns it.
            int owner = index;
            for (int later = index + 1; later < t.Count(); ++later)
                if (t.At(later)->Id == node->Id)
                    owner = later;
            EXPECT_EQ(t.IndexOf(node->Id), owner) << step << " id " << node->Id;
            EXPECT_EQ(t.Find(node->Id), t.At(owner)) << step << " id " << node->Id;
        }
    };
    expectEveryLookup("inserted");
    EXPECT_EQ(t.Find(-7), nullptr);
    EXPECT_EQ(t.Find(3000), nullptr);
    EXPECT_EQ(t.MaxId(), 2000000000);
    CChunkDirectory directory;
    ASSERT_TRUE(t.BuildDirectory(directory));
    // One chunk an id: 1100 is there twice; the negative id keeps its chunk.
    EXPECT_EQ(directory.Count(), t.Count() - 1);
    EXPECT_EQ(directory.Entry(0).tag, -7);

    t.RemoveNode(2000000000);
    t.RemoveNode(10); // 11 moves up under 9
    EXPECT_EQ(t.Find(11)->ParentId, 9);
    expectEveryLookup("after RemoveNode");
    t.RemoveSubtree(2000); // 2000 .. 2999 go
    EXPECT_EQ(t.Find(2500), nullptr);
    EXPECT_EQ(t.Find(1999)->Children, std::vector<int>{});
    EXPECT_EQ(t.Count(), 3 + 3000 + 1 - 1 - 1 - 1000);
    EXPECT_EQ(t.MaxId(), 5000);
    expectEveryLookup("after RemoveSubtree");

    CGameNode* duplicate = t.Insert(MakeNode(1100, -1));
    EXPECT_EQ(t.Find(1100), duplicate);
    expectEveryLookup("after a duplicate");
}

TEST(NodeTableTest, WalksOfAWellFormedTree)
{
    CNodeTable t = SmallTree();
    EXPECT_EQ(MainLine(t), (std::vector<int>{0, 1, 2, 4}));
    std::vector<CGameNode*> list;
    t.GetMainLineBelow(t.Find(1), list);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 4}));
    t.GetAncestors(t.Find(5), list);
    EXPECT_EQ(Ids(list), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(t.GetRoot()->Id, 0);
    t.Insert(MakeNode(9, -1));
    EXPECT_EQ(t.GetRoots(list), 2);

    // A missing first child ends the main line.
    t.Find(4)->Children = {42};
    EXPECT_EQ(MainLine(t), (std::vector<int>{0, 1, 2, 4}));

    t.Find(1)->Move = CMove(1, 3);
    t.Find(4)->Move = CMove(2, 4);
    t.Find(3)->Move = CMove(2, 5); // off the main line
    EXPECT_EQ(t.CountMainLineMoves(), 2);
    EXPECT_FALSE(t.HasChildCycle());
}

TEST(NodeTableTest, RemoveNodeHandsItsChildrenToItsParent)
{
    // Removing the first of two children makes the second the main line; the removed node's
    // children follow it.
    CNodeTable t = SmallTree();
    t.RemoveNode(2);
    EXPECT_EQ(t.Find(2), nullptr);
    EXPECT_EQ(t.Find(1)->Children, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(t.Find(4)->ParentId, 1);
    EXPECT_EQ(t.Find(5)->ParentId, 1);
    EXPECT_EQ(MainLine(t), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(t.Count(), 5);

    // Removing a root makes its children roots.
    t.RemoveNode(0);
    EXPECT_EQ(t.GetRoot()->Id, 1);
    EXPECT_EQ(t.Find(1)->ParentId, -1);

    t.RemoveNode(77); // unknown: nothing happens
    EXPECT_EQ(t.Count(), 4);
}

TEST(NodeTableTest, RemoveSubtreeTakesEveryDescendant)
{
    CNodeTable t = SmallTree();
    t.RemoveSubtree(2);
    EXPECT_EQ(t.Count(), 3);
    EXPECT_EQ(t.Find(1)->Children, std::vector<int>{3});
    for (int id : {2, 4, 5})
        EXPECT_EQ(t.Find(id), nullptr);
    EXPECT_EQ(t.MaxId(), 3);

    t.RemoveSubtree(0);
    EXPECT_EQ(t.Count(), 0);
    EXPECT_EQ(t.MaxId(), -1);
}

TEST(NodeTableTest, CapturesAddUpAlongTheLine)
{
    // White stones at 1, 9, 10 on 9x9 (a bent three in the corner) with Black on every liberty
    // but 18; Black's move at 18 captures all three.
    CNodeTable t;
    auto root = MakeNode(0, -1, {1});
    root->AddWhite = {1, 9, 10};
    root->AddBlack = {0, 2, 11, 19};
    t.Insert(std::move(root));
    t.Insert(MakeNode(1, 0, {2}, CMove(1, 18)));
    t.Insert(MakeNode(2, 1, {3}, CMove(2, 40)));
    t.Insert(MakeNode(3, 2, {}, CMove(1, 41)));
    t.RebuildPositions(CBoardSize(9, 9));

    EXPECT_EQ(t.Find(0)->WhiteLost, 0);
    EXPECT_EQ(t.Find(1)->Captured, (std::vector<int>{1, 9, 10}));
    for (int id : {1, 2, 3}) {
        EXPECT_EQ(t.Find(id)->WhiteLost, 3) << id;
        EXPECT_EQ(t.Find(id)->BlackLost, 0) << id;
    }
    EXPECT_EQ(t.Find(3)->Position.GetPoint(9), 0);
    EXPECT_TRUE(t.Find(2)->Captured.empty());
}

TEST(NodeTableTest, NextSideAfterRebuilding)
{
    CNodeTable t;
    t.Insert(MakeNode(0, -1, {1, 2}));          // no stored side; first child move is White's
    t.Insert(MakeNode(1, 0, {}));               // a set-up node: first child without a move
    t.Insert(MakeNode(2, 0, {3}, CMove(2, 5))); // White's move: Black next
    t.Insert(MakeNode(3, 2, {}));               // stored 2 is kept
    t.Insert(MakeNode(4, -1, {5}));             // a second root
    t.Insert(MakeNode(5, 4, {}, CMove(1, 7)));
    t.Find(0)->Children = {1, 2};
    t.Find(3)->NextSide = 2;
    t.Find(1)->NextSide = 7; // not a side: decided anew
    t.RebuildPositions(CBoardSize());

    EXPECT_EQ(t.Find(0)->NextSide, 2);
    EXPECT_EQ(t.Find(1)->NextSide, 1);
    EXPECT_EQ(t.Find(2)->NextSide, 1);
    EXPECT_EQ(t.Find(3)->NextSide, 2);
    EXPECT_EQ(t.Find(4)->NextSide, 1);
    EXPECT_EQ(t.Find(5)->NextSide, 2);
    EXPECT_EQ(t.Find(5)->Position.GetPoint(7), 1);
    EXPECT_EQ(t.Find(3)->Position.GetPoint(5), 2);
}

// Links that loop: every walk ends, and each node is visited once.
TEST(NodeTableTest, LoopingLinksNeverHangTheWalks)
{
    struct Case {
        const char* name;
        std::vector<std::unique_ptr<CGameNode>> (*make)();
        bool childCycle;
    } cases[] = {
        {"0 -> 1 -> 0",
         [] {
             std::vector<std::unique_ptr<CGameNode>> v;
             v.push_back(MakeNode(0, -1, {1}, CMove(1, 0)));
             v.push_back(MakeNode(1, 0, {0}, CMove(2, 1)));
             return v;
         },
         true},
        {"self child",
         [] {
             std::vector<std::unique_ptr<CGameNode>> v;
             v.push_back(MakeNode(0, -1, {1}));
             v.push_back(MakeNode(1, 0, {1, 1}, CMove(1, 3)));
             return v;
         },
         true},
        {"parents loop, children do not",
         [] {
             std::vector<std::unique_ptr<CGameNode>> v;
             v.push_back(MakeNode(0, -1, {1}));
             v.push_back(MakeNode(1, 2, {2}));
             v.push_back(MakeNode(2, 1, {}));
             return v;
         },
         false},
        {"shared child",
         [] {
             std::vector<std::unique_ptr<CGameNode>> v;
             v.push_back(MakeNode(0, -1, {1, 2}));
             v.push_back(MakeNode(1, 0, {3}));
             v.push_back(MakeNode(2, 0, {3}));
             v.push_back(MakeNode(3, 1, {}));
             return v;
         },
         false},
    };
    for (Case& c : cases) {
        CNodeTable t;
        for (auto& node : c.make())
            t.Insert(std::move(node));
        EXPECT_EQ(t.HasChildCycle(), c.childCycle) << c.name;
        std::vector<CGameNode*> list;
        EXPECT_LE(t.GetMainLine(list), t.Count()) << c.name;
        for (const auto& node : t.Nodes()) {
            EXPECT_LE(t.GetAncestors(node.get(), list), t.Count()) << c.name;
            EXPECT_LE(t.GetMainLineBelow(node.get(), list), t.Count()) << c.name;
        }
        t.RebuildPositions(CBoardSize());
        t.RemoveSubtree(0);
        EXPECT_EQ(t.Find(0), nullptr) << c.name;
    }
}

TEST(NodeTableTest, FindByPositionAndMask)
{
    CNodeTable t;
    auto root = MakeNode(0, -1, {1});
    root->AddBlack = {0};
    t.Insert(std::move(root));
    t.Insert(MakeNode(1, 0, {2}, CMove(2, 100)));
    t.Insert(MakeNode(2, 1, {}, CMove(1, 200)));
    t.RebuildPositions(CBoardSize());

    CBoard board;
    board.SetPoint(0, 1);
    board.SetPoint(100, 2);
    std::vector<CGameNode*> found;
    EXPECT_EQ(t.FindByPosition(board, found), 1);
    EXPECT_EQ(Ids(found), std::vector<int>{1});

    // Only the top rows count: the stone at 200 is outside the mask.
    CBoard mask;
    for (int pos = 0; pos < 19 * 6; ++pos)
        mask.SetPoint(pos, 1);
    EXPECT_EQ(t.FindByMaskedPosition(board, mask, found), 2);
    EXPECT_EQ(Ids(found), (std::vector<int>{1, 2}));
}

TEST(NodeTableTest, AssignCopiesEveryNode)
{
    CNodeTable t = SmallTree();
    t.Find(3)->NodeName = "three";
    CNodeTable copy;
    copy.Assign(t);
    t.Find(3)->NodeName = "changed";
    ASSERT_EQ(copy.Count(), 6);
    EXPECT_EQ(copy.Find(3)->NodeName, "three");
    EXPECT_NE(copy.Find(3), t.Find(3));
    EXPECT_EQ(MainLine(copy), MainLine(t));
    copy.Clear();
    EXPECT_EQ(copy.Count(), 0);
    EXPECT_EQ(copy.Find(0), nullptr);
}

} // namespace
