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
#include "study/room/ui/room_prompts.h"
#include "study/room/ui/score_display.h"

inline constexpr int kBoardCtrlId = 100;
inline constexpr int ID_NEW_STUDY_GAME = 32815;
inline constexpr int ID_PLAY_GAME = 32816;
inline constexpr int ID_COUNT_SCORE = 32818;
inline constexpr int ID_EDIT_RULES = 32819;

class CRoomWnd : public wxWindow, private IRoomView, private IScoreHost {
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
    // With an engine's failure, the box (on the same message port as the host's) says why.
    void PostGameOver(const std::wstring& reason) override;
    // The score command's box; the UI port's unless a test sets another.
    void SetPrompts(IRoomPrompts& prompts) { prompts_ = &prompts; }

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

    // Play (32816), the score (32818), the rules (32819) and the drain on timer 2.
    void OnPlayGame(wxCommandEvent& event);
    void OnCountScore(wxCommandEvent& event);
    void OnEditRules(wxCommandEvent& event);
    CBoardCtrl& ScoreBoard() override { return *board_; }
    CPlayController& ScoreController() override { return core_->controller; }
    bool CurrentCaptures(int& blackLost, int& whiteLost) override;
    void PostTitleChanged() override { core_->host.PostTitleChanged(); }
    IRoomPrompts& ScorePrompts() override { return *prompts_; }
    const platform::StringTable& ScoreStrings() override;
    UiPortRoomPrompts uiPrompts_;
    IRoomPrompts* prompts_ = &uiPrompts_;

    CBoardCtrl* board_ = nullptr;
    std::unique_ptr<CRoomCore> core_;
    std::unique_ptr<CRoomFileCommands> fileCommands_;
    wxTimer replayTimer_;
    wxTimer drainTimer_;
    wxTimer stepTimer_;

    wxDECLARE_EVENT_TABLE();
};
