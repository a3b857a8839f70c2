#pragma once
// The one home of the small text helpers both programs share: ASCII classes and case, trimming,
// splitting, and atoi's reading of integers. Byte text and wide text alike; only ASCII characters
// count, whatever the process's locale is.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The "C" locale's isspace: space, \t \n \v \f \r. Any character type, also int with -1 for the end.
template <typename Char>
constexpr bool IsSpace(Char c)
{
    return c == Char(' ') || (c >= Char('\t') && c <= Char('\r'));
}

// The "C" locale's isblank: space and tab.
template <typename Char>
constexpr bool IsBlank(Char c)
{
    return c == Char(' ') || c == Char('\t');
}

template <typename Char>
constexpr bool IsDigit(Char c)
{
    return c >= Char('0') && c <= Char('9');
}

template <typename Char>
constexpr bool IsAsciiLetter(Char c)
{
    return (c >= Char('a') && c <= Char('z')) || (c >= Char('A') && c <= Char('Z'));
}

template <typename Char>
constexpr Char ToAsciiUpper(Char c)
{
    return c >= Char('a') && c <= Char('z') ? static_cast<Char>(c - Char('a') + Char('A')) : c;
}

template <typename Char>
constexpr Char ToAsciiLower(Char c)
{
    return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c - Char('A') + Char('a')) : c;
}

// No byte above 0x7F.
bool IsAscii(std::string_view text);

// Copies with the ASCII letters changed; every other character stays.
std::string AsciiUpper(std::string_view text);
std::wstring AsciiUpper(std::wstring_view text);
std::string AsciiLower(std::string_view text);
std::wstring AsciiLower(std::wstring_view text);
// Equal when the ASCII letters are folded.
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::wstring_view a, std::wstring_view b);

// The text without IsSpace characters at either end.
std::string_view Trim(std::string_view text);
std::wstring_view Trim(std::wstring_view text);
// The text without any of `chars` at either end, only at its start, or only at its end.
std::string_view Trim(std::string_view text, std::string_view chars);
std::wstring_view Trim(std::wstring_view text, std::wstring_view chars);
std::string_view TrimStart(std::string_view text, std::string_view chars);
std::wstring_view TrimStart(std::wstring_view text, std::wstring_view chars);
std::string_view TrimEnd(std::string_view text, std::string_view chars);
std::wstring_view TrimEnd(std::wstring_view text, std::wstring_view chars);

// The pieces between any of the delimiter characters, in order; runs of delimiters count as one
// and no piece is empty (a leading or trailing delimiter yields nothing).
std::vector<std::string_view> SplitTokenViews(std::string_view text, std::string_view delimiters);
std::vector<std::wstring_view> SplitTokenViews(std::wstring_view text, std::wstring_view delimiters);
std::vector<std::string> SplitTokens(std::string_view text, std::string_view delimiters);
std::vector<std::wstring> SplitTokens(std::wstring_view text, std::wstring_view delimiters);
// A piece ends at a separator and the run of separators after it is skipped; a leading separator
// gives one empty first piece; trailing separators give nothing.
std::vector<std::string> SplitAtSeparators(std::string_view text, std::string_view separators);
// SplitTokens, each piece read by ReadInt.
std::vector<int> SplitInts(std::string_view text, std::string_view delimiters);
std::vector<int> SplitInts(std::wstring_view text, std::wstring_view delimiters);
// Every piece between single separators, empty ones included: n separators give n + 1 pieces.
std::vector<std::string_view> SplitAt(std::string_view text, char separator);
std::vector<std::wstring_view> SplitAt(std::wstring_view text, wchar_t separator);

// atoi's reading in the "C" locale: IsSpace characters, an optional sign, then the longest run of
// ASCII digits; 0 when there is none. Values beyond the int range saturate.
int ReadInt(std::string_view text);
int ReadInt(std::wstring_view text);
// The same reading with the value taken modulo 2^32 as a signed 32-bit number, as the database
// driver reads a column as an integer.
int ReadIntWrapping(std::string_view text);

// A whole entry field as one number, as a dialog's data exchange reads it: IsSpace characters may
// surround it, anything else makes it no number. Integers: an optional sign and ASCII digits,
// saturating at the long long range. Reals: an optional sign, digits with at most one point, an
// optional exponent; never "inf", "nan" or hexadecimal, and never out of the double range.
std::optional<long long> ReadWholeInteger(std::wstring_view text);
std::optional<double> ReadWholeReal(std::wstring_view text);

} // namespace platform
