#pragma once
// The room window's file and game-list commands (open, save, library, the list, the read and hot
// marks) and the messages 3001, 3003 and 3010, bound to the window; what they do is CRoomCore's
// (study/room/room_files.cpp).
#include <string>

#include <wx/event.h>

class CRoomCore;
class wxWindow;

inline constexpr int ID_FILE_OPEN_RECORD = 57601;
inline constexpr int ID_FILE_SAVE_RECORD = 57603;
inline constexpr int ID_FILE_SAVE_RECORD_AS = 57604;
inline constexpr int ID_OPEN_FROM_LIBRARY = 32802;
inline constexpr int ID_FIRST_GAME = 32803;
inline constexpr int ID_PREVIOUS_GAME = 32804;
inline constexpr int ID_NEXT_GAME = 32805;
inline constexpr int ID_LAST_GAME = 32806;
inline constexpr int ID_RANDOM_GAME = 32808;
inline constexpr int ID_MARK_UNREAD = 32940;
inline constexpr int ID_MARK_READ = 32941;
inline constexpr int ID_MARK_HOT = 32942;

// Messages 3001 (path in GetString, node in GetInt), 3003 (path) and 3010 (game id in GetInt,
// node in GetExtraLong); the event's id is the message number. 3010 is sent: its handler leaves
// OpenGameById's result in GetInt.
wxDECLARE_EVENT(EVT_ROOM_OPENFILEAT, wxCommandEvent);
wxDECLARE_EVENT(EVT_ROOM_OPENFILE, wxCommandEvent);
wxDECLARE_EVENT(EVT_ROOM_OPENID, wxCommandEvent);

// Posts 3001 (node >= 0) or 3003 (node < 0) with a file path to a room window.
void PostRoomOpenFile(wxWindow* room, const std::string& path, int nodeId);
// Sends 3010 to a room window: 1 when the game was opened.
int SendRoomOpenId(wxWindow* room, int id, int nodeId);

// Binds the commands and messages to the window; lives as long as the window.
class CRoomFileCommands : public wxEvtHandler {
public:
    CRoomFileCommands(wxWindow& window, CRoomCore& core);

private:
    void OnOpenFile(wxCommandEvent& event);
    void OnSave(wxCommandEvent& event);
    void OnOpenFromLibrary(wxCommandEvent& event);
    void OnGameList(wxCommandEvent& event);
    void OnMark(wxCommandEvent& event);
    void OnUpdateGameList(wxUpdateUIEvent& event);
    void OnUpdateMark(wxUpdateUIEvent& event);
    void OnOpenFileMessage(wxCommandEvent& event);
    void OnOpenIdMessage(wxCommandEvent& event);

    wxWindow& window_;
    CRoomCore& core_;
};
