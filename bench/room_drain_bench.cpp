// The Helper's room during a game: timer 2 draining the queued events into the record.
// Target: DrainEvents with 1,000 queued events (moves, and a new game where a random game ended), while an engine
// thread keeps queueing; the engine thread never waits longer than 1 ms for the event lock ("max_lock_wait_us"),
// however long the handling takes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "study/room/room_test_fakes.h"

namespace {

// 1,000 legal moves of random games on 19 x 19 (captures included); a pass (-1) where a game ended
// because the side to move had no legal point, and a new game began.
std::vector<CMove> RandomGames()
{
    std::vector<CMove> moves;
    CBoard board(19, 19);
    std::mt19937 random(5);
    int colour = 1;
    while (moves.size() < 1000) {
        const int start = static_cast<int>(random() % 361);
        bool played = false;
        for (int i = 0; i < 361 && !played; ++i) {
            const int p = (start + i) % 361;
            if (board.GetPoint(p) != 0)
                continue;
            CBoard after = board;
            std::vector<int> captured;
            if (!PlayMoveOnBoard(after, CMove(colour, p), captured))
                continue;
            board = after;
            moves.emplace_back(colour, p);
            played = true;
        }
        if (!played) {
            moves.emplace_back(colour, -1);
            board = CBoard(19, 19);
            colour = 1;
            continue;
        }
        colour = colour == 1 ? 2 : 1;
    }
    return moves;
}

void BM_DrainThousandMoves(benchmark::State& state)
{
    room_test::TestRoom room;
    const std::vector<CMove> moves = RandomGames();
    RuleSettings rules;
    rules.boardSize = 19;
    double maxWaitUs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        room.core.StartPlayRecord(rules);
        for (const CMove& move : moves) {
            if (move.pos < 0)
                room.core.QueueNewGame(rules);
            else
                room.core.QueueMove(move);
        }
        std::atomic<bool> draining{true};
        double threadMax = 0;
        std::thread engine([&] {
            while (draining) {
                const auto before = std::chrono::steady_clock::now();
                room.core.QueueMoveRequest(1);
                const auto waited = std::chrono::steady_clock::now() - before;
                threadMax = std::max(threadMax, std::chrono::duration<double, std::micro>(waited).count());
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        state.ResumeTiming();
        room.core.DrainEvents();
        state.PauseTiming();
        draining = false;
        engine.join();
        room.core.DrainEvents();
        maxWaitUs = std::max(maxWaitUs, threadMax);
        state.ResumeTiming();
    }
    state.counters["max_lock_wait_us"] = maxWaitUs;
    state.counters["events"] = static_cast<double>(moves.size());
}
BENCHMARK(BM_DrainThousandMoves)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
