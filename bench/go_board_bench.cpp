// Valdrin's board rebuild: every navigation clears the board and replays the record from the root,
// then rebuilds the markup overlay. Targets: a 300-move game with captures in 100 us or less; a
// walk over every node of a 2,000-node record with variations in 0.5 s or less.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "viewer/model/go_board.h"
#include "viewer/model/record_tree.h"

namespace {

Node& AddMoveNode(GameTree& tree, bool black, int x, int y)
{
    tree.InsertNode(std::make_unique<Node>(&tree));
    Node& node = *tree.nodes.back();
    auto move = std::make_unique<Property>(black ? PROP_B : PROP_W);
    auto* point = static_cast<PointValue*>(move->value.get());
    point->x = x;
    point->y = y;
    node.AddProperty(std::move(move));
    return node;
}

// A seeded game of `length` moves on empty points that are not suicide, so captures happen as in
// a real game; the record holds one sequence.
std::unique_ptr<GameTree> SeededGame(int length, int& captured)
{
    auto record = std::make_unique<GameTree>();
    record->InsertNode(std::make_unique<Node>(record.get()));
    GoBoard board;
    board.SetTree(record.get());
    board.Clear();
    NodePos cursor{record.get(), -1};
    board.PlayNextNode(cursor);
    std::mt19937 random(300);
    std::uniform_int_distribution<int> coordinate(0, 18);
    bool black = true;
    while (board.moveCount < length) {
        const int x = coordinate(random), y = coordinate(random);
        if (board.GetCell(x, y) != 0)
            continue;
        AddMoveNode(*record, black, x, y);
        board.PlayNextNode(cursor);
        if (board.GetCell(x, y) == 0) { // suicide: take the move back
            record->nodes.pop_back();
            PlayPath path{{}, static_cast<int>(record->nodes.size()) - 1};
            board.ReplayTo(path);
            cursor = NodePos{record.get(), path.nodeIndex};
            continue;
        }
        black = !black;
    }
    int whiteLost = 0;
    board.CountPrisoners(captured, whiteLost);
    captured += whiteLost;
    return record;
}

void BM_ReplayAndOverlayToTheLastMove(benchmark::State& state)
{
    int captured = 0;
    auto record = SeededGame(static_cast<int>(state.range(0)), captured);
    GoBoard board;
    board.SetTree(record.get());
    const int last = static_cast<int>(record->nodes.size()) - 1;
    const PlayPath path{{}, last};
    for (auto _ : state) {
        board.ReplayTo(path);
        board.BuildOverlay(record.get(), last, record->nodes.back().get());
        benchmark::DoNotOptimize(board.cells.data());
    }
    state.counters["captured"] = captured;
}
BENCHMARK(BM_ReplayAndOverlayToTheLastMove)->Arg(300)->Unit(benchmark::kMicrosecond);

// A seeded record of `count` nodes: sequences of 5 to 40 moves, each ending in 0 to 3 variations.
std::unique_ptr<GameTree> SeededRecordWithVariations(int count)
{
    auto record = std::make_unique<GameTree>();
    std::mt19937 random(2000);
    std::uniform_int_distribution<int> coordinate(0, 18), length(5, 40), forks(0, 3);
    std::vector<GameTree*> open{record.get()};
    int nodes = 0;
    bool black = true;
    while (nodes < count && !open.empty()) {
        GameTree* tree = open.front();
        open.erase(open.begin());
        for (int i = length(random); i > 0 && nodes < count; --i, ++nodes, black = !black)
            AddMoveNode(*tree, black, coordinate(random), coordinate(random));
        for (int i = forks(random) + (open.empty() ? 1 : 0); i > 0; --i) {
            auto child = std::make_unique<GameTree>();
            child->parent = tree;
            open.push_back(child.get());
            tree->children.push_back(std::move(child));
        }
    }
    // Variations opened but never reached hold nothing: drop them.
    for (GameTree* tree : open) {
        auto& siblings = tree->parent->children;
        std::erase_if(siblings, [tree](const auto& child) { return child.get() == tree; });
    }
    return record;
}

void BM_StepThroughEveryNode(benchmark::State& state)
{
    auto record = SeededRecordWithVariations(static_cast<int>(state.range(0)));
    std::vector<std::pair<GameTree*, int>> positions;
    std::vector<GameTree*> stack{record.get()};
    while (!stack.empty()) {
        GameTree* tree = stack.back();
        stack.pop_back();
        for (int i = 0; i < static_cast<int>(tree->nodes.size()); ++i)
            positions.emplace_back(tree, i);
        for (auto it = tree->children.rbegin(); it != tree->children.rend(); ++it)
            stack.push_back(it->get());
    }
    GoBoard board;
    board.SetTree(record.get());
    PlayPath path;
    for (auto _ : state) {
        for (const auto& [tree, index] : positions) {
            tree->GetPath(index, path);
            board.ReplayTo(path);
            board.BuildOverlay(tree, index, tree->nodes[static_cast<std::size_t>(index)].get());
        }
        benchmark::DoNotOptimize(board.cells.data());
    }
    state.counters["nodes"] = static_cast<double>(positions.size());
}
BENCHMARK(BM_StepThroughEveryNode)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
