/*
 * Builds and runs the two candidate dialogs. The shared base creates the candidate list, the game
 * list, the export button and the new-room box, and takes each label from the language files with
 * a built-in fallback. It refills the game list through the virtual FillGames when the chosen
 * candidate changes. The pattern dialog hands game ids and the stored pattern to a worker thread
 * that fills shared_; a one-second timer shows progress, and Refresh moves results into shown_ and
 * notifies the pattern's room. The marker dialog shows a room's own candidates without a search.
 */
#include "study/shell/pattern_stat_dlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "study/data/app/helper_strings.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/tick_count.h"
#include "study/data/library/pattern_search_games.h"
#include "study/room/room_core.h"
#include "study/room/ui/room_file_commands.h"
#include "study/room/ui/room_wnd.h"
#include "study/shell/lib_search_dlg.h"
#include "study/shell/list_ctrls.h"
#include "study/shell/main_frame.h"
#include "study/shell/shell_room.h"
#include "study/shell/skin.h"

namespace {

// Id of the pattern dialog's timer; the wxEVT_TIMER binding filters on it.
constexpr int kTimerId = 1;
// Interval of the progress updates, in milliseconds.
constexpr int kTimerMs = 1000;
// A label beside control C has the id C + 1000 in the language files; row n of the range combo
// has the id 10240 + n.
constexpr int kLabelOffset = 1000;
constexpr int kRangeRowIds = 10240;
// Built-in texts of the three range rows, used when the language files lack ids 10240 to 10242.
// The row index is the range passed to ListPatternSearchGames.
constexpr const wchar_t* kRangeRows[] = {L"全部棋谱", L"对局谱", L"教程和练习题"};

} // namespace

// ---------------------------------------------------------------------------------------------
// The shared part

CCandidateGamesDlg::CCandidateGamesDlg(CMainFrame& frame, int templateId, const wchar_t* caption)
    : wxDialog(&frame, templateId, wxEmptyString, wxDefaultPosition, wxSize(760, 520),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      frame_(frame), templateId_(templateId)
{
    // The caption is looked up as control 0 of the template.
    SetTitle(Text(0, caption));
    candidateList_ = new wxListBox(this, IDC_STAT_CANDIDATES, wxDefaultPosition, wxSize(270, -1));
    games_ = new CSceneList(this, IDC_STAT_GAMES);
    export_ = new wxButton(this, IDC_STAT_EXPORT, Text(IDC_STAT_EXPORT, L"导出到板块"));
    newRoom_ = new wxCheckBox(this, IDC_STAT_NEW_ROOM, Text(IDC_STAT_NEW_ROOM, L"在新窗口中打开棋谱"));
    // Changing the chosen candidate refills the game list through the derived dialog's FillGames,
    // so each dialog reads its own candidates.
    candidateList_->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { FillGames(); });
    export_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnExport(); });
    // The game opens once the double-click is over.
    games_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent& event) {
        // The list position is turned into a row index while the event is current. OnOpenGame
        // checks that index again against the row count when the deferred call runs.
        const int row = ActivatedRow(event.GetIndex());
        CallAfter([this, row] { OnOpenGame(row); });
    });
    // Closing hides the dialog; the frame keeps it.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Close(); }, wxID_CANCEL);
}

// Label of a control from the language files for this dialog's template, or the built-in text when
// they have none.
wxString CCandidateGamesDlg::Text(int control, const wchar_t* builtIn) const
{
    return wxString(HelperStrings()
                        .DialogText(static_cast<std::uint32_t>(templateId_), static_cast<std::uint32_t>(control))
                        .value_or(builtIn));
}

void CCandidateGamesDlg::LayOut(wxSizer* top, wxSizer* bottom)
{
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    // The candidate list keeps its 270-pixel width while the game list takes all the extra space.
    lists->Add(candidateList_, 0, wxEXPAND | wxRIGHT, 4);
    lists->Add(games_, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // top may be null, as for the marker dialog, which then has only the lists and the bottom row.
    if (top)
        sizer->Add(top, 0, wxEXPAND | wxALL, 4);
    sizer->Add(lists, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 2);
    sizer->Add(bottom, 0, wxEXPAND | wxALL, 4);
    SetSizer(sizer);
    SkinWindow(this, "Dialog");
}

void CCandidateGamesDlg::ShowCandidates(const CMoveCandidateArray& candidates,
                                        const std::function<std::wstring(const CMoveCandidate&)>& rowText)
{
    // The list is cleared first, so an empty array leaves it empty with no selection. The
    // FillGames below then builds the game list with no candidate.
    candidateList_->Clear();
    for (const auto& candidate : candidates)
        candidateList_->Append(wxString(rowText(*candidate)));
    if (!candidates.empty())
        candidateList_->SetSelection(0);
    FillGames();
}

void CCandidateGamesDlg::FillGamesFrom(const CMoveCandidateArray& candidates)
{
    // GetSelection is -1 when nothing is chosen. That, or an index past the array, gives a null
    // candidate instead of a read out of range.
    const int chosen = candidateList_->GetSelection();
    const CMoveCandidate* candidate = chosen >= 0 && chosen < static_cast<int>(candidates.size())
                                          ? candidates[static_cast<std::size_t>(chosen)].get()
                                          : nullptr;
    CGoFileRowList rows;
    CandidateGameRows(candidate, theGoFileRows, theGameLibrary, rows);
    // The rows are replaced, then SortAndShow redisplays them in the list's sort order.
    games_->Rows().SetRows(rows);
    games_->SortAndShow();
}

void CCandidateGamesDlg::OnExport()
{
    ExportGameList(games_->Rows());
}

int CCandidateGamesDlg::ActivatedRow(long position) const
{
    return games_->RowAt(position);
}

IShellRoom* CCandidateGamesDlg::RoomForGame(int gameId)
{
    // The new-room command is processed synchronously on the frame, so GetActiveRoom below already
    // returns the room it created.
    if (newRoom_->GetValue()) {
        wxCommandEvent command(wxEVT_MENU, kNewRoomCommand);
        frame_.GetEventHandler()->ProcessEvent(command);
    }
    IShellRoom* room = frame_.GetActiveRoom();
    std::string path;
    // A game whose library entry has no file path leaves the path empty, and no room is returned.
    theGameLibrary.GameFilePath(gameId, path);
    if (room == nullptr || room->Window() == nullptr || path.empty())
        return nullptr;
    return room;
}

// ---------------------------------------------------------------------------------------------
// Pattern statistics (193)

CPatternStatDlg::CPatternStatDlg(CMainFrame& frame)
    : CCandidateGamesDlg(frame, IDD_PATTERN_STAT, L"模式动态统计分析:"), worker_(shared_, theGameLibrary),
      timer_(this, kTimerId)
{
    range_ = new wxChoice(this, IDC_STAT_RANGE);
    // Row n takes its label from id 10240 + n; the first row is chosen at start.
    for (int row = 0; row < 3; ++row)
        range_->Append(Text(kRangeRowIds + row, kRangeRows[row]));
    range_->SetSelection(0);
    start_ = new wxButton(this, IDC_STAT_START, Text(IDC_STAT_START, L"开始搜索"));
    pause_ = new wxButton(this, IDC_STAT_PAUSE, Text(IDC_STAT_PAUSE, L"暂停"));
    stop_ = new wxButton(this, IDC_STAT_STOP, Text(IDC_STAT_STOP, L"停止"));
    refresh_ = new wxButton(this, IDC_STAT_REFRESH, Text(IDC_STAT_REFRESH, L"刷新界面"));
    // A range of 1 keeps the gauge valid before any total is known.
    progress_ = new wxGauge(this, IDC_STAT_PROGRESS, 1, wxDefaultPosition, wxSize(-1, 14));
    status_ = new wxTextCtrl(this, IDC_STAT_STATUS, wxEmptyString, wxDefaultPosition, wxDefaultSize, wxTE_READONLY);

    auto* controls = new wxBoxSizer(wxHORIZONTAL);
    controls->Add(
        new wxStaticText(this, IDC_STAT_RANGE + kLabelOffset, Text(IDC_STAT_RANGE + kLabelOffset, L"选择搜索范围:")), 0,
        wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    controls->Add(range_, 0, wxRIGHT, 8);
    for (wxButton* button : {start_, pause_, stop_})
        controls->Add(button, 0, wxRIGHT, 4);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(controls, 0, wxBOTTOM, 4);
    top->Add(progress_, 0, wxEXPAND | wxBOTTOM, 4);
    top->Add(status_, 0, wxEXPAND);
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(export_, 0, wxRIGHT, 4);
    bottom->Add(refresh_, 0, wxRIGHT, 12);
    bottom->Add(NewRoomBox(), 0, wxALIGN_CENTER_VERTICAL);
    LayOut(top, bottom);

    start_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStart(); });
    stop_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnStop(); });
    refresh_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Refresh(); });
    // Pause does nothing.
    pause_->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {});
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { TimerStep(); }, kTimerId);
    // Closing goes through OnClose, which stops a search and only hides the dialog.
    Bind(wxEVT_CLOSE_WINDOW, &CPatternStatDlg::OnClose, this);
    // The dialog opens idle: Start is enabled, Stop and Pause are disabled.
    SetSearchButtons(false);
}

CPatternStatDlg::~CPatternStatDlg()
{
    // The timer stops before the worker, so no tick runs while the dialog is being destroyed.
    timer_.Stop();
    worker_.Stop(-1);
}

void CPatternStatDlg::SetSearchButtons(bool running)
{
    start_->Enable(!running);
    stop_->Enable(running);
    pause_->Enable(running);
}

void CPatternStatDlg::SetPattern(IShellRoom* room)
{
    // A search of the previous pattern is stopped before the pattern changes under it.
    OnStop();
    // The weak reference is cleared first, so a room without a core leaves none. A room that
    // closes later also reads back as null.
    room_ = nullptr;
    CRoomCore* core = room != nullptr ? room->RoomCore() : nullptr;
    if (core == nullptr)
        return;
    room_ = room->Window();
    orientation_ = core->board.GetOrientation();
    pattern_ = core->board.position;
    side_ = core->GetSideToMove();
    // mask_ is copied only when the board has a mask. Otherwise it keeps its earlier contents, and
    // useMask_ 0 goes into the query.
    useMask_ = core->board.HasMask();
    if (useMask_)
        mask_ = core->board.mask;
}

void CPatternStatDlg::OnStart()
{
    // A state of 0 or more means the worker is running, the same test Searching uses; a second
    // Start is ignored.
    if (worker_.state.load() >= 0)
        return;
    const int range = range_->GetSelection();
    // Worked example: a tick count of 0 becomes 1, and 4000 becomes 4001, so only a stopped dialog
    // holds 0.
    startTime_ = GetTickCount() | 1; // 0 means stopped
    lastRefresh_ = startTime_;
    {
        // The results are cleared under the lock because the worker thread writes them. The counts
        // are atomics and are reset without it.
        CLockScope scope(shared_.lock);
        shared_.newResults = 0;
        shared_.results.Clear();
    }
    shown_.Clear();
    shared_.total.store(0);
    shared_.searched.store(0);
    // Both lists are emptied so nothing from the previous run stays selectable.
    CandidateList()->Clear();
    GameList()->Rows().SetRows(CGoFileRowList());
    GameList()->SortAndShow();
    status_->ChangeValue(wxEmptyString);
    progress_->SetRange(1);
    progress_->SetValue(0);

    // The ids are read here: the database connection belongs to this thread.
    std::vector<int> ids;
    ListPatternSearchGames(theGameLibrary, range, ids);
    PatternQuery query;
    query.pattern = pattern_;
    query.side = side_;
    query.useMask = useMask_ != 0;
    query.mask = mask_;
    // The ids are moved into the worker, which owns them from here on.
    worker_.StartSearch(std::move(ids), query);
    timer_.Start(kTimerMs);
    start_->Enable(false);
    refresh_->Enable(false);
    stop_->Enable(true);
    pause_->Enable(true);
}

void CPatternStatDlg::OnStop()
{
    // The worker is stopped first, so the final step reads its last counts and results.
    worker_.Stop(-1);
    SetSearchButtons(false);
    // IsRunning is read before Stop resets it.
    const bool wasRunning = timer_.IsRunning();
    timer_.Stop();
    // A final step runs when a search was started. A dialog with start time 0 and an idle timer,
    // as when SetPattern stops nothing, skips it.
    if (wasRunning || startTime_ != 0)
        TimerStep(true);
    // The counts and start time are zeroed only after that step, so the step still sees the real
    // elapsed time.
    shared_.total.store(0);
    shared_.searched.store(0);
    startTime_ = 0;
}

void CPatternStatDlg::TimerStep(bool byStop)
{
    const int total = shared_.total.load();
    // The range is at least 1 and the value is clamped into it: with total 0 and searched 5, the
    // gauge shows 1 of 1.
    progress_->SetRange(std::max(total, 1));
    progress_->SetValue(std::clamp(shared_.searched.load(), 0, std::max(total, 1)));
    const std::uint32_t now = GetTickCount();
    bool fresh = false;
    {
        CLockScope scope(shared_.lock);
        // Unsigned subtraction gives the right elapsed time across a tick-count wrap. For example,
        // start 4001 and now 184001 give 180000 ms, which is 3 minutes. A stopped dialog shows 0.
        const int minutes = startTime_ == 0 ? 0 : static_cast<int>((now - startTime_) / 60000);
        status_->ChangeValue(wxString(PatternStatusText(total, shared_.searched.load(), minutes)));
        // newResults is read under the lock because the worker sets it.
        fresh = shared_.newResults != 0;
    }
    // This call comes after the scope above has closed, because Refresh takes shared_.lock itself.
    if (RefreshDue(byStop, fresh, now, lastRefresh_))
        Refresh();
    CLockScope scope(shared_.lock);
    // The Refresh button stays enabled only while new results are waiting.
    refresh_->Enable(shared_.newResults != 0);
}

void CPatternStatDlg::Refresh()
{
    {
        // Results are taken under the lock. The scope closes before ShowCandidates, whose
        // FillGames takes shared_.lock again.
        CLockScope scope(shared_.lock);
        TakePatternResults(shared_, side_, theGoFileRows, shown_);
    }
    // lastRefresh_ feeds the next RefreshDue check.
    lastRefresh_ = GetTickCount();
    // Row texts format points on the pattern's own board size.
    const CBoardSize size(pattern_.width, pattern_.height);
    ShowCandidates(shown_.candidates,
                   [&size](const CMoveCandidate& candidate) { return PatternCandidateRow(candidate, size); });
    // The room is told only while its window exists, since the weak reference is null after the
    // room closes. The event is queued, not sent.
    if (wxWindow* room = room_.get())
        wxQueueEvent(room, new wxCommandEvent(EVT_ROOM_STATSREADY, WM_ROOM_STATSREADY));
}

void CPatternStatDlg::CopyShown(CMoveCandidateList& to)
{
    CLockScope scope(shared_.lock);
    to.CopyFrom(shown_);
    // The colour is set separately, after CopyFrom.
    to.colour = shown_.colour;
}

void CPatternStatDlg::FillGames()
{
    // The lock is held for the whole fill, the same lock Refresh holds while it writes shown_.
    CLockScope scope(shared_.lock);
    FillGamesFrom(shown_.candidates);
}

void CPatternStatDlg::OnOpenGame(int row)
{
    // The row was captured at the double-click and this runs later, so it is checked against the
    // current row count.
    if (row < 0 || row >= GameList()->Rows().RowCount())
        return;
    const CGoFileRow game = GameList()->Rows().Row(row);
    // RoomForGame may first open a new room. Null means there is no room or no file for the game,
    // and nothing opens.
    IShellRoom* room = RoomForGame(game.ID);
    if (room == nullptr)
        return;
    // selected stays null when no candidate is chosen, and the game still opens.
    const int chosen = CandidateList()->GetSelection();
    const CMoveCandidate* selected = chosen >= 0 && chosen < static_cast<int>(shown_.candidates.size())
                                         ? shown_.candidates[static_cast<std::size_t>(chosen)].get()
                                         : nullptr;
    CRoomCore* core = room->RoomCore();
    if (core != nullptr) {
        // The room's pattern is set just before SendRoomOpenId and cleared right after, so it is
        // in place only for that open. The mask is copied only when the opening pattern uses one.
        OpeningPattern opening = MakeOpeningPattern(pattern_, side_, selected, orientation_, useMask_, mask_);
        core->patternSet = 1;
        core->pattern = std::move(opening.pattern);
        core->patternUsesMask = opening.useMask;
        if (opening.useMask)
            core->patternMask = std::move(opening.mask);
    }
    {
        // The busy cursor lasts only for the open.
        wxBusyCursor busy;
        SendRoomOpenId(room->Window(), game.ID, game.LastBoardKey);
    }
    // Cleared whatever the open did, so patternSet is 0 afterwards even when the open was
    // cancelled.
    if (core != nullptr) {
        core->patternSet = 0;
        core->patternUsesMask = 0;
        core->pattern.ClearStones();
        core->patternMask.ClearStones();
    }
}

void CPatternStatDlg::OnClose(wxCloseEvent&)
{
    // Stops any search before hiding. The dialog is not destroyed, so the frame can show it again.
    OnStop();
    Hide();
}

// ---------------------------------------------------------------------------------------------
// Marker details (192)

CMarkerInfoDlg::CMarkerInfoDlg(CMainFrame& frame) : CCandidateGamesDlg(frame, IDD_MARKER_INFO, L"标记详细信息:")
{
    // No top row: only export and the new-room box sit below the lists.
    auto* bottom = new wxBoxSizer(wxHORIZONTAL);
    bottom->Add(export_, 0, wxRIGHT, 12);
    bottom->Add(NewRoomBox(), 0, wxALIGN_CENTER_VERTICAL);
    LayOut(nullptr, bottom);
    // Closing only hides, as with the pattern dialog.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
}

void CMarkerInfoDlg::LoadFromRoom(IShellRoom* room)
{
    // A null room, or one without a core, changes nothing; the lists keep what they showed.
    CRoomCore* core = room != nullptr ? room->RoomCore() : nullptr;
    if (core == nullptr)
        return;
    CopyMoveCandidates(candidates_, core->moveCandidates);
    orientation_ = core->board.GetOrientation();
    position_ = core->board.position;
    useMask_ = core->board.HasMask();
    if (useMask_)
        mask_ = core->board.mask;
    // ShowCandidates reads candidates_, not the room's array, so changes in the room show only
    // after the next load.
    ShowCandidates(candidates_, [](const CMoveCandidate& candidate) { return MarkerCandidateRow(candidate); });
}

void CMarkerInfoDlg::FillGames()
{
    FillGamesFrom(candidates_);
}

void CMarkerInfoDlg::OnOpenGame(int row)
{
    // The row came from the double-click and is checked against the current row count.
    if (row < 0 || row >= GameList()->Rows().RowCount())
        return;
    const CGoFileRow game = GameList()->Rows().Row(row);
    IShellRoom* room = RoomForGame(game.ID);
    if (room == nullptr)
        return;
    // Opens the game at its scene node with no pattern set.
    wxBusyCursor busy;
    SendRoomOpenId(room->Window(), game.ID, game.LastBoardKey);
}
