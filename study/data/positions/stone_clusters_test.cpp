/*
 * Tests the stone clustering functions on boards built from coordinate lists, where Board puts
 * black as 1 and white as 2. Hand-picked cases pin down the distance cutoff, the order of clusters
 * and of nearby stones, resetting of outputs, and region borders. A randomised test compares
 * SplitClusters with a union-find over every pair of stones within distance d, on 9x9 and 19x19
 * boards of varied density.
 */
#include "study/data/positions/stone_clusters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <vector>

namespace {

CBoard Board(const std::vector<std::pair<int, int>>& black, const std::vector<std::pair<int, int>>& white = {})
{
    CBoard board(19, 19);
    for (auto [x, y] : black)
        board.SetPoint(board.XYToPos(x, y), 1);
    for (auto [x, y] : white)
        board.SetPoint(board.XYToPos(x, y), 2);
    return board;
}

std::vector<int> Stones(const CBoard& board)
{
    std::vector<int> stones;
    board.GetStones(stones);
    return stones;
}

} // namespace

TEST(StoneClustersTest, SplitsByManhattanDistance)
{
    const struct {
        const char* what;
        CBoard board;
        int d;
        int clusters;
    } cases[] = {
        {"distance 5 at d = 5", Board({{3, 3}, {6, 5}}), 5, 1},
        {"distance 6 at d = 5", Board({{3, 3}, {6, 6}}), 5, 2},
        {"a chain 5 apart", Board({{0, 0}, {5, 0}, {10, 0}, {15, 0}, {18, 2}}), 5, 1},
        {"colours join one cluster", Board({{3, 3}}, {{4, 4}}), 5, 1},
        {"an empty board", Board({}), 5, 0},
        {"three corners", Board({{3, 3}, {15, 3}}, {{3, 15}}), 5, 3},
        {"d = 1 keeps only touching stones", Board({{3, 3}, {3, 4}, {5, 5}}), 1, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::unique_ptr<CBoard>> clusters;
        // SplitClusters must clear this placeholder rather than append after it.
        clusters.push_back(std::make_unique<CBoard>()); // replaced, not appended to
        EXPECT_EQ(SplitClusters(c.board, clusters, c.d), c.clusters) << c.what;
        ASSERT_EQ(clusters.size(), static_cast<std::size_t>(c.clusters)) << c.what;
        // Disjoint, covering every stone with its colour, in the order of their first stones.
        CBoard joined(19, 19);
        int previousFirst = -1;
        for (const auto& cluster : clusters) {
            // First stones rise strictly from cluster to cluster.
            EXPECT_GT(cluster->FirstStone(), previousFirst) << c.what;
            previousFirst = cluster->FirstStone();
            for (int p : Stones(*cluster)) {
                EXPECT_EQ(joined.GetPoint(p), 0) << c.what;
                EXPECT_EQ(cluster->GetPoint(p), c.board.GetPoint(p)) << c.what;
                joined.SetPoint(p, cluster->GetPoint(p));
            }
        }
        EXPECT_TRUE(joined.Equals(c.board)) << c.what;
    }
}

TEST(StoneClustersTest, ExtractsOneClusterOrNothing)
{
    const CBoard board = Board({{3, 3}, {6, 5}, {16, 16}}, {{2, 2}});
    CBoard cluster;
    ASSERT_EQ(ExtractCluster(board, board.XYToPos(6, 5), cluster, 5), 1);
    // White (2,2) is 1 + 1 from (3,3), and (3,3) is 5 from (6,5), while (16,16) is far. The stones
    // come in point order: 40, 60, 101.
    EXPECT_EQ(Stones(cluster), (std::vector<int>{board.XYToPos(2, 2), board.XYToPos(3, 3), board.XYToPos(6, 5)}));
    EXPECT_EQ(cluster.GetPoint(board.XYToPos(2, 2)), 2);

    for (auto [point, d] :
         {std::pair{board.XYToPos(0, 0), 5}, std::pair{board.XYToPos(3, 3), 0}, std::pair{board.XYToPos(3, 3), -2}}) {
        // The cluster is given a stone first to show the refusal still clears it and resizes it to
        // 19x19.
        cluster = Board({{1, 1}});
        EXPECT_EQ(ExtractCluster(board, point, cluster, d), 0);
        EXPECT_EQ(cluster.FirstStone(), -1);
        EXPECT_EQ(cluster.width, 19);
    }
}

TEST(StoneClustersTest, CollectsNearbyStonesInScanOrderOnce)
{
    const CBoard board = Board({{5, 5}, {4, 5}, {5, 8}, {9, 5}}, {{7, 6}});
    CBoard visited(19, 19);
    std::vector<int> found;
    EXPECT_EQ(CollectNearbyStones(board, visited, board.XYToPos(5, 5), found, 3), 3);
    // dx ascending, dy ascending inside: (4,5), (5,8), (7,6); (9,5) is 4 away.
    EXPECT_EQ(found, (std::vector<int>{board.XYToPos(4, 5), board.XYToPos(5, 8), board.XYToPos(7, 6)}));
    EXPECT_EQ(visited.GetPoint(board.XYToPos(5, 5)), 1);
    // What was taken is not taken again; a negative distance counts as its size.
    EXPECT_EQ(CollectNearbyStones(board, visited, board.XYToPos(6, 5), found, -3), 1);
    EXPECT_EQ(found, std::vector<int>{board.XYToPos(9, 5)});
}

TEST(StoneClustersTest, ListsTheStonesBorderingARegion)
{
    // A corner point touched by one stone of each colour.
    const CBoard board = Board({{1, 0}}, {{0, 1}});
    std::vector<int> black{99}, white;
    EXPECT_EQ(RegionBorder(board, {0}, black, white), 2);
    EXPECT_EQ(black, std::vector<int>{1});
    // Point 0 is the corner (0,0). Its right neighbour is 1 and the point below it is 19.
    EXPECT_EQ(white, std::vector<int>{19});

    // A stone next to several region points is listed once; lists in point order.
    const CBoard wall = Board({{2, 0}, {2, 1}, {0, 2}, {1, 2}}, {{5, 5}});
    EXPECT_EQ(RegionBorder(wall, {0, 1, 19, 20}, black, white), 4);
    // The region is the 2x2 corner. (2,0), (2,1), (0,2) and (1,2) touch it, at points 2, 21, 38
    // and 39, and (2,1) and (1,2) each touch two region points yet appear once.
    EXPECT_EQ(black, (std::vector<int>{2, 21, 38, 39}));
    EXPECT_TRUE(white.empty());
    EXPECT_EQ(RegionBorder(wall, {}, black, white), 0);
    EXPECT_TRUE(black.empty());
}

namespace {

int Find(std::vector<int>& parent, int i)
{
    // Path halving: each step repoints i to its grandparent before moving on.
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

} // namespace

// Against a union-find over every pair of stones within distance d.
TEST(StoneClustersTest, MatchesUnionFindOnRandomPositions)
{
    // A fixed seed makes any failure repeatable.
    std::mt19937 random(20261217);
    for (int round = 0; round < 1000; ++round) {
        const int size = round % 2 ? 19 : 9;
        // Density cycles through 2, 11, 20, 29 and 38 percent.
        const int density = 2 + round % 5 * 9; // percent of the points holding a stone
        CBoard board(size, size);
        std::uniform_int_distribution<int> percent(0, 99), colour(1, 2);
        for (int p = 0; p < size * size; ++p) {
            if (percent(random) < density)
                board.SetPoint(p, colour(random));
        }
        const std::vector<int> stones = Stones(board);
        for (int d = 1; d <= 6; ++d) {
            std::vector<int> parent(stones.size());
            for (std::size_t i = 0; i < stones.size(); ++i)
                parent[i] = static_cast<int>(i);
            for (std::size_t i = 0; i < stones.size(); ++i) {
                for (std::size_t j = i + 1; j < stones.size(); ++j) {
                    const int far =
                        std::abs(stones[i] % size - stones[j] % size) + std::abs(stones[i] / size - stones[j] / size);
                    if (far <= d)
                        parent[Find(parent, static_cast<int>(i))] = Find(parent, static_cast<int>(j));
                }
            }
            // Expected clusters keyed by their first stone, which comes first in point order.
            std::map<int, std::vector<int>> expected;
            std::map<int, int> firstOfRoot;
            for (std::size_t i = 0; i < stones.size(); ++i) {
                const int root = Find(parent, static_cast<int>(i));
                // Stones come in point order, so emplace keeps the smallest stone of each root as
                // its key. The map then orders groups the way SplitClusters orders clusters.
                firstOfRoot.emplace(root, stones[i]);
                expected[firstOfRoot[root]].push_back(stones[i]);
            }
            std::vector<std::unique_ptr<CBoard>> clusters;
            ASSERT_EQ(SplitClusters(board, clusters, d), static_cast<int>(expected.size())) << round << " d " << d;
            auto want = expected.begin();
            CBoard joined(size, size);
            for (const auto& cluster : clusters) {
                EXPECT_EQ(Stones(*cluster), want->second) << round << " d " << d;
                for (int p : Stones(*cluster)) {
                    EXPECT_EQ(joined.GetPoint(p), 0);
                    EXPECT_EQ(cluster->GetPoint(p), board.GetPoint(p));
                    joined.SetPoint(p, cluster->GetPoint(p));
                }
                ++want;
            }
            EXPECT_TRUE(joined.Equals(board)) << round << " d " << d;
        }
    }
}
