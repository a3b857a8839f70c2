/*
 * Allocation, release and a cancellable row-by-row walk for CPixelBuffer, whose width, height and
 * pixel array are all left empty on every failure path of Allocate.
 */
#include "study/room/pixel_buffer.h"

#include <cstddef>
#include <limits>
#include <new>

int CPixelBuffer::Allocate(int newWidth, int newHeight)
{
    // A repeated request for the same non-empty size keeps the existing pixels and their values.
    if (!IsEmpty() && newWidth == width && newHeight == height)
        return 1;
    Free();
    if (newWidth < 1 || newHeight < 1)
        return 0;
    // The size comes from outside: the product in 64 bits, and a refusal instead of an exception.
    const std::uint64_t count = static_cast<std::uint64_t>(newWidth) * static_cast<std::uint64_t>(newHeight);
    // The check keeps count times 4 bytes within size_t; for example, 100000 x 100000 is refused
    // on a 32-bit size_t before any allocation is tried.
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(std::uint32_t))
        return 0;
    pixels.reset(new (std::nothrow) std::uint32_t[static_cast<std::size_t>(count)]);
    if (!pixels)
        return 0;
    width = newWidth;
    height = newHeight;
    return 1;
}

void CPixelBuffer::Free()
{
    pixels.reset();
    width = height = 0;
}

void CPixelBuffer::ForEachPixel(PixelCallback callback, void* userData, const std::atomic<bool>* cancel)
{
    if (IsEmpty() || !callback)
        return;
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = Row(y);
        for (int x = 0; x < width; ++x) {
            // The flag is tested before each callback, so a callback that sets it still completes
            // its own pixel.
            if (cancel && cancel->load())
                return;
            if (callback(x, y, row + x, userData) == 0)
                return;
        }
    }
}
