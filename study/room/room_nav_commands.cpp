/*
 * Maps the room window's navigation, trial, training, mark, mask and side-to-move command ids to
 * CRoomCore calls, and gives each command's enabled and checked state. kIds lists the ids handled
 * here, which NavEditCommandIds hands out. A chosen id goes to RunNavEditCommand and a menu update
 * goes to NavEditCommandUi. Both first ask EditModeOf. An edit-mode id is run only when
 * NavEditCommandUi reports it enabled, so the rule against adding stones during play lives in one
 * place. Both functions return false for an id outside the list, so a caller can tell it is not
 * one of these.
 */
#include "study/room/room_nav_commands.h"

#include <array>

#include "study/room/room_core.h"

namespace {

enum : int {
    ID_GAME_ENDTRY = 32772,
    ID_GAME_RESTARTTRY = 32784,
    ID_GAME_TRY = 32785,
    ID_UNDO_MOVE = 32786,
    ID_UNDO_TO_CURRENT = 32787,
    ID_MASK_ALL = 32788,
    ID_SHOW_ALL = 32789,
    ID_SELECT_RECT = 32790,
    ID_INVERT_MASK = 32794,
    ID_IMPORT_PICTURE = 32814,
    ID_DEAD_STONES = 32817,
    ID_ADD_BLACK = 32821,
    ID_ADD_WHITE = 32823,
    ID_ALTERNATE = 32824,
    ID_LABEL = 32827,
    ID_CIRCLE = 32828,
    ID_CROSS = 32829,
    ID_SQUARE = 32830,
    ID_TRIANGLE = 32831,
    ID_DELETE_MARK = 32832,
    ID_DELETE_ALL_MARKS = 32833,
    ID_FREE_TEXT = 32834,
    ID_FIRST_MOVE = 32849,
    ID_BACK_FIVE = 32850,
    ID_PREV_MOVE = 32851,
    ID_NEXT_MOVE = 32852,
    ID_FORWARD_FIVE = 32853,
    ID_LAST_MOVE = 32854,
    ID_PREV_COMMENT = 32855,
    ID_NEXT_COMMENT = 32856,
    ID_MOVE_TRY = 32865,
    ID_MOVE_RESTARTTRY = 32866,
    ID_MOVE_ENDTRY = 32867,
    ID_AUTO_REPLAY = 32868,
    ID_STOP_AUTO_REPLAY = 32869,
    ID_GOTO_MOVE = 32926,
    ID_TRAINING_BACK = 32929,
    ID_TRAINING_ANSWER = 32930,
    ID_TRAINING_RESTART = 32931,
    ID_SHOW_CUE = 32932,
    ID_SINGLE_STUDY = 32933,
    ID_SHOW_BRANCH = 32934,
    ID_RAND_COOR = 32935,
    ID_TRAINING_SET = 32936,
    ID_BLACK_TO_MOVE = 33010,
    ID_WHITE_TO_MOVE = 33011,
    ID_MASK_MODE = 33013,
};

// The size is fixed at 47. With fewer initialisers std::array pads with zeros, so the count must
// change along with the list.
constexpr std::array<int, 47> kIds{
    ID_GAME_ENDTRY,      ID_GAME_RESTARTTRY, ID_GAME_TRY,        ID_UNDO_MOVE,        ID_UNDO_TO_CURRENT,
    ID_MASK_ALL,         ID_SHOW_ALL,        ID_SELECT_RECT,     ID_INVERT_MASK,      ID_IMPORT_PICTURE,
    ID_DEAD_STONES,      ID_ADD_BLACK,       ID_ADD_WHITE,       ID_ALTERNATE,        ID_LABEL,
    ID_CIRCLE,           ID_CROSS,           ID_SQUARE,          ID_TRIANGLE,         ID_DELETE_MARK,
    ID_DELETE_ALL_MARKS, ID_FREE_TEXT,       ID_FIRST_MOVE,      ID_BACK_FIVE,        ID_PREV_MOVE,
    ID_NEXT_MOVE,        ID_FORWARD_FIVE,    ID_LAST_MOVE,       ID_PREV_COMMENT,     ID_NEXT_COMMENT,
    ID_MOVE_TRY,         ID_MOVE_RESTARTTRY, ID_MOVE_ENDTRY,     ID_AUTO_REPLAY,      ID_STOP_AUTO_REPLAY,
    ID_GOTO_MOVE,        ID_TRAINING_BACK,   ID_TRAINING_ANSWER, ID_TRAINING_RESTART, ID_SHOW_CUE,
    ID_SINGLE_STUDY,     ID_SHOW_BRANCH,     ID_RAND_COOR,       ID_TRAINING_SET,     ID_BLACK_TO_MOVE,
    ID_WHITE_TO_MOVE,    ID_MASK_MODE,
};

// The edit mode an edit-mode command selects, or -1.
int EditModeOf(int id)
{
    // Twelve ids choose an edit mode. Any other id gives -1, which both callers read as not an
    // edit-mode command.
    switch (id) {
    case ID_ALTERNATE: return EditAlternateMoves;
    case ID_ADD_BLACK: return EditAddBlack;
    case ID_ADD_WHITE: return EditAddWhite;
    case ID_MASK_MODE: return EditMask;
    case ID_DEAD_STONES: return EditDeadStones;
    case ID_LABEL: return EditLetterLabel;
    case ID_CIRCLE: return EditCircle;
    case ID_CROSS: return EditCross;
    case ID_SQUARE: return EditSquare;
    case ID_TRIANGLE: return EditTriangle;
    case ID_DELETE_MARK: return EditDeleteMark;
    case ID_FREE_TEXT: return EditFreeText;
    default: return -1;
    }
}

// The training switches take effect through the next GotoNode of the current node.
void ToggleSetting(CRoomCore& room, int& setting)
{
    // Any nonzero value becomes 0 and 0 becomes 1, so a stored 2 switches off.
    setting = setting ? 0 : 1;
    room.GotoNode(room.currentNode);
}

} // namespace

std::span<const int> NavEditCommandIds()
{
    return kIds;
}

bool RunNavEditCommand(CRoomCore& room, int id)
{
    // Edit-mode ids ask the state function first, so Add Black and Add White do nothing while a
    // game is played. The id still counts as handled.
    if (const int mode = EditModeOf(id); mode >= 0) {
        RoomCommandUi ui;
        NavEditCommandUi(room, id, ui);
        if (ui.enabled)
            room.SetEditMode(mode);
        return true;
    }
    switch (id) {
    case ID_FIRST_MOVE: room.GoFirstMove(); break;
    case ID_BACK_FIVE: room.GoBackFive(); break;
    case ID_PREV_MOVE: room.GoPrevMove(); break;
    case ID_NEXT_MOVE: room.GoNextMove(); break;
    case ID_FORWARD_FIVE: room.GoForwardFive(); break;
    case ID_LAST_MOVE: room.GoLastMove(); break;
    case ID_GOTO_MOVE: room.GoToMoveAsked(); break;
    case ID_PREV_COMMENT: room.GoPrevComment(); break;
    case ID_NEXT_COMMENT: room.GoNextComment(); break;
    case ID_UNDO_MOVE: room.UndoMove(); break;
    case ID_UNDO_TO_CURRENT: room.UndoToCurrent(); break;
    case ID_GAME_TRY:
    // The game-menu and move-menu versions of try, restart and end make the same call.
    case ID_MOVE_TRY: room.StartTry(); break;
    case ID_GAME_RESTARTTRY:
    case ID_MOVE_RESTARTTRY: room.RestartTry(); break;
    case ID_GAME_ENDTRY:
    case ID_MOVE_ENDTRY: room.EndTry(); break;
    case ID_AUTO_REPLAY: room.ToggleAutoReplay(); break;
    case ID_STOP_AUTO_REPLAY: room.StopAutoReplay(); break;
    case ID_TRAINING_SET: room.ChooseTrainingSet(); break;
    case ID_TRAINING_BACK: room.TrainingBack(); break;
    case ID_TRAINING_ANSWER: room.TrainingAnswer(); break;
    case ID_TRAINING_RESTART: room.TrainingRestart(); break;
    case ID_SHOW_CUE: ToggleSetting(room, room.settings.ShowCue); break;
    case ID_SHOW_BRANCH: ToggleSetting(room, room.settings.ShowBranch); break;
    case ID_RAND_COOR:
        // The random-coordinates switch flips only for a training record.
        if (room.IsTrainingRecord())
            ToggleSetting(room, room.settings.RandCoor);
        break;
    case ID_SINGLE_STUDY:
        // Single study flips only for a training record. The tree's visibility is updated only
        // when this room is the active one.
        if (!room.IsTrainingRecord())
            break;
        ToggleSetting(room, room.singleStudy);
        if (room.host.IsActiveRoom())
            room.host.ShowRoomTree(room.IsTreeShown());
        break;
    case ID_DELETE_ALL_MARKS: room.ClearAllMarks(); break;
    case ID_MASK_ALL: room.SetWholeMask(0); break;
    case ID_SHOW_ALL: room.SetWholeMask(1); break;
    case ID_INVERT_MASK: room.InvertMask(); break;
    case ID_SELECT_RECT:
        // Rectangle selection toggles only in mask edit mode.
        if (room.editMode == EditMask)
            room.ToggleSelectionMode();
        break;
    case ID_BLACK_TO_MOVE:
    case ID_WHITE_TO_MOVE:
        // The side to move is set only when the room is not playing: 1 for black, 2 for white.
        if (room.roomMode != RoomModePlaying)
            room.SetSideToMove(id == ID_BLACK_TO_MOVE ? 1 : 2);
        break;
    case ID_IMPORT_PICTURE: room.ImportBoardPicture(); break;
    // Ids outside the list return false.
    default: return false;
    }
    return true;
}

bool NavEditCommandUi(const CRoomCore& room, int id, RoomCommandUi& ui)
{
    const bool notPlaying = room.roomMode != RoomModePlaying;
    const bool training = room.IsTrainingRecord();
    if (const int mode = EditModeOf(id); mode >= 0) {
        const bool addsStones = mode == EditAddBlack || mode == EditAddWhite;
        // Every edit mode other than adding stones stays enabled. Adding stones needs the room not
        // to be playing, and during play it is not shown checked even if the room is still in that
        // mode.
        ui.enabled = !addsStones || notPlaying;
        ui.checked = room.editMode == mode && (!addsStones || notPlaying);
        return true;
    }
    // Resets ui so each case below sets only what it needs and the rest keep the default state.
    ui = RoomCommandUi();
    switch (id) {
    case ID_FIRST_MOVE: ui.enabled = room.CanGoFirstMove(); break;
    case ID_BACK_FIVE: ui.enabled = room.CanGoBackFive(); break;
    case ID_PREV_MOVE: ui.enabled = room.CanGoPrevMove(); break;
    case ID_NEXT_MOVE: ui.enabled = room.CanGoNextMove(); break;
    case ID_FORWARD_FIVE:
    // Last Move uses the same test as Forward Five.
    case ID_LAST_MOVE: ui.enabled = room.CanGoForwardFive(); break;
    case ID_GOTO_MOVE: ui.enabled = room.CanGoToMove(); break;
    case ID_PREV_COMMENT: ui.enabled = room.HasPrevComment(); break;
    case ID_NEXT_COMMENT: ui.enabled = room.HasNextComment(); break;
    case ID_UNDO_MOVE: ui.enabled = room.CanUndoMove(); break;
    case ID_UNDO_TO_CURRENT: ui.enabled = room.CanUndoToCurrent(); break;
    case ID_GAME_TRY:
        // Enabled while a try runs or when one can start, and checked while trying.
        ui.enabled = room.IsTrying() || room.CanStartTry();
        ui.checked = room.IsTrying();
        break;
    case ID_MOVE_TRY: ui.enabled = room.CanStartTry(); break;
    case ID_GAME_RESTARTTRY:
    case ID_MOVE_RESTARTTRY: ui.enabled = room.CanRestartTry(); break;
    case ID_GAME_ENDTRY:
    case ID_MOVE_ENDTRY: ui.enabled = room.IsTrying(); break;
    case ID_AUTO_REPLAY:
        ui.enabled = room.CanAutoReplay();
        ui.checked = room.IsAutoReplaying();
        break;
    case ID_STOP_AUTO_REPLAY: ui.enabled = room.IsAutoReplaying(); break;
    case ID_TRAINING_SET: ui.enabled = true; break;
    case ID_TRAINING_BACK:
    case ID_TRAINING_ANSWER:
    case ID_TRAINING_RESTART: ui.enabled = training; break;
    case ID_SHOW_CUE:
        ui.enabled = true;
        // Checked only for the value 1.
        ui.checked = room.settings.ShowCue == 1;
        break;
    case ID_SINGLE_STUDY:
        ui.enabled = training;
        ui.checked = room.singleStudy != 0;
        break;
    case ID_SHOW_BRANCH:
        ui.enabled = true;
        ui.checked = room.settings.ShowBranch == 1;
        break;
    case ID_RAND_COOR:
        ui.enabled = training;
        ui.checked = room.settings.RandCoor == 1;
        break;
    case ID_DELETE_ALL_MARKS:
    case ID_MASK_ALL:
    case ID_SHOW_ALL:
    case ID_INVERT_MASK: ui.enabled = true; break;
    case ID_SELECT_RECT:
        ui.enabled = room.editMode == EditMask;
        // Checked by the board's selection mode, though enabled only in mask edit mode.
        ui.checked = room.board.selectionMode != 0;
        break;
    case ID_BLACK_TO_MOVE:
    case ID_WHITE_TO_MOVE: {
        const int side = id == ID_BLACK_TO_MOVE ? 1 : 2;
        // A setup or pass node made while trying would land outside the trial branch.
        ui.enabled = notPlaying && !room.IsTrying();
        ui.checked = room.GetSideToMove() == side;
        break;
    }
    // An imported position would be one a played game's controller does not have.
    case ID_IMPORT_PICTURE: ui.enabled = notPlaying && !room.IsTrying(); break;
    // An id outside the list leaves ui reset and returns false.
    default: return false;
    }
    return true;
}
