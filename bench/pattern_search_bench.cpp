// The pattern statistics search over generated libraries (bench/large_library.h): a 7 x 7 corner
// under all eight orientations, and a whole-board position. The plain search loads every game
// from its SGG image and compares every node (measured on the first 1,000 games; the per-game
// time gives the whole library's); the engine replays the games from the move cache on 2 worker
// threads. Target: under 1 s at 100,000 games, with the plain search's results (checked on the
// first 1,000 games). BM_EngineCheckingFiles also stats every game's file, as the Helper does to
// tell a game saved since staging.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/large_library.h"
#include "platform/file_system.h"
#include "study/data/positions/game_move_cache.h"
#include "study/data/positions/pattern_search.h"

namespace {

constexpr std::uint32_t kSeed = 2024;
constexpr int kPlainGames = 1000;

std::string Folder()
{
    static const std::string folder = [] {
        const std::string made = platform::TempFolder() + "pattern_search_bench/";
        platform::CreateFolders(made);
        return made;
    }();
    return folder;
}

struct Cleanup {
    ~Cleanup()
    {
        std::error_code ignored;
        std::filesystem::remove_all(platform::NativePath(Folder()), ignored);
    }
} cleanup;

// The move cache of the first `games` games, made once per run.
const CGameMoveCache* Cache(int games)
{
    static std::map<int, std::unique_ptr<CGameMoveCache>> made;
    auto& slot = made[games];
    if (slot)
        return slot.get();
    const std::string path = Folder() + "moves_" + std::to_string(games) + ".cache";
    CGameMoveCacheWriter writer;
    if (!writer.Open(path))
        return nullptr;
    CGameRecord record;
    for (int i = 0; i < games; ++i) {
        if (!large_library::MakeGame(kSeed, i, record) || !writer.AddGame(i + 1, {std::uint64_t(i), 0}, record))
            return nullptr;
    }
    if (!writer.Commit())
        return nullptr;
    slot = std::make_unique<CGameMoveCache>();
    if (!slot->Open(path))
        return nullptr;
    return slot.get();
}

// SGG images of the first games, for the plain search.
const std::vector<std::string>& Images()
{
    static const std::vector<std::string> images = [] {
        std::vector<std::string> made;
        CGameRecord record;
        for (int i = 0; i < kPlainGames && large_library::MakeGame(kSeed, i, record); ++i) {
            std::string image(static_cast<std::size_t>(record.GetSggSize()), '\0');
            CMemWriter writer;
            writer.Attach(image.data(), static_cast<int>(image.size()));
            record.WriteSggToMemory(writer, 0);
            made.push_back(std::move(image));
        }
        return made;
    }();
    return images;
}

bool LoadImage(int id, CGameRecord& record)
{
    const auto& images = Images();
    if (id < 1 || id > static_cast<int>(images.size()))
        return false;
    CMemReader reader;
    reader.Attach(images[static_cast<std::size_t>(id - 1)].data(), static_cast<int>(images[id - 1].size()));
    return record.ReadSggFromMemory(reader, 0);
}

// 0: the 7 x 7 corner of generated game 0 after 5 moves that holds the most stones, the next
// move's colour to play; 1: the whole board after 6 moves of game 0.
PatternQuery Query(int kind)
{
    CGameRecord record;
    large_library::MakeGame(kSeed, 0, record);
    std::vector<CGameNode*> line;
    record.Nodes.GetMainLine(line);
    const std::size_t at = kind == 0 ? 5 : 6;
    PatternQuery query;
    query.pattern = line[at]->Position;
    query.side = 3 - line[at]->Move.colour;
    if (kind != 0)
        return query;
    int best = -1;
    for (int corner = 0; corner < 4; ++corner) {
        CBoard mask(19, 19);
        int stones = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 7; ++x) {
                const int pos = (corner % 2 ? 12 + x : x) + (corner / 2 ? 12 + y : y) * 19;
                mask.SetPoint(pos, 1);
                stones += query.pattern.GetPoint(pos) != 0;
            }
        if (stones > best) {
            best = stones;
            query.mask = mask;
        }
    }
    query.useMask = true;
    return query;
}

std::vector<int> Ids(int games)
{
    std::vector<int> ids(static_cast<std::size_t>(games));
    for (int i = 0; i < games; ++i)
        ids[static_cast<std::size_t>(i)] = i + 1;
    return ids;
}

int References(const CPatternResults& results)
{
    int count = 0;
    for (const auto& candidate : results.Candidates())
        count += static_cast<int>(candidate->games.size());
    return count;
}

bool SameResults(const CPatternResults& a, const CPatternResults& b)
{
    if (a.Candidates().size() != b.Candidates().size())
        return false;
    for (std::size_t i = 0; i < a.Candidates().size(); ++i) {
        const auto& x = *a.Candidates()[i];
        const auto& y = *b.Candidates()[i];
        if (x.move != y.move || x.games.size() != y.games.size())
            return false;
        for (std::size_t g = 0; g < x.games.size(); ++g)
            if (x.games[g].gameId != y.games[g].gameId || x.games[g].nodeId != y.games[g].nodeId ||
                x.games[g].flag != y.games[g].flag)
                return false;
    }
    return true;
}

// Arguments: pattern kind.
void BM_PlainSearch(benchmark::State& state)
{
    const PatternQuery query = Query(static_cast<int>(state.range(0)));
    const std::vector<int> ids = Ids(static_cast<int>(Images().size()));
    CPatternResults results;
    for (auto _ : state) {
        results.Clear();
        PlainPatternSearch(query, ids, LoadImage, results);
    }
    state.counters["games"] = static_cast<double>(ids.size());
    state.counters["references"] = References(results);
    // Seconds per game.
    state.counters["per_game"] =
        benchmark::Counter(static_cast<double>(ids.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Arguments: games, pattern kind.
void EngineSearch(benchmark::State& state, bool checkFiles)
{
    const int games = static_cast<int>(state.range(0));
    const CGameMoveCache* cache = Cache(games);
    if (!cache || Images().empty()) {
        state.SkipWithError("no games in /usr/share/goban or the cache cannot be written");
        return;
    }
    const PatternQuery query = Query(static_cast<int>(state.range(1)));
    CPatternSearchEngine::Options options;
    options.threads = 2;
    options.cache = cache;
    options.load = LoadImage;
    std::string files;
    if (checkFiles) {
        // One empty file a game, 1,000 to a folder, as the game library lays them out.
        files = Folder() + "files_" + std::to_string(games) + "/";
        for (int i = 0; i < games; ++i) {
            const std::string folder = files + std::to_string(i / 1000) + "/";
            if (i % 1000 == 0)
                platform::CreateFolders(folder);
            std::FILE* file = std::fopen((folder + std::to_string(i)).c_str(), "w");
            if (file)
                std::fclose(file);
        }
        options.stampOf = [&files](int id) -> std::optional<platform::FileStamp> {
            const auto stamp =
                platform::GetFileStamp(files + std::to_string((id - 1) / 1000) + "/" + std::to_string(id - 1));
            if (!stamp)
                return std::nullopt;
            return platform::FileStamp{static_cast<std::uint64_t>(id - 1), 0}; // as the cache was stamped
        };
    }

    // The engine's results on the games the plain search covers are the plain search's.
    const std::vector<int> subset = Ids(std::min<int>(games, static_cast<int>(Images().size())));
    CPatternResults plain, fast;
    PlainPatternSearch(query, subset, LoadImage, plain);
    CPatternSearchEngine::Search(query, subset, options, fast);
    if (!SameResults(plain, fast)) {
        state.SkipWithError("the engine's results differ from the plain search's");
        return;
    }

    const std::vector<int> ids = Ids(games);
    CPatternResults results;
    CPatternSearchEngine::Counts counts;
    for (auto _ : state) {
        results.Clear();
        counts = CPatternSearchEngine::Search(query, ids, options, results);
    }
    if (counts.fromCache != games)
        state.SkipWithError("games were not read from the cache");
    state.counters["references"] = References(results);
    state.counters["candidates"] = static_cast<double>(results.Candidates().size());
    if (!files.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(platform::NativePath(files), ignored);
    }
}

void BM_EngineSearch(benchmark::State& state)
{
    EngineSearch(state, false);
}
void BM_EngineCheckingFiles(benchmark::State& state)
{
    EngineSearch(state, true);
}
BENCHMARK(BM_EngineSearch)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineCheckingFiles)->Args({100000, 0})->Unit(benchmark::kMillisecond);

} // namespace
