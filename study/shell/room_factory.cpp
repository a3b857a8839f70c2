/*
 * Builds the shell's room window, which answers the frame's queries and study-bar commands by
 * forwarding them to its room core, and supplies the factory the main frame calls for each child
 * frame. The const methods cast away const so they can reach Core().
 */
#include "study/shell/room_factory.h"

#include "study/shell/child_frame.h"
#include "study/shell/logic/study_bar_rules.h"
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

bool CShellRoomWnd::RunStudyCommand(int id)
{
    const StudyBarButton* button = FindStudyBarButton(id);
    // An id with no study-bar button gives false and runs nothing.
    return button != nullptr && button->run(Core());
}

bool CShellRoomWnd::IsStudyCommandEnabled(int id) const
{
    const StudyBarButton* button = FindStudyBarButton(id);
    return button != nullptr && button->enabled(const_cast<CShellRoomWnd*>(this)->Core());
}

CMainFrame::RoomFactory MakeRoomFactory()
{
    return [](CChildFrame& child) -> IShellRoom* {
        // The port must be in the child before the room is built, since the room keeps the
        // reference returned by child.Dialogs().
        child.SetDialogs(std::make_unique<CRoomDialogPort>(&child));
        return new CShellRoomWnd(child, *child.Dialogs());
    };
}
