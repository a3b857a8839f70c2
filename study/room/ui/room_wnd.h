#pragma once
// The Helper's room: one window per open game, filling its child frame, with its board control as
// child 100. What it does lives in CRoomCore (study/room/room_core.h); the window adds the board
// window, the timers and the window events, and meets the shell only through the room's host and
// dialog port.
#include <memory>

#include <wx/timer.h>
#include <wx/window.h>

#include "study/room/room_core.h"
#include "study/room/ui/board_ctrl.h"
#include "study/room/ui/room_file_commands.h"

inline constexpr int kBoardCtrlId = 100;
inline constexpr int ID_NEW_STUDY_GAME = 32815;

class CRoomWnd : public wxWindow, private IRoomView {
public:
    // Creates the window and runs the create step: the board, its settings, a tree slot, a new game.
    CRoomWnd(wxWindow* parent, IRoomHost& host, IRoomDialogs& dialogs, wxWindowID id = wxID_ANY);
    ~CRoomWnd() override;

    CRoomCore& Core() { return *core_; }
    CBoardCtrl& Board() { return *board_; }
    // The child frame was activated (the room itself is no top-level window and gets no activation
    // of its own): the tree pane and the panes show this room.
    void OnChildActivate() { core_->OnChildActivate(); }
    // Message 3011: "游戏结束" in a message box once the current event has been handled.
    void PostGameOver() override;

private:
    void RedrawBoard() override;
    void StartRoomTimer(int id, int periodMs) override;
    void StopRoomTimer(int id) override;
    // Defined with the file commands (room_file_commands.cpp).
    void WaitUntil(const std::function<bool()>& finished) override;
    wxTimer* TimerOf(int id);

    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnBoardSetCursor(wxSetCursorEvent& event);
    void OnNewStudyGame(wxCommandEvent& event);
    void OnNavEditCommand(wxCommandEvent& event);
    void OnUpdateNavEdit(wxUpdateUIEvent& event);
    void OnBoardClick(wxCommandEvent& event);
    void OnBoardSelectRect(wxCommandEvent& event);
    void OnUpdateAlways(wxUpdateUIEvent& event);

    CBoardCtrl* board_ = nullptr;
    std::unique_ptr<CRoomCore> core_;
    std::unique_ptr<CRoomFileCommands> fileCommands_;
    wxTimer replayTimer_;
    wxTimer drainTimer_;
    wxTimer stepTimer_;

    wxDECLARE_EVENT_TABLE();
};
