// Building the professional position libraries (GFP, GFPStat, GLP, GLPStat) from generated
// libraries of 10,000 and 100,000 games (bench/large_library.h): the memory the builder takes at
// its peak, from analysing the first game to the last file written. Target: 400 MiB or less at
// 100,000 games. Each run starts from a reset peak (/proc/self/clear_refs), so run the sizes in
// increasing order, as registered.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/large_library.h"
#include "platform/file_system.h"
#include "study/data/positions/position_library_builder.h"

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"); -1 when it cannot be read.
long StatusKiB(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0)
            return std::stol(line.substr(field.size() + 1));
    return -1;
}

void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_BuildPositionLibraries(benchmark::State& state)
{
    const int games = static_cast<int>(state.range(0));
    if (large_library::SourceGames().empty()) {
        state.SkipWithError("no games in /usr/share/goban");
        return;
    }
    const std::string folder = platform::TempFolder() + "position_builder_bench/";
    platform::CreateFolders(folder);
    long peak = 0, before = 0;
    int whole = 0, local = 0, wholeAt30000 = 0;
    for (auto _ : state) {
        ResetPeak();
        before = StatusKiB("VmRSS");
        {
            CPositionLibraryBuilder builder;
            CGameRecord record;
            for (int i = 0; i < games; ++i) {
                large_library::MakeGame(2024, i, record);
                builder.AddGame(i + 1, record);
                if (i + 1 == 30000)
                    wholeAt30000 = builder.WholePositionCount();
            }
            record.Clear();
            if (!builder.WriteLibraries(folder))
                state.SkipWithError("the libraries cannot be written");
            whole = builder.WholePositionCount();
            local = builder.LocalPositionCount();
            peak = StatusKiB("VmHWM");
        }
    }
    for (const char* name : {"GFP.dat", "GFPStat.dat", "GLP.dat", "GLPStat.dat"})
        platform::DeleteFile(folder + name);
    std::error_code ignored;
    std::filesystem::remove(platform::NativePath(folder), ignored);
    state.counters["peak_MiB"] = static_cast<double>(peak - before) / 1024.0;
    state.counters["whole"] = whole;
    state.counters["local"] = local;
    if (wholeAt30000 > 0)
        state.counters["whole_per_game_to_30000"] = wholeAt30000 / 30000.0;
}
BENCHMARK(BM_BuildPositionLibraries)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
