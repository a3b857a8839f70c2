#pragma once
// The user's marks on library games (read, hot), kept in GoCustom.dat under the data root's
// "custom" folder as ID-sorted pairs: a 32-byte header ("GFPCH", the double 0.0 at 20, the count
// at 28), then {int32 game ID, int32 value} per pair.
#include <cstdint>
#include <string>
#include <vector>

struct GoCustomEntry {
    std::int32_t ID = 0;
    std::int32_t Value = 0; // 1 read, 2 hot; a game without a pair is unread
    bool operator==(const GoCustomEntry&) const = default;
};

// Orders two game IDs numerically: negative, 0 or positive.
int CompareGameId(std::int32_t a, std::int32_t b);

class CGoCustom {
public:
    static constexpr int kHeaderSize = 32;
    static constexpr int kEntrySize = 8;

    void Clear();
    // Clears and remembers the path, then reads the file. A missing file leaves an empty table
    // bound to the path; a damaged one an empty table bound to no path. 1 on success.
    int Load(const std::string& path);
    // Creates the missing folders and replaces the file as a whole: on failure the old file stays.
    // 1 when written.
    int Save(const std::string& path);
    // 0 when no path is bound; else saves when dirty (a failed save is logged and keeps the
    // table dirty for the next try) and returns 1.
    int SaveIfDirty();

    // Index of the ID's pair, or -1.
    int Find(std::int32_t id) const;
    // Removes the ID's pair (dirty when there was one). Always 1.
    int Remove(std::int32_t id);
    // A value of 0 or below removes the pair and gives 1; a present ID takes the new value and
    // gives 0; a new ID is inserted in order and gives 1.
    int SetValue(const GoCustomEntry& entry);

    const std::vector<GoCustomEntry>& Entries() const { return entries; }
    const std::string& Path() const { return path; }
    bool IsDirty() const { return dirty; }

private:
    std::vector<GoCustomEntry> entries; // ascending ID, each ID once
    std::string path;
    bool dirty = false;
};

// "%scustom\GoCustom.dat" under the data root.
std::string GoCustomFilePath(const std::string& dataRoot);
