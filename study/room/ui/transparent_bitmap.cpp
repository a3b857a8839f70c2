#include "study/room/ui/transparent_bitmap.h"

#include <wx/image.h>

void DrawTransparentBitmap(wxDC& dc, int x, int y, const wxBitmap& bitmap, COLORREF transparent)
{
    if (!bitmap.IsOk())
        return;
    // The mask goes on a copy of our own: on some ports a shared copy hands it to the caller's bitmap.
    wxBitmap copy = bitmap.GetSubBitmap(wxRect(0, 0, bitmap.GetWidth(), bitmap.GetHeight()));
    if (copy.HasAlpha()) {
        // Every pixel but the key replaces the target, whatever its alpha says.
        wxImage opaque = copy.ConvertToImage();
        opaque.ClearAlpha();
        copy = wxBitmap(opaque, 24);
    }
    copy.SetMask(new wxMask(copy, wxColour(GetRValue(transparent), GetGValue(transparent), GetBValue(transparent))));
    dc.DrawBitmap(copy, x, y, true);
}
