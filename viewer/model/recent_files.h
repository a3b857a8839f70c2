#pragma once
// The position last seen in each of the most recent record files, so that reopening a file returns there.
#include <list>
#include <string>
#include <string_view>

#include "viewer/model/play_path.h"

class SXml;

struct RecentFileItem {
    std::wstring name;    // the file's path, ASCII letters upper-cased: the key
    std::string playPath; // "child,child,...,node" in decimal
};

class RecentFileItemList {
public:
    static constexpr std::size_t kMaxItems = 30;
    using Items = std::list<RecentFileItem>; // oldest first

    // Stores the file's position as the newest entry, replacing its old entry; keeps at most 30.
    void Remember(std::wstring_view path, const PlayPath& playPath);
    // The file's remembered position; false (and `playPath` unchanged) when it has no entry.
    bool Lookup(std::wstring_view path, PlayPath& playPath) const;
    // The entry whose name equals the upper-cased key exactly, or end().
    Items::const_iterator Find(std::wstring_view upperCasedPath) const;

    // The XML options file appends the entries it reads, as stored.
    void Append(RecentFileItem item) { items_.push_back(std::move(item)); }
    void Clear() { items_.clear(); }
    const Items& GetItems() const { return items_; }
    std::size_t Size() const { return items_.size(); }
    Items::const_iterator end() const { return items_.end(); }

    // The options file's "RecentFileList": each child's "FileName" and "PlayPath", appended as
    // stored. False when the root has no "RecentFileList".
    bool ReadXml(const SXml& root);
    // Appends the "RecentFileList" lines of the options file, CR LF after each.
    void WriteXml(std::string& out) const;

    static std::string PlayPathText(const PlayPath& playPath);
    // Pieces between ',' and blanks; each read as a leading decimal number (0 without one). The last
    // number is the node index, the others the child indices; no number gives node 0.
    static PlayPath ParsePlayPath(std::string_view text);

private:
    Items items_;
};
