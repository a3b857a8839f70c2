#pragma once
// The pixel values of the board's glyphs (go_marker.h renders them) and their colour blends.
//
// Pixel values: above 0xFFFFFF opaque with the colour (COLORREF) in the low 24 bits; 0xFFFFFF or
// less transparent.
#include <cstdint>

#include "platform/win32_types.h"

inline constexpr std::uint32_t OpaquePixel(COLORREF colour)
{
    return 0xFF000000u | (colour & 0xFFFFFFu);
}
inline constexpr bool IsOpaquePixel(std::uint32_t value)
{
    return value > 0xFFFFFFu;
}
// Per channel (wa x a + wb x b) / divisor, in integers.
COLORREF Channelwise(COLORREF a, COLORREF b, int wa, int wb, int divisor);
// Per channel (w x a + (100 - w) x b) / 100, w from 0 to 100.
COLORREF BlendColour(int w, COLORREF a, COLORREF b);
