/*
 * Turns options and board state into painting decisions without a window: which moves show
 * numbers, which cells the grid skips, how much of the board a cropped picture keeps, and where
 * the list of moves on taken points goes. FirstNumberedMove gives the lower end of the window that
 * ShownMoveNumber applies. PlaceOccupiedMoveList calls ShownMoveNumber to skip entries. Board
 * points pass through BoardToDisplay before a layout gives their pixels, because layouts work in
 * display points.
 */
#include "viewer/layout/board_paint_rules.h"

#include <algorithm>

int ShownMoveNumber(const ViewOptions& options, const GoBoard& board, int n)
{
    if (!options.showMoveNumber || n <= 0)
        return -1;
    // Only the last showMoveCount moves carry numbers. With 20 moves and a count of 3, move 18 (20
    // - 18 = 2) shows and move 17 does not.
    if (board.moveCount - n >= options.showMoveCount)
        return -1;
    if (!board.mnActive)
        return n;
    // Renumbering maps mnMove to mnValue and counts on from there. A start at move 10 with value 1
    // gives move 15 the number 6; moves before the start get none.
    return n >= board.mnMove ? n + board.mnValue - board.mnMove : -1;
}

int FirstNumberedMove(const ViewOptions& options, const GoBoard& board)
{
    if (!options.showMoveNumber)
        return 10000;
    // This is the window ShownMoveNumber applies: 20 moves and a count of 5 give 16. A huge count
    // goes negative and is clamped to 0 below.
    int a = board.moveCount - options.showMoveCount + 1;
    // Moves before the renumbering start carry no number, so the first numbered move is raised to
    // mnMove when that lies at or above the window start.
    if (board.mnActive && a <= board.mnMove)
        a = board.mnMove;
    return std::max(a, 0);
}

std::vector<RECT> GridCutCells(const ViewOptions& options, const GoBoard& board, const BoardLayout& layout,
                               bool printing)
{
    std::vector<RECT> cuts;
    for (int y = 0; y < board.overlayHeight; ++y) {
        for (int x = 0; x < board.overlayWidth; ++x) {
            const OverlayEntry* entry = board.OverlayAt(x, y);
            if (!entry)
                continue;
            const int kind = entry->kind;
            const bool marker =
                options.showMarkers && ((kind >= MARKUP_CIRCLE && kind <= MARKUP_CROSS) || kind == MARKUP_LABEL);
            const bool hint = kind == MARKUP_NEXT_MOVE && options.showNextMoves && !printing;
            if (!marker && !hint)
                continue;
            int dx = x, dy = y;
            // The overlay is in board points and the layout in display points, so the point is
            // turned and mirrored first.
            BoardToDisplay(board.cx, board.cy, options.rotate, options.flipHorz, options.flipVert, dx, dy);
            RECT cell = DisplayPointRect(layout, dx, dy);
            // A sixth of the cell on each side stays drawn: a 29-pixel cell keeps 4 pixels at each
            // side, and the cut is 21 pixels.
            const int sx = (cell.right - cell.left) / 6;
            const int sy = (cell.bottom - cell.top) / 6;
            cuts.push_back(RECT{cell.left + sx, cell.top + sy, cell.right - sx, cell.bottom - sy});
        }
    }
    return cuts;
}

void ExtendRectToPoint(RECT& rect, int x, int y)
{
    // Starting from an inverted rectangle, the first point sets all four bounds.
    rect.left = std::min<LONG>(rect.left, x);
    rect.top = std::min<LONG>(rect.top, y);
    rect.right = std::max<LONG>(rect.right, x);
    rect.bottom = std::max<LONG>(rect.bottom, y);
}

CropArea ComputeCropArea(const ViewOptions& options, const GoBoard& board, const BoardLayout& layout, const RECT& full,
                         bool crop)
{
    const int cx = board.cx, cy = board.cy;
    RECT u{0, 0, cx - 1, cy - 1};
    if (crop) {
        // Left stays above right until a counted point is found, and the check below relies on
        // that.
        RECT used{10000000, 10000000, -10000000, -10000000};
        for (int x = 0; x < cx; ++x) {
            for (int y = 0; y < cy; ++y) {
                bool counts = board.StoneAt(x, y) != STONE_NONE;
                if (const OverlayEntry* entry = board.OverlayAt(x, y)) {
                    // Any markup except a next-move hint counts while markers show; hints count
                    // while hints show. The printing flag plays no part here.
                    if (entry->kind != MARKUP_NONE && entry->kind != MARKUP_NEXT_MOVE && options.showMarkers)
                        counts = true;
                    if (entry->kind == MARKUP_NEXT_MOVE && options.showNextMoves)
                        counts = true;
                }
                if (counts)
                    ExtendRectToPoint(used, x, y);
            }
        }
        if (used.left <= used.right) {
            u = used;
            // Joined to the nearer edge on each axis (a tie joins the left and top edges).
            if (cx - 1 - u.right < u.left)
                u.right = cx - 1;
            else
                u.left = 0;
            if (cy - 1 - u.bottom < u.top)
                u.bottom = cy - 1;
            else
                u.top = 0;
            // A side within 3 lines of its own edge is pulled out to it too. Stones spanning
            // columns 2 to 16 get 0 on the left by the tie rule and 18 on the right.
            if (u.left <= 3)
                u.left = 0;
            if (u.top <= 3)
                u.top = 0;
            if (cx - 1 - u.right <= 3)
                u.right = cx - 1;
            if (cy - 1 - u.bottom <= 3)
                u.bottom = cy - 1;
        }
    }

    // Both corners go through the transform and are re-sorted with min and max, because a turn or
    // mirror can swap which corner is top left.
    int x1 = u.left, y1 = u.top, x2 = u.right, y2 = u.bottom;
    BoardToDisplay(cx, cy, options.rotate, options.flipHorz, options.flipVert, x1, y1);
    BoardToDisplay(cx, cy, options.rotate, options.flipHorz, options.flipVert, x2, y2);
    CropArea out;
    out.used = RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};

    const int cols = DisplayColumns(cx, cy, options.rotate);
    const int rows = DisplayRows(cx, cy, options.rotate);
    const int e = static_cast<int>(0.85 * layout.pitchX);
    const RECT& used = out.used;
    // A side at a display edge keeps the full rectangle out to that edge. Any other side is cut e
    // = 0.85 pitch beyond the cell of the outermost used line.
    out.crop.left = used.left == 0 ? 0 : DisplayPointRect(layout, used.left, 0).left - e;
    out.crop.top = used.top == 0 ? 0 : DisplayPointRect(layout, 0, used.top).top - e;
    out.crop.right = used.right == cols - 1 ? full.right : DisplayPointRect(layout, used.right, 0).right + e;
    out.crop.bottom = used.bottom == rows - 1 ? full.bottom : DisplayPointRect(layout, 0, used.bottom).bottom + e;
    return out;
}

ListPlacement PlaceOccupiedMoveList(const ViewOptions& options, const GoBoard& board,
                                    const std::vector<FigureStone>& list, int first, int last, int bottom, int rows,
                                    bool printing)
{
    // One empty row is left under the used area. When that area ends on the last row, the list
    // goes below the board instead: on row rows, or rows + 1 to leave room for coordinates unless
    // a printout has none.
    int r = bottom + 2;
    if (bottom == rows - 1)
        r = printing && !options.showCoord ? rows : rows + 1;
    ListPlacement out;
    // When no entry is drawn, lastRow stays one above the start row.
    out.lastRow = r - 1;
    int c = first;
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Entries whose move shows no number take no cell, but later entries keep their index into
        // the full list.
        if (ShownMoveNumber(options, board, list[i].move) <= 0)
            continue;
        out.cells.push_back(ListCell{static_cast<int>(i), c, r});
        out.lastRow = r;
        // Each entry takes two columns, its stone and its point name. From first 0 with last 18,
        // entries sit at 0 to 16, then c reaches 18 and wraps to a new row.
        c += 2;
        if (c >= last) {
            c = first;
            ++r;
        }
    }
    return out;
}
