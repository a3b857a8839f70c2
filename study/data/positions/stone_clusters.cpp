/*
 * Groups the stones of a board by Manhattan distance, treating values 1 and 2 as the two colours.
 * ExtractCluster runs a stack-based flood from a start stone and calls CollectNearbyStones on each
 * popped point to pick up unvisited stones inside the diamond of radius d. A shared visited board
 * keeps any stone from being collected twice. SplitClusters works on a copy of the board,
 * repeatedly extracting the cluster of the first remaining stone and clearing those stones.
 * RegionBorder marks four-neighbours on two scratch boards, so a stone next to several region
 * points is counted once.
 */
#include "study/data/positions/stone_clusters.h"

#include <cstdlib>

int RegionBorder(const CBoard& board, const std::vector<int>& region, std::vector<int>& black, std::vector<int>& white)
{
    black.clear();
    white.clear();
    CBoard blackSeen(board.width, board.height);
    CBoard whiteSeen(board.width, board.height);
    std::vector<int> near;
    for (int point : region) {
        board.NeighboursWithValue(point, 1, near);
        blackSeen.SetPoints(near, 1);
        board.NeighboursWithValue(point, 2, near);
        whiteSeen.SetPoints(near, 2);
    }
    // Reading the scratch boards back returns each stone once, in point order.
    blackSeen.GetPoints(1, black);
    whiteSeen.GetPoints(2, white);
    return static_cast<int>(black.size() + white.size());
}

int CollectNearbyStones(const CBoard& board, CBoard& visited, int point, std::vector<int>& stones, int d)
{
    stones.clear();
    // The centre is marked before the scan, so no later call lists it.
    visited.SetPoint(point, 1);
    int x = 0, y = 0;
    if (!board.PosToXY(point, x, y))
        return 0;
    d = std::abs(d);
    for (int dx = -d; dx <= d; ++dx) {
        const int reach = d - std::abs(dx);
        // Cells satisfy |dy| <= d - |dx|. For d = 2 that is 13 cells, 12 of them besides the
        // centre.
        for (int dy = -reach; dy <= reach; ++dy) {
            if ((dx == 0 && dy == 0) || !board.Contains(x + dx, y + dy))
                continue;
            const int p = board.XYToPos(x + dx, y + dy);
            const int value = board.GetPoint(p);
            if ((value == 1 || value == 2) && visited.GetPoint(p) != 1) {
                stones.push_back(p);
                visited.SetPoint(p, 1);
            }
        }
    }
    return static_cast<int>(stones.size());
}

int ExtractCluster(const CBoard& board, int start, CBoard& cluster, int d)
{
    cluster.Resize(board.width, board.height);
    cluster.Fill(0);
    const int startValue = board.GetPoint(start);
    // The cluster was cleared above, so a refusal leaves an empty board of the input's size.
    if (d <= 0 || (startValue != 1 && startValue != 2))
        return 0;
    CBoard visited(board.width, board.height);
    visited.Fill(0);
    std::vector<int> work{start};
    std::vector<int> found;
    while (!work.empty()) {
        const int p = work.back();
        work.pop_back();
        const int value = board.GetPoint(p);
        if (value == 1 || value == 2)
            cluster.SetPoint(p, value);
        CollectNearbyStones(board, visited, p, found, d);
        for (int stone : found) {
            if (cluster.GetPoint(stone) == 0)
                work.push_back(stone);
        }
    }
    return 1;
}

int SplitClusters(const CBoard& board, std::vector<std::unique_ptr<CBoard>>& clusters, int d)
{
    clusters.clear();
    // Working on a copy leaves the caller's board intact. Clearing extracted stones moves
    // FirstStone on to the next cluster.
    CBoard rest(board);
    for (int first = rest.FirstStone(); first >= 0; first = rest.FirstStone()) {
        auto cluster = std::make_unique<CBoard>();
        // With d <= 0 the first extraction fails and the loop stops, rather than finding the same
        // uncleared stone again.
        if (!ExtractCluster(rest, first, *cluster, d))
            break;
        rest.ClearWhereStones(*cluster);
        clusters.push_back(std::move(cluster));
    }
    return static_cast<int>(clusters.size());
}
