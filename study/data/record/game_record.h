#pragma once
// The Helper's game record (information, tags, nodes) and its SGG image: an 18-byte header
// ("sggfile", zero bytes, a double 0.0) followed by the record's chunk tree at offset 18.
#include <cstdint>
#include <string>
#include <string_view>

#include "study/data/record/game_info.h"
#include "study/data/record/node_table.h"

class CGameRecord : public CChunkObject {
public:
    static constexpr int kHeaderSize = 18;
    // SGG files larger than this are not read: no game record comes near it.
    static constexpr std::uint64_t kMaxSggFileSize = 32u << 20;
    // Every node keeps its whole position: a record whose positions would need more bytes than
    // this (nodes * points) is refused, whichever format it comes from.
    static constexpr std::size_t kMaxPositionBytes = 256u << 20;

    void Clear();

    // Every loader leaves an empty record on failure. Records with a board above 52 points a side,
    // with more positions than kMaxPositionBytes holds, or whose child links form a cycle, are
    // refused.
    bool LoadSgg(const std::string& path);
    // Writes through a temporary file and a rename: on failure the old file is untouched.
    bool SaveSgg(const std::string& path) const;
    bool ReadSggFromMemory(CMemReader& reader, int position);
    bool WriteSggToMemory(CMemWriter& writer, int position) const;
    // The image's size in bytes: what SaveSgg writes and WriteSggToMemory needs.
    int GetSggSize() const;

    bool BuildDirectory(CChunkDirectory& directory) const override;
    bool ReadChunk(CMemReader& reader, const ChunkEntry& entry) override;
    bool ReadChunk(std::FILE* file, const ChunkEntry& entry) override;
    bool WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const override;
    bool WriteChunk(std::FILE* file, const ChunkEntry& entry) const override;

    CGameInfo Info;    // chunk 0
    CGameTagList Tags; // chunk 1
    CNodeTable Nodes;  // chunk 2

private:
    template <typename Reader>
    bool ReadMember(Reader& reader, const ChunkEntry& entry);
    template <typename Writer>
    bool WriteMember(Writer& writer, const ChunkEntry& entry) const;

    unsigned membersRead = 0; // bits of the chunks read so far in one load
};

// Rule type named in a rule text in GB bytes: 1 Chinese, 2 Japanese, 3 Korean, 4 Ing, -1 none.
int RuleTypeFromText(std::string_view text);
