#include "platform/text_wrap.h"

#include <algorithm>

#include "platform/text_toolkit.h"

namespace {

constexpr wchar_t kEllipsis = L'\u2026';

// Where a line may break and what is dropped at the break: blanks and the ideographic space.
bool IsWrapBlank(wchar_t c)
{
    return platform::IsBlank(c) || c == L'\u3000';
}

// The longest prefix of `text` (at least one character) that fits, and where to go on.
struct Piece {
    std::size_t take = 0; // characters on this line
    std::size_t next = 0; // where the next line starts (blanks at the break skipped)
};

Piece FitLine(std::wstring_view text, int width, const TextMeasure& measure)
{
    if (measure(text) <= width)
        return {text.size(), text.size()};
    // The last break opportunity whose line fits.
    std::size_t best = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const wchar_t before = text[i - 1];
        const wchar_t at = text[i];
        const bool opportunity =
            IsWrapBlank(at) || IsBreakableCharacter(before) || (IsBreakableCharacter(at) && !IsWrapBlank(before));
        if (!opportunity)
            continue;
        std::size_t end = i;
        while (end > 0 && IsWrapBlank(text[end - 1]))
            --end;
        if (end == 0)
            continue;
        if (measure(text.substr(0, end)) > width)
            break;
        best = i;
    }
    if (best > 0) {
        std::size_t end = best;
        while (end > 0 && IsWrapBlank(text[end - 1]))
            --end;
        std::size_t next = best;
        while (next < text.size() && IsWrapBlank(text[next]))
            ++next;
        return {end, next};
    }
    // One word wider than the line: as many characters as fit, at least one.
    std::size_t take = 1;
    while (take < text.size() && measure(text.substr(0, take + 1)) <= width)
        ++take;
    return {take, take};
}

} // namespace

bool IsBreakableCharacter(wchar_t c)
{
    const auto u = static_cast<unsigned long>(c);
    return (u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x20000 && u <= 0x3FFFF);
}

std::vector<std::wstring> WrapTextLines(std::wstring_view text, int width, int maxLines, const TextMeasure& measure)
{
    std::vector<std::wstring> lines;
    maxLines = std::max(maxLines, 1);
    width = std::max(width, 1);
    bool cut = false;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of(L"\r\n", pos);
        if (end == std::wstring_view::npos)
            end = text.size();
        std::wstring_view paragraph = text.substr(pos, end - pos);
        do {
            if (static_cast<int>(lines.size()) == maxLines) {
                cut = true;
                break;
            }
            const Piece piece = FitLine(paragraph, width, measure);
            lines.emplace_back(paragraph.substr(0, piece.take));
            paragraph.remove_prefix(piece.next);
        } while (!paragraph.empty());
        if (cut || end == text.size())
            break;
        pos = end + (text[end] == L'\r' && end + 1 < text.size() && text[end + 1] == L'\n' ? 2 : 1);
        if (pos == text.size()) // a final line break starts no line
            break;
    }
    if (cut && !lines.empty()) {
        std::wstring& last = lines.back();
        while (!last.empty() && measure(last + kEllipsis) > width)
            last.pop_back();
        while (!last.empty() && IsWrapBlank(last.back()))
            last.pop_back();
        last += kEllipsis;
    }
    return lines;
}
