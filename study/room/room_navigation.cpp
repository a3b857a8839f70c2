// The room's navigation, undo, try mode, auto replay and training commands.
#include <algorithm>

#include "study/data/app/study_objects.h"
#include "study/room/room_core.h"

namespace {

// Sound resource ids handed to the host when try mode starts and ends; either plays only when
// settings.PromptSound is 1.
constexpr int kTryStartSound = 20722;
constexpr int kTryEndSound = 20721;
// How many nodes one fast step moves, forwards along the main line or backwards through the
// ancestors; FastStepTarget applies it.
constexpr int kFastSteps = 5;
// Command id handed to GameListCommand when auto replay reaches the end of a list game and a later
// game exists in gameList.
constexpr int kNextListGame = 32805;

// Comment jumps are offered only in these three modes, so in RoomModeFreeStudy and RoomModePlaying
// both HasPrevComment and HasNextComment are false.
bool AcceptsComments(int roomMode)
{
    return roomMode == RoomModeUnused || roomMode == RoomModeLibraryList || roomMode == RoomModeTraining;
}

// The nodes below `node` along its main line, without `node` itself, so the list is empty at a
// line's end; UndoMove and GoLastMove rely on that.
std::vector<CGameNode*> MainLineBelow(const CNodeTable& nodes, const CGameNode* node)
{
    std::vector<CGameNode*> line;
    nodes.GetMainLineBelow(node, line);
    return line;
}

// Nearest first.
std::vector<CGameNode*> Ancestors(const CNodeTable& nodes, const CGameNode* node)
{
    std::vector<CGameNode*> ancestors;
    nodes.GetAncestors(node, ancestors);
    return ancestors;
}

// The first node in the given order with at least one comment, so the nearest one when fed by
// Ancestors or MainLineBelow; null when none has any.
const CGameNode* FirstCommented(const std::vector<CGameNode*>& nodes)
{
    const auto found =
        std::find_if(nodes.begin(), nodes.end(), [](const CGameNode* n) { return !n->Comments.empty(); });
    return found == nodes.end() ? nullptr : *found;
}

// Where a fast step along `nodes` lands: five nodes on, or the last one when fewer are left.
const CGameNode* FastStepTarget(const std::vector<CGameNode*>& nodes)
{
    // Example: with 3 nodes left, min(5, 3) - 1 picks index 2, the last; with 9 left it picks
    // index 4, five nodes on. An empty list gives null, which the callers treat as a failed step.
    return nodes.empty() ? nullptr : nodes[std::min<std::size_t>(kFastSteps, nodes.size()) - 1];
}

} // namespace

bool CRoomCore::CanGoNextMove() const
{
    const CGameNode* current = GetCurrentNode();
    // Forward steps need a child to go to and are refused while a game is being played.
    return roomMode != RoomModePlaying && current && !current->Children.empty();
}

bool CRoomCore::CanGoPrevMove() const
{
    const CGameNode* current = GetCurrentNode();
    // The parent must both be set and still exist in the table; a dangling ParentId is treated
    // like the root.
    if (roomMode == RoomModePlaying || !current || current->ParentId < 0 || !record.Nodes.Find(current->ParentId))
        return false;
    // In try mode stepping back is allowed only from the try start or from inside the trial
    // branch; GotoBackwards then keeps the board within that branch.
    return !trying || current->Id == tryStart || InTrialBranch(current->Id);
}

bool CRoomCore::HasPrevComment() const
{
    const CGameNode* current = GetCurrentNode();
    // Comment jumps are off in try mode, which is why GoPrevComment can use GotoNode directly
    // instead of GotoBackwards.
    return AcceptsComments(roomMode) && !trying && current && FirstCommented(Ancestors(record.Nodes, current));
}

bool CRoomCore::HasNextComment() const
{
    const CGameNode* current = GetCurrentNode();
    return AcceptsComments(roomMode) && !trying && current && FirstCommented(MainLineBelow(record.Nodes, current));
}

bool CRoomCore::CanGoToMove() const
{
    return roomMode != RoomModePlaying && GetCurrentNode();
}

bool CRoomCore::CanUndoMove() const
{
    // In try mode undo waits until a first trial move exists (firstTrialNode >= 0).
    return roomMode != RoomModePlaying && GetCurrentNode() && !(trying && firstTrialNode < 0);
}

bool CRoomCore::CanUndoToCurrent() const
{
    // While trying, only a node inside the trial branch may have its children removed.
    return roomMode != RoomModePlaying && GetCurrentNode() && (!trying || InTrialBranch(currentNode));
}

bool CRoomCore::CanStartTry() const
{
    // Relies on the numeric order of the mode constants: only modes from RoomModeUnused to
    // RoomModeTraining may start a try.
    return roomMode >= RoomModeUnused && roomMode <= RoomModeTraining && !trying;
}

bool CRoomCore::CanRestartTry() const
{
    return trying && firstTrialNode >= 0;
}

void CRoomCore::CancelTimedSteps()
{
    // Dropping answerReplay and any pending timed step keeps a scheduled training reply or answer
    // replay from moving the board after the user has navigated; the move and undo commands below
    // call this before changing the board.
    answerReplay = 0;
    if (HasTimedStep()) {
        timedStepNode = -1;
        view.StopRoomTimer(kTimedStepTimer);
    }
}

// In try mode a target outside the trial branch is clamped to the first trial move, or to the try
// start when there is none. Example: three trial moves deep, the fifth ancestor lies outside the
// branch, so GoBackFive stops at firstTrialNode.
void CRoomCore::GotoBackwards(int nodeId)
{
    if (trying && !InTrialBranch(nodeId))
        GotoNode(firstTrialNode >= 0 ? firstTrialNode : tryStart);
    else
        GotoNode(nodeId);
}

bool CRoomCore::GoFirstMove()
{
    CancelTimedSteps();
    // In try mode the first move is the first trial move, or the try start before any trial move,
    // through the clamp in GotoBackwards.
    if (trying) {
        GotoBackwards(tryStart);
        return true;
    }
    // Returns true even on an empty table, where nothing moves.
    if (const CGameNode* root = record.Nodes.GetRoot())
        GotoNode(root->Id);
    return true;
}

bool CRoomCore::GoLastMove()
{
    // Guarded by the same test as the five-move step; the target is the last node of the main
    // line.
    if (!CanGoForwardFive())
        return false;
    CancelTimedSteps();
    const std::vector<CGameNode*> line = MainLineBelow(record.Nodes, GetCurrentNode());
    if (line.empty())
        return false;
    GotoNode(line.back()->Id);
    return true;
}

bool CRoomCore::GoNextMove()
{
    if (!CanGoNextMove())
        return false;
    CancelTimedSteps();
    // Next follows the first child, as auto replay does.
    GotoNode(GetCurrentNode()->Children.front());
    return true;
}

bool CRoomCore::GoForwardFive()
{
    if (!CanGoForwardFive())
        return false;
    CancelTimedSteps();
    const CGameNode* target = FastStepTarget(MainLineBelow(record.Nodes, GetCurrentNode()));
    if (!target)
        return false;
    GotoNode(target->Id);
    return true;
}

bool CRoomCore::GoNextComment()
{
    if (!HasNextComment())
        return false;
    CancelTimedSteps();
    const CGameNode* target = FirstCommented(MainLineBelow(record.Nodes, GetCurrentNode()));
    if (!target)
        return false;
    GotoNode(target->Id);
    return true;
}

bool CRoomCore::GoPrevMove()
{
    if (!CanGoPrevMove())
        return false;
    CancelTimedSteps();
    // Going through GotoBackwards means that stepping back from the try start with no trial move
    // leaves the board on the try start.
    GotoBackwards(GetCurrentNode()->ParentId);
    return true;
}

bool CRoomCore::GoBackFive()
{
    if (!CanGoBackFive())
        return false;
    CancelTimedSteps();
    const CGameNode* target = FastStepTarget(Ancestors(record.Nodes, GetCurrentNode()));
    if (!target)
        return false;
    GotoBackwards(target->Id);
    return true;
}

bool CRoomCore::GoPrevComment()
{
    if (!HasPrevComment())
        return false;
    CancelTimedSteps();
    const CGameNode* target = FirstCommented(Ancestors(record.Nodes, GetCurrentNode()));
    if (!target)
        return false;
    GotoNode(target->Id);
    return true;
}

bool CRoomCore::GoToMoveAsked()
{
    if (!CanGoToMove())
        return false;
    int moveNumber = 0;
    // A cancelled dialog returns false and leaves the board where it was.
    if (!dialogs.GotoMove(moveNumber))
        return false;
    return GoToMove(moveNumber);
}

bool CRoomCore::GoToMove(int moveNumber)
{
    if (!CanGoToMove())
        return false;
    // Out-of-range numbers are clamped: zero or less shows the first move, and a number past the
    // end of the line shows its last move (500 in a 266-move game lands on 266).
    if (moveNumber <= 0)
        return GoFirstMove();
    const int found = FindMoveNodeByCount(moveNumber);
    if (found < 0)
        return GoLastMove();
    CancelTimedSteps();
    GotoNode(found);
    return true;
}

int CRoomCore::FindMoveNodeByCount(int moveNumber) const
{
    // Counting starts at the first trial move in try mode, otherwise at the node with id 0, and
    // follows first children only.
    const CGameNode* start = record.Nodes.Find(trying ? firstTrialNode : 0);
    if (!start)
        return -1;
    if (moveNumber <= 0)
        return start->Id;
    int count = 0;
    // Bounded by the table: a broken record with a child cycle ends the walk.
    for (int steps = 0; start && steps <= record.Nodes.Count(); ++steps) {
        // Only nodes with a valid move are counted, so a root without a move is skipped. With root
        // 0 and four moves below it, 4 finds the fourth move node, and 5 runs off the line and
        // gives -1.
        if (start->Move.IsValid() && ++count == moveNumber)
            return start->Id;
        start = start->Children.empty() ? nullptr : record.Nodes.Find(start->Children.front());
    }
    return -1;
}

bool CRoomCore::UndoMove()
{
    CGameNode* current = GetCurrentNode();
    // CanUndoMove is tested first, so current is non-null before its ParentId is read; the root
    // itself is never undone.
    if (!CanUndoMove() || current->ParentId < 0)
        return false;
    CancelTimedSteps();
    const std::vector<CGameNode*> line = MainLineBelow(record.Nodes, current);
    // With a line below, its last node goes and the board stays on current; at the line's end
    // current itself goes and its parent is shown. `shown` is worked out before the removal
    // because current may be the node removed.
    const int removed = line.empty() ? current->Id : line.back()->Id;
    const int shown = removed == current->Id ? current->ParentId : current->Id;
    record.Nodes.RemoveNode(removed);
    // Undoing the only trial move empties the trial branch, so firstTrialNode goes back to -1 and
    // CanUndoMove turns false again.
    if (trying && shown == tryStart)
        firstTrialNode = -1;
    // Trial nodes are scratch, so removing them leaves the modified flag as it was.
    if (!trying)
        SetModified();
    RefreshTree();
    GotoNode(shown);
    return true;
}

bool CRoomCore::UndoToCurrent()
{
    CGameNode* current = GetCurrentNode();
    if (!CanUndoToCurrent())
        return false;
    CancelTimedSteps();
    // A copy, so the loop does not walk a list that the removals may change.
    const std::vector<int> children = current->Children;
    for (const int child : children)
        record.Nodes.RemoveSubtree(child);
    // The record counts as modified only when something was removed outside try mode.
    if (!trying && !children.empty())
        SetModified();
    RefreshTree();
    GotoNode(currentNode);
    return true;
}

bool CRoomCore::StartTry(bool synchronousSound)
{
    // StartTry doubles as a toggle: while trying it ends the try.
    if (trying)
        return EndTry();
    if (!CanStartTry())
        return false;
    CancelTimedSteps();
    trying = 1;
    // tryStart stays -1 when no node is shown; firstTrialNode stays -1 until a trial move is
    // played, and EndTry, RestartTry and CanUndoMove all test it.
    tryStart = -1;
    firstTrialNode = -1;
    if (settings.PromptSound == 1)
        host.PlaySoundResource(kTryStartSound, synchronousSound);
    if (GetCurrentNode())
        tryStart = currentNode;
    return true;
}

bool CRoomCore::EndTry()
{
    if (!IsTrying())
        return false;
    CancelTimedSteps();
    if (settings.PromptSound == 1)
        host.PlaySoundResource(kTryEndSound, false);
    // With no trial move there is nothing to remove, and the board does not move.
    if (firstTrialNode < 0) {
        trying = 0;
        return true;
    }
    // Removing the subtree under firstTrialNode gives the record back its node count from before
    // the try, without touching the modified flag.
    record.Nodes.RemoveSubtree(firstTrialNode);
    firstTrialNode = -1;
    trying = 0;
    GotoNode(tryStart);
    return true;
}

bool CRoomCore::RestartTry()
{
    if (!CanRestartTry())
        return false;
    CancelTimedSteps();
    // Unlike EndTry, the room stays in try mode with the board back at the try start, ready for a
    // fresh first trial move.
    record.Nodes.RemoveSubtree(firstTrialNode);
    firstTrialNode = -1;
    RefreshTree();
    GotoNode(tryStart);
    return true;
}

bool CRoomCore::ToggleAutoReplay()
{
    if (autoReplay)
        return StopAutoReplay();
    // Starting needs CanAutoReplay, while a running replay is stopped through StopAutoReplay.
    if (!CanAutoReplay())
        return false;
    autoReplay = 1;
    view.StartRoomTimer(kAutoReplayTimer, AutoReplayPeriod());
    return true;
}

bool CRoomCore::StopAutoReplay()
{
    if (!IsAutoReplaying())
        return false;
    autoReplay = 0;
    view.StopRoomTimer(kAutoReplayTimer);
    return true;
}

void CRoomCore::OnAutoReplayTimer()
{
    const CGameNode* current = GetCurrentNode();
    // Each tick advances along first children.
    if (current && !current->Children.empty()) {
        GotoNode(current->Children.front());
        return;
    }
    // At the end of a game the timer keeps running; only list and training rooms with a later game
    // in gameList open it, so the replay carries on into that game.
    const bool listed = roomMode == RoomModeLibraryList || roomMode == RoomModeTraining;
    if (listed && gameListIndex + 1 < gameList.GetSize())
        GameListCommand(kNextListGame);
}

void CRoomCore::OnTrainingClick(int point)
{
    const CGameNode* current = GetCurrentNode();
    if (!current)
        return;
    // The click counts only if it matches a child that is a valid plain move of the side to move
    // at exactly this point; any other click is ignored without moving or scheduling anything.
    const int side = GetSideToMove();
    const CGameNode* answered = nullptr;
    for (const int id : current->Children) {
        const CGameNode* child = record.Nodes.Find(id);
        if (child && child->Move.IsValid() && child->IsPlainMove() && child->Move.colour == side &&
            child->Move.pos == point) {
            answered = child;
            break;
        }
    }
    if (!answered)
        return;
    CancelTimedSteps();
    const int childId = answered->Id;
    GotoNode(childId);
    // The node is looked up again by id after GotoNode rather than reusing `answered`.
    const CGameNode* child = record.Nodes.Find(childId);
    // Unless the user plays both sides, the child's first child, the reply, is shown after one
    // AutoReplayPeriod by a timed step that any later navigation cancels.
    if (!singleStudy && child && !child->Children.empty())
        ScheduleGotoNode(child->Children.front(), AutoReplayPeriod());
}

bool CRoomCore::TrainingBack()
{
    const CGameNode* current = GetCurrentNode();
    if (!IsTrainingRecord() || !current)
        return false;
    const CGameNode* back = record.Nodes.Find(current->ParentId);
    if (!back)
        return false;
    CancelTimedSteps();
    // When the user plays both sides, back is a single node.
    if (singleStudy) {
        GotoNode(back->Id);
        return true;
    }
    const CGameNode* root = record.Nodes.GetRoot();
    if (!root)
        return false;
    // Otherwise back goes to the nearest ancestor where the root's side is to move again, taking
    // back the user's move together with its reply; the root is the fallback. Example: at White's
    // reply D4, back starts at C3 with White to move and so reaches the root, where Black is to
    // move; at F6 it stops at D4.
    const CGameNode* target = root;
    int steps = 0;
    // Bounded by the node count, and it breaks on a missing parent, so a broken chain ends at the
    // root fallback.
    for (const CGameNode* at = back; at && steps <= record.Nodes.Count();
         at = record.Nodes.Find(at->ParentId), ++steps) {
        if (at->NextSide == root->NextSide) {
            target = at;
            break;
        }
        if (at->ParentId < 0 || !record.Nodes.Find(at->ParentId))
            break;
    }
    GotoNode(target->Id);
    return true;
}

bool CRoomCore::TrainingAnswer()
{
    const CGameNode* root = record.Nodes.GetRoot();
    if (!IsTrainingRecord() || !root)
        return false;
    CancelTimedSteps();
    // The answer replays from the root: answerReplay marks the scheduled steps as a replay, and
    // the first child is shown after one AutoReplayPeriod.
    GotoNode(root->Id);
    // A root without moves just shows the root and schedules nothing.
    if (root->Children.empty())
        return true;
    answerReplay = 1;
    ScheduleGotoNode(root->Children.front(), AutoReplayPeriod());
    return true;
}

bool CRoomCore::TrainingRestart()
{
    const CGameNode* root = record.Nodes.GetRoot();
    if (!IsTrainingRecord() || !root)
        return false;
    CancelTimedSteps();
    GotoNode(root->Id);
    return true;
}

bool CRoomCore::ChooseTrainingSet()
{
    CTrainingBlock chosen;
    if (!dialogs.ChooseTrainingSet(chosen))
        return false;
    const GameQuery query = GameQuery::ByBlock(chosen.group, chosen.block);
    CGoFileRowList rows;
    // A set whose block lists no game yields no rows, so the user is not asked about saving.
    theGameLibrary.QueryRows(query, rows);
    // The set's first game replaces the record: unsaved edits are asked about first.
    if (rows.GetCount() > 0 && !SaveModified())
        return false;
    CancelTimedSteps();
    // Training turns the commentary flag on and the global knowledge, global statistics and local
    // statistics flags off, keeping the other bits.
    infoFlags = (infoFlags | InfoCommentary) & ~(InfoGlobalKnowledge | InfoGlobalStatistics | InfoLocalStatistics);
    roomMode = RoomModeTraining;
    libraryQuery = query;
    gameList.Clear();
    for (auto& row : rows.TakeRows())
        gameList.Add(std::move(row));
    // With an empty list the room is already in training mode with its list cleared, but the shown
    // game stays.
    if (gameList.GetCount() == 0)
        return true;
    // singleStudy comes from the set; when it is set, the user plays both sides and
    // OnTrainingClick schedules no replies.
    singleStudy = chosen.singlePlay;
    gameListIndex = 0;
    currentGameId = gameList.GetAt(0)->ID;
    OpenGameById(currentGameId, -1);
    return true;
}
