// What a room shows rather than what its record holds: the info flags, the move numbers, the
// board's orientation and the system settings.
#include "study/data/app/settings_files.h"
#include "study/data/app/study_start_up.h"
#include "study/room/room_core.h"

// XOR flips just the bits in flag, so toggling the same flag twice restores the old set; showing
// the current node again redraws it with the new flags.
void CRoomCore::ToggleInfoFlag(int flag)
{
    infoFlags ^= flag;
    GotoNode(currentNode);
}

void CRoomCore::SetMoveNumberMode(int mode)
{
    moveNumbers = mode;
    GotoNode(currentNode);
}

// Steps the mode up by one and wraps from MoveNumbersAll, or anything above it, back to
// MoveNumbersNone; from MoveNumbersLast the steps run 2, 3, 4, 0, 1.
void CRoomCore::NextMoveNumberMode()
{
    SetMoveNumberMode(moveNumbers >= MoveNumbersAll ? MoveNumbersNone : moveNumbers + 1);
}

void CRoomCore::ToggleFlipX()
{
    // Any nonzero value counts as set and becomes 0; the layout is recalculated before the redraw
    // so stones land on their mapped points, and the record is never touched.
    board.flipX = board.flipX ? 0 : 1;
    board.RecalcLayout();
    view.RedrawBoard();
}

void CRoomCore::ToggleFlipY()
{
    board.flipY = board.flipY ? 0 : 1;
    board.RecalcLayout();
    view.RedrawBoard();
}

void CRoomCore::ToggleTranspose()
{
    board.transpose = board.transpose ? 0 : 1;
    board.RecalcLayout();
    view.RedrawBoard();
}

void CRoomCore::RotateClockwise()
{
    board.RotateClockwise();
    view.RedrawBoard();
}

void CRoomCore::RotateCounterclockwise()
{
    board.RotateCounterclockwise();
    view.RedrawBoard();
}

void CRoomCore::RestoreOrientation()
{
    board.flipX = 0;
    board.flipY = 0;
    board.transpose = 0;
    board.RecalcLayout();
    view.RedrawBoard();
}

// Looks only at the three flags that RestoreOrientation clears.
bool CRoomCore::IsTurned() const
{
    return board.flipX || board.flipY || board.transpose;
}

// The sound flags are first refreshed from the program-wide copy so the dialog starts from them;
// on OK only the listed fields are taken over, the two sound flags always reach the program-wide
// settings, and with the save box the whole room copy becomes the program-wide settings and is
// written to helper.ini.
void CRoomCore::EditSystemSettings()
{
    // The frame's sound command changes the program-wide flags only.
    settings.StoneSound = theStudySettings.StoneSound;
    settings.PromptSound = theStudySettings.PromptSound;
    SettingsValues values;
    values.settings = settings;
    if (!dialogs.Settings(values))
        return;
    const StudySettings& chosen = values.settings;
    settings.ShowGFPKnow = chosen.ShowGFPKnow;
    settings.ShowGFPState = chosen.ShowGFPState;
    settings.ShowGLPState = chosen.ShowGLPState;
    settings.ShowMatrixMatch = chosen.ShowMatrixMatch;
    settings.PromptSound = chosen.PromptSound;
    settings.StoneSound = chosen.StoneSound;
    settings.StoneDelay = chosen.StoneDelay;
    settings.ShowCue = chosen.ShowCue;
    settings.ShowBranch = chosen.ShowBranch;
    settings.RandCoor = chosen.RandCoor;
    settings.GFPPer = chosen.GFPPer;
    settings.GLPPer = chosen.GLPPer;
    theStudySettings.StoneSound = chosen.StoneSound;
    theStudySettings.PromptSound = chosen.PromptSound;
    if (values.saveAsDefault) {
        theStudySettings = settings;
        WriteStudySettings(CustomSettingsPath("helper.ini"));
    }
    GotoNode(currentNode);
}
