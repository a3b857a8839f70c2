#pragma once
// Chunked images: an object writes a directory of (tag, absolute offset, length) entries and then
// its chunks back to back; a chunk may itself be a chunk object with its own directory.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "study/data/base/bin_stream.h"

struct ChunkEntry {
    std::int32_t tag = 0;
    std::int32_t offset = 0; // absolute position in the stream
    std::int32_t length = 0;
};

class CChunkDirectory {
public:
    static constexpr int kEntrySize = 12;

    void Clear() { entries.clear(); }
    void Append(const ChunkEntry& entry) { entries.push_back(entry); }
    // Keeps the entries sorted by tag; an entry of the same tag is overwritten. Returns its index.
    int AddSorted(const ChunkEntry& entry);
    // Offsets from `start` in directory order. False when a position does not fit in 32 bits.
    bool ComputeOffsets(std::int64_t start);

    int Count() const { return static_cast<int>(entries.size()); }
    const ChunkEntry& Entry(int index) const { return entries[static_cast<std::size_t>(index)]; }

    std::int64_t GetDirectorySize() const { return kEntrySize * static_cast<std::int64_t>(entries.size()) + 6; }
    std::int64_t SumLengths() const; // lengths of 0 or more
    std::int64_t GetTotalSize() const { return GetDirectorySize() + SumLengths(); }

    // Any failure leaves the directory empty. A count whose entries cannot fit in the bytes that
    // remain is refused before anything is allocated.
    bool Read(CMemReader& reader, int position);
    bool Read(std::FILE* file, std::int64_t offset);
    bool Write(CMemWriter& writer, int position) const;
    bool Write(std::FILE* file, std::int64_t offset) const;

    std::vector<ChunkEntry> entries;
};

// A file reader that remembers its FILE, so that nested chunk objects can be read from it too.
class CChunkFileReader final : public CFileReader {
public:
    explicit CChunkFileReader(std::FILE* f) : handle(f) { Attach(f); }
    std::FILE* File() const { return handle; }

private:
    std::FILE* handle;
};

class CChunkFileWriter final : public CFileWriter {
public:
    explicit CChunkFileWriter(std::FILE* f) : handle(f) { Attach(f); }
    std::FILE* File() const { return handle; }

private:
    std::FILE* handle;
};

class CChunkObject {
public:
    virtual ~CChunkObject() = default;

    virtual bool BuildDirectory(CChunkDirectory& directory) const = 0;
    virtual bool ReadChunk(CMemReader& reader, const ChunkEntry& entry) = 0;
    virtual bool ReadChunk(std::FILE* file, const ChunkEntry& entry) = 0;
    virtual bool WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const = 0;
    virtual bool WriteChunk(std::FILE* file, const ChunkEntry& entry) const = 0;

    // Bytes the object occupies when written; 0 when its directory cannot be built or it would
    // not fit in 32 bits.
    int GetSize() const;
    bool ReadFromMemory(CMemReader& reader, int position);
    bool ReadFromFile(std::FILE* file, std::int64_t offset);
    // A limit of 0 or more smaller than the object's size fails before anything is written.
    bool WriteToMemory(CMemWriter& writer, int position, int limit) const;
    bool WriteToFile(std::FILE* file, std::int64_t offset, int limit) const;

    bool operator==(const CChunkObject&) const = default; // lets derived records compare their fields

protected:
    CChunkObject() = default;
    CChunkObject(const CChunkObject&) = default;
    CChunkObject& operator=(const CChunkObject&) = default;
};

// Helpers that let one chunk routine serve the memory and the file streams alike.
inline bool SeekTo(CMemReader& reader, std::int64_t position)
{
    return position >= 0 && position <= INT_MAX && reader.Seek(static_cast<int>(position));
}
inline bool SeekTo(CMemWriter& writer, std::int64_t position)
{
    return position >= 0 && position <= INT_MAX && writer.Seek(static_cast<int>(position));
}
inline bool SeekTo(CFileReader& reader, std::int64_t position)
{
    return position >= 0 && reader.Seek(position);
}
inline bool SeekTo(CFileWriter& writer, std::int64_t position)
{
    return position >= 0 && writer.Seek(position);
}

inline bool ReadNested(CChunkObject& object, CMemReader& reader, std::int64_t position)
{
    return position >= 0 && position <= INT_MAX && object.ReadFromMemory(reader, static_cast<int>(position));
}
inline bool ReadNested(CChunkObject& object, CChunkFileReader& reader, std::int64_t position)
{
    return object.ReadFromFile(reader.File(), position);
}
inline bool WriteNested(const CChunkObject& object, CMemWriter& writer, std::int64_t position, int limit)
{
    return position >= 0 && position <= INT_MAX && object.WriteToMemory(writer, static_cast<int>(position), limit);
}
inline bool WriteNested(const CChunkObject& object, CChunkFileWriter& writer, std::int64_t position, int limit)
{
    return object.WriteToFile(writer.File(), position, limit);
}

// The whole stream's size in bytes, -1 when it cannot tell.
inline std::int64_t StreamSize(const CMemReader& reader)
{
    return reader.Size();
}
std::int64_t StreamSize(const CChunkFileReader& reader);

// Whether `count` items of at least `itemSize` bytes can still be in the stream.
inline bool CountFits(const CBinReader& reader, std::int64_t count, std::int64_t itemSize)
{
    if (count < 0)
        return false;
    std::int64_t left = reader.BytesLeft();
    return left < 0 || count <= left / itemSize;
}
