/*
 * Drives one study room: it holds a game record of nodes and moves the shared board state to a
 * chosen node, pushing that node's comment, captures, move numbers and title out to the host.
 * GotoNode is the hub: it syncs the tree selection, rebuilds position, mask, items and labels from
 * the node, redraws, then plays a move sound. Pane texts are cached in the room and sent to the
 * host only while the room is active, so OnChildActivate can resend them later. Played games run
 * through a controller and a lock-guarded event queue, which StopGame shuts down from the
 * destructor, Destroy and NewStudyGame. One timer steps to a stored node id, and answer replay
 * chains that timer along first children.
 */
#include "study/room/room_core.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/text_format.h"
#include "study/data/app/helper_strings.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/text_utils.h"
#include "study/data/library/chinese_converter.h"
#include "study/data/record/symmetry.h"
#include "study/room/room_tree.h"

namespace {

// Ids of helper strings fetched through Str for titles and panes.
constexpr std::uint32_t kIdsTraining = 2;
constexpr std::uint32_t kIdsGamePlaying = 3;
constexpr std::uint32_t kIdsGameEnded = 4;
constexpr std::uint32_t kIdsBlackCaptured = 6;
constexpr std::uint32_t kIdsWhiteCaptured = 7;
constexpr std::uint32_t kIdsBlack = 61267;
constexpr std::uint32_t kIdsWhite = 61268;
constexpr std::uint32_t kIdsUntitled = 61273;
constexpr std::uint32_t kIdsResult = 61274;
constexpr std::uint32_t kIdsNoGameInfo = 61275;
constexpr std::uint32_t kIdsScene = 61325;
// Our own: the question before unsaved edits would be lost.
constexpr std::uint32_t kIdsSaveChanges = 61440;

// Record text decodes as Big5 or GB; file paths and the controller's result text decode as UTF-8.
constexpr int kBig5CodePage = 950;
constexpr int kUtf8CodePage = 65001;

// Record move numbers are drawn white on black stones and black on white stones; trial numbers use
// two greys so they stand apart from record numbers.
constexpr COLORREF kWhiteText = 0xFFFFFF;
constexpr COLORREF kBlackText = 0;
constexpr COLORREF kTrialOnBlack = 0xC0C0C0;
constexpr COLORREF kTrialOnWhite = 0x808080;

std::wstring Str(std::uint32_t id)
{
    return HelperStrings().Get(id);
}

// When true, InterfaceText converts GB record text to Big5 before decoding it.
bool InterfaceIsBig5()
{
    return theOemIsBig5 == 1 || UiLanguage == kUiTraditionalChinese;
}

// The file's name and extension, decoded.
std::wstring FileNameOf(const std::string& path)
{
    // Directory parts are dropped; only name plus extension is kept, decoded as UTF-8.
    std::string name;
    std::string extension;
    SplitPathParts(path, nullptr, nullptr, &name, &extension);
    return platform::BytesToWide(name + extension, kUtf8CodePage);
}

// Gives how many of the latest moves get numbers: -1 means no limit, and 0, returned for any other
// mode, means ShowRecordMoveNumbers draws none.
int MoveNumberLimit(int mode)
{
    switch (mode) {
    case MoveNumbersLast: return 1;
    case MoveNumbersLast5: return 5;
    case MoveNumbersLast50: return 50;
    case MoveNumbersAll: return -1;
    default: return 0;
    }
}

} // namespace

// Both engines report to the one controller; rules and study settings are taken from the globals
// when the room is built, though PlayMoveSound still reads the global sound setting.
CRoomCore::CRoomCore(CBoardCtrlState& boardState, IRoomHost& roomHost, IRoomDialogs& roomDialogs, IRoomView& roomView)
    : board(boardState), host(roomHost), dialogs(roomDialogs), view(roomView)
{
    blackEngine.SetController(&controller);
    whiteEngine.SetController(&controller);
    controller.SetRules(theRuleSettings);
    settings = theStudySettings;
}

CRoomCore::~CRoomCore()
{
    // Stops the player threads and empties the event queue before the room's members go away.
    StopGame();
}

void CRoomCore::Create()
{
    // The tree must be attached before NewStudyGame, since RefreshTree and GotoNode only touch the
    // tree when treeSink is set.
    treeSink = host.AttachRoomTree();
    NewStudyGame();
}

void CRoomCore::Destroy()
{
    // The tree goes first, so nothing later in this teardown can select or rebuild it.
    host.DetachRoomTree();
    treeSink = nullptr;
    // Whatever the mode, no player thread may outlive the queue and the books it writes to.
    StopGame();
    if (roomMode == RoomModePlaying)
        controller.ClearPlayers();
    if (HasTimedStep()) {
        timedStepNode = -1;
        view.StopRoomTimer(kTimedStepTimer);
    }
}

void CRoomCore::OnChildActivate()
{
    // Tree visibility follows this room even when it is not active; the panes are pushed only for
    // the active room.
    host.ShowRoomTree(IsTreeShown());
    if (!host.IsActiveRoom())
        return;
    PushPanes();
    host.SetGameInfo(record.Info, RecordCodePage());
}

void CRoomCore::PushPanes()
{
    host.SetAnalysisText(analysisText);
    host.SetCommentText(commentText);
    host.SetCapturesText(capturesText);
}

int CRoomCore::RecordCodePage() const
{
    // LangType 2 selects Big5; every other value decodes as GB.
    return record.Info.LangType == 2 ? kBig5CodePage : kGbCodePage;
}

bool CRoomCore::IsTrainingRecord() const
{
    return record.Info.AppType == 2 || record.Info.AppType == 3;
}

// Walks the first-child chain from firstTrialNode, capped at the node count so a cycle cannot loop
// forever. Example: trial chain 40, 41, 42 finds 42 on the third step, while a sibling of 41 is
// off the chain and gives false.
bool CRoomCore::InTrialBranch(int nodeId) const
{
    if (firstTrialNode < 0 || nodeId < 0)
        return false;
    const CGameNode* node = record.Nodes.Find(firstTrialNode);
    for (int steps = 0; node && steps <= record.Nodes.Count(); ++steps) {
        if (node->Id == nodeId)
            return true;
        node = node->Children.empty() ? nullptr : record.Nodes.Find(node->Children.front());
    }
    return false;
}

int CRoomCore::AutoReplayPeriod() const
{
    // Replay steps are never faster than 10 ms.
    return std::max(10, settings.StoneDelay);
}

CGameNode* CRoomCore::GetCurrentNode() const
{
    return record.Nodes.Find(currentNode);
}

int CRoomCore::GetSideToMove() const
{
    const CGameNode* node = GetCurrentNode();
    // Side 1 is assumed when there is no current node.
    return node ? node->NextSide : 1;
}

// Returns the node first and the root last, with the same node-count cap against cycles.
std::vector<const CGameNode*> CRoomCore::PathToRoot(const CGameNode& node) const
{
    std::vector<const CGameNode*> path;
    for (const CGameNode* at = &node; at && static_cast<int>(path.size()) <= record.Nodes.Count();
         at = record.Nodes.Find(at->ParentId))
        path.push_back(at);
    return path;
}

void CRoomCore::GotoNode(int nodeId)
{
    // Outside a played game every jump shows stones again.
    if (roomMode != RoomModePlaying)
        board.hideStones = 0;
    // In trial mode the room stays put rather than leave the trial branch or return to its start.
    if (trying && firstTrialNode >= 0 && (nodeId == tryStart || !InTrialBranch(nodeId)))
        return;
    // Training records show the tree only in single study.
    if (treeSink && (!IsTrainingRecord() || singleStudy))
        SelectTreeNode(nodeId);
    // previousNode lets PlayMoveSound tell a one-step move forward from a jump.
    previousNode = currentNode;
    currentNode = nodeId;

    ClearInfoPanes();
    board.codePage = RecordCodePage();
    const CGameNode* node = record.Nodes.Find(nodeId);
    // The panes and stones were already cleared, so a missing node redraws as an empty board.
    if (!node) {
        view.RedrawBoard();
        return;
    }
    board.SetBoard(node->Position);
    // Every point is open by default; region flag 1 opens only the node's region.
    board.mask.Resize(board.position.width, board.position.height);
    board.mask.Fill(1);
    if (node->RegionFlag == 1) {
        board.mask.Fill(0);
        board.mask.SetPoints(node->Region, 1);
    }
    // The cursor marks the node's own move, or nothing for a pass or setup node.
    board.cursorPoint = node->Move.IsValid() ? node->Move.pos : -1;

    board.ClearItems();
    RefreshAnalysis();
    // The node's own items are always on the board, so edits keep them; info flag 1 says whether
    // they are drawn.
    board.AddNodeItems(node->Marks, node->Labels, node->Frames);
    board.showNodeItems = (infoFlags & InfoCommentary) ? 1 : 0;
    SetCapturesText(platform::FormatWide(
        L"%s: %d\r\n%s: %d\r\n", {Str(kIdsBlackCaptured), node->BlackLost, Str(kIdsWhiteCaptured), node->WhiteLost}));
    ShowMoveNumbers();
    // Pattern 1 turns the board to match the searched pattern after labels are placed.
    if (patternSet == 1)
        OrientToPattern();
    view.RedrawBoard();

    if (infoFlags & InfoCommentary) {
        std::string comment;
        node->GetComment(comment);
        SetCommentText(platform::BytesToWide(comment, RecordCodePage()));
    }
    // The title shows the scene number, which is currentNode.
    host.PostTitleChanged();
    PlayMoveSound();
}

void CRoomCore::SelectTreeNode(int nodeId)
{
    // Selecting from here must not move the room again.
    host.SetTreeSelectionNotify(false);
    const RoomTreeItem caret = treeSink->GetCaretItem();
    if (caret != kNoTreeItem && treeSink->GetItemNodeId(caret) == nodeId) {
        treeSink->EnsureVisible(caret);
    } else if (const RoomTreeItem item = FindTreeItem(*treeSink, nodeId); item != kNoTreeItem) {
        treeSink->SelectItem(item);
    }
    host.SetTreeSelectionNotify(true);
}

// Tries symmetry types 0 to 6 and keeps the first whose turned board matches the pattern; with a
// mask, the pattern mask is turned back through the inverse so it lines up with the shown board.
// With no match, orientation is reset to -1 and every point is opened.
void CRoomCore::OrientToPattern()
{
    const CBoard& shown = board.position;
    for (int type = 0; type <= 6; ++type) {
        CSymmetry symmetry(shown.width, shown.height);
        symmetry.SetType(type);
        CBoard turned;
        if (!symmetry.TransformBoard(shown, turned))
            continue;
        const bool match = patternUsesMask ? MaskedBoardsEqual(turned, pattern, patternMask) : turned.Equals(pattern);
        if (!match)
            continue;
        board.SetOrientation(type);
        if (patternUsesMask) {
            symmetry.inverse = 1;
            CBoard mask;
            if (symmetry.TransformBoard(patternMask, mask))
                board.mask = mask;
        }
        return;
    }
    board.SetOrientation(-1);
    board.mask.Fill(1);
}

void CRoomCore::ClearInfoPanes()
{
    SetAnalysisText(std::wstring());
    SetCommentText(std::wstring());
    SetCapturesText(std::wstring());
    board.ClearItems();
    board.cursorPoint = -1;
    // Stones are cleared too, so a node that is not found shows an empty board.
    board.position.ClearStones();
}

void CRoomCore::SetCommentText(const std::wstring& text)
{
    // The cached text is what PushPanes resends when the room becomes active.
    commentText = text;
    if (host.IsActiveRoom())
        host.SetCommentText(text);
}

void CRoomCore::SetAnalysisText(const std::wstring& text)
{
    analysisText = text;
    if (host.IsActiveRoom())
        host.SetAnalysisText(text);
}

void CRoomCore::SetCapturesText(const std::wstring& text)
{
    capturesText = text;
    if (host.IsActiveRoom())
        host.SetCapturesText(text);
}

void CRoomCore::RefreshGameInfoPane()
{
    if (host.IsActiveRoom())
        host.SetGameInfo(record.Info, RecordCodePage());
}

void CRoomCore::ShowMoveNumbers()
{
    const CGameNode* current = GetCurrentNode();
    if (!current)
        return;
    if (trying)
        ShowTrialMoveNumbers(*current);
    else
        ShowRecordMoveNumbers(*current);
}

// The path runs from the current node back to firstTrialNode, so n starts at the trial move count.
// Example: on the third trial move labels go 3, 2, 1 walking back; a point played twice keeps only
// its newest number, and only points still holding a stone are labelled.
void CRoomCore::ShowTrialMoveNumbers(const CGameNode& current)
{
    // Trial moves are numbered from the first trial node, whatever the move-number mode.
    std::vector<const CGameNode*> up;
    for (const CGameNode* node : PathToRoot(current)) {
        up.push_back(node);
        if (node->Id == firstTrialNode)
            break;
    }
    // Nothing is numbered unless the path really reaches the first trial node and the current node
    // is on the trial chain.
    if (firstTrialNode < 0 || up.back()->Id != firstTrialNode || !InTrialBranch(current.Id))
        return;
    int n = static_cast<int>(
        std::count_if(up.begin(), up.end(), [](const CGameNode* node) { return node->Move.IsValid(); }));
    std::vector<int> numbered;
    for (const CGameNode* node : up) {
        if (!node->Move.IsValid())
            continue;
        const int point = node->Move.pos;
        const int stone = board.position.GetPoint(point);
        const bool taken = std::find(numbered.begin(), numbered.end(), point) != numbered.end();
        if (!taken && (stone == 1 || stone == 2)) {
            board.AddLabel(point, stone == 1 ? kTrialOnBlack : kTrialOnWhite, std::to_string(n));
            numbered.push_back(point);
        }
        --n;
    }
}

// Example: with limit 5 and 120 moves back to the root, n starts at 120 and the latest five moves
// get 120 down to 116; nodes without a valid move neither count nor take a number.
void CRoomCore::ShowRecordMoveNumbers(const CGameNode& current)
{
    const int limit = MoveNumberLimit(moveNumbers);
    if (limit == 0)
        return;
    const std::vector<const CGameNode*> up = PathToRoot(current);
    int n = static_cast<int>(
        std::count_if(up.begin(), up.end(), [](const CGameNode* node) { return node->Move.IsValid(); }));
    std::vector<int> numbered;
    int counted = 0;
    for (const CGameNode* node : up) {
        if (!node->Move.IsValid())
            continue;
        if (limit > 0 && counted == limit)
            break;
        ++counted;
        const int point = node->Move.pos;
        const int stone = board.position.GetPoint(point);
        const bool taken = std::find(numbered.begin(), numbered.end(), point) != numbered.end();
        if (!taken && (stone == 1 || stone == 2)) {
            board.AddLabel(point, stone == 1 ? kWhiteText : kBlackText, std::to_string(n));
            numbered.push_back(point);
        }
        --n;
    }
}

void CRoomCore::PlayMoveSound()
{
    const CGameNode* node = GetCurrentNode();
    if (theStudySettings.StoneSound != 1 || !node || !host.IsActiveRoom())
        return;
    // Sound plays only for one plain move forward from the previous node, not for jumps.
    if (node->ParentId != previousNode || !node->IsPlainMove())
        return;
    const std::size_t captured = node->Captured.size();
    // The sound is chosen by capture count: none, one, two to nine, or ten and more.
    const int sound = captured == 0 ? 20716 : captured == 1 ? 20717 : captured < 10 ? 20718 : 20719;
    // During replay or play the sound is synchronous.
    const bool synchronous = autoReplay || answerReplay || roomMode == RoomModePlaying;
    host.PlaySoundResource(sound, synchronous);
}

int CRoomCore::CursorIndex(int hitPoint) const
{
    // Selection mode overrides every edit mode; alternate moves follow the side to move and give
    // -1 off the board, and unlisted modes pass through as the index.
    if (board.selectionMode)
        return 4;
    switch (editMode) {
    case EditAlternateMoves: {
        if (hitPoint < 0)
            return -1;
        const int side = GetSideToMove();
        return side == 1 ? 0 : side == 2 ? 1 : -1;
    }
    case EditAddBlack: return 0;
    case EditAddWhite: return 1;
    case EditDeadStones: return 2;
    case EditCross: return 8;
    case EditSquare: return 7;
    default: return editMode;
    }
}

bool CRoomCore::SetRoomCursor(int index)
{
    // Indexes outside 0 to 19 are refused without calling the host.
    return index >= 0 && index <= 19 && host.SetRoomCursor(index);
}

// Non-GB text decodes as Big5; GB text decodes as GB unless the interface is Big5, then it is
// converted first.
std::wstring CRoomCore::InterfaceText(const std::string& text, bool isGb) const
{
    if (!isGb)
        return platform::BytesToWide(text, kBig5CodePage);
    if (!InterfaceIsBig5())
        return platform::BytesToWide(text, kGbCodePage);
    std::string big5;
    GbToBig5(text, big5);
    return platform::BytesToWide(big5, kBig5CodePage);
}

// Three title forms: a played game, a training record, and a plain study record.
std::wstring CRoomCore::GetTitleText() const
{
    if (roomMode == RoomModePlaying) {
        const GameSetup setup = controller.GetSetup();
        const std::wstring black = InterfaceText(setup.blackName, true);
        const std::wstring white = InterfaceText(setup.whiteName, true);
        std::wstring play;
        if (controller.GetState() == PlayPlaying) {
            play = platform::FormatWide(L"%s %s(%s) VS %s(%s)",
                                        {Str(kIdsGamePlaying), white, Str(kIdsWhite), black, Str(kIdsBlack)});
        } else {
            play =
                platform::FormatWide(L"%s(%s) %s(%s) VS %s(%s)",
                                     {Str(kIdsGameEnded), platform::BytesToWide(controller.resultText, kUtf8CodePage),
                                      white, Str(kIdsWhite), black, Str(kIdsBlack)});
        }
        // The scene number is the current node id.
        return platform::FormatWide(L"%s -- %s:%d", {play, Str(kIdsScene), currentNode});
    }
    if (IsTrainingRecord()) {
        return platform::FormatWide(L"%s(%s) -- %s -- %s:%d",
                                    {FileNameOf(path), Str(kIdsTraining), platform::BytesToWide(path, kUtf8CodePage),
                                     Str(kIdsScene), currentNode});
    }
    const std::wstring fileName = path.empty() ? Str(kIdsUntitled) : FileNameOf(path);
    const CGameInfo& info = record.Info;
    std::wstring game;
    // Game info is shown when any of the players or result is set.
    if (!info.Black.empty() || !info.White.empty() || !info.Result.empty()) {
        const bool isGb = info.LangType != 2;
        game =
            platform::FormatWide(L"%s %s(%s) VS %s %s(%s)(%s: %s)",
                                 {InterfaceText(info.White, isGb), InterfaceText(info.WhiteRank, isGb), Str(kIdsWhite),
                                  InterfaceText(info.Black, isGb), InterfaceText(info.BlackRank, isGb), Str(kIdsBlack),
                                  Str(kIdsResult), InterfaceText(info.Result, isGb)});
    } else {
        game = Str(kIdsNoGameInfo);
    }
    return platform::FormatWide(L"%s -- %s -- %s:%d", {fileName, game, Str(kIdsScene), currentNode});
}

// Clears the record and try state but does not stop a played game; callers that need that call
// StopGame first, as NewStudyGame does.
void CRoomCore::ClearGame()
{
    path.clear();
    record.Clear();
    previousNode = -1;
    currentNode = -1;
    // Try mode belonged to the old record: its node ids would name nodes of the new one.
    trying = 0;
    tryStart = -1;
    firstTrialNode = -1;
    if (HasTimedStep()) {
        timedStepNode = -1;
        view.StopRoomTimer(kTimedStepTimer);
    }
    modified = false;
}

void CRoomCore::NewStudyGame()
{
    // A played game stops whatever the room mode: the library and training commands change the
    // mode while the engines may still be playing.
    StopGame();
    ClearGame();
    roomMode = RoomModeFreeStudy;
    // Keeps only the global-knowledge bit and switches both statistics bits on.
    infoFlags = (infoFlags & InfoGlobalKnowledge) | InfoGlobalStatistics | InfoLocalStatistics;

    record.Clear();
    // A fresh 19x19 root with side 1 to move; GotoNode(0) below expects to find it as id 0.
    auto root = std::make_unique<CGameNode>();
    root->FreshBoard = 1;
    root->NextSide = 1;
    root->Position = CBoard(19, 19);
    record.Nodes.Add(root);
    RefreshTree();
    RefreshGameInfoPane();
    GotoNode(0);
    if (host.IsActiveRoom())
        host.ShowRoomTree(IsTreeShown());
}

void CRoomCore::StopGame()
{
    // Players are stopped first, then the queue is emptied under the lock and its drain timer
    // stopped.
    controller.StopPlayers();
    eventLock.Enter();
    eventQueue.clear();
    eventLock.Leave();
    view.StopRoomTimer(kEventDrainTimer);
}

void CRoomCore::RefreshTree()
{
    // During trial or play the tree keeps showing the record as it was.
    if (trying || roomMode == RoomModePlaying)
        return;
    // The record's own size: the board still shows the previous record when a new one is built.
    const CBoardSize size(record.Info.EffectiveBoardWidth(), record.Info.EffectiveBoardHeight());
    // Notifications are off during the rebuild so deleting and inserting items cannot move the
    // room; they come back on even without a tree.
    host.SetTreeSelectionNotify(false);
    if (treeSink) {
        treeSink->Enable(true);
        treeSink->BeginRebuild();
        treeSink->DeleteAllItems();
        FillTree(size, record.Nodes, *treeSink, RecordCodePage());
        treeSink->EndRebuild();
    }
    host.SetTreeSelectionNotify(true);
}

bool CRoomCore::IsTreeShown() const
{
    // Training records show the tree only in single study, and played games never show it.
    if (IsTrainingRecord() && !singleStudy)
        return false;
    return roomMode != RoomModePlaying;
}

// Returns true when the caller may go on: nothing changed, the user discarded, or the save
// succeeded; false on cancel or a failed save.
bool CRoomCore::SaveModified()
{
    if (!modified)
        return true;
    const std::wstring name = path.empty() ? Str(kIdsUntitled) : FileNameOf(path);
    switch (host.AskSaveChanges(platform::FormatMessage(HelperStrings(), kIdsSaveChanges, {name}))) {
    case RoomSaveAnswer::Save: return SaveGame();
    case RoomSaveAnswer::Discard: return true;
    case RoomSaveAnswer::Cancel: return false;
    }
    return false;
}

bool CRoomCore::SaveGame()
{
    std::string chosen;
    // A cancelled dialog returns false without writing the file.
    return dialogs.SaveRecordFile(chosen) && SaveRecordAs(chosen);
}

void CRoomCore::ScheduleGotoNode(int nodeId, int delayMs)
{
    // Only one step is pending: a new schedule replaces the node id.
    timedStepNode = nodeId;
    view.StartRoomTimer(kTimedStepTimer, std::max(10, delayMs));
}

void CRoomCore::OnTimedStep()
{
    // The timer is stopped and the id cleared before GotoNode, so a step scheduled from inside it
    // is not lost.
    view.StopRoomTimer(kTimedStepTimer);
    const int nodeId = timedStepNode;
    timedStepNode = -1;
    if (nodeId >= 0)
        GotoNode(nodeId);
    // The answer walk goes on along first children, one step a timer.
    const CGameNode* node = nodeId >= 0 && answerReplay ? record.Nodes.Find(nodeId) : nullptr;
    // At a leaf the chain ends and answer replay is switched off.
    if (node && !node->Children.empty())
        ScheduleGotoNode(node->Children.front(), AutoReplayPeriod());
    else
        answerReplay = 0;
}
