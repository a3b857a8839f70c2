/*
 * Routes every question to the installed port, or to a static WxUiPort when none is installed. The
 * wx port translates Win32 message-box type bits into wx dialog styles and maps the pressed button
 * back to Win32 answer ids. It rewrites string-table filters for wxFileDialog and passes fonts
 * through the log-font conversions. Dialogs are parented to the active window's top-level window,
 * or else the app's top window. UiMessagePort sends the model's messages through UiPort() as well,
 * so an installed scripted port sees them too.
 */
#include "desktop/ui_port.h"

#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/richmsgdlg.h>
#include <wx/textdlg.h>

#include "desktop/log_font.h"
#include "platform/text_toolkit.h"

namespace {

// Not owned; SetUiPort sets it and every UiPort() call reads it, so an installed port must outlive
// its installation.
IUiPort* g_port = nullptr;

wxWindow* DialogParent()
{
    if (wxWindow* active = wxGetActiveWindow())
        return wxGetTopLevelParent(active);
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

// Empty: wx's own caption.
wxString Caption(const std::wstring& text)
{
    return text.empty() ? wxString(wxMessageBoxCaptionStr) : wxString(text);
}

} // namespace

IUiPort& UiPort()
{
    // Made on first use and kept for the program's life; it has no texts, so its message boxes
    // fall back to wx's default caption.
    static WxUiPort wxPort;
    return g_port ? *g_port : wxPort;
}

void SetUiPort(IUiPort* port)
{
    g_port = port;
}

std::wstring ToWxFileFilter(std::wstring_view filter)
{
    std::vector<std::wstring_view> parts = platform::SplitAt(filter, L'|');
    // Trailing empty parts from the closing "||" are dropped so they form no pair; "Lonely|"
    // leaves one part, and the loop below needs two.
    while (!parts.empty() && parts.back().empty())
        parts.pop_back();
    std::wstring out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::vector<std::wstring> patterns;
        for (const std::wstring_view raw : platform::SplitAt(parts[i + 1], L';')) {
            std::wstring pattern(platform::Trim(raw, L" \t"));
            if (pattern == L"*.*")
                pattern = L"*";
            // Each pattern is added as typed and in upper case, skipping empties and repeats;
            // "*.mgt; *.SGF" gives "*.mgt", "*.MGT", "*.SGF".
            for (const std::wstring& p : {pattern, platform::AsciiUpper(pattern)})
                if (!p.empty() && std::find(patterns.begin(), patterns.end(), p) == patterns.end())
                    patterns.push_back(p);
        }
        // A pair whose patterns are all blank is left out, description included.
        if (patterns.empty())
            continue;
        if (!out.empty())
            out += L'|';
        out += parts[i];
        out += L'|';
        for (std::size_t k = 0; k < patterns.size(); ++k)
            out += (k ? L";" : L"") + patterns[k];
    }
    return out;
}

MessageBoxResult WxUiPort::MessageBox(const std::wstring& text, UINT type, UINT)
{
    long style = 0;
    const UINT buttons = type & MB_TYPEMASK;
    // Only a second default button is told apart; it becomes wx's Cancel or No default.
    const bool second = (type & MB_DEFMASK) == MB_DEFBUTTON2;
    switch (buttons) {
    case MB_OKCANCEL:
    // wx has no Retry button, so Retry/Cancel is an OK/Cancel dialog relabelled below, and
    // Abort/Retry/Ignore uses Yes/No/Cancel.
    case MB_RETRYCANCEL: style = wxOK | wxCANCEL | (second ? wxCANCEL_DEFAULT : 0); break;
    case MB_YESNO: style = wxYES_NO | (second ? wxNO_DEFAULT : 0); break;
    case MB_YESNOCANCEL:
    case MB_ABORTRETRYIGNORE: style = wxYES_NO | wxCANCEL | (second ? wxNO_DEFAULT : 0); break;
    default: style = wxOK; break;
    }
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR: style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: style |= wxICON_QUESTION; break;
    case MB_ICONWARNING: style |= wxICON_WARNING; break;
    case MB_ICONINFORMATION: style |= wxICON_INFORMATION; break;
    default: break;
    }

    wxRichMessageDialog dialog(DialogParent(), wxString(text), Caption(Text(UiPortText::Caption)), style);
    if (buttons == MB_RETRYCANCEL)
        dialog.SetOKCancelLabels(_("&Retry"), _("Cancel"));
    if (buttons == MB_ABORTRETRYIGNORE)
        dialog.SetYesNoCancelLabels(_("&Abort"), _("&Retry"), _("&Ignore"));
    if (type & (MB_DONT_DISPLAY_AGAIN | MB_DONT_ASK_AGAIN)) {
        const UiPortText label =
            (type & MB_DONT_DISPLAY_AGAIN) ? UiPortText::DontDisplayAgain : UiPortText::DontAskAgain;
        dialog.ShowCheckBox(wxString(Text(label)), (type & MB_DEFAULT_CHECKED) != 0);
    }

    MessageBoxResult result;
    switch (dialog.ShowModal()) {
    // The wx ids map back through that relabelling: Yes, No and Cancel mean Abort, Retry and
    // Ignore for that type, and OK means Retry for Retry/Cancel.
    case wxID_YES: result.answer = buttons == MB_ABORTRETRYIGNORE ? IDABORT : IDYES; break;
    case wxID_NO: result.answer = buttons == MB_ABORTRETRYIGNORE ? IDRETRY : IDNO; break;
    case wxID_CANCEL: result.answer = buttons == MB_ABORTRETRYIGNORE ? IDIGNORE : IDCANCEL; break;
    default: result.answer = buttons == MB_RETRYCANCEL ? IDRETRY : IDOK; break;
    }
    // Read after the dialog has closed, so it is the check box's final state.
    result.checked = dialog.IsCheckBoxChecked();
    return result;
}

std::vector<std::wstring> WxUiPort::PromptOpen(const FilePrompt& prompt)
{
    long style = wxFD_OPEN | wxFD_FILE_MUST_EXIST | (prompt.multiple ? wxFD_MULTIPLE : 0);
    wxFileDialog dialog(
        DialogParent(), prompt.title.empty() ? wxString(wxFileSelectorPromptStr) : wxString(prompt.title),
        wxString(prompt.initialFolder), wxString(prompt.fileName), wxString(ToWxFileFilter(prompt.filter)), style);
    std::vector<std::wstring> chosen;
    if (dialog.ShowModal() != wxID_OK)
        return chosen;
    wxArrayString paths;
    dialog.GetPaths(paths);
    for (const wxString& path : paths)
        chosen.push_back(path.ToStdWstring());
    return chosen;
}

std::optional<std::wstring> WxUiPort::PromptSave(const FilePrompt& prompt)
{
    // The proposed name may carry its folder: wx wants them apart.
    wxString folder = prompt.initialFolder;
    wxString name = prompt.fileName;
    // A proposed "C:\games\a.sgf" opens in "C:\games" with "a.sgf" as the name, taking the place
    // of initialFolder.
    const auto slash = prompt.fileName.find_last_of(L"/\\");
    if (slash != std::wstring::npos) {
        folder = prompt.fileName.substr(0, slash);
        name = prompt.fileName.substr(slash + 1);
    }
    wxFileDialog dialog(DialogParent(),
                        prompt.title.empty() ? wxString(wxFileSelectorPromptStr) : wxString(prompt.title), folder, name,
                        wxString(ToWxFileFilter(prompt.filter)),
                        prompt.overwritePrompt ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_SAVE);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath().ToStdWstring();
}

std::optional<std::wstring> WxUiPort::InputText(const std::wstring& prompt, const std::wstring& initial)
{
    wxTextEntryDialog dialog(DialogParent(), wxString(prompt), Caption(Text(UiPortText::Caption)), wxString(initial));
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetValue().ToStdWstring();
}

std::optional<FontChoice> WxUiPort::ChooseFont(const FontChoice& initial)
{
    wxFontData data;
    data.EnableEffects(true);
    data.SetColour(wxColour(GetRValue(initial.colour), GetGValue(initial.colour), GetBValue(initial.colour)));
    if (initial.hasFont)
        data.SetInitialFont(FontFromLogFont(initial.font));
    wxFontDialog dialog(DialogParent(), data);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    const wxFontData& chosen = dialog.GetFontData();
    const wxColour colour = chosen.GetColour();
    FontChoice out;
    out.font = LogFontFromFont(chosen.GetChosenFont(), initial.hasFont ? &initial.font : nullptr);
    out.hasFont = true;
    // An invalid colour from the dialog keeps the initial colour.
    out.colour = colour.IsOk() ? RGB(colour.Red(), colour.Green(), colour.Blue()) : initial.colour;
    return out;
}

namespace {
UINT IconBits(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::Question: return MB_ICONQUESTION;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::None: break;
    }
    return 0;
}
} // namespace

void UiMessagePort::ShowMessage(const std::wstring& text, MessageIcon icon)
{
    // Prompt id 0, because model messages carry no string id.
    UiPort().MessageBox(text, MB_OK | IconBits(icon), 0);
}

bool UiMessagePort::AskYesNo(const std::wstring& text, MessageIcon icon, bool defaultNo)
{
    // defaultNo sets MB_DEFBUTTON2. Any answer other than IDYES counts as No.
    return UiPort().MessageBox(text, MB_YESNO | IconBits(icon) | (defaultNo ? MB_DEFBUTTON2 : 0), 0).answer == IDYES;
}
