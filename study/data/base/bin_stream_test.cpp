/*
 * Tests the binary streams against exact byte layouts and bounds, and checks that a damaged
 * int-list count never leads to a large allocation. To measure allocations, every global operator
 * new and delete is replaced by versions built on malloc, aligned_alloc and free; these record the
 * largest request while gCountAllocations is set, and AllocationWatch sets it for one scope.
 * UnsizedReader wraps a CMemReader but reports an unknown remainder, which sends the int-list read
 * down its stepped path, and MemBlock provides a memory writer over a prefilled vector. Each test
 * builds its own streams, and the file tests work on files inside a TestFolder.
 */
#include "study/data/base/bin_stream.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "study/data/base/test_folder.h"

// Counts the largest allocation made while armed, to show that damaged counts allocate nothing big.
// Every form of operator new and delete is replaced, so no block ever goes from one allocator to
// another (a sanitizer's allocator would report it); they pair malloc with free, which GCC cannot
// see once it inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
// Atomic because the allocation hooks may run on any thread; only the maximum reached while armed
// is read back.
std::atomic<bool> gCountAllocations{false};
std::atomic<std::size_t> gLargestAllocation{0};

// Raises gLargestAllocation with a compare-exchange loop: a failed exchange reloads largest, and
// the loop ends once the stored value is at least size. Only the counting depends on arming; the
// allocation itself always happens.
void* CountedAllocation(std::size_t size, std::size_t alignment = alignof(std::max_align_t)) noexcept
{
    if (gCountAllocations.load(std::memory_order_relaxed)) {
        std::size_t largest = gLargestAllocation.load();
        while (size > largest && !gLargestAllocation.compare_exchange_weak(largest, size)) {
        }
    }
    // malloc(0) may return null, which the throwing forms would turn into bad_alloc, so a
    // zero-byte request becomes one byte.
    if (size == 0)
        size = 1;
    if (alignment <= alignof(std::max_align_t))
        return std::malloc(size);
    // aligned_alloc wants a multiple of the alignment.
    if (size > std::numeric_limits<std::size_t>::max() - alignment)
        return nullptr;
    // Rounded up to the next multiple of the alignment: 10 bytes at 64-byte alignment request 64.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

// Used by the throwing forms: a null block becomes std::bad_alloc, which is how the standard
// operator new reports exhaustion.
void* CountedOrThrow(std::size_t size, std::size_t alignment = alignof(std::max_align_t))
{
    if (void* block = CountedAllocation(size, alignment))
        return block;
    throw std::bad_alloc();
}
} // namespace

// The four throwing forms (plain and aligned, single and array) all count the request and throw on
// failure.
void* operator new(std::size_t size)
{
    return CountedOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return CountedOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return CountedOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return CountedOrThrow(size, static_cast<std::size_t>(alignment));
}
// The nothrow forms return null instead; CByteBuffer::Allocate goes through the array form.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return CountedAllocation(size, static_cast<std::size_t>(alignment));
}
// Every block here comes from malloc or aligned_alloc, and free releases both, so each form of
// delete (sized, aligned or nothrow) ignores its extra argument and calls free.
void operator delete(void* block) noexcept
{
    std::free(block);
}
void operator delete[](void* block) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    std::free(block);
}
void operator delete(void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    std::free(block);
}

namespace {

// Resets the maximum and then arms the counter; destruction disarms it, so one watch per case
// measures only that case. Allocations made by other threads inside the window count as well.
class AllocationWatch {
public:
    AllocationWatch()
    {
        gLargestAllocation = 0;
        gCountAllocations = true;
    }
    ~AllocationWatch() { gCountAllocations = false; }
    std::size_t Largest() const { return gLargestAllocation.load(); }
};

// A reader that cannot tell how much is left, as a pipe would be.
class UnsizedReader : public CBinReader {
public:
    // Has no block of its own, so typed reads go through Read to the inner reader, and BytesLeft
    // reports -1 however much is left.
    explicit UnsizedReader(CMemReader& inner) : inner_(inner) {}
    bool Read(int length, void* destination) override { return inner_.Read(length, destination); }
    std::int64_t BytesLeft() const override { return -1; }

private:
    CMemReader& inner_;
};

// Keeps the low 8 bits of each value, so 0xFF and -1 both give FF.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (int v : values)
        bytes.push_back(static_cast<std::uint8_t>(v));
    return bytes;
}

// Writes through a memory writer over a block of `room` bytes.
struct MemBlock {
    // The 0xEE fill marks bytes the writer has not reached; Written returns only the bytes up to
    // the writer's position.
    explicit MemBlock(int room) : bytes(static_cast<std::size_t>(room), 0xEE) { writer.Attach(bytes.data(), room); }
    std::vector<std::uint8_t> Written() const { return {bytes.begin(), bytes.begin() + writer.Position()}; }
    std::vector<std::uint8_t> bytes;
    CMemWriter writer;
};

// Writes each stored form once, compares the bytes, and reads them back in the same order. The
// double 1.0 ends with its high bytes F0 3F, and the list is its count 2 followed by FF FF FF FF
// and 02 01 00 00.
TEST(BinStreamTest, StoredFormsAreLittleEndian)
{
    MemBlock block(64);
    CMemWriter& w = block.writer;
    ASSERT_TRUE(w.WriteString("hello"));
    EXPECT_EQ(block.Written(), Bytes({0x05, 0x00, 0x68, 0x65, 0x6C, 0x6C, 0x6F}));
    EXPECT_EQ(StoredStringSize("hello"), 7);

    ASSERT_TRUE(w.WriteString(""));
    ASSERT_TRUE(w.WriteByte(0x1FF));
    ASSERT_TRUE(w.WriteShort(-2));
    ASSERT_TRUE(w.WriteInt(0x12345678));
    ASSERT_TRUE(w.WriteDouble(1.0));
    ASSERT_TRUE(w.WriteIntArray({-1, 258}));
    EXPECT_EQ(StoredIntListSize({-1, 258}), 12);
    EXPECT_EQ(block.Written(), Bytes({0x05, 0x00, 0x68, 0x65, 0x6C, 0x6C, 0x6F,       // "hello"
                                      0x00, 0x00,                                     // ""
                                      0xFF,                                           // low byte only
                                      0xFE, 0xFF,                                     // -2
                                      0x78, 0x56, 0x34, 0x12,                         // int
                                      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // 1.0
                                      0x02, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0x01, 0x00, 0x00}));

    CMemReader r;
    r.Attach(block.bytes.data(), block.writer.Position());
    std::string text;
    std::uint8_t byte = 0;
    std::int16_t shortValue = 0;
    std::int32_t intValue = 0;
    double doubleValue = 0;
    std::vector<std::int32_t> list;
    ASSERT_TRUE(r.ReadString(text, 65535));
    EXPECT_EQ(text, "hello");
    // Set beforehand so that reading "" shows the text is cleared.
    text = "x";
    ASSERT_TRUE(r.ReadString(text, 65535));
    EXPECT_EQ(text, "");
    ASSERT_TRUE(r.ReadByte(byte));
    EXPECT_EQ(byte, 0xFF);
    ASSERT_TRUE(r.ReadShort(shortValue));
    EXPECT_EQ(shortValue, -2);
    ASSERT_TRUE(r.ReadInt(intValue));
    EXPECT_EQ(intValue, 0x12345678);
    ASSERT_TRUE(r.ReadDouble(doubleValue));
    EXPECT_EQ(doubleValue, 1.0);
    ASSERT_TRUE(r.ReadIntArray(list));
    EXPECT_EQ(list, (std::vector<std::int32_t>{-1, 258}));
    // Every byte has been consumed, so one more byte fails.
    EXPECT_FALSE(r.ReadByte(byte));
}

TEST(BinStreamTest, StringLimits)
{
    // Longer than the caller allows: fails and leaves the text empty.
    const auto stored = Bytes({0x04, 0x00, 'a', 'b', 'c', 'd'});
    CMemReader r;
    r.Attach(stored.data(), static_cast<int>(stored.size()));
    std::string text = "old";
    // The stored length 4 exceeds the limit of 3, so the read fails before any body is read, and
    // the text is cleared.
    EXPECT_FALSE(r.ReadString(text, 3));
    EXPECT_EQ(text, "");

    // The text ends at a stored NUL; a length past the block's end fails.
    const auto withNul = Bytes({0x03, 0x00, 'a', 0x00, 'c', 0x09, 0x00, 'x'});
    r.Attach(withNul.data(), static_cast<int>(withNul.size()));
    ASSERT_TRUE(r.ReadString(text, 65535));
    EXPECT_EQ(text, "a");
    // The next length, 9, asks for more than the single byte left, so the read fails and clears
    // the text.
    EXPECT_FALSE(r.ReadString(text, 65535));
    EXPECT_EQ(text, "");

    // 65,535 bytes can be stored, one more cannot and writes nothing.
    MemBlock block(70000);
    EXPECT_TRUE(block.writer.WriteString(std::string(65535, 'z')));
    // 2 length bytes plus 65535 text bytes.
    EXPECT_EQ(block.writer.Position(), 65537);
    EXPECT_FALSE(block.writer.WriteString(std::string(65536, 'z')));
    // The refused string wrote nothing, not even its length.
    EXPECT_EQ(block.writer.Position(), 65537);
    EXPECT_EQ(StoredStringSize(std::string(65536, 'z')), 2);
}

TEST(BinStreamTest, MemoryStreamBounds)
{
    std::uint8_t ten[10] = {};
    CMemReader r;
    r.Attach(ten, 10);
    // 10 equals the size, so the seek is refused.
    EXPECT_FALSE(r.Seek(10));
    ASSERT_TRUE(r.Seek(9));
    ASSERT_TRUE(r.Seek(8));
    std::int32_t value = 0;
    // Only 2 bytes remain at position 8.
    EXPECT_FALSE(r.ReadInt(value));
    EXPECT_EQ(r.Position(), 8);
    EXPECT_TRUE(r.Read(0, nullptr));
    EXPECT_EQ(r.Position(), 8);
    EXPECT_TRUE(r.Read(2, &value));
    EXPECT_EQ(r.Position(), 10);
    // Position 10 plus INT_MAX is compared in 64 bits.
    EXPECT_FALSE(r.Read(std::numeric_limits<int>::max(), &value)); // no overflow of position + length

    CMemReader unattached;
    std::uint8_t byte = 0;
    // An unattached reader has no block, so Take falls through to Read, which fails.
    EXPECT_FALSE(unattached.ReadByte(byte));

    CMemWriter w;
    w.Attach(ten, 10);
    ASSERT_TRUE(w.Seek(8));
    EXPECT_FALSE(w.WriteInt(1));
    EXPECT_EQ(w.Position(), 8);
    EXPECT_TRUE(w.WriteShort(0x0102));
    // Little-endian: 02 goes to index 8 and 01 to index 9.
    EXPECT_EQ(ten[8], 0x02);
    EXPECT_FALSE(w.Seek(-1));
}

TEST(BinStreamTest, IntListCounts)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> block;
        bool ok;
        std::vector<std::int32_t> expected;
    };
    // Each case runs on both paths: the memory reader knows its remainder and reads in one piece,
    // while the unsized reader reads in steps. "one short" has 7 of the 8 bytes a count of 2
    // needs, "count only" fails on the count itself, and "negative count" ignores its trailing
    // bytes.
    const Case cases[] = {
        {"negative count", Bytes({0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0}), true, {}},
        {"zero count", Bytes({0, 0, 0, 0}), true, {}},
        {"one short", Bytes({2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0}), false, {}},
        {"count only", Bytes({1, 0, 0}), false, {}},
        {"exact", Bytes({2, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0}), true, {7, 8}},
    };
    for (const Case& c : cases) {
        CMemReader r;
        r.Attach(c.block.data(), static_cast<int>(c.block.size()));
        // Starts non-empty so that every case also shows the list being cleared.
        std::vector<std::int32_t> list{99};
        EXPECT_EQ(r.ReadIntArray(list), c.ok) << c.what;
        EXPECT_EQ(list, c.expected) << c.what;

        CMemReader inner;
        inner.Attach(c.block.data(), static_cast<int>(c.block.size()));
        UnsizedReader unsized(inner);
        list = {99};
        EXPECT_EQ(unsized.ReadIntArray(list), c.ok) << c.what << " (unsized)";
        EXPECT_EQ(list, c.expected) << c.what << " (unsized)";
    }
}

TEST(BinStreamTest, DamagedIntListCountAllocatesNothingLarge)
{
    // A count of INT32_MAX entries would need about 8 GiB; only 12 bytes follow it.
    auto block = Bytes({0xFF, 0xFF, 0xFF, 0x7F});
    block.resize(16, 0x11);
    TestFolder folder;
    const std::string path = folder.Put("list.bin", std::string(block.begin(), block.end()));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);

    std::vector<std::int32_t> list;
    CMemReader memory;
    memory.Attach(block.data(), 16);
    CMemReader inner;
    inner.Attach(block.data(), 16);
    UnsizedReader unsized(inner);
    CFileReader fileReader;
    fileReader.Attach(file);

    struct Case {
        const char* what;
        CBinReader* reader;
        std::size_t largestAllowed;
    };
    for (const Case& c :
         {Case{"memory", &memory, 4096}, Case{"file", &fileReader, 4096}, Case{"unsized", &unsized, 8192}}) {
        AllocationWatch watch;
        EXPECT_FALSE(c.reader->ReadIntArray(list)) << c.what;
        EXPECT_LE(watch.Largest(), c.largestAllowed) << c.what;
        EXPECT_TRUE(list.empty()) << c.what;
    }
    std::fclose(file);
}

TEST(BinStreamTest, FileStreams)
{
    TestFolder folder;
    const std::string path = folder / "data.bin";
    std::FILE* file = std::fopen(path.c_str(), "w+b");
    ASSERT_NE(file, nullptr);
    {
        CFileWriter w;
        // Nothing is attached yet, so Write fails.
        EXPECT_FALSE(w.WriteInt(1)); // no file yet
        w.Attach(file);
        // -5 and "go" fill 8 bytes: FB FF FF FF 02 00 67 6F.
        ASSERT_TRUE(w.WriteInt(-5));
        ASSERT_TRUE(w.WriteString("go"));
        ASSERT_TRUE(w.Seek(0));
        // Overwrites the first byte FB with FA, which turns the stored int into -6.
        ASSERT_TRUE(w.WriteByte(0xFA));
        // A null source is treated as nothing to write.
        EXPECT_TRUE(w.Write(3, nullptr));
    } // the caller's file stays open
    // The same C stream is used for writing and then for reading, and C requires a flush or a seek
    // between output and input.
    ASSERT_EQ(std::fflush(file), 0);
    {
        CFileReader r;
        r.Attach(file);
        ASSERT_TRUE(r.Seek(0));
        // A regular file at offset 0, so its full size of 8 is reported.
        EXPECT_EQ(r.BytesLeft(), 8);
        std::int32_t value = 0;
        ASSERT_TRUE(r.ReadInt(value));
        EXPECT_EQ(value, -6);
        std::string text;
        ASSERT_TRUE(r.ReadString(text, 65535));
        EXPECT_EQ(text, "go");
        // All 8 bytes have been read, so the next byte fails at end of file.
        EXPECT_FALSE(r.ReadByte(*reinterpret_cast<std::uint8_t*>(&value)));
        EXPECT_TRUE(r.Seek(2));
        EXPECT_FALSE(r.Seek(-1));
    }
    // Neither stream closed the attached file.
    EXPECT_EQ(std::fseek(file, 0, SEEK_END), 0); // still open after both streams are gone
    EXPECT_EQ(std::ftell(file), 8);
    std::fclose(file);

    CFileReader empty;
    std::uint8_t byte = 0;
    // A default reader has no file, so reads and seeks both fail.
    EXPECT_FALSE(empty.ReadByte(byte));
    EXPECT_FALSE(empty.Seek(0));
}

TEST(BinStreamTest, ByteBuffer)
{
    CByteBuffer buffer;
    ASSERT_TRUE(buffer.Allocate(100));
    EXPECT_NE(buffer.data, nullptr);
    EXPECT_EQ(buffer.length, 100);
    // Allocate(0) frees the 100-byte block and leaves the buffer empty.
    ASSERT_TRUE(buffer.Allocate(0));
    EXPECT_EQ(buffer.data, nullptr);
    EXPECT_EQ(buffer.length, 0);
    ASSERT_TRUE(buffer.Allocate(8));
    std::uint8_t* handedOver = buffer.data;
    buffer.Clear(); // ownership passed on
    EXPECT_EQ(buffer.data, nullptr);
    // The block came from new[], so whoever takes it frees it with delete[].
    delete[] handedOver;
}

} // namespace
