// Opening a record whose comment is one long line, as from the command line: from the start of
// the program to its window drawn, board and comment pane, under a display (xvfb-run). Target:
// under 2 s for a 20 MB comment (the pane shows only its start); the same record took 34-49 s
// while the pane laid out the whole line.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include <wx/wx.h>

#include "bench/valdrin_bench_support.h"
#include "viewer/ui/vrn_app.h"

namespace {

using valdrin_bench::QuietPort;
using valdrin_bench::StartWx;

// The bench's own folders and the record, whose one long comment line sits on the first node,
// which the window opens at.
struct LongCommentFolder : valdrin_bench::BenchFolder {
    std::string record;

    explicit LongCommentFolder(std::size_t commentBytes) : BenchFolder("long_comment_bench", {"valdrinopt.xml"})
    {
        std::string comment;
        const std::string words = "a long line of comment text without any line break, ";
        while (comment.size() < commentBytes)
            comment += words;
        record = (root / "long.sgf").string();
        std::ofstream(record, std::ios::binary)
            << "(;GM[1]FF[4]SZ[19]PB[Black]PW[White]C[" << comment << "];B[pd];W[dp];B[pp])";
    }
};

void BM_OpenRecordWithLongComment(benchmark::State& state)
{
    if (!StartWx("long_comment_bench")) {
        state.SkipWithError("no display");
        return;
    }
    LongCommentFolder folder(static_cast<std::size_t>(state.range(0)) << 20);
    QuietPort port;
    SetUiPort(&port);
    wxAppConsole* benchApp = wxApp::GetInstance();
    const std::wstring record(folder.record.begin(), folder.record.end());
    for (auto _ : state) {
        auto app = std::make_unique<CVrnApp>();
        wxApp::SetInstance(benchApp);
        if (!app->InitInstance({record})) {
            state.SkipWithError("the program did not start");
            break;
        }
        // The frame is shown and updated by the start; what is still pending is drawn here.
        for (int i = 0; i < 3; ++i)
            wxYield();
        app->mainWnd->Update();

        state.PauseTiming();
        app->mainWnd->Close(true);
        app->ExitInstance();
        wxTheApp->ProcessIdle();
        app.reset();
        wxApp::SetInstance(benchApp);
        state.ResumeTiming();
    }
    SetUiPort(nullptr);
    state.counters["MB"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_OpenRecordWithLongComment)->Arg(2)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
