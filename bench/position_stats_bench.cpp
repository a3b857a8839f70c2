// The professional libraries as staging builds them (GFP.dat, GFPStat.dat from the first 40 moves
// of every game), from the games of /usr/share/goban repeated up to about 100,000 games under new
// numbers. Repeated games add no positions but add their references to every statistics record,
// so the empty board's record grows with the number of games (about 900 KB at 100,000 games).
//
// Measured: FindWithSymmetry in GFP.dat, hit (a game position in a random orientation) and miss
// (one stone moved); ReadStat + CountResults of the empty board against the row table of all the
// games. Targets at 100,000 games: a lookup under 1 ms, the empty board's statistics under 10 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "study/data/library/game_library_staging.h"
#include "study/data/positions/position_library_builder.h"
#include "study/data/positions/position_store.h"
#include "study/data/record/gofile_row.h"
#include "study/data/record/sgf_game_record.h"

namespace {

// Games are read from the packaged folder only; no board-size check is made here, so any record
// that loads is used.
const char kGameFolder[] = "/usr/share/goban/";

// Two parallel vectors: entry i of resultTypes is the result type of records[i], since both are
// pushed together for each loaded file.
struct SourceGames {
    std::vector<CGameRecord> records;
    std::vector<int> resultTypes;
};

const SourceGames& Games()
{
    // Loaded once per process; folders and files that fail to load are skipped, so an empty folder
    // leaves both vectors empty.
    static const SourceGames games = [] {
        SourceGames loaded;
        for (const auto& entry : platform::ListFolder(kGameFolder)) {
            CGameRecord record;
            if (entry.isFolder || !LoadSgfGameRecord(kGameFolder + entry.name, record))
                continue;
            CGoFileRow row;
            GoFileRowOfRecord(record, row);
            loaded.resultTypes.push_back(row.ResultType);
            loaded.records.push_back(std::move(record));
        }
        return loaded;
    }();
    return games;
}

// Owns one built library: its temporary folder, the two open stores and the row table giving each
// game id its result type.
struct Built {
    std::string folder;
    CPositionStore gfp;
    CPositionStatStore gfpStat;
    CGoFileRowList rows;
    int games = 0;
    int positions = 0;
    int emptyBoardId = -1;

    // The stores are closed before their files are deleted, so the files are no longer held open;
    // this runs when the static cache in Build is destroyed at exit.
    ~Built()
    {
        gfp.Close();
        gfpStat.Close();
        for (const char* name : {"GFP.dat", "GFPStat.dat", "GLP.dat", "GLPStat.dat"})
            platform::DeleteFile(folder + name);
        std::error_code ignored;
        std::filesystem::remove(platform::NativePath(folder), ignored);
    }
};

// Libraries are cached by repeat count, so the three benchmarks share one build per count.
// operator[] leaves a null slot after a failure, so the next call tries the build again.
Built* Build(int repeats)
{
    static std::map<int, std::unique_ptr<Built>> built;
    auto& slot = built[repeats];
    if (slot)
        return slot.get();
    const SourceGames& games = Games();
    if (games.records.empty())
        return nullptr;
    auto library = std::make_unique<Built>();
    library->folder = platform::TempFolder() + "position_stats_bench_" + std::to_string(repeats) + "/";
    platform::CreateFolders(library->folder);

    CPositionLibraryBuilder builder;
    // Each source game is analysed once, then its moves are added once per repeat, so repeats cost
    // no new analysis.
    std::vector<GameLibraryMoves> analysed(games.records.size());
    for (std::size_t i = 0; i < games.records.size(); ++i)
        builder.AnalyseGame(games.records[i], analysed[i]);
    const int count = static_cast<int>(games.records.size());
    // Ids run from 1 to count * repeats, and the table is sized one more than that.
    library->rows.ResetSize(count * repeats + 1);
    for (int r = 0; r < repeats; ++r) {
        for (int i = 0; i < count; ++i) {
            // Repeat r gives game i the id r * count + i + 1; with 596 games, game 0 of repeat 2
            // gets 1193.
            const int id = r * count + i + 1;
            builder.AddMoves(id, analysed[static_cast<std::size_t>(i)]);
            auto row = std::make_unique<CGoFileRow>();
            row->ID = id;
            row->ResultType = static_cast<std::int16_t>(games.resultTypes[static_cast<std::size_t>(i)]);
            library->rows.PlaceById(row);
        }
    }
    library->games = count * repeats;
    library->positions = builder.WholePositionCount();
    if (!builder.WriteLibraries(library->folder) || !library->gfp.Open(library->folder + "GFP.dat", 0) ||
        !library->gfpStat.Open(library->folder + "GFPStat.dat", 0))
        return nullptr;
    // The empty board with black to move; its id stays -1 when no match is found, and
    // BM_EmptyBoardStatistics then skips.
    CPositionRecord empty;
    empty.side = 1;
    int transform = 0;
    if (library->gfp.FindWithSymmetry(empty, transform))
        library->emptyBoardId = empty.id;
    slot = std::move(library);
    return slot.get();
}

// Positions of the games' first 40 moves, each in a random orientation; with `miss` one stone is
// moved to an empty point, which keeps the bucket and leaves the library.
std::vector<CPositionRecord> Queries(const CPositionStore& store, bool miss)
{
    std::vector<CPositionRecord> queries;
    std::mt19937 random(77);
    for (const CGameRecord& record : Games().records) {
        std::vector<CGameNode*> line;
        record.Nodes.GetMainLine(line);
        // For the first node the query is the empty board; otherwise it is the previous node's
        // position, the one before this move.
        const CBoard start(19, 19);
        int played = 0;
        for (std::size_t i = 0; i < line.size() && played < 40; ++i) {
            const int colour = line[i]->Move.colour;
            // Nodes with neither a black nor a white move give no query and do not count toward
            // the 40.
            if (colour != 1 && colour != 2)
                continue;
            ++played;
            CPositionRecord position;
            position.board = i == 0 ? start : line[i - 1]->Position;
            position.side = static_cast<std::uint8_t>(colour);
            CPositionRecord query;
            // The orientation is one of 0 to 6, drawn from the fixed seed, so the query list is
            // the same on every run.
            if (!position.TransformInto(static_cast<int>(random() % 7), query))
                continue;
            std::vector<int> stones;
            if (miss) {
                if (query.board.GetStones(stones) == 0)
                    continue;
                const int from = stones[random() % stones.size()];
                int to = static_cast<int>(random() % 361);
                // Walks forward from a random point to the next empty one, wrapping from 360 back
                // to 0.
                while (query.board.GetPoint(to) != 0)
                    to = (to + 1) % 361;
                query.board.SetPoint(to, query.board.GetPoint(from));
                query.board.SetPoint(from, 0);
                // Searched on a copy, since the lookup writes into its argument. A moved position
                // that still matches the library is dropped, so every miss query really misses.
                CPositionRecord probe = query;
                int transform = 0;
                if (store.FindWithSymmetry(probe, transform))
                    continue;
            }
            queries.push_back(query);
        }
    }
    // Shuffled so that consecutive lookups do not follow one game's order.
    std::shuffle(queries.begin(), queries.end(), random);
    return queries;
}

template <bool Hit>
void BM_GfpLookup(benchmark::State& state)
{
    Built* library = Build(static_cast<int>(state.range(0)));
    if (!library) {
        state.SkipWithError("no games in /usr/share/goban or the libraries cannot be built");
        return;
    }
    const std::vector<CPositionRecord> queries = Queries(library->gfp, !Hit);
    std::size_t next = 0;
    std::int64_t wrong = 0;
    for (auto _ : state) {
        // Copied on each iteration because the lookup writes into the record, and the shared list
        // has to stay unchanged.
        CPositionRecord query = queries[next];
        next = (next + 1) % queries.size();
        int transform = 0;
        // Counts every answer that differs from the expected one, found for a hit and not found
        // for a miss; any such answer marks the run as failed.
        wrong += library->gfp.FindWithSymmetry(query, transform) != (Hit ? 1 : 0);
        benchmark::DoNotOptimize(query.id);
    }
    if (wrong)
        state.SkipWithError("a lookup gave the wrong answer");
    state.counters["games"] = library->games;
    state.counters["positions"] = library->positions;
}

void BM_FindWithSymmetryHit(benchmark::State& state)
{
    BM_GfpLookup<true>(state);
}
void BM_FindWithSymmetryMiss(benchmark::State& state)
{
    BM_GfpLookup<false>(state);
}

void BM_EmptyBoardStatistics(benchmark::State& state)
{
    Built* library = Build(static_cast<int>(state.range(0)));
    if (!library || library->emptyBoardId < 0) {
        state.SkipWithError("no games in /usr/share/goban or the libraries cannot be built");
        return;
    }
    int total = 0, wins = 0, losses = 0;
    for (auto _ : state) {
        CPositionStat stat;
        if (!library->gfpStat.ReadStat(library->emptyBoardId, stat)) {
            state.SkipWithError("the empty board has no statistics");
            return;
        }
        // The references counter reports the total from the last iteration.
        stat.CountResults(library->rows, 1, total, wins, losses);
        benchmark::DoNotOptimize(wins);
    }
    state.counters["games"] = library->games;
    state.counters["references"] = total;
}

// 596, 5,960, 29,800 and 100,128 games.
void GameCounts(benchmark::internal::Benchmark* b)
{
    for (int repeats : {1, 10, 50, 168})
        b->Arg(repeats);
    // The unit is set once here for every argument above.
    b->Unit(benchmark::kMicrosecond);
}

} // namespace

// Each benchmark is run at every repeat count from GameCounts.
BENCHMARK(BM_FindWithSymmetryHit)->Apply(GameCounts);
BENCHMARK(BM_FindWithSymmetryMiss)->Apply(GameCounts);
BENCHMARK(BM_EmptyBoardStatistics)->Apply(GameCounts);
