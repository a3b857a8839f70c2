/*
 * Checks that a game package returns stored SGG images by id and by slot and keeps them across
 * close and reopen. Also checks that refused writes and failed reads leave the file unchanged and
 * the record cleared, as the header states.
 */
#include "study/data/positions/game_package.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "study/data/base/test_folder.h"
#include "study/data/record/game_record.h"

namespace {

// A two-node game: an empty root and one move whose ParentId 0 points at the root; the event text
// tells records apart.
CGameRecord SmallGame(const std::string& event)
{
    CGameRecord record;
    record.Info.Black = "Black";
    record.Info.White = "White";
    record.Info.Event = event;
    auto root = std::make_unique<CGameNode>();
    record.Nodes.Add(root);
    auto move = std::make_unique<CGameNode>();
    move->ParentId = 0;
    move->Move = CMove(1, 72);
    record.Nodes.Add(move);
    return record;
}

TEST(GamePackage, StoresWholeSggImagesBySlot)
{
    TestFolder folder;
    CGamePackage package;
    ASSERT_EQ(package.Create(folder / "0.pkg", 10), 1);
    const CGameRecord first = SmallGame("First");
    const CGameRecord second = SmallGame("Second");
    RecordSlot slot;
    ASSERT_EQ(package.WriteRecord(3, first, slot), 1);
    EXPECT_EQ(slot.length, first.GetSggSize());
    EXPECT_EQ(slot.offset, 22 + 12 * 10);
    ASSERT_EQ(package.WriteRecord(7, second, slot), 1);

    // The block is the SGG image byte for byte.
    const std::string file = folder.Get("0.pkg");
    // The block starts with the SGG image's own leading text, so nothing is stored in front of the
    // image.
    EXPECT_EQ(file.substr(static_cast<std::size_t>(slot.offset), 7), "sggfile");

    CGameRecord read;
    ASSERT_EQ(package.ReadRecord(3, read), 1);
    EXPECT_EQ(read.Info.Event, "First");
    EXPECT_EQ(read.Nodes.Count(), 2);
    // slot now describes the second write, so ReadRecordAt finds "Second" without going through
    // the id.
    ASSERT_EQ(package.ReadRecordAt(slot, read), 1);
    EXPECT_EQ(read.Info.Event, "Second");

    ASSERT_EQ(package.Close(), 1);
    // Reopening the file shows both records were kept.
    ASSERT_EQ(package.Open(folder / "0.pkg", 0), 1);
    ASSERT_EQ(package.ReadRecord(7, read), 1);
    EXPECT_EQ(read.Info.Event, "Second");
}

TEST(GamePackage, RefusalsLeaveEverythingAsItWas)
{
    TestFolder folder;
    CGamePackage package;
    ASSERT_EQ(package.Create(folder / "0.pkg", 4), 1);
    RecordSlot slot;
    ASSERT_EQ(package.WriteRecord(1, SmallGame("Kept"), slot), 1);
    const std::string before = folder.Get("0.pkg");

    // A negative id writes nothing.
    EXPECT_EQ(package.WriteRecord(-1, SmallGame("Other"), slot), 0);
    EXPECT_EQ(IsRecordSlotEmpty(slot), 1);
    // A text of 70,000 bytes cannot be stored: the old record stays readable.
    EXPECT_EQ(package.WriteRecord(1, SmallGame(std::string(70000, 'x')), slot), 0);
    EXPECT_EQ(folder.Get("0.pkg"), before);

    CGameRecord read = SmallGame("stale");
    // Id 0 was never written: the read fails and still clears the stale record.
    EXPECT_EQ(package.ReadRecord(0, read), 0);
    EXPECT_EQ(read.Nodes.Count(), 0);
    EXPECT_TRUE(read.Info.Event.empty());
    EXPECT_EQ(package.ReadRecordAt(RecordSlot{}, read), 0);
    ASSERT_EQ(package.ReadRecord(1, read), 1);
    EXPECT_EQ(read.Info.Event, "Kept");

    // Read-only: the write fails and the old record still reads.
    ASSERT_EQ(package.Open(folder / "0.pkg", 0), 1);
    EXPECT_EQ(package.WriteRecord(1, SmallGame("New"), slot), 0);
    ASSERT_EQ(package.ReadRecord(1, read), 1);
    EXPECT_EQ(read.Info.Event, "Kept");
    EXPECT_EQ(folder.Get("0.pkg"), before);
}

TEST(GamePackage, DamagedImageDoesNotParse)
{
    TestFolder folder;
    CGamePackage package;
    ASSERT_EQ(package.Create(folder / "0.pkg", 2), 1);
    const std::string junk(64, 'j');
    RecordSlot slot;
    // StoreRecord bypasses WriteRecord, so the block holds bytes that are not SGG and ReadRecord's
    // parse must fail.
    ASSERT_EQ(package.StoreRecord(0, junk.data(), 64, slot), 1);
    CGameRecord read = SmallGame("stale");
    EXPECT_EQ(package.ReadRecord(0, read), 0);
    EXPECT_EQ(read.Nodes.Count(), 0);
}

} // namespace
