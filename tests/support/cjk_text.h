#pragma once
// Whether a text holds Chinese, Japanese or Korean characters: for the checks that an English
// interface shows none.
#include <string_view>

namespace test_support {

inline bool HasCjk(std::wstring_view text)
{
    for (const wchar_t c : text) {
        const auto u = static_cast<unsigned long>(c);
        if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF00 && u <= 0xFFEF) ||
            (u >= 0x20000 && u <= 0x3FFFF))
            return true;
    }
    return false;
}

} // namespace test_support
