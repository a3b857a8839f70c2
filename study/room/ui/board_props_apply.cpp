/*
 * Copies the dialog's flags into the board settings, reloads the style's pictures only when style
 * or brightness changed, then recalculates the layout and redraws.
 */
#include "study/room/ui/board_props_apply.h"

void ApplyBoardProps(CBoardCtrl& board, const BoardPropsValues& values)
{
    BoardSettings& settings = board.state.settings;
    settings.EmphasizeBoard = values.emphasizeBoard;
    settings.ShowGraphBoardFrame = values.boardFrame;
    settings.ShowScale = values.showScale;
    // Slider 200 gives 72.
    const int light = values.brightness - 128;
    if (settings.BoardStyle != values.style || settings.GraphBoardLight != light) {
        settings.BoardStyle = values.style;
        settings.GraphBoardLight = light;
        board.LoadStyleResources();
    }
    board.RecalcLayout();
    board.RedrawNow();
}
