/*
 * Tests the partial-position library. It checks the exact 728-byte record image, and that keys and
 * buckets depend on the stones and side but not the mask. Two masks over equal stones stay
 * distinct records, yet each is found from every orientation. A lookup turns stones and mask
 * together and reports the transform back. Deleting a record keeps the bucket order of the rest.
 */
#include "study/data/positions/partial_position_store.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "study/data/base/test_folder.h"
#include "study/data/record/symmetry.h"

namespace {

// Point index on a 19 x 19 board, x + 19 y.
int Pt(int x, int y)
{
    return x + y * 19;
}

// Stones inside a rectangular mask from (x0, y0) to (x1, y1).
CPartialPositionRecord Shape(const std::vector<int>& black, const std::vector<int>& white, int x0, int y0, int x1,
                             int y1, int side)
{
    CPartialPositionRecord shape;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            shape.mask.SetPoint(Pt(x, y), 1);
    for (int pos : black)
        shape.stones.SetPoint(pos, 1);
    for (int pos : white)
        shape.stones.SetPoint(pos, 2);
    shape.side = static_cast<std::uint8_t>(side);
    return shape;
}

CBoard Turned(const CBoard& board, int type)
{
    CSymmetry symmetry(board.width, board.height);
    symmetry.SetType(type);
    CBoard out;
    EXPECT_TRUE(symmetry.TransformBoard(board, out));
    return out;
}

class PartialPositionStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(store.Create(folder / "GPP.dat", CPartialPositionStore::kSlotCount), 1); }

    TestFolder folder;
    CPartialPositionStore store;
};

TEST(PartialPositionLayout, RecordImageIsByteExact)
{
    // Black at (0,0), white at (1,0), a 2 x 2 mask over points 0, 1, 19 and 20, and white to move;
    // the default layers are 19 x 19, so the image is 1 + 361 + 361 + 1 + 4 = 728 bytes.
    CPartialPositionRecord shape = Shape({Pt(0, 0)}, {Pt(1, 0)}, 0, 0, 1, 1, 2);
    shape.id = 258;
    std::vector<std::uint8_t> expected{0};
    for (int pos = 0; pos < 361; ++pos)
        expected.push_back(pos == 0 ? 1 : pos == 1 ? 2 : 0);
    for (int pos = 0; pos < 361; ++pos)
        expected.push_back(pos == 0 || pos == 1 || pos == 19 || pos == 20 ? 1 : 0);
    // Side 2, then the id 258 as the bytes 2, 1, 0, 0: a little-endian four-byte integer, since
    // 258 = 2 + 1 * 256.
    for (int byte : {2, 2, 1, 0, 0})
        expected.push_back(static_cast<std::uint8_t>(byte));
    ASSERT_EQ(shape.GetDiskSize(), 728);
    ASSERT_EQ(expected.size(), 728u);
    // Filled with 0xEE, so any byte that Write leaves untouched would show up in the comparison.
    std::vector<std::uint8_t> image(728, 0xEE);
    CMemWriter writer;
    writer.Attach(image.data(), 728);
    ASSERT_TRUE(shape.Write(writer));
    EXPECT_EQ(image, expected);

    CPartialPositionRecord read;
    CMemReader reader;
    reader.Attach(expected.data(), 728);
    ASSERT_TRUE(read.Read(reader));
    EXPECT_TRUE(read.SameAs(shape));
    EXPECT_EQ(read.id, 258);
    // One byte short: the last read of the id fails, and Read clears the record to id -1.
    reader.Attach(expected.data(), 727);
    EXPECT_FALSE(read.Read(reader));
    EXPECT_EQ(read.id, -1);
}

TEST(PartialPositionLayout, KeyAndBucketComeFromTheStonesAlone)
{
    struct Case {
        const char* what;
        CPartialPositionRecord shape;
        PositionKey key;
        int bucket;
    };
    // The empty area gives the key {0, -1, -1, -1} whichever side moves, but the side changes the
    // bucket from 0 to 1. The last two cases share key and bucket even though their masks differ.
    const Case cases[] = {
        {"empty area, black to move", Shape({}, {}, 0, 0, 5, 5, 1), {0, -1, -1, -1}, 0},
        {"empty area, white to move", Shape({}, {}, 0, 0, 5, 5, 2), {0, -1, -1, -1}, 1},
        {"three stones", Shape({60, 300}, {72}, 0, 0, 18, 18, 1), {2, 60, 72, 300}, 6},
        {"three stones, small mask", Shape({60, 300}, {72}, 3, 3, 4, 4, 1), {2, 60, 72, 300}, 6},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.shape.GetPositionKey(), c.key) << c.what;
        EXPECT_EQ(c.shape.BucketNumber(), c.bucket) << c.what;
    }
}

TEST_F(PartialPositionStoreTest, MasksKeepEqualStonesApart)
{
    // The same two stones under a 5 x 5 mask and a 7 x 7 mask.
    CPartialPositionRecord narrow = Shape({Pt(2, 2)}, {Pt(3, 2)}, 0, 0, 4, 4, 1);
    CPartialPositionRecord wide = Shape({Pt(2, 2)}, {Pt(3, 2)}, 0, 0, 6, 6, 1);
    ASSERT_EQ(store.InsertRecord(narrow), 1);
    ASSERT_EQ(store.InsertRecord(wide), 1);
    EXPECT_NE(narrow.id, wide.id);
    RecordSlot slot;
    ASSERT_EQ(store.ReadSlot(narrow.id, slot), 1);
    EXPECT_EQ(slot.length, 728);
    for (const auto* shape : {&narrow, &wide}) {
        // For orientations -1 through 6, each turned query finds its own record and never the one
        // with the other mask.
        for (int orientation = -1; orientation < 7; ++orientation) {
            CPartialPositionRecord query;
            query.stones = Turned(shape->stones, orientation);
            query.mask = Turned(shape->mask, orientation);
            query.side = 1;
            int transform = 0;
            ASSERT_EQ(store.FindWithSymmetry(query, transform), 1) << orientation;
            EXPECT_EQ(query.id, shape->id) << orientation;
        }
        // FindExact on an unturned copy, with its id reset, fills the stored id back in.
        CPartialPositionRecord exact = *shape;
        exact.id = -1;
        ASSERT_EQ(store.FindExact(exact), 1);
        EXPECT_EQ(exact.id, shape->id);
    }
    // A third mask over the same stones is not there.
    CPartialPositionRecord other = Shape({Pt(2, 2)}, {Pt(3, 2)}, 0, 0, 5, 5, 1);
    int transform = 0;
    EXPECT_EQ(store.FindWithSymmetry(other, transform), 0);
}

TEST_F(PartialPositionStoreTest, CornerShapeIsFoundFromEveryCorner)
{
    // A corner shape without symmetry of its own, at the top left.
    CPartialPositionRecord stored = Shape({Pt(2, 3), Pt(3, 3)}, {Pt(2, 4)}, 0, 0, 6, 5, 2);
    ASSERT_EQ(store.InsertRecord(stored), 1);
    for (int orientation = 0; orientation < 7; ++orientation) {
        CPartialPositionRecord query;
        query.stones = Turned(stored.stones, orientation);
        query.mask = Turned(stored.mask, orientation);
        query.side = 2;
        const CPartialPositionRecord own = query;
        // -9 lies outside the orientations, so the checks below show that a transform was written.
        int transform = -9;
        ASSERT_EQ(store.FindWithSymmetry(query, transform), 1) << orientation;
        EXPECT_EQ(query.id, stored.id);
        // The query's layers are left as given; only its id is filled in.
        EXPECT_TRUE(query.Equals(own));
        // Turning the query by the reported transform gives back the stored layers.
        EXPECT_TRUE(Turned(own.stones, transform).Equals(stored.stones)) << orientation;
        EXPECT_TRUE(Turned(own.mask, transform).Equals(stored.mask)) << orientation;
    }
    // Stones moved to the bottom-right corner with the mask left behind: no match.
    CPartialPositionRecord mixed;
    mixed.stones = Turned(stored.stones, 3);
    mixed.mask = stored.mask;
    mixed.side = 2;
    int transform = 0;
    EXPECT_EQ(store.FindWithSymmetry(mixed, transform), 0);
}

TEST_F(PartialPositionStoreTest, DeletingTheMiddleOfThreeKeepsOrder)
{
    std::vector<CPartialPositionRecord> shapes = {
        Shape({Pt(1, 1)}, {}, 0, 0, 3, 3, 1),
        Shape({Pt(2, 1)}, {}, 0, 0, 3, 3, 1),
        Shape({Pt(3, 1)}, {}, 0, 0, 3, 3, 1),
    };
    for (auto& shape : shapes)
        ASSERT_EQ(store.InsertRecord(shape), 1);
    // All three shapes land in the bucket of shapes[0], as the two entries read back show;
    // deleting the middle one must keep the other two in insertion order.
    ASSERT_EQ(store.DeleteRecord(shapes[1].id), 1);
    CPositionBucket bucket;
    ASSERT_EQ(store.ReadBucket(shapes[0].BucketNumber(), bucket), 1);
    ASSERT_EQ(bucket.entries.size(), 2u);
    EXPECT_EQ(bucket.entries[0].recordId, shapes[0].id);
    EXPECT_EQ(bucket.entries[1].recordId, shapes[2].id);
    CPartialPositionRecord query = shapes[1];
    int transform = 0;
    EXPECT_EQ(store.FindWithSymmetry(query, transform), 0);
    query = shapes[2];
    ASSERT_EQ(store.FindWithSymmetry(query, transform), 1);
    EXPECT_EQ(query.id, shapes[2].id);
}

} // namespace
