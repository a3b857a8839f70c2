/*
 * Implements the shared text helpers for byte and wide text, mostly through thin overloads that
 * forward to character-generic templates in the anonymous namespace. Splitting comes in three
 * shapes: Tokens drops empty pieces, Pieces keeps every piece, and SplitAtSeparators keeps only a
 * leading empty piece. The integer readers share TakeSign for the blanks and the sign, then differ
 * in how they treat overflow: Saturating clamps to int, ReadIntWrapping wraps modulo 2^32, and
 * ReadWholeInteger clamps to long long but rejects any trailing character. ReadWholeReal checks
 * the whole field itself before it passes plain ASCII to std::from_chars.
 */
#include "platform/text_toolkit.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

template <typename Char>
std::basic_string<Char> MapCase(std::basic_string_view<Char> text, Char (*change)(Char))
{
    // Works on a copy, so the viewed input is left as it is; ToAsciiUpper and ToAsciiLower return
    // non-letters unchanged.
    std::basic_string<Char> out(text);
    for (Char& c : out)
        c = change(c);
    return out;
}

template <typename Char>
bool SameNoCase(std::basic_string_view<Char> a, std::basic_string_view<Char> b)
{
    // The sizes are compared first because this three-iterator std::equal reads as many characters
    // of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](Char x, Char y) { return ToAsciiLower(x) == ToAsciiLower(y); });
}

// Start trims only the front and End only the back, which is why each loop in TrimIf tests against
// the opposite value.
enum class Ends { Both, Start, End };

template <typename Char, typename Drop>
std::basic_string_view<Char> TrimIf(std::basic_string_view<Char> text, Drop drop, Ends ends = Ends::Both)
{
    while (ends != Ends::End && !text.empty() && drop(text.front()))
        text.remove_prefix(1);
    while (ends != Ends::Start && !text.empty() && drop(text.back()))
        text.remove_suffix(1);
    return text;
}

template <typename Char>
std::basic_string_view<Char> TrimChars(std::basic_string_view<Char> text, std::basic_string_view<Char> chars, Ends ends)
{
    return TrimIf(
        text, [chars](Char c) { return chars.find(c) != chars.npos; }, ends);
}

// Each piece is a view into `text` and is valid only while the caller's storage lives. An empty
// text gives no pieces, and empty `delimiters` give a non-empty text back whole.
template <typename Char>
std::vector<std::basic_string_view<Char>> Tokens(std::basic_string_view<Char> text,
                                                 std::basic_string_view<Char> delimiters)
{
    std::vector<std::basic_string_view<Char>> pieces;
    std::size_t start = text.find_first_not_of(delimiters);
    while (start != text.npos) {
        std::size_t stop = text.find_first_of(delimiters, start);
        if (stop == text.npos)
            stop = text.size();
        pieces.push_back(text.substr(start, stop - start));
        // Skips the whole run of delimiters after the piece, which is why a run counts as one and
        // a trailing run adds nothing.
        start = text.find_first_not_of(delimiters, stop);
    }
    return pieces;
}

template <typename Char>
std::vector<std::basic_string<Char>> OwnedTokens(std::basic_string_view<Char> text,
                                                 std::basic_string_view<Char> delimiters)
{
    std::vector<std::basic_string<Char>> pieces;
    for (const auto piece : Tokens(text, delimiters))
        pieces.emplace_back(piece);
    return pieces;
}

template <typename Char>
std::vector<int> Ints(std::basic_string_view<Char> text, std::basic_string_view<Char> delimiters)
{
    std::vector<int> numbers;
    // A token that has no leading digits still adds an entry, read as 0, as "STO" does.
    for (const auto piece : Tokens(text, delimiters))
        numbers.push_back(ReadInt(piece));
    return numbers;
}

template <typename Char>
std::vector<std::basic_string_view<Char>> Pieces(std::basic_string_view<Char> text, Char separator)
{
    std::vector<std::basic_string_view<Char>> pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        // On the last piece `at` is npos and substr(0, npos) takes the rest, so n separators give
        // n + 1 pieces and an empty text gives one empty piece.
        pieces.push_back(text.substr(0, at));
        if (at == text.npos)
            return pieces;
        text.remove_prefix(at + 1);
    }
}

// Blanks and the sign; the magnitude's digits follow at `at`.
template <typename Char>
bool TakeSign(std::basic_string_view<Char> text, std::size_t& at)
{
    // Only one sign is taken, so for "+-5" `at` stays on '-' and the digit loops read nothing.
    while (at < text.size() && IsSpace(text[at]))
        ++at;
    if (at < text.size() && (text[at] == Char('+') || text[at] == Char('-')))
        return text[at++] == Char('-');
    return false;
}

template <typename Char>
int Saturating(std::basic_string_view<Char> text)
{
    std::size_t at = 0;
    const bool negative = TakeSign(text, at);
    // The magnitude limit is one larger for a negative number: 2147483648 against 2147483647.
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at) {
        value = value * 10 + (text[at] - Char('0'));
        // Checked after each digit, so value stays below about 2^31 before the next multiply and
        // long long never overflows. For "2147483648", 214748364 passes and then 2147483648 >=
        // 2147483647 returns INT_MAX; for "-2147483648", reaching the limit returns INT_MIN, which
        // is also the exact value.
        if (value >= limit)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

bool IsAscii(std::string_view text)
{
    // The cast is needed because plain char may be signed, which would make bytes above 0x7F
    // negative.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string AsciiUpper(std::string_view text)
{
    return MapCase(text, ToAsciiUpper<char>);
}

std::wstring AsciiUpper(std::wstring_view text)
{
    return MapCase(text, ToAsciiUpper<wchar_t>);
}

std::string AsciiLower(std::string_view text)
{
    return MapCase(text, ToAsciiLower<char>);
}

std::wstring AsciiLower(std::wstring_view text)
{
    return MapCase(text, ToAsciiLower<wchar_t>);
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return SameNoCase(a, b);
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    return SameNoCase(a, b);
}

std::string_view Trim(std::string_view text)
{
    return TrimIf(text, IsSpace<char>);
}

std::wstring_view Trim(std::wstring_view text)
{
    return TrimIf(text, IsSpace<wchar_t>);
}

std::string_view Trim(std::string_view text, std::string_view chars)
{
    return TrimChars(text, chars, Ends::Both);
}

std::wstring_view Trim(std::wstring_view text, std::wstring_view chars)
{
    return TrimChars(text, chars, Ends::Both);
}

std::string_view TrimStart(std::string_view text, std::string_view chars)
{
    return TrimChars(text, chars, Ends::Start);
}

std::wstring_view TrimStart(std::wstring_view text, std::wstring_view chars)
{
    return TrimChars(text, chars, Ends::Start);
}

std::string_view TrimEnd(std::string_view text, std::string_view chars)
{
    return TrimChars(text, chars, Ends::End);
}

std::wstring_view TrimEnd(std::wstring_view text, std::wstring_view chars)
{
    return TrimChars(text, chars, Ends::End);
}

std::vector<std::string_view> SplitTokenViews(std::string_view text, std::string_view delimiters)
{
    return Tokens(text, delimiters);
}

std::vector<std::wstring_view> SplitTokenViews(std::wstring_view text, std::wstring_view delimiters)
{
    return Tokens(text, delimiters);
}

std::vector<std::string> SplitTokens(std::string_view text, std::string_view delimiters)
{
    return OwnedTokens(text, delimiters);
}

std::vector<std::wstring> SplitTokens(std::wstring_view text, std::wstring_view delimiters)
{
    return OwnedTokens(text, delimiters);
}

std::vector<std::string> SplitAtSeparators(std::string_view text, std::string_view separators)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The loop ends when only separators remain (find_first_not_of gives npos), so trailing
    // separators add nothing, and an empty text gives no pieces.
    while (start < text.size()) {
        const std::size_t stop = text.find_first_of(separators, start);
        // A separator at `start` gives an empty piece. This can happen only at position 0, because
        // every later start skips the whole run.
        pieces.emplace_back(text.substr(start, stop - start));
        if (stop == std::string_view::npos)
            break;
        start = text.find_first_not_of(separators, stop);
    }
    return pieces;
}

std::vector<int> SplitInts(std::string_view text, std::string_view delimiters)
{
    return Ints(text, delimiters);
}

std::vector<int> SplitInts(std::wstring_view text, std::wstring_view delimiters)
{
    return Ints(text, delimiters);
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator)
{
    return Pieces(text, separator);
}

std::vector<std::wstring_view> SplitAt(std::wstring_view text, wchar_t separator)
{
    return Pieces(text, separator);
}

int ReadInt(std::string_view text)
{
    return Saturating(text);
}

int ReadInt(std::wstring_view text)
{
    return Saturating(text);
}

int ReadIntWrapping(std::string_view text)
{
    std::size_t at = 0;
    const bool negative = TakeSign(text, at);
    // Unsigned 32-bit arithmetic wraps modulo 2^32, and the conversion to int keeps those bits as
    // a signed value. So "4294967295" gives -1, and "-2147483649" gives 0u - 2147483649 =
    // 2147483647.
    std::uint32_t value = 0;
    for (; at < text.size() && IsDigit(text[at]); ++at)
        value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');
    return static_cast<int>(negative ? 0u - value : value);
}

std::optional<long long> ReadWholeInteger(std::wstring_view text)
{
    // After trimming, TakeSign has no blanks to skip, so a blank between the sign and the digits
    // is rejected by the digit loop, as in "- 5".
    text = Trim(text);
    std::size_t at = 0;
    const bool negative = TakeSign(text, at);
    if (at == text.size())
        return std::nullopt;
    unsigned long long magnitude = 0;
    // The negative limit is 2^63, computed in unsigned arithmetic because negating LLONG_MIN
    // overflows long long.
    const unsigned long long limit = negative ? 0ull - static_cast<unsigned long long>(LLONG_MIN) : LLONG_MAX;
    for (; at < text.size(); ++at) {
        if (!IsDigit(text[at]))
            return std::nullopt;
        const auto digit = static_cast<unsigned long long>(text[at] - L'0');
        // magnitude * 10 + digit exceeds limit exactly when magnitude > (limit - digit) / 10, so
        // this test clamps before any wrap can happen. Once at limit the value stays there, yet a
        // later non-digit still rejects the field.
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }
    if (negative)
        return magnitude == limit ? LLONG_MIN : -static_cast<long long>(magnitude);
    return static_cast<long long>(magnitude);
}

std::optional<double> ReadWholeReal(std::wstring_view text)
{
    text = Trim(text);
    std::size_t at = 0;
    // The sign is held apart and applied at the end, so from_chars sees only the magnitude; "-0"
    // yields -0.0.
    const bool negative = TakeSign(text, at);
    // Checked here character by character, so from_chars sees plain ASCII in its own grammar.
    std::string ascii;
    bool digits = false;
    bool point = false;
    // A second point ends the loop short of the end, so "1.2.3" fails the full-length check below.
    for (; at < text.size() && (IsDigit(text[at]) || (text[at] == L'.' && !point)); ++at) {
        point = point || text[at] == L'.';
        digits = digits || text[at] != L'.';
        ascii += static_cast<char>(text[at]);
    }
    // At least one digit besides the point is required, so "." and "inf" are rejected while ".5"
    // and "3." pass.
    if (!digits)
        return std::nullopt;
    // The exponent marker needs at least one digit after its optional sign, so "2e" is rejected
    // instead of being read as 2.
    if (at < text.size() && (text[at] == L'e' || text[at] == L'E')) {
        ascii += 'e';
        ++at;
        if (at < text.size() && (text[at] == L'+' || text[at] == L'-'))
            ascii += static_cast<char>(text[at++]);
        const std::size_t exponentStart = at;
        for (; at < text.size() && IsDigit(text[at]); ++at)
            ascii += static_cast<char>(text[at]);
        if (at == exponentStart)
            return std::nullopt;
    }
    // Any character left over, such as the 'x' of "0x10" or the comma of "6,5", rejects the field.
    if (at != text.size())
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Out of range, as for "1e999", or any non-finite result gives no number.
    if (end != ascii.data() + ascii.size() || error == std::errc::result_out_of_range || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace platform
