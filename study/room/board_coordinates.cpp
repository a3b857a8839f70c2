#include "study/room/board_coordinates.h"

namespace {

// What names the points drawn at a display column and row: the column letter when columns stay
// columns on the screen (no transpose) or the row number, and the other one for rows.
std::string PointText(const CBoardCtrlState& state, int column, int row, bool letter)
{
    int x = 0;
    int y = 0;
    state.position.PosToXY(state.DisplayToPoint(column, row), x, y);
    if (letter)
        return std::string(1, static_cast<char>('A' + x + (x >= 8 ? 1 : 0)));
    return std::to_string(state.position.height - y);
}

} // namespace

BoardCoordinateTexts GetCoordinateTexts(const CBoardCtrlState& state)
{
    BoardCoordinateTexts texts;
    if (!state.HasPosition())
        return texts;
    const bool columnsAreColumns = state.transpose == 0;
    for (int c = 0; c < state.DisplayColumns(); ++c)
        texts.bottom.push_back(PointText(state, c, 0, columnsAreColumns));
    for (int r = 0; r < state.DisplayRows(); ++r)
        texts.right.push_back(PointText(state, 0, r, !columnsAreColumns));
    return texts;
}
