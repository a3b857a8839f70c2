// The Helper's board control painting (run under a display, e.g. xvfb-run, after scripts/stage).
// Targets: one full repaint of a 19 x 19 board with 361 stones and 50 labels at 800 x 800 under
// 16 ms in each style once the caches are warm, and under 50 ms for the first paint at a new cell
// size (stones read or resampled included).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <wx/dcmemory.h>
#include <wx/wx.h>

#include "study/room/ui/board_painting.h"
#include "study/room/ui/board_pictures.h"

namespace {

bool StartWx()
{
    static const bool started = [] {
        int argc = 1;
        char name[] = "board_ctrl_paint_bench";
        char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv);
    }();
    return started;
}

BoardPictureFolders StagedFolders()
{
    const std::string stage =
        (std::filesystem::path(__FILE__).parent_path() / "../build/stage").lexically_normal().string();
    return {stage + "/bin/board/", stage + "/bin/bitmaps/", stage + "/BoardTemplate/StoneBase/"};
}

CBoardCtrlState FullBoard(int style)
{
    CBoardCtrlState state;
    state.settings.BoardStyle = style;
    state.SetClientSize(800, 800);
    CBoard board(19, 19);
    for (int point = 0; point < 361; ++point)
        board.SetPoint(point, point % 2 ? 2 : 1);
    state.SetBoard(board);
    for (int i = 0; i < 50; ++i)
        state.AddLabel(i * 7, 0x0000FF, std::to_string(i + 1));
    return state;
}

void Paint(const CBoardCtrlState& state, CBoardStylePictures& pictures, BoardPaintCache& cache, wxBitmap& bitmap)
{
    wxMemoryDC dc(bitmap);
    PaintBoardState(dc, wxSize(800, 800), state, &pictures, cache);
}

void BM_RepaintWarm(benchmark::State& run)
{
    if (!StartWx() || !std::filesystem::exists(StagedFolders().boardModule)) {
        run.SkipWithError("no display or no staged pictures");
        return;
    }
    const CBoardCtrlState state = FullBoard(static_cast<int>(run.range(0)));
    CBoardStylePictures pictures;
    pictures.Load(state.settings, StagedFolders());
    BoardPaintCache cache;
    wxBitmap bitmap(800, 800, 24);
    Paint(state, pictures, cache, bitmap);
    for (auto _ : run)
        Paint(state, pictures, cache, bitmap);
}
BENCHMARK(BM_RepaintWarm)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_FirstPaintAtANewCellSize(benchmark::State& run)
{
    if (!StartWx() || !std::filesystem::exists(StagedFolders().boardModule)) {
        run.SkipWithError("no display or no staged pictures");
        return;
    }
    const CBoardCtrlState state = FullBoard(static_cast<int>(run.range(0)));
    wxBitmap bitmap(800, 800, 24);
    for (auto _ : run) {
        run.PauseTiming();
        CBoardStylePictures pictures;
        pictures.Load(state.settings, StagedFolders());
        BoardPaintCache cache;
        run.ResumeTiming();
        Paint(state, pictures, cache, bitmap);
    }
}
BENCHMARK(BM_FirstPaintAtANewCellSize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A damaged record's frame 2,000,000,000 pixels wide: clamped, it paints like any frame (under 50 ms).
void BM_PaintDamagedFrame(benchmark::State& run)
{
    if (!StartWx()) {
        run.SkipWithError("no display");
        return;
    }
    CBoardCtrlState state = FullBoard(2);
    BoardFrame frame;
    frame.from = 0;
    frame.to = 360;
    frame.penWidth = 2000000000;
    state.AddFrame(frame, ItemOrigin::Node);
    CBoardStylePictures pictures;
    BoardPaintCache cache;
    wxBitmap bitmap(800, 800, 24);
    for (auto _ : run)
        Paint(state, pictures, cache, bitmap);
}
BENCHMARK(BM_PaintDamagedFrame)->Unit(benchmark::kMillisecond);

} // namespace
