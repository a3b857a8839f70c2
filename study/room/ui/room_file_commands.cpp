/*
 * Connects the room window's file and game-list menu commands, their update-UI handlers and three
 * custom events to a CRoomCore, which does all the work. PostRoomOpenFile queues its event, so the
 * file opens later from the event loop. SendRoomOpenId processes its event at once and reads the
 * result back from the same event's int, which the handler overwrites. CRoomWnd::WaitUntil polls a
 * condition while yielding only UI events, with every window disabled.
 */
#include "study/room/ui/room_file_commands.h"

#include <memory>

#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "study/room/room_core.h"
#include "study/room/ui/room_wnd.h"

wxDEFINE_EVENT(EVT_ROOM_OPENFILEAT, wxCommandEvent);
wxDEFINE_EVENT(EVT_ROOM_OPENFILE, wxCommandEvent);
wxDEFINE_EVENT(EVT_ROOM_OPENID, wxCommandEvent);

namespace {

int MarkValue(int commandId)
{
    // Relies on the three mark ids being consecutive: ID_MARK_READ is 32941 - 32940 = 1.
    return commandId - ID_MARK_UNREAD; // 0 unread, 1 read, 2 hot
}

// A menu item made without a check mark must not be ticked.
bool MayCheck(const wxUpdateUIEvent& event)
{
    // dynamic_cast: wxDynamicCast casts before it checks, undefined when the object is the window.
    if (auto* menu = dynamic_cast<wxMenu*>(event.GetEventObject())) {
        // A menu item that is missing or not checkable is never ticked; other event sources, such
        // as toolbars, may be.
        const wxMenuItem* item = menu->FindItem(event.GetId());
        return item && item->IsCheckable();
    }
    // An event that does not come from a menu may always be checked.
    return true;
}

} // namespace

void PostRoomOpenFile(wxWindow* room, const std::string& path, int nodeId)
{
    const bool at = nodeId >= 0;
    auto* event =
        new wxCommandEvent(at ? EVT_ROOM_OPENFILEAT : EVT_ROOM_OPENFILE, at ? WM_ROOM_OPENFILEAT : WM_ROOM_OPENFILE);
    event->SetString(wxString::FromUTF8(path));
    // -1 marks a plain open with no node.
    event->SetInt(at ? nodeId : -1);
    // wxQueueEvent takes ownership of the heap event and returns before the file is opened.
    wxQueueEvent(room, event);
}

int SendRoomOpenId(wxWindow* room, int id, int nodeId)
{
    wxCommandEvent event(EVT_ROOM_OPENID, WM_ROOM_OPENID);
    event.SetInt(id);
    event.SetExtraLong(nodeId);
    // Processed synchronously; 0 when no handler took the event.
    if (!room->GetEventHandler()->ProcessEvent(event))
        return 0;
    // The handler has replaced the game id with OpenGameById's result.
    return event.GetInt();
}

CRoomFileCommands::CRoomFileCommands(wxWindow& window, CRoomCore& core) : window_(window), core_(core)
{
    window.Bind(wxEVT_MENU, &CRoomFileCommands::OnOpenFile, this, ID_FILE_OPEN_RECORD);
    window.Bind(wxEVT_MENU, &CRoomFileCommands::OnSave, this, ID_FILE_SAVE_RECORD);
    window.Bind(wxEVT_MENU, &CRoomFileCommands::OnSave, this, ID_FILE_SAVE_RECORD_AS);
    window.Bind(wxEVT_MENU, &CRoomFileCommands::OnOpenFromLibrary, this, ID_OPEN_FROM_LIBRARY);
    // Range binds take first and last inclusive; ID_RANDOM_GAME (32808) lies outside 32803 to
    // 32806, so it is bound on its own.
    window.Bind(wxEVT_MENU, &CRoomFileCommands::OnGameList, this, ID_FIRST_GAME, ID_LAST_GAME);
    window.Bind(wxEVT_MENU, &CRoomFileCommands::OnGameList, this, ID_RANDOM_GAME);
    window.Bind(wxEVT_MENU, &CRoomFileCommands::OnMark, this, ID_MARK_UNREAD, ID_MARK_HOT);
    window.Bind(wxEVT_UPDATE_UI, &CRoomFileCommands::OnUpdateGameList, this, ID_FIRST_GAME, ID_LAST_GAME);
    window.Bind(wxEVT_UPDATE_UI, &CRoomFileCommands::OnUpdateGameList, this, ID_RANDOM_GAME);
    window.Bind(wxEVT_UPDATE_UI, &CRoomFileCommands::OnUpdateMark, this, ID_MARK_UNREAD, ID_MARK_HOT);
    for (int id : {ID_FILE_OPEN_RECORD, ID_FILE_SAVE_RECORD, ID_FILE_SAVE_RECORD_AS, ID_OPEN_FROM_LIBRARY})
        window.Bind(
            wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, id);
    window.Bind(EVT_ROOM_OPENFILEAT, &CRoomFileCommands::OnOpenFileMessage, this);
    window.Bind(EVT_ROOM_OPENFILE, &CRoomFileCommands::OnOpenFileMessage, this);
    window.Bind(EVT_ROOM_OPENID, &CRoomFileCommands::OnOpenIdMessage, this);
}

void CRoomFileCommands::OnOpenFile(wxCommandEvent&)
{
    core_.OpenFileCommand();
}

void CRoomFileCommands::OnSave(wxCommandEvent&)
{
    core_.SaveGame();
}

void CRoomFileCommands::OnOpenFromLibrary(wxCommandEvent&)
{
    core_.OpenFromLibraryCommand();
}

void CRoomFileCommands::OnGameList(wxCommandEvent& event)
{
    core_.GameListCommand(event.GetId());
}

void CRoomFileCommands::OnMark(wxCommandEvent& event)
{
    core_.MarkGameCommand(MarkValue(event.GetId()));
}

void CRoomFileCommands::OnUpdateGameList(wxUpdateUIEvent& event)
{
    event.Enable(core_.IsGameListCommandEnabled(event.GetId()));
}

void CRoomFileCommands::OnUpdateMark(wxUpdateUIEvent& event)
{
    event.Enable(core_.IsMarkCommandEnabled());
    if (MayCheck(event))
        event.Check(core_.IsMarkCommandChecked(MarkValue(event.GetId())));
}

void CRoomFileCommands::OnOpenFileMessage(wxCommandEvent& event)
{
    wxBusyCursor busy;
    // The busy cursor lasts for the whole open and is restored when the handler returns.
    core_.OnOpenFileMessage(event.GetString().utf8_string(), event.GetInt());
}

void CRoomFileCommands::OnOpenIdMessage(wxCommandEvent& event)
{
    wxBusyCursor busy;
    // The game id is overwritten with the result, which SendRoomOpenId then reads from the same
    // event.
    event.SetInt(core_.OnOpenIdMessage(event.GetInt(), static_cast<int>(event.GetExtraLong())));
}

void CRoomWnd::WaitUntil(const std::function<bool()>& finished)
{
    // Paints and resizes go on; input waits, with every window disabled meanwhile.
    wxWindowDisabler disabler;
    wxBusyCursor busy;
    // Without a running loop (a command run before the program's loop starts) a loop of our own yields.
    std::unique_ptr<wxEventLoopBase> ownLoop;
    // A loop of its own is created only when none is active and the app can make one; with
    // neither, the wait just sleeps.
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop && wxTheApp && wxTheApp->GetTraits()) {
        ownLoop.reset(wxTheApp->GetTraits()->CreateEventLoop());
        loop = ownLoop.get();
    }
    while (!finished()) {
        // Only UI-category events are dispatched while waiting, so paints and resizes go on.
        if (loop)
            loop->YieldFor(wxEVT_CATEGORY_UI);
        // The short sleep keeps the poll from spinning, so finished is rechecked about every 10 ms
        // plus the yield time.
        wxMilliSleep(10);
    }
}
