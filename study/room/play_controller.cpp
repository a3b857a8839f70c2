/*
 * Referees a game between two CGamePlayer objects and keeps registered CGameObservers informed.
 * Start installs a pair of players after stopping the previous pair. NewGame then builds the
 * record's root node, with any handicap stones, and asks the side to move. OnMove checks each move
 * against the current node, appends a node holding the new position and capture counts, forwards
 * the move to the observers and both players, and asks the next mover. The recursive mutex guards
 * setup, players, state, record and currentNode; Stop calls are gathered under it and made only
 * after it is released.
 */
#include "study/room/play_controller.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>

namespace {

using Lock = std::lock_guard<std::recursive_mutex>;

// A size of 0 or below stands for 19: a setup with boardSize 0 is played on 19 x 19.
int EffectiveSize(int size)
{
    return size <= 0 ? 19 : size;
}

// Callers gather the parties while holding the lock and call this only after releasing it.
void StopAll(const std::vector<CGameObserver*>& parties)
{
    for (CGameObserver* party : parties)
        party->Stop();
}

} // namespace

CPlayController::CPlayController()
{
    observers.reserve(10);
}

int CPlayController::AddObserver(CGameObserver* observer)
{
    Lock lock(mutex);
    // Null and duplicate observers are refused with 0, so each observer hears each event once.
    if (observer == nullptr || std::find(observers.begin(), observers.end(), observer) != observers.end())
        return 0;
    observers.push_back(observer);
    return 1;
}

int CPlayController::Start(GameSetup& newSetup, CGamePlayer* black, CGamePlayer* white)
{
    // The old players are stopped even when the new pair is incomplete. That case then returns 0
    // with the state, record and player pointers unchanged.
    std::vector<CGameObserver*> oldPlayers;
    const bool complete = black != nullptr && white != nullptr;
    {
        Lock lock(mutex);
        if (blackPlayer)
            oldPlayers.push_back(blackPlayer);
        if (whitePlayer)
            oldPlayers.push_back(whitePlayer);
        if (complete)
            state = PlayIdle; // a move still on its way from the old game is refused from now on
    }
    StopAll(oldPlayers);
    if (!complete)
        return 0;
    // The caller's own setup is changed: a handicap of 1 or 10 becomes 0 there too.
    if (newSetup.rules.handicap < 2 || newSetup.rules.handicap > 9)
        newSetup.rules.handicap = 0;
    {
        Lock lock(mutex);
        // The record is left empty; there is no current node and no mover until NewGame adds the
        // root.
        ResetLocked();
        state = PlayPlaying;
        setup = newSetup;
        winner = 0;
        resultText.clear();
        blackPlayer = black;
        whitePlayer = white;
    }
    // Each player restarts (and joins) its own threads here: no lock may be held.
    black->SetColour(1);
    white->SetColour(2);
    return 1;
}

int CPlayController::NewGame()
{
    Lock lock(mutex);
    // The stored handicap is cleared on boards that are not odd sizes 9 to 19, for example 10 or
    // 21, so no stones are placed there.
    const int n = EffectiveSize(setup.rules.boardSize);
    CBoard board(n, n);
    if (!IsHandicapBoardSize(n, n))
        setup.rules.handicap = 0;
    if (setup.rules.handicap > 0)
        PlaceHandicapStones(setup.rules.handicap, board);
    std::vector<int> blackStones;
    std::vector<int> whiteStones;
    board.GetPoints(1, blackStones);
    board.GetPoints(2, whiteStones);
    // Whether stones were placed is judged from the board itself rather than from the handicap
    // number.
    const bool handicapPlaced = !blackStones.empty();

    CGameInfo& info = record.Info;
    info.AppType = 1;
    info.BoardWidth = static_cast<std::int16_t>(n);
    info.BoardHeight = static_cast<std::int16_t>(n);
    info.Black = setup.blackName;
    info.BlackType = static_cast<std::int16_t>(setup.blackType);
    info.White = setup.whiteName;
    info.WhiteType = static_cast<std::int16_t>(setup.whiteType);
    info.RuleType = static_cast<std::int16_t>(setup.rules.ruleType);
    info.Komi = setup.rules.komi;
    info.Handicap = static_cast<std::int16_t>(setup.rules.handicap);

    auto root = std::make_unique<CGameNode>();
    root->FreshBoard = 1;
    root->Position = board;
    root->AddBlack = blackStones;
    root->AddWhite = whiteStones;
    // With handicap stones White moves first (side 2); otherwise Black does.
    root->NextSide = handicapPlaced ? 2 : 1;
    // currentNode is taken from the last node in the list after Add succeeds; if Add fails,
    // currentNode keeps its previous value.
    if (record.Nodes.Add(root))
        currentNode = record.Nodes.At(record.Nodes.Count() - 1)->Id;

    NotifyNewGame(setup.rules);
    if (handicapPlaced) {
        // Both players and the observers get the handicap position with side 2 to move, after the
        // observers were told of the new game.
        if (blackPlayer)
            blackPlayer->SetPosition(board, 2);
        if (whitePlayer)
            whitePlayer->SetPosition(board, 2);
        NotifySetPosition(board, 2);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // The mover is chosen from the root's NextSide: White on a handicap board, otherwise Black.
    if (CGamePlayer* mover = MoverLocked())
        mover->RequestMove();
    return 1;
}

int CPlayController::OnMove(const CMove& move)
{
    std::vector<CGameObserver*> toStop;
    {
        Lock lock(mutex);
        if (state != PlayPlaying)
            return 0;
        const CGameNode* current = record.Nodes.Find(currentNode);
        // Only the side to move may play or pass: a late second click must not play twice.
        if (current && (current->NextSide == 1 || current->NextSide == 2) && move.colour != current->NextSide)
            return 0;
        // A pass adds no node to the record: a game of one move and a pass keeps 2 nodes, the root
        // and the move.
        if (move.pos == -1) {
            EndGameLocked(toStop); // one pass ends the game
        } else {
            auto node = std::make_unique<CGameNode>();
            node->Move = move;
            node->Position = current ? current->Position : CBoard();
            // The new node is built from a copy of the current position. On a false return it is
            // discarded, leaving the record and the side to move unchanged.
            if (!PlayMoveOnBoard(node->Position, move, node->Captured))
                return 0;
            // The ko test compares the resulting position with the current node's parent, the
            // position before the opponent's last move.
            if (RetakesKo(current, node->Position))
                return 0;
            node->BlackLost = current ? current->BlackLost : 0;
            node->WhiteLost = current ? current->WhiteLost : 0;
            const int captured = static_cast<int>(node->Captured.size());
            // Stones a player captures count as lost by the other side: White taking one black
            // stone gives BlackLost 1.
            if (move.colour == 1)
                node->WhiteLost += captured;
            else
                node->BlackLost += captured;
            node->ParentId = current ? current->Id : -1;
            node->NextSide = move.colour == 1 ? 2 : 1;
            if (!record.Nodes.Add(node))
                return 0;
            currentNode = record.Nodes.At(record.Nodes.Count() - 1)->Id;

            // Observers hear the move first, then Black and White, including the player who made
            // it; after that the new mover is asked. All of this happens with the lock held.
            NotifyMove(move);
            if (blackPlayer)
                blackPlayer->PlayMove(move);
            if (whitePlayer)
                whitePlayer->PlayMove(move);
            if (CGamePlayer* mover = MoverLocked())
                mover->RequestMove();
            return 1;
        }
    }
    // Only the pass branch reaches this point; its parties are stopped after the lock has been
    // released.
    StopAll(toStop);
    return 1;
}

bool CPlayController::RetakesKo(const CGameNode* current, const CBoard& after) const
{
    // The position before the opponent's last move may not come back at once.
    if (current == nullptr || !current->Move.IsValid())
        return false;
    const CGameNode* before = record.Nodes.Find(current->ParentId);
    // Example: White plays (1,1) and Black then takes it at (2,1). A White retake at (1,1) would
    // recreate the position after White's (1,1), which is the parent of the current node, so the
    // retake is refused.
    return before != nullptr && before->Position.Equals(after);
}

void CPlayController::ClearPlayers()
{
    // Only the pointers are dropped; observers stay registered and no Stop is called.
    Lock lock(mutex);
    blackPlayer = nullptr;
    whitePlayer = nullptr;
}

void CPlayController::SetRules(const RuleSettings& rules)
{
    Lock lock(mutex);
    // The handicap is not checked here; NewGame and GetBoardSize read these rules.
    setup.rules = rules;
}

void CPlayController::StopPlayers()
{
    std::vector<CGameObserver*> players;
    {
        Lock lock(mutex);
        if (blackPlayer)
            players.push_back(blackPlayer);
        if (whitePlayer)
            players.push_back(whitePlayer);
    }
    StopAll(players);
}

// The state turns idle before the players are stopped, so a move arriving meanwhile is refused. An
// ended game already stopped its players through EndGameLocked, so they are stopped again only
// when the game was still being played.
void CPlayController::Reset()
{
    bool wasPlaying;
    {
        Lock lock(mutex);
        wasPlaying = state == PlayPlaying;
        state = PlayIdle;
    }
    if (wasPlaying)
        StopPlayers();
    Lock lock(mutex);
    ResetLocked();
}

// The caller must hold the lock; the players and setup are kept.
void CPlayController::ResetLocked()
{
    state = PlayIdle;
    winner = 0;
    resultText.clear();
    record.Clear();
    currentNode = -1;
}

void CPlayController::EndGame()
{
    std::vector<CGameObserver*> toStop;
    {
        Lock lock(mutex);
        // A game that is not being played returns false and nobody is stopped, so ending twice
        // stops no one a second time.
        if (!EndGameLocked(toStop))
            return;
    }
    StopAll(toStop);
}

bool CPlayController::EndGameLocked(std::vector<CGameObserver*>& toStop)
{
    // Only a game in play ends: a late failure from a finished or replaced game changes nothing.
    if (state != PlayPlaying)
        return false;
    state = PlayEnded;
    // The order is observers, then Black, then White; a pass in OnMove uses the same list.
    toStop.insert(toStop.end(), observers.begin(), observers.end());
    if (blackPlayer)
        toStop.push_back(blackPlayer);
    if (whitePlayer)
        toStop.push_back(whitePlayer);
    return true;
}

int CPlayController::IsPlaying() const
{
    Lock lock(mutex);
    return state == PlayPlaying ? 1 : 0;
}

PlayState CPlayController::GetState() const
{
    Lock lock(mutex);
    return state;
}

int CPlayController::GetBoardSize() const
{
    Lock lock(mutex);
    return EffectiveSize(setup.rules.boardSize);
}

GameSetup CPlayController::GetSetup() const
{
    Lock lock(mutex);
    return setup;
}

// Info, Tags and Nodes are copied field by field while the lock is held.
CGameRecord CPlayController::GetRecord() const
{
    Lock lock(mutex);
    CGameRecord copy;
    copy.Info = record.Info;
    copy.Tags = record.Tags;
    copy.Nodes = record.Nodes;
    return copy;
}

bool CPlayController::GetLastNode(CGameNode& node) const
{
    Lock lock(mutex);
    const CGameNode* last = record.Nodes.Find(currentNode);
    if (last == nullptr)
        return false;
    node = *last;
    return true;
}

CGamePlayer* CPlayController::GetMover() const
{
    Lock lock(mutex);
    return MoverLocked();
}

// The caller must hold the lock. This returns null when there is no current node, as after Start
// or Reset and before NewGame, or when NextSide is neither 1 nor 2.
CGamePlayer* CPlayController::MoverLocked() const
{
    const CGameNode* current = record.Nodes.Find(currentNode);
    if (current == nullptr)
        return nullptr;
    if (current->NextSide == 1)
        return blackPlayer;
    if (current->NextSide == 2)
        return whitePlayer;
    return nullptr;
}

void CPlayController::NotifyNewGame(const RuleSettings& rules)
{
    for (CGameObserver* observer : observers)
        observer->NewGame(rules);
}

void CPlayController::NotifySetPosition(const CBoard& board, int side)
{
    for (CGameObserver* observer : observers)
        observer->SetPosition(board, side);
}

void CPlayController::NotifyMove(const CMove& move)
{
    for (CGameObserver* observer : observers)
        observer->PlayMove(move);
}

// Only square boards of odd size 9 to 19 qualify: 9, 11, 13, 15, 17 and 19.
int CPlayController::IsHandicapBoardSize(int width, int height)
{
    return width == height && width >= 9 && width < 20 && width % 2 == 1 ? 1 : 0;
}

// The board is always cleared, so an unsupported size ends up empty. Coordinates are 0-based: a is
// the star-point distance from the edge, b its mirror and c the centre. On 19, a=3, b=15, c=9; on
// 9, a=2, b=6, c=4.
void CPlayController::PlaceHandicapStones(int count, CBoard& board)
{
    board.Clear();
    if (!IsHandicapBoardSize(board.width, board.height))
        return;
    const int s = board.width;
    const int a = s <= 11 ? 2 : 3;
    const int b = s - a - 1;
    const int c = s / 2;
    std::vector<std::pair<int, int>> points;
    const std::vector<std::pair<int, int>> four = {{a, a}, {a, b}, {b, a}, {b, b}};
    // Counts 3 to 9 have their own layouts; any other count takes the default of two diagonal
    // corners.
    switch (count) {
    // Two opposite corners and the centre: on 13 these are (3,3), (6,6) and (9,9).
    case 3: points = {{a, a}, {c, c}, {b, b}}; break;
    case 4: points = four; break;
    case 5:
        points = four;
        points.push_back({c, c});
        break;
    case 6:
    case 7:
        points = four;
        points.push_back({c, a});
        points.push_back({c, b});
        if (count == 7)
            points.push_back({c, c});
        break;
    case 8:
        points = four;
        // Eight means the four corners and the four side midpoints, without the centre.
        points.insert(points.end(), {{a, c}, {c, a}, {c, b}, {b, c}});
        break;
    case 9:
        for (int x : {a, c, b})
            for (int y : {a, c, b})
                points.push_back({x, y});
        break;
    default: points = {{a, a}, {b, b}}; break;
    }
    for (auto [x, y] : points)
        board.SetPoint(board.XYToPos(x, y), 1);
}
