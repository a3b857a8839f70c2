/*
 * Implements the tools port and the UI port with modal wx dialogs. Each method builds its dialog
 * over the parent DialogParent picks, fills the dialog's public fields, runs it modally and mostly
 * copies results back only when it ends with wxID_OK, leaving the caller's values as they were
 * otherwise. SetupPrint instead hands the dialog a pointer to the caller's options, and
 * CreateScoreDialog returns an unshown dialog. RunSimpleInput serves both AskText and InputText.
 */
#include "viewer/tools/wx_tools_port.h"

#include <wx/app.h>

#include "viewer/model/options.h"
#include "viewer/tools/browse_for_folder.h"
#include "viewer/tools/dlg_acc_table.h"
#include "viewer/tools/dlg_batch.h"
#include "viewer/tools/dlg_game_info_edit.h"
#include "viewer/tools/dlg_game_print_setup.h"
#include "viewer/tools/dlg_options.h"
#include "viewer/tools/dlg_play_gnu.h"
#include "viewer/tools/dlg_save_bmp.h"
#include "viewer/tools/dlg_score.h"
#include "viewer/tools/dlg_simple_input.h"
#include "viewer/tools/gmp_sync_wnd.h"

namespace {

// Uses the top-level window of the active window, so a dialog opened from a child control still
// sits over its frame. With no active window it falls back to the application's top window, or
// null when there is no app.
wxWindow* DialogParent()
{
    if (wxWindow* active = wxGetActiveWindow())
        return wxGetTopLevelParent(active);
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

std::optional<std::wstring> RunSimpleInput(const std::wstring& prompt, const std::wstring& initial)
{
    CDlgSimpleInput dialog(DialogParent());
    dialog.prompt = prompt;
    dialog.answer = initial;
    // Any other end, such as cancel or close, gives nullopt, so an empty answer confirmed with OK
    // stays distinct from a cancel.
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.answer;
}

std::optional<std::wstring> WxToolsPort::AskText(const std::wstring& prompt)
{
    // The answer starts empty.
    return RunSimpleInput(prompt, L"");
}

bool WxToolsPort::EditGameInfo(std::vector<std::wstring>& values, bool readOnly)
{
    CDlgGameInfoEdit dialog(DialogParent());
    dialog.values = values;
    dialog.readOnly = readOnly;
    if (dialog.ShowModal() != wxID_OK)
        return false;
    values = dialog.values;
    return true;
}

bool WxToolsPort::SetupPrint(PrintOptions& print)
{
    CDlgGamePrintSetup dialog(DialogParent());
    // The dialog gets the caller's options by pointer rather than as a copy copied back; the
    // result only reports whether it ended with OK.
    dialog.printOptions = &print;
    return dialog.ShowModal() == wxID_OK;
}

bool WxToolsPort::AskSaveBmp(SaveBmpChoice& choice)
{
    CDlgSaveBmp dialog(DialogParent());
    if (dialog.ShowModal() != wxID_OK)
        return false;
    choice = {dialog.fileName, dialog.size, dialog.showDeadStones, dialog.bestFit};
    return true;
}

IScoreDialog* WxToolsPort::CreateScoreDialog(wxWindow* parent)
{
    // Returned raw and not shown, over the caller's `parent` rather than DialogParent; the caller
    // owns it.
    return new CDlgScore(parent);
}

void WxToolsPort::ShowBatch()
{
    CDlgBatch dialog(DialogParent());
    dialog.ShowModal();
}

bool WxToolsPort::AskPlayGnu(PlayGnuChoice& choice)
{
    CDlgPlayGnu dialog(DialogParent());
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The second field is true only when the first colour entry (colorIndex 0) is chosen.
    choice = {dialog.exePath, dialog.colorIndex == 0, dialog.handicap, dialog.boardSize, dialog.level};
    return true;
}

std::unique_ptr<IGmpLink> WxToolsPort::CreateGmpLink()
{
    return MakeGmpLink();
}

bool WxToolsPort::ShowOptions()
{
    CDlgOptions dialog(DialogParent());
    return dialog.ShowModal() == wxID_OK;
}

bool WxToolsPort::CustomizeKeys(ShortcutTable& table, wxMenuBar* menu)
{
    CDlgAccTable dialog(DialogParent());
    // The dialog works on a copy, and the caller's table is replaced only on OK, so cancelling
    // drops every change.
    dialog.table = table;
    dialog.menu = menu;
    if (dialog.ShowModal() != wxID_OK)
        return false;
    table = dialog.table;
    return true;
}

std::optional<std::wstring> ValdrinUiPort::PromptFolder(const FilePrompt& prompt)
{
    std::wstring folder = BrowseForFolder(DialogParent(), prompt.initialFolder, prompt.title);
    // The browser gives an empty path when nothing is chosen, which becomes nullopt.
    if (folder.empty())
        return std::nullopt;
    return folder;
}

std::optional<std::wstring> ValdrinUiPort::InputText(const std::wstring& prompt, const std::wstring& initial)
{
    return RunSimpleInput(prompt, initial);
}
