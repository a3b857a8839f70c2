#pragma once
// Unicode encodings the platform layer needs on its own (file names, the settings store):
// wide text <-> UTF-8 and UTF-16LE, and the one UTF-8 decoder of both programs. Invalid input
// becomes U+FFFD.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::utf {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

inline bool IsSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

inline void AppendUtf8(std::string& out, char32_t c)
{
    if (c > 0x10FFFF || IsSurrogate(c))
        c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code points of wide text; where wchar_t is 16 bits, surrogate pairs are joined.
template <typename F>
void ForEachCodePoint(std::wstring_view text, F&& f)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            c &= 0xFFFF;
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                char32_t lo = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (lo - 0xDC00);
                    ++i;
                }
            }
        }
        f(c);
    }
}

inline void AppendWide(std::wstring& out, char32_t c)
{
    if (c > 0x10FFFF || IsSurrogate(c))
        c = 0xFFFD;
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (c >> 10));
            out += static_cast<wchar_t>(0xDC00 + (c & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(c);
}

inline std::string WideToUtf8(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c) { AppendUtf8(out, c); });
    return out;
}

// The character at bytes[at], moving `at` past it. Bad input gives nothing and moves `at` past its
// maximal invalid subpart (the longest start of a valid sequence, at least one byte), so that each
// bad spot reads as one U+FFFD: a byte that starts no character (0x80-0xC1, 0xF5-0xFF), an overlong
// form, a surrogate, a value past U+10FFFF, or a sequence cut short by the end or by another byte.
inline std::optional<char32_t> DecodeUtf8At(std::string_view bytes, std::size_t& at)
{
    const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
    const unsigned char b = s[at++];
    if (b < 0x80)
        return b;
    int need;
    char32_t c;
    unsigned char lo = 0x80, hi = 0xBF; // the second byte's range keeps out overlongs and surrogates
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
        c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        c = b & 0x0F;
        lo = b == 0xE0 ? 0xA0 : 0x80;
        hi = b == 0xED ? 0x9F : 0xBF;
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        c = b & 0x07;
        lo = b == 0xF0 ? 0x90 : 0x80;
        hi = b == 0xF4 ? 0x8F : 0xBF;
    } else {
        return std::nullopt;
    }
    for (int got = 0; got < need; ++got) {
        if (at == bytes.size())
            return std::nullopt;
        const unsigned char t = s[at];
        if (got == 0 ? (t < lo || t > hi) : (t < 0x80 || t > 0xBF))
            return std::nullopt;
        c = (c << 6) | (t & 0x3F);
        ++at;
    }
    return c;
}

inline bool IsValidUtf8(std::string_view bytes)
{
    for (std::size_t at = 0; at < bytes.size();)
        if (!DecodeUtf8At(bytes, at))
            return false;
    return true;
}

// Each maximal invalid subpart becomes one U+FFFD (see DecodeUtf8At).
inline std::wstring Utf8ToWide(std::string_view bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();)
        AppendWide(out, DecodeUtf8At(bytes, at).value_or(kReplacementCharacter));
    return out;
}

// UTF-16 code units of wide text (no terminator).
inline std::u16string WideToUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    ForEachCodePoint(text, [&](char32_t c) {
        if (c > 0x10FFFF || IsSurrogate(c))
            c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    });
    return out;
}

// Wide text of UTF-16 code units; a lone surrogate becomes U+FFFD.
inline std::wstring Utf16ToWide(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            ++i;
        }
        AppendWide(out, c);
    }
    return out;
}

} // namespace platform::utf
