#pragma once
// The picture import's file loader.
#include <string>

#include "study/room/pixel_buffer.h"

// FreeImage first; a BMP that FreeImage refuses (Debian's copy rejects the V4 and V5 headers that
// most programs write) through wx's image handlers. 0 with an empty buffer when neither reads it
// or the picture has more than kMaxImportPixels pixels.
int LoadImportPicture(const std::wstring& path, CPixelBuffer& buffer);
