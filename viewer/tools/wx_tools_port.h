#pragma once
// The tool dialogs behind viewer/ui's tools port, and the UI port whose one-line input is the
// program's own input dialog. The program installs both at start-up.
#include "desktop/ui_port.h"
#include "viewer/ui/tools_port.h"

class WxToolsPort : public IToolsPort {
public:
    std::optional<std::wstring> AskText(const std::wstring& prompt) override;
    bool EditGameInfo(std::vector<std::wstring>& values, bool readOnly) override;
    bool SetupPrint(PrintOptions& print) override;
    bool AskSaveBmp(SaveBmpChoice& choice) override;
    IScoreDialog* CreateScoreDialog(wxWindow* parent) override;
    void ShowBatch() override;
    bool AskPlayGnu(PlayGnuChoice& choice) override;
    std::unique_ptr<IGmpLink> CreateGmpLink() override;
    bool ShowOptions() override;
    bool CustomizeKeys(ShortcutTable& table, wxMenuBar* menu) override;
};

// The wx dialogs with the program's texts; the one-line input is CDlgSimpleInput.
class ValdrinUiPort : public WxUiPort {
public:
    using WxUiPort::WxUiPort;
    std::optional<std::wstring> InputText(const std::wstring& prompt, const std::wstring& initial) override;
    // The folder browser over the active window.
    std::optional<std::wstring> PromptFolder(const FilePrompt& prompt) override;
};

// CDlgSimpleInput over the active window: the typed text, nothing when cancelled.
std::optional<std::wstring> RunSimpleInput(const std::wstring& prompt, const std::wstring& initial);
