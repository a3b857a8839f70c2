/*
 * Keeps the recent-file list ordered oldest first and bounded, keyed by the path with its ASCII
 * letters upper-cased. It also turns each play path to and from its comma-separated decimal text.
 */
#include "viewer/model/recent_files.h"

#include <charconv>
#include <vector>

#include "platform/text_toolkit.h"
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
    // Erasing first moves a reopened file to the newest end instead of keeping two entries for it.
    if (auto found = Find(key); found != items_.end())
        items_.erase(found);
    items_.push_back({std::move(key), PlayPathText(playPath)});
    // This is a loop because entries appended from the options file can leave more than one extra.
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
    // Sixteen chars hold any int's sign and digits, so to_chars never runs short here.
    char buffer[16];
    auto append = [&](int value) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text.append(buffer, result.ptr);
    };
    // Children {2, 0} and node 5 give "2,0,5"; with no children the text is just the node.
    for (int child : playPath.childIndices) {
        append(child);
        text += ',';
    }
    append(playPath.nodeIndex);
    return text;
}

PlayPath RecentFileItemList::ParsePlayPath(std::string_view text)
{
    std::vector<int> numbers = platform::SplitInts(text, ", ");
    PlayPath path;
    if (!numbers.empty()) {
        path.nodeIndex = numbers.back();
        numbers.pop_back();
    }
    path.childIndices = std::move(numbers);
    return path;
}
