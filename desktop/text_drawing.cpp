/*
 * Draws text into a rectangle of a wx device context. A single line is centred by its measured
 * extent. Longer text is broken by WrapTextLines using the dc's own widths, and the lines are
 * stacked one character height apart.
 */
#include "desktop/text_drawing.h"

#include <wx/dc.h>
#include <wx/dcclient.h>

#include "platform/text_wrap.h"

void DrawTextCentred(wxDC& dc, const std::wstring& text, const RECT& rect)
{
    if (text.empty())
        return;
    const wxString s(text);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(s, &w, &h);
    // Offsets go negative when the text is larger than the rectangle. For example, a width of 100
    // and a text of 140 give x = left - 20, so the clip cuts both sides evenly.
    const int x = rect.left + (rect.right - rect.left - w) / 2;
    const int y = rect.top + (rect.bottom - rect.top - h) / 2;
    // Clipping only when the text is larger than the rectangle: most texts fit.
    if (w > rect.right - rect.left || h > rect.bottom - rect.top) {
        wxDCClipper clip(dc, wxRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top));
        dc.DrawText(s, x, y);
        return;
    }
    dc.DrawText(s, x, y);
}

int DrawTextWrapped(wxDC& dc, const std::wstring& text, const RECT& rect)
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (text.empty() || width <= 0 || height <= 0)
        return 0;
    const int lineHeight = std::max(dc.GetCharHeight(), 1);
    // At least one line is allowed even in a rectangle shorter than a line; a height of 30 with
    // lines of 14 allows 2.
    const int maxLines = std::max(height / lineHeight, 1);
    const auto measure = [&dc](std::wstring_view piece) {
        return piece.empty() ? 0 : dc.GetTextExtent(wxString(piece.data(), piece.size())).x;
    };
    const std::vector<std::wstring> lines = WrapTextLines(text, width, maxLines, measure);
    wxDCClipper clip(dc, wxRect(rect.left, rect.top, width, height));
    int y = rect.top;
    for (const std::wstring& line : lines) {
        dc.DrawText(wxString(line), rect.left, y);
        y += lineHeight;
    }
    return y - rect.top;
}
