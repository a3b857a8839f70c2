/*
 * Stores game information and game tag lists as chunk objects. CGameInfo maps each chunk tag to
 * one member through the kFields table and stores only fields that differ from a
 * default-constructed CGameInfo. It reads or writes each chunk by seeking to the entry's offset
 * and dispatching on the field's kind. CGameTagList owns its tags through unique pointers and
 * stores them all in one chunk under tag 0: a 32-bit count followed by each tag's three integers
 * and message. The memory and file overloads of ReadChunk and WriteChunk only choose the stream
 * type and share the templates.
 */
#include "study/data/record/game_info.h"

#include <algorithm>

namespace {

// Serves as the limit in every ReadString call here, for info fields and tag messages alike.
constexpr int kMaxText = 65535;

enum class FieldKind { Int, Short, Double, Text };

// One row per stored field: the chunk tag is the row's index.
struct InfoField {
    FieldKind kind;
    std::int32_t CGameInfo::*intField = nullptr;
    std::int16_t CGameInfo::*shortField = nullptr;
    double CGameInfo::*doubleField = nullptr;
    std::string CGameInfo::*textField = nullptr;
};

// Each helper sets kind and the matching member pointer and leaves the rest null, so each kFields
// row that a switch on kind reaches has its pointer set.
constexpr InfoField Int(std::int32_t CGameInfo::*f)
{
    return {FieldKind::Int, f, nullptr, nullptr, nullptr};
}
constexpr InfoField Short(std::int16_t CGameInfo::*f)
{
    return {FieldKind::Short, nullptr, f, nullptr, nullptr};
}
constexpr InfoField Double(double CGameInfo::*f)
{
    return {FieldKind::Double, nullptr, nullptr, f, nullptr};
}
constexpr InfoField Text(std::string CGameInfo::*f)
{
    return {FieldKind::Text, nullptr, nullptr, nullptr, f};
}

// Row order is the stored format: a field's tag is its position here, so inserting or reordering
// rows changes which member each stored chunk is read into.
const InfoField kFields[CGameInfo::kFieldCount] = {
    Int(&CGameInfo::ID),            // 0
    Short(&CGameInfo::LangType),    // 1
    Short(&CGameInfo::AppType),     // 2
    Short(&CGameInfo::BoardWidth),  // 3
    Short(&CGameInfo::BoardHeight), // 4
    Text(&CGameInfo::Event),        // 5
    Int(&CGameInfo::Level),         // 6
    Text(&CGameInfo::Name),         // 7
    Text(&CGameInfo::GameDate),     // 8
    Text(&CGameInfo::Site),         // 9
    Int(&CGameInfo::GameMediaType), // 10
    Text(&CGameInfo::TimeLimit),    // 11
    Text(&CGameInfo::RuleText),     // 12
    Short(&CGameInfo::RuleType),    // 13
    Double(&CGameInfo::Komi),       // 14
    Short(&CGameInfo::Handicap),    // 15
    Text(&CGameInfo::Black),        // 16
    Text(&CGameInfo::BlackRank),    // 17
    Short(&CGameInfo::BlackType),   // 18
    Text(&CGameInfo::White),        // 19
    Text(&CGameInfo::WhiteRank),    // 20
    Short(&CGameInfo::WhiteType),   // 21
    Text(&CGameInfo::Result),       // 22
    Short(&CGameInfo::ResultType),  // 23
    Int(&CGameInfo::TotalCount),    // 24
    Text(&CGameInfo::Author),       // 25
    Text(&CGameInfo::Source),       // 26
};

const InfoField* FieldOfTag(std::int32_t tag)
{
    // A negative or out-of-range tag gives null, which ReadField and WriteField turn into a failed
    // chunk.
    return tag >= 0 && tag < CGameInfo::kFieldCount ? &kFields[tag] : nullptr;
}

bool Differs(const InfoField& f, const CGameInfo& a, const CGameInfo& b)
{
    switch (f.kind) {
    case FieldKind::Int: return a.*f.intField != b.*f.intField;
    case FieldKind::Short: return a.*f.shortField != b.*f.shortField;
    // Doubles compare exactly, so any difference from the default is stored.
    case FieldKind::Double: return a.*f.doubleField != b.*f.doubleField;
    case FieldKind::Text: return a.*f.textField != b.*f.textField;
    }
    return false;
}

// Supplies chunk lengths for BuildDirectory. Text lengths come from StoredStringSize, which must
// equal the bytes WriteString produces, or the later chunk offsets would not line up with what is
// written.
int StoredSize(const InfoField& f, const CGameInfo& info)
{
    switch (f.kind) {
    case FieldKind::Int: return 4;
    case FieldKind::Short: return 2;
    case FieldKind::Double: return 8;
    case FieldKind::Text: return StoredStringSize(info.*f.textField);
    }
    return 0;
}

// Bytes of one tag when stored: ID, NodeId, TagType, then the message with its 16-bit length.
constexpr int kMinTagSize = 14;

} // namespace

// ---- CGameInfo ----

bool CGameInfo::BuildDirectory(CChunkDirectory& directory) const
{
    directory.Clear();
    // The function-local static default is built once. A field equal to its default gets no entry,
    // so reading such an image leaves that field as it was before the read.
    static const CGameInfo defaults;
    for (int tag = 0; tag < kFieldCount; ++tag) {
        // Tags are appended in ascending order, so the directory comes out sorted without
        // AddSorted.
        if (Differs(kFields[tag], *this, defaults))
            directory.Append({tag, 0, StoredSize(kFields[tag], *this)});
    }
    return true;
}

template <typename Reader>
bool CGameInfo::ReadField(Reader& reader, const ChunkEntry& entry)
{
    const InfoField* f = FieldOfTag(entry.tag);
    // Each chunk is read at its absolute offset, so entries may come in any order.
    if (!f || !SeekTo(reader, entry.offset))
        return false;
    switch (f->kind) {
    case FieldKind::Int: return reader.ReadInt(this->*f->intField);
    case FieldKind::Short: return reader.ReadShort(this->*f->shortField);
    case FieldKind::Double: return reader.ReadDouble(this->*f->doubleField);
    case FieldKind::Text: return reader.ReadString(this->*f->textField, kMaxText);
    }
    return false;
}

template <typename Writer>
bool CGameInfo::WriteField(Writer& writer, const ChunkEntry& entry) const
{
    const InfoField* f = FieldOfTag(entry.tag);
    if (!f || !SeekTo(writer, entry.offset))
        return false;
    switch (f->kind) {
    case FieldKind::Int: return writer.WriteInt(this->*f->intField);
    case FieldKind::Short: return writer.WriteShort(this->*f->shortField);
    case FieldKind::Double: return writer.WriteDouble(this->*f->doubleField);
    case FieldKind::Text: return writer.WriteString(this->*f->textField);
    }
    return false;
}

bool CGameInfo::ReadChunk(CMemReader& reader, const ChunkEntry& entry)
{
    return ReadField(reader, entry);
}

bool CGameInfo::ReadChunk(std::FILE* file, const ChunkEntry& entry)
{
    CChunkFileReader reader(file);
    return ReadField(reader, entry);
}

bool CGameInfo::WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const
{
    return WriteField(writer, entry);
}

bool CGameInfo::WriteChunk(std::FILE* file, const ChunkEntry& entry) const
{
    CChunkFileWriter writer(file);
    return WriteField(writer, entry);
}

// ---- CGameTagList ----

void CGameTagList::Assign(const CGameTagList& other)
{
    // Without this check, Clear would empty the source before it is copied.
    if (this == &other)
        return;
    Clear();
    tags.reserve(other.tags.size());
    for (const auto& tag : other.tags)
        tags.push_back(std::make_unique<CGameTag>(*tag));
}

int CGameTagList::MaxId() const
{
    // An empty list gives -1.
    int maxId = -1;
    for (const auto& tag : tags)
        maxId = std::max(maxId, static_cast<int>(tag->ID));
    return maxId;
}

bool CGameTagList::operator==(const CGameTagList& other) const
{
    // The four-iterator form also requires equal lengths, and tags are compared by value rather
    // than by pointer.
    return std::equal(tags.begin(), tags.end(), other.tags.begin(), other.tags.end(),
                      [](const auto& a, const auto& b) { return *a == *b; });
}

bool CGameTagList::BuildDirectory(CChunkDirectory& directory) const
{
    directory.Clear();
    // Counts 4 bytes for the count, then 12 bytes of integers plus the stored message for each
    // tag. The sum is kept in 64 bits, so an oversized list is refused instead of wrapping.
    std::int64_t length = 4;
    for (const auto& tag : tags)
        length += 12 + StoredStringSize(tag->Message);
    if (length > INT32_MAX)
        return false;
    directory.Append({0, 0, static_cast<std::int32_t>(length)});
    return true;
}

template <typename Reader>
bool CGameTagList::ReadBody(Reader& reader, const ChunkEntry& entry)
{
    // Only the single chunk that BuildDirectory produces, tag 0, is accepted.
    if (entry.tag != 0)
        return false;
    // Cleared before reading, so a failed seek or count read leaves the list empty.
    Clear();
    std::int32_t count = 0;
    if (!SeekTo(reader, entry.offset) || !reader.ReadInt(count))
        return false;
    // A damaged count must not append tags the data cannot hold.
    if (count > 0 && !CountFits(reader, count, kMinTagSize))
        return false;
    // A count of zero or below reads nothing and succeeds with an empty list. With 30 bytes left,
    // the check above allows at most 30/14 = 2 tags.
    for (std::int32_t i = 0; i < count; ++i) {
        auto tag = std::make_unique<CGameTag>();
        // A tag whose fields run out keeps what could be read, as stored records always have.
        if (reader.ReadInt(tag->ID) && reader.ReadInt(tag->NodeId) && reader.ReadInt(tag->TagType))
            reader.ReadString(tag->Message, kMaxText);
        // Every counted tag is appended, even one whose fields failed to read, so the list length
        // matches the stored count.
        tags.push_back(std::move(tag));
    }
    return true;
}

template <typename Writer>
bool CGameTagList::WriteBody(Writer& writer, const ChunkEntry& entry) const
{
    // A list larger than INT32_MAX cannot be stored in the 32-bit count field.
    if (entry.tag != 0 || tags.size() > static_cast<std::size_t>(INT32_MAX))
        return false;
    if (!SeekTo(writer, entry.offset) || !writer.WriteInt(static_cast<std::int32_t>(tags.size())))
        return false;
    // Fields are written in the order ReadBody reads them, and the first failing write stops the
    // chunk.
    for (const auto& tag : tags) {
        if (!writer.WriteInt(tag->ID) || !writer.WriteInt(tag->NodeId) || !writer.WriteInt(tag->TagType) ||
            !writer.WriteString(tag->Message))
            return false;
    }
    return true;
}

bool CGameTagList::ReadChunk(CMemReader& reader, const ChunkEntry& entry)
{
    return ReadBody(reader, entry);
}

bool CGameTagList::ReadChunk(std::FILE* file, const ChunkEntry& entry)
{
    CChunkFileReader reader(file);
    return ReadBody(reader, entry);
}

bool CGameTagList::WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const
{
    return WriteBody(writer, entry);
}

bool CGameTagList::WriteChunk(std::FILE* file, const ChunkEntry& entry) const
{
    CChunkFileWriter writer(file);
    return WriteBody(writer, entry);
}
