#pragma once
// A stone picture held as an image-library bitmap, with its size, depth and pixel rows cached.
#include <string>

#include "platform/win32_types.h"

struct FIBITMAP;

class ImageFile {
public:
    ImageFile() = default;
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // Loads a picture, its type taken from the content (the extension only when the content says
    // nothing). On failure the held picture, path and values stay as they were.
    bool Load(const std::wstring& file);
    // To 32 bits per pixel when it is not; unchanged on failure.
    void ConvertTo32Bit();
    // Caches width, height, bits per pixel and the pixel pointer of the held bitmap.
    void Refresh();
    // Frees the bitmap (and empties the path when asked); every cached value becomes 0.
    void Unload(bool clearPath);

    FIBITMAP* bitmap = nullptr;
    std::wstring path;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    BYTE* bits = nullptr; // the first of the rows, which are stored bottom-up
};

// What the image library said last (its error messages are collected, not printed); empty when nothing.
std::string LastImageLibraryMessage();

// Shared by the picture loaders: the image library set up to report into the message above.
void PrepareImageLibrary();
// The library's format for a file: from the content, else from the name; -1 (unknown) when neither.
int DetectImageFormat(const std::string& nativePath);
// Pictures larger than this many pixels are refused before their pixels are allocated.
inline constexpr long long kMaxPicturePixels = 64LL * 1024 * 1024;
