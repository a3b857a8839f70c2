// A live change on the Board page of the options dialog, under a display (xvfb-run): from a
// keystroke in the brightness field to the board view's bitmap painted again, with the default
// board picture (the page checks it, the drawer reloads it at the new brightness). Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include "bench/valdrin_bench_support.h"
#include "viewer/model/options.h"
#include "viewer/tools/dlg_option_view.h"
#include "viewer/tools/dlg_options.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/vrn_app.h"

namespace {

using valdrin_bench::QuietPort;
using valdrin_bench::StartWx;

void BM_BoardPageLiveApply(benchmark::State& state)
{
    if (!StartWx("option_view_apply_bench")) {
        state.SkipWithError("no display");
        return;
    }
    // The board page checks the default board picture, and the drawer reloads it at each brightness.
    valdrin_bench::BenchFolder folder("option_view_apply_bench", {"valdrinopt.xml", "board/board-default.bmp"});
    QuietPort port;
    SetUiPort(&port);
    wxAppConsole* benchApp = wxApp::GetInstance();
    auto app = std::make_unique<CVrnApp>();
    wxApp::SetInstance(benchApp);
    if (!app->InitInstance({})) {
        state.SkipWithError("the program did not start");
        SetUiPort(nullptr);
        return;
    }
    for (int i = 0; i < 3; ++i)
        wxYield();
    Options::Global().viewOptions.boardBitmap = true;
    Options::Global().optionTabIndex = 0;

    auto* dialog = new CDlgOptions(app->mainWnd);
    dialog->Show();
    dialog->InitDialog();
    auto* brightness = static_cast<wxTextCtrl*>(dialog->GetPage(0)->FindWindow(CDlgOptionView::kBrightnessId));
    // A board pixel of the painted bitmap, to see that a step paints at all.
    const auto pixel = [] {
        const RECT cell = theBoardView->drawer.PointRect(1, 1, false);
        // Copied out through its DC: a bitmap still selected into one converts from a stale cache.
        CBoardDrawer::Surface& offscreen = theBoardView->drawer.offscreen;
        wxBitmap copy(offscreen.width, offscreen.height, 24);
        {
            wxMemoryDC dc(copy);
            dc.Blit(0, 0, offscreen.width, offscreen.height, &offscreen.dc, 0, 0);
        }
        const wxImage image = copy.ConvertToImage();
        const int x = cell.left + (cell.right - cell.left) / 4;
        const int y = cell.top + (cell.bottom - cell.top) / 4;
        return image.IsOk() && x < image.GetWidth() && y < image.GetHeight() ? image.GetRed(x, y) : -1;
    };
    brightness->SetValue("50");
    theBoardView->Update();
    const int before = pixel();
    brightness->SetValue("60");
    theBoardView->Update();
    if (pixel() == before) {
        state.SkipWithError("the board view did not paint the change");
    }
    int value = 60;
    for (auto _ : state) {
        value = value == 50 ? 60 : 50;
        brightness->SetValue(std::to_string(value)); // the keystroke: the page applies at once
        theBoardView->Update();                      // the board bitmap painted again
    }
    // A message means the apply failed.
    if (port.boxes != 0 || Options::Global().viewOptions.boardBrightness != value)
        state.SkipWithError("the page did not apply");
    state.counters["pictureWidth"] = theBoardView->drawer.boardSurface.width;

    dialog->Destroy();
    app->mainWnd->Close(true);
    app->ExitInstance();
    wxTheApp->ProcessIdle();
    app.reset();
    wxApp::SetInstance(benchApp);
    SetUiPort(nullptr);
}
BENCHMARK(BM_BoardPageLiveApply)->Unit(benchmark::kMillisecond);

} // namespace
