#pragma once
// The pattern statistics without a window: the search of a list of library games for a pattern
// (the whole board, or its part inside a mask) under the eight orientations, the worker that runs
// it, and the rules of the dialogs that show its result and the room's own candidates.
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "study/data/base/lock.h"
#include "study/data/base/worker_thread.h"
#include "study/data/positions/pattern_search.h"
#include "study/room/room_analysis.h"

class CGameLibrary;
class CGoFileRowList;

// What the worker and the dialog share. The results and the new-results flag change only under the
// lock; the counts are atomics the timer reads without it.
struct PatternSearchState {
    CLock lock;
    CMoveCandidateList results;
    int newResults = 0;
    std::atomic<int> total{0};
    std::atomic<int> searched{0};
};

// Searches the games in list order while `runFlag` is 1 (checked between games, orientations and
// matching nodes): each game is read through the library (which holds its lock meanwhile); a game
// that does not read is skipped. The moves of the side to move that follow a node showing the
// pattern are added to the results, under the state's lock, as points of the pattern's own
// orientation; a game and node are added once. Without a mask a game found under one orientation
// is not searched under the rest. The number of references added.
int SearchPatternGames(const std::vector<int>& gameIds, const PatternQuery& query, CGameLibrary& library,
                       PatternSearchState& state, const std::atomic<int>& runFlag);

// The dialog's worker: one search at a time over the ids taken on the interface thread.
class CPatternStatWorker : public CWorkerThread {
public:
    CPatternStatWorker(PatternSearchState& shared, CGameLibrary& library) : shared(shared), library(library) {}
    ~CPatternStatWorker() override { Stop(-1); }

    // False while a search runs.
    bool StartSearch(std::vector<int> ids, const PatternQuery& query);

protected:
    int Run() override;

private:
    PatternSearchState& shared;
    CGameLibrary& library;
    std::vector<int> gameIds;
    PatternQuery pattern;
};

// Refresh's first steps: `shown` becomes a copy of the results and the new-results flag is cleared
// (under the lock); then its games are counted for the side to move, most games first, and the
// candidates are labelled.
void TakePatternResults(PatternSearchState& state, int side, const CGoFileRowList& rows, CMoveCandidateList& shown);
// "A" to "Z", "a" to "z", then "A" again; each candidate's index becomes its place.
void LabelCandidates(CMoveCandidateArray& candidates);

// The pattern dialog's row: label, the point on the pattern's own board, games, wins and the
// share of wins.
std::wstring PatternCandidateRow(const CMoveCandidate& candidate, const CBoardSize& size);
// The marker dialog's row: label, games, wins and the share of wins.
std::wstring MarkerCandidateRow(const CMoveCandidate& candidate);
// The status line: games in the range, games searched, whole minutes since the start.
std::wstring PatternStatusText(int total, int searched, int minutes);

// Whether a timer step refreshes: always when Stop runs it; else when there are new results and
// 5000 ms have passed since the last refresh (or the Start).
inline constexpr std::uint32_t kRefreshIntervalMs = 5000;
bool RefreshDue(bool byStop, bool newResults, std::uint32_t now, std::uint32_t lastRefresh);

// The game rows behind a candidate, in reference order: the row of the program-wide table (read
// afresh from the library when it holds neither event nor name), with LastBoardKey the reference's
// node; games without a row are left out. None for no candidate.
void CandidateGameRows(const CMoveCandidate* candidate, const CGoFileRowList& table, CGameLibrary& library,
                       CGoFileRowList& rows);

// The pattern a room shows while it opens a game of the result: the pattern with the selected
// candidate's move played (none: the pattern alone) and the mask, both turned by the display
// orientation the pattern was taken in.
struct OpeningPattern {
    CBoard pattern;
    int useMask = 0;
    CBoard mask;
};
OpeningPattern MakeOpeningPattern(const CBoard& pattern, int side, const CMoveCandidate* selected, int orientation,
                                  int useMask, const CBoard& mask);
