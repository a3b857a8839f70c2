/*
 * Opens a modal wx directory dialog on the initial folder and returns the chosen path, or empty
 * text on cancel.
 */
#include "viewer/tools/browse_for_folder.h"

#include <wx/dirdlg.h>

#include "platform/file_system.h"
#include "platform/utf_convert.h"

std::wstring BrowseForFolder(wxWindow* owner, const std::wstring& initialFolder, const std::wstring& title)
{
    // The field may hold a path built with "\"; the chooser only knows "/".
    const std::wstring start = platform::utf::Utf8ToWide(platform::NativePath(initialFolder).string());
    // An empty title selects wx's default prompt, and wxDD_DIR_MUST_EXIST keeps the dialog from
    // returning a folder that does not exist.
    wxDirDialog dialog(owner, title.empty() ? wxString(wxDirSelectorPromptStr) : wxString(title), wxString(start),
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK)
        return {};
    return dialog.GetPath().ToStdWstring();
}
