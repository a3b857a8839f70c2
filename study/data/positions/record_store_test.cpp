/*
 * Tests CRecordStore against byte layouts built by hand. They cover the header and empty slots
 * that Create writes, the headers Open refuses, slot id bounds, and how freed blocks are reused.
 * They also cover refusals on a read-only, full, damaged or closed store, and that readers of a
 * FIFO return at once. Le32, Header and EmptySlot spell out the expected file bytes. Pattern makes
 * records whose contents depend on a seed, so a stale or misplaced block shows up as a mismatch.
 * Store and ReadBack wrap StoreRecord and ReadRecordBytes, and each test works in its own
 * TestFolder.
 */
#include "study/data/positions/record_store.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "study/data/base/bin_stream.h"
#include "study/data/base/id_list_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/base/text_utils.h"
#include "study/data/record/game_record.h"
#include "study/data/record/gib_reader.h"
#include "study/data/record/sgf_game_record.h"
#include "tests/support/fifo_guard.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Le32(std::int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
    return bytes;
}

// The header as laid out by hand: "SIF" and seven NULs, the double 0.0, the slot count.
std::string Header(std::int32_t slotCount)
{
    // The explicit length 10 keeps the embedded NULs that a plain literal would cut at the first
    // NUL, giving 10 + 8 + 4 = 22 bytes.
    return std::string("SIF\0\0\0\0\0\0\0", 10) + std::string(8, '\0') + Le32(slotCount);
}

std::string EmptySlot()
{
    // Offset -1, capacity 0 and length 0 are the RecordSlot defaults, 12 bytes in all.
    return Le32(-1) + Le32(0) + Le32(0);
}

std::uintmax_t SizeOf(const std::string& path)
{
    return std::filesystem::file_size(path);
}

Bytes Pattern(int length, std::uint8_t seed)
{
    Bytes bytes(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

Bytes ReadBack(const CRecordStore& store, int id)
{
    CByteBuffer buffer;
    // A failed read and a zero-length record both come back empty, so tests use empty() only where
    // the slot is expected to be empty.
    if (!store.ReadRecordBytes(id, buffer))
        return {};
    return Bytes(buffer.data, buffer.data + buffer.length);
}

int Store(CRecordStore& store, int id, const Bytes& bytes)
{
    RecordSlot slot;
    // The slot the store fills in is dropped; tests that check offsets call StoreRecord directly.
    return store.StoreRecord(id, bytes.data(), static_cast<int>(bytes.size()), slot);
}

TEST(RecordStoreLayout, CreateWritesTheHeaderAndEmptySlots)
{
    TestFolder folder;
    struct Case {
        int requested;
        std::string expected;
    };
    const Case cases[] = {
        {0, Header(1) + EmptySlot()},
        {-5, Header(1) + EmptySlot()},
        {3, Header(3) + EmptySlot() + EmptySlot() + EmptySlot()},
    };
    for (const auto& c : cases) {
        CRecordStore store;
        ASSERT_EQ(store.Create(folder / "s.dat", c.requested), 1);
        EXPECT_EQ(folder.Get("s.dat"), c.expected) << c.requested;
        EXPECT_EQ(store.SlotCount(), c.requested < 1 ? 1 : c.requested);
        for (int id = 0; id < store.SlotCount(); ++id) {
            // Filling the slot with non-empty values first proves ReadSlot overwrites every field.
            RecordSlot slot{5, 6, 7};
            ASSERT_EQ(store.ReadSlot(id, slot), 1);
            EXPECT_EQ(slot.offset, -1);
            EXPECT_EQ(slot.capacity, 0);
            EXPECT_EQ(slot.length, 0);
            EXPECT_EQ(IsRecordSlotEmpty(slot), 1);
        }
    }
    // 22 + 12 = 34, the size of a one-slot file and the offset of its first block.
    EXPECT_EQ(Header(1).size() + EmptySlot().size(), 34u);
}

TEST(RecordStoreLayout, PositionFileSizeIsExact)
{
    TestFolder folder;
    CRecordStore store;
    ASSERT_EQ(store.Create(folder / "p.dat", 1000724), 1);
    // 22 + 12 * 1000724 = 22 + 12008688 = 12008710 bytes, with no block area yet.
    EXPECT_EQ(SizeOf(folder / "p.dat"), 12008710u);
    RecordSlot slot;
    EXPECT_EQ(store.ReadSlot(1000723, slot), 1);
    EXPECT_EQ(IsRecordSlotEmpty(slot), 1);
    // The last valid id is the slot count minus one.
    EXPECT_EQ(store.ReadSlot(1000724, slot), 0);
    EXPECT_EQ(folder.Get("p.dat").substr(12008710 - 12), EmptySlot());
}

TEST(RecordStoreLayout, OpenRefusesDamagedHeaders)
{
    TestFolder folder;
    const std::string good = Header(2) + EmptySlot() + EmptySlot();
    std::string doubleOne = good;
    const double one = 1.0;
    // Only bytes 10 to 17, the double, differ from the good file.
    std::memcpy(doubleOne.data() + 10, &one, 8);
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"double 1.0", doubleOne},
        {"slot count 0", Header(0) + EmptySlot()},
        {"negative slot count", Header(-1) + EmptySlot()},
        {"shorter than 22 bytes", good.substr(0, 21)},
        {"empty", ""},
        {"slot table longer than the file", Header(3) + EmptySlot() + EmptySlot()},
        {"other magic", "SIG" + good.substr(3)},
        {"magic without its NUL", "SIFX" + good.substr(4)},
    };
    for (const auto& c : cases) {
        CRecordStore store;
        // A store that was open before a failed Open is closed by it.
        ASSERT_EQ(store.Open(folder.Put("good.dat", good), 1), 1);
        EXPECT_EQ(store.Open(folder.Put("bad.dat", c.bytes), 1), 0) << c.what;
        EXPECT_FALSE(store.IsOpen()) << c.what;
        EXPECT_EQ(store.SlotCount(), 0) << c.what;
        RecordSlot slot;
        EXPECT_EQ(store.ReadSlot(0, slot), 0) << c.what;
    }
    CRecordStore store;
    EXPECT_EQ(store.Open(folder / "missing.dat", 0), 0);
    // Bytes after the NUL of the magic are not compared.
    EXPECT_EQ(store.Open(folder.Put("tail.dat", std::string("SIF\0xyzxyz", 10) + good.substr(10)), 0), 1);
    EXPECT_EQ(store.SlotCount(), 2);
}

// A FIFO (or a device) named where a store or a record is expected is refused at once instead of
// waiting for a writer that never comes.
TEST(RecordStoreLayout, StoresAndRecordsRefuseAFifoAtOnce)
{
    TestFolder folder;
    const std::string fifo = folder / "fifo";
    ASSERT_TRUE(test_support::MakeFifo(fifo));
    const struct {
        const char* what;
        std::function<bool()> read; // true when the reader reported success
    } cases[] = {
        {"store for reading", [&] { return CRecordStore().Open(fifo, 0) != 0; }},
        {"store for writing", [&] { return CRecordStore().Open(fifo, 1) != 0; }},
        {"new store", [&] { return CRecordStore().Create(fifo, 4) != 0; }},
        {"SGG record", [&] { return CGameRecord().LoadSgg(fifo); }},
        {"SGF record",
         [&] {
             CGameRecord record;
             return LoadSgfGameRecord(fifo, record);
         }},
        {"GIB record", [&] { return CGibReader().ReadFile(fifo); }},
        {"block SQL",
         [&] {
             std::string text;
             return ReadTextFile(fifo, text) != 0;
         }},
        {"block ID list",
         [&] {
             std::vector<int> ids;
             return ReadIdListFile(fifo, ids) != 0 && !ids.empty();
         }},
        {"SGG device", [] { return CGameRecord().LoadSgg("/dev/zero"); }},
    };
    for (const auto& c : cases) {
        bool ok = true;
        // ok starts true, so it can only pass the check below if the reader ran to the end and
        // reported failure.
        EXPECT_TRUE(test_support::ReturnsWithoutAWriter(fifo, [&] { ok = c.read(); })) << c.what;
        EXPECT_FALSE(ok) << c.what;
    }
    struct stat st {};
    ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
    // No reader replaced or removed the FIFO.
    EXPECT_TRUE(S_ISFIFO(st.st_mode)); // and it is left as it was
}

TEST(RecordStoreSlots, OutOfRangeIdsAndEmptySlots)
{
    TestFolder folder;
    CRecordStore store;
    ASSERT_EQ(store.Create(folder / "s.dat", 3), 1);
    // INT_MAX is an id for which 12 * id does not fit in an int.
    for (int id : {-1, 3, INT_MAX}) {
        RecordSlot slot{22, 1, 1};
        EXPECT_EQ(store.ReadSlot(id, slot), 0) << id;
        // A refused read still leaves the caller's slot empty, even though it held a sound-looking
        // slot before.
        EXPECT_EQ(IsRecordSlotEmpty(slot), 1) << id;
        EXPECT_EQ(store.WriteSlot(id, RecordSlot{}), 0) << id;
        EXPECT_EQ(store.DeleteRecord(id), 0) << id;
        EXPECT_EQ(Store(store, id, Pattern(10, 1)), 0) << id;
    }
    const std::string before = folder.Get("s.dat");
    // Deleting a slot that is already empty succeeds and leaves the file byte for byte as it was.
    EXPECT_EQ(store.DeleteRecord(1), 1);
    EXPECT_EQ(folder.Get("s.dat"), before);
    CByteBuffer buffer;
    EXPECT_EQ(store.ReadRecordBytes(1, buffer), 0);
}

TEST(RecordStoreBlocks, ReplacementWritesBeforeFreeingAndReusesFreedBlocks)
{
    TestFolder folder;
    const std::string path = folder / "one.dat";
    CRecordStore store;
    ASSERT_EQ(store.Create(path, 1), 1);
    struct Step {
        int length;
        std::uintmax_t fileSize;
        std::int32_t offset; // where the record's block lies
    };
    // 100 bytes; 60 (new block, the 100 freed); 40 (100 > 80, new block, 60 freed); 50 (the
    // 100-byte block: 50 <= 100 <= 100).
    const Step steps[] = {{100, 134, 34}, {60, 194, 134}, {40, 234, 194}, {50, 234, 34}};
    std::uint8_t seed = 1;
    for (const auto& step : steps) {
        const Bytes bytes = Pattern(step.length, seed++);
        RecordSlot slot;
        ASSERT_EQ(store.StoreRecord(0, bytes.data(), step.length, slot), 1) << step.length;
        EXPECT_EQ(SizeOf(path), step.fileSize) << step.length;
        EXPECT_EQ(slot.offset, step.offset) << step.length;
        EXPECT_EQ(slot.length, step.length);
        EXPECT_EQ(ReadBack(store, 0), bytes) << step.length;
        RecordSlot onDisk;
        ASSERT_EQ(store.ReadSlot(0, onDisk), 1);
        EXPECT_EQ(onDisk.offset, slot.offset);
        EXPECT_EQ(onDisk.capacity, slot.capacity);
        EXPECT_EQ(onDisk.length, slot.length);
    }
    // The reused block keeps its capacity of 100.
    RecordSlot slot;
    ASSERT_EQ(store.ReadSlot(0, slot), 1);
    // Capacity is the reused block's 100 although only 50 bytes are stored.
    EXPECT_EQ(slot.capacity, 100);

    // The free list now holds the 60- and 40-byte blocks; a 45-byte record would take the 60.
    // Closing and reopening forgets them, so it is appended.
    ASSERT_EQ(store.Close(), 1);
    ASSERT_EQ(store.Open(path, 1), 1);
    EXPECT_EQ(SizeOf(path), 234u);
    const Bytes last = Pattern(45, 9);
    ASSERT_EQ(store.StoreRecord(0, last.data(), 45, slot), 1);
    EXPECT_EQ(slot.offset, 234);
    // With the free list empty after reopening, 45 bytes are appended at 234, ending at 279.
    EXPECT_EQ(SizeOf(path), 279u);
    EXPECT_EQ(ReadBack(store, 0), last);
}

TEST(RecordStoreBlocks, DeleteFreesTheBlockForLaterRecords)
{
    TestFolder folder;
    CRecordStore store;
    ASSERT_EQ(store.Create(folder / "s.dat", 2), 1);
    ASSERT_EQ(Store(store, 0, Pattern(100, 1)), 1);
    ASSERT_EQ(store.DeleteRecord(0), 1);
    RecordSlot slot;
    ASSERT_EQ(store.ReadSlot(0, slot), 1);
    EXPECT_EQ(IsRecordSlotEmpty(slot), 1);
    EXPECT_TRUE(ReadBack(store, 0).empty());
    // A record of 49 bytes is less than half the block and is appended; 70 bytes take the block.
    ASSERT_EQ(store.StoreRecord(1, Pattern(49, 2).data(), 49, slot), 1);
    // Two slots end the table at 46. The first 100-byte block ends at 146, which is where the file
    // ends.
    EXPECT_EQ(slot.offset, 46 + 100);
    ASSERT_EQ(store.StoreRecord(1, Pattern(70, 3).data(), 70, slot), 1);
    EXPECT_EQ(slot.offset, 46);
    EXPECT_EQ(ReadBack(store, 1), Pattern(70, 3));
}

TEST(RecordStoreFailures, ReadOnlyStoreRefusesEveryWrite)
{
    TestFolder folder;
    const std::string path = folder / "s.dat";
    {
        CRecordStore store;
        ASSERT_EQ(store.Create(path, 2), 1);
        ASSERT_EQ(Store(store, 0, Pattern(30, 1)), 1);
    }
    const std::string before = folder.Get("s.dat");
    CRecordStore store;
    ASSERT_EQ(store.Open(path, 0), 1);
    EXPECT_FALSE(store.IsWritable());
    EXPECT_EQ(Store(store, 0, Pattern(30, 5)), 0);
    EXPECT_EQ(Store(store, 1, Pattern(30, 5)), 0);
    EXPECT_EQ(store.DeleteRecord(0), 0);
    RecordSlot slot;
    EXPECT_EQ(store.AllocateBlock(10, slot), 0);
    // A refused allocation leaves the slot empty rather than half filled.
    EXPECT_EQ(IsRecordSlotEmpty(slot), 1);
    ASSERT_EQ(store.ReadSlot(0, slot), 1);
    EXPECT_EQ(store.WriteBlock(slot, Pattern(30, 9).data()), 0);
    EXPECT_EQ(store.WriteSlot(1, slot), 0);
    EXPECT_EQ(ReadBack(store, 0), Pattern(30, 1));
    EXPECT_EQ(folder.Get("s.dat"), before);
}

TEST(RecordStoreFailures, AllocationStopsAtTheLargestInt32Offset)
{
    TestFolder folder;
    const std::string path = folder / "big.dat";
    {
        CRecordStore store;
        ASSERT_EQ(store.Create(path, 2), 1);
        ASSERT_EQ(Store(store, 0, Pattern(20, 1)), 1);
    }
    // 2^31 - 100 = 2147483548. A 100-byte block here would end at 2^31, one past the int32 range.
    const std::uintmax_t grown = (std::uintmax_t{1} << 31) - 100;
    std::filesystem::resize_file(path, grown); // sparse
    CRecordStore store;
    ASSERT_EQ(store.Open(path, 1), 1);
    RecordSlot slot;
    EXPECT_EQ(store.AllocateBlock(100, slot), 0);
    // The failed replacement neither grows the file nor disturbs the 20-byte record.
    EXPECT_EQ(store.StoreRecord(0, Pattern(200, 2).data(), 200, slot), 0);
    EXPECT_EQ(ReadBack(store, 0), Pattern(20, 1));
    EXPECT_EQ(SizeOf(path), grown);
    // 99 bytes end exactly at INT32_MAX.
    ASSERT_EQ(store.StoreRecord(1, Pattern(99, 3).data(), 99, slot), 1);
    // The store was just opened, so its free list is empty and the block is appended at the old
    // end.
    EXPECT_EQ(slot.offset, static_cast<std::int32_t>(grown));
    EXPECT_EQ(SizeOf(path), std::uintmax_t{INT32_MAX});
    EXPECT_EQ(ReadBack(store, 1), Pattern(99, 3));
}

TEST(RecordStoreFailures, DamagedSlotsNeitherReadNorAllocateNorOverwrite)
{
    TestFolder folder;
    struct Case {
        const char* what;
        RecordSlot slot;
    };
    // Four slots: the table ends at 70; record 0 fills 70 .. 109.
    const Case cases[] = {
        {"capacity 0x7FFFFFFF", {70, 0x7FFFFFFF, 0x7FFFFFFF}},
        {"capacity 0x7FFFFFFF, short length", {70, 0x7FFFFFFF, 10}},
        {"offset inside the slot table", {22, 40, 40}},
        {"offset in the header", {0, 12, 12}},
        {"offset past the end", {200, 10, 10}},
        {"block across the end", {100, 20, 20}},
        {"length above capacity", {70, 10, 20}},
        {"negative capacity", {70, -4, -8}},
    };
    for (const auto& c : cases) {
        const std::string path = folder / "s.dat";
        CRecordStore store;
        ASSERT_EQ(store.Create(path, 4), 1);
        ASSERT_EQ(Store(store, 0, Pattern(40, 1)), 1);
        ASSERT_EQ(SizeOf(path), 110u);
        // WriteSlot stores damaged values as given; only reads, block writes and freeing check
        // them.
        ASSERT_EQ(store.WriteSlot(1, c.slot), 1) << c.what;
        CByteBuffer buffer;
        EXPECT_EQ(store.ReadRecordBytes(1, buffer), 0) << c.what;
        EXPECT_EQ(buffer.length, 0) << c.what;
        EXPECT_EQ(store.ReadBlock(c.slot, buffer), 0) << c.what;
        EXPECT_EQ(buffer.length, 0) << c.what;
        const std::string before = folder.Get("s.dat");
        // A refused write reads nothing of its source, so a short one does.
        EXPECT_EQ(store.WriteBlock(c.slot, Pattern(64, 7).data()), 0) << c.what;
        EXPECT_EQ(folder.Get("s.dat"), before) << c.what;
        // Deleting it empties the slot but never hands the damaged block out: a record of the
        // damaged capacity is appended.
        EXPECT_EQ(store.DeleteRecord(1), 1) << c.what;
        // The probe equals the damaged capacity when that is 1 to 64, and 8 otherwise, so a reused
        // damaged block would fit it. For example, the "offset inside the slot table" case uses
        // 40, and the negative case uses 8.
        const int probe = c.slot.capacity > 0 && c.slot.capacity <= 64 ? c.slot.capacity : 8;
        RecordSlot slot;
        ASSERT_EQ(store.StoreRecord(2, Pattern(probe, 3).data(), probe, slot), 1);
        // Offset 110 is the file's end, so the damaged block was not handed out.
        EXPECT_EQ(slot.offset, 110) << c.what;
        EXPECT_EQ(ReadBack(store, 0), Pattern(40, 1)) << c.what;
        EXPECT_EQ(ReadBack(store, 2), Pattern(probe, 3)) << c.what;
    }
}

TEST(RecordStoreFailures, ClosedStoreDoesNothing)
{
    CRecordStore store;
    RecordSlot slot;
    CByteBuffer buffer;
    EXPECT_FALSE(store.IsOpen());
    EXPECT_EQ(store.ReadSlot(0, slot), 0);
    EXPECT_EQ(store.WriteSlot(0, slot), 0);
    EXPECT_EQ(store.AllocateBlock(10, slot), 0);
    EXPECT_EQ(store.ReadBlock(RecordSlot{100, 10, 10}, buffer), 0);
    EXPECT_EQ(store.DeleteRecord(0), 0);
    // Closing a store that was never opened still reports success.
    EXPECT_EQ(store.Close(), 1);
}

} // namespace
