/*
 * Keeps the user's game marks as a table sorted by ID, so that Find, Remove and SetValue can all
 * use binary search, and stores it as little-endian int32 pairs after a 32-byte header. Load binds
 * the table to its path before reading, so SaveIfDirty can later write a file that was missing; a
 * damaged file clears that binding, so it is never overwritten. Every change through Remove or
 * SetValue sets the dirty flag, and only a successful Save made through SaveIfDirty clears it.
 */
#include "study/data/library/custom_marks.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "study/data/base/log_file.h"
#include "study/data/base/program_paths.h"

namespace {

// Load compares this together with its ending zero, so a longer magic such as "GFPCHX" is refused;
// Save copies only the five letters into a zero-filled buffer.
constexpr char kMagic[] = "GFPCH";
// The header holds the magic in its first 20 bytes, the double at 20 and the count at 28; pairs
// start at byte 32.
constexpr int kMagicField = 20;
constexpr int kVersionAt = 20;
constexpr int kCountAt = 28;

// Built byte by byte, so the result depends on neither the host's byte order nor its alignment;
// the bytes FF FF FF FF give -1 after the cast.
std::int32_t LoadInt32(const unsigned char* bytes)
{
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

// Low byte first, mirroring LoadInt32; the caller must have sized bytes to hold at + 4.
void StoreInt32(std::string& bytes, std::size_t at, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Comparator for lower_bound; it must give the same order as the sort in Load, or lookups miss.
bool IdBelow(const GoCustomEntry& entry, std::int32_t id)
{
    return CompareGameId(entry.ID, id) < 0;
}

// fclose also closes the descriptor that fdopen took over.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

int CompareGameId(std::int32_t a, std::int32_t b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

std::string GoCustomFilePath(const std::string& dataRoot)
{
    // No separator is added, so dataRoot is expected to end in one: "root\" gives
    // "root\custom\GoCustom.dat".
    return dataRoot + "custom\\GoCustom.dat";
}

void CGoCustom::Clear()
{
    entries.clear();
    path.clear();
    dirty = false;
}

int CGoCustom::Load(const std::string& filePath)
{
    Clear();
    // The path is bound before the open, so a missing file still leaves SaveIfDirty a place to
    // write.
    path = filePath;
    const int fd = platform::OpenRegularFile(filePath, O_RDONLY);
    std::unique_ptr<std::FILE, FileCloser> file(fd < 0 ? nullptr : ::fdopen(fd, "rb"));
    if (!file) {
        // fdopen failed, so the descriptor was never handed over and must be closed here.
        if (fd >= 0)
            ::close(fd);
        return 0;
    }

    auto damaged = [this] {
        // Clear also drops the bound path, so SaveIfDirty will not replace a damaged file.
        Clear();
        return 0;
    };
    unsigned char header[kHeaderSize];
    if (std::fread(header, 1, sizeof header, file.get()) != sizeof header)
        return damaged();
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0) // "GFPCH" and its ending zero
        return damaged();
    static_assert(sizeof kMagic <= kMagicField);
    double version = 0.0;
    std::memcpy(&version, header + kVersionAt, sizeof version);
    // Exact comparison: any version bytes other than those of 0.0 or -0.0 count as damage.
    if (version != 0.0)
        return damaged();
    const std::int32_t n = LoadInt32(header + kCountAt);
    // A zero or negative count is a valid, empty table, and the path stays bound.
    if (n <= 0)
        return 1;

    // The count comes from the file: it must fit in the bytes that follow the header.
    const std::uint64_t size = GetFileSizeOf(filePath);
    // Example: a 40-byte file leaves room for (40 - 32) / 8 = 1 pair, so a count of 2 is refused,
    // and a count of 0x7FFFFFFF never reaches the allocation below.
    if (size < static_cast<std::uint64_t>(kHeaderSize) ||
        static_cast<std::uint64_t>(n) > (size - kHeaderSize) / kEntrySize)
        return damaged();
    std::vector<unsigned char> bytes(static_cast<std::size_t>(n) * kEntrySize);
    if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
        return damaged();
    entries.reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        const unsigned char* pair = bytes.data() + static_cast<std::size_t>(i) * kEntrySize;
        entries.push_back({LoadInt32(pair), LoadInt32(pair + 4)});
    }
    // Lookups search by ID: a file edited out of order or with an ID twice must not defeat them.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const GoCustomEntry& a, const GoCustomEntry& b) { return CompareGameId(a.ID, b.ID) < 0; });
    // stable_sort keeps the file order among equal IDs and unique keeps the first of each, so
    // {8,2},{3,1},{8,1} becomes {3,1},{8,2}.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const GoCustomEntry& a, const GoCustomEntry& b) { return a.ID == b.ID; }),
                  entries.end());
    return 1;
}

int CGoCustom::Save(const std::string& filePath)
{
    if (!CreateDirTree(filePath))
        return 0;
    // The buffer is zero-filled, so the version double at byte 20 already holds the bytes of 0.0
    // and is not stored separately.
    std::string bytes(static_cast<std::size_t>(kHeaderSize) + entries.size() * kEntrySize, '\0');
    std::memcpy(bytes.data(), kMagic, sizeof kMagic - 1);
    StoreInt32(bytes, kCountAt, static_cast<std::int32_t>(entries.size()));
    std::size_t at = kHeaderSize;
    for (const GoCustomEntry& entry : entries) {
        StoreInt32(bytes, at, entry.ID);
        StoreInt32(bytes, at + 4, entry.Value);
        at += kEntrySize;
    }
    return platform::WriteFileAtomically(filePath, bytes) ? 1 : 0;
}

int CGoCustom::SaveIfDirty()
{
    // Only a missing path gives 0; a failed save still gives 1 and leaves the flag set so the next
    // call tries again.
    if (path.empty())
        return 0;
    if (dirty) {
        if (Save(path))
            dirty = false;
        else
            LogPrintf(theLogFile, "The game marks could not be saved to %.1000s", path.c_str());
    }
    return 1;
}

int CGoCustom::Find(std::int32_t id) const
{
    // Correct only while entries stay ascending with each ID once.
    const auto found = std::lower_bound(entries.begin(), entries.end(), id, IdBelow);
    return found != entries.end() && found->ID == id ? static_cast<int>(found - entries.begin()) : -1;
}

int CGoCustom::Remove(std::int32_t id)
{
    const int index = Find(id);
    if (index >= 0) {
        entries.erase(entries.begin() + index);
        dirty = true;
    }
    return 1;
}

int CGoCustom::SetValue(const GoCustomEntry& entry)
{
    // Remove's result is returned, and dirty is set only if a pair existed.
    if (entry.Value <= 0)
        return Remove(entry.ID);
    const auto at = std::lower_bound(entries.begin(), entries.end(), entry.ID, IdBelow);
    // Set even when the new value equals the stored one.
    dirty = true;
    if (at != entries.end() && at->ID == entry.ID) {
        at->Value = entry.Value;
        return 0;
    }
    // Inserting at the lower_bound position keeps the order without a sort.
    entries.insert(at, entry);
    return 1;
}
