/*
 * Checks the mark table end to end: the helpers build GoCustom.dat images byte by byte, so saved
 * files can be compared exactly and damaged ones crafted. The fixture sends the log into a
 * temporary folder, so failure messages can be read back, and unsets it in TearDown. The cases
 * cover saving in sorted order, lookups, loading good and damaged files, a FIFO in place of the
 * file, and a save that fails under a file size cap.
 */
#include "study/data/library/custom_marks.h"

#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"

#include <gtest/gtest.h>

#include "tests/support/fifo_guard.h"
#include "tests/support/file_size_cap.h"

#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

// Little-endian encoding written apart from the code under test, so a byte order slip there would
// show up as a mismatch.
std::string Int32(std::int32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
    return bytes;
}

// A GoCustom.dat image: magic field, version double, count, pairs.
std::string Image(std::string_view magicField, double version, std::int32_t n, const std::vector<GoCustomEntry>& pairs)
{
    // The magic is zero-padded and cut at 20 bytes, so "GFPCHX" keeps its sixth letter and fails
    // the magic check.
    std::string bytes(20, '\0');
    std::memcpy(bytes.data(), magicField.data(), std::min<std::size_t>(magicField.size(), 20));
    std::string versionBytes(8, '\0');
    std::memcpy(versionBytes.data(), &version, 8);
    // The count is written as given rather than taken from pairs.size(), so an image can claim
    // more or fewer pairs than it holds.
    bytes += versionBytes + Int32(n);
    for (const auto& pair : pairs)
        bytes += Int32(pair.ID) + Int32(pair.Value);
    return bytes;
}

class CustomMarksTest : public ::testing::Test {
protected:
    void SetUp() override { theLogFile.SetPath(folder / "log.txt"); }
    void TearDown() override { theLogFile.SetPath(std::string()); }

    TestFolder folder;
};

TEST_F(CustomMarksTest, MarksAreSavedInIdOrderWithTheStoredLayout)
{
    const std::string path = GoCustomFilePath(folder.Path());
    EXPECT_EQ(path, folder.Path() + "custom\\GoCustom.dat");

    CGoCustom marks;
    // A missing file gives 0 yet leaves the path bound.
    EXPECT_EQ(marks.Load(path), 0); // missing: empty, still bound to the path
    EXPECT_EQ(marks.Path(), path);
    // Inserted as 9, 5, 7; the file must hold them as 5, 7, 9.
    EXPECT_EQ(marks.SetValue({9, 1}), 1);
    EXPECT_EQ(marks.SetValue({5, 2}), 1);
    EXPECT_EQ(marks.SetValue({7, 1}), 1);
    EXPECT_TRUE(marks.IsDirty());
    EXPECT_EQ(marks.SaveIfDirty(), 1); // creates the "custom" folder
    EXPECT_FALSE(marks.IsDirty());

    const std::string bytes = folder.Get("custom/GoCustom.dat");
    EXPECT_EQ(bytes, Image("GFPCH", 0.0, 3, {{5, 2}, {7, 1}, {9, 1}}));
    // 32 header bytes plus 3 pairs of 8 bytes = 56.
    EXPECT_EQ(bytes.size(), 56u);

    CGoCustom again;
    EXPECT_EQ(again.Load(path), 1);
    EXPECT_EQ(again.Entries(), (std::vector<GoCustomEntry>{{5, 2}, {7, 1}, {9, 1}}));
    EXPECT_FALSE(again.IsDirty());

    // Read becomes hot, and that reaches the file at shutdown.
    EXPECT_EQ(again.SetValue({7, 2}), 0);
    EXPECT_EQ(again.SaveIfDirty(), 1);
    again.Clear();
    // Clear drops the path, so SaveIfDirty gives 0.
    EXPECT_EQ(again.SaveIfDirty(), 0); // no path after Clear
    CGoCustom third;
    ASSERT_EQ(third.Load(path), 1);
    EXPECT_EQ(third.Entries()[static_cast<std::size_t>(third.Find(7))].Value, 2);
}

TEST_F(CustomMarksTest, FindRemoveAndSetValue)
{
    CGoCustom marks;
    for (int id : {40, 10, 30, 20})
        marks.SetValue({id, 1});
    // Inserted as 40, 10, 30, 20; in sorted order 10 is at index 0 and 40 at index 3.
    EXPECT_EQ(marks.Find(10), 0);
    EXPECT_EQ(marks.Find(40), 3);
    EXPECT_EQ(marks.Find(25), -1);
    EXPECT_EQ(marks.Find(-5), -1);

    // Saving clears the flag; a value of 0 on an unmarked game changes nothing.
    ASSERT_EQ(marks.Save(folder / "m.dat"), 1);
    CGoCustom loaded;
    ASSERT_EQ(loaded.Load(folder / "m.dat"), 1);
    // A value of 0 for an ID without a pair goes through Remove, which finds nothing: the result
    // is 1 and the flag stays clear.
    EXPECT_EQ(loaded.SetValue({25, 0}), 1);
    EXPECT_FALSE(loaded.IsDirty());
    EXPECT_EQ(loaded.Remove(26), 1);
    EXPECT_FALSE(loaded.IsDirty());
    EXPECT_EQ(loaded.SetValue({30, -1}), 1); // removes
    EXPECT_TRUE(loaded.IsDirty());
    EXPECT_EQ(loaded.Find(30), -1);
    EXPECT_EQ(loaded.Remove(10), 1);
    std::vector<int> ids;
    for (const auto& e : loaded.Entries())
        ids.push_back(e.ID);
    EXPECT_EQ(ids, (std::vector<int>{20, 40}));
}

TEST_F(CustomMarksTest, LoadAcceptsGoodFilesAndRefusesDamagedOnes)
{
    const struct {
        const char* name;
        std::string bytes;
        int result;
        std::vector<GoCustomEntry> entries;
    } cases[] = {
        {"empty table", Image("GFPCH", 0.0, 0, {}), 1, {}},
        {"negative count", Image("GFPCH", 0.0, -4, {}), 1, {}},
        {"two pairs", Image("GFPCH", 0.0, 2, {{3, 1}, {8, 2}}), 1, {{3, 1}, {8, 2}}},
        {"pairs after the count are ignored", Image("GFPCH", 0.0, 1, {{3, 1}, {8, 2}}), 1, {{3, 1}}},
        {"out of order and twice", Image("GFPCH", 0.0, 3, {{8, 2}, {3, 1}, {8, 1}}), 1, {{3, 1}, {8, 2}}},
        {"longer magic", Image("GFPCHX", 0.0, 0, {}), 0, {}},
        {"other magic", Image("GFPCG", 0.0, 0, {}), 0, {}},
        {"version not zero", Image("GFPCH", 1.0, 0, {}), 0, {}},
        {"short header", Image("GFPCH", 0.0, 0, {}).substr(0, 31), 0, {}},
        {"fewer pairs", Image("GFPCH", 0.0, 3, {{1, 1}, {2, 1}}), 0, {}},
        {"huge count", Image("GFPCH", 0.0, 0x7FFFFFFF, {{1, 1}}), 0, {}},
    };
    for (const auto& c : cases) {
        const std::string path = folder.Put("GoCustom.dat", c.bytes);
        CGoCustom marks;
        // This pair must not survive: Load clears the table first, whatever the outcome.
        marks.SetValue({99, 1});
        EXPECT_EQ(marks.Load(path), c.result) << c.name;
        EXPECT_EQ(marks.Entries(), c.entries) << c.name;
        // Load never leaves the table dirty, even after dropping duplicates.
        EXPECT_FALSE(marks.IsDirty()) << c.name;
        // A damaged file is bound to no path, so shutdown never writes over it.
        EXPECT_EQ(marks.Path(), c.result ? path : std::string()) << c.name;
        // With a bound path the table is clean, so this gives 1 and writes nothing; without one it
        // gives 0. Either way the file must keep its bytes.
        EXPECT_EQ(marks.SaveIfDirty(), c.result) << c.name;
        EXPECT_EQ(folder.Get("GoCustom.dat"), c.bytes) << c.name;
    }

    // A FIFO in its place is refused at once, not waited on.
    const std::string fifo = folder / "fifo.dat";
    ASSERT_TRUE(test_support::MakeFifo(fifo));
    int loaded = 1;
    // The load must return on its own, without a writer ever opening the FIFO, and must report
    // failure.
    EXPECT_TRUE(test_support::ReturnsWithoutAWriter(fifo, [&] { loaded = CGoCustom().Load(fifo); }));
    EXPECT_EQ(loaded, 0);
}

using test_support::FileSizeCap;

TEST_F(CustomMarksTest, FailedSaveKeepsTheOldFileAndTheDirtyFlag)
{
    const std::string path = folder / "GoCustom.dat";
    CGoCustom marks;
    marks.Load(path);
    marks.SetValue({1, 1});
    ASSERT_EQ(marks.SaveIfDirty(), 1);
    const std::string before = folder.Get("GoCustom.dat");
    // 32 header bytes plus one pair = 40.
    ASSERT_EQ(before.size(), 40u);

    // With 999 more pairs the new file would take 32 + 1000 * 8 = 8032 bytes, above the cap of
    // 4096.
    for (int id = 2; id <= 1000; ++id)
        marks.SetValue({id, 2});
    {
        FileSizeCap cap(4096); // room for the log line, not for the new file
        // A failed save still returns 1; only a missing path gives 0.
        EXPECT_EQ(marks.SaveIfDirty(), 1);
    }
    EXPECT_TRUE(marks.IsDirty());
    // The failed write must leave the 40-byte file as it was.
    EXPECT_EQ(folder.Get("GoCustom.dat"), before);
    EXPECT_NE(folder.Get("log.txt").find("could not be saved"), std::string::npos);

    // The next try writes every mark.
    EXPECT_EQ(marks.SaveIfDirty(), 1);
    EXPECT_FALSE(marks.IsDirty());
    CGoCustom loaded;
    ASSERT_EQ(loaded.Load(path), 1);
    // Every ID from 1 to 1000, each once.
    EXPECT_EQ(loaded.Entries().size(), 1000u);
}

} // namespace
