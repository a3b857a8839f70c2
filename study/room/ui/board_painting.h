#pragma once
// How the Helper's board control paints: background, board, coordinates, grid, stones, items,
// keyboard cursor and hidden points, into any DC of the client's size.
#include <map>
#include <utility>

#include <wx/bitmap.h>
#include <wx/dc.h>

#include "study/room/board_ctrl_state.h"

class CBoardStylePictures;

// Bitmaps a paint makes once per cell size and keeps.
struct BoardPaintCache {
    std::map<std::pair<int, int>, wxBitmap> hatches; // by cell rectangle size
    std::map<std::pair<int, int>, wxBitmap> discs;   // plain stones by colour and size
};

// The board colour behind simple boards and behind texts on empty points.
COLORREF BoardColour(const CBoardCtrlState& state, const CBoardStylePictures* pictures);

// Paints the state as the control shows it; `pictures` may be null (every picture absent).
void PaintBoardState(wxDC& dc, const wxSize& size, const CBoardCtrlState& state, CBoardStylePictures* pictures,
                     BoardPaintCache& cache);
