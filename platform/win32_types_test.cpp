/*
 * Builds colours and records, then reads their bytes back, so a header change that moves a colour
 * channel or a stored field fails here.
 */
#include "platform/win32_types.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Win32Types, ColorrefIsRedInTheLowByte)
{
    constexpr COLORREF c = RGB(0x12, 0x34, 0xF6);
    static_assert(c == 0x00F63412);
    EXPECT_EQ(GetRValue(c), 0x12);
    EXPECT_EQ(GetGValue(c), 0x34);
    EXPECT_EQ(GetBValue(c), 0xF6);
    EXPECT_EQ(RGB(255, 255, 255), 0x00FFFFFFu);
}

// Stored placements and fonts are read back byte for byte, so the field positions must be the Windows ones.
TEST(Win32Types, StoredRecordsKeepTheWindowsByteLayout)
{
    WINDOWPLACEMENT wp{};
    wp.length = sizeof wp;
    wp.showCmd = SW_SHOWMAXIMIZED;
    wp.rcNormalPosition = RECT{10, 20, 810, -1};
    unsigned char bytes[44];
    std::memcpy(bytes, &wp, sizeof bytes);
    EXPECT_EQ(bytes[0], 44);
    EXPECT_EQ(bytes[8], 3);
    EXPECT_EQ(bytes[28], 10);
    EXPECT_EQ(bytes[32], 20);
    // The bytes are checked in little-endian order: 810 is 0x032A, so bytes[36] is 0x2A and
    // bytes[37] is 0x03. bytes[43] is the top byte of bottom = -1.
    EXPECT_EQ(bytes[36] | bytes[37] << 8, 810);
    EXPECT_EQ(bytes[43], 0xFF);

    LOGFONTW font{};
    font.lfHeight = -12;
    font.lfWeight = 700;
    font.lfCharSet = 134;
    font.lfFaceName[0] = u'S';
    unsigned char f[92];
    std::memcpy(f, &font, sizeof f);
    // The low byte of -12 in 32-bit two's complement is 0xF4.
    EXPECT_EQ(f[0], 0xF4);
    EXPECT_EQ(f[16] | f[17] << 8, 700);
    EXPECT_EQ(f[23], 134);
    EXPECT_EQ(f[28], 'S');
    EXPECT_EQ(f[29], 0);
}

} // namespace
