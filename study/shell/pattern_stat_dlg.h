#pragma once
// The statistics dialogs the main frame keeps, modeless: the pattern statistics (193), which
// searches the library for the position of a room on a worker thread and lists the moves played
// next with their games, and the marker details (192), which lists the room's own candidates. Both
// show the games behind the chosen candidate, open one in a room and export their ids.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "study/shell/logic/pattern_stat_search.h"

class wxButton;
class wxCheckBox;
class wxChoice;
class wxGauge;
class wxListBox;
class wxTextCtrl;
class CMainFrame;
class CSceneList;
class IShellRoom;

inline constexpr int IDD_MARKER_INFO = 192;
inline constexpr int IDD_PATTERN_STAT = 193;
inline constexpr int IDC_STAT_GAMES = 1000;
inline constexpr int IDC_STAT_EXPORT = 1001;
inline constexpr int IDC_STAT_REFRESH = 1002;
inline constexpr int IDC_STAT_START = 1004;
inline constexpr int IDC_STAT_PAUSE = 1005;
inline constexpr int IDC_STAT_STOP = 1006;
inline constexpr int IDC_STAT_PROGRESS = 1007;
inline constexpr int IDC_STAT_STATUS = 1008;
inline constexpr int IDC_STAT_CANDIDATES = 1023;
inline constexpr int IDC_STAT_RANGE = 1024;
inline constexpr int IDC_STAT_NEW_ROOM = 1039;

// What both dialogs share: the candidate list box, the game list of the chosen candidate, the
// export button and the "open in a new room" box.
class CCandidateGamesDlg : public wxDialog {
public:
    CSceneList* GameList() const { return games_; }
    wxListBox* CandidateList() const { return candidateList_; }
    wxCheckBox* NewRoomBox() const { return newRoom_; }
    // Export to block: the game list's ids in display order.
    void OnExport();

protected:
    CCandidateGamesDlg(CMainFrame& frame, int templateId, const wchar_t* caption);
    // The rows of the controls above the lists and below them, laid out by the derived dialog.
    void LayOut(wxSizer* top, wxSizer* bottom);
    wxString Text(int control, const wchar_t* builtIn) const;
    // Fills the candidate list box from the candidates (row 0 chosen), then the game list.
    void ShowCandidates(const CMoveCandidateArray& candidates,
                        const std::function<std::wstring(const CMoveCandidate&)>& rowText);
    // The game list from the chosen candidate of `candidates`.
    void FillGamesFrom(const CMoveCandidateArray& candidates);
    // The room a double-click opens a game in: a new one first when the box is ticked; null when
    // there is none or the game has no file.
    IShellRoom* RoomForGame(int gameId);
    // The game row a double-click chose; -1 for none.
    int ActivatedRow(long position) const;

    CMainFrame& frame_;
    wxButton* export_ = nullptr;

private:
    virtual void FillGames() = 0;
    virtual void OnOpenGame(int row) = 0;

    int templateId_;
    wxListBox* candidateList_ = nullptr;
    CSceneList* games_ = nullptr;
    wxCheckBox* newRoom_ = nullptr;
};

class CPatternStatDlg : public CCandidateGamesDlg {
public:
    explicit CPatternStatDlg(CMainFrame& frame);
    ~CPatternStatDlg() override;

    // Stops a running search and takes the pattern from the room (none: only forgets the room).
    void SetPattern(IShellRoom* room);
    void OnStart();
    void OnStop();
    void Refresh();
    // One step of timer 1; Stop runs one more, which always refreshes.
    void TimerStep(bool byStop = false);
    // The shown candidates, copied under the dialog's lock (message 3004).
    void CopyShown(CMoveCandidateList& to);

    const CMoveCandidateList& Shown() const { return shown_; }
    int Total() const { return shared_.total.load(); }
    int Searched() const { return shared_.searched.load(); }
    std::uint32_t StartTime() const { return startTime_; }
    bool Searching() const { return worker_.state.load() >= 0; }
    wxWindow* PatternRoom() const { return room_.get(); }
    const CBoard& Pattern() const { return pattern_; }
    wxChoice* RangeChoice() const { return range_; }

private:
    void FillGames() override;
    void OnOpenGame(int row) override;
    void OnClose(wxCloseEvent& event);
    void SetSearchButtons(bool running);

    PatternSearchState shared_;
    CPatternStatWorker worker_;
    CMoveCandidateList shown_;
    CBoard pattern_;
    int side_ = 1;
    int useMask_ = 0;
    CBoard mask_;
    int orientation_ = -1;
    std::uint32_t startTime_ = 0;
    std::uint32_t lastRefresh_ = 0;
    wxWeakRef<wxWindow> room_;
    wxTimer timer_;
    wxChoice* range_ = nullptr;
    wxButton* start_ = nullptr;
    wxButton* pause_ = nullptr;
    wxButton* stop_ = nullptr;
    wxButton* refresh_ = nullptr;
    wxGauge* progress_ = nullptr;
    wxTextCtrl* status_ = nullptr;
};

class CMarkerInfoDlg : public CCandidateGamesDlg {
public:
    explicit CMarkerInfoDlg(CMainFrame& frame);

    // Copies the room's candidates, orientation, position and mask and fills both lists; nothing
    // for no room.
    void LoadFromRoom(IShellRoom* room);
    const CMoveCandidateArray& Candidates() const { return candidates_; }

private:
    void FillGames() override;
    void OnOpenGame(int row) override;

    CMoveCandidateArray candidates_;
    CBoard position_;
    int useMask_ = 0;
    CBoard mask_;
    int orientation_ = -1;
};
