#pragma once
// The referee of a game played in a room: the setup, the record of the game, the players whose
// turn it is, and the observers that learn of every move.
#include <mutex>
#include <string>
#include <vector>

#include "study/data/base/board_model.h"
#include "study/data/base/rule_settings.h"
#include "study/data/record/game_record.h"

class CPlayController;

// Player types: 1 GNU Go, 2 human (also the player's category in the record: 1 computer, 2 human).
struct GameSetup {
    int blackType = 2;
    std::string blackName;
    int whiteType = 1;
    std::string whiteName;
    RuleSettings rules;
};

enum PlayState : int { PlayIdle = 0, PlayPlaying = 1, PlayEnded = 2 };

class CGameObserver {
public:
    virtual ~CGameObserver() = default;
    virtual void NewGame(const RuleSettings& rules) = 0;
    virtual void Stop() = 0;
    virtual void PlayMove(const CMove& move) = 0;
    virtual void SetPosition(const CBoard& board, int side) = 0;

    int SetController(CPlayController* p)
    {
        controller = p;
        return 1;
    }

protected:
    CPlayController* controller = nullptr;
};

class CGamePlayer : public CGameObserver {
public:
    virtual void SetColour(int c) { colour = c; }
    // The player is to move: it answers later with the controller's OnMove, from any thread.
    virtual void RequestMove() = 0;
    int GetColour() const { return colour; }

protected:
    int colour = 0; // 1 black, 2 white
};

// OnMove, Start, NewGame, Reset and EndGame run one at a time. Players are stopped (and their
// threads joined) with no lock held, so a player's thread waiting to enter cannot block them.
class CPlayController {
public:
    CPlayController();
    CPlayController(const CPlayController&) = delete;
    CPlayController& operator=(const CPlayController&) = delete;

    int AddObserver(CGameObserver* observer);
    // The caller's setup has its handicap cleared when it lies outside 2..9.
    int Start(GameSetup& newSetup, CGamePlayer* black, CGamePlayer* white);
    int NewGame();
    // 1 when accepted or when it ended the game; 0 when refused (not playing, not the mover's
    // colour, off the board, occupied, suicide, or an immediate ko retake).
    int OnMove(const CMove& move);
    void StopPlayers();
    // Forgets both players (a closing room's own players die with it); they are not stopped here.
    void ClearPlayers();
    // The rules a room starts with and its rules command changes, kept while no game runs.
    void SetRules(const RuleSettings& rules);
    void Reset();
    // Ends a game in play: observers, then Black, then White, are stopped.
    void EndGame();

    int IsPlaying() const;
    PlayState GetState() const;
    // The setup's board size (19 when not positive).
    int GetBoardSize() const;
    GameSetup GetSetup() const;
    // Copies of the record and its last node, taken under the lock.
    CGameRecord GetRecord() const;
    bool GetLastNode(CGameNode& node) const;
    CGamePlayer* GetMover() const;

    static int IsHandicapBoardSize(int width, int height);
    static void PlaceHandicapStones(int count, CBoard& board);

    int winner = 0; // 0 none, 1 black, 2 white
    std::string resultText;

private:
    void NotifyNewGame(const RuleSettings& rules);
    void NotifySetPosition(const CBoard& board, int side);
    void NotifyMove(const CMove& move);
    CGamePlayer* MoverLocked() const;
    bool RetakesKo(const CGameNode* current, const CBoard& after) const;
    // Marks the game ended; the parties to stop, in order, are added to `toStop`.
    bool EndGameLocked(std::vector<CGameObserver*>& toStop);
    void ResetLocked();

    mutable std::recursive_mutex mutex;
    GameSetup setup;
    CGamePlayer* blackPlayer = nullptr;
    CGamePlayer* whitePlayer = nullptr;
    std::vector<CGameObserver*> observers;
    PlayState state = PlayIdle;
    CGameRecord record;
    int currentNode = -1;
};
