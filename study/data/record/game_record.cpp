/*
 * Reads and writes a game record as an SGG image: an 18-byte header checked by HeaderIsValid, then
 * the record's chunk tree of three members (information, tags and nodes). Loading runs LoadSgg,
 * then ReadSggFromMemory, then the base ReadFromMemory, which hands each directory entry to
 * ReadChunk and so to ReadMember. Saving runs SaveSgg, then WriteSggToMemory, then WriteToMemory,
 * which relies on BuildDirectory and WriteChunk. membersRead records, through one load, which
 * member tags have been read, and Clear resets it.
 */
#include "study/data/record/game_record.h"

#include <cstring>
#include <optional>
#include <vector>

#include "platform/file_system.h"
#include "study/data/record/gb_keywords.h"

namespace {

constexpr char kMagic[] = "sggfile"; // with its terminator: 8 of the 10 magic bytes
// The double that must be 0.0 fills bytes 10 to 17.
constexpr int kMagicField = 10;

bool HeaderIsValid(const std::uint8_t (&header)[CGameRecord::kHeaderSize])
{
    if (std::memcmp(header, kMagic, sizeof kMagic) != 0)
        return false; // bytes 8 and 9 are not looked at
    // Starts away from 0.0 so a failed read cannot pass; the reader sees only the header's last
    // eight bytes.
    double check = 1.0;
    CMemReader reader;
    reader.Attach(header + kMagicField, CGameRecord::kHeaderSize - kMagicField);
    return reader.ReadDouble(check) && check == 0.0;
}

} // namespace

void CGameRecord::Clear()
{
    Info.Clear();
    Tags.Clear();
    Nodes.Clear();
    // Lets a new load read each member once again.
    membersRead = 0;
}

bool CGameRecord::LoadSgg(const std::string& path)
{
    // Cleared first, so every failure below leaves an empty record.
    Clear();
    std::optional<std::string> bytes = platform::ReadWholeFile(path, kMaxSggFileSize);
    if (!bytes || bytes->size() < static_cast<std::size_t>(kHeaderSize))
        return false;
    CMemReader reader;
    reader.Attach(bytes->data(), static_cast<int>(bytes->size()));
    return ReadSggFromMemory(reader, 0);
}

bool CGameRecord::SaveSgg(const std::string& path) const
{
    const int size = GetSggSize();
    // GetSggSize gives 0 when the size overflows, and a bare header carries no chunk tree, so both
    // cases are refused.
    if (size <= kHeaderSize)
        return false;
    std::string image(static_cast<std::size_t>(size), '\0');
    CMemWriter writer;
    writer.Attach(image.data(), size);
    if (!WriteSggToMemory(writer, 0))
        return false;
    return platform::WriteFileAtomically(path, image);
}

bool CGameRecord::ReadSggFromMemory(CMemReader& reader, int position)
{
    Clear();
    std::uint8_t header[kHeaderSize];
    // The overflow test on position comes before position + kHeaderSize is formed. A failed read
    // may have filled some members, so clearing keeps the empty-on-failure rule.
    if (!reader.Seek(position) || !reader.Read(kHeaderSize, header) || !HeaderIsValid(header) ||
        position > INT32_MAX - kHeaderSize || !ReadFromMemory(reader, position + kHeaderSize)) {
        Clear();
        return false;
    }
    const CBoardSize size(Info.EffectiveBoardWidth(), Info.EffectiveBoardHeight());
    // Nodes times points must not exceed kMaxPositionBytes. The test uses division so nothing
    // overflows: on 19 x 19 (361 points), at most 743,588 nodes pass.
    if (static_cast<std::size_t>(Nodes.Count()) > kMaxPositionBytes / static_cast<std::size_t>(size.PointCount())) {
        Clear();
        return false;
    }
    // Positions are built only once their total is known to fit.
    Nodes.RebuildPositions(size);
    return true;
}

bool CGameRecord::WriteSggToMemory(CMemWriter& writer, int position) const
{
    std::uint8_t header[kHeaderSize] = {};
    // The bytes after the magic stay zero, which reads back as the 0.0 that HeaderIsValid
    // requires.
    std::memcpy(header, kMagic, sizeof kMagic);
    if (position < 0 || position > INT32_MAX - kHeaderSize || !writer.Seek(position) ||
        !writer.Write(kHeaderSize, header))
        return false;
    return WriteToMemory(writer, position + kHeaderSize, -1);
}

int CGameRecord::GetSggSize() const
{
    const int size = GetSize();
    return size > INT32_MAX - kHeaderSize ? 0 : size + kHeaderSize;
}

bool CGameRecord::BuildDirectory(CChunkDirectory& directory) const
{
    // Offsets are left 0 here, and each member must report a positive size or the whole directory
    // fails.
    directory.Clear();
    const CChunkObject* members[] = {&Info, &Tags, &Nodes};
    for (std::int32_t tag = 0; tag < 3; ++tag) {
        const int size = members[tag]->GetSize();
        if (size <= 0)
            return false;
        directory.Append({tag, 0, size});
    }
    return true;
}

template <typename Reader>
bool CGameRecord::ReadMember(Reader& reader, const ChunkEntry& entry)
{
    // A tag outside 0 to 2, or one already read in this load, fails the read.
    if (entry.tag < 0 || entry.tag > 2 || (membersRead & (1u << entry.tag)))
        return false;
    membersRead |= 1u << entry.tag;
    switch (entry.tag) {
    case 0:
        // Every node holds a whole position: a huge board would ask for memory the file never paid for.
        return ReadNested(Info, reader, entry.offset) && Info.HasLoadableBoardSize();
    case 1: return ReadNested(Tags, reader, entry.offset);
    default:
        // Walks stay safe on any table, but a record whose moves loop is not a game.
        return ReadNested(Nodes, reader, entry.offset) && !Nodes.HasChildCycle();
    }
}

template <typename Writer>
bool CGameRecord::WriteMember(Writer& writer, const ChunkEntry& entry) const
{
    switch (entry.tag) {
    case 0: return WriteNested(Info, writer, entry.offset, entry.length);
    case 1: return WriteNested(Tags, writer, entry.offset, entry.length);
    case 2: return WriteNested(Nodes, writer, entry.offset, entry.length);
    default: return false;
    }
}

bool CGameRecord::ReadChunk(CMemReader& reader, const ChunkEntry& entry)
{
    return ReadMember(reader, entry);
}

bool CGameRecord::ReadChunk(std::FILE* file, const ChunkEntry& entry)
{
    // The FILE overloads wrap the stream so that the same templates serve both sources.
    CChunkFileReader reader(file);
    return ReadMember(reader, entry);
}

bool CGameRecord::WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const
{
    return WriteMember(writer, entry);
}

bool CGameRecord::WriteChunk(std::FILE* file, const ChunkEntry& entry) const
{
    CChunkFileWriter writer(file);
    return WriteMember(writer, entry);
}

int RuleTypeFromText(std::string_view text)
{
    using namespace gb_keywords;
    // Keywords are tried in this fixed order, so the first one in the order wins wherever each
    // stands in the text.
    if (ContainsGb(text, kChina))
        return 1;
    if (ContainsGb(text, kJapan))
        return 2;
    if (ContainsGb(text, kKorea))
        return 3;
    if (ContainsGb(text, kIng))
        return 4;
    return -1;
}
