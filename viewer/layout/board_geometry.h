#pragma once
// The board drawer's pure geometry: fitting a board into a rectangle, the rotation and mirror
// transforms between record points and displayed points, the hit test, coordinate labels and
// star points. No window code, so it is tested without a display.
#include <string>
#include <vector>

#include "platform/win32_types.h"
#include "viewer/model/options.h"
#include "viewer/model/record_tree.h"

// The result of one layout. Rectangles are left, top, right, bottom; right and bottom exclusive.
struct BoardLayout {
    RECT client{};   // the rectangle laid out
    RECT strip{};    // the comment strip at the right; left == right when there is none
    int originX = 0; // centre pixel of display point (0, 0)
    int originY = 0;
    int pitchX = 1; // both pitches are always equal and at least 1
    int pitchY = 1;
    RECT boardRect{};        // the board surface around the grid
    int coordGap = 0;        // between the board surface and the coordinate labels
    int coordPointSize = 10; // coordinate font size in tenths of a point
};

// The displayed grid: columns and rows swap on a quarter turn.
int DisplayColumns(int cx, int cy, int rotate);
int DisplayRows(int cx, int cy, int rotate);

// Fits a cx x cy board into `rect`. `printing` drops the shadow margin and the strip and lifts the
// coordinate font's upper limit; `picture` drops the strip.
BoardLayout ComputeBoardLayout(const ViewOptions& options, int cx, int cy, const RECT& rect, bool printing,
                               bool picture);

// Board point -> display point; `rotate` counts quarter turns clockwise.
void BoardToDisplay(int cx, int cy, int rotate, bool flipHorz, bool flipVert, int& x, int& y);
// Display point on a cols x rows grid -> board point.
void DisplayToBoard(int cols, int rows, int& x, int& y, int rotate, bool flipHorz, bool flipVert);

// The display point nearest to a pixel; may lie outside the grid.
void PixelToDisplayPoint(const BoardLayout& layout, int px, int py, int& x, int& y);
// Centre pixel and cell of a display point.
POINT DisplayPointCentre(const BoardLayout& layout, int x, int y);
RECT DisplayPointRect(const BoardLayout& layout, int x, int y);

// One coordinate label: a number counted from the far end (or the near end when reversed), or a
// capital letter without "I".
std::wstring CoordinateLabel(int index, int count, bool numeric, bool reversed);

struct LabelRule {
    bool numeric = false;
    bool reversed = false;
};
// How the labels along the top and bottom edges, and along the left and right edges, read.
LabelRule ColumnLabelRule(int rotate, bool flipHorz);
LabelRule RowLabelRule(int rotate, bool flipVert);

// The star points of a board, in board points.
std::vector<BoardPoint> StarPoints(int cx, int cy);
