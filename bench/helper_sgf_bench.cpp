// The Helper's SGF reading: CSgfFile::Read throughput on the professional games of Debian's
// goban-original-games (target: 20 MB/s or more) and LoadSgfGameRecord in games per second; then
// reading, writing and freeing a 100,000-deep nesting and a 200,000-node line (target: 2 s each).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "study/data/record/sgf_game_record.h"
#include "study/data/record/sgf_text_tree.h"

namespace {

constexpr const char* kRecordFolder = "/usr/share/goban/";

// Keeps only plain files ending in .sgf or .mgt. The folder constant ends in '/', so the name is
// simply appended to it.
std::vector<std::string> RecordPaths()
{
    std::vector<std::string> paths;
    for (const platform::FolderEntry& entry : platform::ListFolder(kRecordFolder)) {
        const std::string& name = entry.name;
        if (!entry.isFolder && (name.ends_with(".sgf") || name.ends_with(".mgt")))
            paths.push_back(kRecordFolder + name);
    }
    return paths;
}

std::uint64_t TotalBytes(const std::vector<std::string>& paths)
{
    std::uint64_t total = 0;
    // A file whose size cannot be read counts as 0 bytes, so the rate comes out low rather than
    // failing.
    for (const std::string& path : paths)
        total += platform::FileSize(path).value_or(0);
    return total;
}

void BM_SgfFileRead(benchmark::State& state)
{
    const std::vector<std::string> paths = RecordPaths();
    if (paths.empty()) {
        state.SkipWithError("no records in /usr/share/goban (goban-original-games)");
        return;
    }
    CSgfFile file;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            auto root = file.Read(path);
            // No break follows, so the rest of this pass still reads the other files.
            if (!root)
                state.SkipWithError(("cannot read " + path).c_str());
            benchmark::DoNotOptimize(root.get());
        }
    }
    // Each iteration reads every file once, so the bytes are iterations times the sum of the file
    // sizes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(paths)));
}
BENCHMARK(BM_SgfFileRead)->Unit(benchmark::kMillisecond);

void BM_LoadSgfGameRecord(benchmark::State& state)
{
    const std::vector<std::string> paths = RecordPaths();
    if (paths.empty()) {
        state.SkipWithError("no records in /usr/share/goban (goban-original-games)");
        return;
    }
    // One record is reused, and each load refills it.
    CGameRecord record;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            if (!LoadSgfGameRecord(path, record))
                state.SkipWithError(("cannot load " + path).c_str());
            benchmark::DoNotOptimize(record.Nodes.Count());
        }
    }
    // kIsRate divides the count by the elapsed time, which turns games loaded into games per
    // second.
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * paths.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LoadSgfGameRecord)->Unit(benchmark::kMillisecond);

// Each level opens a tree inside the one before it, so depth 2 gives "(;C[x](;C[x]))": 7 bytes a
// level, 700,000 for 100,000 levels.
std::string NestedText(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "(;C[x]";
    text.append(static_cast<std::size_t>(depth), ')');
    return text;
}

// Move i is at column i % 19 and row i / 19 % 19, so move 20 is ";B[bb]" and the points repeat
// every 361 moves; each move takes 6 bytes.
std::string LineText(int length)
{
    std::string text = "(";
    for (int i = 0; i < length; ++i) {
        text += i % 2 ? ";W[" : ";B[";
        text += static_cast<char>('a' + i % 19);
        text += static_cast<char>('a' + i / 19 % 19);
        text += ']';
    }
    return text + ")";
}

// Read, write and free.
void ReadWriteFree(benchmark::State& state, const std::string& text)
{
    CSgfFile file;
    for (auto _ : state) {
        auto root = file.ReadFromBytes(text);
        if (!root)
            state.SkipWithError("cannot read");
        // Writing back is timed, and taking the size keeps it from being optimised away. The tree
        // is freed when root goes out of scope at the end of the iteration, so the free is timed
        // as well.
        benchmark::DoNotOptimize(CSgfFile::TreesToText({root.get()}).size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void BM_SgfDeepNesting(benchmark::State& state)
{
    ReadWriteFree(state, NestedText(100'000));
}
BENCHMARK(BM_SgfDeepNesting)->Unit(benchmark::kMillisecond);

void BM_SgfLongLine(benchmark::State& state)
{
    ReadWriteFree(state, LineText(200'000));
}
BENCHMARK(BM_SgfLongLine)->Unit(benchmark::kMillisecond);

// The same through the game record, both ways.
void RecordRoundTrip(benchmark::State& state, const std::string& text)
{
    CSgfFile file;
    CGameRecord record;
    for (auto _ : state) {
        auto root = file.ReadFromBytes(text);
        if (!root || !GameRecordFromSgfTree(*root, record))
            state.SkipWithError("cannot read");
        // Assigning the rebuilt tree to root frees the parsed one inside the timed loop.
        root = SgfTreeFromGameRecord(record);
        benchmark::DoNotOptimize(CSgfFile::TreesToText({root.get()}).size());
    }
}

void BM_SgfRecordDeepNesting(benchmark::State& state)
{
    RecordRoundTrip(state, NestedText(100'000));
}
BENCHMARK(BM_SgfRecordDeepNesting)->Unit(benchmark::kMillisecond);

void BM_SgfRecordLongLine(benchmark::State& state)
{
    RecordRoundTrip(state, LineText(200'000));
}
BENCHMARK(BM_SgfRecordLongLine)->Unit(benchmark::kMillisecond);

} // namespace
