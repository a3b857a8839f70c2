#pragma once
// The Helper's room: one window per open game, filling its child frame, with its board control as
// child 100. What it does lives in CRoomCore (study/room/room_core.h); the window adds the board
// window, the timers and the window events, and meets the shell only through the room's host and
// dialog port.
#include <memory>

#include <wx/menu.h>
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

// Message 3004: the pattern-statistics dialog's worker has a result (queued to the room).
wxDECLARE_EVENT(EVT_ROOM_STATSREADY, wxCommandEvent);
// The room's two pop-up menus: the move numbers and what is shown for a node.
inline constexpr int kMoveNumberMenu = 178;
inline constexpr int kBoardPopupMenu = 179;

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

    // Menu 178 below the toolbar button whose bottom-left corner is given in screen coordinates,
    // owned by the main frame.
    void ShowMoveNumberMenu(const wxPoint& screenPoint);
    // Menu 179 at a screen point, owned by `owner` (the main frame for the board's message, the
    // room for its own press).
    void OnBoardRightClick(wxWindow& owner, const wxPoint& screenPoint);

protected:
    // Shows a pop-up menu at a point in the owner's client coordinates.
    virtual void TrackPopupMenu(wxWindow& owner, wxMenu& menu, const wxPoint& clientPoint);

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
    void OnKnowledgeCommand(wxCommandEvent& event);
    void OnUpdateKnowledge(wxUpdateUIEvent& event);
    void OnBoardClick(wxCommandEvent& event);
    void OnBoardSelectRect(wxCommandEvent& event);
    void OnUpdateAlways(wxUpdateUIEvent& event);
    void OnUpdateNever(wxUpdateUIEvent& event);

    // Analysis and display options (room_wnd_display.cpp).
    void OnStatsReady(wxCommandEvent& event);
    void OnSearchPattern(wxCommandEvent& event);
    void OnInfoFlag(wxCommandEvent& event);
    void OnUpdateInfoFlag(wxUpdateUIEvent& event);
    void OnMoveNumbers(wxCommandEvent& event);
    void OnUpdateMoveNumbers(wxUpdateUIEvent& event);
    void OnNextMoveNumbers(wxCommandEvent& event);
    void OnOrientation(wxCommandEvent& event);
    void OnUpdateOrientation(wxUpdateUIEvent& event);
    void OnBoardProperties(wxCommandEvent& event);
    void OnSystemSettings(wxCommandEvent& event);
    void OnBoardRClick(wxCommandEvent& event);
    void OnRightDown(wxMouseEvent& event);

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
