#pragma once
// The administrator menu (181), loaded only when the Helper starts with "--admin": the room's
// administrator commands, then the five tool windows.
#include <wx/frame.h>
#include <wx/menu.h>

// Whether the command line asks for the administrator menu.
bool HasAdminSwitch(int argc, const wxChar* const* argv);

// The popup "管理员操作": twelve room commands, a separator and the five tool items.
wxMenu* BuildAdminMenu();
// Appends the popup to the frame's menu bar and opens the tool windows from its items, each over
// the program folder's tree.
void AddAdminMenu(wxFrame& frame);
