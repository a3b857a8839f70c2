/*
 * Builds the administrator popup from the room and tool command ids and wires its tool items to
 * windows over the program folder. Four tools open as modeless windows that destroy themselves on
 * close or Cancel; the progress calculation runs modally, its job started before the window shows.
 */
#include "study/shell/admin_menu.h"

#include <wx/menu.h>

#include "study/data/base/program_paths.h"
#include "study/shell/admin_tools.h"
#include "study/shell/helper_menus.h"
#include "study/shell/logic/admin_dialog_texts.h"

namespace {

std::string ProgramFolder()
{
    std::string folder;
    GetProgramDir(folder);
    return folder;
}

// Modeless tool windows live until closed.
template <class Tool>
void ShowTool(wxFrame& frame)
{
    auto* tool = new Tool(&frame, ProgramFolder());
    // Destroy on close or Cancel frees the modeless tool instead of leaving it hidden.
    tool->Bind(wxEVT_CLOSE_WINDOW, [tool](wxCloseEvent&) { tool->Destroy(); });
    tool->Bind(
        wxEVT_BUTTON, [tool](wxCommandEvent&) { tool->Destroy(); }, wxID_CANCEL);
    tool->Show();
}

} // namespace

bool HasAdminSwitch(int argc, const wxChar* const* argv)
{
    // Starts at 1 to skip the program name; only an exact "--admin" counts.
    for (int i = 1; i < argc; ++i)
        if (argv[i] != nullptr && wxString(argv[i]) == "--admin")
            return true;
    return false;
}

wxMenu* BuildAdminMenu()
{
    auto* menu = new wxMenu;
    for (int id : kAdminRoomCommands)
        menu->Append(NewMenuItem(*menu, id, wxString(AdminMenuText(id))));
    menu->AppendSeparator();
    for (int id : kAdminToolCommands)
        menu->Append(NewMenuItem(*menu, id, wxString(AdminMenuText(id))));
    return menu;
}

void AddAdminMenu(wxFrame& frame)
{
    wxMenuBar* bar = frame.GetMenuBar();
    // Without a menu bar nothing is appended and no tool item is bound.
    if (bar == nullptr)
        return;
    bar->Append(BuildAdminMenu(), wxString(AdminMenuText(kAdminMenuKey)));
    frame.Bind(
        wxEVT_MENU, [&frame](wxCommandEvent&) { ShowTool<CMaintenanceDlg>(frame); }, kToolMaintenance);
    frame.Bind(
        wxEVT_MENU, [&frame](wxCommandEvent&) { ShowTool<CDictionaryToolDlg>(frame); }, kToolDictionary);
    frame.Bind(
        wxEVT_MENU, [&frame](wxCommandEvent&) { ShowTool<CPatchToolDlg>(frame); }, kToolPatch);
    frame.Bind(
        wxEVT_MENU, [&frame](wxCommandEvent&) { ShowTool<CFtpMirrorDlg>(frame); }, kToolFtpMirror);
    frame.Bind(
        wxEVT_MENU,
        [&frame](wxCommandEvent&) {
            // The job and its timer start before the modal loop; the window ends itself when the
            // job ends.
            CCalcProgressDlg progress(&frame, ProgramFolder());
            progress.StartCalculation();
            progress.ShowModal();
        },
        kToolCalcProgress);
}
