// Loading the settings store: a registry.reg with tens of thousands of values in one key, against a
// plain parse of the same file in the same run (read it, decode UTF-8, split lines and names).
// The goal: 80,000 values load in well under a second, a small multiple of the plain parse.
#include "platform/file_system.h"
#include "platform/settings_store.h"
#include "platform/utf_convert.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The files made for this run, removed at its end.
struct MadeFiles {
    std::vector<std::string> paths;
    ~MadeFiles()
    {
        for (const auto& path : paths)
            std::filesystem::remove(path);
    }
} made;

// A store file with `count` DWORD and string values under one key, written by the store itself.
std::string StoreFile(int count)
{
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("settings_bench_" + std::to_string(::getpid()) + "_" + std::to_string(count) + ".reg"))
                                 .string();
    if (platform::FileExists(path))
        return path;
    made.paths.push_back(path);
    platform::SettingsStore store(path);
    platform::SettingsStore::Batch batch(store);
    const std::wstring key = L"HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Many";
    for (int i = 0; i < count; ++i) {
        const std::wstring name = L"value " + std::to_wstring(i);
        if (i % 2 == 0)
            store.SetValue(key, name, platform::RegValue::FromDword(static_cast<std::uint32_t>(i)));
        else
            store.SetValue(key, name, platform::RegValue::FromString(L"text of value " + std::to_wstring(i)));
    }
    return path;
}

void LoadStore(benchmark::State& state)
{
    const std::string path = StoreFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        platform::SettingsStore store(path);
        benchmark::DoNotOptimize(store.QueryValue(L"HKEY_CURRENT_USER\\Software\\Brisvane\\Valdrin\\Many", L"value 7"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(LoadStore)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

// The floor: the same file read, decoded and cut into lines and names, nothing kept.
void PlainParse(benchmark::State& state)
{
    const std::string path = StoreFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const std::wstring text = platform::utf::Utf8ToWide(*platform::ReadWholeFile(path, 1ull << 30));
        std::size_t names = 0;
        std::wstring_view rest = text;
        while (!rest.empty()) {
            const std::size_t end = rest.find(L'\n');
            const std::wstring_view line = rest.substr(0, end);
            rest = end == std::wstring_view::npos ? std::wstring_view() : rest.substr(end + 1);
            names += line.find(L"\"=") != std::wstring_view::npos ? 1 : 0;
        }
        benchmark::DoNotOptimize(names);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PlainParse)->Arg(10000)->Arg(40000)->Arg(80000)->Unit(benchmark::kMillisecond);

} // namespace
