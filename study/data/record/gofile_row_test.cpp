/*
 * Checks the stored binary form of a game-file row and the list that holds such rows. SampleRow
 * fills every field with a value other than its default, and Image writes that row through a
 * memory writer and trims the buffer to the bytes written. The tests read those bytes back whole,
 * cut short, or through a temporary file. The list tests cover a plain list kept in insertion
 * order and a table whose slots are indexed by row ID.
 */
#include "study/data/record/gofile_row.h"

#include "study/data/base/bin_stream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Every field differs from what Clear sets, so a field that Read or Clear skips shows up when two
// rows are compared.
CGoFileRow SampleRow()
{
    CGoFileRow row;
    row.ID = 123456;
    row.LangType = 1;
    row.AppType = 1;
    row.Event = "\xB5\xDA"
                "1"
                "\xBD\xEC\xC6\xE5\xCA\xA5"; // GB text
    row.Name = "Game 'one'";
    row.GameDate = "1985-04-07";
    row.Site = "Tokyo";
    row.GameMediaType = 3;
    row.Black = "\xD6\xD8\xB2\xD8"; // two-byte characters, one with a trail byte below 0x80
    row.BlackRank = "9d";
    row.White = "Otake Hideo";
    row.WhiteRank = "9d";
    row.Result = "B+R";
    row.ResultType = 1;
    row.TotalCount = 211;
    row.LastBoardKey = -123456789;
    row.ExpositType = 2;
    row.CustomValue = 2;
    return row;
}

// 4096 bytes is ample room for SampleRow, and Position() after the write is the image length, so
// the returned vector holds just the one row.
std::vector<char> Image(const CGoFileRow& row)
{
    std::vector<char> bytes(4096);
    CMemWriter writer;
    writer.Attach(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(row.Write(writer), 1);
    bytes.resize(static_cast<std::size_t>(writer.Position()));
    return bytes;
}

TEST(GoFileRowTest, DefaultsAndClear)
{
    CGoFileRow row = SampleRow();
    row.Clear();
    EXPECT_EQ(row.ID, -1);
    EXPECT_EQ(row.LangType, -1);
    EXPECT_EQ(row.AppType, 0);
    EXPECT_EQ(row.ResultType, -1);
    EXPECT_EQ(row.LastBoardKey, -1);
    EXPECT_EQ(row.CustomValue, 0);
    EXPECT_TRUE(row.Event.empty() && row.Black.empty() && row.GameDate.empty());
}

TEST(GoFileRowTest, BinaryFormRoundTripsAndHasTheStoredLayout)
{
    const CGoFileRow row = SampleRow();
    const std::vector<char> bytes = Image(row);
    // Numbers: 4+2+2+4+2+4+4+4+4 = 30; nine texts with a 2-byte length each.
    std::size_t texts = 0;
    // Each text costs its 2-byte length plus its bytes; Event here is 9 bytes, so it adds 11.
    for (const std::string* t : {&row.Event, &row.Name, &row.GameDate, &row.Site, &row.Black, &row.BlackRank,
                                 &row.White, &row.WhiteRank, &row.Result})
        texts += 2 + t->size();
    ASSERT_EQ(bytes.size(), 30 + texts);
    // ID little-endian at 0, LangType at 4, AppType at 6, Event's length at 8.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0x40);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xE2);
    EXPECT_EQ(static_cast<unsigned char>(bytes[2]), 0x01);
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes[6], 1);
    // Only the low byte of Event's length is checked; at 9 bytes the high byte at index 9 is zero.
    EXPECT_EQ(bytes[8], static_cast<char>(row.Event.size()));
    // The custom value closes the row.
    EXPECT_EQ(bytes[bytes.size() - 4], 2);

    CGoFileRow back;
    CMemReader reader;
    reader.Attach(bytes.data(), static_cast<int>(bytes.size()));
    EXPECT_EQ(back.Read(reader), 1);
    EXPECT_EQ(back, row);
    EXPECT_EQ(back.Black, "\xD6\xD8\xB2\xD8");

    // Rows stand back to back in a file.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
    ASSERT_TRUE(file);
    CGoFileRow second = row;
    second.ID = 7;
    second.Event.clear();
    // Each Write appends at the file position and each Read stops at the start of the next row, so
    // the third Read finds the end of file and returns 0.
    EXPECT_EQ(row.Write(file.get()), 1);
    EXPECT_EQ(second.Write(file.get()), 1);
    std::rewind(file.get());
    CGoFileRow a, b, c;
    EXPECT_EQ(a.Read(file.get()), 1);
    EXPECT_EQ(b.Read(file.get()), 1);
    EXPECT_EQ(c.Read(file.get()), 0);
    EXPECT_EQ(a, row);
    EXPECT_EQ(b, second);
}

TEST(GoFileRowTest, TruncatedRowFailsAndKeepsTheFieldsItDidNotReach)
{
    const std::vector<char> bytes = Image(SampleRow());
    // resultEnd is where Result's text ends, so a cut at or past it has already read Result.
    const std::size_t resultEnd = bytes.size() - (2 + 4 + 4 + 4 + 4); // ResultType and four int32 follow
    // Every cut shorter than the image must fail, yet fields read before the cut keep their new
    // values and later ones keep what the target held, so Read assigns field by field.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        CGoFileRow target;
        target.AppType = 55;
        target.CustomValue = 77;
        target.Result = "kept";
        CMemReader reader;
        reader.Attach(bytes.data(), static_cast<int>(cut));
        EXPECT_EQ(target.Read(reader), 0) << "cut at " << cut;
        EXPECT_EQ(target.CustomValue, 77) << "cut at " << cut;
        EXPECT_EQ(target.Result, cut < resultEnd ? "kept" : "B+R") << "cut at " << cut;
        // A fresh row's ID is -1; the 4-byte ID is in once 4 bytes are available, and AppType,
        // which ends at byte 8, once 8 are.
        EXPECT_EQ(target.ID, cut < 4 ? -1 : 123456) << "cut at " << cut;
        EXPECT_EQ(target.AppType, cut < 8 ? 55 : 1) << "cut at " << cut;
    }
    // A text longer than the stored form allows is not written.
    CGoFileRow tooLong = SampleRow();
    // 70000 cannot be held in a 2-byte length, whose largest value is 65535, and the 80000-byte
    // buffer rules out lack of room as the reason Write returns 0.
    tooLong.Site.assign(70000, 's');
    std::vector<char> buffer(80000);
    CMemWriter writer;
    writer.Attach(buffer.data(), static_cast<int>(buffer.size()));
    EXPECT_EQ(tooLong.Write(writer), 0);
}

TEST(GoFileRowListTest, PlainListCopyAndLargestId)
{
    // An empty list gives -1 from MaxGoFileId, and GetAt gives null for an index out of range.
    CGoFileRowList list;
    EXPECT_EQ(MaxGoFileId(list), -1);
    EXPECT_EQ(list.GetAt(0), nullptr);
    for (int id : {30, 10, 20}) {
        auto row = std::make_unique<CGoFileRow>();
        row->ID = id;
        list.Add(std::move(row));
    }
    // Rows added with Add stay in insertion order, so index 0 holds ID 30 though it is not the
    // smallest.
    EXPECT_FALSE(list.IsTable());
    EXPECT_EQ(list.GetSize(), 3);
    EXPECT_EQ(list.GetAt(0)->ID, 30);
    EXPECT_EQ(list.GetAt(2)->ID, 20);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.GetAt(3), nullptr);
    EXPECT_EQ(MaxGoFileId(list), 30);

    CGoFileRowList copy;
    copy.ResetSize(5); // whatever it held goes
    // The copy ends with three rows whose pointers differ from the source's but whose contents
    // compare equal, so rows are duplicated, not shared.
    CopyGoFileRowList(copy, list);
    ASSERT_EQ(copy.GetSize(), 3);
    EXPECT_NE(copy.GetAt(1), list.GetAt(1));
    EXPECT_EQ(*copy.GetAt(1), *list.GetAt(1));
    EXPECT_EQ(copy.GetAt(1)->ID, 10);

    // Freeing the source leaves the copy's three rows intact.
    FreeGoFileRowList(list);
    EXPECT_EQ(list.GetSize(), 0);
    EXPECT_EQ(copy.GetSize(), 3);
}

TEST(GoFileRowListTest, RowTableFindsRowsById)
{
    CGoFileRowList table;
    // A size of 0 leaves a plain list, not a table.
    table.ResetSize(0);
    EXPECT_FALSE(table.IsTable());
    EXPECT_EQ(table.GetSize(), 0);

    // With 10 slots, GetSize counts slots while GetCount counts the rows placed.
    table.ResetSize(10);
    EXPECT_EQ(table.GetSize(), 10);
    EXPECT_EQ(MaxGoFileId(table), -1); // only empty slots

    // PlaceById empties the caller's pointer only when it places the row.
    auto place = [&](int id, const char* event) {
        auto row = std::make_unique<CGoFileRow>();
        row->ID = id;
        row->Event = event;
        const int placed = table.PlaceById(row);
        EXPECT_EQ(placed == 0, row != nullptr) << "the caller keeps a refused row";
        return placed;
    };
    // IDs 10 and -1 lie outside slots 0 to 9 and are refused; the second 7 replaces the first, so
    // four rows remain.
    const struct {
        int id;
        const char* event;
        int placed;
    } cases[] = {
        {7, "seven", 1}, {0, "zero", 1},      {9, "nine", 1},        {3, "three", 1},
        {10, "size", 0}, {-1, "negative", 0}, {7, "seven again", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(place(c.id, c.event), c.placed) << c.id;

    EXPECT_EQ(table.GetSize(), 10);
    EXPECT_EQ(table.GetCount(), 4);
    EXPECT_EQ(table.GetAt(0)->Event, "zero");
    EXPECT_EQ(table.GetAt(7)->Event, "seven again");
    EXPECT_EQ(table.GetAt(5), nullptr);
    EXPECT_EQ(table.GetAt(-1), nullptr);
    EXPECT_EQ(table.GetAt(10), nullptr);
    EXPECT_EQ(MaxGoFileId(table), 9);
    std::vector<int> walked;
    // Rows() yields ascending IDs, not the placing order 7, 0, 9, 3.
    for (const auto& row : table.Rows())
        walked.push_back(row->ID);
    EXPECT_EQ(walked, (std::vector<int>{0, 3, 7, 9}));

    // A huge ID costs one row, not a slot per ID.
    table.ResetSize(2000000001);
    EXPECT_EQ(place(2000000000, "far"), 1);
    EXPECT_EQ(table.GetAt(2000000000)->Event, "far");
    EXPECT_EQ(table.GetAt(1999999999), nullptr);
    EXPECT_EQ(table.GetCount(), 1);

    // Clear returns the table to an empty plain list.
    table.Clear();
    EXPECT_FALSE(table.IsTable());
    EXPECT_EQ(table.GetSize(), 0);
}

} // namespace
