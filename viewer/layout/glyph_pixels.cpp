/*
 * Mixes two colours one RGB channel at a time with integer weights, BlendColour giving the first
 * colour w percent.
 */
#include "viewer/layout/glyph_pixels.h"

COLORREF Channelwise(COLORREF a, COLORREF b, int wa, int wb, int divisor)
{
    const auto mix = [&](BYTE ca, BYTE cb) { return static_cast<BYTE>((wa * ca + wb * cb) / divisor); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

COLORREF BlendColour(int w, COLORREF a, COLORREF b)
{
    return Channelwise(a, b, w, 100 - w, 100);
}
