/*
 * Parses the skin profile's two [Dialog] colours from six-digit hex text into COLORREF values.
 * ReadSkinFile gives a look only when both colours parse.
 */
#include "study/shell/logic/skin_file.h"

#include <charconv>

#include "platform/ini_file.h"
#include "platform/text_toolkit.h"

std::optional<COLORREF> ParseSkinColour(std::string_view text)
{
    text = platform::Trim(text);
    // The length is checked after trimming, so surrounding spaces pass but a fifth or seventh
    // digit fails.
    if (text.size() != 6)
        return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    // The end check rejects partial parses: "0x1234" stops after the leading 0.
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    // The top byte is red: F0E8D8 gives red F0, green E8 and blue D8.
    return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
}

std::optional<SkinLook> ReadSkinFile(const std::string& path)
{
    const platform::IniFileReader file(path);
    const auto background = ParseSkinColour(file.GetString("Dialog", "Background", ""));
    const auto text = ParseSkinColour(file.GetString("Dialog", "Text", ""));
    if (!background || !text)
        return std::nullopt;
    return SkinLook{*background, *text};
}
