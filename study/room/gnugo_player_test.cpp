/*
 * Tests CGnuGoPlayer against FakeEngine, a shell script in a TestFolder that logs its input,
 * answers every line with "= " and runs genmove.sh for reg_genmove, and, where it is installed,
 * against the real program. Table wires players and an Observer into a CPlayController so that
 * whole games can run. IdlePlayer and PromptPlayer play the human side: one never moves, the other
 * answers at once from the asking thread. FixtureBook returns preset continuations and records
 * what it was asked. Referee drives a separate GNU Go to check a finished game.
 */
#include "study/room/gnugo_player.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/child_process.h"
#include "study/data/base/test_folder.h"
#include "study/data/record/sgf_game_record.h"
#include "study/data/record/sgf_text_tree.h"
#include "tests/support/gtp_test_engine.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kGnuGo = "/usr/games/gnugo";

bool HaveGnuGo()
{
    // Tests that need the real engine skip when this path is not executable.
    return ::access(kGnuGo, X_OK) == 0;
}

// Polls every 5 ms; it returns true as soon as done() holds and false once the limit passes.
bool WaitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// A stand-in engine: prints banner.txt (kept beside it) when there is one, logs every line it
// reads, answers "= " to everything, and runs genmove.sh (kept beside it) for reg_genmove.
class FakeEngine {
public:
    explicit FakeEngine(const std::string& genmove = "printf '= D4\\n\\n'", const std::string& name = "gnugo")
    {
        // The script writes its pid, prints any banner, then answers line by line, and quit ends
        // it after a reply. Because of IFS= and read -r, the "\r" of each "\r\n" line is kept, so
        // stdin.log holds the lines' bytes as sent and "quit\r" still matches quit*.
        path = folder.Put(name, "#!/bin/sh\n"
                                "dir=$(dirname \"$0\")\n"
                                "echo $$ > \"$dir/pid\"\n"
                                "[ -f \"$dir/banner.txt\" ] && cat \"$dir/banner.txt\"\n"
                                "while IFS= read -r line; do\n"
                                "  printf '%s\\n' \"$line\" >> \"$dir/stdin.log\"\n"
                                "  case \"$line\" in\n"
                                "    reg_genmove*) . \"$dir/genmove.sh\" ;;\n"
                                "    quit*) printf '= \\n\\n'; exit 0 ;;\n"
                                "    *) printf '= \\n\\n' ;;\n"
                                "  esac\n"
                                "done\n");
        ::chmod(path.c_str(), 0755);
        // genmove.sh is sourced by the loop, so it sees $dir, and $$ is the engine's own pid; that
        // is why "kill -9 $$" ends the engine.
        SetGenmove(genmove);
    }
    // The file may be replaced between requests, because each reg_genmove reads it anew.
    void SetGenmove(const std::string& script) { folder.Put("genmove.sh", script + "\n"); }
    void SetBanner(const std::string& text) { folder.Put("banner.txt", text); }
    std::string Log() const { return folder.Get("stdin.log"); }
    bool Logged(const std::string& text) const { return Log().find(text) != std::string::npos; }
    const std::string& Folder() const { return folder.Path(); }

    std::string path;

private:
    TestFolder folder;
};

// A human at the board who never moves by itself.
class IdlePlayer : public CGamePlayer {
public:
    void NewGame(const RuleSettings&) override {}
    // The stop count shows that the controller also stopped the human side.
    void Stop() override { ++stops; }
    void PlayMove(const CMove&) override {}
    void SetPosition(const CBoard&, int) override {}
    void RequestMove() override { ++requests; }

    std::atomic<int> stops{0};
    std::atomic<int> requests{0};
};

// The room's part: counts game-over notices; can hold an engine move inside OnMove.
class Observer : public CGameObserver {
public:
    void NewGame(const RuleSettings&) override {}
    void Stop() override
    {
        std::lock_guard lock(mutex);
        ++stops;
        changed.notify_all();
    }
    void PlayMove(const CMove&) override
    {
        // Only calls from a thread other than the test's, which are the engine's moves from its
        // worker, are held for 200 ms. This keeps the worker inside OnMove while the test acts.
        if (holdEngineMoves && std::this_thread::get_id() != testThread) {
            {
                std::lock_guard lock(mutex);
                inside = true;
                changed.notify_all();
            }
            std::this_thread::sleep_for(200ms);
        }
    }
    void SetPosition(const CBoard&, int) override {}

    bool WaitForStop(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [this] { return stops > 0; });
    }
    bool WaitInside(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, limit, [this] { return inside; });
    }

    std::mutex mutex;
    std::condition_variable changed;
    int stops = 0;
    bool inside = false;
    std::atomic<bool> holdEngineMoves{false};
    // Recorded when the Observer is built, which happens on the test thread.
    std::thread::id testThread = std::this_thread::get_id();
};

// A game of the controller with the given players; the observer is registered.
struct Table {
    Table() { observer.SetController(&controller); }

    int Start(CGamePlayer& black, CGamePlayer& white, int size, double komi = 6.5)
    {
        black.SetController(&controller);
        white.SetController(&controller);
        setup.rules.boardSize = size;
        setup.rules.komi = komi;
        // A refused start returns 0 before the observer is added or a game is begun.
        if (controller.Start(setup, &black, &white) == 0)
            return 0;
        controller.AddObserver(&observer);
        return controller.NewGame();
    }

    GameSetup setup;
    Observer observer;
    CPlayController controller;
};

int Pos(int size, int x, int y)
{
    return CBoardSize(size, size).XYToPos(x, y);
}

TEST(GnuGoPlayer, TheEngineReceivesTheGtpLinesByteForByte)
{
    FakeEngine fake;
    CGnuGoPlayer player;
    player.settings.enginePath = fake.path;
    // SetColour starts the engine, which first receives level and then boardsize.
    player.SetColour(1);
    ASSERT_EQ(player.IsEngineRunning(), 1);
    player.PlayMove(CMove(1, Pos(19, 3, 3)));
    player.PlayMove(CMove(2, Pos(19, 8, 0)));
    CBoard handicap(19, 19);
    handicap.SetPoint(Pos(19, 15, 15), 1);
    handicap.SetPoint(Pos(19, 3, 3), 1);
    handicap.SetPoint(Pos(19, 9, 9), 2); // white stones are not sent
    player.SetPosition(handicap, 2);
    CBoard empty(19, 19);
    player.SetPosition(empty, 1); // no black stones: nothing is sent
    player.Stop();
    EXPECT_EQ(player.IsEngineRunning(), 0);
    // Worked example on 19 x 19: (3,3) is D16 and (8,0) is J19, because GTP rows count up from the
    // bottom and the letters skip I. Handicap stones go in point order, so D16 comes before
    // (15,15), which is Q4.
    EXPECT_EQ(fake.Log(), "level 10\r\n"
                          "boardsize 19\r\n"
                          "play b D16\r\n"
                          "play w J19\r\n"
                          "set_free_handicap D16 Q4 \r\n"
                          "quit\r\n");
    EXPECT_EQ(player.GetErrorText(), "");
}

TEST(GnuGoPlayer, TheReplyToRegGenmoveGivesTheMove)
{
    struct Case {
        const char* genmove; // what the engine prints
        int expected;        // a point, -1 a pass, or kMoveFailed
        const char* error;
    };
    // (15,3) is Q16 on 19 x 19.
    const int q16 = Pos(19, 15, 3);
    // The cases cover the vertex's spacing and letter case, text before a reply, a reply split
    // over chunks or holding a NUL, 300000 empty lines before a reply, vertices off the board
    // (Z99, A0, and I5, since GTP has no I), an over-long reply, empty and resign replies, a
    // refusal, and a killed engine.
    const Case cases[] = {
        {"printf '= Q16\\n\\n'", q16, ""},
        {"printf '=Q16\\n\\n'", q16, ""},
        {"printf 'thinking...\\nq16\\n\\n= Q16\\n\\n'", q16, ""}, // lines before a reply are skipped
        {"printf '= q16\\n\\n'", q16, ""},
        {"printf '= Q1'; sleep 0.2; printf '6\\n\\n'", q16, ""}, // one reply in two chunks
        {"printf '= PASS\\n\\n'", -1, ""},
        {"printf '= D\\0004\\n\\n'", Pos(19, 3, 15), ""}, // a NUL byte inside the reply
        {"head -c 300000 /dev/zero | tr '\\0' '\\n'; printf '= D4\\n\\n'", Pos(19, 3, 15), ""},
        {"printf '= Z99\\n\\n'", CGnuGoPlayer::kMoveFailed, "GNU Go answered with no point of the board: = Z99"},
        {"printf '= A0\\n\\n'", CGnuGoPlayer::kMoveFailed, "GNU Go answered with no point of the board: = A0"},
        {"printf '= I5\\n\\n'", CGnuGoPlayer::kMoveFailed, "GNU Go answered with no point of the board: = I5"},
        {"printf '= '; head -c 3000000 /dev/zero | tr '\\0' x; printf '\\n\\n'", CGnuGoPlayer::kMoveFailed,
         "GNU Go's reply is longer than 1 MiB"},
        {"printf '=\\n\\n'", CGnuGoPlayer::kMoveFailed, "="},
        {"printf '= resign\\n\\n'", CGnuGoPlayer::kMoveFailed, "= resign"},
        {"printf '? illegal move\\n\\n'", CGnuGoPlayer::kMoveFailed, "? illegal move"},
        {"kill -9 $$", CGnuGoPlayer::kMoveFailed, "GNU Go stopped"},
    };
    FakeEngine fake;
    // One FakeEngine serves every case; only genmove.sh changes. Each case gets a new player and
    // so a new engine process.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.genmove);
        fake.SetGenmove(c.genmove);
        CGnuGoPlayer player;
        player.settings.enginePath = fake.path;
        // Playing White, so the logged command is "reg_genmove w".
        player.SetColour(2);
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(player.GetMove(), c.expected);
        // Each case must finish under 2 s, so no failure may be found by the timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2s);
        EXPECT_EQ(player.GetErrorText(), c.error);
        EXPECT_TRUE(fake.Logged("reg_genmove w\r\n"));
    }
}

TEST(GnuGoPlayer, ABannerBeforeTheFirstReplyShiftsNoReply)
{
    FakeEngine fake("printf '= C3\\n\\n'");
    // The banner contains a blank line, which is also how a GTP reply ends. Both requests still
    // get C3, (2,16), so the banner did not take the place of a command's reply.
    fake.SetBanner("GNU Go 3.8 (fake)\n\nready\n");
    CGnuGoPlayer player;
    player.settings.enginePath = fake.path;
    player.SetColour(1);
    EXPECT_EQ(player.GetMove(), Pos(19, 2, 16));
    EXPECT_EQ(player.GetMove(), Pos(19, 2, 16));
    EXPECT_EQ(player.GetErrorText(), "");
}

TEST(GnuGoPlayer, ASilentEngineTimesOut)
{
    // ":" does nothing, so reg_genmove gets no reply at all.
    FakeEngine fake(":");
    CGnuGoPlayer player;
    player.settings.enginePath = fake.path;
    player.SetReplyTimeout(1000ms);
    player.SetColour(1);
    EXPECT_EQ(player.GetMove(), CGnuGoPlayer::kMoveFailed);
    EXPECT_EQ(player.GetErrorText(), "GNU Go did not answer within 1 s");
}

TEST(GnuGoPlayer, TheEngineIsFoundOnPathThenInUsrGames)
{
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    struct RestorePath {
        std::string value;
        // Restores PATH however the test ends, so later tests see the old value.
        ~RestorePath() { ::setenv("PATH", value.c_str(), 1); }
    } restore{savedPath};

    // This script is named gnugo, and its folder is put first on PATH.
    FakeEngine fake;
    ::setenv("PATH", (fake.Folder() + ":/bin:/usr/bin:/usr/games").c_str(), 1);
    {
        CGnuGoPlayer player; // the default path is "gnugo"
        player.SetColour(1);
        player.Stop();
    }
    // The log starting with "level 10" shows that the script found on PATH was the one run.
    EXPECT_EQ(fake.Log().rfind("level 10\r\n", 0), 0u);

    if (!HaveGnuGo())
        GTEST_SKIP() << kGnuGo << " is not installed";
    ::setenv("PATH", "/bin:/usr/bin", 1);
    // Although PATH lacks /usr/games, the lookup still finds the program there.
    EXPECT_EQ(platform::FindExecutable("gnugo"), kGnuGo);
    CGnuGoPlayer player;
    player.settings.level = 1;
    player.SetColour(1);
    EXPECT_EQ(player.IsEngineRunning(), 1);
    const int move = player.GetMove();
    // The points of 19 x 19 are 0 to 360; a pass (-1) or a failure fails this check.
    EXPECT_TRUE(move >= 0 && move < 361) << move;
    EXPECT_EQ(player.GetErrorText(), "");
}

TEST(GnuGoPlayer, FailuresEndTheGameWithAText)
{
    struct Case {
        const char* what;
        std::string enginePath;
        std::string genmove;
        int size;
        std::string error; // the start of the error text
    };
    // Every reg_genmove kills this engine, so Black's first move fails.
    FakeEngine killed("kill -9 $$");
    std::vector<Case> cases = {
        {"killed during its move", killed.path, "", 9, "GNU Go stopped"},
        {"missing program", "/nonexistent/gnugo", "", 9, "Unable to start /nonexistent/gnugo --mode gtp --quiet"},
    };
    // The real program refuses a 21 x 21 board. The refusal of boardsize is kept as the failure
    // and reported at the move request.
    if (HaveGnuGo())
        cases.push_back({"board too large", kGnuGo, "", 21, "? unacceptable size"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Table table;
        CGnuGoPlayer engine;
        engine.settings.enginePath = c.enginePath;
        IdlePlayer human;
        const auto started = std::chrono::steady_clock::now();
        // The engine is Black, so it is asked to move at once.
        ASSERT_EQ(table.Start(engine, human, c.size), 1);
        EXPECT_TRUE(table.observer.WaitForStop(2s));
        // Every failure, including the refused board size, ends the game quickly rather than by
        // the 120 s timeout.
        EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
        EXPECT_EQ(table.controller.GetState(), PlayEnded);
        EXPECT_EQ(engine.GetErrorText().rfind(c.error, 0), 0u) << engine.GetErrorText();
        // The engine is ended from the worker's own thread, so the test waits for it.
        EXPECT_TRUE(WaitUntil([&] { return engine.IsEngineRunning() == 0; }, 2s));
        EXPECT_TRUE(WaitUntil([&] { return human.stops.load() >= 1; }, 2s)); // after the observers
    }
}

TEST(GnuGoPlayer, AnEngineMoveTheControllerRefusesEndsTheGame)
{
    FakeEngine fake("printf '= A9\\n\\n'"); // (0,0) on 9 x 9, where Black has just played
    Table table;
    IdlePlayer human;
    CGnuGoPlayer engine;
    engine.settings.enginePath = fake.path;
    ASSERT_EQ(table.Start(human, engine, 9), 1);
    // Black's (0,0) is A9 on 9 x 9, so White's reply of A9 is refused.
    ASSERT_EQ(table.controller.OnMove(CMove(1, Pos(9, 0, 0))), 1);
    ASSERT_TRUE(table.observer.WaitForStop(2s));
    EXPECT_EQ(table.controller.GetState(), PlayEnded);
    EXPECT_EQ(engine.GetErrorText(), "GNU Go played an illegal move");
    // Only the root and Black's move are in the record.
    EXPECT_EQ(table.controller.GetRecord().Nodes.Count(), 2);
}

TEST(GnuGoPlayer, TheEnginesPassEndsTheGameFromItsOwnWorker)
{
    FakeEngine fake("printf '= PASS\\n\\n'");
    Table table;
    IdlePlayer human;
    auto engine = std::make_unique<CGnuGoPlayer>();
    engine->settings.enginePath = fake.path;
    ASSERT_EQ(table.Start(*engine, human, 9), 1);
    // The engine's pass ends the game with no error text.
    ASSERT_TRUE(table.observer.WaitForStop(2s));
    EXPECT_EQ(table.controller.GetState(), PlayEnded);
    EXPECT_EQ(engine->GetErrorText(), "");
    EXPECT_TRUE(WaitUntil([&] { return engine->IsEngineRunning() == 0; }, 2s));
    // The worker stopped itself; the next game joins it and starts cleanly.
    CGnuGoPlayer again;
    again.settings.enginePath = fake.path;
    fake.SetGenmove("printf '= E5\\n\\n'");
    ASSERT_EQ(table.Start(human, again, 9), 1);
    ASSERT_EQ(table.controller.OnMove(CMove(1, Pos(9, 0, 0))), 1);
    // Three nodes: the root, Black's (0,0), and the engine's E5.
    EXPECT_TRUE(WaitUntil([&] { return table.controller.GetRecord().Nodes.Count() == 3; }, 2s));
    table.controller.StopPlayers();
}

TEST(GnuGoPlayer, TheControllerCanBeRestartedWhileAnEngineMoveIsInsideOnMove)
{
    enum Action { Restart, Reset, StopPlayers };
    // Each action runs while the engine's first move is held inside the observer.
    for (Action action : {Restart, Reset, StopPlayers}) {
        SCOPED_TRACE(action);
        FakeEngine fake("printf '= D4\\n\\n'");
        Table table;
        IdlePlayer human;
        CGnuGoPlayer engine;
        engine.settings.enginePath = fake.path;
        table.observer.holdEngineMoves = true;
        ASSERT_EQ(table.Start(engine, human, 9), 1);
        // From here the worker is inside OnMove with the engine's D4.
        ASSERT_TRUE(table.observer.WaitInside(2s));
        IdlePlayer b2;
        IdlePlayer w2;
        switch (action) {
        case Restart: {
            table.observer.holdEngineMoves = false;
            ASSERT_EQ(table.Start(b2, w2, 9), 1);
            const CGameRecord record = table.controller.GetRecord();
            ASSERT_EQ(record.Nodes.Count(), 1);
            // The held D4, (3,5) on 9 x 9, is not on the new game's board, so the old move did not
            // reach it.
            EXPECT_EQ(record.Nodes.At(0)->Position.GetPoint(Pos(9, 3, 5)), 0);
            EXPECT_EQ(table.controller.GetMover(), &b2);
            break;
        }
        case Reset:
            table.controller.Reset();
            EXPECT_EQ(table.controller.GetState(), PlayIdle);
            EXPECT_EQ(table.controller.GetRecord().Nodes.Count(), 0);
            break;
        case StopPlayers:
            table.controller.StopPlayers();
            // StopPlayers has ended the engine by the time it returns.
            EXPECT_EQ(engine.IsEngineRunning(), 0);
            break;
        }
        // A move cut short by the controller counts as no engine failure.
        EXPECT_EQ(engine.GetErrorText(), "");
        EXPECT_EQ(engine.IsEngineRunning(), 0);
    }
}

// A human who answers at once, from the thread that asks: the engine is asked for its next move
// before its own OnMove has returned, as when a click lands right after the room shows its move.
class PromptPlayer : public CGamePlayer {
public:
    void NewGame(const RuleSettings&) override {}
    void Stop() override {}
    void PlayMove(const CMove&) override {}
    void SetPosition(const CBoard&, int) override {}
    void RequestMove() override
    {
        CGameNode last;
        // Gives no answer once limit answers are played or when there is no last node.
        if (played >= limit || !controller->GetLastNode(last))
            return;
        // Down the right-hand edge, away from the engine's stones on the left.
        const int size = last.Position.width;
        for (int y = 0; y < size; ++y) {
            // (size - 1, y) walks the right edge from the top and takes the first empty point.
            const int pos = Pos(size, size - 1, y);
            if (last.Position.GetPoint(pos) == 0) {
                ++played;
                // This runs inside RequestMove, on the engine's worker thread, while the engine's
                // own OnMove is still running.
                controller->OnMove(CMove(colour, pos));
                return;
            }
        }
    }
    int played = 0;
    int limit = 4;
};

TEST(GnuGoPlayer, ARequestThatArrivesWhileTheEnginesMoveIsInsideOnMoveIsKept)
{
    // The engine's moves go down the left-hand edge: A1, A2, ...
    FakeEngine fake("n=$(( $(cat \"$dir/n\" 2>/dev/null || echo 0) + 1 )); echo $n > \"$dir/n\"; "
                    "printf '= A%d\\n\\n' $n");
    Table table;
    PromptPlayer human;
    CGnuGoPlayer engine;
    engine.settings.enginePath = fake.path;
    ASSERT_EQ(table.Start(engine, human, 9), 1);
    // Five engine moves, four answers, and the human to move.
    EXPECT_TRUE(WaitUntil([&] { return table.controller.GetRecord().Nodes.Count() == 10; }, 5s))
        << table.controller.GetRecord().Nodes.Count() << " nodes";
    // Ten nodes are the root plus 9 moves. With limit 4 the human stops answering, so the game
    // stays in play with the human to move. A lost request would stall the game at fewer nodes.
    EXPECT_EQ(table.controller.GetMover(), &human);
    EXPECT_EQ(table.controller.GetState(), PlayPlaying);
    EXPECT_EQ(engine.GetErrorText(), "");
    table.controller.StopPlayers();
}

// The opening book in front of the engine, as a fixture.
class FixtureBook : public IOpeningBook {
public:
    // Returns the preset moves and symmetry type, and records the side and stone count it was
    // asked about.
    bool FindContinuations(const CBoard& position, int side, int& transformType,
                           std::vector<BookContinuation>& continuations) override
    {
        ++calls;
        lastSide = side;
        lastStones = 0;
        std::vector<int> stones;
        lastStones = position.GetStones(stones);
        transformType = type;
        continuations = moves;
        return found;
    }

    std::vector<BookContinuation> moves;
    int type = -1;
    bool found = true;
    std::atomic<int> calls{0};
    int lastSide = 0;
    int lastStones = 0;
};

TEST(GnuGoPlayer, TheBookPicksContinuationsByTheirGames)
{
    FixtureBook book;
    const int first = Pos(19, 15, 3);
    const int second = Pos(19, 16, 2);
    // With weights 10 and 30, first should be picked 30 / 40 = 75% of the time, about 7500 of
    // 10000.
    book.moves = {{second, 10}, {first, 30}};
    // This player is never started, so every move here comes from the book.
    CGnuGoPlayer player;
    player.settings.useBook = 1;
    player.SetOpeningBook(&book);
    int firstCount = 0;
    for (int i = 0; i < 10000; ++i) {
        const int move = player.GetMove();
        ASSERT_TRUE(move == first || move == second) << move;
        firstCount += move == first ? 1 : 0;
    }
    EXPECT_NEAR(firstCount, 7500, 300);

    // Stored under a symmetry (here a transposition and a mirror), the move comes back mapped.
    book.moves = {{Pos(19, 2, 5), 4}};
    // Type 4 maps (2,5) to (5,16): x and y swap to (5,2), then y is mirrored, 18 − 2 = 16.
    book.type = 4;
    EXPECT_EQ(player.GetMove(), Pos(19, 5, 16));
    book.type = -1;
    // Type -1 returns the move as stored.
    EXPECT_EQ(player.GetMove(), Pos(19, 2, 5));
}

TEST(GnuGoPlayer, TheBookIsLeftForTheEngineOffThe19x19BoardOrWhenItHasNothing)
{
    FakeEngine fake("printf '= D4\\n\\n'");
    FixtureBook book;
    book.moves = {{Pos(19, 3, 3), 5}};
    Table table;
    IdlePlayer human;
    CGnuGoPlayer engine;
    engine.settings.enginePath = fake.path;
    engine.settings.useBook = 1;
    engine.SetOpeningBook(&book);
    // On 13 x 13 the book is never asked.
    ASSERT_EQ(table.Start(engine, human, 13), 1);
    ASSERT_TRUE(WaitUntil([&] { return table.controller.GetRecord().Nodes.Count() == 2; }, 2s));
    EXPECT_EQ(book.calls.load(), 0);
    EXPECT_TRUE(fake.Logged("boardsize 13\r\nreg_genmove b\r\n"));
    CGameNode last;
    ASSERT_TRUE(table.controller.GetLastNode(last));
    // D4 on 13 x 13 is (3,9).
    EXPECT_EQ(last.Move.pos, Pos(13, 3, 9));

    // On 19 x 19 a book without the position, or with only a pass, leaves the move to the engine.
    IdlePlayer white;
    for (auto moves : {std::vector<BookContinuation>{}, std::vector<BookContinuation>{{-1, 9}}}) {
        book.moves = moves;
        book.calls = 0;
        // The same engine player starts again, now on 19 x 19.
        ASSERT_EQ(table.Start(engine, white, 19), 1);
        ASSERT_TRUE(WaitUntil([&] { return table.controller.GetRecord().Nodes.Count() == 2; }, 2s));
        EXPECT_EQ(book.calls.load(), 1);
        // Black, side 1, is the side the book was asked about.
        EXPECT_EQ(book.lastSide, 1);
        ASSERT_TRUE(table.controller.GetLastNode(last));
        // The engine's D4, which is (3,15) on 19 x 19.
        EXPECT_EQ(last.Move.pos, Pos(19, 3, 15));
    }
    table.controller.StopPlayers();
}

// GNU Go answering GTP commands one at a time, for checking a finished game: whole responses,
// "?not sent" or "?no answer" when none came.
class Referee {
public:
    bool Start() { return engine.Start(kGnuGo, {"--quiet"}); }
    std::string Ask(const std::string& command)
    {
        // A failed send or a missing response gives a text starting with "?", which no check
        // accepts.
        if (!engine.Send(command + "\n"))
            return "?not sent";
        return engine.NextResponse().value_or("?no answer");
    }

private:
    test_support::GtpTestEngine engine;
};

std::set<std::string> Words(const std::string& text)
{
    // Drops a leading "=" so that only the vertices become words; their order and spacing do not
    // matter.
    std::istringstream in(text.size() > 1 && text[0] == '=' ? text.substr(1) : text);
    std::set<std::string> words;
    for (std::string word; in >> word;)
        words.insert(word);
    return words;
}

TEST(GnuGoPlayer, GnuGoPlaysGnuGoOnNineByNineUntilThePass)
{
    if (!HaveGnuGo())
        GTEST_SKIP() << kGnuGo << " is not installed";
    Table table;
    CGnuGoPlayer black;
    CGnuGoPlayer white;
    for (CGnuGoPlayer* p : {&black, &white}) {
        p->settings.enginePath = kGnuGo;
        p->settings.level = 1;
    }
    ASSERT_EQ(table.Start(black, white, 9, 5.5), 1);
    // Both engines play at level 1, and the whole game gets a minute.
    ASSERT_TRUE(WaitUntil([&] { return table.controller.GetState() == PlayEnded; }, 60s));
    EXPECT_EQ(black.GetErrorText(), "");
    EXPECT_EQ(white.GetErrorText(), "");
    EXPECT_TRUE(WaitUntil([&] { return black.IsEngineRunning() == 0 && white.IsEngineRunning() == 0; }, 3s));

    // Every recorded move is legal on its parent's position.
    const CGameRecord record = table.controller.GetRecord();
    std::vector<CGameNode*> line;
    record.Nodes.GetMainLine(line);
    // GNU Go does not pass on an open 9 x 9 board: a real game was played.
    ASSERT_GE(line.size(), 20u);
    // Equal counts mean the record has no variations: every node lies on the main line.
    EXPECT_EQ(static_cast<int>(line.size()), record.Nodes.Count());
    Referee referee;
    ASSERT_TRUE(referee.Start());
    EXPECT_EQ(referee.Ask("boardsize 9"), "= ");
    EXPECT_EQ(referee.Ask("komi 5.5"), "= ");
    // Replays each move on its parent's board, checks the stored position, and plays the move on
    // the referee so that both boards stay in step.
    for (std::size_t i = 1; i < line.size(); ++i) {
        const CGameNode& node = *line[i];
        CBoard board = line[i - 1]->Position;
        std::vector<int> captured;
        ASSERT_TRUE(PlayMoveOnBoard(board, node.Move, captured)) << "move " << i;
        EXPECT_TRUE(board.Equals(node.Position)) << "move " << i;
        const std::string play =
            std::string("play ") + (node.Move.colour == 1 ? "b " : "w ") + GtpVertex(board, node.Move.pos);
        ASSERT_EQ(referee.Ask(play), "= ") << play;
    }
    // The referee's stones are the controller's last position, and so are those of a third GNU Go
    // that loads the record written as SGF; both count the same score with the setup's komi.
    TestFolder folder;
    const auto sgf = SgfTreeFromGameRecord(record);
    ASSERT_NE(sgf, nullptr);
    ASSERT_TRUE(CSgfFile().WriteTree(folder / "game.sgf", sgf.get()));
    Referee loader;
    ASSERT_TRUE(loader.Start());
    // Only the "= " start of the reply is checked.
    EXPECT_EQ(loader.Ask("loadsgf " + (folder / "game.sgf")).rfind("= ", 0), 0u);
    const CBoard& last = line.back()->Position;
    for (int colour : {1, 2}) {
        std::set<std::string> ours;
        std::vector<int> points;
        last.GetPoints(colour, points);
        for (int pos : points)
            ours.insert(GtpVertex(last, pos));
        const std::string list = std::string("list_stones ") + (colour == 1 ? "black" : "white");
        // Compares the stones as sets of vertices, so their order does not matter.
        EXPECT_EQ(Words(referee.Ask(list)), ours);
        EXPECT_EQ(Words(loader.Ask(list)), ours);
    }
    const std::string score = referee.Ask("final_score");
    EXPECT_EQ(score.rfind("= ", 0), 0u) << score;
    // The SGF copy must score exactly like the replayed game, which needs the record to carry the
    // komi.
    EXPECT_EQ(loader.Ask("final_score"), score);
}

} // namespace
