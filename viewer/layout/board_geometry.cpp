/*
 * Fits a cx by cy board into a window rectangle and converts between three kinds of coordinates:
 * board points, display points and pixels. A display point is a board point turned clockwise by
 * quarter turns and then mirrored. ComputeBoardLayout picks one square pitch and an origin, and
 * may keep a strip on the right for comments. The pixel and rectangle helpers read only that
 * layout's origin and pitch. Coordinate labels and star points depend only on the sizes and the
 * orientation.
 */
#include "viewer/layout/board_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

int QuarterTurns(int rotate)
{
    // Brings any rotate, negative ones included, into 0..3; for example, -1 gives ((-1 % 4) + 4) %
    // 4 = 3.
    return ((rotate % 4) + 4) % 4;
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// Turns a point of a `width` x `height` grid clockwise by `turns` quarter turns.
void TurnPoint(int turns, int width, int height, int& x, int& y)
{
    const int X = x;
    const int Y = y;
    switch (turns) {
    case 1:
        // On a grid 19 wide and 13 high, one turn sends (0,0) to (12,0); the result lies on a grid
        // 13 wide.
        x = height - 1 - Y;
        y = X;
        break;
    case 2:
        x = width - 1 - X;
        y = height - 1 - Y;
        break;
    case 3:
        x = Y;
        y = width - 1 - X;
        break;
    default: break;
    }
}

} // namespace

int DisplayColumns(int cx, int cy, int rotate)
{
    // Odd turns swap the axes, so a 19x13 board turned once shows 13 columns.
    return QuarterTurns(rotate) % 2 ? cy : cx;
}

int DisplayRows(int cx, int cy, int rotate)
{
    return QuarterTurns(rotate) % 2 ? cx : cy;
}

BoardLayout ComputeBoardLayout(const ViewOptions& options, int cx, int cy, const RECT& rect, bool printing,
                               bool picture)
{
    BoardLayout out;
    const int cols = DisplayColumns(cx, cy, options.rotate);
    const int rows = DisplayRows(cx, cy, options.rotate);
    out.client = rect;
    const int w = Width(rect);
    const int h = Height(rect);

    out.strip = RECT{rect.right, rect.top, rect.right, rect.bottom};
    // The strip is kept only on screen and takes at most a fifth of the width; a wide window gives
    // it the width beyond a square. For w=1000 and h=600 that is min(400, 200) = 200; for w=700
    // and h=640 the 60 left over is under 100, so it takes 140.
    if (!printing && !picture && options.showCommentOnBoard) {
        int t = w / 5;
        if (w > h) {
            t = std::min(w - h, w / 5);
            if (t < 100)
                t = w / 5;
        }
        out.strip.left = rect.right - t;
    }
    const int stripLeft = out.strip.left;

    const int margin = options.boardBitmap && !printing ? 3 : 0;
    const double extraX = options.showCoord ? 1.7 : 0.3;
    const double extraY = options.showCoord ? 1.3 : 0.3;
    // extraX and extraY add room, in pitches, for the labels, or a thin rim without them; with
    // labels, 19 columns in 900 pixels gives 900 / 20.7 = 43.
    int pitchX = static_cast<int>((stripLeft - rect.left - margin) / (cols + extraX));
    int pitchY = static_cast<int>((h - margin) / (rows + extraY));
    int pitch = std::min(pitchX, pitchY);
    // The clamp keeps PixelToDisplayPoint from dividing by zero when the window is tiny.
    if (pitch <= 0)
        pitch = 1;
    out.pitchX = out.pitchY = pitch;

    // Centres the outer lines in the space left of the strip.
    out.originX = rect.left + ((stripLeft - rect.left - margin) - (cols - 1) * pitch) / 2;
    out.originY = rect.top + ((h - margin) - (rows - 1) * pitch) / 2;

    // The board's edge reaches half a pitch plus a seventh of a pitch beyond the outer lines.
    const int e = pitch / 7;
    out.boardRect.left = out.originX - pitch / 2 - e;
    out.boardRect.top = out.originY - pitch / 2 - e;
    out.boardRect.right = out.boardRect.left + cols * pitch + 2 * e;
    out.boardRect.bottom = out.boardRect.top + rows * pitch + 2 * e;

    out.coordGap = pitch / 10;
    out.coordPointSize = 4 * pitch;
    if (out.coordPointSize > 100 && !printing)
        out.coordPointSize = 100;
    if (out.coordPointSize < 10)
        out.coordPointSize = 10;
    return out;
}

void BoardToDisplay(int cx, int cy, int rotate, bool flipHorz, bool flipVert, int& x, int& y)
{
    const int turns = QuarterTurns(rotate);
    // With no turn and no flip, the display point is the board point.
    if (turns == 0 && !flipHorz && !flipVert)
        return;
    TurnPoint(turns, cx, cy, x, y);
    if (flipHorz)
        x = DisplayColumns(cx, cy, turns) - 1 - x;
    if (flipVert)
        y = DisplayRows(cx, cy, turns) - 1 - y;
}

// cols and rows are the display sizes; the flips are undone before the inverse turn, so a point
// from BoardToDisplay maps back to itself.
void DisplayToBoard(int cols, int rows, int& x, int& y, int rotate, bool flipHorz, bool flipVert)
{
    if (flipVert)
        y = rows - 1 - y;
    if (flipHorz)
        x = cols - 1 - x;
    TurnPoint((4 - QuarterTurns(rotate)) % 4, cols, rows, x, y);
}

void PixelToDisplayPoint(const BoardLayout& layout, int px, int py, int& x, int& y)
{
    // Real division: a pixel left of the first line must fall to -1, not be truncated to 0.
    x = static_cast<int>(std::floor(static_cast<double>(px - layout.originX) / layout.pitchX + 0.5));
    y = static_cast<int>(std::floor(static_cast<double>(py - layout.originY) / layout.pitchY + 0.5));
}

POINT DisplayPointCentre(const BoardLayout& layout, int x, int y)
{
    return POINT{layout.originX + layout.pitchX * x, layout.originY + layout.pitchY * y};
}

RECT DisplayPointRect(const BoardLayout& layout, int x, int y)
{
    const POINT c = DisplayPointCentre(layout, x, y);
    return RECT{c.x - layout.pitchX / 2, c.y - layout.pitchY / 2, c.x + layout.pitchX / 2 + 1,
                c.y + layout.pitchY / 2 + 1};
}

// Numbers count up from the bottom row unless reversed. Letters skip I, so v = 8 gives 'J'.
std::wstring CoordinateLabel(int index, int count, bool numeric, bool reversed)
{
    if (numeric)
        return std::to_wstring(reversed ? index + 1 : count - index);
    const int v = reversed ? count - 1 - index : index;
    return std::wstring(1, static_cast<wchar_t>(L'A' + (v <= 7 ? v : v + 1)));
}

LabelRule ColumnLabelRule(int rotate, bool flipHorz)
{
    const int turns = QuarterTurns(rotate);
    // The first value is true for odd turns, when board rows lie along the display columns; the
    // second inverts when flipHorz is set.
    return LabelRule{turns % 2 == 1, (turns == 1 || turns == 2) != flipHorz};
}

LabelRule RowLabelRule(int rotate, bool flipVert)
{
    const int turns = QuarterTurns(rotate);
    return LabelRule{turns % 2 == 0, (turns == 2 || turns == 3) != flipVert};
}

std::vector<BoardPoint> StarPoints(int cx, int cy)
{
    std::vector<BoardPoint> points;
    // Boards of 10 or more get stars on the fourth line, with side stars on odd sides of at least
    // 15 and a centre star on odd boards of at least 13. A 19x19 board gets 9 stars; boards of 7
    // to 9 get only four, on the third line.
    if (cx >= 10 && cy >= 10) {
        points = {{3, 3}, {3, cy - 4}, {cx - 4, 3}, {cx - 4, cy - 4}};
        if (cx >= 15 && cx % 2 == 1) {
            points.push_back({cx / 2, 3});
            points.push_back({cx / 2, cy - 4});
        }
        if (cy >= 15 && cy % 2 == 1) {
            points.push_back({3, cy / 2});
            points.push_back({cx - 4, cy / 2});
        }
        if (cx >= 13 && cy >= 13 && cx % 2 == 1 && cy % 2 == 1)
            points.push_back({cx / 2, cy / 2});
    } else if (cx >= 7 && cx <= 9 && cy >= 7 && cy <= 9) {
        points = {{2, 2}, {2, cy - 3}, {cx - 3, 2}, {cx - 3, cy - 3}};
    }
    return points;
}
