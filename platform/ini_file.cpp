#include "platform/ini_file.h"

#include "platform/file_system.h"
#include "platform/text_toolkit.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {
namespace {

// Larger profile files are treated as unreadable rather than loaded whole.
constexpr std::uint64_t kMaxIniBytes = 64ull << 20;

struct Line {
    std::string_view text;   // without the line ending
    std::string_view ending; // "\r\n", "\n" or empty on the last line
};

std::vector<Line> SplitLines(std::string_view data)
{
    std::vector<Line> lines;
    while (!data.empty()) {
        auto nl = data.find('\n');
        if (nl == std::string_view::npos) {
            lines.push_back({data, {}});
            break;
        }
        std::size_t textEnd = (nl > 0 && data[nl - 1] == '\r') ? nl - 1 : nl;
        lines.push_back({data.substr(0, textEnd), data.substr(textEnd, nl + 1 - textEnd)});
        data.remove_prefix(nl + 1);
    }
    return lines;
}

// "[name]..." -> name; nothing when the line is no section header.
std::optional<std::string_view> SectionName(std::string_view line)
{
    line = Trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    auto close = line.find(']');
    if (close != std::string_view::npos)
        line = line.substr(0, close);
    return Trim(line);
}

// "key=value" -> key; nothing for lines without "=" and for comments.
std::optional<std::string_view> KeyName(std::string_view line)
{
    std::string_view t = Trim(line);
    if (t.empty() || t.front() == ';')
        return std::nullopt;
    auto eq = line.find('=');
    if (eq == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(0, eq));
}

std::string_view ValueOf(std::string_view line)
{
    std::string_view value = Trim(line.substr(line.find('=') + 1));
    // One pair of matching quotes around the value is taken off.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

std::string_view WithoutBom(std::string_view line)
{
    if (line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    return line;
}

// Index of the first section line whose name matches, and the index one past the section's last line.
struct SectionSpan {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view section)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto name = SectionName(i == 0 ? WithoutBom(lines[i].text) : lines[i].text);
        if (!name || !EqualsNoCase(*name, Trim(section)))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && !SectionName(lines[end].text))
            ++end;
        return SectionSpan{i, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, const SectionSpan& span, std::string_view key)
{
    for (std::size_t i = span.header + 1; i < span.end; ++i) {
        auto name = KeyName(lines[i].text);
        if (name && EqualsNoCase(*name, Trim(key)))
            return i;
    }
    return std::nullopt;
}

bool HasLineBreak(std::string_view s)
{
    return s.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

IniFileReader::IniFileReader(std::string_view path)
{
    auto read = ReadWholeFile(path, kMaxIniBytes);
    if (!read)
        return;
    data_ = std::move(*read);
    const auto lines = SplitLines(data_);
    Keys* current = nullptr; // null in a repeated section: only the first of a name is read
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view text = lines[i].text;
        if (auto name = SectionName(i == 0 ? WithoutBom(text) : text)) {
            auto [at, added] = sections_.try_emplace(AsciiLower(*name));
            current = added ? &at->second : nullptr;
            continue;
        }
        if (!current)
            continue;
        if (auto key = KeyName(text))
            current->push_back({*key, ValueOf(text)});
    }
}

std::string IniFileReader::GetString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const
{
    auto found = sections_.find(AsciiLower(Trim(section)));
    if (found == sections_.end())
        return std::string(defaultValue);
    for (const auto& [name, value] : found->second)
        if (EqualsNoCase(name, Trim(key)))
            return std::string(value);
    return std::string(defaultValue);
}

int IniFileReader::GetInt(std::string_view section, std::string_view key, int defaultValue) const
{
    std::string text = GetString(section, key, {});
    if (text.empty())
        return defaultValue;
    return ParseProfileInt(text);
}

std::string GetIniString(std::string_view path, std::string_view section, std::string_view key,
                         std::string_view defaultValue)
{
    return IniFileReader(path).GetString(section, key, defaultValue);
}

int GetIniInt(std::string_view path, std::string_view section, std::string_view key, int defaultValue)
{
    return IniFileReader(path).GetInt(section, key, defaultValue);
}

int ParseProfileInt(std::string_view s)
{
    // As the Windows call reads it: optional sign, then digits up to the first other character
    // ("0x" for hexadecimal); a value without digits reads as 0. Overflow wraps to 32 bits.
    bool negative = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    unsigned base = 10;
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    std::uint32_t value = 0;
    for (char c : s) {
        unsigned digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            break;
        value = value * base + digit;
    }
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

bool WriteIniString(std::string_view path, std::string_view section, std::string_view key, std::string_view value)
{
    // A line break, or a "=" in a key or a "]" in a section name, would change the file's structure.
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    section = Trim(section);
    key = Trim(key);
    if (section.empty() || key.empty() || key.find('=') != std::string_view::npos || key.front() == '[' ||
        key.front() == ';' || section.find(']') != std::string_view::npos)
        return false;

    std::string data;
    if (FileExists(path)) {
        auto read = ReadWholeFile(path, kMaxIniBytes);
        if (!read)
            return false; // never replace a file we could not read
        data = std::move(*read);
    }
    auto lines = SplitLines(data);

    // New lines follow the file's own line ending; a new file gets the Windows one.
    std::string newline = "\r\n";
    if (!lines.empty() && !lines.front().ending.empty())
        newline = std::string(lines.front().ending);

    std::string out;
    out.reserve(data.size() + section.size() + key.size() + value.size() + 8);
    auto appendLine = [&](std::string_view text, std::string_view ending) {
        out.append(text);
        out.append(ending);
    };
    auto newKeyLine = [&] { return std::string(key) + "=" + std::string(value); };

    auto span = FindSection(lines, section);
    if (!span) {
        for (const auto& line : lines)
            appendLine(line.text, line.ending);
        if (!lines.empty() && lines.back().ending.empty())
            out += newline;
        out += "[" + std::string(section) + "]" + newline;
        out += newKeyLine() + newline;
        return WriteFileAtomically(path, out);
    }

    auto at = FindKey(lines, *span, key);
    // A new key goes after the section's last non-blank line, before the blank lines between sections.
    std::size_t insertAfter = span->header;
    for (std::size_t i = span->header + 1; i < span->end; ++i)
        if (!Trim(lines[i].text).empty())
            insertAfter = i;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (at && i == *at) {
            // The key keeps its spelling as in the file; only the value changes.
            std::string_view keyPart = line.text.substr(0, line.text.find('=') + 1);
            out.append(keyPart);
            out.append(value);
            out.append(line.ending);
            continue;
        }
        appendLine(line.text, line.ending);
        if (!at && i == insertAfter) {
            if (line.ending.empty())
                out += newline;
            out += newKeyLine() + newline;
        }
    }
    return WriteFileAtomically(path, out);
}

} // namespace platform
