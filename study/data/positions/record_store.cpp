/*
 * Keeps variable-length records in one file laid out as a header, a fixed table of slots, then
 * data blocks that the slots point to. Each slot is three little-endian int32s (offset, capacity,
 * length), and a slot with a negative offset is empty. Public methods take the store's lock,
 * shared for reads and exclusive for changes, and then call the matching Locked helpers, which
 * expect that lock to be held already. A record is stored by writing its bytes into a block and
 * only then pointing its slot at that block. Blocks released by deletes and rewrites go into an
 * in-memory free list, which allocation tries before growing the file.
 */
#include "study/data/positions/record_store.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "study/data/base/bin_stream.h"

namespace {

constexpr char kMagic[] = "SIF";
// Slots per buffered transfer of the slot table: about 1 MB.
constexpr int kSlotsPerChunk = 87381;

// Decodes little-endian whatever the host byte order, so files can move between machines.
std::int32_t LoadInt32(const std::uint8_t* bytes)
{
    const std::uint32_t value = std::uint32_t{bytes[0]} | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16 |
                                std::uint32_t{bytes[3]} << 24;
    return static_cast<std::int32_t>(value);
}

void StoreInt32(std::uint8_t* bytes, std::int32_t signedValue)
{
    const auto value = static_cast<std::uint32_t>(signedValue);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

RecordSlot LoadSlot(const std::uint8_t* bytes)
{
    return {LoadInt32(bytes), LoadInt32(bytes + 4), LoadInt32(bytes + 8)};
}

void StoreSlot(std::uint8_t* bytes, const RecordSlot& slot)
{
    StoreInt32(bytes, slot.offset);
    StoreInt32(bytes + 4, slot.capacity);
    StoreInt32(bytes + 8, slot.length);
}

// Loops because pread may return fewer bytes than asked for. An interrupted call is retried, while
// an error or end of file (a return of 0) fails the whole read.
bool ReadAll(int fd, void* destination, std::size_t length, std::int64_t offset)
{
    auto* bytes = static_cast<std::uint8_t*>(destination);
    while (length > 0) {
        const ssize_t got = ::pread(fd, bytes, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        length -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// The write-side twin of ReadAll: short writes are continued, EINTR is retried, and any other
// failure or zero-byte write returns false.
bool WriteAll(int fd, const void* source, std::size_t length, std::int64_t offset)
{
    const auto* bytes = static_cast<const std::uint8_t*>(source);
    while (length > 0) {
        const ssize_t put = ::pwrite(fd, bytes, length, static_cast<off_t>(offset));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        bytes += put;
        length -= static_cast<std::size_t>(put);
        offset += put;
    }
    return true;
}

} // namespace

CStoreLock::CStoreLock()
{
    pthread_rwlockattr_t attributes;
    pthread_rwlockattr_init(&attributes);
#ifdef __GLIBC__
    // On glibc, waiting writers are preferred over new readers, so a steady stream of readers
    // cannot starve a writer.
    pthread_rwlockattr_setkind_np(&attributes, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
#endif
    pthread_rwlock_init(&rw, &attributes);
    pthread_rwlockattr_destroy(&attributes);
}

CStoreLock::~CStoreLock()
{
    pthread_rwlock_destroy(&rw);
}

void ClearRecordSlot(RecordSlot& slot)
{
    slot = RecordSlot{};
}

int IsRecordSlotEmpty(const RecordSlot& slot)
{
    return slot.offset < 0 ? 1 : 0;
}

CRecordStore::~CRecordStore()
{
    CloseLocked();
}

// Truncates the file and writes a header followed by slotCount default slots, so the table is
// complete on disk before the store reports success. Returns 1 on success and 0 on failure. After
// a failure the store is left closed.
int CRecordStore::Create(std::string_view path, int slotCount)
{
    std::unique_lock guard(lock);
    CloseLocked();
    if (slotCount < 1)
        slotCount = 1;
    // Offsets are int32, so the slot table must end by INT32_MAX. Blocks are placed after the
    // table.
    if (std::int64_t{kHeaderSize} + std::int64_t{kSlotSize} * slotCount > INT32_MAX)
        return 0;
    fd = platform::OpenRegularFile(path, O_RDWR | O_CREAT | O_TRUNC, 0666);
    if (fd < 0)
        return 0;

    std::vector<std::uint8_t> chunk(static_cast<std::size_t>(kSlotsPerChunk) * kSlotSize);
    for (int i = 0; i < kSlotsPerChunk; ++i)
        StoreSlot(chunk.data() + std::size_t{kSlotSize} * i, RecordSlot{});
    // All header bytes not set below stay zero, including the version at offset 10, which is the
    // 0.0 that OpenLocked checks for.
    std::uint8_t head[kHeaderSize] = {};
    std::memcpy(head, kMagic, sizeof kMagic);
    StoreInt32(head + 18, slotCount);
    bool ok = WriteAll(fd, head, kHeaderSize, 0);
    std::int64_t position = kHeaderSize;
    // Writes the same prepared chunk again and again; the last pass may be partial. With 200000
    // slots the passes are 87381, 87381 and 25238.
    for (int done = 0; ok && done < slotCount;) {
        const int count = std::min(kSlotsPerChunk, slotCount - done);
        const std::size_t bytes = std::size_t{kSlotSize} * count;
        ok = WriteAll(fd, chunk.data(), bytes, position);
        position += static_cast<std::int64_t>(bytes);
        done += count;
    }
    if (!ok) {
        CloseLocked();
        return 0;
    }
    writable = true;
    fileSize = position;
    header = RecordStoreHeader{};
    header.slotCount = slotCount;
    return 1;
}

int CRecordStore::Open(std::string_view path, int mode)
{
    std::unique_lock guard(lock);
    return OpenLocked(path, mode);
}

// Mode 1 opens read-write and any other value opens read-only. The file is rejected unless it is a
// regular file large enough for the header and for the whole slot table the header declares, with
// matching magic, a zero version and a positive slot count.
int CRecordStore::OpenLocked(std::string_view path, int mode)
{
    CloseLocked();
    ++changeCount;
    fd = platform::OpenRegularFile(path, mode == 1 ? O_RDWR : O_RDONLY);
    if (fd < 0)
        return 0;
    struct stat status {};
    std::uint8_t head[kHeaderSize];
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < kHeaderSize ||
        !ReadAll(fd, head, kHeaderSize, 0)) {
        CloseLocked();
        return 0;
    }
    RecordStoreHeader read;
    std::memcpy(read.magic, head, sizeof read.magic);
    std::memcpy(&read.version, head + 10, sizeof read.version);
    read.slotCount = LoadInt32(head + 18);
    const bool magicOk = std::strncmp(read.magic, kMagic, sizeof read.magic) == 0;
    if (!magicOk || read.version != 0.0 || read.slotCount <= 0 ||
        status.st_size < std::int64_t{kHeaderSize} + std::int64_t{kSlotSize} * read.slotCount) {
        CloseLocked();
        return 0;
    }
    header = read;
    writable = mode == 1;
    fileSize = status.st_size;
    return 1;
}

int CRecordStore::Close()
{
    std::unique_lock guard(lock);
    CloseLocked();
    return 1;
}

// The free list is dropped here, so blocks freed before a close are not reused after a reopen.
void CRecordStore::CloseLocked()
{
    ++changeCount;
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    writable = false;
    fileSize = 0;
    header.slotCount = 0;
    freeList.clear();
    freeList.shrink_to_fit();
}

// Compares device and inode, so this is true for any path that names the open file, including a
// different name or a link.
bool CRecordStore::IsOpenOn(std::string_view path) const
{
    std::shared_lock guard(lock);
    struct stat open {};
    struct stat named {};
    return fd >= 0 && ::fstat(fd, &open) == 0 && ::stat(platform::NativePath(path).c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

// The replace callback runs under the exclusive lock, so no other call observes the file between
// the swap and the reopen. If the callback returns false, the current descriptor is kept. If the
// reopen fails, the store ends up closed.
int CRecordStore::ReplaceAndReopen(std::string_view path, const std::function<bool()>& replace)
{
    std::unique_lock guard(lock);
    if (!replace())
        return 0;
    // A file renamed over ours leaves this descriptor on the old one until it is opened again.
    return OpenLocked(path, writable ? 1 : 0);
}

bool CRecordStore::IsOpen() const
{
    std::shared_lock guard(lock);
    return fd >= 0;
}

bool CRecordStore::IsWritable() const
{
    std::shared_lock guard(lock);
    return fd >= 0 && writable;
}

int CRecordStore::SlotCount() const
{
    std::shared_lock guard(lock);
    return header.slotCount;
}

// Reads the header without locking, so callers must already hold the lock.
std::int64_t CRecordStore::SlotTableEnd() const
{
    return std::int64_t{kHeaderSize} + std::int64_t{kSlotSize} * header.slotCount;
}

int CRecordStore::ReadSlot(int id, RecordSlot& slot) const
{
    std::shared_lock guard(lock);
    return ReadSlotLocked(id, slot);
}

int CRecordStore::ReadSlotLocked(int id, RecordSlot& slot) const
{
    ClearRecordSlot(slot);
    if (fd < 0 || id < 0 || id >= header.slotCount)
        return 0;
    std::uint8_t bytes[kSlotSize];
    if (!ReadAll(fd, bytes, kSlotSize, kHeaderSize + std::int64_t{kSlotSize} * id))
        return 0;
    slot = LoadSlot(bytes);
    return 1;
}

// Reads a run of slots with one pread and returns how many were read. The count is clipped to the
// end of the table: with 10 slots, first 8 and count 5, only 2 are read.
int CRecordStore::ReadSlotsLocked(int first, int count, std::vector<RecordSlot>& slots) const
{
    slots.clear();
    if (fd < 0 || first < 0 || first >= header.slotCount || count <= 0)
        return 0;
    count = std::min(count, header.slotCount - first);
    std::vector<std::uint8_t> bytes(std::size_t{kSlotSize} * count);
    if (!ReadAll(fd, bytes.data(), bytes.size(), kHeaderSize + std::int64_t{kSlotSize} * first))
        return 0;
    slots.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        slots[i] = LoadSlot(bytes.data() + std::size_t{kSlotSize} * i);
    return count;
}

int CRecordStore::WriteSlot(int id, const RecordSlot& slot)
{
    std::unique_lock guard(lock);
    return WriteSlotLocked(id, slot);
}

int CRecordStore::WriteSlotLocked(int id, const RecordSlot& slot)
{
    if (fd < 0 || !writable || id < 0 || id >= header.slotCount)
        return 0;
    ++changeCount;
    std::uint8_t bytes[kSlotSize];
    StoreSlot(bytes, slot);
    return WriteAll(fd, bytes, kSlotSize, kHeaderSize + std::int64_t{kSlotSize} * id) ? 1 : 0;
}

int CRecordStore::DeleteRecord(int id)
{
    std::unique_lock guard(lock);
    return DeleteRecordLocked(id);
}

// Deleting an empty slot counts as success. The old block is freed only after the slot has been
// overwritten, so a failed write leaves the record intact.
int CRecordStore::DeleteRecordLocked(int id)
{
    RecordSlot old;
    if (!ReadSlotLocked(id, old))
        return 0;
    if (IsRecordSlotEmpty(old))
        return 1;
    if (!WriteSlotLocked(id, RecordSlot{}))
        return 0;
    FreeBlockLocked(old);
    return 1;
}

// Only blocks that pass BlockIsSound and have a positive capacity are kept, so a damaged slot
// cannot put bad ranges into the free list.
void CRecordStore::FreeBlockLocked(const RecordSlot& slot)
{
    if (BlockIsSound(slot) && slot.capacity > 0)
        freeList.push_back(slot);
}

int CRecordStore::AllocateBlock(int length, RecordSlot& slot)
{
    std::unique_lock guard(lock);
    return AllocateBlockLocked(length, slot);
}

// First fit from the free list, taking only a block whose capacity is between length and twice
// length. For length 100, a block of 150 is taken and a block of 250 is skipped. Otherwise the
// file is extended by length bytes. A reused block keeps its old length field, so callers must set
// length themselves.
int CRecordStore::AllocateBlockLocked(int length, RecordSlot& slot)
{
    if (length <= 0)
        return 0;
    for (auto it = freeList.begin(); it != freeList.end(); ++it) {
        if (length <= it->capacity && it->capacity <= 2 * std::int64_t{length}) {
            slot = *it;
            freeList.erase(it);
            return 1;
        }
    }
    ClearRecordSlot(slot);
    if (fd < 0 || !writable)
        return 0;
    // Offsets are stored as int32: a block must end at or before INT32_MAX.
    const std::int64_t end = fileSize + length;
    if (end > INT32_MAX)
        return 0;
    if (::ftruncate(fd, static_cast<off_t>(end)) != 0)
        return 0;
    slot.offset = static_cast<std::int32_t>(fileSize);
    slot.capacity = length;
    fileSize = end;
    return 1;
}

// A block must start at or after the slot table, have length no greater than capacity, and end
// inside the file. For example, offset 5000 with capacity 300 requires a file size of at least
// 5300.
bool CRecordStore::BlockIsSound(const RecordSlot& slot) const
{
    return slot.offset >= SlotTableEnd() && slot.capacity >= 0 && slot.length <= slot.capacity &&
           std::int64_t{slot.offset} + slot.capacity <= fileSize;
}

// A zero or negative length succeeds with the buffer freed. The buffer is reallocated only when
// its length differs from the record's length.
int CRecordStore::ReadBlock(const RecordSlot& slot, CByteBuffer& buffer) const
{
    std::shared_lock guard(lock);
    if (fd < 0 || IsRecordSlotEmpty(slot) || !BlockIsSound(slot))
        return 0;
    if (slot.length <= 0) {
        buffer.Free();
        return 1;
    }
    if (buffer.length != slot.length && !buffer.Allocate(slot.length))
        return 0;
    return ReadBlockLocked(slot, buffer.data);
}

int CRecordStore::ReadBlockLocked(const RecordSlot& slot, std::uint8_t* destination) const
{
    if (fd < 0 || IsRecordSlotEmpty(slot) || !BlockIsSound(slot))
        return 0;
    if (slot.length <= 0)
        return 1;
    return ReadAll(fd, destination, static_cast<std::size_t>(slot.length), slot.offset) ? 1 : 0;
}

int CRecordStore::ReadBlockLocked(const RecordSlot& slot, std::vector<std::uint8_t>& bytes) const
{
    if (fd < 0 || IsRecordSlotEmpty(slot) || !BlockIsSound(slot))
        return 0;
    bytes.resize(static_cast<std::size_t>(std::max(slot.length, 0)));
    return ReadBlockLocked(slot, bytes.data());
}

int CRecordStore::WriteBlock(const RecordSlot& slot, const void* bytes)
{
    std::unique_lock guard(lock);
    return WriteBlockLocked(slot, bytes);
}

// Writes slot.length bytes, not the full capacity. Bytes past the length are left as they were.
int CRecordStore::WriteBlockLocked(const RecordSlot& slot, const void* bytes)
{
    if (fd < 0 || !writable || IsRecordSlotEmpty(slot) || !BlockIsSound(slot))
        return 0;
    ++changeCount;
    if (slot.length <= 0)
        return 1;
    return WriteAll(fd, bytes, static_cast<std::size_t>(slot.length), slot.offset) ? 1 : 0;
}

int CRecordStore::StoreRecord(int id, const void* bytes, int length, RecordSlot& slot)
{
    std::unique_lock guard(lock);
    return StoreRecordLocked(id, bytes, length, slot);
}

// The old slot is read first so that an invalid id fails before any space is allocated. If writing
// the block or the slot fails, the new block goes back on the free list.
int CRecordStore::StoreRecordLocked(int id, const void* bytes, int length, RecordSlot& slot)
{
    ClearRecordSlot(slot);
    RecordSlot old;
    if (length <= 0 || !writable || !ReadSlotLocked(id, old))
        return 0;
    RecordSlot fresh;
    if (!AllocateBlockLocked(length, fresh))
        return 0;
    fresh.length = length;
    // The slot is the commit point: until it is written the old record stays in place.
    if (!WriteBlockLocked(fresh, bytes) || !WriteSlotLocked(id, fresh)) {
        FreeBlockLocked(fresh);
        return 0;
    }
    if (!IsRecordSlotEmpty(old))
        FreeBlockLocked(old);
    slot = fresh;
    return 1;
}

// Reads the slot and its block under one shared lock, so the block read matches the slot even
// while writers are waiting.
int CRecordStore::ReadRecordBytes(int id, CByteBuffer& buffer) const
{
    RecordSlot slot;
    std::shared_lock guard(lock);
    if (!ReadSlotLocked(id, slot) || IsRecordSlotEmpty(slot) || !BlockIsSound(slot))
        return 0;
    if (slot.length <= 0) {
        buffer.Free();
        return 1;
    }
    if (buffer.length != slot.length && !buffer.Allocate(slot.length))
        return 0;
    return ReadBlockLocked(slot, buffer.data);
}
