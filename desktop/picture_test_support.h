#pragma once
// Picture files for the tests: a temporary folder and pictures written pixel by pixel.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

#include <FreeImage.h>

#include "platform/utf_convert.h"

namespace picture_test {

class TempFolder {
public:
    TempFolder()
    {
        std::random_device seed;
        path = std::filesystem::temp_directory_path() / ("board-pictures-" + std::to_string(seed()));
        std::filesystem::create_directories(path);
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

// Writes a picture whose pixel (x, y), y counted from the top, is `pixel(x, y)`; 24 or 32 bits.
inline bool WritePicture(const std::filesystem::path& file, int width, int height, int bpp, FREE_IMAGE_FORMAT format,
                         const std::function<Rgba(int, int)>& pixel)
{
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, bpp);
    if (!bitmap)
        return false;
    const int step = bpp / 8;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(bitmap, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const Rgba c = pixel(x, y);
            row[x * step + FI_RGBA_RED] = c.r;
            row[x * step + FI_RGBA_GREEN] = c.g;
            row[x * step + FI_RGBA_BLUE] = c.b;
            if (step == 4)
                row[x * step + FI_RGBA_ALPHA] = c.a;
        }
    }
    const bool saved = FreeImage_Save(format, bitmap, file.string().c_str(), 0) != FALSE;
    FreeImage_Unload(bitmap);
    return saved;
}

// A path as the program's wide text (UTF-8 file names, whatever the locale).
inline std::wstring Wide(const std::filesystem::path& path)
{
    return platform::utf::Utf8ToWide(path.string());
}

inline std::filesystem::path ResourcesFolder()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "resources";
}

} // namespace picture_test
