/*
 * Tests drive a CRoomCore through fake dialogs, view and host (PlayRoom) and check that the room's
 * record matches the controller's after each drain. Human games are played with PlayLegalClick.
 * ScriptedPlayer runs on its own thread as an engine would, to stress the queue and the shutdown
 * paths. The RoomGnuGo and RoomBook fixtures run an installed GNU Go and skip when it is absent;
 * RoomBook also builds a small whole-board library in a temporary folder. DrainUntil polls
 * DrainEvents the way the room timer would.
 */
#include "study/room/room_play.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/test_folder.h"
#include "study/data/positions/position_library_builder.h"
#include "study/data/positions/position_stat_store.h"
#include "study/data/positions/position_store.h"
#include "study/data/record/sgf_game_record.h"
#include "study/data/record/symmetry.h"
#include "study/room/room_play_test_support.h"
#include "study/room/room_test_fakes.h"
#include "tests/support/comma_locale.h"
#include "tests/support/gtp_test_engine.h"
#include "tests/support/temp_folder.h"

namespace {

using room_play_test::GnuGoChildren;
using room_play_test::MainLineMoves;
using room_play_test::SameMoves;

using namespace std::chrono_literals;

// The setup dialog answered as told; the rules dialog likewise.
struct PlayDialogs : room_test::FakeDialogs {
    // Records the values it was shown, then either refuses or replaces them with `setup`, so a
    // test can check the defaults StartPlay offered.
    bool GameSetup(GameSetupValues& values) override
    {
        shownSetup = values;
        if (!setupOk)
            return false;
        values = setup;
        return true;
    }
    // Same as GameSetup for the rules dialog; shownRules lets the rules test see what a cancelled
    // dialog was shown.
    bool Rules(RulesValues& values) override
    {
        shownRules = values;
        if (!rulesOk)
            return false;
        values = rules;
        return true;
    }
    bool setupOk = true;
    GameSetupValues setup;
    GameSetupValues shownSetup;
    bool rulesOk = true;
    RulesValues rules;
    RulesValues shownRules;
};

// A title notice makes the host read the title at once, as the shell's frame does: the title asks
// the controller under its mutex.
struct TitleReadingHost : room_test::FakeHost {
    // Every notice is counted. With a room set, the title is read at once, inside HandleEvent, so
    // each drain asks the controller while player threads may hold its mutex.
    void PostTitleChanged() override
    {
        ++titleNotices;
        if (room)
            lastTitle = room->GetTitleText();
    }
    CRoomCore* room = nullptr;
    std::wstring lastTitle;
};

// The core is declared last: the board, host, dialogs and view it refers to are built before it
// and destroyed after it.
struct PlayRoom {
    PlayRoom() { host.room = &core; }
    CBoardCtrlState board;
    TitleReadingHost host;
    PlayDialogs dialogs;
    room_test::FakeView view;
    CRoomCore core{board, host, dialogs, view};
};

PlayerPanelValues Human(const wchar_t* name)
{
    PlayerPanelValues panel;
    panel.typeIndex = 0;
    panel.name = name;
    return panel;
}

// typeIndex 1 makes ChoosePlayer set up the engine. The path is stored as wide text and turned
// back into UTF-8 bytes there.
PlayerPanelValues Engine(const std::string& path, int level = 1, int useBook = 0)
{
    PlayerPanelValues panel;
    panel.typeIndex = 1;
    panel.path = platform::BytesToWide(path, 65001);
    panel.name = L"GNU Go";
    panel.level = level;
    panel.useBook = useBook;
    return panel;
}

// ruleIndex 0 becomes ruleType 1. A handicap above 0 means no empty root is made for the record.
GameSetupValues GameOf(PlayerPanelValues black, PlayerPanelValues white, int size, int handicap = 0)
{
    GameSetupValues values;
    values.ruleIndex = 0;
    values.komi = 7.5;
    values.boardSize = size;
    values.handicap = handicap;
    values.black = std::move(black);
    values.white = std::move(white);
    return values;
}

// A point the controller accepts for the side to move, tried in a shuffled order; -1 when none.
int PlayLegalClick(CRoomCore& core, std::mt19937& random)
{
    // Reads the controller's last node rather than the room's, because the room's view lags until
    // the next drain.
    CGameNode last;
    if (!core.controller.GetLastNode(last))
        return -1;
    std::vector<int> points;
    for (int p = 0; p < last.Position.PointCount(); ++p)
        if (last.Position.GetPoint(p) == 0)
            points.push_back(p);
    // Empty points can still be refused (for example suicide), so the shuffled points are tried
    // until OnPlayClick accepts one. The result is also -1 when no human is to move.
    std::shuffle(points.begin(), points.end(), random);
    for (int p : points)
        if (core.OnPlayClick(p))
            return p;
    return -1;
}

// The room's own players outlive a test's scripted ones only when the controller forgets them.
void EndScripted(CRoomCore& core)
{
    // The game is stopped before the players are forgotten. The test's players are locals
    // destroyed at the end of the test, and the controller must not keep them.
    core.StopGame();
    core.controller.ClearPlayers();
}

// Drains until `done` holds or the time is up.
template <typename Done>
bool DrainUntil(CRoomCore& core, Done done, std::chrono::milliseconds limit = 20s)
{
    // Polls every 5 ms. One last drain after the limit means an event queued at the very end is
    // still seen; the result is whatever `done` says then.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        core.DrainEvents();
        if (done())
            return true;
        std::this_thread::sleep_for(5ms);
    }
    core.DrainEvents();
    return done();
}

TEST(RoomPlay, HumanAgainstHumanMirrorsEveryClickAtTheNextDrain)
{
    PlayRoom room;
    room.dialogs.setup = GameOf(Human(L"甲"), Human(L"乙"), 9);
    // Non-play edit and selection modes are set first, to show that StartPlay resets them.
    room.core.editMode = EditAddBlack;
    room.board.selectionMode = 1;
    room.core.StartPlay();
    ASSERT_EQ(room.core.roomMode, RoomModePlaying);
    EXPECT_EQ(room.core.editMode, EditAlternateMoves);
    EXPECT_EQ(room.board.selectionMode, 0);
    EXPECT_EQ(room.view.timers.back(), std::make_pair(kEventDrainTimer, kEventDrainPeriodMs));
    // The first drain handles the NewGame event, which builds the empty 9×9 root.
    room.core.DrainEvents();
    ASSERT_NE(room.core.GetCurrentNode(), nullptr);
    EXPECT_EQ(room.core.record.Info.BoardWidth, 9);

    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        const int before = room.core.record.Nodes.Count();
        const int side = room.core.GetSideToMove();
        const int point = PlayLegalClick(room.core, random);
        ASSERT_GE(point, 0);
        // Not shown before the drain; a second click of the same side is refused meanwhile.
        EXPECT_EQ(room.core.record.Nodes.Count(), before);
        // After an accepted click the controller is on the other side, so any move for the same
        // side is refused, whichever point is used.
        EXPECT_FALSE(room.core.controller.OnMove(CMove(side, point == 0 ? 1 : 0)));
        room.core.DrainEvents();
        ASSERT_EQ(room.core.record.Nodes.Count(), before + 1);
        EXPECT_EQ(room.core.GetCurrentNode()->Move.pos, point);
        EXPECT_EQ(room.core.GetCurrentNode()->Move.colour, side);
        EXPECT_TRUE(room.core.IsModified());
    }
    // After 20 clicks and drains, the room's main line and the controller's hold the same moves.
    EXPECT_TRUE(
        SameMoves(MainLineMoves(room.core.record.Nodes), MainLineMoves(room.core.controller.GetRecord().Nodes)));
    EXPECT_EQ(MainLineMoves(room.core.record.Nodes).size(), 20u);
    room.core.StopGame();
}

// An engine that is still thinking.
class ThinkingEngine : public CGamePlayer {
public:
    void NewGame(const RuleSettings&) override {}
    void Stop() override {}
    void PlayMove(const CMove&) override {}
    void SetPosition(const CBoard&, int) override {}
    // Requests are counted and never answered, so the game stays on White's turn.
    void RequestMove() override { ++requests; }
    std::atomic<int> requests{0};
};

TEST(RoomPlay, AClickWhileTheEngineIsToMoveIsRefused)
{
    PlayRoom room;
    ThinkingEngine engine;
    GameSetup setup;
    setup.blackType = 2;
    setup.whiteType = 1;
    setup.rules.boardSize = 9;
    // The dialog is bypassed: the room's own blackHuman plays type 2 (human) and the
    // never-answering engine plays White.
    room.core.controller.Start(setup, &room.core.blackHuman, &engine);
    room.core.controller.AddObserver(&room.core.observer);
    room.core.roomMode = RoomModePlaying;
    room.core.controller.NewGame();
    room.core.DrainEvents();
    ASSERT_TRUE(room.core.OnPlayClick(30));
    // Before the drain the room still shows Black to move; the controller refuses all the same.
    EXPECT_FALSE(room.core.OnPlayClick(31));
    room.core.DrainEvents();
    EXPECT_EQ(room.core.GetSideToMove(), 2);
    EXPECT_FALSE(room.core.OnPlayClick(31));
    // Exactly one request reaches the engine, after Black's move. The count of 2 nodes is the root
    // plus that move.
    EXPECT_EQ(engine.requests, 1);
    EXPECT_EQ(MainLineMoves(room.core.controller.GetRecord().Nodes).size(), 1u);
    EXPECT_EQ(room.core.record.Nodes.Count(), 2);
    EndScripted(room.core);
}

TEST(RoomPlay, CancelledSetupChangesNothing)
{
    PlayRoom room;
    room.dialogs.setupOk = false;
    room.core.editMode = EditAddWhite;
    room.core.StartPlay();
    // A cancelled setup starts no timer and leaves both modes alone.
    EXPECT_EQ(room.core.roomMode, RoomModeFreeStudy);
    EXPECT_EQ(room.core.editMode, EditAddWhite);
    EXPECT_TRUE(room.view.timers.empty());
}

TEST(RoomPlay, FourHandicapStonesMakeTheRootAndWhiteMovesFirst)
{
    PlayRoom room;
    // On 19×19 the four handicap stones are expected at (3,3), (15,3), (3,15) and (15,15). The
    // single node is the setup root, because StartPlayRecord makes no empty root when there is a
    // handicap.
    room.dialogs.setup = GameOf(Human(L"B"), Human(L"W"), 19, 4);
    room.core.StartPlay();
    room.core.DrainEvents();
    CGameNode* root = room.core.record.Nodes.GetRoot();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(room.core.record.Nodes.Count(), 1);
    std::vector<int> expected;
    for (auto [x, y] : {std::pair{3, 3}, {15, 3}, {3, 15}, {15, 15}})
        expected.push_back(root->Position.XYToPos(x, y));
    std::vector<int> black;
    root->Position.GetPoints(1, black);
    std::sort(black.begin(), black.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(black, expected);
    EXPECT_EQ(root->AddBlack.size(), 4u);
    // With a handicap, White moves first.
    EXPECT_EQ(room.core.GetSideToMove(), 2);

    ASSERT_TRUE(room.core.OnPlayClick(root->Position.XYToPos(9, 9)));
    room.core.DrainEvents();
    const CGameNode* first = room.core.GetCurrentNode();
    ASSERT_NE(first, nullptr);
    // The first move hangs directly under the handicap root.
    EXPECT_EQ(first->ParentId, root->Id);
    EXPECT_EQ(first->Move.colour, 2);
    room.core.StopGame();
}

class ScriptedPlayer;
// Each player thread records which player it runs. Stop called from inside that player's own Loop
// (a pass that ends the game) must not join its own thread, which std::thread refuses.
thread_local const ScriptedPlayer* tRunning = nullptr;

// A player on a thread of its own, as an engine is: asked to move, it plays the next legal point.
class ScriptedPlayer : public CGamePlayer {
public:
    // A fixed seed gives each player a repeatable point order.
    ScriptedPlayer(CPlayController& controller, unsigned seed) : controller_(controller), random_(seed) {}
    // The destructor stops and joins, so no thread outlives the player.
    ~ScriptedPlayer() override { Stop(); }
    void NewGame(const RuleSettings&) override {}
    void PlayMove(const CMove&) override {}
    void SetPosition(const CBoard&, int) override {}
    // stop_ is set and counted under the mutex, and the notify wakes a Loop that is waiting.
    // joinMutex_ makes two Stop calls at the same moment, from the room and from the other
    // player's pass, join one at a time.
    void Stop() override
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            ++stops;
        }
        wake_.notify_all();
        // Its own thread (a pass ends the game there) is joined later; the room and the other
        // player's pass may stop it at once, and one of them joins.
        if (tRunning == this)
            return;
        std::lock_guard join(joinMutex_);
        if (thread_.joinable())
            thread_.join();
    }
    // Ends any running loop, clears both flags and starts a fresh thread. This is the only place a
    // thread starts, so one player can serve several games in a row.
    void SetColour(int c) override
    {
        Stop();
        std::lock_guard join(joinMutex_);
        if (thread_.joinable())
            thread_.join();
        colour = c;
        {
            std::lock_guard lock(mutex_);
            stop_ = false;
            asked_ = false;
        }
        thread_ = std::thread([this] { Loop(); });
    }
    // The flag is set under the mutex before the notify, and Loop's wait checks the flag, so a
    // request made before Loop waits is not lost.
    void RequestMove() override
    {
        {
            std::lock_guard lock(mutex_);
            asked_ = true;
        }
        wake_.notify_all();
    }
    // played counts accepted moves, limit is the move count at which the player starts passing,
    // and stops counts Stop calls.
    std::atomic<int> played{0};
    std::atomic<int> limit{1000000};
    std::atomic<int> stops{0};

private:
    void Loop()
    {
        tRunning = this;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                // A stop wins over a pending request.
                wake_.wait(lock, [this] { return asked_ || stop_; });
                if (stop_)
                    return;
                asked_ = false;
            }
            if (played >= limit) {
                // Once limit is reached every request is answered with a pass (-1); a limit of 0
                // passes at once.
                controller_.OnMove(CMove(colour, -1));
                continue;
            }
            CGameNode last;
            if (!controller_.GetLastNode(last))
                continue;
            const int n = last.Position.PointCount();
            // The scan starts at a random point and wraps, so each point is tried once: with 361
            // points and start 200, it tries 200 to 360 and then 0 to 199.
            const int start = static_cast<int>(random_() % static_cast<unsigned>(n));
            bool moved = false;
            for (int i = 0; i < n && !moved; ++i) {
                const int p = (start + i) % n;
                moved = last.Position.GetPoint(p) == 0 && controller_.OnMove(CMove(colour, p)) == 1;
            }
            if (moved)
                ++played;
            else
                controller_.OnMove(CMove(colour, -1));
        }
    }
    CPlayController& controller_;
    std::mt19937 random_;
    std::mutex mutex_;
    std::mutex joinMutex_;
    std::condition_variable wake_;
    bool asked_ = false;
    bool stop_ = false;
    std::thread thread_;
};

// Both sides are type 1, so clicks are refused. The timer is started by hand as StartPlay would,
// and the observer is added before NewGame.
void StartScripted(CRoomCore& core, ScriptedPlayer& black, ScriptedPlayer& white, int size)
{
    GameSetup setup;
    setup.blackType = 1;
    setup.whiteType = 1;
    setup.rules.boardSize = size;
    core.view.StartRoomTimer(kEventDrainTimer, kEventDrainPeriodMs);
    core.controller.Start(setup, &black, &white);
    core.controller.AddObserver(&core.observer);
    core.roomMode = RoomModePlaying;
    core.controller.NewGame();
}

TEST(RoomPlay, PlayerThreadsDriveAThousandMovesWhileTheRoomDrains)
{
    PlayRoom room;
    ScriptedPlayer black(room.core.controller, 1);
    ScriptedPlayer white(room.core.controller, 2);
    // Random games end when a side has no legal point left: as many games as make 1,000 moves.
    int total = 0;
    // Games run until 1000 moves are reached, with at most 10 games.
    for (int game = 0; total < 1000 && game < 10; ++game) {
        // The view's counters are reset so each game is checked on its own.
        room.view.gameOvers = 0;
        room.view.gameOverReasons.clear();
        room.view.stopped.clear();
        StartScripted(room.core, black, white, 19);
        // Every drain also reads the title, which asks the controller under its mutex.
        ASSERT_TRUE(DrainUntil(
            room.core, [&] { return room.view.gameOvers > 0; }, 120s));
        const std::vector<CMove> roomMoves = MainLineMoves(room.core.record.Nodes);
        EXPECT_TRUE(SameMoves(roomMoves, MainLineMoves(room.core.controller.GetRecord().Nodes))) << "game " << game;
        EXPECT_EQ(room.view.gameOvers, 1);
        // One game-over box per game, with an empty reason because no failure text was produced.
        EXPECT_EQ(room.view.gameOverReasons, std::vector<std::wstring>{std::wstring()});
        EXPECT_EQ(room.host.lastTitle.rfind(HelperStrings().Get(4), 0), 0u) << "the title after the game";
        // Game over leaves the drain timer running; only StopGame stops it.
        EXPECT_TRUE(room.view.stopped.empty()) << "timer 2 runs until the game is stopped";
        room.core.StopGame();
        EXPECT_EQ(room.view.stopped, std::vector<int>{kEventDrainTimer});
        total += static_cast<int>(roomMoves.size());
    }
    EXPECT_GE(total, 1000);
    // Each move accepted by a player thread reached the room exactly once.
    EXPECT_EQ(black.played + white.played, total) << "no move lost or doubled";
    EndScripted(room.core);
}

TEST(RoomPlay, RoomClosedWhilePlayersQueueEndsCleanlyInEveryMode)
{
    // Destroy has to stop the players in each of these modes, not only while playing.
    for (int mode : {RoomModePlaying, RoomModeLibraryList, RoomModeFreeStudy}) {
        auto room = std::make_unique<PlayRoom>();
        ScriptedPlayer black(room->core.controller, 3);
        ScriptedPlayer white(room->core.controller, 4);
        StartScripted(room->core, black, white, 19);
        std::this_thread::sleep_for(20ms);
        room->core.roomMode = mode;
        const int stopsBefore = black.stops;
        room->core.Destroy();
        EXPECT_GT(black.stops, stopsBefore) << mode;
        const int played = black.played + white.played;
        std::this_thread::sleep_for(20ms);
        // The count of played moves stays the same 20 ms later, so no thread is still moving.
        EXPECT_EQ(black.played + white.played, played) << "no player runs after the room closed, mode " << mode;
        // The controller forgets the players before the room is freed; the players themselves are
        // destroyed after it, at the end of the loop body.
        room->core.controller.ClearPlayers();
        room.reset();
    }
}

TEST(RoomPlay, EventsQueuedDuringTheDrainWaitForTheNextOne)
{
    PlayRoom room;
    ScriptedPlayer black(room.core.controller, 5);
    ScriptedPlayer white(room.core.controller, 6);
    white.limit = 0; // White passes at once
    StartScripted(room.core, black, white, 9);
    ASSERT_TRUE(DrainUntil(room.core, [&] { return room.view.gameOvers > 0; }));
    EXPECT_EQ(room.view.gameOvers, 1);
    // Black's single move is followed by White's pass.
    EXPECT_EQ(MainLineMoves(room.core.record.Nodes).size(), 1u);
    // A further drain finds no second game-over event.
    room.core.DrainEvents();
    EXPECT_EQ(room.view.gameOvers, 1) << "one pass, one box";
    EndScripted(room.core);
}

TEST(RoomPlay, SetupNodeIsRefusedBelowAMoveOrWhileTrying)
{
    PlayRoom room;
    CBoard position(9, 9);
    position.SetPoint(10, 1);
    room.core.record.Clear();
    // After the clear there is no current node, so the setup node becomes the root.
    room.core.GotoNode(0);
    ASSERT_EQ(room.core.AddSetupNode(position, 2), 1);
    const CGameNode* root = room.core.GetCurrentNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->AddBlack, std::vector<int>{10});
    EXPECT_EQ(root->NextSide, 2);
    room.core.trying = 1;
    // Refused while trying, whatever the position.
    EXPECT_EQ(room.core.AddSetupNode(position, 1), 0);
    room.core.trying = 0;
    // Accepted as a child of the root.
    ASSERT_EQ(room.core.AddSetupNode(position, 1), 1);
    room.core.GotoNode(root->Id);
    EXPECT_EQ(room.core.AddSetupNode(position, 1), 0) << "the root has a child now";
}

TEST(RoomPlay, RulesDialogSetsTheControllerAndWritesTheDefaultRules)
{
    test_support::TempFolder folder("room-rules");
    platform::OverrideProgramFolder((folder.Path() / "bin").string() + "/");
    // EditRules changes the global defaults, so they are restored at the end.
    const RuleSettings saved = theRuleSettings;
    struct Case {
        int ruleIndex;
        double komi;
        const char* expected;
    };
    // The expected strings are matched as substrings of the written file.
    const Case cases[] = {
        {0, 7.5, "RULETYPE=1\r\nKOMI=7.50"},
        {1, 6.5, "RULETYPE=2\r\nKOMI=6.5"},
        {2, 6.5, "RULETYPE=3\r\nKOMI=6.5"},
    };
    test_support::CommaLocale comma;
    // The same text, with a point as the decimal separator, is expected under a comma locale. That
    // pass is skipped when no such locale is available.
    for (bool withComma : {false, true}) {
        if (withComma && !comma.Active())
            continue;
        for (const Case& c : cases) {
            std::filesystem::remove_all(folder.Path() / "custom");
            PlayRoom room;
            // The third field is the save-as-default box.
            room.dialogs.rules = {c.ruleIndex, c.komi, 1};
            room.core.EditRules();
            EXPECT_EQ(room.core.controller.GetSetup().rules.ruleType, c.ruleIndex + 1);
            EXPECT_EQ(room.core.controller.GetSetup().rules.komi, c.komi);
            const auto text = platform::ReadWholeFile(folder / "custom/rule.ini", 4096);
            ASSERT_TRUE(text.has_value()) << c.ruleIndex;
            EXPECT_NE(text->find(c.expected), std::string::npos) << *text;
            EXPECT_EQ(theRuleSettings.ruleType, c.ruleIndex + 1);
        }
    }
    // Without the box nothing is written; a cancelled dialog changes nothing.
    std::filesystem::remove_all(folder.Path() / "custom");
    PlayRoom room;
    // Without the box the controller's komi changes but no custom folder appears.
    room.dialogs.rules = {1, 0.5, 0};
    room.core.EditRules();
    EXPECT_EQ(room.core.controller.GetSetup().rules.komi, 0.5);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "custom"));
    room.dialogs.rulesOk = false;
    room.dialogs.rules = {0, 9.5, 1};
    room.core.EditRules();
    // The cancelled dialog was shown the rule type set by the previous call (2, index 1), and the
    // komi stays at 0.5.
    EXPECT_EQ(room.dialogs.shownRules.ruleIndex, 1);
    EXPECT_EQ(room.core.controller.GetSetup().rules.komi, 0.5);
    theRuleSettings = saved;
    platform::OverrideProgramFolder("");
}

// Against the installed GNU Go: the human's clicks are legal points chosen here.
class RoomGnuGo : public testing::Test {
protected:
    void SetUp() override
    {
        gnugo = test_support::GnuGoPath();
        if (gnugo.empty())
            GTEST_SKIP() << "GNU Go is not installed";
    }
    std::string gnugo;
};

TEST_F(RoomGnuGo, TenEngineMovesLeaveBothRecordsEqualAndStopLeavesNoChild)
{
    PlayRoom room;
    // A human plays Black against GNU Go as White on 9×9.
    room.dialogs.setup = GameOf(Human(L"人"), Engine(gnugo), 9);
    room.core.StartPlay();
    std::mt19937 random(11);
    auto whiteMoves = [&] {
        int n = 0;
        for (const CMove& move : MainLineMoves(room.core.record.Nodes))
            n += move.colour == 2;
        return n;
    };
    while (whiteMoves() < 10 && room.core.controller.IsPlaying()) {
        // Waits until both the room and the controller have the human to move before clicking.
        ASSERT_TRUE(DrainUntil(room.core, [&] {
            return !room.core.controller.IsPlaying() ||
                   (room.core.GetSideToMove() == 1 && room.core.controller.GetMover() == &room.core.blackHuman);
        }));
        if (!room.core.controller.IsPlaying())
            break;
        ASSERT_GE(PlayLegalClick(room.core, random), 0);
    }
    // A final drain brings the engine's last move into the room.
    DrainUntil(
        room.core, [&] { return room.core.GetSideToMove() == 1; }, 5s);
    EXPECT_GE(whiteMoves(), 10);
    EXPECT_TRUE(
        SameMoves(MainLineMoves(room.core.record.Nodes), MainLineMoves(room.core.controller.GetRecord().Nodes)));
    EXPECT_EQ(room.core.record.Nodes.GetRoot()->Position.width, 9);
    room.core.StopGame();
    // Stopping leaves no GNU Go child process behind.
    EXPECT_TRUE(GnuGoChildren().empty());
}

TEST_F(RoomGnuGo, ClosingTheRoomInAnyModeLeavesNoEngine)
{
    for (int mode : {RoomModePlaying, RoomModeFreeStudy}) {
        auto room = std::make_unique<PlayRoom>();
        room->dialogs.setup = GameOf(Engine(gnugo), Engine(gnugo), 9);
        room->core.StartPlay();
        // Three nodes means the root plus one move from each engine, so both processes are
        // running.
        ASSERT_TRUE(DrainUntil(room->core, [&] { return room->core.record.Nodes.Count() >= 3; }));
        room->core.roomMode = mode;
        room->core.Destroy();
        room.reset();
        EXPECT_TRUE(GnuGoChildren().empty()) << mode;
    }
}

TEST_F(RoomGnuGo, AFailedEngineEndsTheGameWithOneBoxThatSaysWhy)
{
    // A missing engine on either side: the box comes before anyone has moved.
    for (bool engineIsBlack : {true, false}) {
        PlayRoom room;
        const PlayerPanelValues missing = Engine("/nonexistent/gnugo");
        room.dialogs.setup = engineIsBlack ? GameOf(missing, Human(L"W"), 9) : GameOf(Human(L"B"), missing, 9);
        room.core.StartPlay();
        ASSERT_TRUE(DrainUntil(room.core, [&] { return room.view.gameOvers > 0; })) << engineIsBlack;
        DrainUntil(
            room.core, [] { return false; }, 200ms);
        EXPECT_EQ(room.view.gameOvers, 1);
        // The box text includes "Unable to start", and no move was ever played.
        EXPECT_NE(room.view.gameOverReasons.front().find(L"Unable to start"), std::wstring::npos);
        EXPECT_FALSE(room.core.controller.IsPlaying());
        EXPECT_TRUE(MainLineMoves(room.core.controller.GetRecord().Nodes).empty());
        room.core.StopGame();
    }
    {
        // Killed while it is to move: the box comes within 2 s of the move it owes.
        PlayRoom room;
        // A level-10 engine plays White against a 9-stone handicap, so the engine is to move
        // first.
        room.dialogs.setup = GameOf(Human(L"B"), Engine(gnugo, 10), 19, 9);
        room.core.StartPlay();
        ASSERT_TRUE(DrainUntil(
            room.core, [&] { return GnuGoChildren().size() == 1; }, 10s));
        ASSERT_EQ(::kill(GnuGoChildren().front(), SIGKILL), 0);
        std::mt19937 random(3);
        if (!DrainUntil(
                room.core, [&] { return room.view.gameOvers > 0; }, 2s)) {
            // It had answered before it died: it fails at the next move it owes.
            ASSERT_TRUE(DrainUntil(
                room.core, [&] { return room.core.GetSideToMove() == 1; }, 2s));
            ASSERT_GE(PlayLegalClick(room.core, random), 0);
            ASSERT_TRUE(DrainUntil(
                room.core, [&] { return room.view.gameOvers > 0; }, 2s));
        }
        // A further 200 ms of drains must not bring a second box.
        DrainUntil(
            room.core, [] { return false; }, 200ms);
        EXPECT_EQ(room.view.gameOvers, 1);
        EXPECT_FALSE(room.view.gameOverReasons.front().empty());
        room.core.StopGame();
    }
}

// The program's whole-board library as staging builds it: 30 games open at pd, 10 at the centre.
class RoomBook : public RoomGnuGo {
protected:
    void SetUp() override
    {
        RoomGnuGo::SetUp();
        if (IsSkipped())
            return;
        CPositionLibraryBuilder builder;
        int id = 1;
        // The games are written as SGF text with 19×19 point letters.
        for (const auto& [moves, count] : {std::pair{";B[pd];W[qf]", 30}, std::pair{";B[jj];W[dd]", 10}}) {
            CGameRecord record;
            ASSERT_TRUE(LoadSgfGameRecord(folder.Put("game.sgf", std::string("(;GM[1]SZ[19]") + moves + ")"), record));
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(builder.AddGame(id++, record), 1);
        }
        ASSERT_EQ(builder.WriteLibraries(folder.Path()), 1);
        // The library files are opened into the global stores that CLibraryOpeningBook reads.
        ASSERT_EQ(theGfpStore.Open(folder / "GFP.dat", 0), 1);
        ASSERT_EQ(theGfpStatStore.Open(folder / "GFPStat.dat", 0), 1);
    }
    void TearDown() override
    {
        // The global stores are closed so that later tests do not see this library.
        theGfpStore.Close();
        theGfpStatStore.Close();
    }
    // The first move the room shows.
    int FirstMove(PlayRoom& room)
    {
        room.core.StartPlay();
        EXPECT_TRUE(DrainUntil(room.core, [&] { return room.core.record.Nodes.Count() >= 2; }));
        const CGameNode* node = room.core.GetCurrentNode();
        room.core.StopGame();
        // Returns -1 when no node or no valid move is shown.
        return node && node->Move.IsValid() ? node->Move.pos : -1;
    }
    TestFolder folder;
};

TEST_F(RoomBook, AnEngineWithTheBookFlagOpensFromTheLibrary)
{
    std::set<int> listed;
    for (const char* letters : {"pd", "jj"}) {
        // SGF letters become a point as x + 19·y: pd gives 15 + 3·19 = 72, and jj gives 9 + 9·19 =
        // 180.
        const int point = (letters[0] - 'a') + (letters[1] - 'a') * 19;
        // The eight symmetry types from -1 to 6 list every transformed copy of both openings, and
        // the first move must be one of them.
        for (int type = -1; type < 7; ++type) {
            CSymmetry symmetry(19, 19);
            symmetry.SetType(type);
            listed.insert(symmetry.TransformPos(point));
        }
    }
    for (int i = 0; i < 3; ++i) {
        PlayRoom room;
        room.dialogs.setup = GameOf(Engine(gnugo, 1, 1), Human(L"W"), 19);
        EXPECT_EQ(listed.count(FirstMove(room)), 1u);
        // The room keeps the book it made for Black.
        EXPECT_NE(room.core.blackBook, nullptr);
    }
}

TEST_F(RoomBook, AnEngineWithoutTheFlagAsksGnuGo)
{
    TestFolder engine;
    // The script logs each line it reads, answers reg_genmove with Q16 and acknowledges everything
    // else, so the move must come from asking the engine.
    const std::string path = engine.Put("gnugo", "#!/bin/sh\n"
                                                 "dir=$(dirname \"$0\")\n"
                                                 "while IFS= read -r line; do\n"
                                                 "  printf '%s\\n' \"$line\" >> \"$dir/stdin.log\"\n"
                                                 "  case \"$line\" in\n"
                                                 "    reg_genmove*) printf '= Q16\\n\\n' ;;\n"
                                                 "    quit*) printf '= \\n\\n'; exit 0 ;;\n"
                                                 "    *) printf '= \\n\\n' ;;\n"
                                                 "  esac\n"
                                                 "done\n");
    ::chmod(path.c_str(), 0755);
    PlayRoom room;
    room.dialogs.setup = GameOf(Engine(path, 1, 0), Human(L"W"), 19);
    EXPECT_GE(FirstMove(room), 0);
    EXPECT_EQ(room.core.blackBook, nullptr);
    // The log shows that Black's move was asked for with reg_genmove b, and no book was made.
    EXPECT_NE(engine.Get("stdin.log").find("reg_genmove b"), std::string::npos) << engine.Get("stdin.log");
}

} // namespace
