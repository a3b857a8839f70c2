/*
 * Knowledge-base and scene commands of a room. Adding or deleting the current position works on a
 * store pair: a positions store and a knowledge store whose entry shares the position's id. The
 * whole-board pair (GFP2.dat, GFPKnow.dat) is used without a board mask and the partial pair
 * (GPP.dat, GPPKnow.dat) with one. Other commands rebuild the record's nodes as a chain of scenes,
 * from the knowledge base, from the record's own branches or from a database query, or edit the
 * record through dialogs. KnowledgeCommandIds, RunKnowledgeCommand and KnowledgeCommandUi route
 * the twelve command ids in kCommands to those methods and give their enabled state.
 */
#include "study/room/room_knowledge.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/message_text.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/text_utils.h"
#include "study/data/library/odbc_database.h"
#include "study/data/positions/position_library_builder.h"
#include "study/room/room_analysis.h"
#include "study/room/room_core.h"

namespace {

std::wstring Str(std::uint32_t id)
{
    return HelperStrings().Get(id);
}

// Opens a store pair for writing. Only missing files are made: one that exists but does not open
// holds the user's knowledge and stays as it is.
bool OpenStorePair(CRecordStore& positions, const char* positionFile, CRecordStore& knowledge,
                   const char* knowledgeFile)
{
    // Each store is opened only if it is not open yet, so a pair left half open by an earlier call
    // keeps its open store.
    if (positions.IsOpen() && knowledge.IsOpen())
        return true;
    std::string folder;
    GetProgramDir(folder);
    // Whether every file could be made shows when the two are opened.
    CreateMissingKnowledgeFiles(folder);
    if (!positions.IsOpen() && !positions.Open(folder + positionFile, 1))
        return false;
    return knowledge.IsOpen() || knowledge.Open(folder + knowledgeFile, 1);
}

// Removes a stored position and its entry; the freed id is the next one used. False when the
// position could not be removed (it and its entry then stay).
template <class Store>
bool RemoveKnowledge(Store& positions, CKnowledgeStore& knowledge, int id)
{
    // A negative slot means the id has none, and nothing is removed. The position goes first; its
    // entry is removed only once the position is gone.
    const int slot = Store::RecordSlotOf(id);
    if (slot < 0 || !positions.DeleteRecord(id))
        return false;
    // An entry left behind is nobody's: the id's next entry overwrites it.
    knowledge.DeleteRecord(slot);
    // The hint only moves down: with hint 40, freeing slot 12 sets it to 12, while freeing slot 50
    // leaves it at 40.
    if (slot < positions.GetFreeIdHint())
        positions.SetFreeIdHint(slot);
    return true;
}

// Stores the position and the entry under a new id, and only then removes an old copy of the
// position (in any orientation) with its entry, so a failed write never loses the old entry.
template <class Store, class Record>
int StoreKnowledge(Store& positions, CKnowledgeStore& knowledge, Record& record, CGameNode& entry)
{
    // The search runs on a copy, so record keeps its own stones and id. FindWithSymmetry writes
    // the found id into old.id; the transform it finds is not used here.
    Record old;
    old.Assign(record);
    int transform = -1;
    const int oldId = positions.FindWithSymmetry(old, transform) ? old.id : -1;

    record.id = -1;
    if (!positions.InsertRecord(record))
        return KnowledgeWriteFailed;
    // The entry carries the new record's id, which ties it to that position's slot.
    entry.Id = record.id;
    RecordSlot slot;
    if (!knowledge.WriteEntry(entry, slot)) {
        // Without this the store would hold a position with no entry.
        positions.DeleteRecord(record.id);
        return KnowledgeWriteFailed;
    }
    if (oldId >= 0 && !RemoveKnowledge(positions, knowledge, oldId)) {
        // The old copy would still be the one found: the new one goes again.
        knowledge.DeleteRecord(Store::RecordSlotOf(record.id));
        positions.DeleteRecord(record.id);
        return KnowledgeWriteFailed;
    }
    // 1 means stored. Callers count and caption on exactly this value.
    return 1;
}

template <class Store, class Record>
int DeleteKnowledge(Store& positions, CKnowledgeStore& knowledge, Record& record)
{
    // 0 means nothing was deleted: a store is closed or the position is not found.
    // KnowledgeWriteFailed means it was found but could not be removed. FindWithSymmetry fills
    // record.id with the stored copy's id.
    if (!positions.IsOpen() || !knowledge.IsOpen())
        return 0;
    int transform = -1;
    if (!positions.FindWithSymmetry(record, transform))
        return 0;
    return RemoveKnowledge(positions, knowledge, record.id) ? 1 : KnowledgeWriteFailed;
}

bool IsStoredBoard(const CBoard& board)
{
    // Only valid 19 by 19 boards enter the stores; any other board makes adding give
    // KnowledgeNoScene and deleting give 0.
    return board.width == 19 && board.height == 19 && board.IsValid();
}

// A node as a scene: a fresh board of its own, its stones listed as setup, no move.
void MakeScene(CGameNode& node, const CBoard& position, int side)
{
    // The setup lists are emptied first, so a node copied from another keeps none of its earlier
    // setup stones.
    node.FreshBoard = 1;
    node.Position = position;
    node.AddBlack.clear();
    node.AddWhite.clear();
    position.GetPoints(1, node.AddBlack);
    position.GetPoints(2, node.AddWhite);
    node.NextSide = side;
    node.Move.Clear();
}

// Any result other than these three, including KnowledgeWriteFailed, reads as a failed write.
std::wstring AddCaption(int result)
{
    switch (result) {
    case 1: return Str(kIdsKnowledgeAdded);
    case KnowledgeNoScene: return Str(kIdsKnowledgeNoScene);
    case KnowledgeStoresUnavailable: return Str(kIdsKnowledgeStoresUnavailable);
    default: return Str(kIdsKnowledgeWriteFailed);
    }
}

// 0 covers every case where nothing was removed: closed stores, a board that cannot be stored, or
// a position not found.
std::wstring DeleteCaption(int result)
{
    switch (result) {
    case 1: return Str(kIdsKnowledgeDeleted);
    case 0: return Str(kIdsKnowledgeNothingDeleted);
    default: return Str(kIdsKnowledgeWriteFailed);
    }
}

// The commands that change the record's nodes wait while a trial or a played game owns them.
bool NodesMayChange(const CRoomCore& room)
{
    return !room.IsTrying() && room.roomMode != RoomModePlaying;
}

// The ids RunKnowledgeCommand handles. KnowledgeCommandUi answers for these ids only.
constexpr std::array<int, 12> kCommands = {
    ID_EDIT_GAME_DESCRIPTION, ID_EDIT_GAME_TAGS,          ID_EDIT_CURRENT_SCENE,
    ID_SCENES_FROM_DATABASE,  ID_ADD_SCENE_TO_KNOWLEDGE,  ID_DELETE_SCENE_FROM_KNOWLEDGE,
    ID_ADD_EVERY_SCENE,       ID_CONVERT_TO_SCENES,       ID_DELETE_CURRENT_SCENE,
    ID_OPEN_KNOWLEDGE_BASE,   ID_OPEN_KNOWLEDGE_BRANCHES, ID_LIBRARY_ADMIN,
};

} // namespace

// A board mask selects the partial store. The caption is set on every outcome, and the result is
// returned so AddEverySceneToKnowledge can count successes.
int CRoomCore::AddCurrentSceneToKnowledge()
{
    const int result = board.HasMask() ? AddPartialKnowledge() : AddGlobalKnowledge();
    host.SetFrameCaption(AddCaption(result));
    return result;
}

int CRoomCore::AddGlobalKnowledge()
{
    const CGameNode* node = GetCurrentNode();
    if (!node || !IsStoredBoard(board.position))
        return KnowledgeNoScene;
    // The stored entry is detached from the record's tree: no parent and no children.
    CGameNode entry(*node);
    entry.ParentId = -1;
    entry.Children.clear();
    CPositionRecord record;
    record.board.Assign(board.position);
    record.side = static_cast<std::uint8_t>(GetSideToMove());
    record.id = -1;
    entry.NextSide = record.side;
    // The stores are opened only after the node and board checks pass, so a scene that cannot be
    // stored never creates files.
    if (!OpenStorePair(theGfp2Store, "GFP2.dat", theGfpKnowStore, "GFPKnow.dat"))
        return KnowledgeStoresUnavailable;
    return StoreKnowledge(theGfp2Store, theGfpKnowStore, record, entry);
}

int CRoomCore::AddPartialKnowledge()
{
    const CGameNode* node = GetCurrentNode();
    if (!node || !IsStoredBoard(board.position) || !board.mask.IsValid())
        return KnowledgeNoScene;
    CGameNode entry(*node);
    entry.ParentId = -1;
    entry.Children.clear();
    CPartialPositionRecord record;
    // The stones under the mask and the mask itself form the record; either step failing counts as
    // no scene.
    if (!board.position.ExtractMasked(board.mask, record.stones) || !record.mask.Assign(board.mask))
        return KnowledgeNoScene;
    record.side = static_cast<std::uint8_t>(GetSideToMove());
    record.id = -1;
    entry.NextSide = record.side;
    if (!OpenStorePair(theGppStore, "GPP.dat", theGppKnowStore, "GPPKnow.dat"))
        return KnowledgeStoresUnavailable;
    return StoreKnowledge(theGppStore, theGppKnowStore, record, entry);
}

int CRoomCore::DeleteCurrentSceneFromKnowledge()
{
    const int result = board.HasMask() ? DeletePartialKnowledge() : DeleteGlobalKnowledge();
    host.SetFrameCaption(DeleteCaption(result));
    return result;
}

int CRoomCore::DeleteGlobalKnowledge()
{
    CPositionRecord record;
    // Unlike adding, deleting neither needs a current node nor opens the stores; closed stores
    // give 0.
    if (!IsStoredBoard(board.position) || !record.board.Assign(board.position))
        return 0;
    record.side = static_cast<std::uint8_t>(GetSideToMove());
    return DeleteKnowledge(theGfp2Store, theGfpKnowStore, record);
}

int CRoomCore::DeletePartialKnowledge()
{
    CPartialPositionRecord record;
    if (!IsStoredBoard(board.position) || !board.position.ExtractMasked(board.mask, record.stones) ||
        !record.mask.Assign(board.mask))
        return 0;
    record.side = static_cast<std::uint8_t>(GetSideToMove());
    return DeleteKnowledge(theGppStore, theGppKnowStore, record);
}

bool CRoomCore::OpenKnowledgeBase(int branchesOnly)
{
    // Refuses during a played game, when either whole-board store is closed (they are not opened
    // here), or when SaveModified fails. Only then is the record cleared.
    if (roomMode == RoomModePlaying || !theGfpKnowStore.IsOpen() || !theGfp2Store.IsOpen() || !SaveModified())
        return false;
    ClearGame();
    int previous = -1;
    int first = -1;
    CGameNode entry;
    CPositionRecord position;
    // Every knowledge slot is read in order, and a scene's id is its slot number.
    for (int id = 0; id < CKnowledgeStore::kSlotCount; ++id) {
        if (!theGfpKnowStore.ReadEntry(id, entry))
            continue;
        // With branchesOnly, entries for which CountCapitalLabels gives fewer than 2 are skipped.
        if (branchesOnly && CountCapitalLabels(entry.Labels) < 2)
            continue;
        if (!theGfp2Store.ReadRecord(id, position))
            continue;
        auto scene = std::make_unique<CGameNode>(std::move(entry));
        MakeScene(*scene, position.board, position.side);
        scene->Id = id;
        // Each scene's parent is the last scene added, so the scenes form one line.
        scene->ParentId = previous;
        scene->Children.clear();
        // If Add fails, previous keeps its value, and the next scene links to the last one that
        // was added.
        if (!record.Nodes.Add(scene))
            continue;
        previous = id;
        if (first < 0)
            first = id;
    }
    RefreshTree();
    RefreshGameInfoPane();
    // The scenes keep their position numbers: the first one need not be 0.
    GotoNode(first < 0 ? 0 : first);
    return true;
}

bool CRoomCore::ConvertToKnowledgeScenes()
{
    // Each node with continuations becomes a scene holding its position. Its plain-move children
    // for the side to move become letter labels in child order. Example: Black to move with
    // children Black at p, White at q and Black at r gives A at p and B at r. Nodes with no
    // children are left out.
    if (!NodesMayChange(*this))
        return false;
    CNodeTable scenes;
    int previous = -1;
    int first = -1;
    for (const auto& r : record.Nodes.Nodes()) {
        if (r->Children.empty())
            continue;
        auto s = std::make_unique<CGameNode>(*r);
        MakeScene(*s, r->Position, r->NextSide);
        // A scene is a bare position, so the node's capture counts and removed stones are cleared.
        s->Captured.clear();
        s->BlackLost = 0;
        s->WhiteLost = 0;
        s->AddEmpty.clear();
        s->ParentId = previous;
        std::vector<int> used;
        char letter = 'A';
        for (int childId : r->Children) {
            const CGameNode* child = record.Nodes.Find(childId);
            if (!child || !child->IsPlainMove() || child->Move.colour != s->NextSide)
                continue;
            const int point = child->Move.pos;
            // A point off the board, or one already labelled by an earlier child, gets no second
            // letter.
            if (!s->Position.IsOnBoard(point) || std::find(used.begin(), used.end(), point) != used.end())
                continue;
            // Any existing label at the point is removed, so the letter is the only label there.
            RemoveLabelsAt(s->Labels, point);
            BoardLabel label;
            label.point = point;
            label.colour = 0;
            label.text[0] = letter;
            s->Labels.push_back(label);
            used.push_back(point);
            letter = NextLabelLetter(letter);
        }
        s->Children.clear();
        // The id is read before s is handed to Add, so it does not depend on s afterwards.
        const int id = s->Id;
        if (!scenes.Add(s))
            continue;
        previous = id;
        if (first < 0)
            first = id;
    }
    // A record without continuations has nothing to convert; it stays as it was.
    if (first < 0)
        return false;
    settings.ShowGFPState = 0;
    settings.ShowGLPState = 0;
    // The record's nodes are replaced only once at least one scene was made.
    record.Nodes.Assign(scenes);
    SetModified();
    // The tree still lists the old nodes, whose ids may now name other scenes or none.
    RefreshTree();
    GotoNode(first);
    return true;
}

bool CRoomCore::EditGameDescription()
{
    CGameInfo info;
    // The dialog edits a copy, and the record changes only when it returns true. The title notice
    // follows because the frame rebuilds its caption from the title text.
    info.Assign(record.Info);
    if (!dialogs.EditGameDescription(info, RecordCodePage()))
        return false;
    record.Info.Assign(info);
    SetModified();
    RefreshGameInfoPane();
    host.PostTitleChanged();
    return true;
}

bool CRoomCore::EditGameTags()
{
    CGameTagList tags;
    tags.Assign(record.Tags);
    // Same pattern as the description, but tags reach no pane or title, so only the modified flag
    // changes.
    if (!dialogs.EditTags(tags, RecordCodePage()))
        return false;
    record.Tags.Assign(tags);
    SetModified();
    return true;
}

bool CRoomCore::EditCurrentScene()
{
    CGameNode* node = GetCurrentNode();
    if (!node)
        return false;
    // The copy keeps a cancelled dialog from touching the node. GotoNode on the same node then
    // redraws the room from the edited node.
    CGameNode copy(*node);
    if (!dialogs.EditScene(copy, RecordCodePage()))
        return false;
    node->Assign(copy);
    MarkRecordChanged();
    GotoNode(currentNode);
    return true;
}

int CRoomCore::AddScenesFromDatabase()
{
    if (!NodesMayChange(*this))
        return 0;
    // The dialog opens with the default statistics query; a cancelled dialog returns 0.
    std::wstring sql = kDefaultStatisticsQuery;
    if (!dialogs.SqlText(sql))
        return 0;
    // The user's text runs only on the connection that cannot write, in the library's code page.
    CDatabase& database = theGameQueryDatabase;
    std::vector<int> ids;
    const bool ran = SqlSelectIntList(database, platform::WideToBytes(sql, kGbCodePage), ids) == 1;
    // A failed run reports the database file name. A run that returns no ids but leaves an error
    // text reports that text, decoded from code page 65001 (UTF-8). No ids with no error simply
    // adds nothing.
    if (!ran || (ids.empty() && !database.GetLastError().empty())) {
        const std::string reason = ran ? database.GetLastError() : std::string("go.mdb");
        host.ShowMessageText(
            platform::FormatMessage(HelperStrings(), kIdsSqlNotRun, {platform::BytesToWide(reason, 65001)}));
        return 0;
    }
    // The new scenes hang below the current node, or start as roots when there is none. Each one
    // becomes the parent of the next, its id taken from the table's last node.
    int parent = GetCurrentNode() ? currentNode : -1;
    int added = 0;
    CPositionRecord position;
    for (int id : ids) {
        // Ids come from theGfpStore; an id it cannot read is skipped.
        if (!theGfpStore.ReadRecord(id, position))
            continue;
        auto scene = std::make_unique<CGameNode>();
        MakeScene(*scene, position.board, position.side);
        scene->ParentId = parent;
        if (!record.Nodes.Add(scene))
            continue;
        parent = record.Nodes.Nodes().back()->Id;
        ++added;
    }
    if (added > 0)
        SetModified();
    RefreshTree();
    RefreshGameInfoPane();
    // The room always returns to node 0, whether or not anything was added.
    GotoNode(0);
    return added;
}

int CRoomCore::AddEverySceneToKnowledge()
{
    // Node ids are collected first, then each node is made current in table order and added. The
    // count is the number of adds that returned 1, and the caption ends on the last node's result.
    std::vector<int> ids;
    ids.reserve(record.Nodes.Nodes().size());
    for (const auto& node : record.Nodes.Nodes())
        ids.push_back(node->Id);
    int added = 0;
    for (int id : ids) {
        GotoNode(id);
        added += AddCurrentSceneToKnowledge() == 1;
    }
    return added;
}

bool CRoomCore::DeleteCurrentScene()
{
    const CGameNode* node = GetCurrentNode();
    if (!node || !NodesMayChange(*this))
        return false;
    record.Nodes.RemoveNode(node->Id);
    // The children were played on the removed node's position: their boards follow the record.
    record.Nodes.RebuildPositions(CBoardSize(record.Info.EffectiveBoardWidth(), record.Info.EffectiveBoardHeight()));
    SetModified();
    RefreshTree();
    // The removed node was current, so the room moves to the first move.
    GoFirstMove();
    return true;
}

std::span<const int> KnowledgeCommandIds()
{
    return kCommands;
}

// True for every id in kCommands, whatever the command did; false lets other handlers take the id.
bool RunKnowledgeCommand(CRoomCore& room, int id)
{
    switch (id) {
    case ID_EDIT_GAME_DESCRIPTION: room.EditGameDescription(); return true;
    case ID_EDIT_GAME_TAGS: room.EditGameTags(); return true;
    case ID_EDIT_CURRENT_SCENE: room.EditCurrentScene(); return true;
    case ID_SCENES_FROM_DATABASE: room.AddScenesFromDatabase(); return true;
    case ID_ADD_SCENE_TO_KNOWLEDGE: room.AddCurrentSceneToKnowledge(); return true;
    case ID_DELETE_SCENE_FROM_KNOWLEDGE: room.DeleteCurrentSceneFromKnowledge(); return true;
    case ID_ADD_EVERY_SCENE: room.AddEverySceneToKnowledge(); return true;
    case ID_CONVERT_TO_SCENES: room.ConvertToKnowledgeScenes(); return true;
    case ID_DELETE_CURRENT_SCENE: room.DeleteCurrentScene(); return true;
    case ID_OPEN_KNOWLEDGE_BASE: room.OpenKnowledgeBase(0); return true;
    case ID_OPEN_KNOWLEDGE_BRANCHES: room.OpenKnowledgeBase(1); return true;
    case ID_LIBRARY_ADMIN: return true;
    default: return false;
    }
}

// Ids outside kCommands return false and ui stays untouched. Editing the scene needs a current
// node, and deleting it also needs NodesMayChange. Description, tags, adding, deleting knowledge
// and library admin fall to the default and are always enabled.
bool KnowledgeCommandUi(const CRoomCore& room, int id, RoomCommandUi& ui)
{
    if (std::find(kCommands.begin(), kCommands.end(), id) == kCommands.end())
        return false;
    switch (id) {
    case ID_EDIT_CURRENT_SCENE: ui.enabled = room.GetCurrentNode() != nullptr; break;
    case ID_DELETE_CURRENT_SCENE: ui.enabled = room.GetCurrentNode() != nullptr && NodesMayChange(room); break;
    case ID_SCENES_FROM_DATABASE:
    case ID_ADD_EVERY_SCENE:
    case ID_CONVERT_TO_SCENES:
    case ID_OPEN_KNOWLEDGE_BASE:
    case ID_OPEN_KNOWLEDGE_BRANCHES: ui.enabled = NodesMayChange(room); break;
    default: ui.enabled = true;
    }
    return true;
}
