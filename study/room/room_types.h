#pragma once
// The room's modes and the event that carries a played game's news from the controller's threads
// to the interface thread.
#include "study/data/base/board_model.h"
#include "study/data/base/rule_settings.h"

// What the room does with its record.
enum RoomMode : int {
    RoomModePlaying = 0,     // a game under the play controller; board clicks go to it
    RoomModeUnused = 1,      // accepted like 2 and 4 by the state queries; nothing sets it
    RoomModeLibraryList = 2, // browsing a library query's result list
    RoomModeFreeStudy = 3,
    RoomModeTraining = 4, // the game list is a training set
};

// What a board click does.
enum RoomEditMode : int {
    EditAlternateMoves = 0,
    EditAddBlack = 1,
    EditAddWhite = 2,
    EditMask = 3,
    EditDeadStones = 4,
    EditLetterLabel = 5,
    EditCircle = 6,
    EditCross = 7,
    EditSquare = 8,
    EditTriangle = 9,
    EditDeleteMark = 10,
    EditFreeText = 11,
};

// Bits of what is shown for a node.
enum RoomInfoFlags : int {
    InfoCommentary = 1, // the node's marks, labels, frames and comment
    InfoGlobalKnowledge = 2,
    InfoGlobalStatistics = 4,
    InfoLocalStatistics = 8,
};

enum MoveNumberMode : int {
    MoveNumbersNone = 0,
    MoveNumbersLast = 1,
    MoveNumbersLast5 = 2,
    MoveNumbersLast50 = 3,
    MoveNumbersAll = 4,
};

// The room's messages (the board's 3031..3033 are in ui/board_ctrl.h).
inline constexpr int WM_ROOM_TITLE = 3000;
inline constexpr int WM_ROOM_OPENFILEAT = 3001;
inline constexpr int WM_ROOM_OPENFILE = 3003;
inline constexpr int WM_ROOM_STATSREADY = 3004;
inline constexpr int WM_ROOM_OPENID = 3010;
inline constexpr int WM_ROOM_GAMEOVER = 3011;

// The room's timers.
inline constexpr int kAutoReplayTimer = 1;
inline constexpr int kEventDrainTimer = 2;
inline constexpr int kEventDrainPeriodMs = 100;
// A single delayed step (the answer a training room plays after the user's move).
inline constexpr int kTimedStepTimer = 3;

// One queued notification of a played game.
struct CRoomEvent {
    enum Kind : int { None = -1, MovePlayed = 0, PositionSet = 1, MoveRequested = 2, GameOver = 3, NewGame = 4 };

    int kind = None;
    CMove move;         // MovePlayed
    CBoard position;    // PositionSet
    int side = 0;       // PositionSet: side to move; MoveRequested: the human's colour
    RuleSettings rules; // NewGame
};
