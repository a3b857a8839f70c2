#pragma once
// Menu 128, accelerator table 128 and the icon menus: the command table of
// study/shell/logic/helper_commands.h with the texts of this run's language file, and the picture
// each command has on a toolbar beside its menu item.
#include <string>
#include <utility>
#include <vector>

#include <wx/accel.h>
#include <wx/bitmap.h>
#include <wx/menu.h>

#include "platform/message_text.h"

// The table from command to toolbar picture, filled from the five toolbars in the order they are
// registered: the first fixes the picture size, each adds its buttons' pictures after the last.
class CIconMenuHelper {
public:
    // False for a toolbar the program does not have (nothing changes).
    bool LoadFirstToolbar(int resourceId);
    bool AddToolbar(int resourceId);
    // The picture index of the first entry for the command, or -1.
    int FindImage(int commandId) const;
    const wxBitmap& Image(int index) const { return images_.at(static_cast<std::size_t>(index)); }
    int ImageCount() const { return static_cast<int>(images_.size()); }
    wxSize ImageSize() const { return imageSize_; }

private:
    wxSize imageSize_{20, 20};
    std::vector<std::pair<int, int>> table_; // command, picture index
    std::vector<wxBitmap> images_;
};

// A menu item for a command id: wx asserts on ids from 0x7fff on, so the id is given afterwards.
wxMenuItem* NewMenuItem(wxMenu& menu, int id, const wxString& label, const wxString& help = {},
                        wxItemKind kind = wxITEM_NORMAL);

// The caption of a command: the language file's menu text, else the built-in one.
std::wstring HelperCommandCaption(const platform::StringTable& strings, int commandId);
// The tool tip and status text: the caption without shortcut and access key.
std::wstring HelperCommandTip(const platform::StringTable& strings, int commandId);
// A menu's or popup's caption by its language-file key.
std::wstring HelperMenuCaption(const platform::StringTable& strings, int key, std::wstring_view builtIn);

// Menu 128. Items that an update rule ticks are checkable; the others carry their toolbar
// picture (GTK shows no picture on a check item).
wxMenuBar* BuildHelperMenuBar(const platform::StringTable& strings, const CIconMenuHelper& icons);

// Accelerator table 128 in wx's terms.
std::vector<wxAcceleratorEntry> HelperAcceleratorEntries();
