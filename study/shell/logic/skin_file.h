#pragma once
// The skin file: the one look the Helper's dialogs and panes can take. A profile file whose
// section [Dialog] gives the colours as "RRGGBB" hex text:
//   [Dialog]
//   Background=F0E8D8
//   Text=202020
// A missing file, section or colour, or a malformed value, gives no look.
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32_types.h"

struct SkinLook {
    COLORREF background = 0;
    COLORREF text = 0;
};

std::optional<SkinLook> ReadSkinFile(const std::string& path);

// "RRGGBB" (six hex digits, nothing else) as a COLORREF; none for anything else.
std::optional<COLORREF> ParseSkinColour(std::string_view text);
