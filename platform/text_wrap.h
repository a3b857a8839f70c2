#pragma once
// Breaking text into lines that fit a width: at blanks, between CJK characters, inside a word only
// when the word alone is too wide; a text cut by the line limit ends its last line with "...".
// The measuring is passed in, so the rule runs without a window.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Width in pixels of a piece of one line.
using TextMeasure = std::function<int(std::wstring_view)>;

// A character between which and its neighbours a line may break without a blank (CJK ideographs,
// kana, Hangul, full-width forms and CJK punctuation).
bool IsBreakableCharacter(wchar_t c);

// The lines of `text` for `width` pixels, at most `maxLines` (none below 1). Line breaks in the text
// ("\n", "\r\n", "\r") are kept. When lines are left over, the last line shown ends with an
// ellipsis, shortened until it fits.
std::vector<std::wstring> WrapTextLines(std::wstring_view text, int width, int maxLines, const TextMeasure& measure);
