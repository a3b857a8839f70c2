#pragma once
// The board-properties dialog's values shown on a room's board control at once.
#include "study/room/room_dialogs.h"
#include "study/room/ui/board_ctrl.h"

// The three flags; the style and the brightness (the slider's value - 128), with the pictures
// loaded again when either changed; then the layout again and an immediate redraw.
void ApplyBoardProps(CBoardCtrl& board, const BoardPropsValues& values);
