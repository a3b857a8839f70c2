// String tables, language files and the safe formatter.
#include "platform/message_text.h"

#include "platform/codepage.h"
#include "platform/file_system.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// ---------------------------------------------------------------------------------------------
// Language files

constexpr std::uint64_t kMaxLanguageFileBytes = 16 * 1024 * 1024;

std::string_view Trim(std::string_view s)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

std::optional<std::uint32_t> ParseId(std::string_view s)
{
    std::uint32_t id = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), id);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty())
        return std::nullopt;
    return id;
}

// A value: trimmed; a value in double quotes keeps its spaces; C escapes \n \r \t \\ \" are read.
std::wstring ParseValue(std::string_view raw)
{
    raw = Trim(raw);
    if (raw.size() >= 2 && raw.front() == '"' && raw.back() == '"')
        raw = raw.substr(1, raw.size() - 2);
    std::string bytes;
    bytes.reserve(raw.size());
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c != '\\' || i + 1 == raw.size()) {
            bytes.push_back(c);
            continue;
        }
        const char e = raw[++i];
        switch (e) {
        case 'n': bytes.push_back('\n'); break;
        case 'r': bytes.push_back('\r'); break;
        case 't': bytes.push_back('\t'); break;
        case '\\': bytes.push_back('\\'); break;
        case '"': bytes.push_back('"'); break;
        default: // not an escape: kept as written
            bytes.push_back('\\');
            bytes.push_back(e);
        }
    }
    return BytesToWide(bytes, 65001);
}

// ---------------------------------------------------------------------------------------------
// Conversions

enum class ArgKind { Integer, Character, String, Floating };

struct Conversion {
    std::size_t begin = 0, end = 0; // the whole "%...x" in the text
    bool minus = false, plus = false, space = false, alt = false, zero = false;
    int width = -1;     // -1 none, -2 from an argument
    int precision = -1; // -1 none, -2 from an argument
    wchar_t letter = 0; // the conversion letter; 0 for "%%"
};

constexpr int kMaxWidth = 4096; // wider fields are refused: a text must not make us allocate at will

bool IsLengthModifier(wchar_t c)
{
    return c == L'h' || c == L'l' || c == L'L' || c == L'q' || c == L'j' || c == L'z' || c == L't' || c == L'I';
}

std::optional<ArgKind> KindOf(wchar_t conversion)
{
    switch (conversion) {
    case L'd':
    case L'i':
    case L'u':
    case L'o':
    case L'x':
    case L'X': return ArgKind::Integer;
    case L'c':
    case L'C': return ArgKind::Character;
    case L's':
    case L'S': return ArgKind::String;
    case L'f':
    case L'F':
    case L'e':
    case L'E':
    case L'g':
    case L'G': return ArgKind::Floating;
    default: return std::nullopt;
    }
}

// Reads the conversion at text[pos] == '%'; nothing when it is malformed (it is then plain text).
std::optional<Conversion> ParseConversion(std::wstring_view text, std::size_t pos)
{
    Conversion conv;
    conv.begin = pos;
    std::size_t i = pos + 1;
    if (i < text.size() && text[i] == L'%') {
        conv.end = i + 1;
        return conv;
    }
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'-')
            conv.minus = true;
        else if (c == L'+')
            conv.plus = true;
        else if (c == L' ')
            conv.space = true;
        else if (c == L'#')
            conv.alt = true;
        else if (c == L'0')
            conv.zero = true;
        else
            break;
    }
    auto readNumber = [&](int& field) -> bool {
        if (i < text.size() && text[i] == L'*') {
            field = -2;
            ++i;
            return true;
        }
        int value = 0;
        bool any = false;
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
            value = value * 10 + (text[i] - L'0');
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
    if (i < text.size() && text[i] == L'.') {
        ++i;
        conv.precision = 0;
        if (!readNumber(conv.precision))
            return std::nullopt;
    }
    // Length modifiers ("l", "ll", "h", "I64" ...) say nothing here: the argument carries its type.
    while (i < text.size() && IsLengthModifier(text[i])) {
        if (text[i] == L'I' && text.substr(i, 3) == L"I64")
            i += 3;
        else if (text[i] == L'I' && text.substr(i, 3) == L"I32")
            i += 3;
        else
            ++i;
    }
    if (i >= text.size() || !KindOf(text[i]))
        return std::nullopt;
    conv.letter = text[i];
    conv.end = i + 1;
    return conv;
}

// The kinds of arguments a text consumes, in order ("*" widths and precisions count as integers).
std::vector<ArgKind> ArgumentKinds(std::wstring_view text)
{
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
            kinds.push_back(*KindOf(conv->letter));
        }
        i = conv->end;
    }
    return kinds;
}

// ---------------------------------------------------------------------------------------------
// Formatting one conversion

std::wstring Widen(std::string_view ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

void Pad(std::wstring& out, std::wstring_view body, const Conversion& conv, int width, std::size_t zeroAt)
{
    const std::size_t w = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (body.size() >= w) {
        out += body;
    } else if (conv.minus) {
        out += body;
        out.append(w - body.size(), L' ');
    } else if (zeroAt != std::wstring_view::npos) {
        out += body.substr(0, zeroAt); // sign or "0x" before the zeros
        out.append(w - body.size(), L'0');
        out += body.substr(zeroAt);
    } else {
        out.append(w - body.size(), L' ');
        out += body;
    }
}

void FormatInteger(std::wstring& out, const Conversion& conv, int width, int precision, bool negative,
                   unsigned long long magnitude)
{
    const wchar_t letter = conv.letter;
    const int base = letter == L'o' ? 8 : (letter == L'x' || letter == L'X') ? 16 : 10;
    char buf[72];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, magnitude, base);
    std::string digits(buf, end);
    if (letter == L'X')
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 32) : c; });
    if (precision == 0 && magnitude == 0)
        digits.clear();
    if (precision > 0 && digits.size() < static_cast<std::size_t>(precision))
        digits.insert(0, static_cast<std::size_t>(precision) - digits.size(), '0');
    std::string prefix;
    const bool isSigned = letter == L'd' || letter == L'i';
    if (isSigned) {
        if (negative)
            prefix = "-";
        else if (conv.plus)
            prefix = "+";
        else if (conv.space)
            prefix = " ";
    }
    if (conv.alt && magnitude != 0) {
        if (letter == L'x')
            prefix += "0x";
        if (letter == L'X')
            prefix += "0X";
    }
    if (conv.alt && letter == L'o' && (digits.empty() || digits[0] != '0'))
        digits.insert(0, "0");
    const bool zeroPad = conv.zero && !conv.minus && precision < 0;
    Pad(out, Widen(prefix + digits), conv, width, zeroPad ? prefix.size() : std::wstring_view::npos);
}

void FormatFloating(std::wstring& out, const Conversion& conv, int width, int precision, double value)
{
    const wchar_t letter = conv.letter;
    const bool upper = letter == L'F' || letter == L'E' || letter == L'G';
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
        if (letter == L'e' || letter == L'E')
            format = std::chars_format::scientific;
        if (letter == L'g' || letter == L'G')
            format = std::chars_format::general;
        std::vector<char> buf(static_cast<std::size_t>(p) + 400);
        const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), magnitude, format, p);
        body.assign(buf.data(), ec == std::errc() ? end : buf.data());
        if (conv.alt && p == 0 && format == std::chars_format::fixed)
            body += '.';
    }
    if (upper)
        std::transform(body.begin(), body.end(), body.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    const bool zeroPad = conv.zero && !conv.minus && finite;
    Pad(out, Widen(prefix + body), conv, width, zeroPad ? prefix.size() : std::wstring_view::npos);
}

void FormatString(std::wstring& out, const Conversion& conv, int width, int precision, std::wstring_view value)
{
    if (precision >= 0 && value.size() > static_cast<std::size_t>(precision))
        value = value.substr(0, static_cast<std::size_t>(precision));
    Pad(out, value, conv, width, std::wstring_view::npos);
}

std::optional<long long> AsInteger(const FormatArg& arg)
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
bool FormatOne(std::wstring& out, const Conversion& conv, int width, int precision, const FormatArg& arg)
{
    switch (*KindOf(conv.letter)) {
    case ArgKind::Integer: {
        const bool isSigned = conv.letter == L'd' || conv.letter == L'i';
        if (const auto* u = std::get_if<unsigned long long>(&arg); u && !isSigned) {
            FormatInteger(out, conv, width, precision, false, *u);
            return true;
        }
        const std::optional<long long> v = AsInteger(arg);
        if (!v)
            return false;
        if (isSigned) {
            const bool negative = *v < 0;
            const unsigned long long magnitude =
                negative ? 0ull - static_cast<unsigned long long>(*v) : static_cast<unsigned long long>(*v);
            FormatInteger(out, conv, width, precision, negative, magnitude);
        } else {
            // As printf reads a negative int with %u or %x: its 32-bit pattern.
            const unsigned long long bits = *v < 0 && *v >= -0x80000000LL
                                                ? static_cast<unsigned long long>(static_cast<std::uint32_t>(*v))
                                                : static_cast<unsigned long long>(*v);
            FormatInteger(out, conv, width, precision, false, bits);
        }
        return true;
    }
    case ArgKind::Character: {
        const std::optional<long long> v = AsInteger(arg);
        if (!v || *v < 0 || *v > 0x10FFFF)
            return false;
        const wchar_t c = static_cast<wchar_t>(*v);
        FormatString(out, conv, width, -1, std::wstring_view(&c, 1));
        return true;
    }
    case ArgKind::String: {
        const auto* s = std::get_if<std::wstring_view>(&arg);
        if (!s)
            return false;
        FormatString(out, conv, width, precision, *s);
        return true;
    }
    case ArgKind::Floating: {
        double value;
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

// ---------------------------------------------------------------------------------------------
// StringTable

void StringTable::SetBuiltIn(std::map<std::uint32_t, std::wstring> strings)
{
    builtIn_ = std::move(strings);
}

bool StringTable::LoadLanguageFile(std::string_view folder, std::string_view stem)
{
    if (stem.empty())
        return false;
    std::string path(folder);
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    path.append(stem).append(".lang");
    const std::optional<std::string> content = ReadWholeFile(path, kMaxLanguageFileBytes);
    if (!content)
        return false;

    std::map<std::uint32_t, std::wstring> strings, menus;
    std::map<std::uint64_t, std::wstring> dialogs;
    enum class Section { None, Strings, Menu, Dialog } section = Section::None;
    std::uint32_t dialogId = 0;

    std::string_view text = *content;
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = text.substr(0, eol);
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        const std::string_view trimmed = Trim(line);
        if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';')
            continue;
        if (trimmed.front() == '[') {
            section = Section::None;
            if (trimmed.back() != ']')
                continue;
            const std::string_view name = Trim(trimmed.substr(1, trimmed.size() - 2));
            if (EqualsNoCase(name, "strings")) {
                section = Section::Strings;
            } else if (EqualsNoCase(name, "menu")) {
                section = Section::Menu;
            } else if (name.size() > 6 && EqualsNoCase(name.substr(0, 6), "dialog") &&
                       (name[6] == ' ' || name[6] == '\t')) {
                if (const auto id = ParseId(Trim(name.substr(7)))) {
                    section = Section::Dialog;
                    dialogId = *id;
                }
            }
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || section == Section::None)
            continue;
        const std::optional<std::uint32_t> id = ParseId(Trim(line.substr(0, eq)));
        if (!id)
            continue;
        std::wstring value = ParseValue(line.substr(eq + 1));
        switch (section) {
        case Section::Strings: strings[*id] = std::move(value); break;
        case Section::Menu: menus[*id] = std::move(value); break;
        case Section::Dialog: dialogs[static_cast<std::uint64_t>(dialogId) << 32 | *id] = std::move(value); break;
        case Section::None: break;
        }
    }
    strings_ = std::move(strings);
    menus_ = std::move(menus);
    dialogs_ = std::move(dialogs);
    languageStem_ = std::string(stem);
    return true;
}

void StringTable::ClearLanguage()
{
    strings_.clear();
    menus_.clear();
    dialogs_.clear();
    languageStem_.clear();
}

std::wstring StringTable::Get(std::uint32_t id) const
{
    if (auto it = strings_.find(id); it != strings_.end())
        return it->second;
    if (auto it = builtIn_.find(id); it != builtIn_.end())
        return it->second;
    return {};
}

std::optional<std::wstring> StringTable::BuiltIn(std::uint32_t id) const
{
    if (auto it = builtIn_.find(id); it != builtIn_.end())
        return it->second;
    return std::nullopt;
}

std::optional<std::wstring> StringTable::Translated(std::uint32_t id) const
{
    if (auto it = strings_.find(id); it != strings_.end())
        return it->second;
    return std::nullopt;
}

std::optional<std::wstring> StringTable::MenuText(std::uint32_t commandId) const
{
    if (auto it = menus_.find(commandId); it != menus_.end())
        return it->second;
    return std::nullopt;
}

std::optional<std::wstring> StringTable::DialogText(std::uint32_t dialogId, std::uint32_t controlId) const
{
    if (auto it = dialogs_.find(static_cast<std::uint64_t>(dialogId) << 32 | controlId); it != dialogs_.end())
        return it->second;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Formatting

std::wstring FormatWide(std::wstring_view text, std::initializer_list<FormatArg> args)
{
    std::wstring out;
    out.reserve(text.size() + 16 * args.size());
    const FormatArg* next = args.begin();
    const FormatArg* const last = args.end();
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t pct = text.find(L'%', i);
        out.append(text.substr(i, pct == std::wstring_view::npos ? std::wstring_view::npos : pct - i));
        if (pct == std::wstring_view::npos)
            break;
        const std::optional<Conversion> conv = ParseConversion(text, pct);
        if (!conv) {
            out.push_back(L'%');
            i = pct + 1;
            continue;
        }
        i = conv->end;
        if (!conv->letter) {
            out.push_back(L'%');
            continue;
        }
        const std::wstring_view asWritten = text.substr(conv->begin, conv->end - conv->begin);
        const std::size_t needed = (conv->width == -2) + (conv->precision == -2) + 1;
        if (static_cast<std::size_t>(last - next) < needed) {
            out.append(asWritten);
            next = last;
            continue;
        }
        Conversion s = *conv;
        int width = s.width, precision = s.precision;
        if (s.width == -2) {
            const std::optional<long long> w = AsInteger(*next++);
            width = w ? static_cast<int>(std::clamp<long long>(*w, -kMaxWidth, kMaxWidth)) : 0;
            if (width < 0) { // a negative width from an argument means left-justified
                s.minus = true;
                width = -width;
            }
        }
        if (s.precision == -2) {
            const std::optional<long long> p = AsInteger(*next++);
            precision = p && *p >= 0 ? static_cast<int>(std::min<long long>(*p, kMaxWidth)) : -1;
        }
        if (!FormatOne(out, s, width, precision, *next++))
            out.append(asWritten);
    }
    return out;
}

bool ConversionsMatch(std::wstring_view translated, std::wstring_view builtIn)
{
    return ArgumentKinds(translated) == ArgumentKinds(builtIn);
}

std::wstring FormatTranslated(std::wstring_view translated, std::wstring_view builtIn,
                              std::initializer_list<FormatArg> args)
{
    const bool matches = ArgumentKinds(translated) == ArgumentKinds(builtIn);
    return FormatWide(matches ? translated : builtIn, args);
}

std::wstring FormatMessage(const StringTable& table, std::uint32_t id, std::initializer_list<FormatArg> args)
{
    const std::wstring builtIn = table.BuiltIn(id).value_or(std::wstring());
    if (const std::optional<std::wstring> translated = table.Translated(id))
        return FormatTranslated(*translated, builtIn, args);
    return FormatWide(builtIn, args);
}

} // namespace platform
