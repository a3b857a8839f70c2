// Memory a record takes once read, per byte of its file, and the time its tree takes to free.
//   - Valdrin: the generated study record (about 3 MB, branchy) and main line (bench/generated_records.h)
//     and the professional games of /usr/share/goban read as SGF. Target: 8 bytes a byte or less.
//     Freeing the study record: 0.3 of its read time or less (free_per_read).
//   - Helper: the same professional games read into game records (with every node's position).
//     Target: 20 bytes a byte or less.
// Memory is the heap in use (mallinfo2) after the read less before it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include "bench/generated_records.h"
#include "platform/file_system.h"
#include "study/data/record/sgf_game_record.h"
#include "viewer/model/sgf_reader.h"

namespace {

std::size_t HeapInUse()
{
    return mallinfo2().uordblks;
}

const std::vector<std::string>& PackagedTexts()
{
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> read;
        const std::string folder = "/usr/share/goban/";
        for (const auto& entry : platform::ListFolder(folder))
            if (!entry.isFolder && (entry.name.ends_with(".sgf") || entry.name.ends_with(".mgt")))
                if (auto bytes = platform::ReadWholeFile(folder + entry.name, 1 << 24))
                    read.push_back(std::move(*bytes));
        return read;
    }();
    return texts;
}

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Arguments: 0 study record, 1 main line, 2 the professional games.
void BM_ValdrinRecordMemory(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    std::vector<std::string> texts;
    if (kind == 0)
        texts.push_back(generated_records::StudyRecord(65001));
    else if (kind == 1)
        texts.push_back(generated_records::MainLine());
    else
        texts = PackagedTexts();
    std::size_t bytes = 0;
    for (const auto& text : texts)
        bytes += text.size();
    if (bytes == 0) {
        state.SkipWithError("no records");
        return;
    }
    const int saved = RecordCodePage;
    RecordCodePage = 65001;
    double memory = 0, read = 0, freed = 0;
    for (auto _ : state) {
        std::vector<std::unique_ptr<GameTree>> trees;
        const std::size_t before = HeapInUse();
        const auto start = std::chrono::steady_clock::now();
        for (const auto& text : texts) {
            trees.push_back(std::make_unique<GameTree>());
            trees.back()->ParseSgf(text, true);
            trees.back()->EnsureNodes();
        }
        const auto parsed = std::chrono::steady_clock::now();
        memory = static_cast<double>(HeapInUse() - before);
        trees.clear();
        const auto done = std::chrono::steady_clock::now();
        read += Seconds(parsed - start);
        freed += Seconds(done - parsed);
    }
    RecordCodePage = saved;
    state.counters["bytes_per_byte"] = memory / static_cast<double>(bytes);
    state.counters["free_per_read"] = read > 0 ? freed / read : 0;
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_ValdrinRecordMemory)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_HelperRecordMemory(benchmark::State& state)
{
    const auto& texts = PackagedTexts();
    std::size_t bytes = 0;
    for (const auto& text : texts)
        bytes += text.size();
    if (bytes == 0) {
        state.SkipWithError("no records in /usr/share/goban");
        return;
    }
    double memory = 0;
    for (auto _ : state) {
        std::vector<CGameRecord> records(texts.size());
        CSgfFile file;
        const std::size_t before = HeapInUse();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            auto root = file.ReadFromBytes(texts[i]);
            if (root)
                GameRecordFromSgfTree(*root, records[i]);
        }
        memory = static_cast<double>(HeapInUse() - before);
    }
    state.counters["bytes_per_byte"] = memory / static_cast<double>(bytes);
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_HelperRecordMemory)->Unit(benchmark::kMillisecond);

} // namespace
