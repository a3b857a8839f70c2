/*
 * Checks CFtpIndex's binary file form and its loading rules. Save writes an 18-byte header, a
 * 32-bit entry count and then each entry in insertion order, with every number little-endian. Load
 * must read such a file back into equal entries. Find ignores the case of ASCII letters but no
 * other bytes, and a later entry with the same name replaces the earlier one. A damaged or missing
 * file must make Load return 0 and leave the index empty, a failed Save must leave the file
 * already on disk untouched, and FtpIndexVersion reads a number from an ini file.
 */
#include "study/data/library/ftp_index.h"

#include <gtest/gtest.h>

#include <tuple>

#include "study/data/base/test_folder.h"
#include "tests/support/file_size_cap.h"

namespace {

// Low byte first: 0x1234 gives the bytes 0x34, 0x12. Only the low 16 bits of value are used.
std::string Le16(int value)
{
    return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

// Low half first, so 0xDEADBEEF becomes EF BE AD DE, the byte order Save is expected to write.
std::string Le32(std::uint32_t value)
{
    return Le16(static_cast<int>(value & 0xFFFF)) + Le16(static_cast<int>(value >> 16));
}

// The explicit length keeps the embedded zeros, which a plain literal would stop at. The damaged
// cases below change its byte 7, 8 or 17 and expect Load to refuse the file.
const std::string kHeader("ftpindex\0\0"
                          "\0\0\0\0\0\0\0\0",
                          18);

// One stored entry is a 16-bit name length, the name's raw bytes, then size, CRC and zip size as
// 32-bit values, so "GFP.dat" takes 2 + 7 + 12 = 21 bytes. Negative sizes are written as their
// two's-complement bits.
std::string EntryBytes(const std::string& name, std::int32_t size, std::uint32_t crc, std::int32_t zipSize)
{
    return Le16(static_cast<int>(name.size())) + name + Le32(static_cast<std::uint32_t>(size)) + Le32(crc) +
           Le32(static_cast<std::uint32_t>(zipSize));
}

// Builds the in-memory entry that carries the same four fields EntryBytes encodes, so both forms
// can be compared.
CFtpIndexEntry Entry(const std::string& name, std::int32_t size, std::uint32_t crc, std::int32_t zipSize)
{
    CFtpIndexEntry entry;
    entry.Name = name;
    entry.FileSize = size;
    entry.Crc = crc;
    entry.ZipSize = zipSize;
    return entry;
}

using Fields = std::tuple<std::string, std::int32_t, std::uint32_t, std::int32_t>;

// Flattens the index into tuples in index order, so one EXPECT_EQ compares names, sizes, CRCs and
// zip sizes and also checks their order.
std::vector<Fields> Entries(const CFtpIndex& index)
{
    std::vector<Fields> all;
    for (int i = 0; i < index.CountEntries(); ++i) {
        const CFtpIndexEntry& e = index.GetAt(i);
        all.emplace_back(e.Name, e.FileSize, e.Crc, e.ZipSize);
    }
    return all;
}

TEST(FtpIndexTest, SavedIndexesLoadBackInOrder)
{
    TestFolder folder;
    CFtpIndex index;
    // An empty index still saves, and its file holds only the header and a zero count.
    EXPECT_EQ(index.Save(folder / "empty.dat"), 1);
    EXPECT_EQ(folder.Get("empty.dat"), kHeader + Le32(0)); // the 22-byte header alone

    index.AddOrReplace(Entry("GFP.dat", 123456, 0xDEADBEEF, 4567));
    index.AddOrReplace(Entry("bin\\go.mdb", 0, 0, 22));
    // Non-ASCII name bytes and the extreme values -1, 0x80000000 and 0x7FFFFFFF check that names
    // are copied byte for byte and that numbers keep their full 32 bits and sign.
    index.AddOrReplace(Entry("custom\\\xD6\xD0.ini", -1, 0x80000000, 0x7FFFFFFF));
    EXPECT_EQ(index.Save(folder / "index.dat"), 1);
    // Entries appear in the order they were added, not sorted by name.
    EXPECT_EQ(folder.Get("index.dat"), kHeader + Le32(3) + EntryBytes("GFP.dat", 123456, 0xDEADBEEF, 4567) +
                                           EntryBytes("bin\\go.mdb", 0, 0, 22) +
                                           EntryBytes("custom\\\xD6\xD0.ini", -1, 0x80000000, 0x7FFFFFFF));

    CFtpIndex loaded;
    EXPECT_EQ(loaded.Load(folder / "index.dat"), 1);
    EXPECT_EQ(Entries(loaded), Entries(index));
    // Find matches names without regard to the case of ASCII letters.
    ASSERT_NE(loaded.Find("BIN\\GO.MDB"), nullptr);
    EXPECT_EQ(loaded.Find("BIN\\GO.MDB")->ZipSize, 22);
    // A slash does not stand in for the backslash separator.
    EXPECT_EQ(loaded.Find("bin/go.mdb"), nullptr);
    // Loading onto a filled index replaces its entries instead of adding to them.
    EXPECT_EQ(loaded.Load(folder / "empty.dat"), 1);
    EXPECT_EQ(loaded.CountEntries(), 0);
}

TEST(FtpIndexTest, NamesDifferOnlyInTheCaseOfAsciiLetters)
{
    TestFolder folder;
    // Two entries whose names differ in case load as one: the name and values of the second.
    folder.Put("case.dat", kHeader + Le32(2) + EntryBytes("A\\b.dat", 1, 2, 3) + EntryBytes("a\\B.DAT", 4, 5, 6));
    CFtpIndex index;
    EXPECT_EQ(index.Load(folder / "case.dat"), 1);
    EXPECT_EQ(Entries(index), (std::vector<Fields>{{"a\\B.DAT", 4, 5, 6}}));

    // BIG5 "乙.dat" and "兀.dat": their trail bytes are "A" and "a", which are no letters here.
    index.AddOrReplace(Entry("\xA4\x41.dat", 7, 7, 7));
    // If trail bytes were folded like ASCII letters, this entry would replace the one above and
    // the count would stay 2.
    index.AddOrReplace(Entry("\xA4\x61.dat", 8, 8, 8));
    EXPECT_EQ(index.CountEntries(), 3);
    // The ASCII extension after a double-byte character still matches in either case.
    ASSERT_NE(index.Find("\xA4\x41.DAT"), nullptr);
    EXPECT_EQ(index.Find("\xA4\x41.DAT")->FileSize, 7);
    EXPECT_EQ(index.Find("\xA4\x61.dat")->FileSize, 8);
}

TEST(FtpIndexTest, DamagedFilesLeaveTheIndexEmpty)
{
    TestFolder folder;
    const std::string two = EntryBytes("a", 1, 1, 1) + EntryBytes("b", 2, 2, 2);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"count 3, two entries", kHeader + Le32(3) + two},
        {"count 0x7FFFFFFF", kHeader + Le32(0x7FFFFFFF) + two},
        {"negative count", kHeader + Le32(0xFFFFFFFF) + two},
        {"entry cut inside its numbers", kHeader + Le32(2) + two.substr(0, two.size() - 1)},
        {"name longer than the file", kHeader + Le32(1) + Le16(60000) + std::string(100, 'n')},
        {"other magic", std::string("ftpindeX\0\0", 10) + kHeader.substr(10) + Le32(2) + two},
        {"magic without its zero", std::string("ftpindexx\0", 10) + kHeader.substr(10) + Le32(2) + two},
        {"double not 0.0", kHeader.substr(0, 17) + "\x3F" + Le32(2) + two},
        {"header only in part", kHeader.substr(0, 15)},
        {"empty file", ""},
    };
    // Each case starts from an index that already holds an entry, so the checks prove that a
    // failed Load clears the old contents.
    for (const auto& c : cases) {
        folder.Put("index.dat", c.bytes);
        CFtpIndex index;
        index.AddOrReplace(Entry("kept before", 1, 1, 1));
        EXPECT_EQ(index.Load(folder / "index.dat"), 0) << c.what;
        EXPECT_EQ(index.CountEntries(), 0) << c.what;
        EXPECT_EQ(index.Find("a"), nullptr) << c.what;
    }
    CFtpIndex index;
    index.AddOrReplace(Entry("kept before", 1, 1, 1));
    // A file that does not exist fails the same way and also clears the index.
    EXPECT_EQ(index.Load(folder / "missing.dat"), 0);
    EXPECT_EQ(index.CountEntries(), 0);
}

TEST(FtpIndexTest, AFailedSaveKeepsTheOldFile)
{
    TestFolder folder;
    CFtpIndex index;
    index.AddOrReplace(Entry("old", 1, 2, 3));
    ASSERT_EQ(index.Save(folder / "index.dat"), 1);
    const std::string old = folder.Get("index.dat");
    // 2000 more entries make the file far larger than the 1000-byte cap set below.
    for (int n = 0; n < 2000; ++n)
        index.AddOrReplace(Entry("file" + std::to_string(n) + ".dat", n, 0, 0));
    {
        // The cap lasts only until the end of this block, and under it the save is expected to
        // fail.
        test_support::FileSizeCap cap(1000);
        EXPECT_EQ(index.Save(folder / "index.dat"), 0);
    }
    // The failed save left the earlier file byte for byte as it was.
    EXPECT_EQ(folder.Get("index.dat"), old);
    EXPECT_EQ(index.Save(folder / "missing folder/index.dat"), 0);
    // A name too long for its 16-bit length cannot be stored.
    CFtpIndex tooLong;
    // 70000 exceeds 65535, the largest value the 16-bit name length can hold.
    tooLong.AddOrReplace(Entry(std::string(70000, 'n'), 1, 1, 1));
    EXPECT_EQ(tooLong.Save(folder / "index.dat"), 0);
    EXPECT_EQ(folder.Get("index.dat"), old);
}

TEST(FtpIndexTest, VersionOfTheIndexFile)
{
    TestFolder folder;
    folder.Put("ftpindex.ini", "[Option]\r\nversion=17\r\n");
    folder.Put("other.ini", "[Option]\r\nname=x\r\n");
    // The version comes from the version key of the [Option] section.
    EXPECT_EQ(FtpIndexVersion(folder / "ftpindex.ini"), 17);
    // A file without that key, or no file at all, gives -1.
    EXPECT_EQ(FtpIndexVersion(folder / "other.ini"), -1);
    EXPECT_EQ(FtpIndexVersion(folder / "missing.ini"), -1);
}

} // namespace
