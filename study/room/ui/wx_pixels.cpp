/*
 * Converts between CPixelBuffer and wx images pixel by pixel, through the Pixel* accessors and
 * MakePixel, and draws a bitmap into a rectangle, scaling it bilinearly when the sizes differ.
 * PixelsToBitmap always gives a 32-bit bitmap with an alpha plane. BitmapToPixels takes alpha from
 * the image's alpha plane, then from its mask colour, and otherwise uses 0xFF.
 */
#include "study/room/ui/wx_pixels.h"

#include <cstddef>

wxBitmap PixelsToBitmap(const CPixelBuffer& buffer)
{
    if (buffer.IsEmpty())
        return {};
    wxImage image(buffer.GetWidth(), buffer.GetHeight(), false);
    if (!image.IsOk())
        return {};
    // SetAlpha creates the alpha plane. The loop then writes RGB as three bytes and alpha as one
    // byte per pixel, both in row order.
    image.SetAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    for (int y = 0; y < buffer.GetHeight(); ++y) {
        const std::uint32_t* row = buffer.Row(y);
        for (int x = 0; x < buffer.GetWidth(); ++x) {
            const std::uint32_t p = row[x];
            *rgb++ = PixelRed(p);
            *rgb++ = PixelGreen(p);
            *rgb++ = PixelBlue(p);
            *alpha++ = PixelAlpha(p);
        }
    }
    return wxBitmap(image, 32);
}

int BitmapToPixels(const wxImage& image, CPixelBuffer& buffer)
{
    buffer.Free();
    if (!image.IsOk() || !buffer.Allocate(image.GetWidth(), image.GetHeight()))
        return 0;
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    // The mask is used only when there is no alpha plane, so the alpha plane wins when an image
    // has both.
    const bool masked = !alpha && image.HasMask();
    const unsigned char maskRed = image.GetMaskRed(), maskGreen = image.GetMaskGreen(), maskBlue = image.GetMaskBlue();
    for (int y = 0; y < buffer.GetHeight(); ++y) {
        std::uint32_t* row = buffer.Row(y);
        for (int x = 0; x < buffer.GetWidth(); ++x, rgb += 3) {
            std::uint32_t a = alpha ? *alpha++ : 0xFF;
            if (masked && rgb[0] == maskRed && rgb[1] == maskGreen && rgb[2] == maskBlue)
                a = 0;
            row[x] = MakePixel(a, rgb[0], rgb[1], rgb[2]);
        }
    }
    return 1;
}

void DrawImageInRect(wxDC& dc, const wxBitmap& image, const wxRect& rect)
{
    if (!image.IsOk() || rect.IsEmpty())
        return;
    if (image.GetSize() == rect.GetSize()) {
        dc.DrawBitmap(image, rect.GetTopLeft(), true);
        return;
    }
    const wxImage scaled = image.ConvertToImage().Scale(rect.width, rect.height, wxIMAGE_QUALITY_BILINEAR);
    dc.DrawBitmap(wxBitmap(scaled), rect.GetTopLeft(), true);
}
