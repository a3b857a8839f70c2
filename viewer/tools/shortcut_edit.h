#pragma once
// The key edit of Customize Keys: a key pressed in it (with Ctrl, Alt and Shift) shows as its key
// text ("Ctrl+Shift+Pageup"). It takes every key, Tab, Enter and Escape too; a key text can still
// be pasted into it.
#include <cstdint>

#include <wx/textctrl.h>

#include "platform/win32_types.h"

class ShortcutTable;
class wxKeyEvent;

// The virtual-key code of a wx key through the main frame's key map; 0 for a key it lacks.
std::uint16_t VirtualKeyFromWxKey(int wxKey);

class CShortCutEdit : public wxTextCtrl {
public:
    // `table` names the keys (the dialog's working copy); the caller keeps it alive.
    CShortCutEdit(wxWindow* parent, wxWindowID id, const ShortcutTable* table);

    // The shortcut of a key press with FVIRTKEY; key 0 when the press is ignored: Control or Shift
    // alone, or a key without a name (Alt alone among them).
    ACCEL ShortcutOf(const wxKeyEvent& event) const;
    // Shows the key text of the press unless it is ignored; true when shown.
    bool TakeKey(const wxKeyEvent& event);

private:
    const ShortcutTable* table_;
};
