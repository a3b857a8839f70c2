#pragma once
// Bitmaps drawn over the board with one colour letting the board show through.
#include <wx/bitmap.h>
#include <wx/dc.h>

#include "platform/win32_types.h"

// The whole bitmap with its top left at (x, y): pixels of exactly the transparent colour leave the
// target as it was, all others replace it. The caller's bitmap is left as it was, with no mask.
void DrawTransparentBitmap(wxDC& dc, int x, int y, const wxBitmap& bitmap, COLORREF transparent);
