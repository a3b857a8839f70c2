/*
 * Declares the game-level data of a record and its list of tags as chunk objects: each builds a
 * directory of tagged chunks and reads or writes any one chunk from memory or from a file.
 * CGameInfo keeps 27 fields stored under tags 0 to 26 in the order they are declared, and only a
 * field that differs from its default gets a chunk. CGameTagList owns its tags and stores them all
 * in one chunk under tag 0.
 */
#pragma once
// The game information and the tag list of a Helper game record. Texts are bytes in the code
// page of LangType.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "study/data/record/chunk_directory.h"

// Loaders refuse records whose board is wider or taller than this: every node holds a whole
// position, and a point index is stored in 16 bits.
constexpr int kMaxBoardDimension = 52;

class CGameInfo : public CChunkObject {
public:
    // Number of stored fields; tags run from 0 to kFieldCount - 1, and any other tag fails a read.
    static constexpr int kFieldCount = 27;

    CGameInfo() = default;
    void Clear() { *this = CGameInfo(); }
    void Assign(const CGameInfo& other) { *this = other; }
    bool operator==(const CGameInfo& other) const = default;

    // Board dimensions as loaders use them: 0 or less counts as 19.
    int EffectiveBoardWidth() const { return BoardWidth <= 0 ? 19 : BoardWidth; }
    int EffectiveBoardHeight() const { return BoardHeight <= 0 ? 19 : BoardHeight; }
    // Example: BoardWidth 0 and BoardHeight 53 give 19 and 53, so this returns false.
    bool HasLoadableBoardSize() const
    {
        return EffectiveBoardWidth() <= kMaxBoardDimension && EffectiveBoardHeight() <= kMaxBoardDimension;
    }

    bool BuildDirectory(CChunkDirectory& directory) const override;
    bool ReadChunk(CMemReader& reader, const ChunkEntry& entry) override;
    bool ReadChunk(std::FILE* file, const ChunkEntry& entry) override;
    bool WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const override;
    bool WriteChunk(std::FILE* file, const ChunkEntry& entry) const override;

    // -1 is the default, so an ID of -1 gets no chunk; any other value is stored as a 32-bit
    // little-endian integer.
    std::int32_t ID = -1;
    std::int16_t LangType = -1;
    std::int16_t AppType = 0;
    std::int16_t BoardWidth = 19;
    std::int16_t BoardHeight = 19;
    std::string Event;
    std::int32_t Level = 0;
    std::string Name;
    std::string GameDate;
    std::string Site;
    std::int32_t GameMediaType = 0;
    std::string TimeLimit;
    std::string RuleText;
    std::int16_t RuleType = 0;
    // Stored as an 8-byte double; the default 0.0 produces no chunk.
    double Komi = 0.0;
    std::int16_t Handicap = 0;
    std::string Black;
    std::string BlackRank;
    std::int16_t BlackType = 0;
    std::string White;
    std::string WhiteRank;
    std::int16_t WhiteType = 0;
    std::string Result;
    // -1 is the unset default; 0 is a real value and does get a chunk.
    std::int16_t ResultType = -1;
    std::int32_t TotalCount = 0;
    std::string Author;
    std::string Source;

private:
    template <typename Reader>
    bool ReadField(Reader& reader, const ChunkEntry& entry);
    template <typename Writer>
    bool WriteField(Writer& writer, const ChunkEntry& entry) const;
};

struct CGameTag {
    void Assign(const CGameTag& other) { *this = other; }
    bool operator==(const CGameTag& other) const = default;

    std::int32_t ID = -1;
    std::int32_t NodeId = -1;
    std::int32_t TagType = -1;
    std::string Message;
};

class CGameTagList : public CChunkObject {
public:
    CGameTagList() = default;
    // Copying goes through Assign, which gives the copy its own tag objects, so changing a message
    // in the source leaves the copy unchanged.
    CGameTagList(const CGameTagList& other) : CChunkObject() { Assign(other); }
    CGameTagList& operator=(const CGameTagList& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }

    void Clear() { tags.clear(); }
    void Assign(const CGameTagList& other);
    // Returns -1 for an empty list, else the largest tag ID in any order: IDs 3, 7, 5 give 7.
    int MaxId() const;
    int Count() const { return static_cast<int>(tags.size()); }
    bool operator==(const CGameTagList& other) const;

    bool BuildDirectory(CChunkDirectory& directory) const override;
    bool ReadChunk(CMemReader& reader, const ChunkEntry& entry) override;
    bool ReadChunk(std::FILE* file, const ChunkEntry& entry) override;
    bool WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const override;
    bool WriteChunk(std::FILE* file, const ChunkEntry& entry) const override;

    // Written in vector order as a 32-bit count, then per tag ID, NodeId and TagType as 32-bit
    // integers and Message as a 16-bit length and its bytes.
    std::vector<std::unique_ptr<CGameTag>> tags;

private:
    template <typename Reader>
    bool ReadBody(Reader& reader, const ChunkEntry& entry);
    template <typename Writer>
    bool WriteBody(Writer& writer, const ChunkEntry& entry) const;
};
