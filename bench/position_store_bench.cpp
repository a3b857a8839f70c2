// Whole-board position lookups in a library built from the positions of the first 10 moves (and
// the starting position) of the professional games in /usr/share/goban, stored N times over
// without de-duplication. At N = 150 the file holds about 983,000 positions, near the 1,000,000-id
// cap, and each bucket about 89,000 entries: roughly what 100,000 games give.
//
// FindWithSymmetry (one bucket read, eight keys, one scan) is measured beside the eight separate
// exact searches of the plain algorithm. Target: a miss at N = 150 in 0.1 ms or less, warm.
// Also: creating an empty position file of 1,000,724 slots (target: under 0.5 s).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "study/data/positions/position_store.h"
#include "study/data/record/sgf_game_record.h"

namespace {

const char kGameFolder[] = "/usr/share/goban/";

// The starting position and the positions after each of the first 10 main-line moves, with the
// side to move (the colour of the next move).
const std::vector<CPositionRecord>& OpeningPositions()
{
    static const std::vector<CPositionRecord> positions = [] {
        std::vector<CPositionRecord> found;
        for (const auto& entry : platform::ListFolder(kGameFolder)) {
            CGameRecord record;
            if (entry.isFolder || !LoadSgfGameRecord(kGameFolder + entry.name, record))
                continue;
            std::vector<CGameNode*> line;
            record.Nodes.GetMainLine(line);
            for (std::size_t i = 0; i < line.size() && i <= 10; ++i) {
                CPositionRecord position;
                if (!position.board.Assign(line[i]->Position) || position.board.width != 19 ||
                    position.board.height != 19)
                    break;
                int side = 1;
                if (i + 1 < line.size() && line[i + 1]->Move.IsValid())
                    side = line[i + 1]->Move.colour;
                else if (line[i]->Move.IsValid())
                    side = 3 - line[i]->Move.colour;
                position.side = static_cast<std::uint8_t>(side);
                found.push_back(position);
            }
        }
        return found;
    }();
    return positions;
}

// One library file per N, built once per run through WriteRecord and one WriteBucket per bucket
// (inserting one by one would rewrite a bucket of up to 89,000 entries each time).
struct Library {
    std::string path;
    CPositionStore store;
    double averageBucket = 0;
    int positions = 0;

    ~Library()
    {
        store.Close();
        platform::DeleteFile(path);
    }
};

Library* BuildLibrary(int copies)
{
    static std::map<int, std::unique_ptr<Library>> built;
    auto& slot = built[copies];
    if (slot)
        return slot.get();
    const auto& positions = OpeningPositions();
    if (positions.empty())
        return nullptr;
    auto library = std::make_unique<Library>();
    library->path = platform::TempFolder() + "position_store_bench_" + std::to_string(copies) + ".dat";
    if (!library->store.Create(library->path, CPositionStore::kSlotCount))
        return nullptr;
    std::map<int, CPositionBucket> buckets;
    int id = 0;
    for (int copy = 0; copy < copies; ++copy) {
        for (CPositionRecord record : positions) {
            if (id >= CPositionStore::kRecordSlots)
                break;
            record.id = id++;
            RecordSlot written;
            if (!library->store.WriteRecord(record, written))
                return nullptr;
            auto& bucket = buckets[record.BucketNumber()];
            bucket.number = record.BucketNumber();
            bucket.entries.push_back({record.GetPositionKey(), record.id, written});
        }
    }
    for (const auto& [number, bucket] : buckets) {
        RecordSlot written;
        if (!library->store.WriteBucket(bucket, written))
            return nullptr;
    }
    library->positions = id;
    library->averageBucket = buckets.empty() ? 0 : static_cast<double>(id) / static_cast<double>(buckets.size());
    slot = std::move(library);
    return slot.get();
}

// Library positions in random orientations: every one is found.
std::vector<CPositionRecord> HitQueries()
{
    std::vector<CPositionRecord> queries;
    std::mt19937 random(121);
    for (const auto& position : OpeningPositions()) {
        CPositionRecord query;
        if (position.TransformInto(static_cast<int>(random() % 7), query))
            queries.push_back(query);
    }
    std::shuffle(queries.begin(), queries.end(), random);
    return queries;
}

// Library positions with one stone moved to an empty point: same bucket, not in the library.
std::vector<CPositionRecord> MissQueries(const CPositionStore& store)
{
    std::vector<CPositionRecord> queries;
    std::mt19937 random(123);
    for (const auto& position : OpeningPositions()) {
        std::vector<int> stones;
        if (position.board.GetStones(stones) == 0)
            continue;
        CPositionRecord query = position;
        const int from = stones[random() % stones.size()];
        int to = static_cast<int>(random() % 361);
        while (query.board.GetPoint(to) != 0)
            to = (to + 1) % 361;
        query.board.SetPoint(to, query.board.GetPoint(from));
        query.board.SetPoint(from, 0);
        int transform = 0;
        CPositionRecord probe = query;
        if (!store.FindWithSymmetry(probe, transform))
            queries.push_back(query);
    }
    std::shuffle(queries.begin(), queries.end(), random);
    return queries;
}

// The plain algorithm: the identity, then types 0..6, each an exact search of its own.
int EightExactSearches(const CPositionStore& store, CPositionRecord& query, int& transform)
{
    transform = -1;
    if (store.FindExact(query))
        return 1;
    for (int type = 0; type < 7; ++type) {
        CPositionRecord turned;
        if (query.TransformInto(type, turned) && store.FindExact(turned)) {
            query.side = turned.side;
            query.id = turned.id;
            transform = type;
            return 1;
        }
    }
    return 0;
}

template <bool Hits, bool Baseline>
void BM_Lookup(benchmark::State& state)
{
    Library* library = BuildLibrary(static_cast<int>(state.range(0)));
    if (!library) {
        state.SkipWithError("no games in /usr/share/goban or the library cannot be built");
        return;
    }
    const std::vector<CPositionRecord> queries = Hits ? HitQueries() : MissQueries(library->store);
    if (queries.empty()) {
        state.SkipWithError("no queries");
        return;
    }
    std::size_t next = 0;
    std::int64_t wrong = 0;
    for (auto _ : state) {
        CPositionRecord query = queries[next];
        next = (next + 1) % queries.size();
        int transform = 0;
        const int found = Baseline ? EightExactSearches(library->store, query, transform)
                                   : library->store.FindWithSymmetry(query, transform);
        wrong += found != (Hits ? 1 : 0);
        benchmark::DoNotOptimize(query.id);
    }
    if (wrong)
        state.SkipWithError("a lookup gave the wrong answer");
    state.SetItemsProcessed(state.iterations());
    state.counters["positions"] = library->positions;
    state.counters["bucket_entries"] = library->averageBucket;
}

void BM_FindWithSymmetryHit(benchmark::State& state)
{
    BM_Lookup<true, false>(state);
}
void BM_FindWithSymmetryMiss(benchmark::State& state)
{
    BM_Lookup<false, false>(state);
}
void BM_EightFindExactHit(benchmark::State& state)
{
    BM_Lookup<true, true>(state);
}
void BM_EightFindExactMiss(benchmark::State& state)
{
    BM_Lookup<false, true>(state);
}

BENCHMARK(BM_FindWithSymmetryHit)->Arg(1)->Arg(10)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FindWithSymmetryMiss)->Arg(1)->Arg(10)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EightFindExactHit)->Arg(1)->Arg(10)->Arg(150)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EightFindExactMiss)->Arg(1)->Arg(10)->Arg(150)->Unit(benchmark::kMicrosecond);

void BM_CreatePositionFile(benchmark::State& state)
{
    const std::string path = platform::TempFolder() + "position_store_bench_create.dat";
    for (auto _ : state) {
        CRecordStore store;
        if (!store.Create(path, CPositionStore::kSlotCount))
            state.SkipWithError("cannot create the file");
    }
    platform::DeleteFile(path);
}
BENCHMARK(BM_CreatePositionFile)->Unit(benchmark::kMillisecond);

} // namespace
