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

#include "platform/codepage.h"

namespace {

std::string Point(std::mt19937& random) {
    std::uniform_int_distribution<int> coordinate(0, 18);
    return {static_cast<char>('a' + coordinate(random)), static_cast<char>('a' + coordinate(random))};
}

// A comment of a few words, some of them Chinese, in the given code page; ']' and '\' escaped.
std::string Comment(std::mt19937& random, int codePage) {
    static const std::vector<std::wstring> words = {
        L"good", L"shape", L"ko", L"threat", L"the", L"corner", L"is", L"alive", L"better", L"at",
        L"\u597D\u624B", L"\u6253\u52AB", L"\u6D3B\u68CB", L"\u5F62", L"[sic]", L"a\\b", L"Q16,", L"dead."};
    std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
    std::uniform_int_distribution<int> count(4, 12);
    std::wstring text;
    for (int i = count(random); i > 0; --i) text += words[pick(random)] + L" ";
    std::string bytes = platform::WideToBytes(text, codePage);
    std::string escaped;
    for (char c : bytes) {
        if (c == ']' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

std::string StudyRecord(int codePage) {
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> chance(0.0, 1.0);
    std::string text = "(;GM[1]FF[4]CA[" + std::string(codePage == 936 ? "GB2312" : "UTF-8") +
                       "]SZ[19]KM[6.5]PB[" + platform::WideToBytes(L"\u9ED1\u68CB\u624B", codePage) +
                       "]PW[White]RE[B+R]";
    text.reserve(3'400'000);
    // Variations of 1 to 11 nodes; a variation ends as a leaf or branches into children, the
    // first of which continues it. The root fans out like a dictionary of lines.
    std::uniform_int_distribution<int> length(1, 11);
    std::vector<bool> open{false}; // per open variation: has it started its children?
    int nodes = 0;
    bool black = true;
    auto openChild = [&]() {
        open.back() = true;
        text += '(';
        open.push_back(false);
    };
    while (nodes < 120'000) {
        if (!open.back()) {
            for (int i = length(random); i > 0; --i, ++nodes) {
                text += black ? ";B[" : ";W[";
                text += Point(random) + "]";
                black = !black;
                if (chance(random) < 1.0 / 3) text += "C[" + Comment(random, codePage) + "]";
                if (chance(random) < 0.05) text += "LB[" + Point(random) + ":A][" + Point(random) + ":B]";
                if (chance(random) < 0.05)
                    text += "TR[" + Point(random) + "][" + Point(random) + "]CR[" + Point(random) + "]";
                if (chance(random) < 0.01) text += "AB[" + Point(random) + "][" + Point(random) + "]";
            }
            if (open.size() > 1 && chance(random) < 0.45) {
                text += ')';
                open.pop_back();
            } else {
                openChild();
            }
        } else if (open.size() == 1 || chance(random) < 0.4) {
            openChild();
        } else {
            text += ')';
            open.pop_back();
        }
    }
    while (!open.empty()) {
        text += ')';
        open.pop_back();
    }
    return text;
}

std::string MainLine() {
    std::mt19937 random(7);
    std::string text = "(;GM[1]FF[4]SZ[19]";
    for (int i = 0; i < 100'000; ++i) text += (i % 2 ? ";W[" : ";B[") + Point(random) + "]";
    return text + ")";
}

void Parse(benchmark::State& state, const std::string& text, int codePage) {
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
            for (const auto& child : t->children) stack.emplace_back(child.get(), level + 1);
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

void StudyRecordUtf8(benchmark::State& state) {
    static const std::string text = StudyRecord(65001);
    Parse(state, text, 65001);
}
void StudyRecordGbk(benchmark::State& state) {
    static const std::string text = StudyRecord(936);
    Parse(state, text, 936);
}
void MainLineUtf8(benchmark::State& state) {
    static const std::string text = MainLine();
    Parse(state, text, 65001);
}
void MainLineGbk(benchmark::State& state) {
    static const std::string text = MainLine();
    Parse(state, text, 936);
}

BENCHMARK(StudyRecordUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(StudyRecordGbk)->Unit(benchmark::kMillisecond);
BENCHMARK(MainLineUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(MainLineGbk)->Unit(benchmark::kMillisecond);

} // namespace
