#pragma once
// What the shell's frames ask of a room: the room window (study/room/ui) behind a face of its own,
// so the frames do not depend on how the room is made. The program's rooms are CRoomWnd; tests
// may give the frame other rooms.
#include <string>

#include <wx/gdicmn.h>
#include <wx/window.h>

class CGameRecord;
class CRoomCore;

class IShellRoom {
public:
    virtual ~IShellRoom() = default;
    // The room's window, a child of its child frame.
    virtual wxWindow* Window() = 0;
    // The text the caption shows after the room number.
    virtual std::wstring GetTitleText() const = 0;
    // The room became the active one (it shows its tree).
    virtual void OnChildActivate() = 0;
    // The move-number menu at a screen point (the replay toolbar's drop-down).
    virtual void ShowMoveNumberMenu(const wxPoint& screen) = 0;
    // Asks about unsaved edits (Save, Discard, Cancel) and saves when asked; false on Cancel.
    virtual bool SaveModified() = 0;
    // A tree selection: the room goes to that node.
    virtual void GotoNode(int nodeId) = 0;
    // The record of the room, for the hand-over to Valdrin.
    virtual const CGameRecord& GetRecord() const = 0;
    // The study bar's buttons (by their ids): run on this room, and whether the room allows them.
    // A room without study operations refuses them all.
    virtual bool RunStudyCommand(int /*id*/) { return false; }
    virtual bool IsStudyCommandEnabled(int /*id*/) const { return false; }
    // The analysis pane's details button: the marker details loaded from this room.
    virtual void ShowStatisticsDetails() {}
    // The room's logic, which the statistics dialogs read and the pattern display sets; null for a
    // room without it.
    virtual CRoomCore* RoomCore() { return nullptr; }
};
