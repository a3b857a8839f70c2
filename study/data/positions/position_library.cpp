/*
 * Computes the lookup key, fingerprint and bucket number of a board, encodes and decodes bucket
 * blocks, and carries out the store's bucket reads and writes and its free-id search. A bucket
 * block is an 8-byte header (number, count) followed by 24-byte entries, and the entries' byte
 * offsets are shared by Write, Read, EntryKey and EntrySlot. Each public method takes the store's
 * shared or unique lock and hands over to a *Locked variant, which expects the caller to hold that
 * lock already. Sorted copies of large buckets are cached under their own mutex and dropped
 * whenever changeCount has moved since they were built.
 */
#include "study/data/positions/position_library.h"

#include <algorithm>
#include <cstring>

// Uses two passes. The first finds the first and last stone and counts all stones and the black
// ones. The second walks from the first stone to the stone at 0-based index stones / 2. Example:
// stones at 3, 10 and 40 give stones = 3, and the middle is 10. Point values other than 1 and 2
// count as empty.
PositionKey GetPositionKey(const CBoard& board)
{
    PositionKey key;
    int stones = 0;
    int black = 0;
    const int count = static_cast<int>(board.points.size());
    for (int pos = 0; pos < count; ++pos) {
        const std::uint8_t value = board.points[static_cast<std::size_t>(pos)];
        if (value == 1 || value == 2) {
            if (stones == 0)
                key.first = static_cast<std::int16_t>(pos);
            key.last = static_cast<std::int16_t>(pos);
            ++stones;
            black += value == 1;
        }
    }
    key.blackCount = static_cast<std::int16_t>(black);
    // An empty board keeps first, middle and last at -1, with blackCount 0.
    if (stones == 0)
        return key;
    for (int pos = key.first, seen = 0; pos < count; ++pos) {
        const std::uint8_t value = board.points[static_cast<std::size_t>(pos)];
        // The post-increment compares before counting, so with 4 stones the match is at seen == 2,
        // the third stone.
        if ((value == 1 || value == 2) && seen++ == stones / 2) {
            key.middle = static_cast<std::int16_t>(pos);
            break;
        }
    }
    return key;
}

// Seeds with the board size, so equal point bytes on boards of different sizes hash apart. It then
// folds the points eight bytes at a time and the leftover bytes one at a time.
std::uint64_t BoardFingerprint(const CBoard& board, std::uint64_t seed)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t hash = seed ^ (std::uint64_t{static_cast<std::uint16_t>(board.width)} << 16 |
                                 static_cast<std::uint16_t>(board.height));
    const std::uint8_t* bytes = board.points.data();
    std::size_t left = board.points.size();
    for (; left >= 8; left -= 8, bytes += 8) {
        std::uint64_t word;
        // memcpy loads the word without needing `bytes` to be 8-byte aligned, in the host's byte
        // order.
        std::memcpy(&word, bytes, 8);
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    for (; left > 0; --left, ++bytes)
        hash = (hash ^ *bytes) * kMultiplier;
    // Folds the high half into the low half so the low bits depend on every bit.
    return hash ^ (hash >> 32);
}

int PositionBucketNumber(const CBoard& stones, int side)
{
    if (side != 1 && side != 2)
        return -1;
    const auto count = std::count_if(stones.points.begin(), stones.points.end(),
                                     [](std::uint8_t value) { return value == 1 || value == 2; });
    // The count is widened before doubling. Example: 10 stones with side 2 give 2 * 10 + 2 - 1 =
    // 21, and with side 1 they give 20.
    return static_cast<int>(std::min<std::int64_t>(2 * static_cast<std::int64_t>(count) + side - 1, 724));
}

void CPositionBucket::Clear()
{
    number = -1;
    entries.clear();
}

// 488 is the 8-byte header plus 20 entries of 24 bytes, and each further 20 entries add 480.
// Example: 25 entries give 480 * 1 + 488 = 968 bytes, room for 40 entries. The size changes only
// when the count crosses a multiple of 20.
int CPositionBucket::GetBlockSize() const
{
    return 480 * static_cast<int>(entries.size() / 20) + 488;
}

// Each entry is four shorts, then four ints (record id, offset, capacity, length), which makes 24
// bytes. EntryKey reads the key at offset 0 and EntrySlot reads the slot at offset 12. Writing
// stops at the first failed write.
bool CPositionBucket::Write(CBinWriter& writer) const
{
    if (!writer.WriteInt(number) || !writer.WriteInt(static_cast<std::int32_t>(entries.size())))
        return false;
    for (const auto& entry : entries) {
        if (!writer.WriteShort(entry.key.blackCount) || !writer.WriteShort(entry.key.first) ||
            !writer.WriteShort(entry.key.middle) || !writer.WriteShort(entry.key.last) ||
            !writer.WriteInt(entry.recordId) || !writer.WriteInt(entry.slot.offset) ||
            !writer.WriteInt(entry.slot.capacity) || !writer.WriteInt(entry.slot.length))
            return false;
    }
    return true;
}

bool CPositionBucket::Read(CBinReader& reader)
{
    // After a failure the bucket stays cleared (number -1, no entries). number and entries are set
    // only once every entry has been read.
    Clear();
    std::int32_t readNumber = -1;
    std::int32_t count = 0;
    if (!reader.ReadInt(readNumber) || !reader.ReadInt(count) || count < 0)
        return false;
    const std::int64_t left = reader.BytesLeft();
    // A negative BytesLeft means the reader cannot tell. In that case the count is not checked and
    // nothing is reserved, so memory grows only with the entries actually read. Example: a count
    // of 1000 against 2400 bytes left needs 24,000 bytes and is refused.
    if (left >= 0 && std::int64_t{count} * kEntrySize > left)
        return false;
    std::vector<PositionBucketEntry> read;
    if (left >= 0)
        read.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        PositionBucketEntry entry;
        if (!reader.ReadShort(entry.key.blackCount) || !reader.ReadShort(entry.key.first) ||
            !reader.ReadShort(entry.key.middle) || !reader.ReadShort(entry.key.last) ||
            !reader.ReadInt(entry.recordId) || !reader.ReadInt(entry.slot.offset) ||
            !reader.ReadInt(entry.slot.capacity) || !reader.ReadInt(entry.slot.length))
            return false;
        read.push_back(entry);
    }
    number = readNumber;
    entries = std::move(read);
    return true;
}

int CPositionBucket::RemoveEntry(int recordId)
{
    const auto it = std::find_if(entries.begin(), entries.end(),
                                 [recordId](const PositionBucketEntry& entry) { return entry.recordId == recordId; });
    if (it == entries.end())
        return 0;
    // erase keeps the remaining entries in their order.
    entries.erase(it);
    return 1;
}

int CPositionStoreBase::RecordSlotOf(int id)
{
    return id >= 0 && id < kRecordSlots ? id : -1;
}

int CPositionStoreBase::BucketSlotOf(int number)
{
    // Bucket 21, for example, goes to slot 1,000,021.
    return number >= 0 && number < kBucketCount ? kRecordSlots + number : -1;
}

int CPositionStoreBase::ReadBucket(int number, CPositionBucket& bucket) const
{
    std::shared_lock guard(lock);
    return ReadBucketLocked(number, bucket);
}

// Checks the header without decoding the entries. `entries` points into `block`, so it is valid
// only while `block` is unchanged. The number in the header is not compared with `number`.
int CPositionStoreBase::ReadBucketEntriesLocked(int number, std::vector<std::uint8_t>& block,
                                                const std::uint8_t*& entries, int& count) const
{
    entries = nullptr;
    count = 0;
    RecordSlot slot;
    const int slotId = BucketSlotOf(number);
    if (slotId < 0 || !ReadSlotLocked(slotId, slot) || IsRecordSlotEmpty(slot) || !ReadBlockLocked(slot, block))
        return 0;
    if (block.size() < CPositionBucket::kHeaderSize)
        return 0;
    CMemReader reader;
    reader.Attach(block.data(), static_cast<int>(block.size()));
    std::int32_t readNumber = 0;
    std::int32_t readCount = 0;
    // The ReadInt results are not checked because the size test above guarantees the 8 header
    // bytes.
    reader.ReadInt(readNumber);
    reader.ReadInt(readCount);
    // The product is taken in 64 bits. Example: a 488-byte block holds at most (488 - 8) / 24 = 20
    // entries.
    if (readCount < 0 || std::int64_t{readCount} * CPositionBucket::kEntrySize >
                             std::int64_t(block.size()) - CPositionBucket::kHeaderSize)
        return 0;
    entries = block.data() + CPositionBucket::kHeaderSize;
    count = readCount;
    return 1;
}

PositionKey EntryKey(const std::uint8_t* entry)
{
    CMemReader reader;
    reader.Attach(entry, 8);
    PositionKey key;
    reader.ReadShort(key.blackCount);
    reader.ReadShort(key.first);
    reader.ReadShort(key.middle);
    reader.ReadShort(key.last);
    return key;
}

RecordSlot EntrySlot(const std::uint8_t* entry)
{
    CMemReader reader;
    reader.Attach(entry + 12, 12);
    RecordSlot slot;
    reader.ReadInt(slot.offset);
    reader.ReadInt(slot.capacity);
    reader.ReadInt(slot.length);
    return slot;
}

// The cache is checked under sortedLock, but the bucket is built outside it, so other lookups are
// not held up meanwhile. Two threads may build the same bucket at once; the later store wins, and
// both copies are equal. Buckets below kSortedBucketMinimum are never cached, so they return null
// on every call.
std::shared_ptr<const CPositionStoreBase::SortedBucket> CPositionStoreBase::SortedBucketLocked(int number) const
{
    if (number < 0 || number >= kBucketCount)
        return nullptr;
    {
        std::lock_guard guard(sortedLock);
        // The empty() test covers the first call, when sortedAtChange and changeCount can both
        // still be 0.
        if (sortedAtChange != changeCount || sortedBuckets.empty()) {
            sortedBuckets.assign(kBucketCount, nullptr);
            sortedAtChange = changeCount;
        }
        if (const auto& kept = sortedBuckets[static_cast<std::size_t>(number)])
            return kept;
    }
    // The buffer is reused per thread between calls. `entries` points into it only until this
    // function returns.
    thread_local std::vector<std::uint8_t> block;
    const std::uint8_t* entries = nullptr;
    int count = 0;
    if (!ReadBucketEntriesLocked(number, block, entries, count) || count < kSortedBucketMinimum)
        return nullptr;
    auto sorted = std::make_shared<SortedBucket>();
    sorted->entries.resize(static_cast<std::size_t>(count));
    for (int e = 0; e < count; ++e) {
        const std::uint8_t* entry = entries + std::size_t{CPositionBucket::kEntrySize} * e;
        sorted->entries[static_cast<std::size_t>(e)] = {PackedPositionKey(EntryKey(entry)), EntrySlot(entry)};
    }
    // stable_sort keeps bucket order among equal keys, which lets a lookup return the first
    // matching entry in bucket order. A -1 index packs as 0xFFFF, so it sorts after every real
    // index.
    std::stable_sort(sorted->entries.begin(), sorted->entries.end(),
                     [](const SortedEntry& a, const SortedEntry& b) { return a.key < b.key; });
    // The array form of make_unique value-initialises, so every print starts at 0, meaning not
    // read yet.
    sorted->prints = std::make_unique<std::atomic<std::uint64_t>[]>(static_cast<std::size_t>(count));
    std::lock_guard guard(sortedLock);
    // The store cannot have changed meanwhile: the caller holds its lock.
    sortedBuckets[static_cast<std::size_t>(number)] = sorted;
    return sorted;
}

// Validates through ReadBucketEntriesLocked, then decodes the same block with
// CPositionBucket::Read. Any zero padding after the counted entries is ignored.
int CPositionStoreBase::ReadBucketLocked(int number, CPositionBucket& bucket) const
{
    bucket.Clear();
    std::vector<std::uint8_t> block;
    const std::uint8_t* entries = nullptr;
    int count = 0;
    if (!ReadBucketEntriesLocked(number, block, entries, count))
        return 0;
    CMemReader reader;
    reader.Attach(block.data(), static_cast<int>(block.size()));
    return bucket.Read(reader) ? 1 : 0;
}

int CPositionStoreBase::WriteBucket(const CPositionBucket& bucket, RecordSlot& slot)
{
    std::unique_lock guard(lock);
    return WriteBucketLocked(bucket, slot);
}

int CPositionStoreBase::WriteBucketLocked(const CPositionBucket& bucket, RecordSlot& slot)
{
    // The slot is cleared first, so a caller sees an empty slot on any failure.
    ClearRecordSlot(slot);
    const int slotId = BucketSlotOf(bucket.number);
    // The cap keeps the int block size small. Example: 4,000,000 entries give 480 * 200,000 + 488
    // = 96,000,488 bytes.
    if (slotId < 0 || bucket.entries.size() > static_cast<std::size_t>(kRecordSlots) * 4)
        return 0;
    const int size = bucket.GetBlockSize();
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0); // the padding stays zero
    CMemWriter writer;
    writer.Attach(bytes.data(), size);
    if (!bucket.Write(writer))
        return 0;
    return StoreRecordLocked(slotId, bytes.data(), size, slot);
}

int CPositionStoreBase::FindFreeId()
{
    std::unique_lock guard(lock);
    return FindFreeIdLocked();
}

// Ids below the hint are never examined, so an id freed below the hint comes back only after
// SetFreeIdHint lowers the hint. The found id stays the hint; once InsertRecord fills it, the next
// search starts there and moves on.
int CPositionStoreBase::FindFreeIdLocked()
{
    constexpr int kChunk = 16384;
    const int start = std::max(freeIdHint, 0);
    if (start >= kRecordSlots)
        return -1;
    std::vector<RecordSlot> slots;
    for (int first = start; first < kRecordSlots;) {
        // The last chunk is cut short at kRecordSlots, so bucket slots are never scanned.
        const int read = ReadSlotsLocked(first, std::min(kChunk, kRecordSlots - first), slots);
        // A failed or empty read ends the search with -1 instead of looping.
        if (read <= 0)
            return -1;
        for (int i = 0; i < read; ++i) {
            if (IsRecordSlotEmpty(slots[static_cast<std::size_t>(i)])) {
                freeIdHint = first + i;
                return freeIdHint;
            }
        }
        first += read;
    }
    return -1;
}

void CPositionStoreBase::SetFreeIdHint(int id)
{
    std::unique_lock guard(lock);
    freeIdHint = id;
}

int CPositionStoreBase::GetFreeIdHint() const
{
    std::shared_lock guard(lock);
    return freeIdHint;
}
