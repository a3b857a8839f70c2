/*
 * Tests the knowledge store on a fresh GFPKnow.dat in a temporary folder. A full node round-trips
 * by id, by slot and after reopening read-only. Ids outside the range, or without a block, give 0
 * and a cleared node. A rewrite goes to a new block before the old one is reused. A read-only
 * store refuses writes and keeps the old entry, and truncated or foreign blocks fail to parse.
 */
#include "study/data/positions/knowledge_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/file_system.h"
#include "study/data/base/test_folder.h"
#include "study/data/record/game_node.h"

namespace {

// Fills most serialised fields (name, move, added stones, two comments, marks, a label, a frame),
// so one round trip checks all of them.
CGameNode Explanation(int id, const std::string& comment)
{
    CGameNode node;
    node.Id = id;
    node.NodeName = "joseki";
    node.Move = CMove(1, 72);
    node.AddWhite = {60, 300};
    node.Comments = {{"teacher", comment}, {"", "\xD6\xD0\xB9\xFA"}};
    node.Marks = {{0, 72}, {3, 61}};
    BoardLabel label;
    label.point = 88;
    label.colour = 0x0000FF;
    std::strcpy(label.text, "A");
    node.Labels = {label};
    node.Frames = {{0, 40, 0xFF0000, 2, 0}};
    return node;
}

// Compares only the fields Explanation sets; the move is checked through CMove's Differs.
void ExpectSameExplanation(const CGameNode& read, const CGameNode& written)
{
    EXPECT_EQ(read.Id, written.Id);
    EXPECT_EQ(read.NodeName, written.NodeName);
    EXPECT_FALSE(read.Move.Differs(written.Move));
    EXPECT_EQ(read.AddWhite, written.AddWhite);
    EXPECT_EQ(read.Comments, written.Comments);
    EXPECT_EQ(read.Marks, written.Marks);
    EXPECT_EQ(read.Labels, written.Labels);
    EXPECT_EQ(read.Frames, written.Frames);
}

class KnowledgeStoreTest : public ::testing::Test {
protected:
    // Each test starts from a store newly created with kSlotCount slots.
    void SetUp() override { ASSERT_EQ(store.Create(Path(), CKnowledgeStore::kSlotCount), 1); }
    std::string Path() const { return folder / "GFPKnow.dat"; }
    std::uint64_t FileSize() const { return platform::FileSize(Path()).value_or(0); }

    TestFolder folder;
    CKnowledgeStore store;
};

} // namespace

TEST_F(KnowledgeStoreTest, AnEntryWrittenReadsBackEqual)
{
    const CGameNode written = Explanation(42, "the 3-3 invasion comes later");
    RecordSlot slot;
    ASSERT_EQ(store.WriteEntry(written, slot), 1);
    EXPECT_EQ(slot.length, written.GetSize());

    // The target starts out holding another node, so a match below shows that ReadEntry replaced
    // every field.
    CGameNode read = Explanation(7, "stale");
    ASSERT_EQ(store.ReadEntry(42, read), 1);
    ExpectSameExplanation(read, written);

    CGameNode atSlot;
    ASSERT_EQ(store.ReadEntryAt(slot, atSlot), 1);
    ExpectSameExplanation(atSlot, written);
    RecordSlot located;
    ASSERT_EQ(store.LocateRecord(42, located), 1);
    EXPECT_EQ(located.offset, slot.offset);

    // It survives closing and reopening read-only.
    store.Close();
    ASSERT_EQ(store.Open(Path(), 0), 1);
    ASSERT_EQ(store.ReadEntry(42, read), 1);
    ExpectSameExplanation(read, written);
}

TEST_F(KnowledgeStoreTest, PositionsWithoutAnExplanationGiveAClearedNode)
{
    RecordSlot slot;
    ASSERT_EQ(store.WriteEntry(Explanation(999999, "last"), slot), 1);
    // -1 and 1000000 fall outside the range; 0 and 43 are in range but hold no block, since only
    // 999999 was written.
    for (int id : {-1, 1000000, 0, 43}) {
        CGameNode node = Explanation(5, "left over");
        EXPECT_EQ(store.ReadEntry(id, node), 0) << id;
        EXPECT_EQ(node.Id, -1);
        EXPECT_TRUE(node.Comments.empty());
        EXPECT_TRUE(node.Marks.empty());
        // Starts non-empty, so the check below sees LocateRecord clear the slot when it fails.
        RecordSlot located{1, 2, 3};
        EXPECT_EQ(store.LocateRecord(id, located), 0) << id;
        EXPECT_TRUE(IsRecordSlotEmpty(located));
    }
    EXPECT_EQ(store.ReadEntry(999999, *std::make_unique<CGameNode>()), 1);

    // Ids without a slot are refused, nothing written.
    const std::uint64_t size = FileSize();
    // WriteEntry rejects out-of-range ids before any bytes reach the store, so the file size stays
    // the same.
    for (int id : {-1, 1000000})
        EXPECT_EQ(store.WriteEntry(Explanation(id, "nowhere"), slot), 0) << id;
    EXPECT_EQ(FileSize(), size);

    // Once the store is closed, even an id that was written gives 0.
    store.Close();
    RecordSlot located;
    EXPECT_EQ(store.LocateRecord(999999, located), 0);
    CGameNode node;
    EXPECT_EQ(store.ReadEntry(999999, node), 0);
}

TEST_F(KnowledgeStoreTest, ARewrittenEntryFreesItsOldBlockOnlyAfterTheNewOneIsWritten)
{
    RecordSlot first;
    ASSERT_EQ(store.WriteEntry(Explanation(42, "first version"), first), 1);
    // The second image cannot take the first block, which still holds the entry while it is
    // written; it goes behind it.
    RecordSlot second;
    ASSERT_EQ(store.WriteEntry(Explanation(42, "second version"), second), 1);
    EXPECT_GT(second.offset, first.offset);
    const std::uint64_t size = FileSize();
    // The third, no larger than the first and at least half its size, reuses the first block.
    RecordSlot third;
    const CGameNode last = Explanation(42, "third");
    ASSERT_EQ(store.WriteEntry(last, third), 1);
    EXPECT_EQ(third.offset, first.offset);
    // Reusing the freed first block leaves the file at the size measured after the second write.
    EXPECT_EQ(FileSize(), size);
    CGameNode read;
    ASSERT_EQ(store.ReadEntry(42, read), 1);
    ExpectSameExplanation(read, last);
}

TEST_F(KnowledgeStoreTest, AFailedWriteLeavesTheOldEntryReadable)
{
    const CGameNode old = Explanation(42, "kept");
    RecordSlot slot;
    ASSERT_EQ(store.WriteEntry(old, slot), 1);
    store.Close();
    ASSERT_EQ(store.Open(Path(), 0), 1); // read-only: every write fails
    EXPECT_EQ(store.WriteEntry(Explanation(42, "lost"), slot), 0);
    // A refused write still hands back an empty slot, because WriteEntry clears the slot first.
    EXPECT_TRUE(IsRecordSlotEmpty(slot));
    CGameNode read;
    ASSERT_EQ(store.ReadEntry(42, read), 1);
    ExpectSameExplanation(read, old);
}

TEST_F(KnowledgeStoreTest, ATruncatedOrForeignBlockIsRefused)
{
    const CGameNode node = Explanation(42, "whole");
    // Serialises the node directly, so StoreRecord can put any prefix of its image under id 42
    // without going through WriteEntry.
    std::vector<std::uint8_t> image(static_cast<std::size_t>(node.GetSize()));
    CMemWriter writer;
    writer.Attach(image.data(), static_cast<int>(image.size()));
    ASSERT_TRUE(node.WriteToMemory(writer, 0, static_cast<int>(image.size())));

    RecordSlot slot;
    // Cuts of 1 byte, 6 bytes, half the image and all but one byte: each stored prefix must fail
    // to parse and leave a cleared node.
    for (std::size_t cut : {std::size_t{1}, std::size_t{6}, image.size() / 2, image.size() - 1}) {
        ASSERT_EQ(store.StoreRecord(42, image.data(), static_cast<int>(cut), slot), 1);
        CGameNode read = Explanation(3, "left over");
        EXPECT_EQ(store.ReadEntry(42, read), 0) << cut;
        EXPECT_EQ(read.Id, -1) << cut;
        EXPECT_TRUE(read.Comments.empty()) << cut;
    }
    // A block of bytes that is not a node image is refused as well. Storing the whole image
    // afterwards shows that id 42 reads again once its block is valid.
    const std::string noise(40, '\x7f');
    ASSERT_EQ(store.StoreRecord(42, noise.data(), static_cast<int>(noise.size()), slot), 1);
    CGameNode read;
    EXPECT_EQ(store.ReadEntry(42, read), 0);
    ASSERT_EQ(store.StoreRecord(42, image.data(), static_cast<int>(image.size()), slot), 1);
    EXPECT_EQ(store.ReadEntry(42, read), 1);
}
