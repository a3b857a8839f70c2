#pragma once
// Shared by the tests of every program's windows: a temporary folder, a scripted UI port that records
// every question and answers from a script, an environment with its own settings store, program
// folder and temporary folder (every global put back afterwards), a counter of command events, and
// modal dialogs run by a script.
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "desktop/ui_port.h"
#include "platform/file_system.h"
#include "platform/message_port.h"
#include "platform/settings_store.h"
#include "tests/support/cjk_text.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace ui_test {

using TempFolder = test_support::TempFolder;

inline constexpr auto& ReadBytes = test_support::ReadFileBytes;
inline constexpr auto& WriteBytes = test_support::WriteFileBytes;

inline std::wstring Wide(const std::string& path)
{
    return std::wstring(path.begin(), path.end());
}

// Records every question; answers message boxes, prompts and inputs from its queues, else with
// the first button (OK or Yes) unticked, Cancel for prompts and inputs.
struct ScriptedUiPort : IUiPort {
    struct Box {
        std::wstring text;
        UINT type;
        UINT promptId;
    };
    std::vector<Box> boxes;
    std::deque<MessageBoxResult> boxAnswers;
    std::vector<FilePrompt> openPrompts;
    std::deque<std::vector<std::wstring>> openAnswers;
    std::vector<FilePrompt> savePrompts;
    std::deque<std::optional<std::wstring>> saveAnswers;
    std::vector<std::wstring> inputPrompts;
    std::vector<std::wstring> inputInitials;
    std::deque<std::optional<std::wstring>> inputAnswers;
    std::vector<FilePrompt> folderPrompts;
    std::deque<std::optional<std::wstring>> folderAnswers;
    std::vector<FontChoice> fontInitials;
    std::deque<std::optional<FontChoice>> fontAnswers;

    MessageBoxResult MessageBox(const std::wstring& text, UINT type, UINT promptId) override
    {
        boxes.push_back({text, type, promptId});
        if (!boxAnswers.empty()) {
            MessageBoxResult answer = boxAnswers.front();
            boxAnswers.pop_front();
            return answer;
        }
        return {(type & MB_TYPEMASK) == MB_YESNO || (type & MB_TYPEMASK) == MB_YESNOCANCEL ? IDYES : IDOK, false};
    }
    std::vector<std::wstring> PromptOpen(const FilePrompt& prompt) override
    {
        openPrompts.push_back(prompt);
        if (openAnswers.empty())
            return {};
        auto answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }
    std::optional<std::wstring> PromptSave(const FilePrompt& prompt) override
    {
        savePrompts.push_back(prompt);
        if (saveAnswers.empty())
            return std::nullopt;
        auto answer = saveAnswers.front();
        saveAnswers.pop_front();
        return answer;
    }
    std::optional<std::wstring> InputText(const std::wstring& prompt, const std::wstring& initial) override
    {
        inputPrompts.push_back(prompt);
        inputInitials.push_back(initial);
        if (inputAnswers.empty())
            return std::nullopt;
        auto answer = inputAnswers.front();
        inputAnswers.pop_front();
        return answer;
    }

    std::optional<std::wstring> PromptFolder(const FilePrompt& prompt) override
    {
        folderPrompts.push_back(prompt);
        if (folderAnswers.empty())
            return std::nullopt;
        auto answer = folderAnswers.front();
        folderAnswers.pop_front();
        return answer;
    }

    std::optional<FontChoice> ChooseFont(const FontChoice& initial) override
    {
        fontInitials.push_back(initial);
        if (fontAnswers.empty())
            return std::nullopt;
        auto answer = fontAnswers.front();
        fontAnswers.pop_front();
        return answer;
    }

    int CountId(UINT promptId) const
    {
        int n = 0;
        for (const Box& box : boxes)
            n += box.promptId == promptId;
        return n;
    }
};

// A settings store in XDG_CONFIG_HOME, an empty program folder "install", TMPDIR and the scripted
// port, all inside a temporary folder. A program's own environment derives from it.
struct AppEnvironment : testing::Test {
    TempFolder temp;
    std::string installDir = temp / "install";
    ScriptedUiPort port;

    AppEnvironment()
    {
        std::filesystem::create_directories(installDir);
        std::filesystem::create_directories(temp / "config");
        std::filesystem::create_directories(temp / "tmp");
        SaveEnv("XDG_CONFIG_HOME", temp / "config");
        SaveEnv("TMPDIR", temp / "tmp");
        platform::SettingsStore::User().Reload();
        platform::OverrideProgramFolder(installDir);
        SetUiPort(&port);
    }
    ~AppEnvironment() override
    {
        SetUiPort(nullptr);
        SetMessagePort(nullptr);
        platform::OverrideProgramFolder("");
        for (auto& [name, value] : savedEnv_) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        platform::SettingsStore::User().Reload();
    }

    // The store file as written once the event loop has had its turn (settings are written then).
    std::string StoreText() const
    {
        RunPendingWrites();
        return ReadBytes(temp / "config/brisvane/registry.reg");
    }
    static void RunPendingWrites()
    {
        if (wxTheApp)
            wxTheApp->ProcessPendingEvents();
    }

private:
    void SaveEnv(const std::string& name, const std::string& value)
    {
        const char* old = std::getenv(name.c_str());
        savedEnv_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> savedEnv_;
};

// Counts the command events of one id that are processed anywhere.
struct CommandCounter : wxEventFilter {
    explicit CommandCounter(int id) : id(id) { wxEvtHandler::AddFilter(this); }
    ~CommandCounter() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_MENU && event.GetId() == id)
            ++count;
        return Event_Skip;
    }
    int id;
    int count = 0;
};

// Shows the dialog modally and runs `script` inside its loop; the script ends the dialog (with
// Click on OK or Cancel). A dialog still open after 10 s ends with wxID_ABORT, so no test hangs.
inline int RunModal(wxDialog& dialog, std::function<void()> script)
{
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&dialog](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog was still open after 10 s";
        if (dialog.IsModal())
            dialog.EndModal(wxID_ABORT);
    });
    guard.StartOnce(10000);
    dialog.CallAfter(std::move(script));
    return dialog.ShowModal();
}

// A click on the button (or check box, or radio button) with the id among the window's children.
inline void Click(wxWindow& root, int id)
{
    wxWindow* control = root.FindWindow(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    wxCommandEvent event(wxEVT_BUTTON, id);
    if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
        box->SetValue(!box->GetValue());
        event.SetEventType(wxEVT_CHECKBOX);
        event.SetInt(box->GetValue());
    } else if (auto* radio = dynamic_cast<wxRadioButton*>(control)) {
        radio->SetValue(true);
        event.SetEventType(wxEVT_RADIOBUTTON);
        event.SetInt(1);
    }
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

inline bool HasCjk(const wxString& text)
{
    return test_support::HasCjk(text.ToStdWstring());
}

// Every text a window and its children show: captions, labels, list rows, field contents and the
// titles of book pages.
inline void CollectTexts(wxWindow& window, std::vector<wxString>& texts)
{
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(&window))
        texts.push_back(top->GetTitle());
    else if (auto* edit = dynamic_cast<wxTextCtrl*>(&window))
        texts.push_back(edit->GetValue());
    else if (auto* list = dynamic_cast<wxItemContainerImmutable*>(&window))
        for (unsigned i = 0; i < list->GetCount(); ++i)
            texts.push_back(list->GetString(i));
    else
        texts.push_back(window.GetLabel());
    if (auto* book = dynamic_cast<wxBookCtrlBase*>(&window))
        for (std::size_t i = 0; i < book->GetPageCount(); ++i)
            texts.push_back(book->GetPageText(i));
    for (wxWindow* child : window.GetChildren())
        CollectTexts(*child, texts);
}

} // namespace ui_test
