/*
 * Tests colour parsing against trimmed, short, long, signed, non-hex and prefixed text. It then
 * reads a skin file in a temporary folder while the file is missing, complete, missing its Text
 * line and garbled.
 */
#include "study/shell/logic/skin_file.h"

#include <gtest/gtest.h>

#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

TEST(SkinFile, ColoursAreSixHexDigits)
{
    const struct {
        const char* text;
        std::optional<COLORREF> colour;
    } cases[] = {
        {"F0E8D8", RGB(0xF0, 0xE8, 0xD8)}, {" 00ff80 ", RGB(0, 0xFF, 0x80)}, {"", std::nullopt},
        {"F0E8D", std::nullopt},           {"F0E8D8A", std::nullopt},        {"-0E8D8", std::nullopt},
        {"GGGGGG", std::nullopt},          {"0x1234", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseSkinColour(c.text), c.colour) << '"' << c.text << '"';
}

TEST(SkinFile, LookNeedsBothColours)
{
    test_support::TempFolder folder;
    const std::string path = folder / "skin.smf";
    // Nothing has been written at this path yet, so there is no look.
    EXPECT_FALSE(ReadSkinFile(path)); // no file

    test_support::WriteFileBytes(path, "[Dialog]\r\nBackground=F0E8D8\r\nText=202020\r\n");
    const auto look = ReadSkinFile(path);
    ASSERT_TRUE(look);
    EXPECT_EQ(look->background, RGB(0xF0, 0xE8, 0xD8));
    EXPECT_EQ(look->text, RGB(0x20, 0x20, 0x20));

    // Background alone is not enough; the missing Text colour means no look.
    test_support::WriteFileBytes(path, "[Dialog]\r\nBackground=F0E8D8\r\n");
    EXPECT_FALSE(ReadSkinFile(path));
    static constexpr char kGarbage[] = "\x00\xff[Dialog\x01"
                                       "Background=zz";
    // Sizeof minus one keeps the embedded null bytes and drops only the terminator; building from
    // the C string would stop at the first byte.
    test_support::WriteFileBytes(path, std::string(kGarbage, sizeof kGarbage - 1));
    EXPECT_FALSE(ReadSkinFile(path));
}
