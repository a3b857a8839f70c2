#pragma once
// The record editor's application object: start-up in a fixed order (image library, profile,
// options, language, message texts, the document template, the command line, the first showing
// of the frame, the help file), the application-level commands, the remembering message box and
// shutdown.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <wx/cmndata.h>

#include "desktop/ui_port.h"
#include "viewer/ui/sdi_framework.h"

// The command line: every parameter kept in order, a switch as "-" and its text.
class CVrnCmdLineInfo : public CCommandLineInfo {
public:
    void ParseParam(const std::wstring& text, bool flag, bool last) override;
    std::vector<std::wstring> params;
};

// The language data files by the option `language`: none for English (the built-in texts).
inline constexpr std::array<const char*, 3> kLanguageModules{"", "ValdrinChs", "ValdrinCht"};
inline constexpr wchar_t kLanguageModuleMissing[] = L"Can not find the language module. Use English instead.";

// The help file: the program folder, the executable's name, then "Chs.chm" for the two Chinese
// languages or ".chm".
std::wstring MakeHelpFilePath(std::string_view programFolder, std::string_view executableStem, int language);

class CVrnApp : public CWinApp {
public:
    CVrnApp();
    ~CVrnApp() override;

    bool OnInit() override;
    int OnExit() override;

    // Start-up with the command-line parameters (without the program's own name); false ends the program.
    bool InitInstance(const std::vector<std::wstring>& args);
    int ExitInstance();

    // Plain, or remembering when the type carries MB_DONT_DISPLAY_AGAIN or MB_DONT_ASK_AGAIN: a
    // stored answer under "MessageBoxes" (by the prompt id) is returned without asking, and an
    // answer given with the check box ticked is stored.
    int DoMessageBox(const std::wstring& prompt, UINT type, UINT promptId) override;
    void WinHelp();
    void OpenHelpFile();
    const std::wstring& GetHelpFilePath() const { return helpFilePath_; }
    // The page setup of printing; made on first use (wx must be running).
    wxPageSetupDialogData& PageSetupData();

    void OnFileOpen();
    void OnUpdateFileNewOpen(wxUpdateUIEvent& event);
    void OnAppAbout();
    void OnHelpTopics();
    void OnReenablePrompts();
    void OnWebPage();
    void OnFilePrintSetup();

    // Set by a "-testplay" parameter until the end of start-up: New opens the try-play file.
    bool testPlay = false;

private:
    // Gives every top-level window of the program its icon when the window is made.
    struct IconFilter : wxEventFilter {
        int FilterEvent(wxEvent& event) override;
    };

    std::wstring helpFilePath_;
    IconFilter iconFilter_;
    bool iconFilterAdded_ = false;
    bool imageLibraryStarted_ = false;
    std::unique_ptr<wxPageSetupDialogData> pageSetupData_;
};

// The application object, or none.
CVrnApp* GetVrnApp();
