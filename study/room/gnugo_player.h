#pragma once
// GNU Go as one player of a room's game, over the Go Text Protocol, with the opening book in front.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "study/data/base/board_model.h"
#include "study/data/base/worker_thread.h"
#include "study/room/child_process.h"
#include "study/room/gtp_reply.h"
#include "study/room/opening_book.h"
#include "study/room/play_controller.h"

struct GnuGoSettings {
    std::string enginePath = "gnugo"; // a name without "/" is looked up on PATH, then in /usr/games
    int colour = 1;
    int level = 10;
    int useBook = 0;
    int spare = 0;
    int boardSize = 19; // replaced by the controller's board size at every start
};

class CGnuGoPlayer : public CGamePlayer {
public:
    // GetMove results besides a point and -1 (a pass).
    static constexpr int kMoveFailed = -2;  // the engine failed; GetErrorText tells how
    static constexpr int kMoveStopped = -3; // the player was stopped while waiting

    CGnuGoPlayer();
    ~CGnuGoPlayer() override;

    void NewGame(const RuleSettings& rules) override;
    // On any player's worker thread it asks the worker to end and ends the engine; the worker is
    // joined by the next Start, SetColour, Stop from another thread, or the destructor.
    void Stop() override;
    void PlayMove(const CMove& move) override;
    void SetPosition(const CBoard& board, int side) override;
    void SetColour(int colour) override;
    void RequestMove() override;

    void Start();
    int GetMove();

    // Why the engine failed in the last game ("GNU Go stopped", "GNU Go did not answer within
    // 120 s", the engine's own reply, ...); empty when it did not.
    std::string GetErrorText() const;
    int IsEngineRunning() const { return engine.IsRunning(); }
    // Not owned; null: no book.
    void SetOpeningBook(IOpeningBook* book) { openingBook = book; }
    void SetReplyTimeout(std::chrono::milliseconds timeout) { replyTimeout = timeout; }

    GnuGoSettings settings;

private:
    class Worker : public CWorkerThread {
    public:
        explicit Worker(CGnuGoPlayer& player) : player(player) {}
        ~Worker() override { Stop(300); }

    protected:
        int Run() override { return player.WorkerLoop(); }

    private:
        CGnuGoPlayer& player;
    };

    class Engine : public CChildProcess {
    public:
        explicit Engine(CGnuGoPlayer& player) : player(player) {}
        ~Engine() override { Stop(); }

    protected:
        void OnStdout(const char* text, std::size_t length) override
        {
            player.OnEngineOutput(std::string_view(text, length));
        }
        void OnStderr(const char* text, std::size_t length) override;
        void OnExit() override { player.OnEngineExit(); }

    private:
        CGnuGoPlayer& player;
    };

    enum ReplyKind { OtherReply, MoveReply };

    int WorkerLoop();
    int AskEngine();
    int BookMove();
    bool Send(const std::string& command, ReplyKind kind);
    void OnEngineOutput(std::string_view text);
    void OnEngineExit();
    void SetError(std::string text);
    bool StopRequested() const { return worker.state.load() <= 0; }
    void WakeWorker();

    mutable std::mutex positionMutex;
    CBoard position;
    std::atomic<int> requestFlag{0};
    std::mt19937 random;
    IOpeningBook* openingBook = nullptr;
    std::chrono::milliseconds replyTimeout{120000};

    // Replies: every command sent expects one, in order.
    std::mutex sendMutex;
    mutable std::mutex replyMutex;
    std::condition_variable replyChanged;
    CGtpReplyReader replyReader;
    std::deque<ReplyKind> expected;
    std::optional<std::string> moveReply;
    std::string engineFailure; // the first "?" reply, or a reply too long to read
    bool engineGone = false;

    mutable std::mutex errorMutex;
    std::string errorText;

    std::mutex engineMutex; // starting and ending the engine
    Engine engine{*this};
    Worker worker{*this};
};
