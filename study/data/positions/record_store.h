#pragma once
// The "SIF" slot file under every position, statistics, knowledge and package file: a 22-byte
// header ("SIF" padded to 10 bytes, the double 0.0, the int32 slot count n), n slots of 12 bytes
// (offset, capacity, length) at 22 + 12 * i, then the blocks the slots point at.
//
// Reads are positional, so threads never share a file position. Each store has one lock: reads
// take it shared; writes, the free list, Open and Close take it exclusively. A record is replaced
// by writing its new block, then its slot, and only then freeing the old block, so a failure at
// any step leaves the old record readable.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <pthread.h>

class CByteBuffer;

struct RecordSlot {
    std::int32_t offset = -1; // negative: the slot is empty
    std::int32_t capacity = 0;
    std::int32_t length = 0;
};

void ClearRecordSlot(RecordSlot& slot);
int IsRecordSlotEmpty(const RecordSlot& slot);

// A reader-writer lock that lets a waiting writer in before new readers, so that a stream of
// lookups on other threads never starves a write, a Close or an Open. Not re-entrant: code that
// holds it calls only the ...Locked members.
class CStoreLock {
public:
    CStoreLock();
    ~CStoreLock();
    CStoreLock(const CStoreLock&) = delete;
    CStoreLock& operator=(const CStoreLock&) = delete;

    void lock() { pthread_rwlock_wrlock(&rw); }
    void unlock() { pthread_rwlock_unlock(&rw); }
    void lock_shared() { pthread_rwlock_rdlock(&rw); }
    void unlock_shared() { pthread_rwlock_unlock(&rw); }

private:
    pthread_rwlock_t rw;
};

struct RecordStoreHeader {
    char magic[10] = {'S', 'I', 'F'};
    double version = 0.0;
    std::int32_t slotCount = 0; // 0 while the store is closed
};

class CRecordStore {
public:
    static constexpr int kHeaderSize = 22;
    static constexpr int kSlotSize = 12;

    CRecordStore() = default;
    CRecordStore(const CRecordStore&) = delete;
    CRecordStore& operator=(const CRecordStore&) = delete;
    virtual ~CRecordStore();

    // A new file of n empty slots (n below 1 is taken as 1), left open for reading and writing.
    int Create(std::string_view path, int slotCount);
    // Mode 1 reads and writes, any other mode only reads.
    int Open(std::string_view path, int mode);
    int Close();
    // Whether the open file is the file now at `path` (the same file, not only the same name).
    bool IsOpenOn(std::string_view path) const;
    // Under the writer lock: `replace` puts a new file at `path` in place of the store's, then the
    // store opens `path` again in the mode it had. 0 when `replace` fails (the store stays on its
    // file) or when the new file does not open (the store is then closed).
    int ReplaceAndReopen(std::string_view path, const std::function<bool()>& replace);

    int ReadSlot(int id, RecordSlot& slot) const;
    int WriteSlot(int id, const RecordSlot& slot);
    // 0, with the slot and the free list unchanged, when the empty slot cannot be written.
    int DeleteRecord(int id);
    int AllocateBlock(int length, RecordSlot& slot);
    // The buffer receives exactly the block's length bytes.
    int ReadBlock(const RecordSlot& slot, CByteBuffer& buffer) const;
    // Writes slot.length bytes at the block's offset.
    int WriteBlock(const RecordSlot& slot, const void* bytes);

    // Stores serialised bytes under a slot id: new block, block written, slot written, old block
    // freed. On failure 0 and the old record still reads.
    int StoreRecord(int id, const void* bytes, int length, RecordSlot& slot);
    // The block of a slot id; 0 for an empty slot or a block that cannot be read.
    int ReadRecordBytes(int id, CByteBuffer& buffer) const;

    bool IsOpen() const;
    bool IsWritable() const;
    int SlotCount() const;

protected:
    // The ...Locked members expect the caller to hold `lock` (shared for reads, exclusive for
    // writes), so derived classes can run several steps as one operation.
    int ReadSlotLocked(int id, RecordSlot& slot) const;
    int WriteSlotLocked(int id, const RecordSlot& slot);
    int DeleteRecordLocked(int id);
    int AllocateBlockLocked(int length, RecordSlot& slot);
    // True when the block lies behind the slot table, inside the file, and its length fits.
    bool BlockIsSound(const RecordSlot& slot) const;
    // Reads slot.length bytes into a caller's area of at least that size.
    int ReadBlockLocked(const RecordSlot& slot, std::uint8_t* destination) const;
    int ReadBlockLocked(const RecordSlot& slot, std::vector<std::uint8_t>& bytes) const;
    int WriteBlockLocked(const RecordSlot& slot, const void* bytes);
    int StoreRecordLocked(int id, const void* bytes, int length, RecordSlot& slot);
    // Reads `count` slots from `first` on; fewer when the table ends first.
    int ReadSlotsLocked(int first, int count, std::vector<RecordSlot>& slots) const;
    // A block nothing points at any more joins the free list (damaged slots never do).
    void FreeBlockLocked(const RecordSlot& slot);
    int OpenLocked(std::string_view path, int mode);
    void CloseLocked();

    mutable CStoreLock lock;
    // Counts every write, open and close, so what is kept from the file knows when it is stale.
    std::uint64_t changeCount = 0;

private:
    std::int64_t SlotTableEnd() const;

    int fd = -1;
    bool writable = false;
    std::int64_t fileSize = 0;
    RecordStoreHeader header;
    std::vector<RecordSlot> freeList; // blocks freed since the store was opened, oldest first
};
