#include "study/data/base/id_list_file.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "platform/file_system.h"
#include "platform/text_toolkit.h"

namespace {

// Lines are read in pieces of at most this many bytes, as by a 1024-byte line buffer.
constexpr std::size_t kLinePiece = 1023;
// Ten million ids at most eleven bytes each, with room for ranges and blank lines.
constexpr std::uint64_t kMaxFileBytes = 256u << 20;

// A decimal number as a scan for one int takes it: blanks, a sign, digits. Advances `at`.
std::optional<int> ScanInt(std::string_view line, std::size_t& at)
{
    while (at < line.size() && platform::IsSpace(line[at]))
        ++at;
    const char* begin = line.data() + at;
    const char* end = line.data() + line.size();
    if (begin < end && *begin == '+')
        ++begin;
    int value = 0;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (error != std::errc())
        return std::nullopt;
    at = static_cast<std::size_t>(stop - line.data());
    return value;
}

struct IdRange {
    std::int64_t first = 0;
    std::int64_t last = -1; // empty when last < first
};

// The ids of one line (its line end still attached), as a range; nothing for a line without ids.
std::optional<IdRange> ParseIdLine(std::string_view line)
{
    if (line.empty())
        return std::nullopt;
    if (platform::IsDigit(line[0])) {
        std::size_t at = 0;
        const auto id = ScanInt(line, at);
        if (!id)
            return std::nullopt;
        return IdRange{*id, *id};
    }
    const char opening = line[0];
    if (opening != '[' && opening != '(')
        return std::nullopt;
    std::size_t at = 1;
    const auto a = ScanInt(line, at);
    if (!a || at >= line.size() || line[at] != ',')
        return std::nullopt;
    ++at;
    const auto b = ScanInt(line, at);
    if (!b || at >= line.size())
        return std::nullopt;
    const char closing = line[at];
    IdRange range{*a, *b};
    if (opening != '[')
        ++range.first;
    if (closing != ']')
        --range.last;
    return range;
}

} // namespace

int ReadIdListFile(std::string_view path, std::vector<int>& ids)
{
    ids.clear();
    const auto bytes = platform::ReadWholeFile(path, kMaxFileBytes);
    if (!bytes)
        return 0;
    const std::string_view text(*bytes);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        end = std::min(end, start + kLinePiece);
        std::string line(text.substr(start, end - start));
        start = end;
        // Text mode: a line end of "\r\n" reads as "\n".
        if (line.size() >= 2 && line[line.size() - 2] == '\r' && line.back() == '\n')
            line.erase(line.size() - 2, 1);

        const auto range = ParseIdLine(line);
        if (!range || range->last < range->first)
            continue;
        const auto count = static_cast<std::uint64_t>(range->last - range->first + 1);
        if (count > kMaxIdListIds - ids.size()) {
            ids.clear();
            ids.shrink_to_fit();
            return 0;
        }
        for (std::int64_t id = range->first; id <= range->last; ++id)
            ids.push_back(static_cast<int>(id));
    }
    return 1;
}

int WriteIdListFile(const std::vector<int>& ids, std::string_view path)
{
    std::string text;
    text.reserve(ids.size() * 8);
    char number[16];
    for (int id : ids) {
        const auto [end, error] = std::to_chars(number, number + sizeof number, id);
        text.append(number, end);
        text += '\n';
    }
    return platform::WriteFileAtomically(path, text) ? 1 : 0;
}
