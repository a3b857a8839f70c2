/*
 * Checks that the Go reader rejects data under 140 bytes, reads only whole 3-byte moves, and maps
 * colour flags and off-board coordinates.
 */
#include <gtest/gtest.h>

#include "viewer/model/record_file.h"
#include "viewer/model/record_test_support.h"

using namespace record_test;

namespace {

// The 141-byte header, then 3-byte moves (colour flag, x, y).
std::string GoFile(const std::vector<std::array<int, 3>>& moves)
{
    Bytes b;
    // Layout: 40 + 20 + 12 + 20 + 49 gives 141 bytes, with the Black name at 40 and the White name
    // at 72.
    b.Fixed("not read", 40).Fixed("Black Name", 20).Zeros(12).Fixed("White Name", 20).Zeros(49);
    EXPECT_EQ(b.data.size(), 141u);
    for (const auto& m : moves)
        b.U8(m[0]).U8(m[1]).U8(m[2]);
    return b.data;
}

} // namespace

TEST(GoReader, MovesThatLieWhollyInTheData)
{
    CodePageScope codePage(65001);
    const std::string root = "PB=Black Name PW=White Name";
    // Colour 7 is read as White, and x 19 is off the board, so that move becomes -1,-1.
    const std::string full = GoFile({{0, 3, 3}, {1, 15, 15}, {0, 19, 2}, {7, 4, 4}});
    const struct {
        std::size_t length;
        bool result;
        std::vector<std::string> nodes;
    } cases[] = {
        {139, false, {""}},
        {140, true, {root}},
        {143, true, {root}},
        {144, true, {root, "B=3,3"}},
        {full.size(), true, {root, "B=3,3", "W=15,15", "B=-1,-1", "W=4,4"}},
        {full.size() - 1, true, {root, "B=3,3", "W=15,15", "B=-1,-1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " bytes");
        GameTree tree;
        EXPECT_EQ(tree.ParseText(RECORD_GO, full.substr(0, c.length), false), c.result);
        EXPECT_EQ(DescribeSequence(tree), c.nodes);
    }
}
