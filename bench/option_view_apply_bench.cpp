// A live change on the Board page of the options dialog, under a display (xvfb-run): from a
// keystroke in the brightness field to the board view's bitmap painted again, with the default
// board picture (the page checks it, the drawer reloads it at the new brightness). Target: under 50 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/textctrl.h>
#include <wx/wx.h>

#include "desktop/ui_port.h"
#include "platform/file_system.h"
#include "platform/settings_store.h"
#include "viewer/model/options.h"
#include "viewer/tools/dlg_option_view.h"
#include "viewer/tools/dlg_options.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/vrn_app.h"

namespace {

// wx once for the whole run; false without a display.
bool StartWx()
{
    static const bool started = [] {
        int argc = 1;
        char name[] = "option_view_apply_bench";
        char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv);
    }();
    return started;
}

// Answers every question with its first button and counts them: a message means the apply failed.
struct QuietPort : IUiPort {
    int boxes = 0;
    MessageBoxResult MessageBox(const std::wstring&, UINT, UINT) override
    {
        ++boxes;
        return {IDOK, false};
    }
    std::vector<std::wstring> PromptOpen(const FilePrompt&) override { return {}; }
    std::optional<std::wstring> PromptSave(const FilePrompt&) override { return std::nullopt; }
    std::optional<std::wstring> InputText(const std::wstring&, const std::wstring&) override { return std::nullopt; }
};

// A settings store and a program folder of the bench's own, holding the options file and the
// default board picture.
struct BenchFolder {
    std::filesystem::path root;
    std::vector<std::pair<std::string, std::string>> saved; // the environment before

    BenchFolder()
    {
        for (const char* name : {"XDG_CONFIG_HOME", "TMPDIR"})
            if (const char* value = std::getenv(name))
                saved.emplace_back(name, value);
        root = std::filesystem::temp_directory_path() / ("option_view_apply_bench." + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "install/board");
        std::filesystem::create_directories(root / "config");
        std::filesystem::create_directories(root / "tmp");
        const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path();
        const auto overwrite = std::filesystem::copy_options::overwrite_existing;
        std::filesystem::copy_file(source / "resources/valdrinopt.xml", root / "install/valdrinopt.xml", overwrite);
        std::filesystem::copy_file(source / "resources/board/board-default.bmp",
                                   root / "install/board/board-default.bmp", overwrite);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
        platform::SettingsStore::User().Reload();
        platform::OverrideProgramFolder((root / "install").string());
    }
    ~BenchFolder()
    {
        platform::OverrideProgramFolder("");
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("TMPDIR");
        for (const auto& [name, value] : saved)
            ::setenv(name.c_str(), value.c_str(), 1);
        platform::SettingsStore::User().Reload();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

void BM_BoardPageLiveApply(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    BenchFolder folder;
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
