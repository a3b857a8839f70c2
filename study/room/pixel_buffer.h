#pragma once
// A picture as 32-bit 0xAARRGGBB pixels, row 0 at the top, for resampling and stone recognition.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

class CPixelBuffer {
public:
    // Called per pixel; returning 0 stops the walk.
    using PixelCallback = int (*)(int x, int y, std::uint32_t* pixel, void* userData);

    CPixelBuffer() = default;
    CPixelBuffer(const CPixelBuffer&) = delete;
    CPixelBuffer& operator=(const CPixelBuffer&) = delete;

    // The same non-empty size keeps the pixels; otherwise new pixels with undefined values.
    // 0 for a dimension below 1 or when the memory cannot be had (the buffer is then empty).
    int Allocate(int width, int height);
    void Free();
    bool IsEmpty() const { return !pixels || width <= 0 || height <= 0; }
    bool Contains(int x, int y) const { return !IsEmpty() && x >= 0 && x < width && y >= 0 && y < height; }
    // Rows top to bottom, each left to right; stops before a pixel once *cancel is set.
    void ForEachPixel(PixelCallback callback, void* userData, const std::atomic<bool>* cancel = nullptr);

    std::uint32_t* Row(int y) { return pixels.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width); }
    const std::uint32_t* Row(int y) const
    {
        return pixels.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
    std::uint32_t& At(int x, int y) { return Row(y)[x]; }
    std::uint32_t At(int x, int y) const { return Row(y)[x]; }

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }

private:
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint32_t[]> pixels;
};

struct PixelBytes {
    std::uint8_t alpha, red, green, blue;
};

constexpr std::uint8_t PixelAlpha(std::uint32_t p)
{
    return static_cast<std::uint8_t>(p >> 24);
}
constexpr std::uint8_t PixelRed(std::uint32_t p)
{
    return static_cast<std::uint8_t>(p >> 16);
}
constexpr std::uint8_t PixelGreen(std::uint32_t p)
{
    return static_cast<std::uint8_t>(p >> 8);
}
constexpr std::uint8_t PixelBlue(std::uint32_t p)
{
    return static_cast<std::uint8_t>(p);
}
constexpr PixelBytes SplitPixel(std::uint32_t p)
{
    return {PixelAlpha(p), PixelRed(p), PixelGreen(p), PixelBlue(p)};
}
constexpr std::uint32_t MakePixel(std::uint32_t alpha, std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return (alpha & 0xFF) << 24 | (red & 0xFF) << 16 | (green & 0xFF) << 8 | (blue & 0xFF);
}
