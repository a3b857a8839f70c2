#pragma once
// What the whole-board and the partial-position libraries share: the position key, the buckets,
// the slot mapping (records in slots 0 .. 999,999, bucket b in slot 1,000,000 + b), the free-id
// search and the lookup under the eight orientations of the board.
//
// A bucket holds every position of one stone count and side to move, and neither changes under a
// symmetry, so a symmetric lookup reads one bucket block, computes the keys of the query in all
// eight orientations and scans the entries once, reading a record only when a key matches.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "study/data/base/bin_stream.h"
#include "study/data/base/board_model.h"
#include "study/data/positions/record_store.h"

// Black stones, then the point indexes of the first, middle (index n / 2 of the n stones of both
// colours) and last stone; the indexes are -1 on an empty board.
struct PositionKey {
    std::int16_t blackCount = 0;
    std::int16_t first = -1;
    std::int16_t middle = -1;
    std::int16_t last = -1;

    friend bool operator==(const PositionKey&, const PositionKey&) = default;
};

PositionKey GetPositionKey(const CBoard& board);
// The key as one number, for ordering keys.
inline std::uint64_t PackedPositionKey(const PositionKey& key)
{
    return std::uint64_t{static_cast<std::uint16_t>(key.blackCount)} << 48 |
           std::uint64_t{static_cast<std::uint16_t>(key.first)} << 32 |
           std::uint64_t{static_cast<std::uint16_t>(key.middle)} << 16 | static_cast<std::uint16_t>(key.last);
}
// A hash of the board's size and points, for telling records apart before they are compared.
std::uint64_t BoardFingerprint(const CBoard& board, std::uint64_t seed);

// 2 * stones + side - 1, at most 724; -1 for a side other than 1 or 2.
int PositionBucketNumber(const CBoard& stones, int side);

struct PositionBucketEntry {
    PositionKey key;
    std::int32_t recordId = -1;
    RecordSlot slot; // where the record's block was when the entry was written
};

class CPositionBucket {
public:
    static constexpr int kHeaderSize = 8;
    static constexpr int kEntrySize = 24;

    void Clear();
    // Room for 20 * (count div 20 + 1) entries: 488 bytes up to 19 entries, 968 up to 39, ...
    int GetBlockSize() const;
    bool Write(CBinWriter& writer) const;
    // A count that the bytes left cannot hold is refused before anything is allocated.
    bool Read(CBinReader& reader);
    // Takes out the first entry of that record id; 1 when one was taken out.
    int RemoveEntry(int recordId);

    std::int32_t number = -1;
    std::vector<PositionBucketEntry> entries;
};

// The key and the slot copy of a stored bucket entry (24 bytes: key, record id, slot).
PositionKey EntryKey(const std::uint8_t* entry);
RecordSlot EntrySlot(const std::uint8_t* entry);

class CPositionStoreBase : public CRecordStore {
public:
    static constexpr int kRecordSlots = 1000000;
    static constexpr int kBucketCount = 724;
    static constexpr int kSlotCount = kRecordSlots + kBucketCount;

    // -1 for an id or bucket number that has no slot.
    static int RecordSlotOf(int id);
    static int BucketSlotOf(int number);

    // 0 for an empty bucket slot or a bucket block that does not hold its entries.
    int ReadBucket(int number, CPositionBucket& bucket) const;
    int WriteBucket(const CPositionBucket& bucket, RecordSlot& slot);
    // The first id from the hint on whose slot is empty; it becomes the hint. -1 when none.
    int FindFreeId();
    // The room lowers the hint to an id it has just deleted, so that the id is used again.
    void SetFreeIdHint(int id);
    int GetFreeIdHint() const;

protected:
    int ReadBucketLocked(int number, CPositionBucket& bucket) const;
    int WriteBucketLocked(const CPositionBucket& bucket, RecordSlot& slot);
    int FindFreeIdLocked();
    // The raw entries of a bucket block: `count` entries of 24 bytes from `entries` on.
    int ReadBucketEntriesLocked(int number, std::vector<std::uint8_t>& block, const std::uint8_t*& entries,
                                int& count) const;

    // The entries of a bucket in key order (bucket order among equal keys), each with its packed
    // key, so that a lookup finds its candidates without a scan. The fingerprint of an entry's
    // record is kept once the record has been read (0 until then), so that a record that is not
    // the query is not read again.
    struct SortedEntry {
        std::uint64_t key;
        RecordSlot slot;
    };
    struct SortedBucket {
        std::vector<SortedEntry> entries;
        std::unique_ptr<std::atomic<std::uint64_t>[]> prints;
    };
    // Buckets of this many entries or more are sorted once and kept until the file changes;
    // smaller ones are scanned.
    static constexpr int kSortedBucketMinimum = 64;
    // Under the shared lock. Null for a bucket that is missing, unreadable or small.
    std::shared_ptr<const SortedBucket> SortedBucketLocked(int number) const;

private:
    int freeIdHint = 0;
    mutable std::mutex sortedLock; // lookups share the store's lock, so the kept buckets have their own
    mutable std::vector<std::shared_ptr<const SortedBucket>> sortedBuckets;
    mutable std::uint64_t sortedAtChange = 0;
};

// The operations common to both libraries over a record type that offers BucketNumber,
// GetPositionKey, GetDiskSize, Write, Read, SameAs, Assign, Clear, TransformInto (one orientation
// of all its layers), Fingerprint (equal for records that are the same) and the fields side and id.
template <class Record>
class CPositionStoreOf : public CPositionStoreBase {
public:
    // Clears the record, then reads it from the id's slot.
    int ReadRecord(int id, Record& record) const;
    // Reads through a slot copy as held in a bucket entry, without the slot table.
    int ReadRecordAt(const RecordSlot& slot, Record& record) const;
    // Stores the record under its own id; the old record stays when this fails.
    int WriteRecord(const Record& record, RecordSlot& slot);
    // On a hit the query becomes the stored record (board, side, id).
    int FindExact(Record& query) const;
    // On a hit the query keeps its board and takes the stored side and id; transform is the type
    // (-1 identity, 0..6) that maps the query onto the stored board, the first in that order.
    int FindWithSymmetry(Record& query, int& transform) const;
    // Gives the record a free id and adds it to its bucket. A position already stored gets a
    // second id. 0, with nothing changed, when a write fails.
    int InsertRecord(Record& record);
    // 1 also when the id holds no record; 0 when a write fails.
    int DeleteRecord(int id);

protected:
    int ReadRecordLocked(int id, Record& record) const;
    int ReadRecordAtLocked(const RecordSlot& slot, Record& record) const;
    int WriteRecordLocked(const Record& record, RecordSlot& slot);

private:
    // Index into variants of the first one found in the bucket (the lowest index wins, then the
    // first entry in bucket order), with the stored record in `found`; -1 when none is there.
    int SearchBucketLocked(int number, const Record* const* variants, int count, Record& found) const;
};

template <class Record>
int CPositionStoreOf<Record>::ReadRecord(int id, Record& record) const
{
    std::shared_lock guard(lock);
    return ReadRecordLocked(id, record);
}

template <class Record>
int CPositionStoreOf<Record>::ReadRecordLocked(int id, Record& record) const
{
    record.Clear();
    RecordSlot slot;
    const int slotId = RecordSlotOf(id);
    if (slotId < 0 || !ReadSlotLocked(slotId, slot) || IsRecordSlotEmpty(slot))
        return 0;
    return ReadRecordAtLocked(slot, record);
}

template <class Record>
int CPositionStoreOf<Record>::ReadRecordAt(const RecordSlot& slot, Record& record) const
{
    std::shared_lock guard(lock);
    return ReadRecordAtLocked(slot, record);
}

template <class Record>
int CPositionStoreOf<Record>::ReadRecordAtLocked(const RecordSlot& slot, Record& record) const
{
    thread_local std::vector<std::uint8_t> bytes;
    if (!ReadBlockLocked(slot, bytes))
        return 0;
    CMemReader reader;
    reader.Attach(bytes.data(), static_cast<int>(bytes.size()));
    return record.Read(reader) ? 1 : 0;
}

template <class Record>
int CPositionStoreOf<Record>::WriteRecord(const Record& record, RecordSlot& slot)
{
    std::unique_lock guard(lock);
    return WriteRecordLocked(record, slot);
}

template <class Record>
int CPositionStoreOf<Record>::WriteRecordLocked(const Record& record, RecordSlot& slot)
{
    ClearRecordSlot(slot);
    const int slotId = RecordSlotOf(record.id);
    const int size = record.GetDiskSize();
    if (slotId < 0 || size <= 0)
        return 0;
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0);
    CMemWriter writer;
    writer.Attach(bytes.data(), size);
    if (!record.Write(writer))
        return 0;
    return StoreRecordLocked(slotId, bytes.data(), size, slot);
}

template <class Record>
int CPositionStoreOf<Record>::SearchBucketLocked(int number, const Record* const* variants, int count,
                                                 Record& found) const
{
    if (count <= 0 || count > 8)
        return -1;
    std::uint64_t keys[8] = {};
    for (int j = 0; j < count; ++j)
        if (variants[j])
            keys[j] = PackedPositionKey(variants[j]->GetPositionKey());
    Record candidate;
    // The lowest variant found wins, and for it the first entry in bucket order.
    if (const auto sorted = SortedBucketLocked(number)) {
        const auto& entries = sorted->entries;
        for (int j = 0; j < count; ++j) {
            if (!variants[j])
                continue;
            auto it = std::lower_bound(entries.begin(), entries.end(), keys[j],
                                       [](const SortedEntry& e, std::uint64_t key) { return e.key < key; });
            const std::uint64_t print = variants[j]->Fingerprint() | 1;
            for (; it != entries.end() && it->key == keys[j]; ++it) {
                auto& known = sorted->prints[static_cast<std::size_t>(it - entries.begin())];
                const std::uint64_t seen = known.load(std::memory_order_relaxed);
                if ((seen != 0 && seen != print) || !ReadRecordAtLocked(it->slot, candidate))
                    continue;
                known.store(candidate.Fingerprint() | 1, std::memory_order_relaxed);
                if (candidate.SameAs(*variants[j])) {
                    found.Assign(candidate);
                    return j;
                }
            }
        }
        return -1;
    }

    thread_local std::vector<std::uint8_t> block;
    const std::uint8_t* entries = nullptr;
    int entryCount = 0;
    if (!ReadBucketEntriesLocked(number, block, entries, entryCount))
        return -1;
    int best = count;
    for (int e = 0; e < entryCount && best > 0; ++e) {
        const std::uint8_t* entry = entries + std::size_t{CPositionBucket::kEntrySize} * e;
        const std::uint64_t key = PackedPositionKey(EntryKey(entry));
        bool loaded = false;
        for (int j = 0; j < best; ++j) {
            if (!variants[j] || keys[j] != key)
                continue;
            if (!loaded) {
                if (!ReadRecordAtLocked(EntrySlot(entry), candidate))
                    break; // an unreadable record is skipped
                loaded = true;
            }
            if (candidate.SameAs(*variants[j])) {
                found.Assign(candidate);
                best = j;
                break;
            }
        }
    }
    return best < count ? best : -1;
}

template <class Record>
int CPositionStoreOf<Record>::FindExact(Record& query) const
{
    const int number = query.BucketNumber();
    if (number < 0)
        return 0;
    const Record* variants[1] = {&query};
    Record found;
    std::shared_lock guard(lock);
    if (SearchBucketLocked(number, variants, 1, found) < 0)
        return 0;
    query.Assign(found);
    return 1;
}

template <class Record>
int CPositionStoreOf<Record>::FindWithSymmetry(Record& query, int& transform) const
{
    transform = -1;
    const int number = query.BucketNumber();
    if (number < 0)
        return 0;
    Record turned[7];
    const Record* variants[8] = {&query};
    for (int type = 0; type < 7; ++type)
        variants[1 + type] = query.TransformInto(type, turned[type]) ? &turned[type] : nullptr;
    Record found;
    int index;
    {
        std::shared_lock guard(lock);
        index = SearchBucketLocked(number, variants, 8, found);
    }
    if (index < 0)
        return 0;
    query.side = found.side;
    query.id = found.id;
    transform = index - 1;
    return 1;
}

template <class Record>
int CPositionStoreOf<Record>::InsertRecord(Record& record)
{
    const int number = record.BucketNumber();
    if (number < 0)
        return 0;
    std::unique_lock guard(lock);
    const int id = FindFreeIdLocked();
    if (id < 0)
        return 0;
    CPositionBucket bucket;
    RecordSlot bucketSlot;
    if (!ReadSlotLocked(BucketSlotOf(number), bucketSlot))
        return 0;
    // A bucket that is there but does not read is left alone rather than replaced.
    if (IsRecordSlotEmpty(bucketSlot))
        bucket.number = number;
    else if (!ReadBucketLocked(number, bucket))
        return 0;

    record.id = id;
    RecordSlot slot;
    if (!WriteRecordLocked(record, slot)) {
        record.id = -1;
        return 0;
    }
    bucket.entries.push_back({record.GetPositionKey(), id, slot});
    RecordSlot written;
    if (!WriteBucketLocked(bucket, written)) {
        DeleteRecordLocked(RecordSlotOf(id));
        record.id = -1;
        return 0;
    }
    return 1;
}

template <class Record>
int CPositionStoreOf<Record>::DeleteRecord(int id)
{
    std::unique_lock guard(lock);
    Record record;
    if (!ReadRecordLocked(id, record))
        return 1;
    // The bucket lets go of the entry before the record's block is freed, so no entry ever points
    // at a block that another record may take.
    const int number = record.BucketNumber();
    CPositionBucket bucket;
    if (number >= 0 && ReadBucketLocked(number, bucket) && bucket.RemoveEntry(id)) {
        RecordSlot written;
        if (!bucket.entries.empty() ? !WriteBucketLocked(bucket, written) : !DeleteRecordLocked(BucketSlotOf(number)))
            return 0;
    }
    return DeleteRecordLocked(RecordSlotOf(id));
}
