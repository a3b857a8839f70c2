#pragma once
// For benchmarks that start Valdrin under a display: wx started once, a user port that answers
// every question, and a settings store, program folder and temporary folder of the bench's own.
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include <wx/wx.h>

#include "desktop/ui_port.h"
#include "platform/file_system.h"
#include "platform/settings_store.h"

namespace valdrin_bench {

// wx once for the whole run; false without a display.
inline bool StartWx(const char* programName)
{
    static const bool started = [programName] {
        int argc = 1;
        std::string name = programName;
        char* argv[] = {name.data(), nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv);
    }();
    return started;
}

// Answers every question with its first button, so nothing waits for a user, and counts them.
struct QuietPort : IUiPort {
    int boxes = 0;
    MessageBoxResult MessageBox(const std::wstring&, UINT type, UINT) override
    {
        ++boxes;
        const UINT buttons = type & MB_TYPEMASK;
        return {buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK, false};
    }
    std::vector<std::wstring> PromptOpen(const FilePrompt&) override { return {}; }
    std::optional<std::wstring> PromptSave(const FilePrompt&) override { return std::nullopt; }
    std::optional<std::wstring> InputText(const std::wstring&, const std::wstring&) override { return std::nullopt; }
};

// A program folder holding the shipped options file and the named resources (paths below
// resources/), a settings store and temporary files of the bench's own; all undone at the end.
struct BenchFolder {
    std::filesystem::path root;
    std::vector<std::pair<std::string, std::string>> saved; // the environment before

    BenchFolder(const std::string& benchName, std::initializer_list<const char*> resources)
    {
        for (const char* name : {"XDG_CONFIG_HOME", "TMPDIR"})
            if (const char* value = std::getenv(name))
                saved.emplace_back(name, value);
        root = std::filesystem::temp_directory_path() / (benchName + "." + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "config");
        std::filesystem::create_directories(root / "tmp");
        const std::filesystem::path source = std::filesystem::path(__FILE__).parent_path().parent_path() / "resources";
        for (const char* resource : resources) {
            const std::filesystem::path target = root / "install" / resource;
            std::filesystem::create_directories(target.parent_path());
            std::filesystem::copy_file(source / resource, target, std::filesystem::copy_options::overwrite_existing);
        }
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
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;
};

} // namespace valdrin_bench
