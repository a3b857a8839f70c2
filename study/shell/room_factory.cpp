#include "study/shell/room_factory.h"

#include <wx/menu.h>

#include "study/data/app/helper_strings.h"
#include "study/shell/child_frame.h"
#include "study/shell/helper_menus.h"
#include "study/shell/room_dialog_port.h"

CShellRoomWnd::CShellRoomWnd(CChildFrame& child, IRoomDialogs& dialogs) : CRoomWnd(&child, child, dialogs) {}

std::wstring CShellRoomWnd::GetTitleText() const
{
    return const_cast<CShellRoomWnd*>(this)->Core().GetTitleText();
}

const CGameRecord& CShellRoomWnd::GetRecord() const
{
    return const_cast<CShellRoomWnd*>(this)->Core().record;
}

void CShellRoomWnd::ShowMoveNumberMenu(const wxPoint& screen)
{
    wxWindow* owner = wxGetTopLevelParent(this);
    if (owner == nullptr)
        return;
    wxMenu menu;
    for (int id = 33017; id <= 33021; ++id)
        menu.Append(
            NewMenuItem(menu, id, wxString(HelperCommandCaption(HelperStrings(), id)), wxString(), wxITEM_CHECK));
    owner->PopupMenu(&menu, owner->ScreenToClient(wxPoint(screen.x, screen.y + 1)));
}

CMainFrame::RoomFactory MakeRoomFactory()
{
    return [](CChildFrame& child) -> IShellRoom* {
        child.SetDialogs(std::make_unique<CRoomDialogPort>(&child));
        return new CShellRoomWnd(child, *child.Dialogs());
    };
}
