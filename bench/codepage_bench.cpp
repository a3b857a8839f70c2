// Code-page conversion throughput: 10 MB of GB2312 and of UTF-8 text to wide text and back, as whole
// buffers and as the short values a record reader converts one by one.
#include "platform/codepage.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t kTextSize = 10 * 1024 * 1024;

// Comment-like text: Chinese characters with some ASCII punctuation and digits between them.
std::wstring SampleText()
{
    std::wstring text;
    text.reserve(kTextSize);
    unsigned seed = 12345;
    std::size_t bytes = 0;
    while (bytes < kTextSize) {
        seed = seed * 1103515245u + 12345u;
        if (seed % 5 == 0) {
            text += L"B[pd]; ";
            bytes += 7;
        } else {
            // CJK ideographs of GB2312 level 1 (U+554A..): every one is in GB2312 and in UTF-8 takes 3 bytes.
            static const wchar_t kChars[] = L"\x554A\x963F\x57C3\x6328\x54CE\x5509\x54C0\x7691\x764C\x853C"
                                            L"\x4E2D\x56FD\x56F4\x68CB\x9ED1\x767D\x6253\x52AB\x6D3B\x6B7B";
            text += kChars[(seed >> 8) % 20];
            bytes += 2;
        }
    }
    return text;
}

void BytesToWideWhole(benchmark::State& state, int page)
{
    const std::string bytes = platform::WideToBytes(SampleText(), page);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::BytesToWide(bytes, page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

void WideToBytesWhole(benchmark::State& state, int page)
{
    const std::wstring text = SampleText();
    const std::string bytes = platform::WideToBytes(text, page);
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::WideToBytes(text, page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(bytes.size()));
}

// The same text cut into 24-byte values, each converted on its own.
void BytesToWideValues(benchmark::State& state, int page)
{
    const std::string bytes = platform::WideToBytes(SampleText(), page);
    std::vector<std::string_view> values;
    for (std::size_t i = 0; i + 24 <= bytes.size(); i += 24)
        values.emplace_back(bytes.data() + i, 24);
    for (auto _ : state)
        for (std::string_view v : values)
            benchmark::DoNotOptimize(platform::BytesToWide(v, page));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(values.size() * 24));
}

BENCHMARK_CAPTURE(BytesToWideWhole, gb2312, 936)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WideToBytesWhole, gb2312, 936)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BytesToWideValues, gb2312, 936)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BytesToWideWhole, utf8, 65001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WideToBytesWhole, utf8, 65001)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BytesToWideValues, utf8, 65001)->Unit(benchmark::kMillisecond);

} // namespace
