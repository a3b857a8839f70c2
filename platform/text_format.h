#pragma once
// The one printf-style formatter of both programs, for wide texts (messages) and byte texts (SQL
// statements, file names). Typed arguments; numbers never follow the locale; no text reaches printf.
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace platform {

// One argument of the formatter. Any integer, floating-point value or text of the formatter's
// character type converts to it; the small unsigned types (unsigned, DWORD, WORD...) are taken as
// signed 64-bit values, which holds them all.
template <typename Char>
struct BasicFormatArg : std::variant<long long, unsigned long long, double, std::basic_string_view<Char>> {
    using Base = std::variant<long long, unsigned long long, double, std::basic_string_view<Char>>;
    using Base::Base;
    template <std::integral T>
    requires std::is_unsigned_v<T> &&(sizeof(T) < sizeof(long long)) &&
        (!std::is_same_v<T, bool>)BasicFormatArg(T value) : Base(static_cast<long long>(value))
    {
    }
};
using FormatArg = BasicFormatArg<wchar_t>;

// Formats `text` from typed arguments: %d %i %u %o %x %X %c %s %f %e %g (and upper-case forms) and
// %%, with the flags "- + space # 0", width and precision (also "*"); length modifiers are read
// and ignored, the argument carries its type. A conversion without a fitting argument is written
// as it stands (the argument is used up); a malformed one is plain text.
template <typename Char>
std::basic_string<Char> FormatText(std::basic_string_view<Char> text, std::initializer_list<BasicFormatArg<Char>> args);
extern template std::string FormatText<char>(std::string_view, std::initializer_list<BasicFormatArg<char>>);
extern template std::wstring FormatText<wchar_t>(std::wstring_view, std::initializer_list<FormatArg>);

inline std::wstring FormatWide(std::wstring_view text, std::initializer_list<FormatArg> args)
{
    return FormatText<wchar_t>(text, args);
}

// Whether `translated` takes the same arguments as `builtIn`: conversions alike in kind and order.
bool ConversionsMatch(std::wstring_view translated, std::wstring_view builtIn);

} // namespace platform
