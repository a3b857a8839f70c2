#pragma once
// The one way the shell asks the user anything: message boxes (with the remembering check box),
// file prompts and one-line text input. The program uses the wx dialogs; tests install a scripted
// fake. It also carries the model's messages (IMessagePort).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32_types.h"
#include "viewer/model/message_port.h"

struct MessageBoxResult {
    int answer = IDOK;    // IDOK, IDCANCEL, IDYES, IDNO...
    bool checked = false; // the remembering check box was ticked when the box closed
};

struct FilePrompt {
    std::wstring title;         // empty: the dialog's own
    std::wstring initialFolder; // empty: none
    std::wstring fileName;      // the proposed name; may carry a folder
    std::wstring filter;        // "Text|*.a;*.b|Text|*.c||" as the string tables write filters
    bool multiple = false;      // open prompt: several files may be chosen
};

class IUiPort {
public:
    virtual ~IUiPort() = default;
    // `type` holds the Win32 buttons, icon and default-button bits and the check-box bits
    // (MB_DONT_DISPLAY_AGAIN, MB_DONT_ASK_AGAIN, MB_DEFAULT_CHECKED); `promptId` is the text's id or 0.
    virtual MessageBoxResult MessageBox(const std::wstring& text, UINT type, UINT promptId) = 0;
    // Existing files the user chose; empty when cancelled.
    virtual std::vector<std::wstring> PromptOpen(const FilePrompt& prompt) = 0;
    // The name the user chose; nothing when cancelled.
    virtual std::optional<std::wstring> PromptSave(const FilePrompt& prompt) = 0;
    // The typed text; nothing when cancelled.
    virtual std::optional<std::wstring> InputText(const std::wstring& prompt, const std::wstring& initial) = 0;
};

// The installed port, or the wx dialogs when none is installed.
IUiPort& UiPort();
// Installs a port (the caller keeps it alive); null goes back to the wx dialogs.
void SetUiPort(IUiPort* port);

// The wx dialogs.
class WxUiPort : public IUiPort {
public:
    MessageBoxResult MessageBox(const std::wstring& text, UINT type, UINT promptId) override;
    std::vector<std::wstring> PromptOpen(const FilePrompt& prompt) override;
    std::optional<std::wstring> PromptSave(const FilePrompt& prompt) override;
    std::optional<std::wstring> InputText(const std::wstring& prompt, const std::wstring& initial) override;
};

// The model's messages as plain message boxes of the installed port.
class UiMessagePort : public IMessagePort {
public:
    void ShowMessage(const std::wstring& text, MessageIcon icon) override;
    bool AskYesNo(const std::wstring& text, MessageIcon icon, bool defaultNo) override;
};

// A filter of the string tables as wx takes it: pairs of description and patterns, every pattern
// also in upper case (GTK matches case-sensitively), "*.*" as "*" so that names without a dot show.
std::wstring ToWxFileFilter(std::wstring_view filter);
