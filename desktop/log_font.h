#pragma once
// Fonts kept as the 92-byte font record of the settings: pixel height, weight, italic, underline,
// strike-out and face, converted to and from wx fonts.
#include <wx/font.h>

#include "platform/win32_types.h"

// A font from a font record (a record without height gets 12 pixels).
wxFont FontFromLogFont(const LOGFONTW& font);
// The record of a font: its character height as a negative pixel height, the face cut to 31
// characters. Pixel heights pass through points on the way, so a font of the same size as `basis`
// keeps the basis's height: a font confirmed unchanged never drifts.
LOGFONTW LogFontFromFont(const wxFont& font, const LOGFONTW* basis = nullptr);
