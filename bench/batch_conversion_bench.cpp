// Batch conversion: the headless job over a copy of Debian's goban-original-games (596 records) in
// a temporary folder, into a fresh destination each time. Target: under 2 s for the whole run.
// The dialog's log, newest line on top: adding n lines must take time linear in n (needs a display:
// `xvfb-run -a build/bench/batch_conversion_bench`).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <wx/wx.h>

#include "platform/utf_convert.h"
#include "tests/support/packaged_records.h"
#include "tests/support/temp_folder.h"
#include "viewer/model/batch_conversion.h"
#include "viewer/model/message_texts.h"
#include "viewer/model/options.h"
#include "viewer/model/valdrin_strings.h"
#include "viewer/tools/dlg_batch.h"

namespace {

namespace fs = std::filesystem;

MessageTexts& EnglishTexts()
{
    static MessageTexts texts = [] {
        platform::StringTable table;
        table.SetBuiltIn(ValdrinBuiltInStrings());
        MessageTexts filled;
        filled.Fill(table);
        return filled;
    }();
    return texts;
}

void BM_ConvertPackagedRecords(benchmark::State& state)
{
    test_support::TempFolder temp{"batch_bench"};
    const std::string src = temp / "src";
    fs::create_directories(src);
    int copied = 0;
    for (const std::string& path : test_support::PackagedRecords()) {
        fs::copy_file(path, src + "/" + fs::path(path).filename().string());
        ++copied;
    }
    if (copied == 0) {
        state.SkipWithError("goban-original-games is not installed");
        return;
    }
    int run = 0, lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string dst = temp / ("dst" + std::to_string(run++));
        fs::create_directories(dst);
        state.ResumeTiming();
        BatchConversion job(EnglishTexts());
        job.settings.srcPath = platform::utf::Utf8ToWide(src);
        job.settings.dstPath = platform::utf::Utf8ToWide(dst);
        job.targetExtension = L"sgf";
        job.onLogLine = [&lines](const std::wstring&) { ++lines; };
        job.Begin();
        job.Run();
    }
    state.counters["records"] = copied;
    state.counters["lines/run"] = static_cast<double>(lines) / run;
}
BENCHMARK(BM_ConvertPackagedRecords)->Unit(benchmark::kMillisecond)->Iterations(5);

// wx once for the whole run; false without a display.
bool StartWx()
{
    static const bool started = [] {
        int argc = 1;
        char name[] = "batch_conversion_bench";
        char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv);
    }();
    return started;
}

void BM_LogNewestOnTop(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    Options::Global().messageTexts = EnglishTexts();
    const std::wstring line = L"Succeeded: /home/player/records\\Hon-85-2.mgt -> /home/player/out\\Hon-85-2.sgf\r\n";
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new CDlgBatch(nullptr);
        state.ResumeTiming();
        for (int i = 0; i < state.range(0); ++i)
            dialog->AddLog(line);
        state.PauseTiming();
        dialog->Destroy();
        wxTheApp->ProcessIdle();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LogNewestOnTop)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
