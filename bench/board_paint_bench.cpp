// Painting the board (run under a display, e.g. xvfb-run). Targets: one full paint of a 19 x 19
// board holding 361 numbered stones into an 800 x 600 memory bitmap under 16 ms; preparing a
// 4096 x 4096 board picture under 100 ms, with at most one full-size copy beside the decoded
// picture (peak_copies counts the decoded picture too: at most 2).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/wx.h>

#include "platform/utf_convert.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/ui/board_drawer.h"

// After the wx headers: it defines names that wx takes for a Windows build.
#include <FreeImage.h>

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

// wx once for the whole run; false without a display.
bool StartWx()
{
    static const bool started = [] {
        int argc = 1;
        char name[] = "board_paint_bench";
        char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv);
    }();
    return started;
}

void BM_PaintFullBoard(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    GoEditor editor;
    editor.cx = editor.cy = 19;
    editor.cells.assign(361, 0);
    int move = 0;
    for (int x = 0; x < 19; ++x)
        for (int y = 0; y < 19; ++y) {
            ++move;
            editor.SetCell(x, y, move % 2 ? PROP_B : PROP_W, move);
        }
    editor.moveCount = move;
    editor.lastMove = BoardPoint{18, 18};

    CBoardDrawer drawer;
    drawer.editor = &editor;
    drawer.options.showCoord = true;
    drawer.options.showMoveNumber = true;
    drawer.options.showMoveCount = 10000;
    drawer.options.boardBitmap = false;
    drawer.options.boardColor = RGB(220, 180, 100);
    drawer.options.backgroundColor = 0xFFFFFF;
    drawer.Layout(RECT{0, 0, 800, 600});
    wxBitmap target(800, 600, 24);
    wxMemoryDC dc(target);
    drawer.Paint(dc); // glyphs rendered once, as on the screen
    for (auto _ : state)
        drawer.Paint(dc);
}
BENCHMARK(BM_PaintFullBoard)->Unit(benchmark::kMillisecond);

void BM_PrepareLargeBoardPicture(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "board_paint_bench_board.bmp";
    constexpr int side = 4096;
    FIBITMAP* dib = FreeImage_Allocate(side, side, 24);
    for (int y = 0; y < side; ++y) {
        BYTE* row = FreeImage_GetScanLine(dib, y);
        for (int x = 0; x < side; ++x) {
            row[3 * x + FI_RGBA_RED] = static_cast<BYTE>(180 + (x * 7 + y) % 40);
            row[3 * x + FI_RGBA_GREEN] = static_cast<BYTE>(140 + (y * 3) % 30);
            row[3 * x + FI_RGBA_BLUE] = 90;
        }
    }
    FreeImage_Save(FIF_BMP, dib, file.string().c_str(), 0);
    FreeImage_Unload(dib);

    CBoardDrawer drawer;
    drawer.options.boardBitmapPath = platform::utf::Utf8ToWide(file.string());
    drawer.options.boardBrightness = 90;
    wxScreenDC screen;
    // Memory at the peak of a preparation beyond what the process held before it (the old surface
    // is let go first), in full-size copies of the decoded picture's 48 MiB.
    long peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        drawer.boardSurface.dc.SelectObject(wxNullBitmap);
        drawer.boardSurface.bitmap = wxNullBitmap;
        std::ofstream("/proc/self/clear_refs") << "5";
        const long before = StatusKiB("VmRSS");
        state.ResumeTiming();
        benchmark::DoNotOptimize(drawer.PrepareBoardBitmap(screen));
        state.PauseTiming();
        peak = std::max(peak, StatusKiB("VmHWM") - before);
        state.ResumeTiming();
    }
    constexpr double kPictureKiB = side * side * 3 / 1024.0;
    state.counters["peak_copies"] = static_cast<double>(peak) / kPictureKiB;
    std::filesystem::remove(file);
}
BENCHMARK(BM_PrepareLargeBoardPicture)->Unit(benchmark::kMillisecond);

} // namespace
