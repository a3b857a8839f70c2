// The pattern statistics dialog's search over the staged library (scripts/stage imports the
// packaged professional games), the game list repeated up to 20,000 games, next to LoadSgg alone
// on the same files. Each reports games per second (items_per_second). The aim: the search within
// twice the load time, so comparing costs less than loading.
//   - the empty board: every game matches at its first node, one orientation;
//   - a position after 30 moves of the first game: almost no game matches, all eight orientations
//     are compared at every node;
//   - the 7 x 7 corner of that game after 12 moves under a mask: all eight orientations, masked.
#include <benchmark/benchmark.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "study/data/library/game_library.h"
#include "study/data/record/game_record.h"
#include "study/shell/logic/pattern_stat_search.h"

namespace {

constexpr int kStagedGames = 596;

std::string StageRoot()
{
    return (std::filesystem::path(__FILE__).parent_path() / ".." / "build" / "stage").lexically_normal().string() + "/";
}

CGameLibrary& Library()
{
    static CGameLibrary library;
    static const bool rooted = [] {
        library.SetDataRoot(StageRoot());
        return true;
    }();
    (void)rooted;
    return library;
}

std::vector<int> Ids(int games)
{
    std::vector<int> ids;
    for (int i = 0; i < games; ++i)
        ids.push_back(1 + i % kStagedGames);
    return ids;
}

// The main line position of game 1 after `moves` moves; invalid when it cannot be read.
CBoard PositionOfFirstGame(int moves)
{
    CGameRecord record;
    std::vector<CGameNode*> line;
    if (Library().ReadGame(1, record) == 1)
        record.Nodes.GetMainLine(line);
    if (static_cast<int>(line.size()) <= moves) {
        CBoard none;
        none.Free();
        return none;
    }
    return line[static_cast<std::size_t>(moves)]->Position;
}

bool Staged(benchmark::State& state)
{
    CGameRecord record;
    if (Library().ReadGame(1, record) == 1)
        return true;
    state.SkipWithError("scripts/stage lays out the library under build/stage");
    return false;
}

void Search(benchmark::State& state, const PatternQuery& query)
{
    if (!Staged(state))
        return;
    const std::vector<int> ids = Ids(static_cast<int>(state.range(0)));
    const std::atomic<int> running{1};
    int references = 0;
    for (auto _ : state) {
        PatternSearchState shared;
        references = SearchPatternGames(ids, query, Library(), shared, running);
        benchmark::DoNotOptimize(shared.results.candidates.size());
    }
    state.counters["references"] = references;
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ids.size()));
}

void BM_LoadSggAlone(benchmark::State& state)
{
    if (!Staged(state))
        return;
    const std::vector<int> ids = Ids(static_cast<int>(state.range(0)));
    std::vector<std::string> paths;
    for (int id : ids) {
        std::string path;
        Library().GameFilePath(id, path);
        paths.push_back(path);
    }
    CGameRecord record;
    for (auto _ : state) {
        for (const std::string& path : paths)
            benchmark::DoNotOptimize(record.LoadSgg(path));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(ids.size()));
}

void BM_SearchEmptyBoard(benchmark::State& state)
{
    PatternQuery query;
    query.pattern = CBoard(19, 19);
    query.side = 1;
    Search(state, query);
}

void BM_SearchMiddleGamePosition(benchmark::State& state)
{
    PatternQuery query;
    query.pattern = PositionOfFirstGame(30);
    query.side = 1;
    Search(state, query);
}

void BM_SearchMaskedCorner(benchmark::State& state)
{
    PatternQuery query;
    query.pattern = PositionOfFirstGame(12);
    query.side = 1;
    query.useMask = true;
    query.mask = CBoard(19, 19);
    for (int x = 12; x < 19; ++x)
        for (int y = 0; y < 7; ++y)
            query.mask.SetPoint(x + y * 19, 1);
    Search(state, query);
}

} // namespace

BENCHMARK(BM_LoadSggAlone)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchEmptyBoard)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMiddleGamePosition)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchMaskedCorner)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);
