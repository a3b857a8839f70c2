/*
 * Reads and writes the moves played from a library position, each with the games and nodes that
 * played it, in a fixed block layout. It counts wins and losses for those games through a game row
 * table and keeps each block in a record store slot per position id. CPositionStat owns its
 * CNextMoveStat entries: its Read and Write handle the record header and hand each move to the
 * move's own Read or Write. Every count is checked against the bytes the reader has left before
 * any vector is sized, and a failed read leaves the record cleared. CPositionStatStore moves whole
 * blocks: GetDiskSize sizes the buffer, Write fills it, and the store gets exactly that many
 * bytes.
 */
#include "study/data/positions/position_stat_store.h"

#include <algorithm>
#include <bit>
#include <climits>

#include "study/data/base/bin_stream.h"
#include "study/data/record/gofile_row.h"

namespace {

// Fills `refs` with `count` 9-byte references. The caller has already bounded `count` by the bytes
// left, so the resize never exceeds what the stream could hold. On little-endian hosts the packed
// array has the stored layout, so one bulk read fills it; elsewhere each field goes through the
// reader's own integer reads. On a failed read `refs` keeps whatever was taken, and the caller
// clears it.
bool ReadRefs(CBinReader& reader, std::vector<GameRef>& refs, int count)
{
    refs.resize(static_cast<std::size_t>(count));
    if constexpr (std::endian::native == std::endian::little) {
        return reader.Read(count * static_cast<int>(sizeof(GameRef)), refs.data());
    } else {
        // Packed fields are written by copy: a reference to one may be misaligned.
        for (GameRef& ref : refs) {
            std::int32_t gameId = 0;
            std::int32_t nodeId = 0;
            std::uint8_t flag = 0;
            if (!reader.ReadInt(gameId) || !reader.ReadInt(nodeId) || !reader.ReadByte(flag))
                return false;
            ref.gameId = gameId;
            ref.nodeId = nodeId;
            ref.flag = flag;
        }
        return true;
    }
}

} // namespace

// Clear comes first and `move` is set last, so every failed path leaves point -1 and no
// references. A reader that cannot report what is left (a negative BytesLeft) makes the read fail.
bool CNextMoveStat::Read(CBinReader& reader)
{
    Clear();
    std::int16_t point = -1;
    std::int32_t count = 0;
    if (!reader.ReadShort(point) || !reader.ReadInt(count) || count < 0)
        return false;
    // Known sizes only: a stream that cannot tell what is left is not trusted with a count.
    const std::int64_t left = reader.BytesLeft();
    // Dividing instead of multiplying keeps the check free of overflow. With 20 bytes left at most
    // 2 references (18 bytes) pass, so a count of 3 is refused before anything is allocated.
    if (left < 0 || count > left / static_cast<std::int64_t>(sizeof(GameRef))) {
        return false;
    }
    // A count of 0 reads nothing and leaves `games` empty.
    if (count > 0 && !ReadRefs(reader, games, count)) {
        Clear();
        return false;
    }
    move = point;
    return true;
}

bool CNextMoveStat::Write(CBinWriter& writer) const
{
    // Keeps the written int32 count and GetDiskSize's 9-bytes-per-reference arithmetic inside int.
    if (games.size() > static_cast<std::size_t>(INT_MAX / sizeof(GameRef)))
        return false;
    if (!writer.WriteShort(move) || !writer.WriteInt(static_cast<std::int32_t>(games.size())))
        return false;
    // Each reference is written as 4 + 4 + 1 bytes, the same 9 bytes that ReadRefs copies in one
    // piece on little-endian hosts.
    for (const GameRef& ref : games) {
        if (!writer.WriteInt(ref.gameId) || !writer.WriteInt(ref.nodeId) || !writer.WriteByte(ref.flag))
            return false;
    }
    return true;
}

// 6 bytes of point and count plus 9 per reference, so 25 references give 6 + 225 = 231. Returns -1
// when the sum passes INT_MAX.
int CNextMoveStat::GetDiskSize() const
{
    const std::int64_t size = kHeaderSize + static_cast<std::int64_t>(games.size()) * sizeof(GameRef);
    return size > INT_MAX ? -1 : static_cast<int>(size);
}

void CNextMoveStat::Clear()
{
    move = -1;
    games.clear();
}

bool CNextMoveStat::Assign(const CNextMoveStat& other)
{
    move = other.move;
    games = other.games;
    return true;
}

// Always returns 1 and overwrites all three outputs. Each reference is looked up by its game
// number. While the references ascend and the rows form a table, the search gallops forward from
// the previous hit instead of starting over; any other reference falls back to GetAt.
int CNextMoveStat::CountResults(const CGoFileRowList& rows, int side, int& total, int& wins, int& losses) const
{
    total = static_cast<int>(games.size());
    wins = 0;
    losses = 0;
    // A missing row or a result of 0 or below counts toward neither; any positive result other
    // than `side` is a loss.
    auto count = [&](const CGoFileRow* row) {
        if (row == nullptr || row->ResultType <= 0)
            return;
        if (row->ResultType == side)
            ++wins;
        else
            ++losses;
    };
    // References usually come in ascending game order (the builder writes them so): then the
    // row table is walked forward from the last row found, galloping over the games between.
    const auto& table = rows.Rows();
    std::size_t cursor = 0;
    std::int32_t previous = INT32_MIN;
    for (const GameRef& ref : games) {
        // A copy: the packed field may be misaligned, and lower_bound takes its value by reference.
        const std::int32_t gameId = ref.gameId;
        // Numbers that fall below the previous one, are negative or are too large, and row lists
        // that are not a table, go through GetAt. Such references do not move `previous` or
        // `cursor`, so the ascending run resumes after them.
        if (!rows.IsTable() || gameId < previous || gameId < 0 || gameId >= rows.GetSize()) {
            count(rows.GetAt(gameId));
            continue;
        }
        previous = gameId;
        std::size_t step = 1;
        std::size_t low = cursor;
        std::size_t high = cursor;
        // Doubling steps bracket the row. From cursor 0, a row at index 5 is bracketed as high
        // goes 1, 3, 7 with low ending at 4, so lower_bound searches only indices 4 to 7. `low` is
        // always one past the last row known to have a smaller ID.
        while (high < table.size() && table[high]->ID < gameId) {
            low = high + 1;
            high = std::min(table.size(), high + step);
            step *= 2;
        }
        // lower_bound relies on the rows being in ascending ID order within the bracket. The end
        // is high + 1 so that row `high`, the first not known to be smaller, is included.
        const auto found =
            std::lower_bound(table.begin() + static_cast<std::ptrdiff_t>(low),
                             table.begin() + static_cast<std::ptrdiff_t>(std::min(high + 1, table.size())), gameId,
                             [](const auto& row, int id) { return row->ID < id; });
        // The next ascending reference starts from here; every row before this point has a smaller
        // ID.
        cursor = static_cast<std::size_t>(found - table.begin());
        // A row with a larger ID at the bound means this game has no row, so it counts as neither.
        count(found != table.end() && (*found)->ID == gameId ? found->get() : nullptr);
    }
    return 1;
}

// Linear scan that returns on the first reference matching both numbers.
int CNextMoveStat::HasGameRef(int gameId, int nodeId) const
{
    for (const GameRef& ref : games) {
        if (ref.gameId == gameId && ref.nodeId == nodeId)
            return 1;
    }
    return 0;
}

// Strict ordering for sorting: more references first, then the larger point. Equal pairs compare
// false both ways.
bool CompareNextMoves(const CNextMoveStat& a, const CNextMoveStat& b)
{
    if (a.games.size() != b.games.size())
        return a.games.size() > b.games.size();
    return a.move > b.move;
}

void FreeNextMoveStats(std::vector<std::unique_ptr<CNextMoveStat>>& moves)
{
    moves.clear();
}

// The id is set only once every move has been read. Each move needs at least its 6-byte header, so
// a move count above bytes left / 6 is refused before the reserve; with 12 bytes left at most 2
// moves pass. A failing move clears the whole record.
bool CPositionStat::Read(CBinReader& reader)
{
    Clear();
    std::int32_t readId = -1;
    std::int32_t count = 0;
    if (!reader.ReadInt(readId) || !reader.ReadInt(count) || count < 0)
        return false;
    const std::int64_t left = reader.BytesLeft();
    if (left < 0 || count > left / CNextMoveStat::kHeaderSize)
        return false;
    moves.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto move = std::make_unique<CNextMoveStat>();
        if (!move->Read(reader)) {
            Clear();
            return false;
        }
        moves.push_back(std::move(move));
    }
    id = readId;
    return true;
}

// Stops at the first failed write; any bytes already written stay in the writer.
bool CPositionStat::Write(CBinWriter& writer) const
{
    if (moves.size() > static_cast<std::size_t>(INT_MAX) || !writer.WriteInt(id) ||
        !writer.WriteInt(static_cast<std::int32_t>(moves.size())))
        return false;
    for (const auto& move : moves) {
        if (!move->Write(writer))
            return false;
    }
    return true;
}

// 8 bytes of id and move count plus each move's size. The test record with 25 and 3 references
// gives 8 + 231 + 33 = 272. If any move is too large to size, the whole result is -1.
std::int64_t CPositionStat::GetDiskSize() const
{
    std::int64_t size = 8;
    for (const auto& move : moves) {
        const int part = move->GetDiskSize();
        if (part < 0)
            return -1;
        size += part;
    }
    return size > INT_MAX ? -1 : size;
}

void CPositionStat::Clear()
{
    id = -1;
    FreeNextMoveStats(moves);
}

// The totals are zeroed first, so values the caller left in them never carry over. Each move's
// total is its reference count.
int CPositionStat::CountResults(const CGoFileRowList& rows, int side, int& total, int& wins, int& losses) const
{
    total = wins = losses = 0;
    for (const auto& move : moves) {
        int t = 0, w = 0, l = 0;
        move->CountResults(rows, side, t, w, l);
        total += t;
        wins += w;
        losses += l;
    }
    return 1;
}

// stable_sort keeps moves with the same count and point in their stored order.
void CPositionStat::SortMoves()
{
    if (moves.size() < 2)
        return;
    std::stable_sort(moves.begin(), moves.end(), [](const auto& a, const auto& b) { return CompareNextMoves(*a, *b); });
}

// The sum is taken in 64 bits and clamped to INT_MAX rather than wrapping.
int CPositionStat::TotalGames() const
{
    std::int64_t total = 0;
    for (const auto& move : moves)
        total += static_cast<std::int64_t>(move->games.size());
    return static_cast<int>(std::min<std::int64_t>(total, INT_MAX));
}

namespace {

// The reader only views `bytes`, which outlives it here. Returns 1 on a full parse and 0
// otherwise.
int ReadStatFrom(const CByteBuffer& bytes, CPositionStat& stat)
{
    CMemReader reader;
    reader.Attach(bytes.data, bytes.length);
    return stat.Read(reader) ? 1 : 0;
}

} // namespace

CPositionStatStore::~CPositionStatStore() = default;

// Clears first, so every 0 leaves an empty record. Ids outside 0..kSlotCount - 1 are refused
// without touching the store.
int CPositionStatStore::ReadStat(int id, CPositionStat& stat) const
{
    stat.Clear();
    if (id < 0 || id >= kSlotCount)
        return 0;
    CByteBuffer bytes;
    if (!ReadRecordBytes(id, bytes))
        return 0;
    return ReadStatFrom(bytes, stat);
}

// An empty slot gives 0 without a block read.
int CPositionStatStore::ReadStatAt(const RecordSlot& slot, CPositionStat& stat) const
{
    stat.Clear();
    CByteBuffer bytes;
    if (IsRecordSlotEmpty(slot) || !ReadBlock(slot, bytes))
        return 0;
    return ReadStatFrom(bytes, stat);
}

// The slot is cleared up front, so a failed call reports no location. The id and a positive size
// are checked before the buffer is made. GetDiskSize keeps the size within int, so the casts below
// hold, and StoreRecord files the block under the record's own id.
int CPositionStatStore::WriteStat(const CPositionStat& stat, RecordSlot& slot)
{
    ClearRecordSlot(slot);
    const std::int64_t size = stat.GetDiskSize();
    if (stat.id < 0 || stat.id >= kSlotCount || size <= 0)
        return 0;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    CMemWriter writer;
    writer.Attach(bytes.data(), static_cast<int>(size));
    if (!stat.Write(writer))
        return 0;
    return StoreRecord(stat.id, bytes.data(), static_cast<int>(size), slot);
}
