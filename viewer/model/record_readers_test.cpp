/*
 * Tests the shared reader helpers: the bounds of fixed fields, BDX length-prefixed strings against
 * short data, and the stone lists AddFixedHandicap gives for each order and count.
 */
#include "viewer/model/record_readers.h"

#include <gtest/gtest.h>

#include "viewer/model/record_test_support.h"

using namespace record_test;

TEST(RecordReaders, FixedFieldsEndAtNulWidthOrData)
{
    // The explicit length 15 keeps the embedded NUL, so the data is abc, a NUL, then defghijklmn.
    std::string data("abc\0def"
                     "ghijklmn",
                     15);
    EXPECT_EQ(ReadFixedField(data, 0, 10), "abc");
    EXPECT_EQ(ReadFixedField(data, 4, 3), "def");
    // The width is clamped to the data: from offset 4 to the end is 11 bytes with no NUL.
    EXPECT_EQ(ReadFixedField(data, 4, 100), "defghijklmn");
    EXPECT_EQ(ReadFixedField(data, 15, 4), "");
    EXPECT_EQ(ReadFixedField(data, 1000, 4), "");
}

TEST(RecordReaders, BdxStringsAreBoundedByTheData)
{
    // This builds three strings: abc with length 3, an empty one, and one announcing 5 bytes with
    // only 2 after it.
    std::string data = Bytes().BE16(3).Raw("abc").BE16(0).BE16(5).Raw("xy").data;
    std::size_t position = 0;
    std::string text = "old";
    ASSERT_TRUE(ReadBdxString(data, position, text));
    EXPECT_EQ(text, "abc");
    // Two length bytes plus three text bytes move the position from 0 to 5.
    EXPECT_EQ(position, 5u);
    ASSERT_TRUE(ReadBdxString(data, position, text));
    EXPECT_EQ(text, "");
    EXPECT_EQ(position, 7u);
    EXPECT_FALSE(ReadBdxString(data, position, text)) << "5 bytes announced, 2 there";
    // A failed read leaves the position where it was.
    EXPECT_EQ(position, 7u);
    position = data.size() - 1;
    EXPECT_FALSE(ReadBdxString(data, position, text)) << "one length byte";
    position = data.size() + 5;
    EXPECT_FALSE(ReadBdxString(data, position, text)) << "past the end";
}

TEST(RecordReaders, FixedHandicapOrders)
{
    // Each AB stone becomes two letters with a for 0, so the point 15,3 reads as pd.
    auto letters = [](const Node& node) {
        std::string out;
        for (const auto& property : node) {
            auto* point = dynamic_cast<const PointValue*>(property->value.get());
            EXPECT_EQ(property->row, PROP_AB);
            out += (out.empty() ? "" : " ") +
                   std::string{static_cast<char>('a' + point->x), static_cast<char>('a' + point->y)};
        }
        return out;
    };
    const struct {
        int order;
        int count;
        const char* stones;
    } cases[] = {
        {3, 2, "pd dp"},
        {5, 2, "pd dp"},
        {3, 3, "dd pd dp"},
        {5, 3, "pd dp pp"},
        {3, 4, "dd pd dp pp"},
        {5, 5, "dd pd jj dp pp"},
        {3, 6, "dd pd dj pj dp pp"},
        {5, 7, "dd pd dj jj pj dp pp"},
        {3, 8, "dd jd pd dj pj dp jp pp"},
        {5, 9, "dd jd pd dj jj pj dp jp pp"},
        {3, 1, ""},
        {5, 10, ""},
        {4, 4, ""},
        {0, 2, ""},
    };
    // The last four cases have a count or an order outside the accepted range and must add no
    // stones.
    for (const auto& c : cases) {
        Node node;
        node.AddFixedHandicap(c.order, c.count);
        EXPECT_EQ(letters(node), c.stones) << "order " << c.order << ", count " << c.count;
    }
}
