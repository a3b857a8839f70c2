/*
 * Checks that font records survive a trip through a wx font, with and without a basis, and how
 * long faces and invalid fonts are written back.
 */
#include "desktop/log_font.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LOGFONTW Record(int height, int weight, bool italic, bool underline, bool strikeOut, const std::wstring& face)
{
    LOGFONTW font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    // No terminator is written: the zeroed record supplies it, so a face must be shorter than
    // LF_FACESIZE.
    for (std::size_t i = 0; i < face.size(); ++i)
        font.lfFaceName[i] = static_cast<std::uint16_t>(face[i]);
    return font;
}

TEST(LogFontTest, RecordsSurviveTheWayThroughAWxFont)
{
    const LOGFONTW cases[] = {
        Record(-20, 700, true, false, true, L"DejaVu Sans"),
        Record(-13, 400, false, true, false, L"DejaVu Serif"),
    };
    for (const LOGFONTW& in : cases) {
        // Given its own record as the basis, the height comes back exactly.
        const LOGFONTW out = LogFontFromFont(FontFromLogFont(in), &in);
        EXPECT_EQ(out.lfHeight, in.lfHeight);
        // Without the record it came from, the height is the font's own, within a pixel.
        EXPECT_NEAR(LogFontFromFont(FontFromLogFont(in)).lfHeight, in.lfHeight, 1);
        EXPECT_EQ(out.lfWeight, in.lfWeight);
        EXPECT_EQ(out.lfItalic, in.lfItalic);
        EXPECT_EQ(out.lfUnderline, in.lfUnderline);
        EXPECT_EQ(out.lfStrikeOut, in.lfStrikeOut);
        // The faces are compared as zero-terminated UTF-16 strings.
        EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(out.lfFaceName)),
                  std::u16string(reinterpret_cast<const char16_t*>(in.lfFaceName)));
    }
}

TEST(LogFontTest, LongFacesAreCutAndTerminated)
{
    // The 40 characters are longer than the 31 a record can hold.
    wxFont font(wxFontInfo(wxSize(0, 12)).FaceName(std::wstring(40, L'x')));
    const LOGFONTW out = LogFontFromFont(font);
    EXPECT_EQ(out.lfFaceName[LF_FACESIZE - 1], 0);
    // An invalid font gives an all-zero record.
    EXPECT_EQ(LogFontFromFont(wxNullFont).lfHeight, 0);
    // A font of another size than the basis takes its own height.
    const LOGFONTW basis = Record(-40, 400, false, false, false, L"DejaVu Sans");
    // The basis is 40 pixels against 12, so its height is not kept.
    EXPECT_NEAR(LogFontFromFont(wxFont(wxFontInfo(wxSize(0, 12)).FaceName("DejaVu Sans")), &basis).lfHeight, -12, 1);
}

} // namespace
