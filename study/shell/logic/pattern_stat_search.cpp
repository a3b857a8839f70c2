/*
 * Searches library games for positions that show a pattern under any of its eight orientations and
 * gathers the side to move's next moves into shared results, plus the pieces the pattern dialogs
 * use around it. CPatternStatWorker::StartSearch stores the ids and query, Run calls
 * SearchPatternGames on the worker thread with the thread state as run flag, and the search adds
 * references to PatternSearchState under its lock. The dialog side uses RefreshDue to decide when
 * to call TakePatternResults, which copies under the same lock, then formats rows with the
 * candidate and status text functions. CandidateGameRows and MakeOpeningPattern prepare what is
 * shown when a result's game is opened.
 */
#include "study/shell/logic/pattern_stat_search.h"

#include <algorithm>
#include <utility>

#include "platform/text_format.h"
#include "study/data/app/helper_strings.h"
#include "study/data/library/game_library.h"
#include "study/data/record/game_record.h"
#include "study/data/record/gofile_row.h"
#include "study/data/record/symmetry.h"

namespace {

// The game id fills the high 32 bits and the node id the low ones; casting each to 32 bits first
// keeps a negative id from sign-extending over the other half. Game 1, node 2 gives
// 0x0000000100000002.
std::uint64_t RefKey(int gameId, int nodeId)
{
    return std::uint64_t{static_cast<std::uint32_t>(gameId)} << 32 | static_cast<std::uint32_t>(nodeId);
}

// A variant with the points its mask keeps, so most nodes are told apart on a few points before
// the whole comparison.
struct Variant {
    const CBoard* board = nullptr;
    // The boards pointed to belong to the PatternVariants the entry was made from, which must
    // outlive it.
    const CBoard* mask = nullptr; // null: the whole board
    // Indices of the mask's nonzero points; empty when no mask is used.
    std::vector<int> inside;
};

std::vector<Variant> MakeVariants(const PatternVariants& variants)
{
    // Always eight entries, one per orientation; without a mask only the board is set.
    std::vector<Variant> made(8);
    for (int v = 0; v < 8; ++v) {
        made[v].board = &variants.boards[v];
        if (!variants.query.useMask)
            continue;
        made[v].mask = &variants.masks[v];
        const CBoard& mask = variants.masks[v];
        for (int p = 0; p < mask.PointCount(); ++p)
            if (mask.points[static_cast<std::size_t>(p)] != 0)
                made[v].inside.push_back(p);
    }
    return made;
}

// The size check comes first so the per-point indexing stays in range; the kept points reject most
// positions at their first difference, and MaskedBoardsEqual makes the final decision.
bool ShowsVariant(const CBoard& position, const Variant& variant)
{
    if (!variant.mask)
        return position.Equals(*variant.board);
    if (position.points.size() != variant.board->points.size())
        return false;
    for (int p : variant.inside)
        if (position.points[static_cast<std::size_t>(p)] != variant.board->points[static_cast<std::size_t>(p)])
            return false;
    return MaskedBoardsEqual(position, *variant.board, *variant.mask);
}

// The nodes of the table whose position shows the variant.
void FindMatches(const CNodeTable& table, const Variant& variant, std::vector<const CGameNode*>& found)
{
    // Cleared so the vector holds only this variant's matches while its capacity is reused across
    // calls.
    found.clear();
    for (const auto& node : table.Nodes()) {
        if (ShowsVariant(node->Position, variant))
            found.push_back(node.get());
    }
}

std::wstring Str(std::uint32_t id)
{
    return HelperStrings().Get(id);
}

double WinShare(const CMoveCandidate& candidate)
{
    // A percentage, 0 for no games instead of dividing by zero; 1 win in 3 games gives 33.33.
    return candidate.games == 0 ? 0.0 : 100.0 * candidate.wins / candidate.games;
}

} // namespace

int SearchPatternGames(const std::vector<int>& gameIds, const PatternQuery& query, CGameLibrary& library,
                       PatternSearchState& state, const std::atomic<int>& runFlag)
{
    // Only 1 counts as running, so any other value stops the loops at their next check.
    const auto running = [&runFlag] { return runFlag.load() == 1; };
    // Kept alive through the whole search because the entries of compared point into it.
    const PatternVariants variants(query);
    const std::vector<Variant> compared = MakeVariants(variants);
    // The references held already, so a game and node is looked up at once, not in every list.
    std::unordered_set<std::uint64_t> held;
    {
        // Prefilled from results already in the state, so a search into the same state does not
        // add a reference twice.
        CLockScope scope(state.lock);
        for (const auto& candidate : state.results.candidates)
            for (const GameRef& ref : candidate->move.games)
                held.insert(RefKey(ref.gameId, ref.nodeId));
    }
    int added = 0;
    CGameRecord record;
    std::vector<const CGameNode*> matching;
    std::vector<CGameNode*> roots;
    for (std::size_t i = 0; i < gameIds.size() && running(); ++i) {
        // Stored before the game is read, so after a full run of n games it reads n - 1.
        state.searched.store(static_cast<int>(i));
        const int gameId = gameIds[i];
        // Any return but 1 skips the game.
        if (library.ReadGame(gameId, record) != 1)
            continue;
        const CNodeTable& table = record.Nodes;
        table.GetRoots(roots);
        bool found = false;
        for (int v = 0; v < 8 && running(); ++v) {
            FindMatches(table, compared[v], matching);
            // Adds the child's move when it follows a node of the pattern as the side to move.
            const auto follow = [&](const CGameNode* child) {
                if (!child || std::find(matching.begin(), matching.end(), child) != matching.end())
                    return;
                if (!child->IsPlainMove() || !child->Move.IsValid() || child->Move.colour != query.side)
                    return;
                const int point = variants.BackToPattern(v, child->Move.pos);
                if (point < 0)
                    return;
                CLockScope scope(state.lock);
                if (!held.insert(RefKey(gameId, child->Id)).second)
                    return;
                // The last field is 1 when the child carries comments.
                const GameRef ref{gameId, child->Id, static_cast<std::uint8_t>(child->Comments.empty() ? 0 : 1)};
                state.results.AddGame(point, ref);
                state.newResults = 1;
                found = true;
                ++added;
            };
            // Many records put the first move into the first node: it is played on an empty board.
            for (const CGameNode* root : roots) {
                if (!running())
                    break;
                // A root carrying a move is tested as an empty board of the root's size, so that
                // move can follow an empty pattern.
                if (root->Move.IsValid() &&
                    ShowsVariant(CBoard(root->Position.width, root->Position.height), compared[v]))
                    follow(root);
            }
            for (const CGameNode* node : matching) {
                if (!running())
                    break;
                for (int childId : node->Children)
                    follow(table.Find(childId));
            }
            // A whole-board pattern found under one orientation is not looked for under the others.
            if (!query.useMask && found)
                break;
        }
    }
    // Counts only references new to this state.
    return added;
}

bool CPatternStatWorker::StartSearch(std::vector<int> ids, const PatternQuery& query)
{
    // A state of 0 or more means a search is still running.
    if (state.load() >= 0)
        return false;
    // The ids and query are stored before Start so the worker thread reads them in Run.
    gameIds = std::move(ids);
    pattern = query;
    return Start();
}

int CPatternStatWorker::Run()
{
    shared.total.store(static_cast<int>(gameIds.size()));
    // The thread's own state is the run flag, so a Stop that changes it ends the search between
    // steps.
    SearchPatternGames(gameIds, pattern, library, shared, state);
    return 0;
}

void TakePatternResults(PatternSearchState& state, int side, const CGoFileRowList& rows, CMoveCandidateList& shown)
{
    {
        // Only the copy and the flag reset need the lock; counting and sorting run on the copy
        // afterwards, so the worker is not held meanwhile.
        CLockScope scope(state.lock);
        shown.CopyFrom(state.results);
        state.newResults = 0;
    }
    shown.colour = side;
    shown.CountAndSort(rows);
    LabelCandidates(shown.candidates);
}

void LabelCandidates(CMoveCandidateArray& candidates)
{
    char letter = 'A';
    int index = 0;
    for (auto& candidate : candidates) {
        candidate->label = std::string(1, letter);
        candidate->index = index++;
        letter = NextLabelLetter(letter);
    }
}

std::wstring PatternCandidateRow(const CMoveCandidate& candidate, const CBoardSize& size)
{
    std::string point;
    size.FormatPos(candidate.move.move, point);
    const std::wstring label(candidate.label.begin(), candidate.label.end());
    const std::wstring pointText(point.begin(), point.end());
    // Games and wins are padded to four digits and the share is rounded to a whole percent: 3
    // games with 1 win read 0003, 0001 and 33%.
    return platform::FormatWide(L"%s(%s),%s:%04d,%s:%04d(%02.0f%%)", {label, pointText, Str(61279), candidate.games,
                                                                      Str(61280), candidate.wins, WinShare(candidate)});
}

std::wstring MarkerCandidateRow(const CMoveCandidate& candidate)
{
    const std::wstring label(candidate.label.begin(), candidate.label.end());
    return platform::FormatWide(L"%s,%s:%04d,%s:%04d(%02.0f%%)",
                                {label, Str(61279), candidate.games, Str(61280), candidate.wins, WinShare(candidate)});
}

std::wstring PatternStatusText(int total, int searched, int minutes)
{
    return platform::FormatWide(L"%s:%d, %s:%d, %s:%d%s",
                                {Str(36), total, Str(37), searched, Str(31), minutes, Str(33)});
}

bool RefreshDue(bool byStop, bool newResults, std::uint32_t now, std::uint32_t lastRefresh)
{
    if (byStop)
        return true;
    // The unsigned subtraction wraps, so a tick count that rolled over still gives the elapsed
    // time: last 0xFFFFF000 and now 1000 differ by 5096.
    return newResults && now - lastRefresh >= kRefreshIntervalMs;
}

void CandidateGameRows(const CMoveCandidate* candidate, const CGoFileRowList& table, CGameLibrary& library,
                       CGoFileRowList& rows)
{
    rows.Clear();
    if (!candidate)
        return;
    for (const GameRef& ref : candidate->move.games) {
        // The table is looked up by game id; a game without a row is left out.
        const CGoFileRow* known = table.GetAt(ref.gameId);
        if (!known)
            continue;
        auto row = std::make_unique<CGoFileRow>();
        if (!known->Event.empty() || !known->Name.empty())
            *row = *known;
        else if (!library.ReadGoFileRow(ref.gameId, *row))
            continue;
        // Set on the new copy only, so the table's own row keeps its value.
        row->LastBoardKey = ref.nodeId;
        rows.Add(std::move(row));
    }
}

OpeningPattern MakeOpeningPattern(const CBoard& pattern, int side, const CMoveCandidate* selected, int orientation,
                                  int useMask, const CBoard& mask)
{
    OpeningPattern opening;
    opening.pattern = pattern;
    // The selected move is played for the given side on the copy, with its captures applied.
    if (selected) {
        std::vector<int> captured;
        PlayMoveOnBoard(opening.pattern, CMove(side, selected->move.move), captured);
    }
    opening.useMask = useMask;
    if (useMask)
        opening.mask = mask;
    // A negative orientation leaves both boards as they are; a transform that fails keeps the
    // untransformed board.
    if (orientation >= 0) {
        CSymmetry symmetry(pattern.width, pattern.height);
        symmetry.SetType(orientation);
        CBoard turned;
        if (symmetry.TransformBoard(opening.pattern, turned))
            opening.pattern = std::move(turned);
        if (useMask && symmetry.TransformBoard(opening.mask, turned))
            opening.mask = std::move(turned);
    }
    return opening;
}
