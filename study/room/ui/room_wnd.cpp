/*
 * Implements the room window: it owns a board control sized to its client area, a CRoomCore that
 * holds the room's logic, and the file commands built over both. Menu and update-UI events arrive
 * through the static table and the bindings made in the constructor, and each handler forwards to
 * the core or to a command helper, skipping the event when that helper does not handle the id. The
 * core reaches back through IRoomView to redraw, start and stop the three timers, and post the
 * game-over box; timer ticks go back to the core by id. The board is built before the core and the
 * core before the file commands; teardown stops the timers and releases them in reverse.
 */
#include "study/room/ui/room_wnd.h"

#include <wx/dcclient.h>

#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/data/app/settings_files.h"
#include "study/room/room_knowledge.h"
#include "study/room/room_nav_commands.h"

namespace {
// String id of the game-over text, shown by the host by id or put in front of an engine's reason.
constexpr std::uint32_t kIdsGameOver = 61282;
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(CRoomWnd, wxWindow)
    EVT_SIZE(CRoomWnd::OnSize)
    EVT_PAINT(CRoomWnd::OnPaint)
    EVT_ERASE_BACKGROUND(CRoomWnd::OnEraseBackground)
    EVT_TIMER(wxID_ANY, CRoomWnd::OnTimer)
    EVT_MENU(ID_NEW_STUDY_GAME, CRoomWnd::OnNewStudyGame)
    EVT_COMMAND(WM_BOARD_CLICK, EVT_BOARD_CLICK, CRoomWnd::OnBoardClick)
    EVT_COMMAND(WM_BOARD_SELECTRECT, EVT_BOARD_SELECTRECT, CRoomWnd::OnBoardSelectRect)
    EVT_UPDATE_UI(ID_NEW_STUDY_GAME, CRoomWnd::OnUpdateAlways)
    EVT_MENU(ID_PLAY_GAME, CRoomWnd::OnPlayGame)
    EVT_UPDATE_UI(ID_PLAY_GAME, CRoomWnd::OnUpdateAlways)
    EVT_MENU(ID_COUNT_SCORE, CRoomWnd::OnCountScore)
    EVT_UPDATE_UI(ID_COUNT_SCORE, CRoomWnd::OnUpdateAlways)
    EVT_MENU(ID_EDIT_RULES, CRoomWnd::OnEditRules)
    EVT_UPDATE_UI(ID_EDIT_RULES, CRoomWnd::OnUpdateAlways)
    // Analysis and display options.
    EVT_COMMAND(WM_ROOM_STATSREADY, EVT_ROOM_STATSREADY, CRoomWnd::OnStatsReady)
    EVT_MENU(33012, CRoomWnd::OnSearchPattern)
    EVT_UPDATE_UI(33012, CRoomWnd::OnUpdateAlways)
    EVT_MENU_RANGE(32870, 32873, CRoomWnd::OnInfoFlag)
    EVT_UPDATE_UI_RANGE(32870, 32873, CRoomWnd::OnUpdateInfoFlag)
    EVT_MENU_RANGE(33017, 33021, CRoomWnd::OnMoveNumbers)
    EVT_UPDATE_UI_RANGE(33017, 33021, CRoomWnd::OnUpdateMoveNumbers)
    EVT_MENU(32781, CRoomWnd::OnNextMoveNumbers)
    EVT_UPDATE_UI(32781, CRoomWnd::OnUpdateAlways)
    EVT_MENU(33005, CRoomWnd::OnOrientation)
    EVT_MENU(32777, CRoomWnd::OnOrientation)
    EVT_MENU(32775, CRoomWnd::OnOrientation)
    EVT_MENU(33009, CRoomWnd::OnOrientation)
    EVT_MENU(32779, CRoomWnd::OnOrientation)
    EVT_MENU(33006, CRoomWnd::OnOrientation)
    EVT_UPDATE_UI(33005, CRoomWnd::OnUpdateOrientation)
    EVT_UPDATE_UI(32777, CRoomWnd::OnUpdateOrientation)
    EVT_UPDATE_UI(32775, CRoomWnd::OnUpdateOrientation)
    EVT_UPDATE_UI(33009, CRoomWnd::OnUpdateOrientation)
    EVT_UPDATE_UI(32779, CRoomWnd::OnUpdateOrientation)
    EVT_UPDATE_UI(33006, CRoomWnd::OnUpdateOrientation)
    EVT_MENU(32912, CRoomWnd::OnBoardProperties)
    EVT_UPDATE_UI(32912, CRoomWnd::OnUpdateAlways)
    EVT_MENU(33002, CRoomWnd::OnSystemSettings)
    EVT_UPDATE_UI(33002, CRoomWnd::OnUpdateAlways)
    // The administrator's commands (room_knowledge.h).
    EVT_MENU(ID_EDIT_GAME_DESCRIPTION, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_EDIT_GAME_DESCRIPTION, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_EDIT_GAME_TAGS, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_EDIT_GAME_TAGS, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_EDIT_CURRENT_SCENE, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_EDIT_CURRENT_SCENE, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_SCENES_FROM_DATABASE, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_SCENES_FROM_DATABASE, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_ADD_SCENE_TO_KNOWLEDGE, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_ADD_SCENE_TO_KNOWLEDGE, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_DELETE_SCENE_FROM_KNOWLEDGE, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_DELETE_SCENE_FROM_KNOWLEDGE, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_ADD_EVERY_SCENE, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_ADD_EVERY_SCENE, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_CONVERT_TO_SCENES, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_CONVERT_TO_SCENES, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_DELETE_CURRENT_SCENE, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_DELETE_CURRENT_SCENE, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_OPEN_KNOWLEDGE_BASE, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_OPEN_KNOWLEDGE_BASE, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_OPEN_KNOWLEDGE_BRANCHES, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_OPEN_KNOWLEDGE_BRANCHES, CRoomWnd::OnUpdateKnowledge)
    EVT_MENU(ID_LIBRARY_ADMIN, CRoomWnd::OnKnowledgeCommand)
    EVT_UPDATE_UI(ID_LIBRARY_ADMIN, CRoomWnd::OnUpdateKnowledge)
    EVT_UPDATE_UI(32793, CRoomWnd::OnUpdateNever)
    EVT_UPDATE_UI(32880, CRoomWnd::OnUpdateNever)
    EVT_COMMAND(wxID_ANY, EVT_BOARD_RCLICK, CRoomWnd::OnBoardRClick)
    EVT_RIGHT_DOWN(CRoomWnd::OnRightDown)
wxEND_EVENT_TABLE()
    // clang-format on

    CRoomWnd::CRoomWnd(wxWindow* parent, IRoomHost& host, IRoomDialogs& dialogs, wxWindowID id)
    : replayTimer_(this, kAutoReplayTimer), drainTimer_(this, kEventDrainTimer), stepTimer_(this, kTimedStepTimer)
{
    // wxBG_STYLE_PAINT must be set before Create; with it the window paints its own background,
    // hence the empty erase handler.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_THEME | wxFULL_REPAINT_ON_RESIZE);
    // Created with no size; OnSize stretches it over the client area.
    board_ = new CBoardCtrl(this, kBoardCtrlId, wxPoint(0, 0), wxSize(0, 0));
    // The board starts from a copy of the global board settings before its resources and layout
    // are computed.
    board_->state.settings = theBoardSettings;
    board_->LoadStyleResources();
    board_->RecalcLayout();
    // Cursor requests over the board go to the room so the core can choose a cursor per point.
    board_->Bind(wxEVT_SET_CURSOR, &CRoomWnd::OnBoardSetCursor, this);
    // The core works on the board's state and reaches this window through IRoomView, so the board
    // must exist first.
    core_ = std::make_unique<CRoomCore>(board_->state, host, dialogs, static_cast<IRoomView&>(*this));
    core_->Create();
    // The navigation and editing ids come from a list, so they are bound here rather than in the
    // static table.
    for (const int command : NavEditCommandIds()) {
        Bind(wxEVT_MENU, &CRoomWnd::OnNavEditCommand, this, command);
        Bind(wxEVT_UPDATE_UI, &CRoomWnd::OnUpdateNavEdit, this, command);
    }
    // Built last because it refers to both the window and the core.
    fileCommands_ = std::make_unique<CRoomFileCommands>(*this, *core_);
}

CRoomWnd::~CRoomWnd()
{
    // Timers stop first so no tick reaches a core being torn down; the file commands go before the
    // core they refer to, and Destroy runs before the core is freed.
    replayTimer_.Stop();
    drainTimer_.Stop();
    stepTimer_.Stop();
    fileCommands_.reset();
    core_->Destroy();
    core_.reset();
}

void CRoomWnd::PostGameOver(const std::wstring& reason)
{
    // CallAfter defers the box until the current event is done; reason is captured by value, so
    // the box still has it after the caller returns.
    CallAfter([this, reason] {
        // With no reason, the host shows the plain message by id. A reason goes to the study
        // message port with the application title as caption, and nothing is shown when no port is
        // set.
        if (reason.empty())
            core_->host.ShowMessageById(kIdsGameOver);
        else if (IStudyMessagePort* port = GetStudyMessagePort())
            port->ShowMessageBox(HelperStrings().Get(kIdsGameOver) + L"\n" + reason, HelperStrings().Get(kIdsAppTitle));
    });
}

void CRoomWnd::RedrawBoard()
{
    board_->RedrawNow();
}

wxTimer* CRoomWnd::TimerOf(int id)
{
    // Maps the core's timer ids to the window's timers; unknown ids give nullptr, which start and
    // stop ignore.
    switch (id) {
    case kAutoReplayTimer: return &replayTimer_;
    case kEventDrainTimer: return &drainTimer_;
    case kTimedStepTimer: return &stepTimer_;
    default: return nullptr;
    }
}

void CRoomWnd::StartRoomTimer(int id, int periodMs)
{
    if (wxTimer* timer = TimerOf(id))
        timer->Start(periodMs, id == kTimedStepTimer ? wxTIMER_ONE_SHOT : wxTIMER_CONTINUOUS);
}

void CRoomWnd::StopRoomTimer(int id)
{
    if (wxTimer* timer = TimerOf(id))
        timer->Stop();
}

void CRoomWnd::OnSize(wxSizeEvent& event)
{
    // Skipped so default size handling still runs; the board then covers the whole client area.
    event.Skip();
    board_->SetSize(GetClientSize());
}

void CRoomWnd::OnPaint(wxPaintEvent&)
{
    // The board control covers the whole client area.
    wxPaintDC dc(this);
}

// Left empty: the board paints the whole client area, so there is nothing to erase.
void CRoomWnd::OnEraseBackground(wxEraseEvent&) {}

void CRoomWnd::OnTimer(wxTimerEvent& event)
{
    // Each room timer's tick goes to the core routine for its id; the drain runs the queued
    // events, which is how moves reach the record in play.
    if (event.GetId() == kTimedStepTimer)
        core_->OnTimedStep();
    else if (event.GetId() == kAutoReplayTimer)
        core_->OnAutoReplayTimer();
    else if (event.GetId() == kEventDrainTimer)
        core_->DrainEvents();
    event.Skip();
}

void CRoomWnd::OnBoardSetCursor(wxSetCursorEvent& event)
{
    // The board's hit test turns the mouse position into a point; when the core sets no cursor for
    // it, Skip leaves the default cursor.
    const int point = board_->state.HitTest(event.GetX(), event.GetY());
    if (!core_->SetRoomCursor(core_->CursorIndex(point)))
        event.Skip();
}

void CRoomWnd::OnNewStudyGame(wxCommandEvent&)
{
    // The new game is made only when SaveModified returns true; a false answer leaves the current
    // game as it is.
    if (core_->SaveModified())
        core_->NewStudyGame();
}

void CRoomWnd::OnUpdateAlways(wxUpdateUIEvent& event)
{
    // Used for commands the room always offers.
    event.Enable(true);
}

void CRoomWnd::OnPlayGame(wxCommandEvent&)
{
    core_->StartPlay();
}

void CRoomWnd::OnCountScore(wxCommandEvent&)
{
    // The window itself is the IScoreHost that the score code calls back for the board,
    // controller, captures, prompts and strings.
    CountScoreByRule(*this);
}

void CRoomWnd::OnEditRules(wxCommandEvent&)
{
    core_->EditRules();
}

bool CRoomWnd::CurrentCaptures(int& blackLost, int& whiteLost)
{
    const CGameNode* node = core_->GetCurrentNode();
    // With no current node it returns false and leaves both outputs untouched.
    if (node == nullptr)
        return false;
    blackLost = node->BlackLost;
    whiteLost = node->WhiteLost;
    return true;
}

const platform::StringTable& CRoomWnd::ScoreStrings()
{
    return HelperStrings();
}

void CRoomWnd::OnNavEditCommand(wxCommandEvent& event)
{
    // Ids the helper does not handle are skipped on to the next handler.
    if (!RunNavEditCommand(*core_, event.GetId()))
        event.Skip();
}

void CRoomWnd::OnUpdateNavEdit(wxUpdateUIEvent& event)
{
    RoomCommandUi ui;
    // Unhandled ids are skipped as in the command handler, and the check mark is set only on
    // checkable items.
    if (!NavEditCommandUi(*core_, event.GetId(), ui)) {
        event.Skip();
        return;
    }
    event.Enable(ui.enabled);
    if (event.IsCheckable())
        event.Check(ui.checked);
}

void CRoomWnd::OnKnowledgeCommand(wxCommandEvent& event)
{
    if (!RunKnowledgeCommand(*core_, event.GetId()))
        event.Skip();
}

void CRoomWnd::OnUpdateKnowledge(wxUpdateUIEvent& event)
{
    RoomCommandUi ui;
    // Knowledge commands set their enabled state only; they carry no check mark.
    if (!KnowledgeCommandUi(*core_, event.GetId(), ui)) {
        event.Skip();
        return;
    }
    event.Enable(ui.enabled);
}

void CRoomWnd::OnBoardClick(wxCommandEvent& event)
{
    // The event's int is the board point index.
    core_->OnBoardClick(event.GetInt());
}

void CRoomWnd::OnBoardSelectRect(wxCommandEvent&)
{
    core_->OnSelectRect();
}

void CRoomWnd::OnUpdateNever(wxUpdateUIEvent& event)
{
    // Disables the ids bound to it in the table, whatever the room's state.
    event.Enable(false);
}
