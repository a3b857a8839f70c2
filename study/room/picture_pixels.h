#pragma once
// Pictures read through FreeImage into pixel buffers, and the application's image-library session.
#include <cstdint>
#include <string>

#include "study/room/pixel_buffer.h"

struct FIBITMAP;

// Pictures with more pixels than this are refused before their pixels are read.
inline constexpr long long kMaxImportPixels = 64LL * 1024 * 1024;

// The buffer becomes the bitmap's size with its pixels as 0xAARRGGBB, top row first, whatever the
// bitmap's depth: a palette's transparent index gets alpha 0, a picture without alpha is opaque.
// 0 with an empty buffer when there is no bitmap or the buffer cannot be made.
int BitmapToPixels(FIBITMAP* image, CPixelBuffer& buffer);
// A picture file through FreeImage, its format from the content (the name only when the content
// says nothing); 0 with an empty buffer when FreeImage cannot read it.
int LoadFreeImagePixels(const std::wstring& path, CPixelBuffer& buffer);

// FreeImage is a shared library that needs no start-up, so the session only keeps its token.
class CGdiPlusSession {
public:
    CGdiPlusSession() = default;
    ~CGdiPlusSession() { Shutdown(); }
    CGdiPlusSession(const CGdiPlusSession&) = delete;
    CGdiPlusSession& operator=(const CGdiPlusSession&) = delete;

    int Startup();
    void Shutdown() { token = 0; }

    std::uintptr_t token = 0; // 0 while not started
};
