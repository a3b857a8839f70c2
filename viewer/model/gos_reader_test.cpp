/*
 * Tests the GOS reader on built files: how the count and move data limit each other, the counts
 * whose doubling overflows 32 bits, the x + 20 y decoding with its off-board codes, the colour
 * order after handicap stones, and a name that fills its whole field.
 */
#include <gtest/gtest.h>

#include "viewer/model/record_file.h"
#include "viewer/model/record_test_support.h"

using namespace record_test;

namespace {

// The 228-byte header, then the move codes.
std::string GosFile(std::uint32_t count, std::uint32_t handicap, const std::vector<int>& codes,
                    std::string_view blackName = "Kuro")
{
    Bytes b;
    // 8 + 28 + 64 + 4 × 20 + 4 + 4 + 40 gives 228, which puts the date at 8, the name at 36, the
    // players and ranks from 100, the count at 180 and the handicap at 184.
    b.Raw("GOSFILE1").Fixed("2005-01-02", 28).Fixed("Final", 64).Fixed(blackName, 20).Fixed("9d", 20);
    b.Fixed("Shiro", 20).Fixed("8d", 20).LE32(count).LE32(handicap).Fixed("not read", 40);
    EXPECT_EQ(b.data.size(), 228u);
    for (int code : codes)
        b.LE16(code);
    return b.data;
}

struct Read {
    bool result;
    std::vector<std::string> nodes;
};

Read ReadGosBytes(const std::string& bytes)
{
    GameTree tree;
    bool result = tree.ParseText(RECORD_GOS, bytes, false);
    return {result, DescribeSequence(tree)};
}

// The properties follow the reader's order, with HA=0 because these files have no handicap.
const char* const kRoot = "GN=Final PB=Kuro (9d) PW=Shiro (8d) DT=2005-01-02 HA=0";

} // namespace

TEST(GosReader, CountAgainstMoveData)
{
    CodePageScope codePage(65001);
    const struct {
        std::uint32_t count;
        std::size_t codes;
        bool result;
        std::size_t moves;
    } cases[] = {
        {0, 0, true, 0},
        {5, 5, true, 5},
        {5, 4, true, 4},
        {5, 6, false, 0},
        {0, 1, false, 0},
        // Twice these counts overflows 32 bits; the data, not the count, limits the moves.
        {0x80000000u, 3, true, 3},
        {0xFFFFFFFFu, 2, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "count " << c.count << ", codes " << c.codes);
        // Every code is 60, which is x 0 and y 3. Failing cases have more data than twice the
        // count, as when a count of 0 meets 1 code.
        Read read = ReadGosBytes(GosFile(c.count, 0, std::vector<int>(c.codes, 60)));
        EXPECT_EQ(read.result, c.result);
        if (c.result) {
            ASSERT_EQ(read.nodes.size(), c.moves + 1);
            EXPECT_EQ(read.nodes[0], kRoot);
        }
    }
    // 227 bytes are one short of the header.
    EXPECT_FALSE(ReadGosBytes(GosFile(0, 0, {}).substr(0, 227)).result);
}

TEST(GosReader, MovesAndColours)
{
    CodePageScope codePage(65001);
    // v = x + 20 y; 19 is off the board in either direction.
    Read read = ReadGosBytes(GosFile(4, 0, {0, 20 * 3 + 15, 19, 20 * 19 + 2}));
    ASSERT_TRUE(read.result);
    EXPECT_EQ(read.nodes, (std::vector<std::string>{kRoot, "B=0,0", "W=15,3", "B=-1,-1", "W=-1,-1"}));

    // The handicap stones are Black moves; then White moves first.
    read = ReadGosBytes(GosFile(5, 2, {60, 300, 63, 303, 66}));
    ASSERT_TRUE(read.result);
    EXPECT_EQ(read.nodes, (std::vector<std::string>{"GN=Final PB=Kuro (9d) PW=Shiro (8d) DT=2005-01-02 HA=2", "B=0,3",
                                                    "B=0,15", "W=3,3", "B=3,15", "W=6,3"}));
}

TEST(GosReader, FullWidthFieldsKeepEveryByte)
{
    CodePageScope codePage(65001);
    // Twenty characters leave no terminator in the field, and all of them must still appear.
    Read read = ReadGosBytes(GosFile(0, 0, {}, "ABCDEFGHIJKLMNOPQRST"));
    ASSERT_TRUE(read.result);
    EXPECT_EQ(read.nodes[0], "GN=Final PB=ABCDEFGHIJKLMNOPQRST (9d) PW=Shiro (8d) DT=2005-01-02 HA=0");
}
