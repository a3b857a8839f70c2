/*
 * Turns a game record's node table into a compact byte stream and back, and packs many such
 * streams into one file with a sorted index. EncodeCachedGame orders the nodes so that each node's
 * base board is written before the node, then stores for each node a flag byte plus only the
 * fields the flags cannot imply. DecodeCachedGame reads the same fields in the same order, checks
 * every bound, and fills the flat arrays of CachedGame. CGameMoveCacheWriter appends encoded games
 * after a leading marker and writes the index and footer in Commit; CGameMoveCache maps a finished
 * file, validates its footer and index, and finds a game's bytes by binary search on its id.
 */
#include "study/data/positions/game_move_cache.h"

#include <algorithm>
#include <cstring>

#include "study/data/record/game_info.h"
#include "study/data/record/game_record.h"

namespace {

constexpr char kMagic[8] = {'G', 'M', 'C', 'A', 'C', 'H', 'E', '1'};
// Each index entry is 32 bytes: game id, offset, length, stamp size and stamp time, in the order
// Commit writes them and Open reads them.
constexpr std::size_t kIndexEntrySize = 4 + 8 + 4 + 8 + 8;
// The footer is 20 bytes: the index offset, the entry count and the closing marker.
constexpr std::size_t kFooterSize = 8 + 4 + 8;

// A node's first byte. The common node (a plain move growing from the node before, numbered and
// placed one after it, with that one child and no capture) is this byte and its point.
enum : std::uint8_t {
    kBasePrevious = 0x01, // grows from the node encoded just before
    // The node is a plain move: its point is always written, and its colour comes from kWhite,
    // with black (1) otherwise.
    kPlain = 0x02,
    kWhite = 0x04, // the plain move is white's
    // Only a yes/no bit is stored; no comment text is kept.
    kComments = 0x08,
    kIdNext = 0x10,    // id = the previous node's id + 1
    kIndexNext = 0x20, // table index = the previous node's + 1
    kChildNext = 0x40, // its one child is the node encoded next
    kMoveOnly = 0x80,  // it changes only its move's point, to the move's colour
};

// Writes 7 bits per byte, lowest first, with the high bit set while more bytes follow: 300 becomes
// 0xAC then 0x02.
void PutVarint(std::string& out, std::uint64_t value)
{
    while (value >= 0x80) {
        out.push_back(static_cast<char>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

void PutSigned(std::string& out, std::int64_t value)
{
    // Zigzag mapping keeps small negative values short: 0→0, -1→1, 1→2, -2→3; the reader's
    // Signed32 reverses it.
    PutVarint(out, (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63));
}

template <typename T>
void PutLittle(std::string& out, T value)
{
    // Writes the bytes lowest first whatever the host byte order is; a negative value goes out as
    // its two's-complement bits through the unsigned type.
    auto u = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>(u >> (8 * i)));
}

template <typename T>
T GetLittle(const std::uint8_t* bytes)
{
    // Rebuilds the little-endian bytes that PutLittle wrote; the caller must make sure sizeof(T)
    // bytes are readable.
    std::make_unsigned_t<T> value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::make_unsigned_t<T>>(bytes[i]) << (8 * i);
    return static_cast<T>(value);
}

// Reads within a fixed byte range; each method returns false rather than read past the end, and
// the decoder gives up at the first false.
class VarintReader {
public:
    VarintReader(const std::uint8_t* bytes, std::size_t length) : at(bytes), end(bytes + length) {}

    bool Byte(std::uint8_t& value)
    {
        if (at == end)
            return false;
        value = *at++;
        return true;
    }
    bool Unsigned(std::uint64_t& value)
    {
        value = 0;
        // Takes at most ten bytes; if the continuation bit is still set after the tenth byte, the
        // read fails.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at == end)
                return false;
            const std::uint8_t byte = *at++;
            value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80))
                return true;
        }
        return false;
    }
    // An unsigned value no larger than `limit`.
    bool Bounded(std::uint64_t limit, std::uint32_t& value)
    {
        std::uint64_t read = 0;
        if (!Unsigned(read) || read > limit)
            return false;
        value = static_cast<std::uint32_t>(read);
        return true;
    }
    bool Signed32(std::int32_t& value)
    {
        std::uint64_t read = 0;
        if (!Unsigned(read))
            return false;
        // Undoes PutSigned's zigzag, so 3 → -2 and 4 → 2; decoded values outside int32 are
        // refused.
        const auto decoded = static_cast<std::int64_t>(read >> 1) ^ -static_cast<std::int64_t>(read & 1);
        if (decoded < INT32_MIN || decoded > INT32_MAX)
            return false;
        value = static_cast<std::int32_t>(decoded);
        return true;
    }
    bool AtEnd() const { return at == end; }

private:
    const std::uint8_t* at;
    const std::uint8_t* end;
};

} // namespace

void CachedGame::Clear()
{
    nodes.clear();
    changes.clear();
    children.clear();
}

void EncodeCachedGame(const CGameRecord& record, std::string& bytes)
{
    bytes.clear();
    const auto& table = record.Nodes;
    const int count = table.Count();

    // Each node grows from its parent's board when the parent is found and of its size.
    std::vector<int> base(static_cast<std::size_t>(count), -1);
    // For each table index, grown lists the nodes that use it as their base, in table order; the
    // walk below follows this tree.
    std::vector<std::vector<int>> grown(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const CGameNode& node = *table.At(i);
        const int parent = table.IndexOf(node.ParentId);
        // A node that is its own parent, or whose parent id is not in the table, has no base and
        // becomes a root of the walk.
        if (parent < 0 || parent == i)
            continue;
        const CBoard& from = table.At(parent)->Position;
        // Boards of different sizes cannot be compared point by point, so such a node also starts
        // from an empty board.
        if (from.width != node.Position.width || from.height != node.Position.height)
            continue;
        base[static_cast<std::size_t>(i)] = parent;
        grown[static_cast<std::size_t>(parent)].push_back(i);
    }
    // Parents first, depth first, so a node's base is on the way down to it. Nodes whose parent
    // links only go round in a circle are reached from no root: they start from empty boards.
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(count));
    std::vector<std::uint8_t> placed(static_cast<std::size_t>(count), 0);
    std::vector<int> pending;
    // Roots are visited in table order. Children are pushed in reverse, so the first child is
    // popped, and therefore encoded, first.
    for (int root = 0; root < count; ++root) {
        if (base[static_cast<std::size_t>(root)] >= 0)
            continue;
        pending.push_back(root);
        while (!pending.empty()) {
            const int at = pending.back();
            pending.pop_back();
            placed[static_cast<std::size_t>(at)] = 1;
            order.push_back(at);
            const auto& next = grown[static_cast<std::size_t>(at)];
            pending.insert(pending.end(), next.rbegin(), next.rend());
        }
    }
    // Nodes not reached lie on or below a cycle of base links. Dropping their base keeps every
    // encoded base ahead of its node, which the decoder requires.
    for (int i = 0; i < count; ++i) {
        if (!placed[static_cast<std::size_t>(i)]) {
            base[static_cast<std::size_t>(i)] = -1;
            order.push_back(i);
        }
    }
    // encodedAt maps a table index to a position in the stream; bases and children are written as
    // stream positions, not table indexes.
    std::vector<int> encodedAt(static_cast<std::size_t>(count), -1);
    for (std::size_t k = 0; k < order.size(); ++k)
        encodedAt[static_cast<std::size_t>(order[k])] = static_cast<int>(k);

    // previousId and previousIndex start at -1, so a first node with id 0 at table index 0 gets
    // both kIdNext and kIndexNext.
    PutVarint(bytes, static_cast<std::uint64_t>(count));
    std::int64_t previousId = -1;
    std::int64_t previousIndex = -1;
    std::vector<std::pair<int, int>> changes;
    std::vector<int> children;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int i = order[k];
        const CGameNode& node = *table.At(i);
        const CBoard& board = node.Position;
        const int from = base[static_cast<std::size_t>(i)];
        changes.clear();
        // Lists every point whose value differs from the base board, or from 0 when there is no
        // base; a node identical to its base writes a count of zero.
        for (int p = 0; p < board.PointCount(); ++p) {
            const int before = from < 0 ? 0 : table.At(from)->Position.points[static_cast<std::size_t>(p)];
            if (board.points[static_cast<std::size_t>(p)] != before)
                changes.emplace_back(p, board.points[static_cast<std::size_t>(p)]);
        }
        children.clear();
        // Child ids that do not resolve in the table are dropped, not written.
        for (int childId : node.Children) {
            const int child = table.IndexOf(childId);
            if (child >= 0)
                children.push_back(encodedAt[static_cast<std::size_t>(child)]);
        }
        const bool plain = node.IsPlainMove();
        std::uint8_t flags = 0;
        // Example: if a node's base was encoded at position 4 and the node is at position 5, it
        // sets kBasePrevious and writes no base field.
        if (k > 0 && from >= 0 && encodedAt[static_cast<std::size_t>(from)] == static_cast<int>(k) - 1)
            flags |= kBasePrevious;
        if (plain)
            flags |= kPlain | (node.Move.colour == 2 ? kWhite : 0);
        if (!node.Comments.empty())
            flags |= kComments;
        if (node.Id == previousId + 1)
            flags |= kIdNext;
        if (i == previousIndex + 1)
            flags |= kIndexNext;
        if (children.size() == 1 && children[0] == static_cast<int>(k) + 1)
            flags |= kChildNext;
        // kMoveOnly needs exactly one change, at the move's point and equal to its colour, so the
        // decoder can rebuild that change from pos and colour.
        if (plain && changes.size() == 1 && changes[0].first == node.Move.pos && changes[0].second == node.Move.colour)
            flags |= kMoveOnly;
        // The fields follow in a fixed order (base, id, index, point, changes, children), each
        // skipped when a flag implies it; DecodeCachedGame must read them in the same order.
        bytes.push_back(static_cast<char>(flags));
        if (!(flags & kBasePrevious)) {
            // The base is stored as its position plus one, so 0 means no base and is followed by
            // the board's width and height.
            PutVarint(bytes, from < 0 ? 0 : static_cast<std::uint64_t>(encodedAt[static_cast<std::size_t>(from)]) + 1);
            if (from < 0) {
                PutVarint(bytes, static_cast<std::uint64_t>(board.width));
                PutVarint(bytes, static_cast<std::uint64_t>(board.height));
            }
        }
        if (!(flags & kIdNext))
            PutSigned(bytes, node.Id);
        if (!(flags & kIndexNext))
            PutVarint(bytes, static_cast<std::uint64_t>(i));
        if (plain)
            PutVarint(bytes, static_cast<std::uint64_t>(node.Move.pos));
        if (!(flags & kMoveOnly)) {
            PutVarint(bytes, changes.size());
            for (const auto& [point, value] : changes) {
                PutVarint(bytes, static_cast<std::uint64_t>(point));
                bytes.push_back(static_cast<char>(value));
            }
        }
        if (!(flags & kChildNext)) {
            PutVarint(bytes, children.size());
            for (int child : children)
                PutVarint(bytes, static_cast<std::uint64_t>(child));
        }
        previousId = node.Id;
        previousIndex = i;
    }
}

bool DecodeCachedGame(const std::uint8_t* bytes, std::size_t length, CachedGame& game)
{
    // If decoding fails, game may still hold the nodes decoded so far, so callers must go by the
    // return value.
    game.Clear();
    VarintReader in(bytes, length);
    std::uint32_t count = 0;
    // Every node takes at least two bytes.
    if (!in.Bounded(length / 2, count))
        return false;
    // nodes is sized up front and filled in place, so a base can index any node decoded earlier.
    game.nodes.resize(count);
    std::int64_t previousId = -1;
    std::int64_t previousIndex = -1;
    for (std::uint32_t k = 0; k < count; ++k) {
        CachedGame::Node& node = game.nodes[k];
        std::uint8_t flags = 0;
        if (!in.Byte(flags))
            return false;
        if (flags & kBasePrevious) {
            if (k == 0)
                return false;
            node.base = static_cast<std::int32_t>(k) - 1;
        } else {
            std::uint32_t base = 0;
            // The stored value is at most k, so the base is below k and always names a node
            // already decoded.
            if (!in.Bounded(k, base))
                return false;
            node.base = static_cast<std::int32_t>(base) - 1;
        }
        if (node.base >= 0) {
            // A node with a base takes its size from that base; only nodes without a base carry
            // dimensions, which must be nonzero and within kMaxBoardDimension.
            node.width = game.nodes[static_cast<std::size_t>(node.base)].width;
            node.height = game.nodes[static_cast<std::size_t>(node.base)].height;
        } else {
            std::uint32_t width = 0, height = 0;
            if (!in.Bounded(kMaxBoardDimension, width) || !in.Bounded(kMaxBoardDimension, height) || width == 0 ||
                height == 0)
                return false;
            node.width = static_cast<std::int16_t>(width);
            node.height = static_cast<std::int16_t>(height);
        }
        if (flags & kIdNext) {
            // Stops the +1 from overflowing int32.
            if (previousId >= INT32_MAX)
                return false;
            node.id = static_cast<std::int32_t>(previousId + 1);
        } else if (!in.Signed32(node.id)) {
            return false;
        }
        // An explicit index must be below count; an implied one is the previous index plus one.
        std::uint32_t index = 0;
        if (flags & kIndexNext)
            index = static_cast<std::uint32_t>(previousIndex + 1);
        else if (!in.Bounded(count - 1, index))
            return false;
        node.arrayIndex = static_cast<std::int32_t>(index);
        node.plain = (flags & kPlain) ? 1 : 0;
        // 2 means white, 1 black and 0 not a plain move, which matches the encoder's test of
        // colour 2.
        node.colour = node.plain ? ((flags & kWhite) ? 2 : 1) : 0;
        node.comments = (flags & kComments) ? 1 : 0;
        if (node.plain) {
            std::uint32_t pos = 0;
            if (!in.Bounded(INT32_MAX, pos))
                return false;
            node.pos = static_cast<std::int32_t>(pos);
        }
        // points is width×height, for example 361 on 19×19; it caps both the change count and each
        // change's point.
        const int points = node.width * node.height;
        // Changes and children are appended to shared arrays. Each node keeps its first slot and
        // count, so its entries stay contiguous.
        node.firstChange = static_cast<std::uint32_t>(game.changes.size());
        if (flags & kMoveOnly) {
            // The single change is rebuilt from pos and colour, so pos must fall on the board.
            if (!node.plain || node.pos >= points)
                return false;
            game.changes.push_back({node.pos, node.colour});
        } else {
            std::uint32_t changes = 0;
            if (!in.Bounded(static_cast<std::uint64_t>(points), changes))
                return false;
            for (std::uint32_t c = 0; c < changes; ++c) {
                std::uint32_t point = 0;
                std::uint8_t value = 0;
                if (!in.Bounded(static_cast<std::uint64_t>(points) - 1, point) || !in.Byte(value))
                    return false;
                game.changes.push_back({static_cast<std::int32_t>(point), value});
            }
        }
        node.changeCount = static_cast<std::uint32_t>(game.changes.size()) - node.firstChange;
        node.firstChild = static_cast<std::uint32_t>(game.children.size());
        if (flags & kChildNext) {
            // kChildNext names the next node, so that node must exist.
            if (k + 1 >= count)
                return false;
            game.children.push_back(static_cast<std::int32_t>(k) + 1);
        } else {
            std::uint32_t children = 0;
            if (!in.Bounded(length, children))
                return false;
            for (std::uint32_t c = 0; c < children; ++c) {
                std::uint32_t child = 0;
                // Explicit children must be valid node positions but, unlike bases, may refer to
                // any node.
                if (!in.Bounded(count - 1, child))
                    return false;
                game.children.push_back(static_cast<std::int32_t>(child));
            }
        }
        node.childCount = static_cast<std::uint32_t>(game.children.size()) - node.firstChild;
        previousId = node.id;
        previousIndex = index;
    }
    // Leftover bytes after the last node make the game malformed.
    return in.AtEnd();
}

bool CGameMoveCacheWriter::Open(const std::string& path)
{
    // Resets the state so the writer can be reopened; written tracks the file offset where the
    // next game will start.
    index.clear();
    written = 0;
    if (!file.Open(path) || !file.Write(std::string_view(kMagic, sizeof kMagic)))
        return false;
    written = sizeof kMagic;
    return true;
}

bool CGameMoveCacheWriter::AddGame(int gameId, const platform::FileStamp& stamp, const CGameRecord& record)
{
    EncodeCachedGame(record, bytes);
    // The index stores lengths as int32, so larger games are refused; a failed write adds no index
    // entry.
    if (bytes.size() > INT32_MAX || !file.Write(bytes))
        return false;
    // The entry records the offset from before this game's bytes, and then written moves past
    // them.
    index.push_back({gameId, written, static_cast<std::int32_t>(bytes.size()), stamp});
    written += static_cast<std::int64_t>(bytes.size());
    return true;
}

bool CGameMoveCacheWriter::Commit()
{
    // The stable sort keeps equal ids in the order they were added, so unique keeps the first one
    // and leaves the ids strictly ascending, as Open requires.
    std::stable_sort(index.begin(), index.end(), [](const Entry& a, const Entry& b) { return a.gameId < b.gameId; });
    index.erase(
        std::unique(index.begin(), index.end(), [](const Entry& a, const Entry& b) { return a.gameId == b.gameId; }),
        index.end());
    std::string tail;
    for (const Entry& entry : index) {
        PutLittle(tail, entry.gameId);
        PutLittle(tail, entry.offset);
        PutLittle(tail, entry.length);
        PutLittle(tail, static_cast<std::int64_t>(entry.stamp.size));
        PutLittle(tail, entry.stamp.modified);
    }
    // The index starts right after the last game, so written is its offset.
    PutLittle(tail, written);
    PutLittle(tail, static_cast<std::int32_t>(index.size()));
    tail.append(kMagic, sizeof kMagic);
    // The file is committed only if the tail was written.
    return file.Write(tail) && file.Commit();
}

bool CGameMoveCache::Open(const std::string& path)
{
    // Closes first, so a failed open leaves the object empty whatever it held before.
    Close();
    if (!file.Open(path))
        return false;
    const std::uint8_t* data = file.Data();
    const std::size_t size = file.Size();
    auto fail = [this] {
        Close();
        return false;
    };
    // The file must hold at least the leading marker and the footer (28 bytes), and the marker
    // must appear at both ends.
    if (size < sizeof kMagic + kFooterSize || std::memcmp(data, kMagic, sizeof kMagic) != 0 ||
        std::memcmp(data + size - sizeof kMagic, kMagic, sizeof kMagic) != 0)
        return fail();
    const std::uint8_t* footer = data + size - kFooterSize;
    const auto indexAt = GetLittle<std::int64_t>(footer);
    const auto count = GetLittle<std::int32_t>(footer + 8);
    const std::size_t indexEnd = size - kFooterSize;
    // The index must lie between the leading marker and the footer and be exactly count entries
    // long. Example: one 10-byte game gives a 70-byte file with the index at 18 and the footer at
    // 50, and (50-18)/32 = 1.
    if (indexAt < static_cast<std::int64_t>(sizeof kMagic) || count < 0 ||
        static_cast<std::uint64_t>(indexAt) > indexEnd ||
        (indexEnd - static_cast<std::size_t>(indexAt)) / kIndexEntrySize != static_cast<std::size_t>(count) ||
        (indexEnd - static_cast<std::size_t>(indexAt)) % kIndexEntrySize != 0)
        return fail();
    entries.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t* at = data + indexAt + static_cast<std::int64_t>(kIndexEntrySize) * i;
        Entry entry;
        entry.gameId = GetLittle<std::int32_t>(at);
        const auto offset = GetLittle<std::int64_t>(at + 4);
        const auto length = GetLittle<std::int32_t>(at + 12);
        entry.stamp.size = static_cast<std::uint64_t>(GetLittle<std::int64_t>(at + 16));
        entry.stamp.modified = GetLittle<std::int64_t>(at + 24);
        // Each block must start after the leading marker and end at or before the index; comparing
        // offset with indexAt - length avoids overflowing offset + length. Ids must rise strictly
        // so that Find's binary search works.
        if (offset < static_cast<std::int64_t>(sizeof kMagic) || length < 0 || offset > indexAt - length ||
            (!entries.empty() && entries.back().gameId >= entry.gameId))
            return fail();
        // The pointer goes into the mapped file and is valid only until Close.
        entry.bytes = data + offset;
        entry.length = static_cast<std::size_t>(length);
        entries.push_back(entry);
    }
    open = true;
    return true;
}

void CGameMoveCache::Close()
{
    entries.clear();
    file.Close();
    open = false;
}

const CGameMoveCache::Entry* CGameMoveCache::Find(int gameId) const
{
    // Binary search over the ascending ids; the equality check turns "first not smaller" into an
    // exact match.
    const auto it =
        std::lower_bound(entries.begin(), entries.end(), gameId, [](const Entry& e, int id) { return e.gameId < id; });
    return it != entries.end() && it->gameId == gameId ? &*it : nullptr;
}
