#pragma once
// Text on the board and in figures: one line centred in a rectangle, and word-wrapped text filling
// a rectangle from its top. Both draw in the dc's current font and text colour.
#include <string>

#include "platform/win32_types.h"

class wxDC;

// One line centred both ways in `rect`; cut at the rectangle's edges when wider.
void DrawTextCentred(wxDC& dc, const std::wstring& text, const RECT& rect);
// Lines broken to the rectangle's width (text_wrap.h), as many as its height holds, the last of a cut
// text ending with an ellipsis; returns the height drawn (0 for an empty text or rectangle).
int DrawTextWrapped(wxDC& dc, const std::wstring& text, const RECT& rect);
