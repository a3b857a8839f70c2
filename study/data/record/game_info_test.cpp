/*
 * Checks the stored form of game information and tag lists byte for byte. Each test writes an
 * object into a buffer sized by GetSize, compares it with an image built by hand from
 * little-endian fields, and reads the image back into a fresh object that must compare equal. It
 * also checks which fields are left out, which tags and cut chunks fail a read, the 16-bit text
 * limit, and deep copying of tag lists.
 */
#include "study/data/record/game_info.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes WriteImage(const CChunkObject& object)
{
    // The buffer starts filled with 0xEE so that any byte the writer skips, or any gap between
    // GetSize and what is written, shows up in the comparison.
    Bytes block(static_cast<std::size_t>(object.GetSize()), 0xEE);
    CMemWriter w;
    w.Attach(block.data(), static_cast<int>(block.size()));
    EXPECT_TRUE(object.WriteToMemory(w, 0, static_cast<int>(block.size())));
    return block;
}

Bytes Le32(std::int32_t v)
{
    Bytes b;
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// An image of one chunk object whose directory lists exactly one entry.
Bytes OneChunkImage(std::int32_t tag, const Bytes& body)
{
    // Layout: a 0x00 mark, the entry count, one entry of tag, offset and length, a 0xFF mark, then
    // the body. The offset 18 is 1 + 4 + 4 + 4 + 4 + 1, so the body starts right after the
    // directory.
    return Concat({{0x00}, Le32(1), Le32(tag), Le32(18), Le32(static_cast<std::int32_t>(body.size())), {0xFF}, body});
}

TEST(GameInfoTest, DefaultWritesAnEmptyDirectoryOnly)
{
    CGameInfo info;
    // Every field holds its default, so only the 6-byte directory with a count of 0 is written.
    EXPECT_EQ(WriteImage(info), (Bytes{0x00, 0, 0, 0, 0, 0xFF}));
}

// Each field set away from its default is written alone, under its own tag, in its stored form.
TEST(GameInfoTest, EachFieldHasItsTagAndStoredForm)
{
    struct Case {
        std::int32_t tag;
        std::function<void(CGameInfo&)> set;
        Bytes body;
    };
    // A text is a 16-bit little-endian length followed by its bytes, with no terminating zero.
    const Bytes text3 = {0x03, 0x00, 'a', 'b', 'c'};
    const std::vector<Case> cases = {
        {0, [](CGameInfo& i) { i.ID = 0x01020304; }, {0x04, 0x03, 0x02, 0x01}},
        {1, [](CGameInfo& i) { i.LangType = 1; }, {0x01, 0x00}},
        {2, [](CGameInfo& i) { i.AppType = 3; }, {0x03, 0x00}},
        {3, [](CGameInfo& i) { i.BoardWidth = 9; }, {0x09, 0x00}},
        {4, [](CGameInfo& i) { i.BoardHeight = 13; }, {0x0D, 0x00}},
        {5, [](CGameInfo& i) { i.Event = "abc"; }, text3},
        {6, [](CGameInfo& i) { i.Level = 2; }, {0x02, 0, 0, 0}},
        {7, [](CGameInfo& i) { i.Name = "abc"; }, text3},
        {8, [](CGameInfo& i) { i.GameDate = "abc"; }, text3},
        {9, [](CGameInfo& i) { i.Site = "abc"; }, text3},
        {10, [](CGameInfo& i) { i.GameMediaType = 5; }, {0x05, 0, 0, 0}},
        {11, [](CGameInfo& i) { i.TimeLimit = "abc"; }, text3},
        {12, [](CGameInfo& i) { i.RuleText = "abc"; }, text3},
        {13, [](CGameInfo& i) { i.RuleType = -1; }, {0xFF, 0xFF}},
        {14, [](CGameInfo& i) { i.Komi = 6.5; }, {0, 0, 0, 0, 0, 0, 0x1A, 0x40}},
        {15, [](CGameInfo& i) { i.Handicap = 2; }, {0x02, 0x00}},
        {16, [](CGameInfo& i) { i.Black = "A"; }, {0x01, 0x00, 0x41}},
        {17, [](CGameInfo& i) { i.BlackRank = "abc"; }, text3},
        {18, [](CGameInfo& i) { i.BlackType = 2; }, {0x02, 0x00}},
        {19, [](CGameInfo& i) { i.White = "abc"; }, text3},
        {20, [](CGameInfo& i) { i.WhiteRank = "abc"; }, text3},
        {21, [](CGameInfo& i) { i.WhiteType = 1; }, {0x01, 0x00}},
        {22, [](CGameInfo& i) { i.Result = "abc"; }, text3},
        {23, [](CGameInfo& i) { i.ResultType = 0; }, {0x00, 0x00}}, // a draw differs from "unknown"
        {24, [](CGameInfo& i) { i.TotalCount = 216; }, {0xD8, 0, 0, 0}},
        {25, [](CGameInfo& i) { i.Author = "abc"; }, text3},
        {26, [](CGameInfo& i) { i.Source = "abc"; }, text3},
    };
    // Fails at once if CGameInfo gains a field without a case here.
    ASSERT_EQ(cases.size(), static_cast<std::size_t>(CGameInfo::kFieldCount));
    for (const Case& c : cases) {
        CGameInfo info;
        c.set(info);
        const Bytes image = OneChunkImage(c.tag, c.body);
        EXPECT_EQ(WriteImage(info), image) << "tag " << c.tag;

        CGameInfo back;
        CMemReader r;
        r.Attach(image.data(), static_cast<int>(image.size()));
        ASSERT_TRUE(back.ReadFromMemory(r, 0)) << "tag " << c.tag;
        // Reading the one-chunk image back must restore the changed field and leave every other
        // field at its default.
        EXPECT_TRUE(back == info) << "tag " << c.tag;
    }
}

TEST(GameInfoTest, ValuesEqualToTheDefaultAreNotWritten)
{
    CGameInfo info;
    info.BoardWidth = 19;
    info.ResultType = -1;
    // Fields set to their default values, and an object assigned to itself, must still be left out
    // of the directory; only Komi, tag 14 with its 8 bytes, remains.
    info.Assign(info);
    info.Komi = 6.5;
    CChunkDirectory d;
    ASSERT_TRUE(info.BuildDirectory(d));
    ASSERT_EQ(d.Count(), 1);
    EXPECT_EQ(d.Entry(0).tag, 14);
    EXPECT_EQ(d.Entry(0).length, 8);

    info.Clear();
    EXPECT_TRUE(info == CGameInfo());
}

TEST(GameInfoTest, UnknownTagOrShortChunkFails)
{
    // 27 is one past the last field tag and -1 is negative; both are refused even though the body
    // is well formed.
    for (std::int32_t tag : {27, -1}) {
        const Bytes image = OneChunkImage(tag, {0x01, 0x00, 0x00, 0x00});
        CGameInfo info;
        CMemReader r;
        r.Attach(image.data(), static_cast<int>(image.size()));
        EXPECT_FALSE(info.ReadFromMemory(r, 0)) << tag;
    }
    const Bytes cut = OneChunkImage(0, {0x01, 0x00}); // an int needs 4 bytes
    CGameInfo info;
    CMemReader r;
    r.Attach(cut.data(), static_cast<int>(cut.size()));
    EXPECT_FALSE(info.ReadFromMemory(r, 0));
}

TEST(GameInfoTest, TextTooLongToStoreFailsTheWrite)
{
    CGameInfo info;
    // 65536 bytes do not fit a 16-bit length, so the write fails; 65535 is the largest text that
    // can be written. The 70000-byte block holds that image: 6 + 12 + 2 + 65535 = 65555 bytes.
    info.Event.assign(65536, 'x');
    Bytes block(70000);
    CMemWriter w;
    w.Attach(block.data(), static_cast<int>(block.size()));
    EXPECT_FALSE(info.WriteToMemory(w, 0, -1));
    info.Event.pop_back();
    EXPECT_TRUE(info.WriteToMemory(w, 0, -1));
}

TEST(GameTagListTest, StoredFormAndMaxId)
{
    CGameTagList list;
    EXPECT_EQ(list.MaxId(), -1);
    // Unlike CGameInfo, an empty tag list still writes its chunk, holding a count of 0.
    EXPECT_EQ(WriteImage(list), OneChunkImage(0, {0, 0, 0, 0}));

    for (int id : {3, 7, 5}) {
        auto tag = std::make_unique<CGameTag>();
        tag->ID = id;
        tag->NodeId = 10 + id;
        tag->TagType = 2;
        tag->Message = id == 7 ? "ok" : "";
        list.tags.push_back(std::move(tag));
    }
    EXPECT_EQ(list.MaxId(), 7);
    // Tags are written in vector order, not sorted by ID; an empty message takes only its 2-byte
    // length.
    const Bytes body = Concat({Le32(3),
                               Le32(3),
                               Le32(13),
                               Le32(2),
                               {0, 0},
                               Le32(7),
                               Le32(17),
                               Le32(2),
                               {2, 0, 'o', 'k'},
                               Le32(5),
                               Le32(15),
                               Le32(2),
                               {0, 0}});
    const Bytes image = OneChunkImage(0, body);
    EXPECT_EQ(WriteImage(list), image);

    CGameTagList back;
    CMemReader r;
    r.Attach(image.data(), static_cast<int>(image.size()));
    ASSERT_TRUE(back.ReadFromMemory(r, 0));
    EXPECT_TRUE(back == list);

    CGameTagList copy(list);
    // Changing the source after the copy checks that the copy does not share its tag objects.
    list.tags[0]->Message = "changed";
    EXPECT_EQ(copy.tags[0]->Message, "");
}

TEST(GameTagListTest, DamagedCountsAndShortTags)
{
    // A count the remaining bytes cannot hold is refused before any tag is made.
    const Bytes huge = OneChunkImage(0, Le32(0x7FFFFFFF));
    CGameTagList list;
    CMemReader r;
    r.Attach(huge.data(), static_cast<int>(huge.size()));
    EXPECT_FALSE(list.ReadFromMemory(r, 0));
    EXPECT_EQ(list.Count(), 0);

    // Within the bound, a tag that runs out of bytes keeps what was read.
    const Bytes shortTag = OneChunkImage(0, Concat({Le32(1), Le32(4), Le32(9), Le32(1), {0x05, 0x00}}));
    r.Attach(shortTag.data(), static_cast<int>(shortTag.size()));
    ASSERT_TRUE(list.ReadFromMemory(r, 0));
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.tags[0]->ID, 4);
    EXPECT_EQ(list.tags[0]->NodeId, 9);
    EXPECT_EQ(list.tags[0]->TagType, 1);
    EXPECT_EQ(list.tags[0]->Message, ""); // five text bytes announced, none there

    const Bytes otherTag = OneChunkImage(1, Le32(0));
    r.Attach(otherTag.data(), static_cast<int>(otherTag.size()));
    // Tag 1 is not a tag-list chunk, so this read fails.
    EXPECT_FALSE(list.ReadFromMemory(r, 0));
}

} // namespace
