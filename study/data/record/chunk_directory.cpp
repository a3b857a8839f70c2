/*
 * Reads and writes chunked objects: a directory made of a start byte, a 32-bit count, 12-byte
 * (tag, offset, length) entries and an end byte, with the chunks at the absolute offsets it lists.
 * The templates in the anonymous namespace serve memory and file streams alike through the SeekTo
 * overloads and the calls the readers and writers share. The public CChunkDirectory and
 * CChunkObject methods only pick the stream type and forward. Writing builds the directory from
 * the object, lays offsets behind it, checks the size limit, then writes the directory and each
 * chunk in that order. Reading parses the directory, then hands each entry to the object's
 * ReadChunk.
 */
#include "study/data/record/chunk_directory.h"

#include <algorithm>
#include <type_traits>

#include <sys/stat.h>

namespace {

constexpr std::uint8_t kStartMark = 0x00;
constexpr std::uint8_t kEndMark = 0xFF;

// Up to 32 entries, a pairwise scan needs at most 496 comparisons and allocates nothing. Larger
// directories sort a copy of the tags so that equal ones become neighbours, and the caller's order
// stays untouched.
bool HasRepeatedTag(const ChunkEntry* entries, std::size_t count)
{
    if (count <= 32) {
        for (std::size_t i = 1; i < count; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (entries[i].tag == entries[j].tag)
                    return true;
        return false;
    }
    std::vector<std::int32_t> tags(count);
    std::transform(entries, entries + count, tags.begin(), [](const ChunkEntry& e) { return e.tag; });
    std::sort(tags.begin(), tags.end());
    return std::adjacent_find(tags.begin(), tags.end()) != tags.end();
}

// The start mark and the count; a count whose entries and end mark cannot still be in the
// stream is refused before anything is sized.
template <typename Reader>
bool ReadDirectoryCount(Reader& reader, std::int64_t position, std::int32_t& count)
{
    std::uint8_t start = 0xFF;
    // Set to -1 first so that the count holds no usable value when this returns false.
    count = -1;
    if (!SeekTo(reader, position) || !reader.ReadByte(start) || start != kStartMark || !reader.ReadInt(count))
        return false;
    // BytesLeft counts from just after the count. Example: a 30-byte block of two entries leaves
    // 25, and 2*12+1 = 25 passes, while a count of 3 needs 37 and fails. A negative value means
    // the stream cannot tell, and the count is then taken as it stands.
    const std::int64_t left = reader.BytesLeft();
    // The product is formed in 64 bits, so even a count of INT32_MAX cannot overflow before the
    // comparison.
    return count >= 0 && (left < 0 || std::int64_t{count} * CChunkDirectory::kEntrySize + 1 <= left);
}

// The entries after the count, the end mark, and no tag twice (writers name each chunk once; a
// repeated tag would only make a reader do the same work again).
template <typename Reader>
bool ReadDirectoryEntries(Reader& reader, std::int32_t count, ChunkEntry* entries)
{
    // Fills a caller-sized array of at least count entries. On failure the array holds whatever
    // was read so far, and the caller discards it.
    for (std::int32_t i = 0; i < count; ++i) {
        ChunkEntry& entry = entries[i];
        if (!reader.ReadInt(entry.tag) || !reader.ReadInt(entry.offset) || !reader.ReadInt(entry.length))
            return false;
    }
    std::uint8_t end = 0;
    return reader.ReadByte(end) && end == kEndMark && !HasRepeatedTag(entries, static_cast<std::size_t>(count));
}

template <typename Reader>
bool ReadDirectory(Reader& reader, std::int64_t position, std::vector<ChunkEntry>& entries)
{
    // Cleared first so that every false return, including the one from the count check, leaves the
    // vector empty.
    entries.clear();
    std::int32_t count = 0;
    if (!ReadDirectoryCount(reader, position, count))
        return false;
    // With a known size, the count has already been bounded by the bytes left, so sizing the
    // vector at once cannot ask for more entries than the stream holds.
    if (reader.BytesLeft() >= 0) {
        entries.resize(static_cast<std::size_t>(count));
        if (!ReadDirectoryEntries(reader, count, entries.data())) {
            entries.clear();
            return false;
        }
        return true;
    }
    // A stream that cannot tell its size grows the array as the entries arrive.
    for (std::int32_t i = 0; i < count; ++i) {
        ChunkEntry entry;
        if (!reader.ReadInt(entry.tag) || !reader.ReadInt(entry.offset) || !reader.ReadInt(entry.length)) {
            entries.clear();
            return false;
        }
        entries.push_back(entry);
    }
    std::uint8_t end = 0;
    // Applies the same end-mark and repeated-tag checks as ReadDirectoryEntries.
    if (!reader.ReadByte(end) || end != kEndMark || HasRepeatedTag(entries.data(), entries.size())) {
        entries.clear();
        return false;
    }
    return true;
}

template <typename Writer>
bool WriteDirectory(Writer& writer, std::int64_t position, const std::vector<ChunkEntry>& entries)
{
    // Caps the count at INT32_MAX/12 so that the count and its 12-byte entries together stay
    // within a 32-bit byte size.
    if (entries.size() > static_cast<std::size_t>(INT32_MAX / CChunkDirectory::kEntrySize))
        return false;
    if (!SeekTo(writer, position) || !writer.WriteByte(kStartMark) ||
        !writer.WriteInt(static_cast<std::int32_t>(entries.size())))
        return false;
    for (const ChunkEntry& entry : entries) {
        if (!writer.WriteInt(entry.tag) || !writer.WriteInt(entry.offset) || !writer.WriteInt(entry.length))
            return false;
    }
    return writer.WriteByte(kEndMark);
}

template <typename Reader>
bool ReadChunks(CChunkObject& object, Reader& reader, const ChunkEntry* entries, std::int32_t count)
{
    // Chunks are read in directory order, and the first chunk that fails stops the read; later
    // chunks are not attempted.
    for (std::int32_t i = 0; i < count; ++i) {
        bool ok;
        // A memory reader is passed through as it is. A file reader hands over its FILE, so the
        // object's file overload can build its own reader or read a nested object from it.
        if constexpr (std::is_same_v<Reader, CMemReader>)
            ok = object.ReadChunk(reader, entries[i]);
        else
            ok = object.ReadChunk(reader.File(), entries[i]);
        if (!ok)
            return false;
    }
    return true;
}

template <typename Reader>
bool ReadObject(CChunkObject& object, Reader& reader, std::int64_t position)
{
    // Nodes, the bulk of every record, have at most 15 chunks: their directories stay on the stack.
    constexpr std::int32_t kSmall = 16;
    std::int32_t count = 0;
    // Only a stream of known size takes the stack path, because only then has ReadDirectoryCount
    // bounded the count. Every other outcome, including a failed count, falls through to
    // ReadDirectory, which seeks back to position and parses from the start.
    if (reader.BytesLeft() >= 0 && ReadDirectoryCount(reader, position, count) && count <= kSmall) {
        ChunkEntry entries[kSmall];
        return ReadDirectoryEntries(reader, count, entries) && ReadChunks(object, reader, entries, count);
    }
    CChunkDirectory directory;
    if (!ReadDirectory(reader, position, directory.entries))
        return false;
    return ReadChunks(object, reader, directory.entries.data(), directory.Count());
}

template <typename Writer>
bool WriteObject(const CChunkObject& object, Writer& writer, std::int64_t position, int limit)
{
    // The seek comes first, so a position the stream cannot reach fails before the directory is
    // built.
    if (!SeekTo(writer, position))
        return false;
    CChunkDirectory directory;
    if (!object.BuildDirectory(directory))
        return false;
    // Chunks are laid back to back right behind the directory. Example: three chunks of 4, 2 and 9
    // bytes at position 0 need a 42-byte directory, which gives offsets 42, 46 and 48.
    if (!directory.ComputeOffsets(position + directory.GetDirectorySize()))
        return false;
    // A negative limit means no limit. A limit smaller than the total, such as 56 against 57,
    // fails here before any byte is written.
    if (limit >= 0 && limit < directory.GetTotalSize())
        return false;
    if (!WriteDirectory(writer, position, directory.entries))
        return false;
    // Each chunk is written at its own offset, in directory order, once the directory is complete.
    for (const ChunkEntry& entry : directory.entries) {
        bool ok;
        if constexpr (std::is_same_v<Writer, CMemWriter>)
            ok = object.WriteChunk(writer, entry);
        else
            ok = object.WriteChunk(writer.File(), entry);
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

std::int64_t StreamSize(const CChunkFileReader& reader)
{
    struct stat info {};
    // Only a regular file reports a size. A pipe, a terminal or a failed fstat gives -1 for
    // unknown.
    if (!reader.File() || fstat(fileno(reader.File()), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return static_cast<std::int64_t>(info.st_size);
}

int CChunkDirectory::AddSorted(const ChunkEntry& entry)
{
    // lower_bound finds the first entry whose tag is not less than the new one. An equal tag there
    // is replaced in place; otherwise the entry is inserted there, which keeps the tags ascending.
    auto it = std::lower_bound(entries.begin(), entries.end(), entry.tag,
                               [](const ChunkEntry& e, std::int32_t tag) { return e.tag < tag; });
    if (it != entries.end() && it->tag == entry.tag)
        *it = entry;
    else
        it = entries.insert(it, entry);
    return static_cast<int>(it - entries.begin());
}

bool CChunkDirectory::ComputeOffsets(std::int64_t start)
{
    std::int64_t position = start;
    for (ChunkEntry& entry : entries) {
        // The check comes before each store, so an offset is stored only when it fits. Starting
        // from INT32_MAX with a first length of 40, the first offset fits and the second does not.
        if (position < INT32_MIN || position > INT32_MAX)
            return false;
        entry.offset = static_cast<std::int32_t>(position);
        // A negative length takes no room, so the next chunk gets the same offset. Example:
        // lengths 40, 10, 0, -5 and 1 from 18 give offsets 18, 58, 68, 68 and 68.
        if (entry.length >= 0)
            position += entry.length;
    }
    return true;
}

std::int64_t CChunkDirectory::SumLengths() const
{
    std::int64_t sum = 0;
    for (const ChunkEntry& entry : entries) {
        // Negative lengths are skipped here too, so the sum matches the space ComputeOffsets lays
        // out.
        if (entry.length >= 0)
            sum += entry.length;
    }
    return sum;
}

bool CChunkDirectory::Read(CMemReader& reader, int position)
{
    return ReadDirectory(reader, position, entries);
}

bool CChunkDirectory::Read(std::FILE* file, std::int64_t offset)
{
    // Wraps the FILE in a chunk file reader so that the same template reads both stream types.
    CChunkFileReader reader(file);
    return ReadDirectory(reader, offset, entries);
}

bool CChunkDirectory::Write(CMemWriter& writer, int position) const
{
    return WriteDirectory(writer, position, entries);
}

bool CChunkDirectory::Write(std::FILE* file, std::int64_t offset) const
{
    CChunkFileWriter writer(file);
    return WriteDirectory(writer, offset, entries);
}

int CChunkObject::GetSize() const
{
    CChunkDirectory directory;
    // Builds a throwaway directory only to size the object; nothing is written.
    if (!BuildDirectory(directory))
        return 0;
    const std::int64_t total = directory.GetTotalSize();
    // A total above INT32_MAX reports 0, the same value as a failed build.
    return total > INT32_MAX ? 0 : static_cast<int>(total);
}

bool CChunkObject::ReadFromMemory(CMemReader& reader, int position)
{
    return ReadObject(*this, reader, position);
}

bool CChunkObject::ReadFromFile(std::FILE* file, std::int64_t offset)
{
    // A null file fails here, before a reader is attached to it.
    if (!file)
        return false;
    CChunkFileReader reader(file);
    return ReadObject(*this, reader, offset);
}

bool CChunkObject::WriteToMemory(CMemWriter& writer, int position, int limit) const
{
    return WriteObject(*this, writer, position, limit);
}

bool CChunkObject::WriteToFile(std::FILE* file, std::int64_t offset, int limit) const
{
    if (!file)
        return false;
    CChunkFileWriter writer(file);
    return WriteObject(*this, writer, offset, limit);
}
