// Stamping a rendered glyph: the opaque pixels get alpha 255 and the rest alpha 0, which puts the
// same pixels on an opaque target as a mask would.
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "viewer/ui/go_marker.h"

CMaskedPicture::CMaskedPicture() = default;
CMaskedPicture::~CMaskedPicture() = default;

void CMaskedPicture::ReleaseSurface()
{
    surface.reset();
}

// A negative size fails at once. Otherwise the surface is rebuilt lazily on first use, and false
// is returned if the rebuild fails.
bool CMaskedPicture::Draw(wxDC& dc, int x, int y, bool centred)
{
    if (width < 0 || height < 0)
        return false;
    if (!valid)
        Rebuild(dc);
    if (!valid || !surface)
        return false;
    if (centred) {
        // Centring shifts by half the size in integer division, so a 15 x 15 picture moves 7
        // pixels left and 7 up.
        x -= width / 2;
        y -= height / 2;
    }
    dc.DrawBitmap(*surface, x, y, true);
    return true;
}

bool CMaskedPicture::Rebuild(wxDC& dc)
{
    // The old surface is dropped first, so a failed rebuild leaves no surface and Draw returns
    // false.
    ReleaseSurface();
    if (width <= 0 || height <= 0)
        return false;
    wxImage image(width, height, false);
    if (!image.IsOk())
        return false;
    image.InitAlpha();

    // The pixel buffer is zero-filled before Render. Its size is checked again after Render
    // because only a full width * height buffer can be copied into the image.
    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    Render();
    ++renderCount;
    if (pixels.size() != static_cast<std::size_t>(width) * height)
        return false;

    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint32_t p = pixels[i];
        // Pixels that are not opaque become black with alpha 0.
        const bool opaque = IsOpaquePixel(p);
        rgb[3 * i] = opaque ? GetRValue(p) : 0;
        rgb[3 * i + 1] = opaque ? GetGValue(p) : 0;
        rgb[3 * i + 2] = opaque ? GetBValue(p) : 0;
        alpha[i] = opaque ? 255 : 0;
    }
    auto bitmap = std::make_unique<wxBitmap>(image, dc);
    if (!bitmap->IsOk())
        return false;
    surface = std::move(bitmap);
    valid = true;
    return true;
}
