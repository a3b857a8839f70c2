// Replaying a game move by move with captures: the inner loop of every position rebuild.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "study/data/base/board_model.h"

namespace {

// A seeded game of legal moves (captures included) on an empty 19 x 19 board.
std::vector<CMove> SeededGame(int length)
{
    std::mt19937 random(250);
    CBoard board;
    std::vector<CMove> moves;
    std::vector<int> captured;
    int colour = 1;
    while (static_cast<int>(moves.size()) < length) {
        const CMove move(colour, std::uniform_int_distribution<int>(0, 360)(random));
        if (PlayMoveOnBoard(board, move, captured)) {
            moves.push_back(move);
            colour = 3 - colour;
        }
    }
    return moves;
}

void BM_ReplayGame(benchmark::State& state)
{
    const auto moves = SeededGame(static_cast<int>(state.range(0)));
    std::vector<int> captured;
    for (auto _ : state) {
        CBoard board;
        for (const CMove& move : moves)
            PlayMoveOnBoard(board, move, captured);
        benchmark::DoNotOptimize(board.points.data());
    }
}
BENCHMARK(BM_ReplayGame)->Arg(250)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace
