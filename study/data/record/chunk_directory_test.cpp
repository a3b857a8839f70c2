/*
 * Tests the chunk directory and chunk object code byte for byte, through memory blocks and a
 * temporary file. ThreeChunks is a minimal chunk object whose tags 7, 8 and 9 index its three byte
 * vectors, so every round trip can be checked by comparing the vectors. PutInt builds expected
 * images by hand, least significant byte first, and the tests compare those images with what the
 * writers produce. The damaged-image cases check that each refused read leaves the directory
 * empty.
 */
#include "study/data/record/chunk_directory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the tags in stored order, so comparisons with it also check the ordering.
std::vector<std::int32_t> Tags(const CChunkDirectory& d)
{
    std::vector<std::int32_t> tags;
    for (const ChunkEntry& e : d.entries)
        tags.push_back(e.tag);
    return tags;
}

// Three opaque chunks of 4, 2 and 9 bytes under tags 7, 8 and 9; chunk i is filled with 0xA0 + i.
class ThreeChunks : public CChunkObject {
public:
    // Sizes of 4, 2 and 9 bytes give a 42-byte directory (3*12+6) and a 57-byte object.
    std::vector<Bytes> chunks{Bytes(4, 0xA0), Bytes(2, 0xA1), Bytes(9, 0xA2)};

    bool BuildDirectory(CChunkDirectory& d) const override
    {
        d.Clear();
        for (std::size_t i = 0; i < chunks.size(); ++i)
            d.Append({static_cast<std::int32_t>(7 + i), 0, static_cast<std::int32_t>(chunks[i].size())});
        return true;
    }
    bool ReadChunk(CMemReader& r, const ChunkEntry& e) override { return ReadAny(r, e); }
    // The file overloads wrap the FILE anew for each chunk; ReadAny seeks to the entry's absolute
    // offset before reading.
    bool ReadChunk(std::FILE* f, const ChunkEntry& e) override
    {
        CChunkFileReader r(f);
        return ReadAny(r, e);
    }
    bool WriteChunk(CMemWriter& w, const ChunkEntry& e) const override { return WriteAny(w, e); }
    bool WriteChunk(std::FILE* f, const ChunkEntry& e) const override
    {
        CChunkFileWriter w(f);
        return WriteAny(w, e);
    }

private:
    template <typename R>
    bool ReadAny(R& r, const ChunkEntry& e)
    {
        // Tags outside 7..9 fail the whole read. The read length is the target vector's current
        // size, so a reader must pre-size the vectors.
        if (e.tag < 7 || e.tag > 9 || !SeekTo(r, e.offset))
            return false;
        Bytes& chunk = chunks[static_cast<std::size_t>(e.tag - 7)];
        return r.Read(static_cast<int>(chunk.size()), chunk.data());
    }
    template <typename W>
    bool WriteAny(W& w, const ChunkEntry& e) const
    {
        if (e.tag < 7 || e.tag > 9 || !SeekTo(w, e.offset))
            return false;
        const Bytes& chunk = chunks[static_cast<std::size_t>(e.tag - 7)];
        return w.Write(static_cast<int>(chunk.size()), chunk.data());
    }
};

// Stores v least significant byte first, the order the expected images assume the writers use.
void PutInt(Bytes& b, std::size_t at, std::int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
}

// Adding tags 2, 0 and then 1 places 1 at index 1. Re-adding tag 1 replaces its length in place
// and keeps three entries.
TEST(ChunkDirectoryTest, AddSortedKeepsTagOrderAndReplacesSameTag)
{
    CChunkDirectory d;
    d.AddSorted({2, 0, 20});
    d.AddSorted({0, 0, 0});
    EXPECT_EQ(d.AddSorted({1, 0, 10}), 1);
    EXPECT_EQ(Tags(d), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(d.AddSorted({1, 0, 11}), 1);
    ASSERT_EQ(d.Count(), 3);
    EXPECT_EQ(d.Entry(1).length, 11);
    d.AddSorted({5, 0, 1});
    EXPECT_EQ(Tags(d), (std::vector<std::int32_t>{0, 1, 2, 5}));
}

TEST(ChunkDirectoryTest, OffsetsAndSizes)
{
    CChunkDirectory d;
    d.Append({0, 0, 40});
    d.Append({1, 0, 10});
    d.Append({2, 0, 0});
    d.Append({3, 0, -5}); // a negative length takes no room
    d.Append({4, 0, 1});
    // From 18, the offsets are 18, 58, 68, 68 and 68. The directory takes 5*12+6 = 66 bytes, and
    // the lengths of 0 or more sum to 51, for 117 in all.
    ASSERT_TRUE(d.ComputeOffsets(18));
    std::vector<std::int32_t> offsets;
    for (const ChunkEntry& e : d.entries)
        offsets.push_back(e.offset);
    EXPECT_EQ(offsets, (std::vector<std::int32_t>{18, 58, 68, 68, 68}));
    EXPECT_EQ(d.GetDirectorySize(), 66);
    EXPECT_EQ(d.SumLengths(), 51);
    EXPECT_EQ(d.GetTotalSize(), 117);
    EXPECT_FALSE(d.ComputeOffsets(INT32_MAX)); // the second offset would not fit
}

TEST(ChunkDirectoryTest, EmptyDirectoryIsSixBytesAndReadsBack)
{
    // The 0xEE fill makes any byte the writer skipped show up in the comparison.
    Bytes block(6, 0xEE);
    CMemWriter w;
    w.Attach(block.data(), 6);
    ASSERT_TRUE(CChunkDirectory().Write(w, 0));
    EXPECT_EQ(block, (Bytes{0x00, 0, 0, 0, 0, 0xFF}));

    CChunkDirectory d;
    // A leftover entry checks that a successful read of zero entries replaces the old contents.
    d.Append({1, 2, 3});
    CMemReader r;
    r.Attach(block.data(), 6);
    EXPECT_TRUE(d.Read(r, 0));
    EXPECT_EQ(d.Count(), 0);
}

TEST(ChunkObjectTest, WritesDirectoryThenChunksBackToBack)
{
    ThreeChunks object;
    // 6 + 3*12 directory bytes plus 4 + 2 + 9 chunk bytes make 57.
    EXPECT_EQ(object.GetSize(), 57);
    Bytes block(57, 0xEE);
    CMemWriter w;
    w.Attach(block.data(), 57);
    ASSERT_TRUE(object.WriteToMemory(w, 0, 57));

    Bytes expected(6 + 36);
    expected[0] = 0x00;
    PutInt(expected, 1, 3);
    // Offsets are absolute: 42 is the directory's size, and each later chunk starts where the
    // previous one's length ends.
    const std::int32_t entries[3][3] = {{7, 42, 4}, {8, 46, 2}, {9, 48, 9}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            PutInt(expected, static_cast<std::size_t>(5 + 12 * i + 4 * j), entries[i][j]);
    expected[41] = 0xFF;
    expected.insert(expected.end(), 4, 0xA0);
    expected.insert(expected.end(), 2, 0xA1);
    expected.insert(expected.end(), 9, 0xA2);
    EXPECT_EQ(block, expected);

    ThreeChunks back;
    // The vectors are pre-sized because ReadAny reads as many bytes as each vector holds.
    back.chunks = {Bytes(4), Bytes(2), Bytes(9)};
    CMemReader r;
    r.Attach(block.data(), 57);
    ASSERT_TRUE(back.ReadFromMemory(r, 0));
    EXPECT_EQ(back.chunks, object.chunks);
}

TEST(ChunkObjectTest, LimitBelowSizeFailsWithoutWriting)
{
    ThreeChunks object;
    Bytes block(80, 0xEE);
    CMemWriter w;
    w.Attach(block.data(), 80);
    // A limit of 56 is one byte short of the 57-byte object, so the write fails, and the untouched
    // 0xEE fill shows that nothing was written.
    EXPECT_FALSE(object.WriteToMemory(w, 5, 56));
    EXPECT_EQ(block, Bytes(80, 0xEE));
    // A limit of -1 lifts the limit.
    EXPECT_TRUE(object.WriteToMemory(w, 5, -1));
    // Offsets are absolute: the first chunk sits right behind the directory at 5.
    EXPECT_EQ(block[5 + 42], 0xA0);
}

TEST(ChunkObjectTest, FileFormsTransferTheSameBytes)
{
    ThreeChunks object;
    // Ten leading bytes put the object at a non-zero position, so absolute offsets are exercised.
    Bytes memory(10 + 57, 0);
    CMemWriter w;
    w.Attach(memory.data(), static_cast<int>(memory.size()));
    ASSERT_TRUE(object.WriteToMemory(w, 10, -1));

    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The file gets the same ten zero bytes, so the two images can be compared whole.
    ASSERT_EQ(std::fwrite(Bytes(10, 0).data(), 1, 10, f), 10u);
    ASSERT_TRUE(object.WriteToFile(f, 10, 57));
    std::fflush(f);
    Bytes onDisk(memory.size());
    std::rewind(f);
    ASSERT_EQ(std::fread(onDisk.data(), 1, onDisk.size(), f), onDisk.size());
    EXPECT_EQ(onDisk, memory);

    ThreeChunks back;
    back.chunks = {Bytes(4), Bytes(2), Bytes(9)};
    // This read needs no rewind, because ReadAny and the directory reader seek to absolute offsets
    // themselves.
    EXPECT_TRUE(back.ReadFromFile(f, 10));
    EXPECT_EQ(back.chunks, object.chunks);
    CChunkDirectory d;
    EXPECT_TRUE(d.Read(f, 10));
    EXPECT_EQ(Tags(d), (std::vector<std::int32_t>{7, 8, 9}));
    std::fclose(f);
}

// Damaged directories: each is refused and leaves the directory empty.
TEST(ChunkDirectoryTest, DamagedDirectoriesAreRefused)
{
    // A valid directory of two entries, changed one way per case.
    auto valid = [] {
        // Bytes 1..4 hold a count of 2, and the entry tags sit at bytes 5 and 17 with offsets and
        // lengths left at 0. The last of the 30 bytes is the end mark.
        Bytes b(6 + 24, 0);
        PutInt(b, 1, 2);
        PutInt(b, 5, 1);
        PutInt(b, 17, 2);
        b.back() = 0xFF;
        return b;
    };
    // Each case breaks one rule. A count of 3, or 0x7FFFFFFF, needs more than the 25 bytes after
    // the count. The repeated tag writes 1 over the second tag. Cutting the last byte leaves 24
    // bytes where two entries and the end mark need 25.
    struct Case {
        const char* name;
        void (*damage)(Bytes&);
    } cases[] = {
        {"start byte", [](Bytes& b) { b[0] = 0x01; }},
        {"end byte FE", [](Bytes& b) { b.back() = 0xFE; }},
        {"negative count", [](Bytes& b) { PutInt(b, 1, -1); }},
        {"huge count", [](Bytes& b) { PutInt(b, 1, 0x7FFFFFFF); }},
        {"count one too many", [](Bytes& b) { PutInt(b, 1, 3); }},
        {"repeated tag", [](Bytes& b) { PutInt(b, 17, 1); }},
        {"cut before end byte", [](Bytes& b) { b.pop_back(); }},
    };
    for (const Case& c : cases) {
        Bytes b = valid();
        c.damage(b);
        CMemReader r;
        r.Attach(b.data(), static_cast<int>(b.size()));
        CChunkDirectory d;
        // A stale entry shows that a refused read still empties the directory.
        d.Append({4, 4, 4});
        EXPECT_FALSE(d.Read(r, 0)) << c.name;
        EXPECT_EQ(d.Count(), 0) << c.name;
    }
    // The undamaged image must read back, so the failures above come from the damage alone.
    Bytes b = valid();
    CMemReader r;
    r.Attach(b.data(), static_cast<int>(b.size()));
    CChunkDirectory d;
    EXPECT_TRUE(d.Read(r, 0));
    EXPECT_EQ(Tags(d), (std::vector<std::int32_t>{1, 2}));
}

} // namespace
