/*
 * Exercises the room's navigation, undo, try mode, auto replay and training commands on a
 * CRoomCore wired to a fake host, fake dialogs and a fake view. The NavigationTest fixture builds
 * records node by node on a 19 x 19 board. Tests then read back the shown node, node counts, the
 * modified flag, the sounds the fake host logged and the timers the fake view started and stopped.
 * One test loads a packaged record and compares stones with GNU Go over GTP, skipping when either
 * is missing. TrainingTest adds a small problem, and TrainingSetTest points the global game
 * library at a database, game files and a set list it builds in a temporary folder.
 */
#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/file_system.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/test_folder.h"
#include "study/data/base/training_list.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/odbc_database.h"
#include "study/data/record/sgf_game_record.h"
#include "study/room/room_core.h"
#include "study/room/room_test_fakes.h"
#include "tests/support/gtp_test_engine.h"
#include "tests/support/packaged_records.h"

namespace {

// Row-major point index on a 19-wide board: Point(2, 16) is 2 + 16 * 19 = 306.
int Point(int x, int y)
{
    return x + y * 19;
}

// Answers the go-to-move and training-set dialogs as told.
struct NavDialogs : room_test::FakeDialogs {
    // An unset answer acts as a cancelled dialog.
    bool GotoMove(int& moveNumber) override
    {
        if (!gotoAnswer)
            return false;
        moveNumber = *gotoAnswer;
        return true;
    }
    bool ChooseTrainingSet(CTrainingBlock& chosen) override
    {
        if (!trainingSet)
            return false;
        chosen = *trainingSet;
        return true;
    }

    std::optional<int> gotoAnswer;
    std::optional<CTrainingBlock> trainingSet;
};

struct NavigationTest : testing::Test {
    // PromptSound 1 makes StartTry and EndTry ask the fake host for their sounds, which Played
    // then checks.
    NavigationTest() : core(board, host, dialogs, view)
    {
        core.settings.PromptSound = 1;
        core.Create();
    }

    // An empty 19 x 19 root (id 0) with Black to move.
    void NewRecord()
    {
        core.ClearGame();
        auto root = std::make_unique<CGameNode>();
        root->FreshBoard = 1;
        root->NextSide = 1;
        root->Position = CBoard(19, 19);
        core.record.Nodes.Add(root);
    }
    // A move under `parent` with its position; its id.
    int Add(int parent, int colour, int x, int y)
    {
        auto node = std::make_unique<CGameNode>();
        node->ParentId = parent;
        node->Move = CMove(colour, Point(x, y));
        // The other side moves next: colour 1 gives 2, and 2 gives 1.
        node->NextSide = 3 - colour;
        // The position is built from the parent's, so parents must be added before their children.
        node->ComputePosition(CBoardSize(19, 19), core.record.Nodes.Find(parent));
        EXPECT_TRUE(core.record.Nodes.Add(node));
        // MaxId is read back as the id the table just gave the node.
        return core.record.Nodes.MaxId();
    }
    // `count` alternating moves from Black along the first row; the last id.
    int AddLine(int parent, int count, int row = 0)
    {
        for (int i = 0; i < count; ++i)
            parent = Add(parent, i % 2 + 1, i % 19, row + i / 19 * 2);
        return parent;
    }
    // The valid moves from the root to the shown node.
    int ShownMoveNumber() const
    {
        int n = 0;
        // Walks parents up to the root, counting only nodes with a valid move, so the root adds
        // nothing.
        for (const CGameNode* node = core.GetCurrentNode(); node; node = core.record.Nodes.Find(node->ParentId))
            n += node->Move.IsValid() ? 1 : 0;
        return n;
    }
    // Whether the sound was asked for since the last call.
    bool Played(const std::pair<int, bool>& sound)
    {
        const bool found = std::find(host.sounds.begin(), host.sounds.end(), sound) != host.sounds.end();
        // Clearing the log makes each call see only the sounds asked for after the previous call.
        host.sounds.clear();
        return found;
    }
    // Node ids of the host tree's top-level items, used to check that trial nodes never reach the
    // tree.
    std::vector<int> TreeNodeIds() const
    {
        std::vector<int> ids;
        for (const RoomTreeItem item : host.tree.TopLevel())
            ids.push_back(host.tree.GetItemNodeId(item));
        return ids;
    }

    // Declared before core, which is built from references to them, so they are constructed first
    // and destroyed last.
    CBoardCtrlState board;
    room_test::FakeHost host;
    NavDialogs dialogs;
    room_test::FakeView view;
    CRoomCore core;
};

TEST_F(NavigationTest, PackagedGameStepsAndJumpsAndAgreesWithGnuGo)
{
    const std::string file = std::string(test_support::kPackagedRecordFolder) + "/M-68-3.sgf";
    // The record comes from an optional package; without it the test is skipped.
    if (!std::filesystem::exists(file))
        GTEST_SKIP() << "goban-original-games is not installed";
    core.ClearGame();
    ASSERT_TRUE(LoadSgfGameRecord(file, core.record));
    core.roomMode = RoomModeLibraryList;
    core.RefreshTree();
    core.GotoNode(0);

    // Jumps and fast steps are counted in valid moves: 100 plus five is 105, and 100 minus five is
    // 95.
    ASSERT_TRUE(core.GoToMove(100));
    EXPECT_EQ(ShownMoveNumber(), 100);
    EXPECT_TRUE(core.GoForwardFive());
    EXPECT_EQ(ShownMoveNumber(), 105);
    ASSERT_TRUE(core.GoToMove(100));
    EXPECT_TRUE(core.GoBackFive());
    EXPECT_EQ(ShownMoveNumber(), 95);

    // A number past the end lands on the last move, 266 here, where Next is no longer offered.
    dialogs.gotoAnswer = 500;
    EXPECT_TRUE(core.GoToMoveAsked());
    EXPECT_EQ(ShownMoveNumber(), 266);
    EXPECT_FALSE(core.CanGoNextMove());
    // Zero shows the root.
    dialogs.gotoAnswer = 0;
    EXPECT_TRUE(core.GoToMoveAsked());
    EXPECT_EQ(core.currentNode, core.record.Nodes.GetRoot()->Id);
    dialogs.gotoAnswer.reset();
    core.GoLastMove();
    EXPECT_FALSE(core.GoToMoveAsked()); // cancelled: nothing moves
    EXPECT_EQ(ShownMoveNumber(), 266);

    // The board check below needs GNU Go and is skipped without it.
    const std::string gnugo = test_support::GnuGoPath();
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go is not installed";
    test_support::GtpTestEngine engine;
    ASSERT_TRUE(engine.Start(gnugo));
    // Turns point indices into GTP vertices: columns skip the letter I, so x >= 8 moves one letter
    // on, and rows count up from the bottom. Example: Point(2, 16) becomes C3.
    const auto vertices = [](const std::vector<int>& points) {
        std::set<std::string> words;
        for (const int point : points) {
            const int x = point % 19;
            words.insert(std::string(1, static_cast<char>('A' + x + (x >= 8 ? 1 : 0))) +
                         std::to_string(19 - point / 19));
        }
        return words;
    };
    for (const int n : {1, 50, 150, 266}) {
        ASSERT_TRUE(core.GoToMove(n));
        // GTP's loadsgf with move number n + 1 sets up the position before that move, that is
        // after move n, matching the board GoToMove(n) shows.
        ASSERT_EQ(engine.Exchange("loadsgf " + file + " " + std::to_string(n + 1)).value_or("?").substr(0, 1), "=");
        for (const int colour : {1, 2}) {
            std::set<std::string> expected =
                test_support::WordSet(engine.Ask(colour == 1 ? "list_stones black" : "list_stones white").value_or(""));
            std::vector<int> points;
            // The room's board state after navigation must hold exactly the stones GNU Go lists
            // for each colour.
            board.position.GetPoints(colour, points);
            EXPECT_EQ(vertices(points), expected) << "move " << n << " colour " << colour;
        }
    }
}

TEST_F(NavigationTest, StateQueriesByRoomMode)
{
    NewRecord();
    // Root 0, the move `first`, then three more ending at `last`, the only node with a comment;
    // the board shows `first`.
    const int first = AddLine(0, 1);
    const int last = AddLine(first, 3);
    core.record.Nodes.Find(last)->Comments.resize(1);
    core.GotoNode(first);

    struct Case {
        int roomMode;
        bool next, prev, nextComment, undo, startTry, autoReplay;
    };
    // Playing turns everything off, and free study keeps all but comment jumps; HasPrevComment
    // stays false because no ancestor of `first` has a comment.
    for (const Case& c : {
             Case{RoomModePlaying, false, false, false, false, false, false},
             Case{RoomModeLibraryList, true, true, true, true, true, true},
             Case{RoomModeFreeStudy, true, true, false, true, true, true},
             Case{RoomModeTraining, true, true, true, true, true, true},
         }) {
        core.roomMode = c.roomMode;
        SCOPED_TRACE(c.roomMode);
        EXPECT_TRUE(core.CanGoFirstMove());
        EXPECT_EQ(core.CanGoNextMove(), c.next);
        EXPECT_EQ(core.CanGoPrevMove(), c.prev);
        EXPECT_EQ(core.HasNextComment(), c.nextComment);
        EXPECT_FALSE(core.HasPrevComment());
        EXPECT_EQ(core.CanUndoMove(), c.undo);
        EXPECT_EQ(core.CanStartTry(), c.startTry);
        EXPECT_EQ(core.CanAutoReplay(), c.autoReplay);
    }
    core.roomMode = RoomModeLibraryList;
    // The jump lands on the commented node, and nothing commented is left below it.
    EXPECT_TRUE(core.GoNextComment());
    EXPECT_EQ(core.currentNode, last);
    EXPECT_FALSE(core.HasNextComment());
    EXPECT_FALSE(core.GoNextComment());
    core.GotoNode(0);
    EXPECT_FALSE(core.CanGoPrevMove());
    EXPECT_FALSE(core.GoPrevMove());
    // Four moves exist, so a fifth is not found.
    EXPECT_EQ(core.FindMoveNodeByCount(4), last);
    EXPECT_EQ(core.FindMoveNodeByCount(5), -1);
}

TEST_F(NavigationTest, UndoRemovesTheLineEndOrTheChildren)
{
    NewRecord();
    core.roomMode = RoomModeLibraryList;
    // Root, two moves up to `a`, two more up to `end`: five nodes, with the board on `a`.
    const int a = AddLine(0, 2);
    const int end = AddLine(a, 2);
    core.GotoNode(a);

    // In the middle of the line: the line's last node goes, the board stays.
    EXPECT_TRUE(core.UndoMove());
    EXPECT_EQ(core.currentNode, a);
    EXPECT_EQ(core.record.Nodes.Find(end), nullptr);
    EXPECT_EQ(core.record.Nodes.Count(), 4);
    EXPECT_TRUE(core.IsModified());
    // At the line's end: the current node goes and its parent shows.
    core.GoLastMove();
    const int lineEnd = core.currentNode;
    const int parent = core.GetCurrentNode()->ParentId;
    EXPECT_TRUE(core.UndoMove());
    EXPECT_EQ(core.currentNode, parent);
    EXPECT_EQ(core.record.Nodes.Find(lineEnd), nullptr);

    core.GotoNode(a);
    // Three branches of three nodes each under `a`; UndoToCurrent removes all nine, leaving the
    // root, the first move and `a`.
    for (int x : {5, 6, 7})
        AddLine(Add(a, 2, x, 10), 2, 12);
    ASSERT_EQ(core.GetCurrentNode()->Children.size(), 3u);
    EXPECT_TRUE(core.UndoToCurrent());
    EXPECT_TRUE(core.GetCurrentNode()->Children.empty());
    EXPECT_EQ(core.record.Nodes.Count(), 3);
    EXPECT_EQ(core.currentNode, a);
}

TEST_F(NavigationTest, TryModeLivesInAScratchLine)
{
    NewRecord();
    core.roomMode = RoomModeLibraryList;
    // The try starts after three moves, so the first trial move is White's.
    const int start = AddLine(0, 3);
    AddLine(start, 3);
    core.RefreshTree();
    core.GotoNode(start);
    const std::vector<int> treeBefore = TreeNodeIds();
    const int nodesBefore = core.record.Nodes.Count();

    // A click on a node with a continuation starts try mode with its sound played to the end.
    ASSERT_TRUE(core.PlayAt(Point(10, 10)));
    EXPECT_TRUE(core.IsTrying());
    EXPECT_EQ(core.tryStart, start);
    // The sound asked for is kTryStartSound with synchronous playing.
    EXPECT_TRUE(Played(std::make_pair(20722, true)));
    const int firstTrial = core.firstTrialNode;
    EXPECT_EQ(core.currentNode, firstTrial);
    EXPECT_EQ(core.GetCurrentNode()->Move.colour, 2);
    ASSERT_TRUE(core.PlayAt(Point(11, 10)));
    ASSERT_TRUE(core.PlayAt(Point(12, 10)));
    // Trial nodes sit in the record but leave the modified flag and the tree as they were.
    EXPECT_EQ(core.record.Nodes.Count(), nodesBefore + 3);
    EXPECT_FALSE(core.IsModified());
    EXPECT_EQ(TreeNodeIds(), treeBefore);

    // At the third trial move "back five" stops at the first.
    EXPECT_TRUE(core.GoBackFive());
    EXPECT_EQ(core.currentNode, firstTrial);
    // Back at the first trial move a new move elsewhere is refused.
    EXPECT_FALSE(core.PlayAt(Point(15, 15)));
    EXPECT_EQ(core.record.Nodes.Count(), nodesBefore + 3);
    // Nodes outside the trial branch cannot be shown.
    core.GoFirstMove();
    EXPECT_EQ(core.currentNode, firstTrial);

    EXPECT_TRUE(core.EndTry());
    EXPECT_FALSE(core.IsTrying());
    // EndTry asks for kTryEndSound without waiting and restores the node count and the board.
    EXPECT_TRUE(Played(std::make_pair(20721, false)));
    EXPECT_EQ(core.currentNode, start);
    EXPECT_EQ(core.record.Nodes.Count(), nodesBefore);
    EXPECT_EQ(TreeNodeIds(), treeBefore);
    EXPECT_FALSE(core.IsModified());

    // Before the first trial move the board stays at the try start.
    core.SetModified();
    // Called without an argument, StartTry asks for its sound without waiting.
    EXPECT_TRUE(core.StartTry());
    EXPECT_TRUE(Played(std::make_pair(20722, false)));
    EXPECT_TRUE(core.GoFirstMove());
    EXPECT_EQ(core.currentNode, start);
    // Back from the try start with no trial move is accepted but stays put, through the clamp in
    // GotoBackwards.
    EXPECT_TRUE(core.GoPrevMove());
    EXPECT_EQ(core.currentNode, start);
    EXPECT_FALSE(core.CanUndoMove());
    ASSERT_TRUE(core.PlayAt(Point(10, 10)));
    // RestartTry removes the trial move yet keeps try mode on.
    EXPECT_TRUE(core.RestartTry());
    EXPECT_TRUE(core.IsTrying());
    EXPECT_EQ(core.currentNode, start);
    EXPECT_EQ(core.record.Nodes.Count(), nodesBefore);
    EXPECT_TRUE(core.StartTry()); // while trying it ends the try
    EXPECT_FALSE(core.IsTrying());
    // Try mode never touched the modified flag set before it.
    EXPECT_TRUE(core.IsModified());
}

TEST_F(NavigationTest, AutoReplayStepsOnTimerOne)
{
    NewRecord();
    core.roomMode = RoomModeFreeStudy;
    const int end = AddLine(0, 2);
    core.GotoNode(0);

    // Each pair is a StoneDelay and the period the replay timer is expected to start with: 500
    // gives 500, while 5 gives 10.
    for (const auto& [delay, period] : {std::pair{500, 500}, {5, 10}}) {
        core.settings.StoneDelay = delay;
        view.timers.clear();
        EXPECT_TRUE(core.ToggleAutoReplay());
        EXPECT_TRUE(core.IsAutoReplaying());
        ASSERT_EQ(view.timers.size(), 1u);
        EXPECT_EQ(view.timers[0], std::make_pair(kAutoReplayTimer, period));
        EXPECT_TRUE(core.ToggleAutoReplay());
        EXPECT_FALSE(core.IsAutoReplaying());
        EXPECT_EQ(view.stopped.back(), kAutoReplayTimer);
    }
    // From the root, two ticks walk the line's two moves.
    core.ToggleAutoReplay();
    core.OnAutoReplayTimer();
    core.OnAutoReplayTimer();
    EXPECT_EQ(core.currentNode, end);
    // At the end of a game outside a list nothing happens and the timer runs on.
    const std::size_t stops = view.stopped.size();
    core.OnAutoReplayTimer();
    EXPECT_EQ(core.currentNode, end);
    EXPECT_TRUE(core.IsAutoReplaying());
    EXPECT_EQ(view.stopped.size(), stops);
    EXPECT_TRUE(core.StopAutoReplay());
    EXPECT_FALSE(core.StopAutoReplay());

    core.roomMode = RoomModePlaying;
    // Auto replay is refused while a game is being played.
    EXPECT_FALSE(core.ToggleAutoReplay());
}

// A problem: Black to move at the root; the right move (Black at C3) is answered by White at D4,
// then Black at E5 is answered by White at F6. Black at Q16 is a wrong move.
struct TrainingTest : NavigationTest {
    TrainingTest()
    {
        NewRecord();
        // The record gets AppType 3 and the room training mode; StoneDelay 300 becomes the period
        // the reply timer is expected to use.
        core.record.Info.AppType = 3;
        core.roomMode = RoomModeTraining;
        core.settings.StoneDelay = 300;
        // Each Add takes the (x, y) of the point named above: (2, 16) is C3 and (3, 15) is D4.
        right = Add(0, 1, 2, 16);
        answer = Add(right, 2, 3, 15);
        second = Add(answer, 1, 4, 14);
        secondAnswer = Add(second, 2, 5, 13);
        core.GotoNode(0);
    }
    int right = 0, answer = 0, second = 0, secondAnswer = 0;
};

TEST_F(TrainingTest, TheRightMoveIsAnsweredByATimer)
{
    // A wrong move is ignored: the board does not move and no reply is scheduled.
    core.OnBoardClick(Point(15, 3));
    EXPECT_EQ(core.currentNode, 0);
    EXPECT_FALSE(core.HasTimedStep());

    core.OnBoardClick(Point(2, 16));
    EXPECT_EQ(core.currentNode, right);
    ASSERT_TRUE(core.HasTimedStep());
    EXPECT_EQ(view.timers.back(), std::make_pair(kTimedStepTimer, 300));
    core.OnTimedStep();
    EXPECT_EQ(core.currentNode, answer);
    // Back from White's reply takes back the pair and returns to the root, where Black is to move.
    EXPECT_TRUE(core.TrainingBack());
    EXPECT_EQ(core.currentNode, 0);

    core.OnBoardClick(Point(2, 16));
    core.OnTimedStep();
    core.OnBoardClick(Point(4, 14));
    core.OnTimedStep();
    EXPECT_EQ(core.currentNode, secondAnswer);
    // From F6, back stops at D4, the nearest position with Black to move.
    EXPECT_TRUE(core.TrainingBack());
    EXPECT_EQ(core.currentNode, answer);
    EXPECT_FALSE(core.IsModified());

    // A navigation before the answer drops it.
    core.OnBoardClick(Point(4, 14));
    ASSERT_TRUE(core.HasTimedStep());
    EXPECT_TRUE(core.TrainingRestart());
    EXPECT_FALSE(core.HasTimedStep());
    EXPECT_EQ(view.stopped.back(), kTimedStepTimer);
    EXPECT_EQ(core.currentNode, 0);

    // Alone, the user plays both sides: no answer comes.
    core.singleStudy = 1;
    core.OnBoardClick(Point(2, 16));
    EXPECT_FALSE(core.HasTimedStep());
    EXPECT_TRUE(core.TrainingBack());
    EXPECT_EQ(core.currentNode, 0);
}

TEST_F(TrainingTest, TheAnswerWalksTheMainLine)
{
    // Asked for from the middle, the answer restarts at the root and replays the whole main line
    // one timed step at a time while answerReplay is 1.
    core.GotoNode(second);
    EXPECT_TRUE(core.TrainingAnswer());
    EXPECT_EQ(core.currentNode, 0);
    std::vector<int> shown;
    while (core.HasTimedStep()) {
        EXPECT_EQ(core.answerReplay, 1);
        core.OnTimedStep();
        shown.push_back(core.currentNode);
    }
    EXPECT_EQ(shown, (std::vector<int>{right, answer, second, secondAnswer}));
    EXPECT_EQ(core.answerReplay, 0);

    // Any navigation, here GoPrevMove, cancels the replay.
    core.TrainingAnswer();
    core.OnTimedStep();
    EXPECT_TRUE(core.GoPrevMove());
    EXPECT_FALSE(core.HasTimedStep());
    EXPECT_EQ(core.answerReplay, 0);
}

// A data root with go.mdb holding two problems (ids 5 and 7), their game files, a TPBs.ini with a
// set over them and a set whose block lists nothing; the program's library points at it.
struct TrainingSetTest : NavigationTest {
    TrainingSetTest()
    {
        // GoFile gets problems 5 and 7; the database is opened read-write and read-only, and the
        // global library is pointed at both and at the folder.
        const std::string db = folder / "go.mdb";
        EXPECT_TRUE(CreateDatabaseFromSchema(db, "go_mdb.sql"));
        EXPECT_TRUE(RunSqlite(db, "INSERT INTO GoFile(ID, AppType, Event) VALUES (5, 3, 'p5'), (7, 3, 'p7')"));
        EXPECT_EQ(MdbOpen(db, database), 1);
        EXPECT_EQ(MdbOpenReadOnly(db, readOnly), 1);
        theGameLibrary.SetDatabase(&database);
        theGameLibrary.SetReadOnlyDatabase(&readOnly);
        theGameLibrary.SetDataRoot(folder.Path());
        // Each problem is a root with one Black move at (id, id), saved where the library expects
        // its game file.
        for (const int id : {5, 7}) {
            CGameRecord problem;
            problem.Info.AppType = 3;
            auto root = std::make_unique<CGameNode>();
            root->NextSide = 1;
            problem.Nodes.Add(root);
            auto move = std::make_unique<CGameNode>();
            move->ParentId = 0;
            move->Move = CMove(1, Point(id, id));
            problem.Nodes.Add(move);
            std::string file;
            theGameLibrary.GameFilePath(id, file);
            platform::CreateFolders(file.substr(0, file.find_last_of("\\/")));
            EXPECT_TRUE(problem.SaveSgg(file));
        }
        platform::CreateFolders(folder / "block/problems");
        folder.Put("block/problems/set.txt", "5\r\n7\r\n");
        folder.Put("block/problems/empty.txt", "");
        // Two sets: TPB_0 over set.txt, which lists games 5 and 7, and TPB_1 over empty.txt; both
        // have SinglePlay=1 and GROUP=problems.
        std::string ini = "[TPBS]\r\nDEFAULT=0\r\nTOTAL=2\r\n";
        for (const char* block : {"set.txt", "empty.txt"}) {
            ini += std::string("[TPB_") + (block[0] == 's' ? "0" : "1") + "]\r\nTITLE0=" + block +
                   "\r\nTITLE1=" + block + "\r\nTITLE2=" + block +
                   "\r\nSinglePlay=1\r\nGROUP=problems\r\nBLOCK=" + block + "\r\n";
        }
        sets.Load(folder.Put("TPBs.ini", ini), 1);
    }
    // The global library is detached in the destructor body, before the member databases and
    // folder are destroyed, so no later test reaches them.
    ~TrainingSetTest() override
    {
        theGameLibrary.SetDatabase(nullptr);
        theGameLibrary.SetReadOnlyDatabase(nullptr);
        theGameLibrary.SetDataRoot(std::string());
    }

    TestFolder folder;
    CDatabase database;
    CDatabase readOnly;
    CTrainingBlockList sets;
};

TEST_F(TrainingSetTest, ASetOpensItsFirstGameInTrainingMode)
{
    ASSERT_EQ(sets.blocks.size(), 2u);
    NewRecord();
    // Marked modified, so picking a set with games must ask about saving.
    core.SetModified();

    // Cancelled: nothing changes.
    EXPECT_FALSE(core.ChooseTrainingSet());
    EXPECT_EQ(core.roomMode, RoomModeFreeStudy);
    EXPECT_TRUE(host.questions.empty());

    // The unsaved edits are asked about first; Cancel there changes nothing either.
    dialogs.trainingSet = *sets.blocks[0];
    host.saveAnswer = RoomSaveAnswer::Cancel;
    EXPECT_FALSE(core.ChooseTrainingSet());
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(core.roomMode, RoomModeFreeStudy);
    EXPECT_EQ(core.gameList.GetCount(), 0);

    host.saveAnswer = RoomSaveAnswer::Discard;
    EXPECT_TRUE(core.ChooseTrainingSet());
    EXPECT_EQ(core.roomMode, RoomModeTraining);
    // Kind 4 is what GameQuery::ByBlock is expected to give.
    EXPECT_EQ(core.libraryQuery.Kind, 4);
    ASSERT_EQ(core.gameList.GetCount(), 2);
    EXPECT_EQ(core.gameListIndex, 0);
    // The first game, id 5, is open, with its move at Point(5, 5) as the fixture saved it.
    EXPECT_EQ(core.currentGameId, 5);
    // singleStudy follows the set's SinglePlay=1.
    EXPECT_EQ(core.singleStudy, 1);
    EXPECT_TRUE(core.IsTrainingRecord());
    ASSERT_NE(core.record.Nodes.Find(1), nullptr);
    EXPECT_EQ(core.record.Nodes.Find(1)->Move.pos, Point(5, 5));
    EXPECT_EQ(core.infoFlags & InfoCommentary, InfoCommentary);
    EXPECT_EQ(core.infoFlags & (InfoGlobalKnowledge | InfoGlobalStatistics | InfoLocalStatistics), 0);

    // Auto replay at the end of a list game opens the next one; at the end of the last, nothing.
    core.ToggleAutoReplay();
    core.GoLastMove();
    core.OnAutoReplayTimer();
    EXPECT_EQ(core.currentGameId, 7);
    core.GoLastMove();
    core.OnAutoReplayTimer();
    EXPECT_EQ(core.currentGameId, 7);
    EXPECT_TRUE(core.IsAutoReplaying());

    // A set whose block lists no game keeps the room's game.
    dialogs.trainingSet = *sets.blocks[1];
    const int shown = core.currentGameId;
    EXPECT_TRUE(core.ChooseTrainingSet());
    EXPECT_EQ(core.gameList.GetCount(), 0);
    EXPECT_EQ(core.currentGameId, shown);
    EXPECT_TRUE(core.IsTrainingRecord());
}

} // namespace
