#pragma once
// Shared by the shell's tests: the desktop's test environment (desktop/app_test_support.h) with
// Valdrin's own state: the shipped options file in the program folder, a records folder, fresh
// options, a fake tools port, and the string table, code page and document file access put back
// afterwards.
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop/app_test_support.h"
#include "viewer/model/options.h"
#include "viewer/model/record_tree.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/sdi_framework.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/tools_port.h"

namespace ui_test {

// A score dialog that only records what it is told.
struct FakeScoreDialog : IScoreDialog {
    wxWindow* parent = nullptr;
    int x = -1;
    int y = -1;
    bool tracking = false;
    GoEditor* editor = nullptr;
    bool shown = false;
    bool destroyed = false;

    void MoveTo(int toX, int toY) override
    {
        x = toX;
        y = toY;
    }
    void TrackPosition() override { tracking = true; }
    void AttachTo(GoEditor* to) override { editor = to; }
    void ShowDialog(bool show) override { shown = show; }
    bool IsDialogShown() const override { return shown; }
    void DestroyDialog() override
    {
        destroyed = true;
        if (theScoreDlg == this)
            theScoreDlg = nullptr;
    }
};

// Records every dialog the document opens; answers from queues, else as cancelled. The score
// dialogs it makes live as long as the port.
struct FakeToolsPort : IToolsPort {
    std::vector<std::wstring> textPrompts;
    std::deque<std::optional<std::wstring>> textAnswers;
    struct GameInfoCall {
        std::vector<std::wstring> values;
        bool readOnly;
    };
    std::vector<GameInfoCall> gameInfoCalls;
    std::deque<std::optional<std::vector<std::wstring>>> gameInfoAnswers;
    int printSetups = 0;
    std::deque<std::optional<PrintOptions>> printAnswers;
    int saveBmpAsks = 0;
    std::deque<std::optional<SaveBmpChoice>> saveBmpAnswers;
    std::vector<std::unique_ptr<FakeScoreDialog>> scoreDialogs;

    std::optional<std::wstring> AskText(const std::wstring& prompt) override
    {
        textPrompts.push_back(prompt);
        return Next(textAnswers);
    }
    bool EditGameInfo(std::vector<std::wstring>& values, bool readOnly) override
    {
        gameInfoCalls.push_back({values, readOnly});
        return Take(gameInfoAnswers, values);
    }
    bool SetupPrint(PrintOptions& print) override
    {
        ++printSetups;
        return Take(printAnswers, print);
    }
    bool AskSaveBmp(SaveBmpChoice& choice) override
    {
        ++saveBmpAsks;
        return Take(saveBmpAnswers, choice);
    }
    int batchShows = 0;
    void ShowBatch() override { ++batchShows; }
    // The options dialog: runs `optionsScript` (a page changing options live, say), then answers.
    std::function<void()> optionsScript;
    std::deque<bool> optionsAnswers;
    int optionsShows = 0;
    bool ShowOptions() override
    {
        ++optionsShows;
        if (optionsScript)
            optionsScript();
        if (optionsAnswers.empty())
            return false;
        const bool answer = optionsAnswers.front();
        optionsAnswers.pop_front();
        return answer;
    }
    // The key dialog: the table it was given, and the table it gives back on OK.
    std::vector<ShortcutTable> keyTables;
    std::deque<std::optional<ShortcutTable>> keyAnswers;
    bool CustomizeKeys(ShortcutTable& table, wxMenuBar*) override
    {
        keyTables.push_back(table);
        return Take(keyAnswers, table);
    }
    IScoreDialog* CreateScoreDialog(wxWindow* parent) override
    {
        scoreDialogs.push_back(std::make_unique<FakeScoreDialog>());
        scoreDialogs.back()->parent = parent;
        return scoreDialogs.back().get();
    }

private:
    template <class T>
    static std::optional<T> Next(std::deque<std::optional<T>>& answers)
    {
        if (answers.empty())
            return std::nullopt;
        std::optional<T> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    template <class T>
    static bool Take(std::deque<std::optional<T>>& answers, T& out)
    {
        std::optional<T> answer = Next(answers);
        if (answer)
            out = *answer;
        return answer.has_value();
    }
};

struct ShellEnvironment : AppEnvironment {
    FakeToolsPort tools;
    std::string recordDir = temp / "records";

    ShellEnvironment()
    {
        std::filesystem::create_directories(recordDir);
        std::filesystem::copy_file(std::string(VALDRIN_SOURCE_DIR) + "/resources/valdrinopt.xml",
                                   installDir + "/valdrinopt.xml");
        Options::Global() = Options();
        Options::Global().messageTexts.Fill(AppStrings());
        savedCodePage_ = RecordCodePage;
        DocumentFileAccess::Reset();
        SetToolsPort(&tools);
    }
    ~ShellEnvironment() override
    {
        SetToolsPort(nullptr);
        DocumentFileAccess::Reset();
        AppStrings().ClearLanguage();
        RecordCodePage = savedCodePage_;
        Options::Global() = Options();
    }

    // A record file in the records folder.
    std::string Record(const std::string& name, const std::string& bytes)
    {
        const std::string path = recordDir + "/" + name;
        WriteBytes(path, bytes);
        return path;
    }

private:
    int savedCodePage_ = 0;
};

} // namespace ui_test
