#pragma once
// The room's score command: counts the position on its board control, shows who owns each point
// while the result is in a message box, and keeps the result in the play controller.
#include <string>

#include "platform/message_text.h"
#include "study/room/play_controller.h"
#include "study/room/score_count.h"
#include "study/room/ui/board_ctrl.h"
#include "study/room/ui/room_prompts.h"

// The room's title-changed message.
inline constexpr int WM_ROOM_TITLE_CHANGED = 3000;

// What the count needs of the room; the room implements it.
class IScoreHost {
public:
    virtual ~IScoreHost() = default;
    virtual CBoardCtrl& ScoreBoard() = 0;
    virtual CPlayController& ScoreController() = 0;
    // The current node's capture counts; false when the room has no current node.
    virtual bool CurrentCaptures(int& blackLost, int& whiteLost) = 0;
    // Queues the title-changed message (3000) to the room.
    virtual void PostTitleChanged() = 0;
    virtual IRoomPrompts& ScorePrompts() = 0;
    virtual const platform::StringTable& ScoreStrings() = 0;
};

void CountScoreArea(IScoreHost& host);
void CountScoreTerritory(IScoreHost& host);
// By the controller's rule type: 1 area, 2 or 3 territory, else string 9 and no count. The room's
// score command (32818) calls this.
void CountScoreByRule(IScoreHost& host);
