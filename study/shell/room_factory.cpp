#include "study/shell/room_factory.h"

#include "study/shell/child_frame.h"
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

CMainFrame::RoomFactory MakeRoomFactory()
{
    return [](CChildFrame& child) -> IShellRoom* {
        child.SetDialogs(std::make_unique<CRoomDialogPort>(&child));
        return new CShellRoomWnd(child, *child.Dialogs());
    };
}
