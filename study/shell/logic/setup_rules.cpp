/*
 * Turns setup choices into values: the komi label and amount for a rule, the board size for a menu
 * command, and whether a handicap fits a board.
 */
#include "study/shell/logic/setup_rules.h"

#include "study/room/play_controller.h"

RuleChange RuleChangeFor(int ruleIndex)
{
    if (ruleIndex == 0)
        return {kIdsKomiStones, 3.75};
    return {kIdsKomiPoints, 6.5};
}

int BoardSizeForCommand(int command)
{
    switch (command) {
    case 32874: return 19;
    case 32875: return 5;
    case 32876: return 9;
    case 32877: return 11;
    case 32878: return 13;
    case 32879: return 15;
    default: return 0;
    }
}

bool HandicapFitsBoard(int handicap, int boardSize)
{
    // A handicap of zero fits any size; otherwise the play controller decides, given the size as
    // both width and height.
    return handicap == 0 || CPlayController::IsHandicapBoardSize(boardSize, boardSize);
}
