#pragma once
// The decisions of board painting that need no window: which moves carry numbers, which cells the
// grid leaves out under marks, where the list of moves played on taken points goes, and which part
// of the board a cropped picture keeps. The drawer (board_paint.cpp, save_picture.cpp) draws them.
#include <vector>

#include "platform/win32_types.h"
#include "viewer/layout/board_geometry.h"
#include "viewer/model/go_board.h"
#include "viewer/model/options.h"

// The number shown for move n, or -1 for none (setup stones, numbering off, too old, before the
// renumbering start).
int ShownMoveNumber(const ViewOptions& options, const GoBoard& board, int n);
// The first move that carries a number; 10000 with numbering off.
int FirstNumberedMove(const ViewOptions& options, const GoBoard& board);

// The cells (board points' cells, shrunk by a sixth on each side) that the grid and star points
// skip: markers and labels while markers show, next-move hints while hints show on the screen.
std::vector<RECT> GridCutCells(const ViewOptions& options, const GoBoard& board, const BoardLayout& layout,
                               bool printing);

// Grows `rect` (inclusive bounds) to hold (x, y).
void ExtendRectToPoint(RECT& rect, int x, int y);

struct CropArea {
    RECT used{}; // display points, inclusive
    RECT crop{}; // pixels, right and bottom exclusive
};
// The used area of the board (the whole board without crop) and the pixel rectangle to keep.
CropArea ComputeCropArea(const ViewOptions& options, const GoBoard& board, const BoardLayout& layout, const RECT& full,
                         bool crop);

struct ListCell {
    int entry = 0;  // index into the list
    int column = 0; // display column of the stone; its point name goes one column right
    int row = 0;
};
struct ListPlacement {
    std::vector<ListCell> cells; // the entries that are drawn, in order
    int lastRow = 0;             // the row of the last cell drawn into (start row - 1 when none)
};
// Where the list of moves played on taken points goes under a figure: from display column
// `first`, two columns an entry, wrapping at `last`, starting under `bottom` (or under the
// coordinates when the used area reaches the last row).
ListPlacement PlaceOccupiedMoveList(const ViewOptions& options, const GoBoard& board,
                                    const std::vector<FigureStone>& list, int first, int last, int bottom, int rows,
                                    bool printing);
