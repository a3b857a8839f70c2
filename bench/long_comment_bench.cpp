// Opening a record whose comment is one long line, as from the command line: from the start of
// the program to its window drawn, board and comment pane, under a display (xvfb-run). Target:
// under 2 s for a 20 MB comment (the pane shows only its start); the same record took 34-49 s
// while the pane laid out the whole line.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <wx/wx.h>

#include "desktop/ui_port.h"
#include "platform/file_system.h"
#include "platform/settings_store.h"
#include "viewer/ui/vrn_app.h"

namespace {

// wx once for the whole run; false without a display.
bool StartWx()
{
    static const bool started = [] {
        int argc = 1;
        char name[] = "long_comment_bench";
        char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv);
    }();
    return started;
}

// Answers every question with its first button, so nothing waits for a user.
struct QuietPort : IUiPort {
    MessageBoxResult MessageBox(const std::wstring&, UINT type, UINT) override
    {
        const UINT buttons = type & MB_TYPEMASK;
        return {buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK, false};
    }
    std::vector<std::wstring> PromptOpen(const FilePrompt&) override { return {}; }
    std::optional<std::wstring> PromptSave(const FilePrompt&) override { return std::nullopt; }
    std::optional<std::wstring> InputText(const std::wstring&, const std::wstring&) override { return std::nullopt; }
};

// A settings store, a program folder and temporary files of the bench's own, and the record.
struct BenchFolder {
    std::filesystem::path root;
    std::string record;
    std::vector<std::pair<std::string, std::string>> saved; // the environment before

    explicit BenchFolder(std::size_t commentBytes)
    {
        for (const char* name : {"XDG_CONFIG_HOME", "TMPDIR"})
            if (const char* value = std::getenv(name))
                saved.emplace_back(name, value);
        root = std::filesystem::temp_directory_path() / ("long_comment_bench." + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "install");
        std::filesystem::create_directories(root / "config");
        std::filesystem::create_directories(root / "tmp");
        const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path();
        std::filesystem::copy_file(source / "resources/valdrinopt.xml", root / "install/valdrinopt.xml",
                                   std::filesystem::copy_options::overwrite_existing);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
        platform::SettingsStore::User().Reload();
        platform::OverrideProgramFolder((root / "install").string());

        std::string comment;
        const std::string words = "a long line of comment text without any line break, ";
        while (comment.size() < commentBytes)
            comment += words;
        record = (root / "long.sgf").string();
        // On the first node, which the window opens at.
        std::ofstream(record, std::ios::binary)
            << "(;GM[1]FF[4]SZ[19]PB[Black]PW[White]C[" << comment << "];B[pd];W[dp];B[pp])";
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

void BM_OpenRecordWithLongComment(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    BenchFolder folder(static_cast<std::size_t>(state.range(0)) << 20);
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
