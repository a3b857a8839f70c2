#pragma once
// Pixel buffers to and from wx pictures, and a picture drawn scaled into a rectangle.
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include "study/room/pixel_buffer.h"

// A 32-bit bitmap with alpha holding the buffer's pixels; an invalid bitmap for an empty buffer.
wxBitmap PixelsToBitmap(const CPixelBuffer& buffer);
// The buffer becomes the image's size and pixels (a picture from the clipboard, or one FreeImage
// could not read): alpha from the image's alpha plane, else 0 at its mask colour, else opaque.
// 0 with an empty buffer for an invalid image or when the buffer cannot be made.
int BitmapToPixels(const wxImage& image, CPixelBuffer& buffer);
// The picture stretched to the rectangle; nothing without a picture or for an empty rectangle.
void DrawImageInRect(wxDC& dc, const wxBitmap& image, const wxRect& rect);
