#pragma once
// Stones grouped by nearness (Manhattan distance |dx| + |dy|), and the stones bordering a region.
// The room cuts a position into clusters at distance 5 for its local statistics; the builder of
// the local-position library cuts the library's positions the same way.
#include <memory>
#include <vector>

#include "study/data/base/board_model.h"

// The distinct black and white stones that are a four-neighbour of some region point, each list
// in point order; the number of both together.
int RegionBorder(const CBoard& board, const std::vector<int>& region, std::vector<int>& black, std::vector<int>& white);
// The stones within |d| of the point not yet marked 1 on `visited`, marked now; the point itself
// is marked too and never listed.
int CollectNearbyStones(const CBoard& board, CBoard& visited, int point, std::vector<int>& stones, int d);
// The cluster of the stone at `start` on a board of the board's size; 0 (cluster empty) when d <= 0
// or the start holds no stone.
int ExtractCluster(const CBoard& board, int start, CBoard& cluster, int d);
// One board per cluster, in the order of their first stones; the number of clusters.
int SplitClusters(const CBoard& board, std::vector<std::unique_ptr<CBoard>>& clusters, int d);
