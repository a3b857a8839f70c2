// Loading an SGG record with its positions rebuilt: the pattern statistics loads every game of
// the library this way. 216 moves is the average length of the professional games.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "study/data/record/game_record.h"

namespace {

// Builds a fixed record of legal moves and times loading it as SGG, once from a file and once from
// a memory image. SeededRecord plays random points for alternating colours on a board, keeps only
// the moves PlayMoveOnBoard accepts, and chains each new node to the one added before it as a
// single line under the root. BM_LoadSggFromFile saves that record once, loads it on every
// iteration and deletes the file at the end. BM_ReadSggFromMemory writes it into a buffer sized by
// GetSggSize and reads it back through a fresh reader on each iteration.
CGameRecord SeededRecord(int moves)
{
    CGameRecord record;
    record.Info.Black = "Black";
    record.Info.White = "White";
    record.Info.Event = "Event";
    record.Info.Komi = 6.5;
    auto root = std::make_unique<CGameNode>();
    record.Nodes.Add(root);
    // A fixed seed gives the same moves on every run, so both benchmarks time the same record.
    std::mt19937 random(216);
    CBoard board;
    std::vector<int> captured;
    int colour = 1;
    int parent = 0;
    // parent counts the accepted moves, so each node's ParentId is the count of moves before it;
    // an argument of 216 adds 216 nodes after the root.
    while (parent < moves) {
        const CMove move(colour, std::uniform_int_distribution<int>(0, 360)(random));
        // A refused point is drawn again without flipping the colour or counting a move.
        if (!PlayMoveOnBoard(board, move, captured))
            continue;
        auto node = std::make_unique<CGameNode>();
        node->ParentId = parent;
        node->Move = move;
        record.Nodes.Add(node);
        ++parent;
        // 3 - colour turns 1 into 2 and 2 into 1.
        colour = 3 - colour;
    }
    return record;
}

void BM_LoadSggFromFile(benchmark::State& state)
{
    const std::string path = platform::TempFolder() + "sgg_load_bench.sgg";
    if (!SeededRecord(static_cast<int>(state.range(0))).SaveSgg(path)) {
        state.SkipWithError("cannot save the record");
        return;
    }
    // One record is loaded over and over, so every pass after the first loads into a record that
    // already holds data.
    CGameRecord record;
    for (auto _ : state) {
        // A failed load marks the run as failed, but the loop still goes on.
        if (!record.LoadSgg(path))
            state.SkipWithError("cannot load the record");
        benchmark::DoNotOptimize(record.Nodes.Count());
    }
    platform::DeleteFile(path);
}
BENCHMARK(BM_LoadSggFromFile)->Arg(216)->Unit(benchmark::kMicrosecond);

void BM_ReadSggFromMemory(benchmark::State& state)
{
    const CGameRecord source = SeededRecord(static_cast<int>(state.range(0)));
    std::vector<std::uint8_t> image(static_cast<std::size_t>(source.GetSggSize()));
    CMemWriter writer;
    writer.Attach(image.data(), static_cast<int>(image.size()));
    if (!source.WriteSggToMemory(writer, 0)) {
        state.SkipWithError("cannot write the record");
        return;
    }
    CGameRecord record;
    for (auto _ : state) {
        CMemReader reader;
        // The reader is attached again on each pass, so every read starts from the first byte of
        // the image.
        reader.Attach(image.data(), static_cast<int>(image.size()));
        if (!record.ReadSggFromMemory(reader, 0))
            state.SkipWithError("cannot read the record");
        benchmark::DoNotOptimize(record.Nodes.Count());
    }
}
BENCHMARK(BM_ReadSggFromMemory)->Arg(216)->Unit(benchmark::kMicrosecond);

} // namespace
