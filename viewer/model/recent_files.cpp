#include "viewer/model/recent_files.h"

#include <charconv>
#include <climits>
#include <vector>

#include "viewer/model/wide_string_utils.h"

RecentFileItemList::Items::const_iterator RecentFileItemList::Find(std::wstring_view upperCasedPath) const
{
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->name == upperCasedPath)
            return it;
    return items_.end();
}

void RecentFileItemList::Remember(std::wstring_view path, const PlayPath& playPath)
{
    std::wstring key = ToUpperWide(path);
    if (auto found = Find(key); found != items_.end())
        items_.erase(found);
    items_.push_back({std::move(key), PlayPathText(playPath)});
    while (items_.size() > kMaxItems)
        items_.pop_front();
}

bool RecentFileItemList::Lookup(std::wstring_view path, PlayPath& playPath) const
{
    auto found = Find(ToUpperWide(path));
    if (found == items_.end())
        return false;
    playPath = ParsePlayPath(found->playPath);
    return true;
}

std::string RecentFileItemList::PlayPathText(const PlayPath& playPath)
{
    std::string text;
    char buffer[16];
    auto append = [&](int value) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text.append(buffer, result.ptr);
    };
    for (int child : playPath.childIndices) {
        append(child);
        text += ',';
    }
    append(playPath.nodeIndex);
    return text;
}

namespace {

// atoi's reading: blanks, a sign, then digits; no digits give 0. Out-of-range values saturate
// instead of being undefined.
int LeadingNumber(std::string_view piece)
{
    std::size_t i = 0;
    while (i < piece.size() && (piece[i] == ' ' || (piece[i] >= '\t' && piece[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-'))
        negative = piece[i++] == '-';
    long long value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + (piece[i] - '0');
        if (value > INT_MAX)
            return negative ? INT_MIN : INT_MAX;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

PlayPath RecentFileItemList::ParsePlayPath(std::string_view text)
{
    std::vector<int> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(", ", start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            numbers.push_back(LeadingNumber(text.substr(start, end - start)));
        start = end + 1;
    }
    PlayPath path;
    if (!numbers.empty()) {
        path.nodeIndex = numbers.back();
        numbers.pop_back();
    }
    path.childIndices = std::move(numbers);
    return path;
}
