#pragma once
// The one way a program's windows ask the user anything: message boxes (with the remembering check
// box), file prompts and one-line text input. The program installs the wx dialogs with its own
// texts; tests install a scripted fake. It also carries the model's messages (IMessagePort).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/message_port.h"
#include "platform/win32_types.h"

// Type bits of the remembering message box.
inline constexpr unsigned MB_DONT_DISPLAY_AGAIN = 0x01000000; // check box "Don't display this message again."
inline constexpr unsigned MB_DONT_ASK_AGAIN = 0x02000000;     // check box "Don't ask this question again."
inline constexpr unsigned MB_DEFAULT_CHECKED = 0x10000000;    // the check box starts ticked

struct MessageBoxResult {
    int answer = IDOK;    // IDOK, IDCANCEL, IDYES, IDNO...
    bool checked = false; // the remembering check box was ticked when the box closed
};

struct FilePrompt {
    std::wstring title;           // empty: the dialog's own
    std::wstring initialFolder;   // empty: none
    std::wstring fileName;        // the proposed name; may carry a folder
    std::wstring filter;          // "Text|*.a;*.b|Text|*.c||" as the string tables write filters
    bool multiple = false;        // open prompt: several files may be chosen
    bool overwritePrompt = false; // save prompt: the dialog itself asks before a file is replaced
};

// A font record and its colour, as the font dialog takes and gives them.
struct FontChoice {
    LOGFONTW font{};
    bool hasFont = false; // false: the dialog starts from no font
    COLORREF colour = 0;
};

class IUiPort {
public:
    virtual ~IUiPort() = default;
    // `type` holds the Win32 buttons, icon and default-button bits and the check-box bits
    // (MB_DONT_DISPLAY_AGAIN, MB_DONT_ASK_AGAIN, MB_DEFAULT_CHECKED); `promptId` is the text's id or 0.
    virtual MessageBoxResult MessageBox(const std::wstring& text, UINT type, UINT promptId) = 0;
    // Existing files the user chose; empty when cancelled.
    virtual std::vector<std::wstring> PromptOpen(const FilePrompt& prompt) = 0;
    // The name the user chose; nothing when cancelled. The bare dialog: saving goes through
    // PromptSaveFile (desktop/save_prompt.h), which asks before a file is replaced.
    virtual std::optional<std::wstring> PromptSave(const FilePrompt& prompt) = 0;
    // The typed text; nothing when cancelled.
    virtual std::optional<std::wstring> InputText(const std::wstring& prompt, const std::wstring& initial) = 0;
    // A folder the user chose (the prompt's title and initial folder); nothing when cancelled. A
    // port without a folder browser cancels.
    virtual std::optional<std::wstring> PromptFolder(const FilePrompt& /*prompt*/) { return std::nullopt; }
    // The font dialog for screen fonts with effects (colour, underline, strike-out), started from
    // `initial`; nothing when cancelled. A port without a font dialog cancels.
    virtual std::optional<FontChoice> ChooseFont(const FontChoice& /*initial*/) { return std::nullopt; }
};

// The installed port, or the wx dialogs when none is installed.
IUiPort& UiPort();
// Installs a port (the caller keeps it alive); null goes back to the wx dialogs without the
// program's texts.
void SetUiPort(IUiPort* port);

// The program's texts the wx dialogs show, asked for each time a dialog opens (the language file
// is read after the port is made).
enum class UiPortText {
    Caption,          // the title of message boxes and of the input prompt
    DontDisplayAgain, // the check box of MB_DONT_DISPLAY_AGAIN
    DontAskAgain,     // the check box of MB_DONT_ASK_AGAIN
    IntegerRange,     // a field's integer is out of range: "%d" the lowest, "%d" the highest
    NotANumber,       // a field holds no number
};
using UiPortTexts = std::function<std::wstring(UiPortText)>;

// The wx dialogs. Without texts the caption is wx's default and the check box has no label.
class WxUiPort : public IUiPort {
public:
    WxUiPort() = default;
    explicit WxUiPort(UiPortTexts texts) : texts_(std::move(texts)) {}

    MessageBoxResult MessageBox(const std::wstring& text, UINT type, UINT promptId) override;
    std::vector<std::wstring> PromptOpen(const FilePrompt& prompt) override;
    std::optional<std::wstring> PromptSave(const FilePrompt& prompt) override;
    std::optional<std::wstring> InputText(const std::wstring& prompt, const std::wstring& initial) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;

private:
    std::wstring Text(UiPortText which) const { return texts_ ? texts_(which) : std::wstring(); }
    UiPortTexts texts_;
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
