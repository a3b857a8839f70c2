// SGF writing throughput: the generated study record (about 3 MB) and the 100,000-move main line,
// written to bytes with the record code page 65001 and 936. Target: 100 MB/s or more.
#include "viewer/model/sgf_writer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/generated_records.h"
#include "viewer/model/record_file.h"

namespace {

void Write(benchmark::State& state, const std::string& text, int codePage)
{
    const int saved = RecordCodePage;
    RecordCodePage = codePage;
    GameTree tree;
    tree.ParseText(RECORD_SGF, text, true);
    std::string bytes;
    WriteSgf(tree, bytes); // the first write sorts the nodes; every later one writes the same
    for (auto _ : state) {
        WriteSgf(tree, bytes);
        benchmark::DoNotOptimize(bytes.data());
    }
    RecordCodePage = saved;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void StudyRecordUtf8(benchmark::State& state)
{
    static const std::string text = generated_records::StudyRecord(65001);
    Write(state, text, 65001);
}
void StudyRecordGbk(benchmark::State& state)
{
    static const std::string text = generated_records::StudyRecord(936);
    Write(state, text, 936);
}
void MainLineUtf8(benchmark::State& state)
{
    static const std::string text = generated_records::MainLine();
    Write(state, text, 65001);
}

BENCHMARK(StudyRecordUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(StudyRecordGbk)->Unit(benchmark::kMillisecond);
BENCHMARK(MainLineUtf8)->Unit(benchmark::kMillisecond);

} // namespace
