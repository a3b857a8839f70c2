// Downloading a 100 MiB file over loopback from the test server, as the update fetches its files.
// The anchor is curl fetching the same address from the same server:
//   curl -s -o /dev/null http://127.0.0.1:port/big.bin
// and the aim is at least half its throughput.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "study/data/library/http_download.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr std::int64_t kBytes = 100ll << 20;

struct Served {
    test_support::TempFolder folder{"http_download_bench"};
    test_support::HttpTestServer server;
    bool ready = false;
};

// The server and its 100 MiB file, made once.
Served& Server()
{
    static Served served;
    static const bool started = [] {
        for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        std::mt19937_64 random(1);
        std::vector<std::uint64_t> words(static_cast<std::size_t>(kBytes / 8));
        for (auto& word : words)
            word = random();
        std::ofstream(served.folder / "big.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(kBytes));
        served.ready = served.server.Start(served.folder.Path().string());
        return served.ready;
    }();
    (void)started;
    return served;
}

void BM_HttpDownloadFile(benchmark::State& state)
{
    Served& served = Server();
    if (!served.ready) {
        state.SkipWithError("the test server needs python3");
        return;
    }
    const std::string target = served.folder / "target.bin";
    std::atomic<int> run{1};
    DownloadProgress progress;
    progress.RunFlag = &run;
    for (auto _ : state) {
        if (HttpDownloadFile(served.server.Url("/big.bin"), target, &progress) != 1) {
            state.SkipWithError("the download failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_HttpDownloadFile)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: curl from the same server into nothing.
void BM_CurlAnchor(benchmark::State& state)
{
    Served& served = Server();
    const std::string curl = platform::FindExecutable("curl");
    if (!served.ready || curl.empty()) {
        state.SkipWithError("curl and python3 are needed");
        return;
    }
    for (auto _ : state) {
        platform::ChildProcess child;
        if (!child.Start({curl, "-s", "-o", "/dev/null", served.server.Url("/big.bin")}) ||
            child.Wait(std::chrono::minutes(2)) != 0) {
            state.SkipWithError("curl failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_CurlAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
