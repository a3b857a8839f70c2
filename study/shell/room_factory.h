#pragma once
// The program's rooms: CRoomWnd with the shell's dialog port, behind the frame's face of a room.
#include <memory>

#include "study/room/ui/room_wnd.h"
#include "study/shell/main_frame.h"
#include "study/shell/shell_room.h"

class CChildFrame;

class CShellRoomWnd : public CRoomWnd, public IShellRoom {
public:
    CShellRoomWnd(CChildFrame& child, IRoomDialogs& dialogs);

    wxWindow* Window() override { return this; }
    std::wstring GetTitleText() const override;
    void OnChildActivate() override { CRoomWnd::OnChildActivate(); }
    // Menu 178's first popup, the move numbers, with the main frame as owner: its commands reach
    // this room through the frame.
    void ShowMoveNumberMenu(const wxPoint& screen) override { CRoomWnd::ShowMoveNumberMenu(screen); }
    bool SaveModified() override { return Core().SaveModified(); }
    void GotoNode(int nodeId) override { Core().GotoNode(nodeId); }
    const CGameRecord& GetRecord() const override;
    bool RunStudyCommand(int id) override;
    bool IsStudyCommandEnabled(int id) const override;
    void ShowStatisticsDetails() override { Core().ShowStatisticsDetails(); }
    CRoomCore* RoomCore() override { return &Core(); }
};

// Makes a CShellRoomWnd in each new child frame, with a dialog port the child keeps.
CMainFrame::RoomFactory MakeRoomFactory();
