/*
 * Stores and rebuilds game-record nodes. Storage is driven by kNodeChunks, one row per chunk tag 0
 * to 14, giving whether the node has that chunk, its byte length, and how to read and write it;
 * BuildDirectory and ImageBytes walk the rows in tag order, while ReadChunk and WriteChunk seek to
 * an entry's offset and dispatch on its tag. The annotation lists share ReadItems and WriteItems.
 * ComputePosition starts from the parent's Position as it stands, so parents are rebuilt before
 * their children.
 */
#include "study/data/record/game_node.h"

#include <cstring>

namespace {

// The largest length a 16-bit length prefix can give; passed as the limit to ReadString.
constexpr int kMaxText = 65535;

// Items of the annotation lists: each list is a 32-bit count and then fixed-size items. A count
// is checked against the bytes left before any item is read, and a short item fails the chunk.
template <typename Item, typename ReadItem>
bool ReadItems(CBinReader& reader, std::vector<Item>& items, std::int64_t itemSize, ReadItem readItem)
{
    // Cleared first, so a zero or negative count, or any failure, leaves the list empty.
    items.clear();
    std::int32_t count = 0;
    if (!reader.ReadInt(count))
        return false;
    if (count <= 0)
        return true;
    if (!CountFits(reader, count, itemSize))
        return false;
    // Reserves only when BytesLeft is not negative; by here CountFits has already bounded the
    // count.
    if (reader.BytesLeft() >= 0)
        items.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        Item item;
        if (!readItem(reader, item)) {
            items.clear();
            return false;
        }
        items.push_back(item);
    }
    return true;
}

template <typename Item, typename WriteItem>
bool WriteItems(CBinWriter& writer, const std::vector<Item>& items, WriteItem writeItem)
{
    // A vector longer than INT32_MAX cannot have its size stored, so the write fails before any
    // byte is written.
    if (items.size() > static_cast<std::size_t>(INT32_MAX) || !writer.WriteInt(static_cast<std::int32_t>(items.size())))
        return false;
    for (const Item& item : items) {
        if (!writeItem(writer, item))
            return false;
    }
    return true;
}

bool ReadMark(CBinReader& r, BoardMark& m)
{
    // Type then point: 2 + 4 bytes, matching kMarkSize 6, which ReadItems uses to bound the count.
    return r.ReadShort(m.type) && r.ReadInt(m.point);
}
bool WriteMark(CBinWriter& w, const BoardMark& m)
{
    return w.WriteShort(m.type) && w.WriteInt(m.point);
}

bool ReadLabel(CBinReader& r, BoardLabel& l)
{
    std::int32_t colour = 0;
    // Point, colour and 5 text bytes make 4 + 4 + 5 = 13 bytes, matching kLabelSize. The colour
    // goes through a signed 32-bit integer and is cast back, so any unsigned value, such as
    // 0xFFFFFFFF, survives a round trip.
    if (!r.ReadInt(l.point) || !r.ReadInt(colour) || !r.Read(5, l.text))
        return false;
    l.colour = static_cast<std::uint32_t>(colour);
    l.text[4] = '\0'; // stored texts need not end in a zero
    return true;
}
bool WriteLabel(CBinWriter& w, const BoardLabel& l)
{
    return w.WriteInt(l.point) && w.WriteInt(static_cast<std::int32_t>(l.colour)) && w.Write(5, l.text);
}

bool ReadFrame(CBinReader& r, BoardFrame& f)
{
    std::int32_t colour = 0;
    // Five 32-bit fields, 20 bytes, matching kFrameSize; the colour is cast as for labels.
    if (!r.ReadInt(f.from) || !r.ReadInt(f.to) || !r.ReadInt(colour) || !r.ReadInt(f.penWidth) ||
        !r.ReadInt(f.penStyle))
        return false;
    f.colour = static_cast<std::uint32_t>(colour);
    return true;
}
bool WriteFrame(CBinWriter& w, const BoardFrame& f)
{
    return w.WriteInt(f.from) && w.WriteInt(f.to) && w.WriteInt(static_cast<std::int32_t>(f.colour)) &&
           w.WriteInt(f.penWidth) && w.WriteInt(f.penStyle);
}

bool ReadComments(CBinReader& r, std::vector<CCommentEntry>& comments)
{
    comments.clear();
    std::int32_t count = 0;
    if (!r.ReadInt(count))
        return false;
    if (count <= 0)
        return true;
    if (!CountFits(r, count, 4)) // two 16-bit lengths at least
        return false;
    // Entries vary in size, so no space is reserved; each text is read with the 65535 limit, and a
    // failed entry empties the list.
    for (std::int32_t i = 0; i < count; ++i) {
        CCommentEntry entry;
        if (!r.ReadString(entry.Commentator, kMaxText) || !r.ReadString(entry.Text, kMaxText)) {
            comments.clear();
            return false;
        }
        comments.push_back(std::move(entry));
    }
    return true;
}

bool WriteComments(CBinWriter& w, const std::vector<CCommentEntry>& comments)
{
    return WriteItems(w, comments, [](CBinWriter& wr, const CCommentEntry& e) {
        return wr.WriteString(e.Commentator) && wr.WriteString(e.Text);
    });
}

std::int64_t ListSize(const std::vector<int>& list)
{
    // Example: three points give 4 + 12 = 16 bytes.
    return 4 + 4 * static_cast<std::int64_t>(list.size());
}

std::int64_t TextSize(const std::string& text)
{
    // Example: "abc" gives 2 + 3 = 5 bytes.
    return 2 + static_cast<std::int64_t>(text.size()); // a text too long to store fails when written
}

// One row per chunk tag: whether the node writes it, its length, and how it is read and written.
struct NodeChunk {
    bool (*present)(const CGameNode&);
    std::int64_t (*length)(const CGameNode&);
    bool (*read)(CGameNode&, CBinReader&);
    bool (*write)(const CGameNode&, CBinWriter&);
};

// Rows are indexed by tag, so their order must match the tag numbers. Row 0 is always present, so
// every node image has at least one chunk; the other rows are left out while their field holds its
// default.
const NodeChunk kNodeChunks[CGameNode::kChunkCount] = {
    // 0: id, parent id, children
    {[](const CGameNode&) { return true; },
     [](const CGameNode& n) { return 12 + 4 * static_cast<std::int64_t>(n.Children.size()); },
     [](CGameNode& n, CBinReader& r) { return r.ReadInt(n.Id) && r.ReadInt(n.ParentId) && r.ReadIntArray(n.Children); },
     [](const CGameNode& n, CBinWriter& w) {
         // Its length for two children is 4 + 4 + 4 + 8 = 20 bytes: the two ids, then the array's
         // count and items.
         return w.WriteInt(n.Id) && w.WriteInt(n.ParentId) && w.WriteIntArray(n.Children);
     }},
    // 1: name
    {[](const CGameNode& n) { return !n.NodeName.empty(); }, [](const CGameNode& n) { return TextSize(n.NodeName); },
     [](CGameNode& n, CBinReader& r) { return r.ReadString(n.NodeName, kMaxText); },
     [](const CGameNode& n, CBinWriter& w) { return w.WriteString(n.NodeName); }},
    // 2: fresh board
    {[](const CGameNode& n) { return n.FreshBoard != 0; }, [](const CGameNode&) { return std::int64_t{4}; },
     [](CGameNode& n, CBinReader& r) { return r.ReadInt(n.FreshBoard); },
     [](const CGameNode& n, CBinWriter& w) { return w.WriteInt(n.FreshBoard); }},
    // 3: move
    {[](const CGameNode& n) { return n.Move.Differs(CMove()); },
     [](const CGameNode& n) { return std::int64_t{n.Move.GetChunkSize()}; },
     [](CGameNode& n, CBinReader& r) { return n.Move.Read(r); },
     [](const CGameNode& n, CBinWriter& w) { return n.Move.Write(w); }},
    // 4: judgement
    {[](const CGameNode& n) { return n.Judgement != 0; }, [](const CGameNode&) { return std::int64_t{4}; },
     [](CGameNode& n, CBinReader& r) { return r.ReadInt(n.Judgement); },
     [](const CGameNode& n, CBinWriter& w) { return w.WriteInt(n.Judgement); }},
    // 5: assessment
    {[](const CGameNode& n) { return n.Assessment != 0.5; }, [](const CGameNode&) { return std::int64_t{8}; },
     [](CGameNode& n, CBinReader& r) { return r.ReadDouble(n.Assessment); },
     [](const CGameNode& n, CBinWriter& w) { return w.WriteDouble(n.Assessment); }},
    // 6, 7, 8: set-up points
    {[](const CGameNode& n) { return !n.AddBlack.empty(); }, [](const CGameNode& n) { return ListSize(n.AddBlack); },
     [](CGameNode& n, CBinReader& r) { return r.ReadIntArray(n.AddBlack); },
     [](const CGameNode& n, CBinWriter& w) { return w.WriteIntArray(n.AddBlack); }},
    {[](const CGameNode& n) { return !n.AddWhite.empty(); }, [](const CGameNode& n) { return ListSize(n.AddWhite); },
     [](CGameNode& n, CBinReader& r) { return r.ReadIntArray(n.AddWhite); },
     [](const CGameNode& n, CBinWriter& w) { return w.WriteIntArray(n.AddWhite); }},
    {[](const CGameNode& n) { return !n.AddEmpty.empty(); }, [](const CGameNode& n) { return ListSize(n.AddEmpty); },
     [](CGameNode& n, CBinReader& r) { return r.ReadIntArray(n.AddEmpty); },
     [](const CGameNode& n, CBinWriter& w) { return w.WriteIntArray(n.AddEmpty); }},
    // 9: marks
    {[](const CGameNode& n) { return !n.Marks.empty(); },
     [](const CGameNode& n) {
         // Example: three marks give 4 + 3 * 6 = 22 bytes.
         return 4 + std::int64_t{CGameNode::kMarkSize} * static_cast<std::int64_t>(n.Marks.size());
     },
     [](CGameNode& n, CBinReader& r) { return ReadItems(r, n.Marks, CGameNode::kMarkSize, ReadMark); },
     [](const CGameNode& n, CBinWriter& w) { return WriteItems(w, n.Marks, WriteMark); }},
    // 10: labels
    {[](const CGameNode& n) { return !n.Labels.empty(); },
     [](const CGameNode& n) {
         // Example: two labels give 4 + 2 * 13 = 30 bytes.
         return 4 + std::int64_t{CGameNode::kLabelSize} * static_cast<std::int64_t>(n.Labels.size());
     },
     [](CGameNode& n, CBinReader& r) { return ReadItems(r, n.Labels, CGameNode::kLabelSize, ReadLabel); },
     [](const CGameNode& n, CBinWriter& w) { return WriteItems(w, n.Labels, WriteLabel); }},
    // 11: frames
    {[](const CGameNode& n) { return !n.Frames.empty(); },
     [](const CGameNode& n) {
         // Example: one frame gives 4 + 20 = 24 bytes.
         return 4 + std::int64_t{CGameNode::kFrameSize} * static_cast<std::int64_t>(n.Frames.size());
     },
     [](CGameNode& n, CBinReader& r) { return ReadItems(r, n.Frames, CGameNode::kFrameSize, ReadFrame); },
     [](const CGameNode& n, CBinWriter& w) { return WriteItems(w, n.Frames, WriteFrame); }},
    // 12: comments
    {[](const CGameNode& n) { return !n.Comments.empty(); },
     [](const CGameNode& n) {
         // Each entry takes two 2-byte lengths plus its text bytes: commentator "ab" and text
         // "hello" give 4 + 7 = 11, so 15 with the count.
         std::int64_t size = 4;
         for (const CCommentEntry& e : n.Comments)
             size += 4 + static_cast<std::int64_t>(e.Commentator.size() + e.Text.size());
         return size;
     },
     [](CGameNode& n, CBinReader& r) { return ReadComments(r, n.Comments); },
     [](const CGameNode& n, CBinWriter& w) { return WriteComments(w, n.Comments); }},
    // 13: region
    {[](const CGameNode& n) { return n.RegionFlag == 1; }, [](const CGameNode& n) { return 4 + ListSize(n.Region); },
     [](CGameNode& n, CBinReader& r) { return r.ReadInt(n.RegionFlag) && r.ReadIntArray(n.Region); },
     [](const CGameNode& n, CBinWriter& w) { return w.WriteInt(n.RegionFlag) && w.WriteIntArray(n.Region); }},
    // 14: next side
    {[](const CGameNode& n) { return n.NextSide != 0; }, [](const CGameNode&) { return std::int64_t{1}; },
     [](CGameNode& n, CBinReader& r) {
         // Read into a byte first, so NextSide changes only once the byte has been read.
         std::uint8_t side = 0;
         if (!r.ReadByte(side))
             return false;
         n.NextSide = side;
         return true;
     },
     [](const CGameNode& n, CBinWriter& w) { return w.WriteByte(n.NextSide); }},
};

const NodeChunk* ChunkOfTag(std::int32_t tag)
{
    // Any tag outside 0 to 14 gives no row, which makes ReadTagged and WriteTagged return false.
    return tag >= 0 && tag < CGameNode::kChunkCount ? &kNodeChunks[tag] : nullptr;
}

} // namespace

// ---- node ----

void CGameNode::Clear()
{
    // Resets every field to the same values as the member initializers; Assessment returns to 0.5,
    // the value row 5 leaves out.
    Id = -1;
    ParentId = -1;
    Children.clear();
    NodeName.clear();
    FreshBoard = 0;
    Move.Clear();
    Captured.clear();
    Judgement = 0;
    Assessment = 0.5;
    AddBlack.clear();
    AddWhite.clear();
    AddEmpty.clear();
    Marks.clear();
    Labels.clear();
    Frames.clear();
    Comments.clear();
    RegionFlag = 0;
    Region.clear();
    NextSide = 0;
    BlackLost = 0;
    WhiteLost = 0;
    Position.ClearStones();
}

void CGameNode::Assign(const CGameNode& other)
{
    // The defaulted copy assignment also copies the rebuilt fields: Captured, Position and the
    // lost counts.
    if (this != &other)
        *this = other;
}

bool CGameNode::IsPlainMove() const
{
    // A plain move has a valid move, no fresh board, and no set-up points of any kind, AddEmpty
    // included.
    return Move.IsValid() && FreshBoard == 0 && AddBlack.empty() && AddWhite.empty() && AddEmpty.empty();
}

bool CGameNode::GetComment(std::string& text) const
{
    // Cleared first, so text is empty when false is returned; only the first entry's Text is
    // given, not its commentator.
    text.clear();
    if (Comments.empty())
        return false;
    text = Comments.front().Text;
    return true;
}

void CGameNode::ComputePosition(const CBoardSize& size, const CGameNode* parent)
{
    BlackLost = 0;
    WhiteLost = 0;
    Captured.clear(); // a node without a move captured nothing
    // A missing parent, or one whose position is not valid, makes the node start from an empty
    // board of the given size with lost counts of 0.
    if (parent && parent->Position.IsValid()) {
        Position.Assign(parent->Position);
        BlackLost = parent->BlackLost;
        WhiteLost = parent->WhiteLost;
    } else {
        Position.Resize(size.width, size.height);
        Position.Clear();
    }
    // Clears the stones but keeps the inherited lost counts.
    if (FreshBoard == 1)
        Position.ClearStones();
    if (Move.IsValid()) {
        // NextSide is set only when there is a valid move: colour 1 gives 2, any other colour
        // gives 1; without a move the stored NextSide stands.
        NextSide = Move.colour == 1 ? 2 : 1;
        // Captures count only when the move is played: a colour-1 move that captures 2 stones adds
        // 2 to WhiteLost, and a move of any other colour adds to BlackLost.
        if (PlayMoveOnBoard(Position, Move, Captured)) {
            if (Move.colour == 1)
                WhiteLost += static_cast<int>(Captured.size());
            else
                BlackLost += static_cast<int>(Captured.size());
        }
    }
    // Set-up points are applied after the move and in this order, so a point listed in both
    // AddBlack and AddEmpty ends up empty.
    Position.SetPoints(AddBlack, 1);
    Position.SetPoints(AddWhite, 2);
    Position.SetPoints(AddEmpty, 0);
}

void CGameNode::RemoveChild(int id)
{
    // Only the first matching id is removed; a duplicate stays.
    auto it = std::find(Children.begin(), Children.end(), id);
    if (it != Children.end())
        Children.erase(it);
}

std::int64_t CGameNode::ImageBytes() const
{
    // For each present row, adds one directory entry of kEntrySize and the row's length: a node
    // with only row 0 and no children takes 6 + kEntrySize + 12 bytes.
    std::int64_t size = 6; // the directory's marks and count
    for (const NodeChunk& chunk : kNodeChunks) {
        if (chunk.present(*this))
            size += CChunkDirectory::kEntrySize + chunk.length(*this);
    }
    return size;
}

bool CGameNode::BuildDirectory(CChunkDirectory& directory) const
{
    directory.Clear();
    // Entries are appended in ascending tag order with offset 0; this method sets no offsets.
    for (int tag = 0; tag < kChunkCount; ++tag) {
        const NodeChunk& chunk = kNodeChunks[tag];
        if (!chunk.present(*this))
            continue;
        const std::int64_t length = chunk.length(*this);
        // A chunk longer than a 32-bit entry length can hold fails the whole directory.
        if (length > INT32_MAX)
            return false;
        directory.Append({tag, 0, static_cast<std::int32_t>(length)});
    }
    return true;
}

bool CGameNode::ReadTagged(CBinReader& reader, std::int32_t tag)
{
    const NodeChunk* chunk = ChunkOfTag(tag);
    return chunk && chunk->read(*this, reader);
}

bool CGameNode::WriteTagged(CBinWriter& writer, std::int32_t tag) const
{
    const NodeChunk* chunk = ChunkOfTag(tag);
    return chunk && chunk->write(*this, writer);
}

bool CGameNode::ReadChunk(CMemReader& reader, const ChunkEntry& entry)
{
    return SeekTo(reader, entry.offset) && ReadTagged(reader, entry.tag);
}

bool CGameNode::ReadChunk(std::FILE* file, const ChunkEntry& entry)
{
    // CChunkFileReader is passed where ReadTagged takes a CBinReader, so the same rows serve files
    // and memory.
    CChunkFileReader reader(file);
    return SeekTo(reader, entry.offset) && ReadTagged(reader, entry.tag);
}

bool CGameNode::WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const
{
    return SeekTo(writer, entry.offset) && WriteTagged(writer, entry.tag);
}

bool CGameNode::WriteChunk(std::FILE* file, const ChunkEntry& entry) const
{
    CChunkFileWriter writer(file);
    return SeekTo(writer, entry.offset) && WriteTagged(writer, entry.tag);
}

// ---- label helpers ----

int CountCapitalLabels(const std::vector<BoardLabel>& labels)
{
    // Only the first byte is tested, so an empty text, or one starting with a lowercase letter or
    // a digit, is not counted.
    return static_cast<int>(std::count_if(labels.begin(), labels.end(),
                                          [](const BoardLabel& l) { return l.text[0] >= 'A' && l.text[0] <= 'Z'; }));
}

bool RemoveLabelsAt(std::vector<BoardLabel>& labels, int point)
{
    // std::erase_if returns how many labels were removed, so any removal gives true.
    return std::erase_if(labels, [point](const BoardLabel& l) { return l.point == point; }) > 0;
}
