// The glyphs drawn with pens and brushes, for printing (and the flat stone everywhere).
#include <algorithm>

#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/pen.h>

#include "viewer/ui/go_marker.h"

namespace {

// Copies the three channels of a COLORREF into a wxColour.
wxColour Colour(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// White on a black stone, else black.
wxColour Named(bool onBlack)
{
    return onBlack ? *wxWHITE : *wxBLACK;
}

// Windows' rectangle corners (right and bottom exclusive) as wx position and size.
void Ellipse(wxDC& dc, int left, int top, int right, int bottom)
{
    dc.DrawEllipse(left, top, right - left, bottom - top);
}

} // namespace

// A ring of radius pitch/5 with a pen of width pitch/8, at least 1. The +1 on the exclusive
// corners makes it 2r+1 pixels wide, centred on (x, y). At pitch 24, r is 4 and the pen is 3.
void GoMarkerCR::DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack)
{
    dc.SetPen(wxPen(Named(onBlack), std::max(pitch / 8, 1)));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    const int r = pitch / 5;
    Ellipse(dc, x - r, y - r, x + 1 + r, y + 1 + r);
}

// Two diagonals, each reaching pitch/6 from the centre on both axes.
void GoMarkerMA::DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack)
{
    dc.SetPen(wxPen(Named(onBlack), std::max(pitch / 8, 1)));
    const int a = pitch / 6;
    dc.DrawLine(x - a, y - a, x + a, y + a);
    dc.DrawLine(x - a, y + a, x + a, y - a);
}

// A filled square of side 2·(pitch/6)+1, centred on (x, y).
void GoMarkerSQ::DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack)
{
    dc.SetPen(wxPen(Named(onBlack)));
    dc.SetBrush(wxBrush(Named(onBlack)));
    const int a = pitch / 6;
    dc.DrawRectangle(x - a, y - a, 2 * a + 1, 2 * a + 1);
}

// The base sits pitch/7 below the centre with half-width pitch/4, and the apex is 2·(pitch/7)
// above. At pitch 24 this gives x±6 at y+3 and the apex at y−6.
void GoMarkerTR::DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Named(onBlack)));
    const wxPoint corners[] = {
        {x - pitch / 4, y + pitch / 7}, {x + pitch / 4, y + pitch / 7}, {x, y - 2 * (pitch / 7)}};
    dc.DrawPolygon(3, corners);
}

// Always mid-grey, whatever the ink or stone. At pitch 24, c is 6, the base is at y+3 and the apex
// at y−4.
void GoMarkerFocusTriangle::DrawVector(wxDC& dc, int x, int y, int pitch, bool)
{
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Colour(0x808080)));
    const int c = pitch / 4;
    const int b = y + (c * 6) / 12;
    const wxPoint corners[] = {{x - c, b}, {x + c, b}, {x, b - c - 1}};
    dc.DrawPolygon(3, corners);
}

// Radius pitch/8, or 2 when that is 1 or less. The outline uses whatever pen the dc already holds.
void GoMarkerStarPoint::DrawVector(wxDC& dc, int x, int y, int pitch, bool)
{
    dc.SetBrush(*wxBLACK_BRUSH);
    const int r = pitch / 8 > 1 ? pitch / 8 : 2;
    Ellipse(dc, x - r, y - r, x + r, y + r);
}

// Before a pitch has been set, the width is negative and nothing is drawn.
bool GoMarkerMonoStone::Draw(wxDC& dc, int x, int y, bool centred)
{
    if (width < 0 || height < 0)
        return false;
    // The drawing is centred on (x, y); an uncentred call names the top-left corner.
    if (!centred) {
        x += width / 2;
        y += height / 2;
    }
    DrawVector(dc, x, y, width, ink == 0);
    return true;
}

// The stone's own width is its diameter, and the pitch argument is ignored. The pen width is kept
// in penWidth, scaling as width/20, at least 1.
void GoMarkerMonoStone::DrawVector(wxDC& dc, int x, int y, int, bool)
{
    const int n = width;
    if (n <= 0)
        return;
    penWidth = std::max(n / 20, 1);
    dc.SetPen(wxPen(*wxBLACK, penWidth));
    dc.SetBrush(ink == 0 ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
    Ellipse(dc, x - n / 2, y - n / 2, x - n / 2 + n, y - n / 2 + n);
}
