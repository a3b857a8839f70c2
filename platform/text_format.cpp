// The safe formatter, one template for wide and byte texts.
#include "platform/text_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
namespace {

// ---------------------------------------------------------------------------------------------
// Conversions

enum class ArgKind { Integer, Character, String, Floating };

// One parsed conversion; begin and end let FormatText copy it back unchanged when its argument is
// missing or unfit, and width and precision hold their sentinels until FormatText reads them from
// arguments.
struct Conversion {
    std::size_t begin = 0, end = 0; // the whole "%...x" in the text
    bool minus = false, plus = false, space = false, alt = false, zero = false;
    int width = -1;      // -1 none, -2 from an argument
    int precision = -1;  // -1 none, -2 from an argument
    char32_t letter = 0; // the conversion letter; 0 for "%%"
};

// readNumber stops past this bound, so "%5000d" is not a conversion and stays literal text.
constexpr int kMaxWidth = 4096; // wider fields are refused: a text must not make us allocate at will

// Characters of either width as code points; a byte above 0x7F never matches an ASCII letter.
template <typename Char>
char32_t CodeOf(Char c)
{
    // Going through the unsigned type keeps a negative char, such as byte 0xE9 read as -23, from
    // sign-extending; it becomes U+00E9.
    return static_cast<char32_t>(static_cast<std::make_unsigned_t<Char>>(c));
}

bool IsLengthModifier(char32_t c)
{
    // The 'I' here covers "I64" and "I32", which the parser skips whole.
    return c == U'h' || c == U'l' || c == U'L' || c == U'q' || c == U'j' || c == U'z' || c == U't' || c == U'I';
}

std::optional<ArgKind> KindOf(char32_t conversion)
{
    switch (conversion) {
    case U'd':
    case U'i':
    case U'u':
    case U'o':
    case U'x':
    case U'X': return ArgKind::Integer;
    case U'c':
    case U'C': return ArgKind::Character;
    case U's':
    case U'S': return ArgKind::String;
    case U'f':
    case U'F':
    case U'e':
    case U'E':
    case U'g':
    case U'G': return ArgKind::Floating;
    default: return std::nullopt;
    }
}

// Whether text[i..] starts with the ASCII `word`.
template <typename Char>
bool StartsWithAt(std::basic_string_view<Char> text, std::size_t i, std::string_view word)
{
    // Callers keep i within text, so this subtraction does not wrap.
    if (text.size() - i < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (CodeOf(text[i + k]) != static_cast<char32_t>(word[k]))
            return false;
    return true;
}

// Reads the conversion at text[pos] == '%'; nothing when it is malformed (it is then plain text).
template <typename Char>
std::optional<Conversion> ParseConversion(std::basic_string_view<Char> text, std::size_t pos)
{
    Conversion conv;
    conv.begin = pos;
    std::size_t i = pos + 1;
    // "%%" ends here with letter left at 0, which FormatText writes as one '%' without taking an
    // argument.
    if (i < text.size() && CodeOf(text[i]) == U'%') {
        conv.end = i + 1;
        return conv;
    }
    // Flags may repeat and come in any order; each only sets its bool.
    for (; i < text.size(); ++i) {
        const char32_t c = CodeOf(text[i]);
        if (c == U'-')
            conv.minus = true;
        else if (c == U'+')
            conv.plus = true;
        else if (c == U' ')
            conv.space = true;
        else if (c == U'#')
            conv.alt = true;
        else if (c == U'0')
            conv.zero = true;
        else
            break;
    }
    // Reads '*' as -2 or a run of digits; with no digits the field keeps its earlier value, which
    // is how "%.d" ends with precision 0. Returns false as soon as the number exceeds kMaxWidth.
    auto readNumber = [&](int& field) -> bool {
        if (i < text.size() && CodeOf(text[i]) == U'*') {
            field = -2;
            ++i;
            return true;
        }
        int value = 0;
        bool any = false;
        while (i < text.size() && CodeOf(text[i]) >= U'0' && CodeOf(text[i]) <= U'9') {
            value = value * 10 + static_cast<int>(CodeOf(text[i]) - U'0');
            if (value > kMaxWidth)
                return false;
            any = true;
            ++i;
        }
        if (any)
            field = value;
        return true;
    };
    if (!readNumber(conv.width))
        return std::nullopt;
    if (i < text.size() && CodeOf(text[i]) == U'.') {
        ++i;
        conv.precision = 0;
        if (!readNumber(conv.precision))
            return std::nullopt;
    }
    // Length modifiers ("l", "ll", "h", "I64" ...) say nothing here: the argument carries its type.
    while (i < text.size() && IsLengthModifier(CodeOf(text[i]))) {
        // "I64" and "I32" are skipped as a unit so their digits are not taken as the conversion
        // letter; any other modifier advances one character.
        if (StartsWithAt(text, i, "I64") || StartsWithAt(text, i, "I32"))
            i += 3;
        else
            ++i;
    }
    // A missing or unknown letter, as in "%y" or a trailing "%5", makes the whole spec plain text.
    if (i >= text.size() || !KindOf(CodeOf(text[i])))
        return std::nullopt;
    conv.letter = CodeOf(text[i]);
    conv.end = i + 1;
    return conv;
}

// The kinds of arguments a text consumes, in order ("*" widths and precisions count as integers).
std::vector<ArgKind> ArgumentKinds(std::wstring_view text)
{
    // Walks the text as FormatText does, skipping a malformed spec one character at a time, and
    // "%%" adds nothing; for "%*.*f" the result is Integer, Integer, Floating.
    std::vector<ArgKind> kinds;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != L'%') {
            ++i;
            continue;
        }
        const std::optional<Conversion> conv = ParseConversion(text, i);
        if (!conv) {
            ++i;
            continue;
        }
        if (conv->letter) {
            if (conv->width == -2)
                kinds.push_back(ArgKind::Integer);
            if (conv->precision == -2)
                kinds.push_back(ArgKind::Integer);
            // KindOf is not empty here because ParseConversion only accepts letters it knows.
            kinds.push_back(*KindOf(conv->letter));
        }
        i = conv->end;
    }
    return kinds;
}

// ---------------------------------------------------------------------------------------------
// Formatting one conversion

template <typename Char>
std::basic_string<Char> Widen(std::string_view ascii)
{
    // Copies each char into Char one by one; callers pass only ASCII made of digits, signs,
    // letters and points.
    return std::basic_string<Char>(ascii.begin(), ascii.end());
}

// Appends body padded to width; left justification wins over zeros, and zeroAt marks where zeros
// go after a prefix, or npos for spaces. Body "-42", width 6, zeroAt 1 gives "-00042".
template <typename Char>
void Pad(std::basic_string<Char>& out, std::basic_string_view<Char> body, const Conversion& conv, int width,
         std::size_t zeroAt)
{
    // A width of zero or less means no padding at all.
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (body.size() >= w) {
        out += body;
    } else if (conv.minus) {
        out += body;
        out.append(w - body.size(), Char(' '));
    } else if (zeroAt != std::string_view::npos) {
        out += body.substr(0, zeroAt); // sign or "0x" before the zeros
        out.append(w - body.size(), Char('0'));
        out += body.substr(zeroAt);
    } else {
        out.append(w - body.size(), Char(' '));
        out += body;
    }
}

// Builds prefix and digits from a separate sign and magnitude. "%#08x" of 255 yields digits "ff",
// prefix "0x" and zeros after the prefix: "0x0000ff".
template <typename Char>
void FormatInteger(std::basic_string<Char>& out, const Conversion& conv, int width, int precision, bool negative,
                   unsigned long long magnitude)
{
    const char32_t letter = conv.letter;
    const int base = letter == U'o' ? 8 : (letter == U'x' || letter == U'X') ? 16 : 10;
    // 72 chars hold the longest result, 64 binary digits of a 64-bit value.
    char buf[72];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, base);
    std::string digits(buf, end);
    if (letter == U'X')
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
    // Precision 0 with value 0 prints no digits, so "%.0d" of 0 is empty before padding.
    if (precision == 0 && magnitude == 0)
        digits.clear();
    if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
    std::string prefix;
    const bool isSigned = letter == U'd' || letter == U'i';
    if (isSigned) {
        if (negative)
            prefix = "-";
        else if (conv.plus)
            prefix = "+";
        else if (conv.space)
            prefix = " ";
    }
    // The hex prefix is added only for a nonzero value, as printf does.
    if (conv.alt && magnitude != 0) {
        if (letter == U'x')
            prefix += "0x";
        if (letter == U'X')
            prefix += "0X";
    }
    // '#' with 'o' guarantees one leading zero, which also puts back "0" when precision 0 cleared
    // the digits.
    if (conv.alt && letter == U'o' && (digits.empty() || digits[0] != '0'))
        digits.insert(0, "0");
    // An explicit precision turns off '0' padding: "%05.3d" of 7 gives "  007".
    const bool zeroPad = conv.zero && !conv.minus && precision < 0;
    Pad<Char>(out, Widen<Char>(prefix + digits), conv, width, zeroPad ? prefix.size() : std::string_view::npos);
}

// The sign comes from signbit, so -0.0 prints "-0.000000"; NaN never gets '-' but can still get
// '+' or ' '.
template <typename Char>
void FormatFloating(std::basic_string<Char>& out, const Conversion& conv, int width, int precision, double value)
{
    const char32_t letter = conv.letter;
    const bool upper = letter == U'F' || letter == U'E' || letter == U'G';
    std::string prefix;
    if (std::signbit(value) && !std::isnan(value))
        prefix = "-";
    else if (conv.plus)
        prefix = "+";
    else if (conv.space)
        prefix = " ";
    const double magnitude = std::fabs(value);
    std::string body;
    const bool finite = std::isfinite(magnitude);
    if (!finite) {
        body = std::isnan(magnitude) ? "nan" : "inf";
    } else {
        const int p = precision < 0 ? 6 : precision;
        std::chars_format format = std::chars_format::fixed;
        if (letter == U'e' || letter == U'E')
            format = std::chars_format::scientific;
        if (letter == U'g' || letter == U'G')
            format = std::chars_format::general;
        // p + 400 chars fit any fixed rendering, since a finite double has at most 309 integer
        // digits.
        std::vector<char> buf(static_cast<std::size_t>(p) + 400);
        const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, format, p);
        // On a failed conversion the body is left empty rather than partial.
        body.assign(buf.data(), ec == std::errc() ? end : buf.data());
        // '#' with precision 0 keeps the point: "%#.0f" of 3.0 gives "3.".
        if (conv.alt && p == 0 && format == std::chars_format::fixed)
            body += '.';
    }
    if (upper)
        std::transform(body.begin(), body.end(), body.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    // Infinity and NaN are padded with spaces, never zeros.
    const bool zeroPad = conv.zero && !conv.minus && finite;
    Pad<Char>(out, Widen<Char>(prefix + body), conv, width, zeroPad ? prefix.size() : std::string_view::npos);
}

template <typename Char>
void FormatString(std::basic_string<Char>& out, const Conversion& conv, int width, int precision,
                  std::basic_string_view<Char> value)
{
    // Precision counts Char units: "%.3s" of "abcdef" keeps "abc".
    if (precision >= 0 && value.size() > static_cast<std::size_t>(precision))
        value = value.substr(0, static_cast<std::size_t>(precision));
    Pad(out, value, conv, width, std::string_view::npos);
}

// Takes any numeric argument; doubles truncate toward zero, and a non-finite double or one of
// magnitude 9.2e18 or more gives nothing, keeping the cast within long long.
template <typename Char>
std::optional<long long> AsInteger(const BasicFormatArg<Char>& arg)
{
    if (const auto* v = std::get_if<long long>(&arg))
        return *v;
    if (const auto* v = std::get_if<unsigned long long>(&arg))
        return static_cast<long long>(*v);
    if (const auto* v = std::get_if<double>(&arg)) {
        if (!std::isfinite(*v) || std::fabs(*v) >= 9.2e18)
            return std::nullopt;
        return static_cast<long long>(*v);
    }
    return std::nullopt;
}

// Formats one conversion from its argument; false when the argument does not fit the conversion.
template <typename Char>
bool FormatOne(std::basic_string<Char>& out, const Conversion& conv, int width, int precision,
               const BasicFormatArg<Char>& arg)
{
    // conv always carries a letter known to KindOf here, since FormatText passes only parsed
    // conversions with a letter.
    switch (*KindOf(conv.letter)) {
    case ArgKind::Integer: {
        const bool isSigned = conv.letter == U'd' || conv.letter == U'i';
        // Unsigned arguments for u, o, x and X go straight through, so values above the long long
        // range keep their bits.
        if (const auto* u = std::get_if<unsigned long long>(&arg); u && !isSigned) {
            FormatInteger(out, conv, width, precision, false, *u);
            return true;
        }
        const std::optional<long long> v = AsInteger(arg);
        if (!v)
            return false;
        if (isSigned) {
            const bool negative = *v < 0;
            // Negating in unsigned arithmetic also handles the smallest long long, whose magnitude
            // 2^63 has no signed form.
            const unsigned long long magnitude =
                negative ? 0ull - static_cast<unsigned long long>(*v) : static_cast<unsigned long long>(*v);
            FormatInteger(out, conv, width, precision, negative, magnitude);
        } else {
            // As printf reads a negative int with %u or %x: its 32-bit pattern.
            const unsigned long long bits = *v < 0 && *v >= -0x80000000LL
                                                ? static_cast<unsigned long long>(static_cast<std::uint32_t>(*v))
                                                : static_cast<unsigned long long>(*v);
            // -1 with "%x" gives "ffffffff"; values below -2^31 keep their full 64-bit pattern.
            FormatInteger(out, conv, width, precision, false, bits);
        }
        return true;
    }
    case ArgKind::Character: {
        const std::optional<long long> v = AsInteger(arg);
        // A byte text takes a character of one byte only.
        const long long largest = sizeof(Char) == 1 ? 0xFF : 0x10FFFF;
        if (!v || *v < 0 || *v > largest)
            return false;
        const Char c = static_cast<Char>(*v);
        // Precision -1 is passed so precision never drops the character; width still applies.
        FormatString(out, conv, width, -1, std::basic_string_view<Char>(&c, 1));
        return true;
    }
    case ArgKind::String: {
        // Only a view of the same character width fits; any other argument leaves the spec as
        // written.
        const auto* s = std::get_if<std::basic_string_view<Char>>(&arg);
        if (!s)
            return false;
        FormatString(out, conv, width, precision, *s);
        return true;
    }
    case ArgKind::Floating: {
        double value;
        // Integers are converted to double, so "%f" of 3 prints "3.000000".
        if (const auto* d = std::get_if<double>(&arg))
            value = *d;
        else if (const auto* i = std::get_if<long long>(&arg))
            value = static_cast<double>(*i);
        else if (const auto* u = std::get_if<unsigned long long>(&arg))
            value = static_cast<double>(*u);
        else
            return false;
        FormatFloating(out, conv, width, precision, value);
        return true;
    }
    }
    return false;
}

} // namespace

// Copies the text between '%' signs and, for each spec, takes the '*' width, the '*' precision and
// then the value from args in that order. A spec whose argument has the wrong kind is copied as
// written but still uses up its arguments; extra arguments are ignored.
template <typename Char>
std::basic_string<Char> FormatText(std::basic_string_view<Char> text, std::initializer_list<BasicFormatArg<Char>> args)
{
    std::basic_string<Char> out;
    // 16 characters per argument is only a guess to cut reallocations.
    out.reserve(text.size() + 16 * args.size());
    const BasicFormatArg<Char>* next = args.begin();
    const BasicFormatArg<Char>* const last = args.end();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t pct = text.find(Char('%'), i);
        out.append(text.substr(i, pct == text.npos ? text.npos : pct - i));
        if (pct == text.npos)
            break;
        const std::optional<Conversion> conv = ParseConversion(text, pct);
        if (!conv) {
            out.push_back(Char('%'));
            i = pct + 1;
            continue;
        }
        i = conv->end;
        if (!conv->letter) {
            out.push_back(Char('%'));
            continue;
        }
        const std::basic_string_view<Char> asWritten = text.substr(conv->begin, conv->end - conv->begin);
        // The bools count as 0 or 1, so "%*.*d" needs 3 arguments.
        const std::size_t needed = (conv->width == -2) + (conv->precision == -2) + 1;
        if (static_cast<std::size_t>(last - next) < needed) {
            out.append(asWritten);
            // With next at last, every later spec is also copied as written, even one needing
            // fewer arguments.
            next = last;
            continue;
        }
        // A copy, so a negative width argument can set minus without changing conv.
        Conversion s = *conv;
        int width = s.width, precision = s.precision;
        if (s.width == -2) {
            const std::optional<long long> w = AsInteger(*next++);
            // A width argument is clamped to kMaxWidth either way, so 100000 becomes 4096; a
            // non-numeric one counts as 0.
            width = w ? static_cast<int>(std::clamp<long long>(*w, -kMaxWidth, kMaxWidth)) : 0;
            if (width < 0) { // a negative width from an argument means left-justified
                s.minus = true;
                width = -width;
            }
        }
        if (s.precision == -2) {
            const std::optional<long long> p = AsInteger(*next++);
            // A negative or non-numeric precision argument means no precision.
            precision = p && *p >= 0 ? static_cast<int>(std::min<long long>(*p, kMaxWidth)) : -1;
        }
        if (!FormatOne(out, s, width, precision, *next++))
            out.append(asWritten);
    }
    return out;
}

// The template is defined only in this file, so these two widths are the only ones callers can
// link against.
template std::string FormatText<char>(std::string_view, std::initializer_list<BasicFormatArg<char>>);
template std::wstring FormatText<wchar_t>(std::wstring_view, std::initializer_list<FormatArg>);

// Compares argument kinds in order, not letters or flags: "%d" matches "%5x", "%s" does not match
// "%d", and "%%" or malformed specs are ignored.
bool ConversionsMatch(std::wstring_view translated, std::wstring_view builtIn)
{
    return ArgumentKinds(translated) == ArgumentKinds(builtIn);
}

} // namespace platform
