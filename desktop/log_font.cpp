/*
 * Converts between the settings' LOGFONTW font record and wx fonts. Heights pass through point
 * sizes, so LogFontFromFont can take a basis record whose height it keeps when the size matches.
 */
#include "desktop/log_font.h"

wxFont FontFromLogFont(const LOGFONTW& font)
{
    std::wstring face;
    // The face ends at the first zero, or at the end of the array when there is none.
    for (std::uint16_t c : font.lfFaceName) {
        if (c == 0)
            break;
        face += static_cast<wchar_t>(c);
    }
    // A negative height and a positive one are both taken as a pixel size; 0 becomes 12 pixels.
    const int height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    wxFontInfo info(wxSize(0, height > 0 ? height : 12));
    if (!face.empty())
        info.FaceName(face);
    info.Italic(font.lfItalic != 0).Underlined(font.lfUnderline != 0).Strikethrough(font.lfStrikeOut != 0);
    // A weight of 0 leaves the weight wx chooses by default.
    if (font.lfWeight > 0)
        info.Weight(static_cast<int>(font.lfWeight));
    return wxFont(info);
}

LOGFONTW LogFontFromFont(const wxFont& font, const LOGFONTW* basis)
{
    LOGFONTW record{};
    if (!font.IsOk())
        return record;
    if (basis && basis->lfHeight != 0 &&
        FontFromLogFont(*basis).GetFractionalPointSize() == font.GetFractionalPointSize()) {
        record.lfHeight = basis->lfHeight;
    } else {
        int pixels = font.GetPixelSize().y;
        if (pixels <= 0)
            pixels = font.GetPointSize() * 96 / 72;
        record.lfHeight = -pixels;
    }
    record.lfWeight = font.GetNumericWeight();
    record.lfItalic = font.GetStyle() != wxFONTSTYLE_NORMAL;
    record.lfUnderline = font.GetUnderlined();
    record.lfStrikeOut = font.GetStrikethrough();
    const std::wstring face = font.GetFaceName().ToStdWstring();
    std::size_t i = 0;
    // UTF-16 in the record; a face beyond the basic plane is cut there.
    for (; i < face.size() && i + 1 < static_cast<std::size_t>(LF_FACESIZE) && face[i] <= 0xFFFF; ++i)
        record.lfFaceName[i] = static_cast<std::uint16_t>(face[i]);
    return record;
}
