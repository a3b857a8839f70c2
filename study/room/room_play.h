#pragma once
// The room's part in a played game: its observer and its two human players turn the controller's
// news into queued events, which the interface thread drains into the room's record.
#include "study/data/base/board_model.h"
#include "study/data/base/rule_settings.h"
#include "study/room/play_controller.h"

class CRoomCore;

class CRoomObserver : public CGameObserver {
public:
    explicit CRoomObserver(CRoomCore* room) : room(room) {}
    void NewGame(const RuleSettings& rules) override;
    void Stop() override;
    void PlayMove(const CMove& move) override;
    void SetPosition(const CBoard& board, int side) override;

private:
    CRoomCore* room;
};

// A human at the room's board: asked to move, it queues the request; the move comes from a click.
class CHumanPlayer : public CGamePlayer {
public:
    explicit CHumanPlayer(CRoomCore* room) : room(room) {}
    void NewGame(const RuleSettings&) override {}
    void Stop() override {}
    void PlayMove(const CMove&) override {}
    void SetPosition(const CBoard&, int) override {}
    void RequestMove() override;

private:
    CRoomCore* room;
};
