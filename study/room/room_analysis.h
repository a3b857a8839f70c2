#pragma once
// The next moves of an analysed position as the room and the statistics dialogs pass them around,
// and the small rules of how the room draws them: letters, colours and the summary word.
#include <memory>
#include <string>
#include <vector>

#include "platform/win32_types.h"
#include "study/data/positions/position_stat_store.h"

class CGoFileRowList;

class CMoveCandidate {
public:
    CMoveCandidate() = default;
    CMoveCandidate(const CMoveCandidate& other) = default;
    CMoveCandidate& operator=(const CMoveCandidate& other) = default;

    int ContainsGameRef(int gameId, int nodeId) const { return move.HasGameRef(gameId, nodeId); }

    int index = -1;
    std::string label;  // "A", "b", "A1"...
    CNextMoveStat move; // the point in the room's current orientation, with its game references
    int kind = 0;       // 1 global statistics, 0 local statistics
    int games = 0;
    int wins = 0; // of the side to move
    int losses = 0;
};

using CMoveCandidateArray = std::vector<std::unique_ptr<CMoveCandidate>>;

void ClearMoveCandidates(CMoveCandidateArray& candidates);
void CopyMoveCandidates(CMoveCandidateArray& to, const CMoveCandidateArray& from);

// The candidates of one side.
class CMoveCandidateList {
public:
    void Clear() { ClearMoveCandidates(candidates); }
    void CopyFrom(const CMoveCandidateList& other);
    int ContainsGame(int gameId, int nodeId) const;
    // Points compare as 16-bit values, as the statistics store them.
    CMoveCandidate* FindByMove(int point) const;
    // 0 when the point's candidate already holds a reference to that game and node.
    int AddGame(int point, const GameRef& ref);
    // Counts every candidate's games for the list's colour, then orders them by references, most
    // first, ties by the larger point.
    void CountAndSort(const CGoFileRowList& rows);

    int colour = 0;
    CMoveCandidateArray candidates;
};

inline constexpr COLORREF kStatBlue = 0xFF0000;
inline constexpr COLORREF kStatRed = 0x0000FF;
inline constexpr COLORREF kStatBlack = 0;
// A move of fewer games is drawn faint (global) or black (local).
inline constexpr int kFewGames = 10;

// The colour of a move's letter: blue when it lost more than it won, else red; black near an
// even record. Local statistics also draw moves of few games black.
COLORREF StatisticsColour(int games, int wins, int losses, bool local);
// The next label letter: "Z" is followed by "a", "z" by "A", any other letter by the next one.
char NextLabelLetter(char letter);
// "总计" (GB interface), the same word in BIG5 (decoded), or "Sum".
std::wstring StatisticsSumWord(int uiLanguage);
