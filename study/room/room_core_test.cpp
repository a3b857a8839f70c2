/*
 * Exercises CRoomCore through the room_test fakes. A TestRoom bundles a core with a fake host,
 * board, dialogs and view. Each test builds a record by hand with the helpers below, drives the
 * core through GotoNode, RefreshTree, the save question or the play controller, and then checks
 * what the fakes recorded: panes, title notices, tree items, sounds, timers and cursors.
 * GlobalsGuard snapshots the program-wide settings and puts them back afterwards, so a test may
 * change the stone sound, the interface language or the OEM flag. The test that loads a packaged
 * record skips when the record folder is absent, and its engine check skips without GNU Go.
 */
#include "study/room/room_core.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "study/data/base/test_folder.h"
#include "study/data/record/sgf_game_record.h"
#include "study/data/record/symmetry.h"
#include "study/room/room_test_fakes.h"
#include "tests/support/gtp_test_engine.h"
#include "tests/support/packaged_records.h"

namespace {

using room_test::FakeHost;
using room_test::TestRoom;

// Restores the program-wide settings a test changes.
struct GlobalsGuard {
    // In RoomTest the guard is declared before the TestRoom, so it is destroyed after it: the
    // room's own teardown still runs with the test's settings, and only then are the snapshots
    // restored.
    ~GlobalsGuard()
    {
        theStudySettings = study;
        UiLanguage = language;
        theOemIsBig5 = oem;
    }
    // These initialisers run when the guard is built, before the test body changes anything, so
    // they hold the values the test started with.
    StudySettings study = theStudySettings;
    int language = UiLanguage;
    int oem = theOemIsBig5;
};

// Row-major index on a 19-wide board; for example, Point(3, 15) is 3 + 15 * 19 = 288, and Point(8,
// 0) is 8.
int Point(int x, int y)
{
    return x + y * 19;
}

// Replaces the room's record with an empty 19 x 19 root (id 0).
void NewRecord(CRoomCore& room)
{
    // ClearGame comes first so that try mode and any pending timed step end along with the old
    // record before the new root is added.
    room.ClearGame();
    auto root = std::make_unique<CGameNode>();
    root->FreshBoard = 1;
    // NextSide 1 makes Black the side to move at the root, which is why the room reports 1 from
    // GetSideToMove before any move.
    root->NextSide = 1;
    root->Position = CBoard(19, 19);
    room.record.Nodes.Add(root);
}

// A move under `parent`, its position and captures computed; its id.
int AddMove(CGameRecord& record, int parent, int colour, int x, int y)
{
    auto node = std::make_unique<CGameNode>();
    node->ParentId = parent;
    node->Move = CMove(colour, Point(x, y));
    // The position is computed from the parent's node, so the parent must already be in the table;
    // the id returned is the table's MaxId after the add.
    node->ComputePosition(CBoardSize(19, 19), record.Nodes.Find(parent));
    EXPECT_TRUE(record.Nodes.Add(node));
    return record.Nodes.MaxId();
}

// Moves alternating from Black, one line from the node; the last id.
int AddLine(CGameRecord& record, int parent, const std::vector<std::pair<int, int>>& moves, int firstColour = 1)
{
    int colour = firstColour;
    for (const auto& [x, y] : moves) {
        parent = AddMove(record, parent, colour, x, y);
        // 3 - colour swaps 1 and 2, so the line alternates Black, White, Black and so on from
        // firstColour.
        colour = 3 - colour;
    }
    return parent;
}

struct RoomTest : testing::Test {
    // Create runs for every fixture test, so each one starts attached to the host with node 0
    // shown, as the first test checks.
    RoomTest() { room.core.Create(); }

    std::vector<std::pair<int, std::wstring>> LabelsShown() const
    {
        std::vector<std::pair<int, std::wstring>> shown;
        // Each label's char text is widened byte by byte, which is enough for the ASCII digits
        // that move-number labels carry.
        for (const auto& label : room.board.Labels())
            shown.emplace_back(label.item.colour,
                               std::wstring(label.item.text, label.item.text + strlen(label.item.text)));
        return shown;
    }

    GlobalsGuard globals;
    TestRoom room;
    CRoomCore& core = room.core;
    FakeHost& host = room.host;
};

TEST_F(RoomTest, NewRoomShowsAnEmptyBoardAtNodeZero)
{
    // Create attached the room to its host exactly once.
    EXPECT_EQ(host.attached, 1);
    EXPECT_EQ(core.currentNode, 0);
    EXPECT_EQ(core.roomMode, RoomModeFreeStudy);
    ASSERT_TRUE(room.board.HasPosition());
    EXPECT_EQ(room.board.position.width, 19);
    EXPECT_EQ(room.board.position.height, 19);
    EXPECT_EQ(room.board.position.FirstStone(), -1);
    EXPECT_EQ(core.GetTitleText(), L"无名文件 -- 无比赛信息 -- 场景:0");
    EXPECT_EQ(host.titleNotices, 1);
    ASSERT_EQ(host.tree.Count(), 1u);
    EXPECT_EQ(host.tree.At(host.tree.TopLevel()[0]).text, L"无信息( 0 )");
    EXPECT_EQ(core.GetSideToMove(), 1);
    EXPECT_FALSE(core.IsModified());
    // Info flags: commentary off, statistics on.
    EXPECT_EQ(core.infoFlags, InfoGlobalStatistics | InfoLocalStatistics);

    // Destroy is called by hand here to check that it detaches the room from the host once.
    core.Destroy();
    EXPECT_EQ(host.detached, 1);
}

TEST_F(RoomTest, PackagedRecordAtItsLastNodeAgreesWithGnuGo)
{
    const std::string file = std::string(test_support::kPackagedRecordFolder) + "/M-68-3.sgf";
    // The record comes from an installed folder, so its absence skips the test rather than failing
    // it.
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "goban-original-games is not installed";
    core.ClearGame();
    ASSERT_TRUE(LoadSgfGameRecord(file, core.record));
    core.path = file;
    // The tree is built before GotoNode so that the caret can be checked against the last node
    // below.
    core.RefreshTree();
    std::vector<CGameNode*> line;
    core.record.Nodes.GetMainLine(line);
    ASSERT_FALSE(line.empty());
    const int last = line.back()->Id;
    core.GotoNode(last);

    EXPECT_EQ(host.panes->captures, L"黑死子个数: 2\r\n白死子个数: 4\r\n");
    EXPECT_EQ(core.GetTitleText(),
              L"M-68-3.sgf -- Rin Kaiho Meijin(白) VS Takagawa Shukaku 9 dan(黑)(结果: B+3) -- 场景:" +
                  std::to_wstring(last));
    const auto& top = host.tree.TopLevel();
    // The main line of the record lays out as one flat run of top-level items, and the last of
    // them is labelled with the final move.
    ASSERT_EQ(top.size(), 267u);
    EXPECT_EQ(host.tree.At(top.back()).text.rfind(L"B13(", 0), 0u);
    EXPECT_EQ(host.tree.GetItemNodeId(host.tree.GetCaretItem()), last);

    const std::string gnugo = test_support::GnuGoPath();
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go is not installed";
    test_support::GtpTestEngine engine;
    ASSERT_TRUE(engine.Start(gnugo));
    // A GTP answer that starts with "=" means success; value_or("?") turns a missing answer into a
    // failure.
    ASSERT_EQ(engine.Exchange("loadsgf " + file).value_or("?").substr(0, 1), "=");
    // Converts board points to GTP vertices. Columns skip the letter I, so x = 8 becomes 'J', and
    // rows count from the bottom, so y = 0 is row 19. This matches the tree's "J19" label for
    // Point(8, 0).
    const auto vertices = [](const std::vector<int>& points) {
        std::set<std::string> words;
        for (int point : points) {
            const int x = point % 19;
            const int y = point / 19;
            words.insert(std::string(1, static_cast<char>('A' + x + (x >= 8 ? 1 : 0))) + std::to_string(19 - y));
        }
        return words;
    };
    for (int colour : {1, 2}) {
        const std::string answer =
            engine.Exchange(colour == 1 ? "list_stones black" : "list_stones white").value_or("");
        std::set<std::string> expected = test_support::WordSet(answer);
        // GTP prefixes its answer with "=", which is not a stone and would spoil the comparison.
        expected.erase("=");
        std::vector<int> points;
        room.board.position.GetPoints(colour, points);
        EXPECT_EQ(vertices(points), expected) << colour;
    }
    // "captures black" counts the stones Black took: White's losses.
    EXPECT_EQ(engine.Exchange("captures white").value_or(""), "= 2");
    EXPECT_EQ(engine.Exchange("captures black").value_or(""), "= 4");
}

TEST_F(RoomTest, MoveSounds)
{
    theStudySettings.StoneSound = 1;
    NewRecord(core);
    // Moves whose captured lists say how many stones they took; the sound depends on nothing else.
    int parent = 0;
    std::vector<int> ids;
    for (int captured : {12, 10, 9, 5, 2, 1, 0}) {
        auto node = std::make_unique<CGameNode>();
        node->ParentId = parent;
        node->Move = CMove(1, Point(3, 3));
        // The captured list is filled with zeros only for its length, which is all the sound
        // choice reads.
        node->Captured.assign(static_cast<std::size_t>(captured), 0);
        ASSERT_TRUE(core.record.Nodes.Add(node));
        parent = core.record.Nodes.MaxId();
        ids.push_back(parent);
    }
    // Captures of 12 and 10 share one sound, 9, 5 and 2 share another, and 1 and 0 each have their
    // own; every one is expected to be asynchronous (false).
    const int expected[] = {20719, 20719, 20718, 20718, 20718, 20717, 20716};
    core.GotoNode(0);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        host.sounds.clear();
        core.GotoNode(ids[i]);
        ASSERT_EQ(host.sounds.size(), 1u) << i;
        EXPECT_EQ(host.sounds[0], std::make_pair(expected[i], false)) << i;
    }

    // None: stepping back, jumping, onto a setup node, with the sound off, in an inactive room.
    auto setup = std::make_unique<CGameNode>();
    setup->ParentId = ids.back();
    setup->Move = CMove(1, Point(4, 4));
    setup->AddBlack = {Point(5, 5)};
    ASSERT_TRUE(core.record.Nodes.Add(setup));
    const int setupId = core.record.Nodes.MaxId();
    FakeHost* other = nullptr;
    const struct {
        const char* what;
        int from;
        int to;
        int stoneSound;
        // A pointer to the host pointer the fake treats as active. Null leaves the room active, as
        // everywhere else in this test; &other points at a null host, so this room is not the
        // active one.
        FakeHost* const* active;
    } silent[] = {
        {"back", ids[3], ids[2], 1, nullptr},       {"jump", ids[0], ids[3], 1, nullptr},
        {"setup", ids.back(), setupId, 1, nullptr}, {"sound off", ids[0], ids[1], 0, nullptr},
        {"inactive", ids[0], ids[1], 1, &other},
    };
    for (const auto& c : silent) {
        theStudySettings.StoneSound = c.stoneSound;
        // Each case sets the sound switch and the activity before stepping from its start node to
        // its target node.
        host.active = c.active;
        core.GotoNode(c.from);
        host.sounds.clear();
        core.GotoNode(c.to);
        EXPECT_TRUE(host.sounds.empty()) << c.what;
    }
    host.active = nullptr;
    theStudySettings.StoneSound = 1;

    // Synchronous during auto replay, answer replay and play.
    for (int mode : {0, 1, 2}) {
        // Each pass turns on exactly one of auto replay, answer replay or play. ids[5] to ids[6]
        // is a single forward step, which sounds in any case, so only the synchronous flag is in
        // question.
        core.autoReplay = mode == 0;
        core.answerReplay = mode == 1;
        core.roomMode = mode == 2 ? RoomModePlaying : RoomModeFreeStudy;
        core.GotoNode(ids[5]);
        host.sounds.clear();
        core.GotoNode(ids[6]);
        ASSERT_EQ(host.sounds.size(), 1u);
        EXPECT_TRUE(host.sounds[0].second) << mode;
    }
}

TEST_F(RoomTest, MoveNumbersOfTheLastMoves)
{
    const std::vector<std::pair<int, int>> quiet = {{3, 3},   {15, 15}, {3, 15}, {15, 3}, {9, 9},
                                                    {10, 10}, {2, 9},   {16, 9}, {9, 2},  {9, 16}};
    NewRecord(core);
    // Ten moves spread far apart, so nothing is captured and every stone keeps its number label.
    const int last = AddLine(core.record, 0, quiet);
    core.moveNumbers = MoveNumbersLast5;
    core.GotoNode(last);
    // White on black stones, black on white ones.
    const std::vector<std::pair<int, std::wstring>> expected = {
        {0, L"10"}, {0xFFFFFF, L"9"}, {0, L"8"}, {0xFFFFFF, L"7"}, {0, L"6"}};
    EXPECT_EQ(LabelsShown(), expected);
    for (const auto& label : room.board.Labels())
        EXPECT_EQ(label.origin, ItemOrigin::Display);

    const struct {
        int mode;
        std::size_t count;
    } modes[] = {{MoveNumbersNone, 0}, {MoveNumbersLast, 1}, {MoveNumbersLast50, 10}, {MoveNumbersAll, 10}};
    for (const auto& c : modes) {
        core.moveNumbers = c.mode;
        core.GotoNode(last);
        EXPECT_EQ(room.board.Labels().size(), c.count) << c.mode;
    }

    // White's 6th move at the corner is taken by Black's 7th: 6 keeps its number but shows none.
    NewRecord(core);
    const int captured = AddLine(
        core.record, 0, {{5, 5}, {15, 15}, {1, 0}, {15, 14}, {6, 6}, {0, 0}, {0, 1}, {14, 14}, {7, 7}, {13, 13}});
    core.moveNumbers = MoveNumbersLast5;
    core.GotoNode(captured);
    const std::vector<std::pair<int, std::wstring>> withCapture = {
        {0, L"10"}, {0xFFFFFF, L"9"}, {0, L"8"}, {0xFFFFFF, L"7"}};
    EXPECT_EQ(LabelsShown(), withCapture);
}

TEST_F(RoomTest, TrialMovesAreNumberedFromOneInEveryMode)
{
    NewRecord(core);
    const int start = AddLine(core.record, 0, {{3, 3}, {15, 15}, {3, 15}});
    core.GotoNode(start);
    // Try state is set by hand; move numbers inside the trial count from firstTrialNode, not from
    // the record's fourth move.
    core.trying = 1;
    core.tryStart = start;
    const int first = AddMove(core.record, start, 2, 10, 10);
    core.firstTrialNode = first;
    const int third = AddLine(core.record, first, {{11, 11}, {12, 12}});
    // Trial labels keep the same numbers and colours whatever moveNumbers says, which is why every
    // mode is looped below with a single expectation.
    const std::vector<std::pair<int, std::wstring>> expected = {{0x808080, L"3"}, {0xC0C0C0, L"2"}, {0x808080, L"1"}};
    for (int mode = MoveNumbersNone; mode <= MoveNumbersAll; ++mode) {
        core.moveNumbers = mode;
        core.GotoNode(third);
        EXPECT_EQ(LabelsShown(), expected) << mode;
    }
}

TEST_F(RoomTest, TreeFollowsTheRecordOutsideTryAndPlay)
{
    NewRecord(core);
    const int first = AddMove(core.record, 0, 1, 8, 0);
    // Three White replies to the one Black move. The tree lists the root and J19, and then one
    // "分枝" item per reply, numbered from 1.
    for (int i = 0; i < 3; ++i)
        AddMove(core.record, first, 2, 1 + i, 5);
    core.RefreshTree();
    const auto& top = host.tree.TopLevel();
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(host.tree.At(top[1]).text, L"J19( 1 )");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(host.tree.At(top[2 + i]).text, L"分枝" + std::to_wstring(i + 1) + L"( 1 )");
    EXPECT_TRUE(host.selectionNotify);

    // In try mode and in play mode RefreshTree must leave the tree unbuilt; the rebuild count
    // proves that nothing was redrawn.
    const int rebuilds = host.tree.rebuilds;
    core.trying = 1;
    core.RefreshTree();
    core.trying = 0;
    core.roomMode = RoomModePlaying;
    core.RefreshTree();
    EXPECT_EQ(host.tree.rebuilds, rebuilds);
    EXPECT_FALSE(core.IsTreeShown());
    core.roomMode = RoomModeFreeStudy;
    EXPECT_TRUE(core.IsTreeShown());
    // A record with AppType 3 hides the tree unless single study is on.
    core.record.Info.AppType = 3;
    EXPECT_FALSE(core.IsTreeShown());
    core.singleStudy = 1;
    EXPECT_TRUE(core.IsTreeShown());
}

TEST_F(RoomTest, GotoNodeSelectsTheTreeItem)
{
    NewRecord(core);
    const int last = AddLine(core.record, 0, {{3, 3}, {15, 15}, {3, 15}});
    core.RefreshTree();
    core.GotoNode(2);
    EXPECT_EQ(host.tree.GetItemNodeId(host.tree.GetCaretItem()), 2);
    // Selecting the item that is already the caret must not select it again; only the count of
    // selections shows this.
    const int selections = host.tree.selections;
    core.GotoNode(2); // already the caret: only scrolled into view
    EXPECT_EQ(host.tree.selections, selections);
    core.GotoNode(last);
    EXPECT_EQ(host.tree.GetItemNodeId(host.tree.GetCaretItem()), last);
    EXPECT_TRUE(host.selectionNotify);

    // A training record without single study leaves the tree alone.
    core.record.Info.AppType = 2;
    core.GotoNode(1);
    EXPECT_EQ(host.tree.GetItemNodeId(host.tree.GetCaretItem()), last);
}

TEST_F(RoomTest, GotoNodeFailures)
{
    NewRecord(core);
    const int last = AddLine(core.record, 0, {{3, 3}, {15, 15}, {3, 15}});
    core.RefreshTree();
    core.GotoNode(last);
    // A mark is placed first so the test can check that going to an absent node clears marks as
    // well as stones.
    room.board.AddMark(Point(1, 1), 0);

    // An absent id: an empty board and no title notice.
    const int notices = host.titleNotices;
    core.GotoNode(77);
    EXPECT_EQ(host.titleNotices, notices);
    EXPECT_EQ(room.board.position.FirstStone(), -1);
    EXPECT_TRUE(room.board.Marks().empty());
    // The absent id is kept as the current node even though no node exists for it, and the side to
    // move falls back to Black.
    EXPECT_EQ(core.currentNode, 77);
    EXPECT_EQ(core.GetCurrentNode(), nullptr);
    EXPECT_EQ(core.GetSideToMove(), 1);
    core.GotoNode(last); // still usable
    EXPECT_EQ(room.board.position.GetPoint(Point(3, 15)), 1);

    // Try confinement: with a trial move, the try start and nodes off the trial branch are refused.
    core.trying = 1;
    core.tryStart = last;
    const int trial = AddMove(core.record, last, 2, 10, 10);
    core.firstTrialNode = trial;
    core.GotoNode(trial);
    const RoomTreeItem caret = host.tree.GetCaretItem();
    const int selections = host.tree.selections;
    const int shownNotices = host.titleNotices;
    // The try start itself, the root and node 1 all lie off the trial branch, so GotoNode must
    // change neither the node, the caret nor the title.
    for (int refused : {last, 0, 1}) {
        core.GotoNode(refused);
        EXPECT_EQ(core.currentNode, trial) << refused;
        EXPECT_EQ(host.tree.GetCaretItem(), caret);
        EXPECT_EQ(host.tree.selections, selections);
        EXPECT_EQ(host.titleNotices, shownNotices);
    }

    // Replacing the record ends try mode; the new record's nodes are shown and left whole.
    core.ClearGame();
    EXPECT_EQ(core.trying, 0);
    EXPECT_EQ(core.tryStart, -1);
    EXPECT_EQ(core.firstTrialNode, -1);
    NewRecord(core);
    const int newLast = AddLine(core.record, 0, {{4, 4}, {14, 14}, {4, 14}, {14, 4}, {9, 9}});
    core.GotoNode(1);
    EXPECT_EQ(core.currentNode, 1);
    core.GotoNode(newLast);
    EXPECT_EQ(core.currentNode, newLast);
    // The five new moves and their root, six nodes in all, are untouched by stepping between them.
    EXPECT_EQ(core.record.Nodes.Count(), 6);
}

TEST_F(RoomTest, ClearGameDropsAPendingTimedStep)
{
    NewRecord(core);
    const int last = AddLine(core.record, 0, {{3, 3}, {15, 15}});
    core.GotoNode(0);
    core.ScheduleGotoNode(last, 5);
    // The 5 ms requested appears as a 10 ms timer, so very short delays are raised before the view
    // starts the timer.
    EXPECT_EQ(room.view.timers.back(), std::make_pair(kTimedStepTimer, 10));
    core.OnTimedStep();
    EXPECT_EQ(core.currentNode, last);

    core.ScheduleGotoNode(1, 500);
    // NewRecord calls ClearGame, which must drop the step scheduled to node 1.
    NewRecord(core);
    EXPECT_FALSE(core.HasTimedStep());
    core.OnTimedStep();
    // ClearGame left the current node at -1, and with no pending step OnTimedStep changes nothing.
    EXPECT_EQ(core.currentNode, -1);
}

TEST_F(RoomTest, PatternOrientation)
{
    NewRecord(core);
    // An asymmetric position: no turn maps it onto itself.
    const int last = AddLine(core.record, 0, {{2, 3}, {16, 2}, {5, 14}, {10, 11}});
    const CBoard shown = core.record.Nodes.Find(last)->Position;
    CSymmetry turn(19, 19);
    // The pattern is the shown position under symmetry type 4, so GotoNode must find that same
    // type to match it.
    turn.SetType(4);
    CBoard turned;
    ASSERT_TRUE(turn.TransformBoard(shown, turned));

    core.patternSet = 1;
    core.pattern = turned;
    core.GotoNode(last);
    EXPECT_EQ(room.board.GetOrientation(), 4);
    EXPECT_TRUE(room.board.mask.IsAllOnes());

    // With a mask: the board's mask is the pattern's mask turned back.
    CBoard mask(19, 19);
    mask.Fill(0);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 6; ++y)
            mask.SetPoint(Point(x, y), 1);
    core.patternUsesMask = 1;
    core.patternMask = mask;
    core.pattern = turned;
    // A stone outside the mask must not affect matching, so the same type 4 is still expected.
    core.pattern.SetPoint(Point(18, 18), 2); // outside the mask: ignored
    core.GotoNode(last);
    EXPECT_EQ(room.board.GetOrientation(), 4);
    CSymmetry back(19, 19);
    back.SetType(4);
    // The inverse transform is what the board's mask must equal: the pattern's mask mapped back
    // into the record's orientation.
    back.inverse = 1;
    CBoard expectedMask;
    ASSERT_TRUE(back.TransformBoard(mask, expectedMask));
    EXPECT_TRUE(room.board.mask.Equals(expectedMask));
    EXPECT_FALSE(room.board.mask.Equals(mask));

    // Only the unturned position matches: the board stays unturned and wholly shown.
    core.pattern = shown;
    core.GotoNode(last);
    // -1 is the board's unturned orientation, which is used when the pattern matches without any
    // turn.
    EXPECT_EQ(room.board.GetOrientation(), -1);
    EXPECT_TRUE(room.board.mask.IsAllOnes());
}

TEST_F(RoomTest, CursorIndex)
{
    NewRecord(core);
    const int afterBlack = AddMove(core.record, 0, 1, 3, 3);
    core.GotoNode(0);
    EXPECT_EQ(core.CursorIndex(Point(5, 5)), 0); // Black to move
    // With the default edit mode, a pointer off the board gives -1, the default cursor.
    EXPECT_EQ(core.CursorIndex(-1), -1);         // off the board: the default cursor
    core.GotoNode(afterBlack);
    EXPECT_EQ(core.CursorIndex(Point(5, 5)), 1); // White to move

    // One cursor index per edit mode from EditAddBlack to EditFreeText. These are returned even
    // with the pointer off the board, unlike the play cursor above.
    const int byMode[] = {-2, 0, 1, 3, 2, 5, 6, 8, 7, 9, 10, 11};
    for (int mode = EditAddBlack; mode <= EditFreeText; ++mode) {
        core.editMode = mode;
        EXPECT_EQ(core.CursorIndex(-1), byMode[mode]) << mode;
    }
    room.board.selectionMode = 1;
    EXPECT_EQ(core.CursorIndex(Point(5, 5)), 4);

    EXPECT_TRUE(core.SetRoomCursor(19));
    // Only indexes 0 to 19 reach the host, so the host's list holds just the one valid call.
    EXPECT_FALSE(core.SetRoomCursor(20));
    EXPECT_FALSE(core.SetRoomCursor(-1));
    EXPECT_EQ(host.cursors, std::vector<int>{19});
}

TEST(RoomPanes, ActivationShowsTheActiveRoomsTexts)
{
    GlobalsGuard globals;
    room_test::Panes panes;
    FakeHost* active = nullptr;
    TestRoom first;
    TestRoom second;
    // Both rooms share one set of panes and one active pointer, as child frames of a single window
    // would.
    for (TestRoom* room : {&first, &second}) {
        room->host.panes = &panes;
        room->host.active = &active;
    }
    // The active pointer is switched before each Create so that each room attaches while it is the
    // active one.
    active = &first.host;
    first.core.Create();
    active = &second.host;
    second.core.Create();

    // The first room moves while the second is active: its texts are kept, not shown.
    NewRecord(first.core);
    first.core.infoFlags |= InfoCommentary;
    first.core.record.Info.Black = "first";
    const int node = AddMove(first.core.record, 0, 1, 3, 3);
    first.core.record.Nodes.Find(node)->Comments.push_back({"", "first comment"});
    first.core.GotoNode(node);
    first.core.SetAnalysisText(L"first analysis");
    EXPECT_EQ(panes.comment, L"");
    // The captures pane still shows the second room's text, because the first room was not active
    // when it moved.
    EXPECT_EQ(panes.captures, second.core.GetCapturesText());

    active = &second.host;
    // Activating the second room and then the first mimics the user switching frames; only the
    // last activation decides what the panes show.
    second.core.OnChildActivate();
    active = &first.host;
    first.core.OnChildActivate();
    EXPECT_EQ(panes.comment, L"first comment");
    EXPECT_EQ(panes.analysis, L"first analysis");
    EXPECT_EQ(panes.captures, L"黑死子个数: 0\r\n白死子个数: 0\r\n");
    EXPECT_EQ(panes.gameInfo.Black, "first");
    EXPECT_EQ(first.host.treeShown.back(), true);

    // While active, every step reaches the panes at once.
    first.core.GotoNode(0);
    EXPECT_EQ(panes.comment, L"");
}

TEST(RoomTitle, NamesInABig5Interface)
{
    GlobalsGuard globals;
    // For this test the program folder is set to the source tree's resources, and it is reset
    // after the loop so that other tests see the default.
    platform::OverrideProgramFolder(
        (std::filesystem::path(__FILE__).parent_path() / "../../resources/").lexically_normal().string());
    TestRoom room;
    room.core.Create();
    const struct {
        int interface;
        int langType;
        std::string black;
        std::wstring shown;
    } cases[] = {
        {kUiTraditionalChinese, 2, "\xb6\xc0", L"黃"}, // BIG5 bytes stay as they are
        {kUiTraditionalChinese, 1, "\xbb\xc6", L"黃"}, // GB bytes converted once
        {kUiSimplifiedChinese, 1, "\xbb\xc6", L"黄"},
        {kUiSimplifiedChinese, 2, "\xb6\xc0", L"黃"},
    };
    for (const auto& c : cases) {
        UiLanguage = c.interface;
        room.core.record.Info.LangType = static_cast<std::int16_t>(c.langType);
        room.core.record.Info.Black = c.black;
        room.core.record.Info.White = "";
        room.core.record.Info.Result = "";
        // Empty White and result fields leave the double space and the empty brackets visible in
        // the expected title.
        EXPECT_EQ(room.core.GetTitleText(), L"无名文件 --  (白) VS " + c.shown + L" (黑)(结果: ) -- 场景:0")
            << c.interface << " " << c.langType;
    }
    platform::OverrideProgramFolder(std::string());
}

// A player that never moves, so the controller can run a game without engines.
struct IdlePlayer : CGamePlayer {
    void NewGame(const RuleSettings&) override {}
    void Stop() override {}
    void PlayMove(const CMove&) override {}
    void SetPosition(const CBoard&, int) override {}
    void RequestMove() override {}
};

TEST_F(RoomTest, PlayAndTrainingTitles)
{
    IdlePlayer black;
    IdlePlayer white;
    GameSetup setup;
    setup.blackName = "\xba\xda"; // 黑 in GB
    setup.whiteName = "W";
    // Start returns 1 when the game has begun with both idle players.
    ASSERT_EQ(core.controller.Start(setup, &black, &white), 1);
    core.roomMode = RoomModePlaying;
    EXPECT_EQ(core.GetTitleText(), L"对局进行中 W(白) VS 黑(黑) -- 场景:0");
    // After EndGame the title reports the controller's result text in place of the in-progress
    // wording.
    core.controller.EndGame();
    core.controller.resultText = "B+R";
    EXPECT_EQ(core.GetTitleText(), L"对局结束(B+R) W(白) VS 黑(黑) -- 场景:0");
    // The controller was given the addresses of these local players, so play is stopped and the
    // players are cleared before the locals go out of scope.
    core.StopGame();
    core.controller.ClearPlayers();

    core.roomMode = RoomModeTraining;
    core.record.Info.AppType = 2;
    core.path = "/data/GoFile/3/00003001.sgg";
    // A training record in training mode is titled with the file name marked as practice, followed
    // by the full path.
    EXPECT_EQ(core.GetTitleText(), L"00003001.sgg(练习) -- /data/GoFile/3/00003001.sgg -- 场景:0");
}

TEST_F(RoomTest, StopGameEmptiesTheQueue)
{
    // A default event is enough here, since StopGame only has to empty the queue, not handle what
    // is in it.
    core.eventQueue.push_back(std::make_unique<CRoomEvent>());
    core.StopGame();
    EXPECT_TRUE(core.eventQueue.empty());
    EXPECT_EQ(room.view.stopped.back(), kEventDrainTimer);
}

TEST_F(RoomTest, UnsavedEdits)
{
    TestFolder folder;
    NewRecord(core);
    AddMove(core.record, 0, 1, 3, 3);
    // The path lies in the test folder so that the question can be checked for the file name.
    core.path = folder / "game.sgg";
    core.SetModified();

    // Nothing to save: no question.
    core.SetModified(false);
    EXPECT_TRUE(core.SaveModified());
    EXPECT_TRUE(host.questions.empty());
    core.SetModified();

    host.saveAnswer = RoomSaveAnswer::Cancel;
    EXPECT_FALSE(core.SaveModified());
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_NE(host.questions[0].find(L"game.sgg"), std::wstring::npos);
    EXPECT_TRUE(core.IsModified());
    // Cancel must leave the record, its path and the flag exactly as they were.
    EXPECT_EQ(core.record.Nodes.Count(), 2);
    EXPECT_EQ(core.path, folder / "game.sgg");

    host.saveAnswer = RoomSaveAnswer::Discard;
    EXPECT_TRUE(core.SaveModified());
    // Discard goes on without opening the save dialog.
    EXPECT_EQ(room.dialogs.saveDialogs, 0);

    // Save that cannot write: the dialog cancelled, a name it does not write, a missing folder.
    host.saveAnswer = RoomSaveAnswer::Save;
    // An empty path stands for a cancelled dialog, ".txt" is a name the save does not write, and
    // the missing folder must not be created; each must keep the flag set.
    for (const std::string& target : {std::string(), folder / "game.txt", folder / "missing/game.sgg"}) {
        room.dialogs.savePath = target;
        EXPECT_FALSE(core.SaveModified()) << target;
        EXPECT_TRUE(core.IsModified()) << target;
        EXPECT_FALSE(std::filesystem::exists(folder / "missing")) << target;
    }

    room.dialogs.savePath = folder / "kept.sgg";
    EXPECT_TRUE(core.SaveModified());
    EXPECT_FALSE(core.IsModified());
    CGameRecord saved;
    // Reading the file back shows that the root and the move were both written.
    ASSERT_TRUE(saved.LoadSgg(room.dialogs.savePath));
    EXPECT_EQ(saved.Nodes.Count(), 2);

    // A new game clears the flag.
    core.SetModified();
    // NewStudyGame replaces the record and clears the flag without asking, because the flag is
    // cleared by a new game.
    core.NewStudyGame();
    EXPECT_FALSE(core.IsModified());
}

} // namespace
