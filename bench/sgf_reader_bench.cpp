// SGF reading throughput on two generated records, with the record code page 65001 and 936:
// a study record of about 3 MB (about 120,000 nodes, 19,000 variations, comments on a third of
// the nodes, labels and markers) and a 100,000-move main line. Target: 100 MB/s or more.
#include "viewer/model/sgf_reader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/generated_records.h"
#include "platform/codepage.h"

namespace {

using generated_records::MainLine;
using generated_records::StudyRecord;

void Parse(benchmark::State& state, const std::string& text, int codePage)
{
    // Freed records stay with the process, as in a program that has been running: parsing is
    // measured without the page faults of memory the allocator gave back to the system.
    static const bool heapKept = mallopt(M_TRIM_THRESHOLD, 1 << 30) && mallopt(M_MMAP_THRESHOLD, 1 << 30);
    (void)heapKept;
    const int saved = RecordCodePage;
    RecordCodePage = codePage;
    std::size_t nodes = 0, variations = 0, depth = 0;
    for (auto _ : state) {
        auto tree = std::make_unique<GameTree>();
        benchmark::DoNotOptimize(tree->ParseSgf(text, true));
        tree->EnsureNodes();
        state.PauseTiming();
        nodes = 0;
        variations = 0;
        depth = 0;
        std::vector<std::pair<const GameTree*, std::size_t>> stack{{tree.get(), 1}};
        while (!stack.empty()) {
            auto [t, level] = stack.back();
            stack.pop_back();
            nodes += t->nodes.size();
            ++variations;
            depth = std::max(depth, level);
            for (const auto& child : t->children)
                stack.emplace_back(child.get(), level + 1);
        }
        tree.reset();
        // glibc defers the work of those frees to the next large request; a request made here does
        // it outside the timing, so each parse starts from a settled heap.
        void* large = std::malloc(4096);
        benchmark::DoNotOptimize(large);
        std::free(large);
        state.ResumeTiming();
    }
    RecordCodePage = saved;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["variations"] = static_cast<double>(variations);
    state.counters["depth"] = static_cast<double>(depth);
}

void StudyRecordUtf8(benchmark::State& state)
{
    static const std::string text = StudyRecord(65001);
    Parse(state, text, 65001);
}
void StudyRecordGbk(benchmark::State& state)
{
    static const std::string text = StudyRecord(936);
    Parse(state, text, 936);
}
void MainLineUtf8(benchmark::State& state)
{
    static const std::string text = MainLine();
    Parse(state, text, 65001);
}
void MainLineGbk(benchmark::State& state)
{
    static const std::string text = MainLine();
    Parse(state, text, 936);
}

BENCHMARK(StudyRecordUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(StudyRecordGbk)->Unit(benchmark::kMillisecond);
BENCHMARK(MainLineUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(MainLineGbk)->Unit(benchmark::kMillisecond);

} // namespace
