#include "viewer/tools/shortcut_edit.h"

#include <wx/event.h>

#include "viewer/model/shortcut_table.h"
#include "viewer/ui/main_menu.h"

std::uint16_t VirtualKeyFromWxKey(int wxKey)
{
    if (wxKey <= 0)
        return 0;
    // The frame's map goes from virtual keys to wx keys; its first key for a wx key wins.
    for (int vk = 1; vk <= 0xFF; ++vk)
        if (WxKeyFromVirtualKey(static_cast<std::uint16_t>(vk)) == wxKey)
            return static_cast<std::uint16_t>(vk);
    return 0;
}

CShortCutEdit::CShortCutEdit(wxWindow* parent, wxWindowID id, const ShortcutTable* table)
    : wxTextCtrl(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, wxWANTS_CHARS), table_(table)
{
    // Every press is taken here and never typed; key up and characters change nothing.
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) { TakeKey(event); });
    Bind(wxEVT_CHAR, [](wxKeyEvent&) {});
}

ACCEL CShortCutEdit::ShortcutOf(const wxKeyEvent& event) const
{
    ACCEL accel{};
    const int key = event.GetKeyCode();
    if (key == WXK_CONTROL || key == WXK_SHIFT || !table_)
        return accel;
    const std::uint16_t vk = VirtualKeyFromWxKey(key);
    if (vk == 0 || table_->KeyName(vk).empty())
        return accel;
    int flags = FVIRTKEY;
    if (event.ControlDown())
        flags |= FCONTROL;
    if (event.ShiftDown())
        flags |= FSHIFT;
    if (event.AltDown())
        flags |= FALT;
    accel.fVirt = static_cast<BYTE>(flags);
    accel.key = vk;
    return accel;
}

bool CShortCutEdit::TakeKey(const wxKeyEvent& event)
{
    const ACCEL accel = ShortcutOf(event);
    if (accel.key == 0)
        return false;
    ChangeValue(wxString(table_->AccelText(accel)));
    SetInsertionPointEnd();
    return true;
}
