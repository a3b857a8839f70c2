// The room's knowledge base and administrator commands on stores in a program folder of the
// test's own, the dialogs answered by the fake port.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/database_fixture.h"
#include "study/room/room_knowledge.h"
#include "study/room/room_test_fakes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_cap.h"
#include "tests/support/run_as_nobody.h"

namespace {

namespace fs = std::filesystem;
using room_test::TestRoom;

// These are the sizes of GFP2.dat and GFPKnow.dat before any record is stored. The first-add test
// adds the bytes it writes to them.
constexpr int kSlotTableGfp2 = 22 + 12 * 1000724;
constexpr int kSlotTableKnow = 22 + 12 * 1000000;

// Gives a point index from column and row on the 19-wide board, stored row by row. For example,
// Pt(3, 4) is 3 + 76 = 79.
int Pt(int x, int y)
{
    return x + 19 * y;
}

// The same point on the board turned a quarter to the right.
int Turned(int point)
{
    // Column x = point % 19 and row y = point / 19 become column 18 - y and row x. For example,
    // Pt(5, 2) = 43 gives Pt(16, 5) = 111.
    return Pt(18 - point / 19, point % 19);
}

std::wstring Str(unsigned id)
{
    // Compares captions against the texts the room shows for its failures, looked up by the same
    // ids.
    return HelperStrings().Get(id);
}

void CloseKnowledgeStores()
{
    // The five stores and the query database are shared by the whole process. Each test closes
    // them all so it starts and ends with nothing open.
    for (CRecordStore* store : std::initializer_list<CRecordStore*>{&theGfp2Store, &theGfpKnowStore, &theGppStore,
                                                                    &theGppKnowStore, &theGfpStore})
        store->Close();
    theGameQueryDatabase.Close();
}

// A program folder of its own, the stores closed before and after.
struct RoomKnowledge : testing::Test {
    RoomKnowledge()
    {
        // The folder must exist and be set as the program folder before any store is opened,
        // because the store files are named inside it. Closing the stores afterwards drops any
        // that an earlier test left open.
        fs::create_directories(bin);
        platform::OverrideProgramFolder(bin + "/");
        CloseKnowledgeStores();
        room.core.Create();
    }
    ~RoomKnowledge() override
    {
        CloseKnowledgeStores();
        // An empty path undoes the override for the tests that follow.
        platform::OverrideProgramFolder(std::string());
    }

    std::string File(const std::string& name) const { return bin + "/" + name; }
    std::uintmax_t Size(const std::string& name) const
    {
        std::error_code error;
        // A missing file reads as size 0 instead of throwing. The checks on files not yet created
        // rely on this.
        const auto size = fs::file_size(File(name), error);
        return error ? 0 : size;
    }

    // A one-node record: a scene of these stones with a comment, shown.
    void ShowScene(std::initializer_list<int> black, std::initializer_list<int> white, const std::string& comment,
                   int side = 1)
    {
        CRoomCore& core = room.core;
        // The old record is cleared first, so the new root is the only node. RebuildPositions
        // computes the root's board from its added stones before the tree and board show it.
        core.ClearGame();
        auto root = std::make_unique<CGameNode>();
        root->FreshBoard = 1;
        root->NextSide = side;
        root->AddBlack = black;
        root->AddWhite = white;
        root->Comments.push_back({"admin", comment});
        core.record.Nodes.Add(root);
        core.record.Nodes.RebuildPositions(CBoardSize(19, 19));
        core.RefreshTree();
        core.GotoNode(0);
    }
    // The stored whole-board position of the shown board, or -1.
    int StoredId() const
    {
        CPositionRecord query;
        // The query is built from the shown board and side to move. FindWithSymmetry fills
        // query.id when it finds a match.
        query.board.Assign(room.board.position);
        query.side = static_cast<std::uint8_t>(room.core.GetSideToMove());
        int transform = -1;
        return theGfp2Store.FindWithSymmetry(query, transform) ? query.id : -1;
    }
    int BucketEntries(const CPositionStoreBase& store, const CBoard& stones, int side) const
    {
        CPositionBucket bucket;
        // Counts the entries in the one bucket that these stones and side fall into. Two stored
        // copies of one position would count as 2; an unreadable bucket counts as 0.
        return store.ReadBucket(PositionBucketNumber(stones, side), bucket) ? static_cast<int>(bucket.entries.size())
                                                                            : 0;
    }
    int KnowledgeEntries(const CKnowledgeStore& store) const
    {
        int count = 0;
        RecordSlot slot;
        // Only ids 0 to 63 are probed, which is enough for the few entries these tests write. One
        // is added for each id that LocateRecord finds.
        for (int id = 0; id < 64; ++id)
            count += store.LocateRecord(id, slot);
        return count;
    }
    // What the analysis pane shows for the scene, with the knowledge base on.
    std::wstring ShownKnowledge()
    {
        // Setting the flag alone does not redraw the pane. Going again to the current node makes
        // the pane take the knowledge text.
        room.core.infoFlags |= InfoGlobalKnowledge;
        room.core.GotoNode(room.core.currentNode);
        return room.host.panes->analysis;
    }

    TestFolder folder;
    // Declared after folder because it is initialised from folder, and members are built in
    // declaration order.
    std::string bin = folder / "bin";
    TestRoom room;
};

TEST_F(RoomKnowledge, TheFirstAddCreatesTheStoresAndTheSceneShowsItsComment)
{
    ShowScene({Pt(3, 3), Pt(15, 15)}, {Pt(15, 3)}, "a corner");
    // The first add finds no stores and creates both files.
    ASSERT_EQ(room.core.AddCurrentSceneToKnowledge(), 1);

    // GFP2.dat grows past its empty size by the bytes of one position, while GFPKnow.dat grows by
    // exactly the entry's own size.
    EXPECT_EQ(Size("GFP2.dat"), kSlotTableGfp2 + 367u + 488u);
    CGameNode entry;
    ASSERT_EQ(theGfpKnowStore.ReadEntry(0, entry), 1);
    EXPECT_EQ(Size("GFPKnow.dat"), kSlotTableKnow + static_cast<std::uintmax_t>(entry.GetSize()));
    // The stored entry stands alone with no parent and keeps the scene's side to move.
    EXPECT_EQ(entry.ParentId, -1);
    EXPECT_EQ(entry.NextSide, 1);
    EXPECT_EQ(room.host.caption, L"添加知识成功!");
    // The first position in an empty store gets id 0.
    EXPECT_EQ(StoredId(), 0);

    EXPECT_EQ(ShownKnowledge(), L"a corner");
}

TEST_F(RoomKnowledge, AddingAPositionAgainKeepsOnePositionAndOneEntry)
{
    const std::vector<int> black = {Pt(3, 3), Pt(2, 5), Pt(16, 16)};
    const std::vector<int> white = {Pt(5, 2), Pt(9, 9)};
    ShowScene({black[0], black[1], black[2]}, {white[0], white[1]}, "first");
    ASSERT_EQ(room.core.AddCurrentSceneToKnowledge(), 1);
    ShowScene({black[0], black[1], black[2]}, {white[0], white[1]}, "second");
    ASSERT_EQ(room.core.AddCurrentSceneToKnowledge(), 1);
    // The third scene is the same stones turned a quarter. The store finds it as the same position
    // by symmetry.
    ShowScene({Turned(black[0]), Turned(black[1]), Turned(black[2])}, {Turned(white[0]), Turned(white[1])}, "turned");
    ASSERT_EQ(room.core.AddCurrentSceneToKnowledge(), 1);

    // There is one bucket entry and one knowledge entry, because each later add rewrote the entry
    // of the position it found. The latest comment therefore wins.
    EXPECT_EQ(BucketEntries(theGfp2Store, room.board.position, 1), 1);
    EXPECT_EQ(KnowledgeEntries(theGfpKnowStore), 1);
    EXPECT_GE(StoredId(), 0);
    EXPECT_EQ(ShownKnowledge(), L"turned");
    // The scene as first shown finds the entry too.
    ShowScene({black[0], black[1], black[2]}, {white[0], white[1]}, "");
    EXPECT_GE(StoredId(), 0);
    EXPECT_EQ(ShownKnowledge(), L"turned");
}

TEST_F(RoomKnowledge, ASceneUnderAMaskGoesToThePartialStores)
{
    // The white stone at Pt(15, 15) lies outside the shown 7 by 7 corner, so it is not part of the
    // partial position.
    ShowScene({Pt(2, 2), Pt(3, 4)}, {Pt(4, 2), Pt(15, 15)}, "corner shape");
    // Only the top-left corner is shown.
    room.board.mask.Fill(0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            room.board.mask.SetPoint(Pt(x, y), 1);
    ASSERT_EQ(room.core.AddCurrentSceneToKnowledge(), 1);
    EXPECT_EQ(room.host.caption, L"添加知识成功!");

    CPartialPositionRecord query;
    // The query is a partial position: the stones under the mask, the mask itself and the side to
    // move.
    room.board.position.ExtractMasked(room.board.mask, query.stones);
    query.mask = room.board.mask;
    query.side = 1;
    int transform = -1;
    ASSERT_EQ(theGppStore.FindWithSymmetry(query, transform), 1);
    CGameNode entry;
    ASSERT_EQ(theGppKnowStore.ReadEntry(query.id, entry), 1);
    std::string comment;
    entry.GetComment(comment);
    EXPECT_EQ(comment, "corner shape");
    EXPECT_EQ(StoredId(), -1) << "nothing went to the whole-board store";
    EXPECT_EQ(KnowledgeEntries(theGfpKnowStore), 0);

    // Deleting with the same mask removes both the shape and its entry.
    ASSERT_EQ(room.core.DeleteCurrentSceneFromKnowledge(), 1);
    EXPECT_EQ(theGppStore.FindWithSymmetry(query, transform), 0);
    EXPECT_EQ(KnowledgeEntries(theGppKnowStore), 0);
}

TEST_F(RoomKnowledge, AProgramFolderTheUserMayNotWriteGetsNothingAndSaysSo)
{
    // The parent folder stays traversable by other users, while bin loses every write bit. No user
    // but root can then create the store files there.
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(bin,
                    fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
    ShowScene({Pt(3, 3)}, {}, "no room");
    // The add runs as an ordinary user because root passes file permission checks. The checks run
    // inside the same call, so they see the caption and folder as that user left them.
    const auto result = test_support::RunAsOrdinaryUser([&] {
        const int added = room.core.AddCurrentSceneToKnowledge();
        return added == KnowledgeStoresUnavailable && room.host.caption == Str(kIdsKnowledgeStoresUnavailable) &&
               fs::is_empty(bin);
    });
    // An empty result means the switch of user could not be made.
    if (!result)
        GTEST_SKIP() << "root cannot become nobody here";
    EXPECT_TRUE(*result);
    EXPECT_TRUE(fs::is_empty(bin));
}

TEST_F(RoomKnowledge, ADamagedKnowledgeFileIsNeitherOpenedNorRecreated)
{
    // A file with the store's name whose 4096 repeated bytes are not laid out as a knowledge
    // store.
    std::string damaged(4096, '\x5a');
    test_support::WriteFileBytes(File("GFPKnow.dat"), damaged);
    ShowScene({Pt(3, 3)}, {Pt(4, 4)}, "kept out");
    // The add must neither open the existing file nor create a store over it, so its bytes read
    // back unchanged.
    EXPECT_EQ(room.core.AddCurrentSceneToKnowledge(), KnowledgeStoresUnavailable);
    EXPECT_EQ(room.host.caption, Str(kIdsKnowledgeStoresUnavailable));
    EXPECT_FALSE(theGfpKnowStore.IsOpen());
    EXPECT_EQ(test_support::ReadFileBytes(File("GFPKnow.dat")), damaged);
    EXPECT_NE(room.host.caption, L"添加知识成功!");
}

TEST_F(RoomKnowledge, AFailedWriteKeepsTheOldEntryReadable)
{
    struct Case {
        const char* what;
        int roomAboveGfp2; // bytes the process may still write past GFP2.dat's end
    };
    const Case cases[] = {
        {"the new position does not fit", 0},
        {"the position fits, the entry does not", 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from fresh files, so both cases begin from the same sizes.
        CloseKnowledgeStores();
        fs::remove(File("GFP2.dat"));
        fs::remove(File("GFPKnow.dat"));
        ShowScene({Pt(3, 3), Pt(16, 3)}, {Pt(3, 16)}, "old");
        ASSERT_EQ(room.core.AddCurrentSceneToKnowledge(), 1);
        // The same stones with a comment of over 30000 characters, so the new entry is far larger
        // than the old one.
        ShowScene({Pt(3, 3), Pt(16, 3)}, {Pt(3, 16)}, "new " + std::string(30000, 'x'));
        int result = 0;
        {
            // The cap sets the largest file size the process may write, counted from GFP2.dat's
            // present size. Its scope ends before the checks, so the reads below are not limited.
            test_support::FileSizeCap cap(Size("GFP2.dat") + c.roomAboveGfp2);
            result = room.core.AddCurrentSceneToKnowledge();
        }
        EXPECT_EQ(result, KnowledgeWriteFailed);
        EXPECT_EQ(room.host.caption, Str(kIdsKnowledgeWriteFailed));
        EXPECT_EQ(BucketEntries(theGfp2Store, room.board.position, 1), 1) << "what was stored of the new one is gone";
        EXPECT_EQ(KnowledgeEntries(theGfpKnowStore), 1);
        EXPECT_EQ(ShownKnowledge(), L"old");
    }
}

TEST_F(RoomKnowledge, DeletingSaysWhetherAnythingWasRemoved)
{
    ShowScene({Pt(3, 3)}, {Pt(15, 15)}, "to go");
    // Before any add there are no stores. This counts as nothing removed, not as an error.
    EXPECT_EQ(room.core.DeleteCurrentSceneFromKnowledge(), 0) << "no store yet";
    EXPECT_EQ(room.host.caption, Str(kIdsKnowledgeNothingDeleted));
    ASSERT_EQ(room.core.AddCurrentSceneToKnowledge(), 1);
    const int id = StoredId();

    // Moving one white stone by a point makes another position, so nothing matches.
    ShowScene({Pt(3, 3)}, {Pt(15, 16)}, "");
    EXPECT_EQ(room.core.DeleteCurrentSceneFromKnowledge(), 0);
    EXPECT_EQ(room.host.caption, Str(kIdsKnowledgeNothingDeleted));
    EXPECT_EQ(KnowledgeEntries(theGfpKnowStore), 1);

    ShowScene({Pt(3, 3)}, {Pt(15, 15)}, "");
    EXPECT_EQ(room.core.DeleteCurrentSceneFromKnowledge(), 1);
    EXPECT_EQ(room.host.caption, L"删除知识成功!");
    EXPECT_EQ(StoredId(), -1);
    CGameNode entry;
    // The entry of the removed position no longer reads.
    EXPECT_EQ(theGfpKnowStore.ReadEntry(id, entry), 0);
    // The freed number is the next one used.
    ASSERT_EQ(room.core.AddCurrentSceneToKnowledge(), 1);
    EXPECT_EQ(StoredId(), id);
}

TEST_F(RoomKnowledge, WithoutAShownNodeNothingIsAdded)
{
    // With every node cleared there is no scene to add, and no store file is created.
    room.core.ClearGame();
    room.core.GotoNode(0);
    EXPECT_EQ(room.core.AddCurrentSceneToKnowledge(), KnowledgeNoScene);
    EXPECT_EQ(room.host.caption, Str(kIdsKnowledgeNoScene));
    EXPECT_FALSE(fs::exists(File("GFP2.dat")));
}

TEST_F(RoomKnowledge, EveryNodeOfARecordIsAdded)
{
    CRoomCore& core = room.core;
    core.ClearGame();
    auto root = std::make_unique<CGameNode>();
    root->FreshBoard = 1;
    root->NextSide = 1;
    core.record.Nodes.Add(root);
    // Four moves form one line, each node the child of the one before. i % 2 + 1 gives black,
    // white, black, white.
    const int points[] = {Pt(3, 3), Pt(15, 15), Pt(15, 3), Pt(3, 15)};
    for (int i = 0; i < 4; ++i) {
        auto node = std::make_unique<CGameNode>();
        node->ParentId = i;
        node->Move = CMove(i % 2 + 1, points[i]);
        node->Comments.push_back({"", "move " + std::to_string(i + 1)});
        core.record.Nodes.Add(node);
    }
    core.record.Nodes.RebuildPositions(CBoardSize(19, 19));
    core.RefreshTree();
    core.GotoNode(0);

    // The command stores each node's position, root included, so five nodes give five entries.
    EXPECT_EQ(RunKnowledgeCommand(core, ID_ADD_EVERY_SCENE), true);
    for (int id = 0; id < 5; ++id) {
        SCOPED_TRACE(id);
        core.GotoNode(id);
        // Each of the five nodes, from the root to the last move, finds its own entry.
        EXPECT_EQ(core.ShowKnowledge(), 1);
    }
    EXPECT_EQ(KnowledgeEntries(theGfpKnowStore), 5);
}

// Three continuations of the root and one deeper branch point.
void LoadBranchingRecord(CRoomCore& core)
{
    // Node ids follow the order of Add: root 0, its black children 1 to 3, then white replies 4
    // and 5 under node 1. The tests below refer to these numbers.
    core.ClearGame();
    auto root = std::make_unique<CGameNode>();
    root->FreshBoard = 1;
    root->NextSide = 1;
    core.record.Nodes.Add(root);
    const int firstMoves[] = {Pt(3, 3), Pt(15, 15), Pt(16, 3)};
    for (int point : firstMoves) {
        auto node = std::make_unique<CGameNode>();
        node->ParentId = 0;
        node->Move = CMove(1, point);
        core.record.Nodes.Add(node);
    }
    for (int point : {Pt(2, 5), Pt(5, 2)}) {
        auto node = std::make_unique<CGameNode>();
        node->ParentId = 1;
        node->Move = CMove(2, point);
        core.record.Nodes.Add(node);
    }
    core.record.Nodes.RebuildPositions(CBoardSize(19, 19));
    core.RefreshTree();
    core.GotoNode(0);
}

TEST_F(RoomKnowledge, ConvertingMakesOneLineOfLabelledScenes)
{
    CRoomCore& core = room.core;
    LoadBranchingRecord(core);
    // The branch points become the two scenes: the root with its three continuations and node 1
    // with its two. Each scene labels its continuations A, B, C in order.
    ASSERT_TRUE(core.ConvertToKnowledgeScenes());

    ASSERT_EQ(core.record.Nodes.Count(), 2);
    const CGameNode& first = *core.record.Nodes.At(0);
    ASSERT_EQ(first.Labels.size(), 3u);
    const std::pair<int, const char*> expected[] = {{Pt(3, 3), "A"}, {Pt(15, 15), "B"}, {Pt(16, 3), "C"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(first.Labels[i].point, expected[i].first);
        EXPECT_STREQ(first.Labels[i].text, expected[i].second);
    }
    const CGameNode& second = *core.record.Nodes.At(1);
    EXPECT_EQ(first.Children, std::vector<int>{second.Id});
    EXPECT_EQ(second.ParentId, first.Id);
    // The second scene sets up node 1's board afresh from added stones, with no move played.
    EXPECT_EQ(second.FreshBoard, 1);
    EXPECT_EQ(second.AddBlack, std::vector<int>{Pt(3, 3)});
    EXPECT_FALSE(second.Move.IsValid());
    EXPECT_EQ(second.Labels.size(), 2u);
    EXPECT_TRUE(core.IsModified());
    EXPECT_EQ(core.settings.ShowGFPState, 0);

    // The tree lists the scenes, not the old nodes.
    const CMemoryTreeSink& tree = room.host.tree;
    ASSERT_EQ(tree.Count(), 2u);
    EXPECT_EQ(tree.At(tree.TopLevel().front()).nodeId, first.Id);
    // The board shows the first scene with its three labels.
    EXPECT_EQ(room.board.Labels().size(), 3u);
}

TEST_F(RoomKnowledge, DeletingTheCurrentSceneHandsItsChildrenToItsParent)
{
    CRoomCore& core = room.core;
    LoadBranchingRecord(core);
    core.GotoNode(1);
    ASSERT_TRUE(RunKnowledgeCommand(core, ID_DELETE_CURRENT_SCENE));
    // Node 1 is gone, and its children 4 and 5 follow 2 and 3 under the root, in that order.
    EXPECT_EQ(core.record.Nodes.Find(1), nullptr);
    EXPECT_EQ(core.record.Nodes.Find(0)->Children, (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(core.record.Nodes.Find(4)->ParentId, 0);
    // The moved move is played on the root's board now.
    EXPECT_EQ(core.record.Nodes.Find(4)->Position.GetPoint(Pt(3, 3)), 0);
    // The tree lists the nodes of the record as it is now.
    std::vector<int> listed;
    const CMemoryTreeSink& tree = room.host.tree;
    // Tree items are numbered from 1. Items without a node carry a negative id and are skipped.
    // Sorting and removing repeats compares only the set of ids.
    for (RoomTreeItem item = 1; item <= static_cast<RoomTreeItem>(tree.Count()); ++item)
        if (tree.At(item).nodeId >= 0)
            listed.push_back(tree.At(item).nodeId);
    std::sort(listed.begin(), listed.end());
    listed.erase(std::unique(listed.begin(), listed.end()), listed.end());
    EXPECT_EQ(listed, (std::vector<int>{0, 2, 3, 4, 5}));
    // The deleted node's parent becomes the current node.
    EXPECT_EQ(core.currentNode, 0);
    EXPECT_TRUE(core.IsModified());
}

TEST_F(RoomKnowledge, TheEditorsCopyBackOnOkOnly)
{
    CRoomCore& core = room.core;
    ShowScene({Pt(3, 3)}, {}, "scene");
    auto& dialogs = room.dialogs;
    bool ok = false;
    // Each fake dialog edits its copy and then returns ok. Only an OK answer should reach the
    // record.
    dialogs.onGameDescription = [&](CGameInfo& info, int) {
        info.Event = "edited";
        return ok;
    };
    dialogs.onTags = [&](CGameTagList& tags, int) {
        auto tag = std::make_unique<CGameTag>();
        tag->ID = 0;
        tag->Message = "edited";
        tags.tags.push_back(std::move(tag));
        return ok;
    };
    dialogs.onScene = [&](CGameNode& node, int) {
        node.NodeName = "edited";
        return ok;
    };
    struct Case {
        int command;
        std::function<std::string()> edited;
    };
    const Case cases[] = {
        {ID_EDIT_GAME_DESCRIPTION, [&] { return core.record.Info.Event; }},
        {ID_EDIT_GAME_TAGS,
         [&] { return core.record.Tags.Count() ? core.record.Tags.tags[0]->Message : std::string(); }},
        {ID_EDIT_CURRENT_SCENE, [&] { return core.GetCurrentNode()->NodeName; }},
    };
    // The cancelled round runs first, so the fields are still empty when it is checked. The OK
    // round then finds them edited.
    for (bool answer : {false, true}) {
        ok = answer;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            // Clearing the flag first makes each command's own change to it visible.
            core.SetModified(false);
            ASSERT_TRUE(RunKnowledgeCommand(core, c.command));
            EXPECT_EQ(c.edited(), ok ? "edited" : "");
            EXPECT_EQ(core.IsModified(), ok);
        }
    }
}

// Scenes from statistics rows on a go.mdb fixture, the ids in a GFP store of the test's own.
TEST_F(RoomKnowledge, TheStatisticsQueryAddsOneLineUnderTheCurrentNode)
{
    const std::string mdb = File("go.mdb");
    ASSERT_TRUE(CreateDatabaseFromSchema(mdb, "go_mdb.sql"));
    // Against the default query, rows 0, 1, 2 and 77 match. Row 3 has PlayerType 1 and row 4 has
    // WinPer 40.
    ASSERT_TRUE(RunSqlite(mdb, "INSERT INTO GFPStatAnly(ID, PlayerType, StonesSize, TotalCount, Winper) VALUES"
                               "(0, 2, 1, 7, 60), (1, 2, 2, 30, 70), (2, 2, 3, 12, 56), (3, 1, 3, 50, 90),"
                               "(4, 2, 3, 9, 40), (77, 2, 3, 20, 80)"));
    ASSERT_EQ(MdbOpenReadOnly(mdb, theGameQueryDatabase), 1);
    // GFP.dat holds positions for ids 0 to 4 only: one black stone on the top row at column id,
    // white to move.
    ASSERT_EQ(theGfpStore.Create(File("GFP.dat"), CPositionStoreBase::kSlotCount), 1);
    for (int id = 0; id < 5; ++id) {
        CPositionRecord position;
        position.board.SetPoint(Pt(id, 0), 1);
        position.side = 2;
        position.id = id;
        RecordSlot slot;
        ASSERT_EQ(theGfpStore.WriteRecord(position, slot), 1);
    }
    CRoomCore& core = room.core;
    ShowScene({}, {}, "");
    // The fake accepts the text it is given, so the default query runs.
    room.dialogs.onSqlText = [](std::wstring&) { return true; };
    ASSERT_TRUE(RunKnowledgeCommand(core, ID_SCENES_FROM_DATABASE));
    EXPECT_EQ(room.dialogs.sqlAsked.back(), kDefaultStatisticsQuery);

    // Ids 1, 2, 0 by TotalCount; 77 has no position, 3 and 4 do not match.
    std::vector<CGameNode*> line;
    core.record.Nodes.GetMainLine(line);
    ASSERT_EQ(line.size(), 4u);
    const int expected[] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        // line[0] is the shown root, and the scenes follow it in query order.
        EXPECT_EQ(line[i + 1]->AddBlack, std::vector<int>{Pt(expected[i], 0)});
        EXPECT_EQ(line[i + 1]->NextSide, 2);
        EXPECT_EQ(line[i + 1]->FreshBoard, 1);
    }
    EXPECT_TRUE(core.IsModified());
    EXPECT_EQ(room.host.tree.Count(), 4u);

    // Typed SQL that would change the table runs on the connection that cannot write.
    const std::string before = SqliteValue(mdb, "SELECT count(*) FROM GFPStatAnly");
    // The connection was opened read-only, so the DELETE fails. The row count stays the same, no
    // scene is added and one message is shown.
    room.dialogs.onSqlText = [](std::wstring& sql) {
        sql = L"DELETE FROM GFPStatAnly";
        return true;
    };
    ASSERT_TRUE(RunKnowledgeCommand(core, ID_SCENES_FROM_DATABASE));
    EXPECT_EQ(SqliteValue(mdb, "SELECT count(*) FROM GFPStatAnly"), before);
    EXPECT_EQ(core.record.Nodes.Count(), 4);
    ASSERT_EQ(room.host.messageTexts.size(), 1u);
}

struct KnowledgeBaseStores : RoomKnowledge {
    // Entries straight into fresh stores: entry k at id k with its labels, the position k stones.
    void Fill(int count, const std::function<int(int)>& capitalLabels)
    {
        ASSERT_EQ(theGfp2Store.Create(File("GFP2.dat"), CPositionStoreBase::kSlotCount), 1);
        ASSERT_EQ(theGfpKnowStore.Create(File("GFPKnow.dat"), CKnowledgeStore::kSlotCount), 1);
        for (int id = 0; id < count; ++id) {
            CPositionRecord position;
            // id % 361 keeps the point on the board, so ids past 360 repeat earlier boards.
            position.board.SetPoint(id % 361, 1);
            position.side = 2;
            position.id = id;
            RecordSlot slot;
            ASSERT_EQ(theGfp2Store.WriteRecord(position, slot), 1);
            CGameNode entry;
            entry.Id = id;
            for (int k = 0; k < capitalLabels(id); ++k) {
                BoardLabel label;
                label.point = k;
                label.text[0] = static_cast<char>('A' + k);
                entry.Labels.push_back(label);
            }
            // WriteEntry takes the slot that WriteRecord filled for the same id.
            ASSERT_EQ(theGfpKnowStore.WriteEntry(entry, slot), 1);
        }
    }
};

TEST_F(KnowledgeBaseStores, BranchesOnlySkipsEntriesWithFewerThanTwoCapitalLabels)
{
    // Only ids 2 and 5 have two labels, so the branches-only command opens just those two as one
    // line.
    Fill(6, [](int id) { return id % 3; }); // 0, 1, 2, 0, 1, 2 labels
    CRoomCore& core = room.core;
    ASSERT_TRUE(RunKnowledgeCommand(core, ID_OPEN_KNOWLEDGE_BRANCHES));
    std::vector<CGameNode*> line;
    core.record.Nodes.GetMainLine(line);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_EQ(line[0]->Id, 2);
    EXPECT_EQ(line[1]->Id, 5);
    EXPECT_EQ(line[1]->AddBlack, std::vector<int>{5});
    EXPECT_EQ(line[1]->NextSide, 2);
    // The first opened entry becomes the current node.
    EXPECT_EQ(core.currentNode, 2);

    ASSERT_TRUE(RunKnowledgeCommand(core, ID_OPEN_KNOWLEDGE_BASE));
    // Opening the whole base brings in every entry and leaves the record unmodified.
    EXPECT_EQ(core.record.Nodes.Count(), 6);
    EXPECT_EQ(room.host.tree.Count(), 6u);
    EXPECT_FALSE(core.IsModified());
}

TEST_F(KnowledgeBaseStores, AHundredThousandEntriesOpenAsOneLine)
{
    // No labels are needed here: opening the whole base takes every entry, and each entry's parent
    // is the one before it.
    Fill(100000, [](int) { return 0; });
    ASSERT_TRUE(room.core.OpenKnowledgeBase(0));
    EXPECT_EQ(room.core.record.Nodes.Count(), 100000);
    EXPECT_EQ(room.core.record.Nodes.Find(99999)->ParentId, 99998);
    EXPECT_EQ(room.host.tree.Count(), 100000u);
}

TEST_F(KnowledgeBaseStores, CancelOfTheSaveQuestionKeepsTheRecord)
{
    Fill(2, [](int) { return 2; });
    ShowScene({Pt(9, 9)}, {}, "mine");
    room.core.SetModified();
    // Cancel at the save question must stop the open before anything in the record is replaced.
    room.host.saveAnswer = RoomSaveAnswer::Cancel;
    EXPECT_FALSE(room.core.OpenKnowledgeBase(0));
    EXPECT_EQ(room.host.questions.size(), 1u);
    EXPECT_EQ(room.core.record.Nodes.Count(), 1);
    EXPECT_TRUE(room.core.IsModified());
    std::string comment;
    room.core.record.Nodes.At(0)->GetComment(comment);
    EXPECT_EQ(comment, "mine");
}

} // namespace
