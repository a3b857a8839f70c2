#pragma once
// The folder browser: a directory dialog with the title (wx's own when empty), opened on the
// initial folder. The GTK chooser's typed location (Ctrl+L) takes a path as an edit box would.
#include <string>

class wxWindow;

// The chosen folder's path; empty when the user cancels.
std::wstring BrowseForFolder(wxWindow* owner, const std::wstring& initialFolder, const std::wstring& title);
