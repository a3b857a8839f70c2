/*
 * Builds the room's analysis overlay for the current node: a knowledge entry, whole-board and
 * local statistics, branch letters and a cue mark, all drawn on the board as display items, with a
 * summary in the analysis pane. RefreshAnalysis empties moveCandidates and then chooses which of
 * these run, in a fixed order. The statistics paths add one CMoveCandidate per listed move. A
 * stored position may match the shown one only under a symmetry, so stored points go back through
 * the inverse transform before they are drawn or kept. The CMoveCandidateList helpers gather,
 * count and order candidates for the pattern dialogs, and OnStatsReady draws the dialog's result.
 */
#include "study/room/room_analysis.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"
#include "platform/text_format.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/text_utils.h"
#include "study/data/positions/position_library_builder.h"
#include "study/data/positions/stone_clusters.h"
#include "study/data/record/symmetry.h"
#include "study/room/room_core.h"

// Clears the list and keeps room for at least 100 candidates, so refilling it up to that size
// needs no reallocation.
void ClearMoveCandidates(CMoveCandidateArray& candidates)
{
    candidates.clear();
    candidates.reserve(100);
}

void CopyMoveCandidates(CMoveCandidateArray& to, const CMoveCandidateArray& from)
{
    // Without this check, clearing `to` first would also empty the source.
    if (&to == &from)
        return;
    ClearMoveCandidates(to);
    // Each candidate is copied into a new object, so the two arrays share no candidate afterwards.
    for (const auto& candidate : from)
        to.push_back(std::make_unique<CMoveCandidate>(*candidate));
}

void CMoveCandidateList::CopyFrom(const CMoveCandidateList& other)
{
    if (&other == this)
        return;
    colour = other.colour;
    CopyMoveCandidates(candidates, other.candidates);
}

// Returns 1 at the first candidate that holds a reference to that game and node; an empty list
// gives 0.
int CMoveCandidateList::ContainsGame(int gameId, int nodeId) const
{
    for (const auto& candidate : candidates)
        if (candidate->ContainsGameRef(gameId, nodeId))
            return 1;
    return 0;
}

CMoveCandidate* CMoveCandidateList::FindByMove(int point) const
{
    // The point is cut to 16 bits before comparing, so 60 + 65536 finds the candidate of 60. The
    // first match wins, and the list keeps ownership of the pointer.
    const auto wanted = static_cast<std::int16_t>(point);
    for (const auto& candidate : candidates)
        if (candidate->move.move == wanted)
            return candidate.get();
    return nullptr;
}

int CMoveCandidateList::AddGame(int point, const GameRef& ref)
{
    // A point seen for the first time gets a new candidate with zero counts. Only the game and
    // node ids decide a duplicate, so {1, 7, 1} is refused after {1, 7, 0}.
    CMoveCandidate* candidate = FindByMove(point);
    if (!candidate) {
        candidates.push_back(std::make_unique<CMoveCandidate>());
        candidate = candidates.back().get();
        candidate->move.move = static_cast<std::int16_t>(point);
    }
    if (candidate->ContainsGameRef(ref.gameId, ref.nodeId))
        return 0;
    // Games, wins and losses are not touched here; CountAndSort fills them.
    candidate->move.games.push_back(ref);
    return 1;
}

void CMoveCandidateList::CountAndSort(const CGoFileRowList& rows)
{
    // Every candidate's counts are overwritten from the game rows for the list's colour.
    for (const auto& candidate : candidates)
        candidate->move.CountResults(rows, colour, candidate->games, candidate->wins, candidate->losses);
    if (candidates.size() < 2)
        return;
    // The sort is stable, so candidates that CompareNextMoves treats as equal keep the order they
    // were added in. References 40×2, 50×1, 60×2 and 70×1 come out as 60, 40, 70, 50.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return CompareNextMoves(a->move, b->move); });
}

COLORREF StatisticsColour(int games, int wins, int losses, bool local)
{
    const double winShare = games == 0 ? 0.0 : 100.0 * wins / games;
    // Only shares strictly between 48 and 52 percent count as even: 10 wins of 20 (50%) is black,
    // but 11 of 20 is not.
    if (winShare > 48 && winShare < 52)
        return kStatBlack;
    // Only local statistics blacken small samples; the global path draws them faint instead.
    if (local && games < kFewGames)
        return kStatBlack;
    // Equal wins and losses outside the even band give red: 4 wins and 4 losses of 10 games is a
    // 40% share, so red.
    return wins < losses ? kStatBlue : kStatRed;
}

char NextLabelLetter(char letter)
{
    // Capitals run into small letters and back, so the 27th label is "a", and "z" is followed by
    // "A".
    if (letter == 'Z')
        return 'a';
    if (letter == 'z')
        return 'A';
    return static_cast<char>(letter + 1);
}

std::wstring StatisticsSumWord(int uiLanguage)
{
    if (uiLanguage == kUiSimplifiedChinese)
        return L"总计";
    // The word is decoded at run time from bytes in code page 950.
    if (uiLanguage == kUiTraditionalChinese)
        return platform::BytesToWide("\xC1\x60\xAD\x70", 950);
    // Every other interface language gets the English word.
    return L"Sum";
}

namespace {

constexpr std::uint32_t kIdsLosses = 5;
constexpr std::uint32_t kIdsTotal = 61279;
constexpr std::uint32_t kIdsWins = 61280;

std::wstring Str(std::uint32_t id)
{
    // Looks the caption up in the program-wide helper strings on each call.
    return HelperStrings().Get(id);
}

bool IsFullBoard(const CBoard& board)
{
    // Knowledge and both kinds of statistics run only on a valid 19 x 19 board; a 13 x 13 board
    // gets none of them.
    return board.IsValid() && board.width == 19 && board.height == 19;
}

// A stored point in the shown orientation.
int ShownPoint(int point, int transform)
{
    // A transform of -1 means the position matched as shown. Otherwise the inverse of the matched
    // symmetry takes the stored point back to the room's view.
    if (transform < 0)
        return point;
    CSymmetry symmetry(19, 19);
    symmetry.SetType(transform);
    symmetry.inverse = 1;
    return symmetry.TransformPos(point);
}

std::wstring PointText(int point)
{
    std::string text;
    CBoardSize(19, 19).FormatPos(point, text);
    // The coordinates are formatted as bytes and widened from the GB code page.
    return platform::BytesToWide(text, kGbCodePage);
}

// Finds the position in a library and reads its statistics, sorted; false when either is missing.
bool ReadStatistics(const CPositionStore& positions, const CPositionStatStore& statistics, const CBoard& board,
                    int side, CPositionStat& stat, int& transform)
{
    // Starts at -1 so that a board that Assign rejects leaves no stale transform.
    transform = -1;
    CPositionRecord query;
    if (!query.board.Assign(board))
        return false;
    query.side = static_cast<std::uint8_t>(side);
    // ReadStat is called with the id that the query carries after a match.
    query.id = -1;
    if (!positions.FindWithSymmetry(query, transform) || !statistics.ReadStat(query.id, stat))
        return false;
    // Sorted before return, so callers letter the moves in that order.
    stat.SortMoves();
    return true;
}

// "A(Q16),总:0060(60%),赢:0030(50%), 负:0030, ..." for one move.
std::wstring MoveLine(const std::string& label, int point, int games, double share, int wins, double winShare,
                      int losses)
{
    // Shares round to whole percents and counts pad to four digits. For example, 70 of 100 games
    // with 55 wins reads "0070(70%)" and "0055(79%)".
    return platform::FormatWide(L"%s(%s),%s:%04d(%02.0f%%),%s:%04d(%02.0f%%), %s:%04d\r\n",
                                {platform::BytesToWide(label, kGbCodePage), PointText(point), Str(kIdsTotal), games,
                                 share, Str(kIdsWins), wins, winShare, Str(kIdsLosses), losses});
}

} // namespace

void CRoomCore::RefreshAnalysis()
{
    // Emptied first, so the candidates always describe only what this refresh draws.
    ClearMoveCandidates(moveCandidates);
    if (roomMode == RoomModePlaying)
        return;
    // When a knowledge entry is drawn it replaces everything else: no statistics, branch letters
    // or cue follow.
    if ((infoFlags & InfoGlobalKnowledge) && ShowKnowledge() == 1)
        return;
    if (infoFlags & InfoGlobalStatistics)
        ShowGlobalStatistics();
    // bare holds only when no mark, label or free text of display origin is on the board, so local
    // statistics show only where the global ones put no letter.
    const bool bare = std::none_of(board.Marks().begin(), board.Marks().end(),
                                   [](const auto& item) { return item.origin == ItemOrigin::Display; }) &&
                      std::none_of(board.Labels().begin(), board.Labels().end(),
                                   [](const auto& item) { return item.origin == ItemOrigin::Display; }) &&
                      std::none_of(board.FreeTexts().begin(), board.FreeTexts().end(),
                                   [](const auto& item) { return item.origin == ItemOrigin::Display; });
    if (bare && (infoFlags & InfoLocalStatistics))
        ShowLocalStatistics();
    // Branch letters and the cue go on top of the statistics; each checks its own setting.
    ShowBranchLetters();
    ShowCueMark();
}

int CRoomCore::ShowKnowledge()
{
    // Returns 0 without drawing for other sizes, a rejected board, no matching position or no
    // entry. It returns 1 only after the entry is drawn.
    if (!IsFullBoard(board.position))
        return 0;
    CPositionRecord query;
    if (!query.board.Assign(board.position))
        return 0;
    query.side = static_cast<std::uint8_t>(GetSideToMove());
    query.id = -1;
    int transform = -1;
    if (!theGfp2Store.FindWithSymmetry(query, transform))
        return 0;
    CGameNode entry;
    if (!theGfpKnowStore.ReadEntry(query.id, entry))
        return 0;
    // The entry is stored in the matched orientation, so its marks and labels go through the
    // inverse transform onto the shown points.
    if (transform >= 0) {
        CSymmetry symmetry(19, 19);
        symmetry.SetType(transform);
        symmetry.inverse = 1;
        CGameNode shown;
        symmetry.TransformNode(entry, shown);
        entry = std::move(shown);
    }
    for (const BoardLabel& label : entry.Labels)
        board.AddLabel(label.point, label.colour, std::string(label.text, strnlen(label.text, sizeof label.text)));
    for (const BoardMark& mark : entry.Marks)
        board.AddMark(mark.point, mark.type);
    std::string comment;
    entry.GetComment(comment);
    // The comment is read as GB bytes and becomes the whole pane text.
    SetAnalysisText(platform::BytesToWide(comment, kGbCodePage));
    return 1;
}

void CRoomCore::AddStatisticsCandidates(const CPositionStat& stat, int transform, int side, int kind, std::string label,
                                        double shownShare, std::wstring& text, const StatisticsMarker& mark)
{
    const int total = stat.TotalGames();
    long long cumulative = 0;
    for (const auto& move : stat.moves) {
        // Negative points get no line, candidate or letter, and their games are not added to
        // cumulative.
        if (move->move < 0)
            continue;
        // cumulative holds the games of the moves already listed. With counts 60, 30, 5, 5 and a
        // share of 0.98, the fourth move is checked at 95/100 and marked. With 60, 30, 9, 1 it is
        // checked at 0.99, so it is listed but gets no mark.
        int games = 0, wins = 0, losses = 0;
        move->CountResults(theGoFileRows, side, games, wins, losses);
        const int point = ShownPoint(move->move, transform);
        const double share = total == 0 ? 0.0 : 100.0 * games / total;
        const double winShare = games == 0 ? 0.0 : 100.0 * wins / games;
        // Only the most played moves are marked: those before the shown share of the games is reached.
        if (total > 0 && static_cast<double>(cumulative) / total <= shownShare)
            mark(point, games, wins, losses, label);
        text += MoveLine(label, point, games, share, wins, winShare, losses);
        auto candidate = std::make_unique<CMoveCandidate>();
        // index counts every candidate of this refresh, so a second cluster continues the numbers
        // of the first.
        candidate->index = static_cast<int>(moveCandidates.size());
        candidate->label = label;
        candidate->move.Assign(*move);
        // The candidate keeps the stored game references but takes the shown point.
        candidate->move.move = static_cast<std::int16_t>(point);
        candidate->kind = kind;
        candidate->games = games;
        candidate->wins = wins;
        candidate->losses = losses;
        moveCandidates.push_back(std::move(candidate));
        // Only the first character advances, so "A1" becomes "B1" and keeps its cluster digit.
        label[0] = NextLabelLetter(label[0]);
        cumulative += static_cast<long long>(move->games.size());
    }
}

void CRoomCore::ShowGlobalStatistics()
{
    if (!IsFullBoard(board.position))
        return;
    // Cleared before the lookup, so a position without statistics shows nothing of an earlier one.
    SetAnalysisText(std::wstring());
    board.ClearDisplayItems();
    const CGameNode* node = GetCurrentNode();
    if (!node)
        return;
    const int side = node->NextSide;
    CPositionStat stat;
    int transform = -1;
    if (!ReadStatistics(theGfpStore, theGfpStatStore, node->Position, side, stat, transform))
        return;
    board.ClearDisplayItems();
    int n = 0, w = 0, l = 0;
    // The summary uses one decimal, and 0 when there are no games. For example, 55 wins and 40
    // losses of 100 read "0055(55.0%)" and "0040(40.0%)".
    stat.CountResults(theGoFileRows, side, n, w, l);
    std::wstring text =
        platform::FormatWide(L"%s,%s:%04d,%s:%04d(%02.1f%%), %s:%04d(%02.1f%%)\r\n",
                             {StatisticsSumWord(UiLanguage), Str(kIdsTotal), n, Str(kIdsWins), w,
                              n == 0 ? 0.0 : 100.0 * w / n, Str(kIdsLosses), l, n == 0 ? 0.0 : 100.0 * l / n});
    // Global candidates have kind 1 and start at "A", and settings.GFPPer bounds which of them are
    // marked.
    AddStatisticsCandidates(stat, transform, side, 1, "A", settings.GFPPer, text,
                            [this](int point, int games, int wins, int losses, const std::string& label) {
                                // Moves of fewer than kFewGames games are drawn faint but keep
                                // their result colour.
                                board.AddFreeText(point, StatisticsColour(games, wins, losses, false),
                                                  games < kFewGames ? 1 : 0, label);
                            });
    SetAnalysisText(text);
}

void CRoomCore::ShowLocalStatistics()
{
    const CGameNode* node = GetCurrentNode();
    // The current node must hold a valid move, so the root shows no local statistics.
    if (!IsFullBoard(board.position) || !node || !node->Move.IsValid())
        return;
    SetAnalysisText(std::wstring());
    board.ClearDisplayItems();
    const int side = GetSideToMove();
    std::vector<std::unique_ptr<CBoard>> clusters;
    // Each cluster of nearby stones is looked up as its own position in the local library.
    SplitClusters(node->Position, clusters, CPositionLibraryBuilder::kClusterDistance);
    std::wstring text;
    for (std::size_t i = 0; i < clusters.size(); ++i) {
        // Cluster i's labels end in the digit 1 + i: "A1" for the first cluster, "A2" for the
        // second.
        std::string label{'A', static_cast<char>('1' + i)};
        CPositionStat stat;
        int transform = -1;
        // A cluster without a stored position or statistics adds no lines and no separator.
        if (!ReadStatistics(theGlpStore, theGlpStatStore, *clusters[i], node->NextSide, stat, transform))
            continue;
        // Local candidates have kind 0, settings.GLPPer bounds their marks, and the marks are
        // labels rather than free texts.
        AddStatisticsCandidates(stat, transform, side, 0, label, settings.GLPPer, text,
                                [this](int point, int games, int wins, int losses, const std::string& label) {
                                    board.AddLabel(point, StatisticsColour(games, wins, losses, true), label);
                                });
        text += L"---------------------------\r\n";
    }
    SetAnalysisText(text);
}

int CRoomCore::GetChildMoves(std::vector<CMove>& moves) const
{
    moves.clear();
    const CGameNode* node = GetCurrentNode();
    // Returns 0 only for no node or no children. Otherwise it returns 1, even when `moves` ends up
    // empty.
    if (!node || node->Children.empty())
        return 0;
    for (int childId : node->Children) {
        const CGameNode* child = record.Nodes.Find(childId);
        // Passes and other invalid moves are dropped, but repeated points are kept.
        if (child && child->IsPlainMove() && child->Move.IsValid())
            moves.push_back(child->Move);
    }
    return 1;
}

int CRoomCore::GetFirstChildMove(int& colour, int& point) const
{
    const CGameNode* node = GetCurrentNode();
    if (!node || node->Children.empty())
        return 0;
    // Only the first child counts: if it is a pass, 0 is returned even when later children are
    // moves.
    const CGameNode* child = record.Nodes.Find(node->Children.front());
    if (!child || !child->IsPlainMove() || !child->Move.IsValid())
        return 0;
    colour = child->Move.colour;
    point = child->Move.pos;
    return 1;
}

void CRoomCore::ShowBranchLetters()
{
    if (settings.ShowBranch != 1)
        return;
    std::vector<CMove> moves;
    if (!GetChildMoves(moves))
        return;
    // `used` is a scratch board marking points already lettered, so a point that several children
    // play gets one letter.
    CBoard used(board.position.width, board.position.height);
    int placed = 0;
    for (const CMove& move : moves) {
        if (!used.IsOnBoard(move.pos) || used.GetPoint(move.pos) != 0)
            continue;
        // placed counts letters given, not children, so letters stay consecutive past a skipped
        // repeat and wrap after "z".
        board.AddLabel(move.pos, kStatRed, std::string(1, static_cast<char>('a' + placed % 26)));
        used.SetPoint(move.pos, 1);
        ++placed;
    }
}

void CRoomCore::ShowCueMark()
{
    if (settings.ShowCue != 1)
        return;
    int colour = 0, point = -1;
    // The cue is mark type 0 on the first child's point.
    if (GetFirstChildMove(colour, point))
        board.AddMark(point, 0);
}

void CRoomCore::OnStatsReady()
{
    CMoveCandidateList result;
    // Without a result from the host, the board keeps its items.
    if (!host.GetPatternStatResult(result))
        return;
    board.ClearDisplayItems();
    for (const auto& candidate : result.candidates) {
        if (candidate->move.move < 0)
            continue;
        // Pattern results are never faint and use the global colours, so few games do not blacken
        // them.
        board.AddFreeText(candidate->move.move,
                          StatisticsColour(candidate->games, candidate->wins, candidate->losses, false), 0,
                          candidate->label);
    }
    // One redraw after all the texts are placed.
    view.RedrawBoard();
}

void CRoomCore::SearchPattern()
{
    host.ShowPatternStatDialog();
}

void CRoomCore::ShowStatisticsDetails()
{
    host.ShowMarkerInfoDialog();
}
