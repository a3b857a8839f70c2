/*
 * Plays one side of a game by driving a GNU Go process over GTP. Every command goes out through
 * Send, which queues the kind of reply it expects. On the engine's reader thread, OnEngineOutput
 * pops one kind for each reply read, keeping move replies and the first failure. A worker thread
 * waits for RequestMove, takes a move from the opening book or the engine, and hands it to the
 * controller. replyMutex and replyChanged tie this together: the worker sleeps on them, and
 * replies, the engine's exit, requests and Stop wake it.
 */
#include "study/room/gnugo_player.h"

#include <ctime>

#include "platform/text_toolkit.h"
#include "study/data/base/log_file.h"

namespace {

// The player whose worker runs on this thread, if any: such a thread never joins a worker.
thread_local const CGnuGoPlayer* tWorkerPlayer = nullptr;

const char* ColourText(int colour)
{
    // Colour 1 is black; every other value, 2 included, is sent as white.
    return colour == 1 ? "b" : "w";
}

} // namespace

CGnuGoPlayer::CGnuGoPlayer() = default;

CGnuGoPlayer::~CGnuGoPlayer()
{
    Stop();
    worker.Stop(300); // also when the last Stop came from a worker thread
    engine.Stop();
}

void CGnuGoPlayer::Engine::OnStderr(const char* text, std::size_t length)
{
    // Replies come on standard output; anything here is only worth a log line.
    LogPrintf(theLogFile, "GNU Go: %s", std::string(platform::TrimEnd(std::string_view(text, length), "\r\n")).c_str());
}

void CGnuGoPlayer::SetColour(int c)
{
    CGamePlayer::SetColour(c);
    settings.colour = c;
    // The restart makes the new colour and settings take effect. The position is cleared because
    // the new engine's board is empty.
    Stop();
    Start();
    std::lock_guard lock(positionMutex);
    position.Clear();
}

void CGnuGoPlayer::Start()
{
    {
        std::lock_guard lock(replyMutex);
        // Clears everything left by the previous engine, so its unanswered commands, replies or
        // failure are not matched against the new engine.
        replyReader.Clear();
        expected.clear();
        moveReply.reset();
        engineFailure.clear();
        engineGone = false;
    }
    {
        std::lock_guard lock(errorMutex);
        errorText.clear();
    }
    {
        std::lock_guard lock(engineMutex);
        // Starting under engineMutex keeps a Stop on another thread from ending the engine while
        // it is half started.
        if (engine.Start({settings.enginePath, "--mode", "gtp", "--quiet"}, 0) == 0) {
            std::string failure;
            {
                // The start failure's text went to the reply reader.
                std::lock_guard lock(replyMutex);
                failure = platform::TrimEnd(replyReader.TakePending(), "\r\n");
                engineFailure = failure;
                // With engineFailure set, AskEngine fails at once with this text instead of
                // waiting.
                engineGone = true;
            }
            SetError(failure);
        }
    }
    // This is sent even after a failed start; Send then fails and withdraws the reply kind it
    // queued.
    Send("level " + std::to_string(settings.level) + "\r\n", OtherReply);
    if (controller)
        settings.boardSize = controller->GetBoardSize();
    {
        std::lock_guard lock(positionMutex);
        position.Resize(settings.boardSize, settings.boardSize);
    }
    Send("boardsize " + std::to_string(settings.boardSize) + "\r\n", OtherReply);
    // A request left over from before the restart is dropped.
    requestFlag = 0;
    // The join is skipped on this player's own worker thread, because a thread cannot join itself.
    if (tWorkerPlayer != this && worker.state.load() == 0)
        worker.Stop(300); // a worker stopped from its own thread is joined here
    worker.Start();
}

void CGnuGoPlayer::Stop()
{
    {
        int running = 1;
        // Only the running state 1 becomes 0. The wake lets a worker waiting on replyChanged see
        // StopRequested at once.
        worker.state.compare_exchange_strong(running, 0);
        WakeWorker();
    }
    if (tWorkerPlayer == nullptr)
        worker.Stop(300);
    requestFlag = 0;
    std::lock_guard lock(engineMutex);
    if (engine.IsRunning()) {
        // Gives the engine up to 200 ms to answer quit and exit by itself before engine.Stop
        // signals it.
        Send("quit\r\n", OtherReply);
        std::unique_lock replyLock(replyMutex);
        replyChanged.wait_for(replyLock, std::chrono::milliseconds(200), [this] { return engineGone; });
    }
    engine.Stop();
}

void CGnuGoPlayer::NewGame(const RuleSettings& rules)
{
    // A size of zero or less falls back to 19. The local position is resized only by Start, from
    // the controller's size.
    settings.boardSize = rules.boardSize <= 0 ? 19 : rules.boardSize;
    Send("boardsize " + std::to_string(settings.boardSize) + "\r\n", OtherReply);
}

void CGnuGoPlayer::PlayMove(const CMove& move)
{
    std::lock_guard lock(positionMutex);
    const std::string vertex = GtpVertex(position, move.pos);
    if (vertex.empty())
        return; // no point on this board: nothing to tell the engine
    // The local board follows each move, so later handicap lists and book lookups see it.
    Send(std::string("play ") + ColourText(move.colour) + " " + vertex + "\r\n", OtherReply);
    std::vector<int> captured;
    PlayMoveOnBoard(position, move, captured);
}

void CGnuGoPlayer::SetPosition(const CBoard& board, int)
{
    std::string stones;
    {
        std::lock_guard lock(positionMutex);
        position = board;
        // Only black stones (value 1) are listed, each followed by a space, so the command ends in
        // " \r\n". White stones and the side to move are not sent.
        for (int pos = 0; pos < position.PointCount(); ++pos) {
            if (position.GetPoint(pos) == 1)
                stones += GtpVertex(position, pos) + " ";
        }
    }
    if (!stones.empty())
        Send("set_free_handicap " + stones + "\r\n", OtherReply);
}

void CGnuGoPlayer::RequestMove()
{
    // The worker takes the request with exchange, so any number of calls before it wakes leave one
    // move to make.
    requestFlag = 1;
    WakeWorker();
}

void CGnuGoPlayer::WakeWorker()
{
    std::lock_guard lock(replyMutex);
    replyChanged.notify_all();
}

std::string CGnuGoPlayer::GetErrorText() const
{
    std::lock_guard lock(errorMutex);
    return errorText;
}

void CGnuGoPlayer::SetError(std::string text)
{
    // Cuts the trailing CR and LF in place; TrimEnd's view is used only for its length.
    text.resize(platform::TrimEnd(text, "\r\n").size());
    LogPrintf(theLogFile, "GNU Go player: %s", text.c_str());
    std::lock_guard lock(errorMutex);
    errorText = std::move(text);
}

bool CGnuGoPlayer::Send(const std::string& command, ReplyKind kind)
{
    std::lock_guard sendLock(sendMutex); // replies are matched to commands in the order sent
    {
        std::lock_guard lock(replyMutex);
        // The kind is queued before the write, so a reply that comes back at once already finds
        // it.
        expected.push_back(kind);
    }
    if (engine.Write(command))
        return true;
    std::lock_guard lock(replyMutex);
    // A failed write gets no reply, so its kind is withdrawn. The last entry is this command's,
    // because sendMutex keeps other sends out meanwhile.
    if (!expected.empty())
        expected.pop_back();
    return false;
}

void CGnuGoPlayer::OnEngineOutput(std::string_view text)
{
    std::lock_guard lock(replyMutex);
    replyReader.Feed(text);
    std::string reply;
    bool tooLong = false;
    while (replyReader.Next(reply, &tooLong)) {
        // A reply with nothing queued for it is taken as OtherReply.
        ReplyKind kind = OtherReply;
        if (!expected.empty()) {
            kind = expected.front();
            expected.pop_front();
        }
        // Only the first failure is kept. A reply that is too long, or a "?" reply to any command,
        // sets it.
        if (tooLong) {
            if (engineFailure.empty())
                engineFailure =
                    "GNU Go's reply is longer than " + std::to_string(CGtpReplyReader::kMaxReply >> 20) + " MiB";
        } else if (reply.front() == '?') {
            if (engineFailure.empty())
                engineFailure = reply;
        } else if (kind == MoveReply) {
            moveReply = reply;
        }
    }
    // One notification after the whole chunk, for AskEngine's wait or Stop's wait.
    replyChanged.notify_all();
}

void CGnuGoPlayer::OnEngineExit()
{
    std::lock_guard lock(replyMutex);
    // Setting this under replyMutex means the waits in AskEngine and Stop cannot miss it.
    engineGone = true;
    replyChanged.notify_all();
}

int CGnuGoPlayer::GetMove()
{
    // The book is tried only on 19 x 19 with useBook on. Any negative book result hands the move
    // to the engine.
    if (settings.useBook != 0 && settings.boardSize == 19) {
        const int book = BookMove();
        if (book >= 0)
            return book;
    }
    return AskEngine();
}

int CGnuGoPlayer::BookMove()
{
    if (openingBook == nullptr)
        return -1;
    // Working on a copy lets the book lookup run without holding positionMutex.
    CBoard copy;
    {
        std::lock_guard lock(positionMutex);
        copy = position;
    }
    return PickBookMove(*openingBook, copy, colour, random);
}

int CGnuGoPlayer::AskEngine()
{
    {
        std::lock_guard lock(replyMutex);
        // Cleared before sending, so a move reply left from an earlier request is never taken for
        // this one.
        moveReply.reset();
    }
    const bool sent = Send(std::string("reg_genmove ") + ColourText(colour) + "\r\n", MoveReply);
    std::string failure;
    {
        std::unique_lock lock(replyMutex);
        // When nothing was sent there is nothing to wait for. Otherwise the wait ends on a move
        // reply, any failure, the engine's exit, Stop, or replyTimeout (120 s unless set).
        const bool answered = !sent || replyChanged.wait_for(lock, replyTimeout, [this] {
            return moveReply.has_value() || !engineFailure.empty() || engineGone || StopRequested();
        });
        // A refusal of any earlier command counts first: the engine's board is not the game's any more.
        if (!engineFailure.empty()) {
            failure = engineFailure;
        } else if (moveReply) {
            int point = -1;
            // Per the tests, ParseGtpMove gives 1 for a point or a pass (point -1), a negative
            // value for a vertex off the board such as Z99 or I5, and otherwise the whole reply
            // becomes the error, as with "=" or "= resign".
            const int read = ParseGtpMove(*moveReply, CBoardSize(settings.boardSize, settings.boardSize), point);
            if (read == 1)
                return point;
            failure = read < 0 ? "GNU Go answered with no point of the board: " + *moveReply : *moveReply;
        } else if (StopRequested()) {
            return kMoveStopped;
        } else if (engineGone || !sent) {
            failure = "GNU Go stopped";
        } else if (!answered) {
            // The seconds are truncated: 1000 ms gives "within 1 s", and so would 1500 ms.
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(replyTimeout).count();
            failure = "GNU Go did not answer within " + std::to_string(seconds) + " s";
        }
    }
    SetError(failure);
    return kMoveFailed;
}

int CGnuGoPlayer::WorkerLoop()
{
    tWorkerPlayer = this;
    // Seeds the generator used for the book's random choices; each worker run reseeds it.
    random.seed(static_cast<std::uint32_t>(std::time(nullptr) * 1000));
    while (!StopRequested()) {
        // Taken before the move is made: the next request may come while OnMove still runs below
        // (the opponent answers at once), and clearing it afterwards would lose it.
        if (requestFlag.exchange(0) == 0) {
            std::unique_lock lock(replyMutex);
            // The 100 ms limit makes the loop recheck StopRequested even when a notification is
            // missed.
            replyChanged.wait_for(lock, std::chrono::milliseconds(100),
                                  [this] { return requestFlag.load() != 0 || StopRequested(); });
            continue;
        }
        const int point = GetMove();
        // A stopped player hands the controller no move, even one it has just found.
        if (point == kMoveStopped || StopRequested()) {
            requestFlag = 0;
            break;
        }
        if (controller) {
            if (point == kMoveFailed) {
                // An engine failure ends the game; GetErrorText already holds the reason.
                controller->EndGame();
            } else if (controller->OnMove(CMove(colour, point)) == 0 && controller->IsPlaying() && !StopRequested()) {
                // Dropping the move would leave the game waiting for ever.
                SetError("GNU Go played an illegal move");
                controller->EndGame();
            }
        }
    }
    // Cleared on the way out, so this thread no longer counts as a worker.
    tWorkerPlayer = nullptr;
    return 0;
}
