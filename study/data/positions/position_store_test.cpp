/*
 * Tests the whole-board position library through its public calls and compares the fast lookups
 * with plain procedures built here. Helpers place stones, make random positions and turn boards
 * with CSymmetry directly. They also redo exact search as a bucket walk and symmetric search as
 * eight exact searches, taking the first orientation in the order -1 (the identity), then 0 to 6.
 * The tests cover keys, slot numbers, byte images, bucket growth, insert and delete order, id
 * reuse, reopening, read-only mode, failed and damaged writes, lookups from other threads, and
 * RebuildPositionStore. Each fixture test starts from a newly created GFP.dat.
 */
#include "study/data/positions/position_store.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "study/data/base/test_folder.h"
#include "study/data/record/symmetry.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Black points get 1 and white points 2; the id stays -1 until InsertRecord assigns one.
CPositionRecord Position(const std::vector<int>& black, const std::vector<int>& white, int side)
{
    CPositionRecord record;
    for (int pos : black)
        record.board.SetPoint(pos, 1);
    for (int pos : white)
        record.board.SetPoint(pos, 2);
    record.side = static_cast<std::uint8_t>(side);
    return record;
}

// Draws points until `stones` distinct empty ones are filled, alternating black and white, so
// `stones` must stay at most 361 or the loop never ends. The side is 1 or 2.
CPositionRecord RandomPosition(std::mt19937& random, int stones)
{
    CPositionRecord record;
    std::uniform_int_distribution<int> point(0, 360);
    for (int placed = 0; placed < stones;) {
        const int pos = point(random);
        if (record.board.GetPoint(pos) == 0)
            record.board.SetPoint(pos, 1 + placed++ % 2);
    }
    record.side = static_cast<std::uint8_t>(1 + random() % 2);
    return record;
}

// Orientation `type` of a board, computed with the symmetry class directly.
CBoard Turned(const CBoard& board, int type)
{
    CSymmetry symmetry(board.width, board.height);
    symmetry.SetType(type);
    CBoard out;
    EXPECT_TRUE(symmetry.TransformBoard(board, out));
    return out;
}

// The buffer is prefilled with 0xEE, so any byte Write leaves unwritten shows up against the
// expected image.
Bytes Image(const CPositionRecord& record)
{
    Bytes bytes(static_cast<std::size_t>(record.GetDiskSize()), 0xEE);
    CMemWriter writer;
    writer.Attach(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_TRUE(record.Write(writer));
    return bytes;
}

void PutLe(Bytes& bytes, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Empty both for an empty bucket and for one that cannot be read.
std::vector<int> BucketIds(const CPositionStore& store, int number)
{
    CPositionBucket bucket;
    std::vector<int> ids;
    if (store.ReadBucket(number, bucket))
        for (const auto& entry : bucket.entries)
            ids.push_back(entry.recordId);
    return ids;
}

// The lookup as eight separate exact searches: the identity, then types 0..6.
int EightExactSearches(const CPositionStore& store, const CPositionRecord& query, int& id)
{
    for (int type = -1; type < 7; ++type) {
        CPositionRecord probe = query;
        probe.board = Turned(query.board, type);
        if (store.FindExact(probe)) {
            id = probe.id;
            return type;
        }
    }
    return -2;
}

class PositionStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(store.Create(path, CPositionStore::kSlotCount), 1); }

    TestFolder folder;
    const std::string path = folder / "GFP.dat";
    CPositionStore store;
};

// The expected keys are {black stones, lowest point, point at index n / 2 of the n occupied points
// in order, highest point}, with -1 points on an empty board. For the four stones 1, 5, 9 and 200
// the middle is 9. The expected buckets are 2 × stones + side - 1: four stones with white to move
// give 9, and a full board with white gives 723. A side other than 1 or 2 gives -1.
TEST(PositionKeys, KeysAndBucketsFromTheStones)
{
    struct Case {
        const char* what;
        CPositionRecord record;
        PositionKey key;
        int bucket;
    };
    CPositionRecord full;
    full.board.Fill(2);
    full.side = 2;
    const Case cases[] = {
        {"empty, black to move", Position({}, {}, 1), {0, -1, -1, -1}, 0},
        {"empty, white to move", Position({}, {}, 2), {0, -1, -1, -1}, 1},
        {"three stones", Position({60, 300}, {72}, 1), {2, 60, 72, 300}, 6},
        {"four stones: middle is the third", Position({5}, {1, 9, 200}, 2), {1, 1, 9, 200}, 9},
        {"one stone", Position({}, {360}, 1), {0, 360, 360, 360}, 2},
        {"no side", Position({60}, {}, 0), {1, 60, 60, 60}, -1},
        {"side 3", Position({60}, {}, 3), {1, 60, 60, 60}, -1},
        {"full board, white to move", full, {0, 0, 180, 360}, 723},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.record.GetPositionKey(), c.key) << c.what;
        EXPECT_EQ(c.record.BucketNumber(), c.bucket) << c.what;
    }
    // Record slots are the ids 0..999999. Bucket slots follow at 1000000 + number for the 724
    // buckets 0..723, and anything beyond either range gives -1.
    EXPECT_EQ(CPositionStore::RecordSlotOf(999999), 999999);
    EXPECT_EQ(CPositionStore::RecordSlotOf(1000000), -1);
    EXPECT_EQ(CPositionStore::RecordSlotOf(-1), -1);
    EXPECT_EQ(CPositionStore::BucketSlotOf(0), 1000000);
    EXPECT_EQ(CPositionStore::BucketSlotOf(723), 1000723);
    EXPECT_EQ(CPositionStore::BucketSlotOf(724), -1);
}

TEST(PositionLayout, RecordAndBucketImagesAreByteExact)
{
    // 1 zero byte + 361 points + 1 side byte + 4 id bytes = 367. The id has a different value in
    // each byte, so the byte order shows in the image.
    CPositionRecord record = Position({0, 60}, {360}, 2);
    record.id = 0x01020304;
    Bytes expected{0};
    for (int pos = 0; pos < 361; ++pos)
        expected.push_back(pos == 0 || pos == 60 ? 1 : pos == 360 ? 2 : 0);
    expected.push_back(2);
    PutLe(expected, 0x01020304, 4);
    EXPECT_EQ(expected.size(), 367u);
    EXPECT_EQ(Image(record), expected);

    CPositionRecord read;
    CMemReader reader;
    reader.Attach(expected.data(), 367);
    ASSERT_TRUE(read.Read(reader));
    EXPECT_TRUE(read.SameAs(record));
    EXPECT_EQ(read.id, 0x01020304);
    expected[0] = 1; // a record must begin with 0
    reader.Attach(expected.data(), 367);
    EXPECT_FALSE(read.Read(reader));
    EXPECT_EQ(read.id, -1);
    EXPECT_EQ(read.side, 0);

    // A bucket block is an 8-byte header (number, count) and 24 bytes per entry: four int16 key
    // values, then four int32 values, the record id followed by the slot. One entry fills 32
    // bytes, and the rest of the 488 is zero.
    CPositionBucket bucket;
    bucket.number = 6;
    bucket.entries.push_back({{2, 60, 72, 300}, 17, {1000, 367, 366}});
    Bytes block(static_cast<std::size_t>(bucket.GetBlockSize()), 0);
    CMemWriter writer;
    writer.Attach(block.data(), static_cast<int>(block.size()));
    ASSERT_TRUE(bucket.Write(writer));
    Bytes image;
    PutLe(image, 6, 4);
    PutLe(image, 1, 4);
    for (int value : {2, 60, 72, 300})
        PutLe(image, static_cast<std::uint64_t>(value), 2);
    for (int value : {17, 1000, 367, 366})
        PutLe(image, static_cast<std::uint64_t>(value), 4);
    image.resize(488, 0);
    EXPECT_EQ(block, image);

    struct Size {
        int entries;
        int blockSize;
    };
    // Blocks grow in steps of 480 bytes, room for 20 more entries: 0..19 entries take 488, 20..39
    // take 968, and 40 take 1448.
    for (const Size& s : {Size{0, 488}, Size{19, 488}, Size{20, 968}, Size{39, 968}, Size{40, 1448}}) {
        bucket.entries.resize(static_cast<std::size_t>(s.entries));
        EXPECT_EQ(bucket.GetBlockSize(), s.blockSize) << s.entries;
    }
}

TEST(PositionLayout, BucketReaderRefusesCountsBeyondTheBlock)
{
    Bytes image;
    PutLe(image, 6, 4);
    PutLe(image, 2, 4);
    // Two entries need 8 + 48 bytes, but only 55 are given.
    image.resize(8 + 24 + 23, 0); // room for one entry and a bit
    CPositionBucket bucket;
    CMemReader reader;
    reader.Attach(image.data(), static_cast<int>(image.size()));
    EXPECT_FALSE(bucket.Read(reader));
    EXPECT_TRUE(bucket.entries.empty());
    // Read as a signed count, 0xFFFFFFFF is -1 and is refused.
    image[4] = 0xFF; // count 0xFFFFFFFF: negative
    image[5] = image[6] = image[7] = 0xFF;
    reader.Attach(image.data(), static_cast<int>(image.size()));
    EXPECT_FALSE(bucket.Read(reader));
}

// Ids are given from 0 in insert order, and entries are appended to the bucket in the same order.
TEST_F(PositionStoreTest, InsertFindAndDeleteFollowTheBucketOrder)
{
    // Three positions of one bucket (two stones, black to move).
    CPositionRecord a = Position({60}, {72}, 1);
    CPositionRecord b = Position({61}, {72}, 1);
    CPositionRecord c = Position({62}, {72}, 1);
    for (auto* record : {&a, &b, &c})
        ASSERT_EQ(store.InsertRecord(*record), 1);
    EXPECT_EQ(a.id, 0);
    EXPECT_EQ(b.id, 1);
    EXPECT_EQ(c.id, 2);
    const int number = a.BucketNumber();
    EXPECT_EQ(BucketIds(store, number), (std::vector<int>{0, 1, 2}));

    CPositionRecord read;
    ASSERT_EQ(store.ReadRecord(1, read), 1);
    EXPECT_TRUE(read.SameAs(b));
    EXPECT_EQ(read.id, 1);
    RecordSlot slot;
    ASSERT_EQ(store.ReadSlot(1, slot), 1);
    EXPECT_EQ(slot.length, 367);

    // Deleting the middle keeps the others in order; the hint lowered to it reuses the id.
    ASSERT_EQ(store.DeleteRecord(1), 1);
    EXPECT_EQ(BucketIds(store, number), (std::vector<int>{0, 2}));
    EXPECT_EQ(store.ReadRecord(1, read), 0);
    CPositionRecord probe = b;
    EXPECT_EQ(store.FindExact(probe), 0);
    // The hint lets the next insert take the freed id 1; its entry goes to the end of the bucket,
    // giving {0, 2, 1}.
    store.SetFreeIdHint(1);
    CPositionRecord d = Position({63}, {72}, 1);
    ASSERT_EQ(store.InsertRecord(d), 1);
    EXPECT_EQ(d.id, 1);
    EXPECT_EQ(BucketIds(store, number), (std::vector<int>{0, 2, 1}));
    // Deleting an id that has no record still reports 1.
    EXPECT_EQ(store.DeleteRecord(999), 1); // nothing there

    // The same position twice gets two ids; the exact search finds the first.
    CPositionRecord again = Position({60}, {72}, 1);
    ASSERT_EQ(store.InsertRecord(again), 1);
    // The duplicate gets its own id, while FindExact returns 0, the earlier entry in the bucket.
    EXPECT_EQ(again.id, 3);
    probe = Position({60}, {72}, 1);
    ASSERT_EQ(store.FindExact(probe), 1);
    EXPECT_EQ(probe.id, 0);

    // Deleting the only record of a bucket empties its slot.
    CPositionRecord lone = Position({}, {}, 2);
    // An empty board with white to move is alone in bucket 1. Deleting its only record leaves the
    // bucket slot empty rather than holding an empty block.
    ASSERT_EQ(store.InsertRecord(lone), 1);
    ASSERT_EQ(store.DeleteRecord(lone.id), 1);
    ASSERT_EQ(store.ReadSlot(CPositionStore::BucketSlotOf(1), slot), 1);
    EXPECT_EQ(IsRecordSlotEmpty(slot), 1);

    // Side 0 can neither be stored nor found.
    CPositionRecord noSide = Position({60}, {72}, 0);
    // Side 0 has no bucket (-1), so the insert fails, and the miss reports transform -1.
    EXPECT_EQ(store.InsertRecord(noSide), 0);
    int transform = 5;
    EXPECT_EQ(store.FindWithSymmetry(noSide, transform), 0);
    EXPECT_EQ(transform, -1);
    EXPECT_EQ(store.FindExact(noSide), 0);
}

// Two stones with black to move put every record in bucket 4. After insert i the bucket holds i +
// 1 entries: 1 to 19 fit in 488 bytes, and the 20th makes both length and capacity 968.
TEST_F(PositionStoreTest, BucketBlockGrowsAtTwentyEntries)
{
    int number = -1;
    for (int i = 0; i < 20; ++i) {
        CPositionRecord record = Position({i}, {200}, 1);
        ASSERT_EQ(store.InsertRecord(record), 1);
        number = record.BucketNumber();
        RecordSlot slot;
        ASSERT_EQ(store.ReadSlot(CPositionStore::BucketSlotOf(number), slot), 1);
        EXPECT_EQ(slot.length, i < 19 ? 488 : 968) << i;
        EXPECT_EQ(slot.capacity, i < 19 ? 488 : 968) << i;
    }
    EXPECT_EQ(BucketIds(store, number).size(), 20u);
}

TEST_F(PositionStoreTest, MirrorImageIsFoundWithItsTransform)
{
    // No symmetry of its own: stones at (3, 2) black and (5, 4) white, white to move.
    CPositionRecord stored = Position({3 + 2 * 19}, {5 + 4 * 19}, 2);
    // The lookup reports type 0 and fills in the id but leaves the query's board as it was.
    ASSERT_EQ(store.InsertRecord(stored), 1);
    CPositionRecord query;
    query.board = Turned(stored.board, 0); // its mirror image along x
    query.side = 2;
    const CBoard own = query.board;
    int transform = 9;
    ASSERT_EQ(store.FindWithSymmetry(query, transform), 1);
    EXPECT_EQ(transform, 0);
    EXPECT_EQ(query.id, stored.id);
    EXPECT_TRUE(query.board.Equals(own));
    // The other side to move is another position.
    query.side = 1;
    // The same stones with black to move fall into another bucket, so this is a miss reported as
    // -1.
    EXPECT_EQ(store.FindWithSymmetry(query, transform), 0);
    EXPECT_EQ(transform, -1);
}

TEST_F(PositionStoreTest, SymmetricLookupAgreesWithEightExactSearches)
{
    // Random positions of 1 to 12 stones, so many buckets hold several boards.
    std::mt19937 random(4121);
    std::vector<CPositionRecord> stored;
    for (int i = 0; i < 500; ++i) {
        CPositionRecord record = RandomPosition(random, 1 + i % 12);
        ASSERT_EQ(store.InsertRecord(record), 1);
        stored.push_back(record);
    }
    // Positions with symmetries of their own, and a mirror stored after its original: the
    // identity must win over the earlier entry of the original.
    CPositionRecord symmetric = Position({3 + 3 * 19, 15 + 15 * 19}, {15 + 3 * 19, 3 + 15 * 19}, 1);
    CPositionRecord original = Position({3 + 2 * 19, 4 + 2 * 19}, {5 + 9 * 19}, 1);
    CPositionRecord mirror = original;
    mirror.board = Turned(original.board, 2);
    // Inserted after the random positions and in this order, so `original` comes before `mirror`.
    for (auto* record : {&symmetric, &original, &mirror}) {
        ASSERT_EQ(store.InsertRecord(*record), 1);
        stored.push_back(*record);
    }

    int checked = 0;
    for (const auto& record : stored) {
        // 503 records × 8 orientations = 4024 lookups. Each is compared with EightExactSearches
        // and must leave the query's board and side unchanged.
        for (int orientation = -1; orientation < 7; ++orientation) {
            CPositionRecord query;
            query.board = Turned(record.board, orientation);
            query.side = record.side;
            const CBoard own = query.board;
            int expectedId = -1;
            const int expectedType = EightExactSearches(store, query, expectedId);
            int transform = -9;
            ASSERT_EQ(store.FindWithSymmetry(query, transform), 1);
            EXPECT_EQ(transform, expectedType);
            EXPECT_EQ(query.id, expectedId);
            EXPECT_EQ(query.side, record.side);
            EXPECT_TRUE(query.board.Equals(own));
            // The reported type maps the query onto the stored board.
            CPositionRecord found;
            ASSERT_EQ(store.ReadRecord(query.id, found), 1);
            // Turning the query by the reported type must give the stored board, so the type maps
            // the query onto the stored board and not the reverse.
            EXPECT_TRUE(Turned(own, transform).Equals(found.board));
            ++checked;
        }
    }
    EXPECT_EQ(checked, 503 * 8);

    // Queried as itself, the mirror matches its own entry at the identity, even though `original`,
    // earlier in the bucket, matches it under some other orientation.
    CPositionRecord query = mirror;
    int transform = 0;
    ASSERT_EQ(store.FindWithSymmetry(query, transform), 1);
    EXPECT_EQ(transform, -1);
    EXPECT_EQ(query.id, mirror.id);
    // The turned query is found at the identity, so the identity is tried before any other
    // orientation.
    query = symmetric;
    query.board = Turned(symmetric.board, 2);
    ASSERT_EQ(store.FindWithSymmetry(query, transform), 1);
    EXPECT_EQ(transform, -1);

    // Not stored: a miss, with the query untouched.
    CPositionRecord miss = Position({0, 1, 2}, {20, 21, 22}, 2);
    // A miss sets the type to -1 and leaves the id at -1.
    int missType = 3;
    EXPECT_EQ(store.FindWithSymmetry(miss, missType), 0);
    EXPECT_EQ(missType, -1);
    EXPECT_EQ(miss.id, -1);
}

// The exact search as written down: walk the bucket in order, read each entry with an equal key
// and take the first that is the same position.
int ScanBucket(const CPositionStore& store, const CPositionRecord& query)
{
    CPositionBucket bucket;
    if (!store.ReadBucket(query.BucketNumber(), bucket))
        return -1;
    const PositionKey key = query.GetPositionKey();
    for (const auto& entry : bucket.entries) {
        CPositionRecord candidate;
        if (entry.key == key && store.ReadRecordAt(entry.slot, candidate) && candidate.SameAs(query))
            return candidate.id;
    }
    return -1;
}

// Large buckets are searched through their entries sorted by key: with many equal keys (three
// stones, two of them black, in every colour order), repeated positions and mirror images, and
// after inserts and deletes, every lookup gives what walking the bucket gives.
TEST_F(PositionStoreTest, LargeBucketsGiveWhatTheBucketWalkGives)
{
    std::mt19937 random(4122);
    std::vector<CPositionRecord> stored;
    // Keeps each record with the id the insert gave it.
    auto insert = [&](CPositionRecord record) {
        ASSERT_EQ(store.InsertRecord(record), 1);
        stored.push_back(record);
    };
    std::uniform_int_distribution<int> point(0, 360);
    CPositionRecord repeated;
    while (stored.size() < 240) {
        // Three distinct points give three boards that share one key, each with a different point
        // white.
        int a = point(random), b = point(random), c = point(random);
        if (a == b || b == c || a == c)
            continue;
        for (int white : {a, b, c}) { // one key, three boards
            std::vector<int> black;
            for (int p : {a, b, c})
                if (p != white)
                    black.push_back(p);
            insert(Position(black, {white}, 1));
        }
        // When the count is divisible by 30, a middle record is inserted again under a second id,
        // and a copy of the newest record turned by type 3 is added.
        if (stored.size() % 30 == 0) {
            repeated = stored[stored.size() / 2];
            insert(repeated); // a second id for one position
            CPositionRecord mirror = stored.back();
            mirror.board = Turned(mirror.board, 3);
            insert(mirror);
        }
    }
    // Every board has three stones with black to move, so all share bucket 6, well past the
    // 20-entry block step.
    const int number = stored.front().BucketNumber();
    ASSERT_GE(BucketIds(store, number).size(), 240u);

    // For each record in three orientations, the expected answer is ScanBucket over orientations
    // -1..6, stopping at the first hit. FindExact must match the plain walk, and FindWithSymmetry
    // must give the same id and type. Returns the number of hits.
    auto expectLikeTheWalk = [&](const char* step) {
        int checked = 0;
        for (const auto& record : stored) {
            for (int orientation : {-1, 3, 6}) {
                CPositionRecord query;
                query.board = Turned(record.board, orientation);
                query.side = 1;
                int expectedType = -2, expectedId = -1;
                // `type` is recorded before the loop steps, so expectedType is the orientation
                // that hit.
                for (int type = -1; type < 7 && expectedId < 0; ++type) {
                    CPositionRecord probe = query;
                    probe.board = Turned(query.board, type);
                    expectedId = ScanBucket(store, probe);
                    expectedType = type;
                }
                CPositionRecord exact = query;
                EXPECT_EQ(store.FindExact(exact) ? exact.id : -1, ScanBucket(store, query)) << step;
                int transform = -9;
                const int found = store.FindWithSymmetry(query, transform);
                EXPECT_EQ(found ? query.id : -1, expectedId) << step;
                if (found)
                    EXPECT_EQ(transform, expectedType) << step;
                checked += found;
            }
        }
        return checked;
    };
    // Every query is an orientation of a stored board, so all of them hit.
    EXPECT_EQ(expectLikeTheWalk("built"), static_cast<int>(stored.size()) * 3);

    // Changes reach the next lookup: the first copy of a repeated position goes, then comes back
    // behind the second; a new position is found at once.
    CPositionRecord probe = repeated;
    // The first copy found is the earlier one in bucket order. After its deletion the second copy
    // answers, and the reinserted copy comes behind it.
    ASSERT_EQ(store.FindExact(probe), 1);
    const int firstId = probe.id;
    ASSERT_EQ(store.DeleteRecord(firstId), 1);
    probe = repeated;
    ASSERT_EQ(store.FindExact(probe), 1);
    EXPECT_NE(probe.id, firstId);
    CPositionRecord back = repeated;
    ASSERT_EQ(store.InsertRecord(back), 1);
    // Also three stones with black to move, so it lands in the same large bucket.
    CPositionRecord fresh = Position({0, 1}, {2}, 1);
    CPositionRecord freshProbe = fresh;
    EXPECT_EQ(store.FindExact(freshProbe), 0);
    ASSERT_EQ(store.InsertRecord(fresh), 1);
    EXPECT_EQ(store.FindExact(freshProbe), 1);
    EXPECT_EQ(freshProbe.id, fresh.id);
    // `stored` follows the store: the deleted id goes, and the reinserted copy and the new
    // position come in.
    std::erase_if(stored, [firstId](const CPositionRecord& r) { return r.id == firstId; });
    stored.push_back(back);
    stored.push_back(fresh);
    expectLikeTheWalk("changed");
}

TEST_F(PositionStoreTest, LookupsSurviveReopening)
{
    CPositionRecord record = Position({60, 300}, {72}, 1);
    ASSERT_EQ(store.InsertRecord(record), 1);
    ASSERT_EQ(store.Close(), 1);
    CPositionRecord query = record;
    query.id = -1;
    int transform = 0;
    // A closed store finds nothing and returns 0.
    EXPECT_EQ(store.FindWithSymmetry(query, transform), 0); // closed
    // Mode 0 opens the file read-only.
    ASSERT_EQ(store.Open(path, 0), 1);
    ASSERT_EQ(store.FindWithSymmetry(query, transform), 1);
    EXPECT_EQ(query.id, record.id);
    // Read-only: inserting and deleting fail and change nothing.
    const std::string before = folder.Get("GFP.dat");
    CPositionRecord other = Position({61}, {}, 1);
    // The insert fails and leaves the id at -1; the file is then compared with the bytes taken
    // before.
    EXPECT_EQ(store.InsertRecord(other), 0);
    EXPECT_EQ(other.id, -1);
    EXPECT_EQ(store.DeleteRecord(record.id), 0);
    EXPECT_EQ(folder.Get("GFP.dat"), before);
    query.id = -1;
    ASSERT_EQ(store.FindExact(query), 1);
    EXPECT_EQ(query.id, record.id);
}

TEST_F(PositionStoreTest, FailedBucketWriteTakesTheNewRecordBack)
{
    CPositionRecord first = Position({60}, {72}, 1);
    ASSERT_EQ(store.InsertRecord(first), 1);
    ASSERT_EQ(store.Close(), 1);
    // Room for one more record (367 bytes) but not for the rewritten bucket (488).
    std::filesystem::resize_file(path, std::uintmax_t{INT32_MAX} - 400);
    ASSERT_EQ(store.Open(path, 1), 1);
    CPositionRecord second = Position({61}, {72}, 1);
    // The file now ends 400 bytes below INT32_MAX, enough for the 367-byte record but not the
    // 488-byte bucket block. The insert fails at the bucket write and must take back the record it
    // had written.
    EXPECT_EQ(store.InsertRecord(second), 0);
    EXPECT_EQ(second.id, -1);
    RecordSlot slot;
    // Record slot 1, where the second record went, is empty again, and the bucket still lists only
    // id 0.
    ASSERT_EQ(store.ReadSlot(1, slot), 1);
    EXPECT_EQ(IsRecordSlotEmpty(slot), 1);
    EXPECT_EQ(BucketIds(store, first.BucketNumber()), (std::vector<int>{0}));
    CPositionRecord query = Position({60}, {72}, 1);
    int transform = 0;
    EXPECT_EQ(store.FindWithSymmetry(query, transform), 1);
    // The freed record block is used again by a record that fits.
    CPositionRecord other = Position({62}, {}, 2);
    other.id = 5;
    // The record block freed by the rollback lies below the limit, so a 367-byte record fits there
    // again.
    EXPECT_EQ(store.WriteRecord(other, slot), 1);
}

TEST_F(PositionStoreTest, DamagedBucketIsRefusedAndNotReplaced)
{
    CPositionRecord first = Position({60}, {72}, 1);
    ASSERT_EQ(store.InsertRecord(first), 1);
    const int number = first.BucketNumber();
    RecordSlot slot;
    ASSERT_EQ(store.ReadSlot(CPositionStore::BucketSlotOf(number), slot), 1);
    // Announce 30 entries in a 488-byte block.
    const std::uint8_t count[4] = {30, 0, 0, 0};
    // The four bytes at the block's offset + 4 hold the entry count.
    RecordSlot countField{slot.offset + 4, 4, 4};
    ASSERT_EQ(store.WriteBlock(countField, count), 1);
    CPositionBucket bucket;
    // 30 entries need 8 + 720 bytes, more than the 488-byte block holds, so the bucket is refused.
    EXPECT_EQ(store.ReadBucket(number, bucket), 0);
    CPositionRecord query = first;
    int transform = 0;
    EXPECT_EQ(store.FindWithSymmetry(query, transform), 0);
    EXPECT_EQ(store.FindExact(query), 0);
    CPositionRecord second = Position({61}, {72}, 1);
    // With the bucket unreadable, the insert fails instead of writing a new block, and the bucket
    // slot still points at the same offset.
    EXPECT_EQ(store.InsertRecord(second), 0);
    RecordSlot after;
    ASSERT_EQ(store.ReadSlot(CPositionStore::BucketSlotOf(number), after), 1);
    EXPECT_EQ(after.offset, slot.offset);
}

TEST_F(PositionStoreTest, ConcurrentLookupsWhileInserting)
{
    std::mt19937 random(7);
    std::vector<CPositionRecord> before;
    for (int i = 0; i < 200; ++i) {
        // 200 positions of 4 to 9 stones are stored before the readers start; the next 200 are
        // inserted while they run.
        CPositionRecord record = RandomPosition(random, 4 + i % 6);
        ASSERT_EQ(store.InsertRecord(record), 1);
        before.push_back(record);
    }
    std::vector<CPositionRecord> later;
    for (int i = 0; i < 200; ++i)
        later.push_back(RandomPosition(random, 4 + i % 6));

    std::atomic<int> wrong{0};
    std::atomic<int> looked{0};
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            std::mt19937 pick(static_cast<unsigned>(t));
            // Readers go on until the inserts are done and at least 2000 lookups have run in all.
            // A miss, a wrong id, or a transform that does not map the query onto the stored board
            // counts as wrong.
            while (!done.load() || looked.load() < 2000) {
                const auto& record = before[pick() % before.size()];
                const int orientation = static_cast<int>(pick() % 8) - 1;
                CPositionRecord query;
                query.board = Turned(record.board, orientation);
                query.side = record.side;
                int transform = 0;
                if (!store.FindWithSymmetry(query, transform) || query.id != record.id ||
                    !Turned(query.board, transform).Equals(record.board))
                    ++wrong;
                ++looked;
            }
        });
    }
    for (auto& record : later)
        EXPECT_EQ(store.InsertRecord(record), 1);
    done = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GE(looked.load(), 2000);
}

TEST_F(PositionStoreTest, LookupsWhileAnotherThreadClosesAndReopens)
{
    std::mt19937 random(11);
    std::vector<CPositionRecord> stored;
    for (int i = 0; i < 100; ++i) {
        CPositionRecord record = RandomPosition(random, 3 + i % 5);
        ASSERT_EQ(store.InsertRecord(record), 1);
        stored.push_back(record);
    }
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::atomic<int> hits{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&, t] {
            std::mt19937 pick(static_cast<unsigned>(t + 100));
            // Misses are expected while the store is closed; only a hit with a wrong id counts as
            // wrong.
            while (!done.load()) {
                const auto& record = stored[pick() % stored.size()];
                CPositionRecord query;
                query.board = Turned(record.board, static_cast<int>(pick() % 8) - 1);
                query.side = record.side;
                int transform = 0;
                if (store.FindWithSymmetry(query, transform)) {
                    ++hits;
                    if (query.id != record.id)
                        ++wrong;
                }
            }
        });
    }
    for (int round = 0; round < 200; ++round) {
        store.Close();
        std::this_thread::yield();
        // The rounds alternate between read-only and writable opens.
        ASSERT_EQ(store.Open(path, round % 2), 1);
        std::this_thread::yield();
    }
    // On a loaded machine the readers may not have been scheduled while the store was open;
    // leave it open until one has found a record (bounded, so a broken lookup still fails).
    for (int wait = 0; wait < 500 && hits.load() == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    done = true;
    for (auto& reader : readers)
        reader.join();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_GT(hits.load(), 0);
}

TEST_F(PositionStoreTest, RebuildDropsDeadSpaceAndKeepsLookups)
{
    std::mt19937 random(31);
    std::vector<CPositionRecord> stored;
    for (int i = 0; i < 300; ++i) {
        CPositionRecord record = RandomPosition(random, 4 + i % 8);
        ASSERT_EQ(store.InsertRecord(record), 1);
        stored.push_back(record);
    }
    // Deleted records leave dead space behind.
    std::vector<CPositionRecord> kept;
    for (const auto& record : stored) {
        // Ids run 0..299 in insert order, so 100 records are deleted and 200 kept.
        if (record.id % 3 == 0)
            ASSERT_EQ(store.DeleteRecord(record.id), 1);
        else
            kept.push_back(record);
    }
    ASSERT_EQ(store.Close(), 1);
    const auto sizeBefore = std::filesystem::file_size(path);
    const std::string original = folder.Get("GFP.dat");

    // A failed rename leaves the original byte for byte and no temporary file.
    const auto failRename = [](std::string_view, std::string_view) { return false; };
    // A failing rename gives 0, keeps the original and deletes the temporary. A library that does
    // not exist fails at Open, before any temporary is made.
    EXPECT_EQ(RebuildPositionStore(path, failRename), 0);
    EXPECT_EQ(folder.Get("GFP.dat"), original);
    EXPECT_FALSE(std::filesystem::exists(folder / "tempgfp.dat"));
    EXPECT_EQ(RebuildPositionStore(folder / "missing.dat"), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "tempgfp.dat"));

    ASSERT_EQ(RebuildPositionStore(path), 1);
    EXPECT_FALSE(std::filesystem::exists(folder / "tempgfp.dat"));
    EXPECT_LT(std::filesystem::file_size(path), sizeBefore);
    // Exactly the table, the kept records and one block per bucket.
    std::map<int, int> perBucket;
    for (const auto& record : kept)
        ++perBucket[record.BucketNumber()];
    // Adds 367 bytes per kept record and, per non-empty bucket, 488 + 480 × (entries / 20) bytes;
    // a bucket of 25 entries takes 968.
    std::uintmax_t expected = 12008710 + 367 * kept.size();
    for (const auto& [number, count] : perBucket)
        expected += static_cast<std::uintmax_t>(480 * (count / 20) + 488);
    EXPECT_EQ(std::filesystem::file_size(path), expected);
    ASSERT_EQ(store.Open(path, 0), 1);
    for (const auto& record : kept) {
        // Orientations -1, 2 and 5.
        for (int orientation = -1; orientation < 7; orientation += 3) {
            CPositionRecord query;
            query.board = Turned(record.board, orientation);
            query.side = record.side;
            int transform = 0;
            ASSERT_EQ(store.FindWithSymmetry(query, transform), 1);
            EXPECT_EQ(query.id, record.id);
            EXPECT_TRUE(Turned(query.board, transform).Equals(record.board));
        }
    }
    for (const auto& record : stored) {
        CPositionRecord read;
        // Ids keep their numbers through the rebuild: deleted ones read 0 and kept ones read 1.
        EXPECT_EQ(store.ReadRecord(record.id, read), record.id % 3 == 0 ? 0 : 1);
    }
}

TEST_F(PositionStoreTest, ARebuildReopensTheProgramWideStoreOnTheNewFile)
{
    std::mt19937 random(47);
    std::vector<CPositionRecord> stored;
    for (int i = 0; i < 60; ++i) {
        CPositionRecord record = RandomPosition(random, 5 + i % 6);
        ASSERT_EQ(store.InsertRecord(record), 1);
        stored.push_back(record);
    }
    for (int i = 0; i < 60; i += 2)
        ASSERT_EQ(store.DeleteRecord(stored[static_cast<std::size_t>(i)].id), 1);
    ASSERT_EQ(store.Close(), 1);
    const std::string original = folder.Get("GFP.dat");
    auto found = [](const CPositionStore& library, const CPositionRecord& record) {
        CPositionRecord query;
        query.board = record.board;
        query.side = record.side;
        int transform = 0;
        return library.FindWithSymmetry(query, transform) == 1 && query.id == record.id;
    };

    // One read-only and one writable program-wide store, each opened on the file before the
    // rebuild.
    const struct {
        const char* name;
        CPositionStore* global;
        int mode;
    } cases[] = {{"read-only GFP", &theGfpStore, 0}, {"writable GFP2", &theGfp2Store, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the same file contents.
        folder.Put("GFP.dat", original);
        ASSERT_EQ(c.global->Open(path, c.mode), 1);
        // Another writer adds a position after the program-wide store was opened.
        CPositionStore writer;
        // A second store adds a record after the program-wide store has opened, so the
        // program-wide store can see it only by reading the file anew.
        ASSERT_EQ(writer.Open(path, 1), 1);
        CPositionRecord added = RandomPosition(random, 12);
        ASSERT_EQ(writer.InsertRecord(added), 1);
        ASSERT_EQ(writer.Close(), 1);

        ASSERT_EQ(RebuildPositionStore(path), 1);
        // After the rebuild, the program-wide store is open on the new file with the same
        // writability and sees both the added record and a kept one.
        EXPECT_TRUE(c.global->IsOpenOn(path));
        EXPECT_EQ(c.global->IsWritable(), c.mode == 1);
        EXPECT_TRUE(found(*c.global, added));
        EXPECT_TRUE(found(*c.global, stored[1]));
        if (c.mode == 1) {
            // What the store writes now lands in the file the program reads next time.
            CPositionRecord later = RandomPosition(random, 14);
            // A fresh reader on the path sees the insert, so the store's writes land in the
            // renamed file.
            ASSERT_EQ(c.global->InsertRecord(later), 1);
            CPositionStore reader;
            ASSERT_EQ(reader.Open(path, 0), 1);
            EXPECT_TRUE(found(reader, later));
        }
        c.global->Close();
    }
}

} // namespace
