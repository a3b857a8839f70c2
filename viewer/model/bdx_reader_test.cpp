/*
 * Checks the BDX reader by building byte images with BdxFile, parsing them through
 * GameTree::ParseText as RECORD_BDX, and comparing both the returned flag and the DescribeSequence
 * text of the tree. The cases cover the order byte, files cut inside each field, and a move count
 * larger than the data.
 */
#include <gtest/gtest.h>

#include "viewer/model/record_file.h"
#include "viewer/model/record_test_support.h"

using namespace record_test;

namespace {

// A BDX file: result, moves (x, y, colour), then the two names and the order byte.
struct BdxFile {
    std::string result = "B+R";
    std::vector<std::array<int, 3>> moves = {{3, 3, 1}, {15, 15, 2}, {19, 0, 1}};
    std::string nameA = "Alice";
    std::string nameB = "Bob";
    int order = 0;

    std::string Build() const
    {
        Bytes b;
        b.Zeros(4).BE16(static_cast<int>(result.size())).Raw(result).Zeros(2).BE16(static_cast<int>(moves.size()));
        for (const auto& m : moves)
            b.U8(m[0]).U8(m[1]).U8(m[2]).Zeros(2);
        b.Zeros(36).BE16(static_cast<int>(nameA.size())).Raw(nameA);
        b.Zeros(10).BE16(static_cast<int>(nameB.size())).Raw(nameB);
        b.Zeros(32).U8(order);
        return b.data;
    }
};

struct Read {
    bool result;
    std::vector<std::string> nodes;
};

Read ReadBdxBytes(const std::string& bytes)
{
    GameTree tree;
    bool result = tree.ParseText(RECORD_BDX, bytes, false);
    return {result, DescribeSequence(tree)};
}

const std::vector<std::string> kMoves = {"B=3,3", "W=15,15", "B=-1,-1"};

std::vector<std::string> WithMoves(std::string root)
{
    std::vector<std::string> nodes{std::move(root)};
    nodes.insert(nodes.end(), kMoves.begin(), kMoves.end());
    return nodes;
}

} // namespace

TEST(BdxReader, NamesFollowTheOrderByte)
{
    CodePageScope codePage(65001);
    BdxFile file;
    Read read = ReadBdxBytes(file.Build());
    EXPECT_TRUE(read.result);
    EXPECT_EQ(read.nodes, WithMoves("RE=B+R PW=Alice PB=Bob"));

    file.order = 1;
    read = ReadBdxBytes(file.Build());
    EXPECT_TRUE(read.result);
    EXPECT_EQ(read.nodes, WithMoves("RE=B+R PW=Bob PB=Alice"));

    // A file that ends right before the order byte reads it as 0.
    std::string cut = file.Build();
    // Dropping the last byte leaves position at the very end once the padding is skipped.
    cut.pop_back();
    read = ReadBdxBytes(cut);
    EXPECT_TRUE(read.result);
    EXPECT_EQ(read.nodes, WithMoves("RE=B+R PW=Alice PB=Bob"));

    file.order = 2;
    // Any order byte other than 0 or 1 fails the read.
    EXPECT_FALSE(ReadBdxBytes(file.Build()).result);
}

TEST(BdxReader, TruncatedFiles)
{
    CodePageScope codePage(65001);
    const std::string whole = BdxFile().Build();
    std::size_t secondName = whole.find("Bob");
    std::size_t firstName = whole.find("Alice");
    // With the result at bytes 6 to 8, this is 9 + 2 padding + 2 count + 3 moves of 5 bytes = 28.
    std::size_t movesEnd = whole.find("B+R") + 3 + 4 + 15;
    const struct {
        const char* what;
        std::size_t length;
        bool result;
        std::vector<std::string> nodes;
    } cases[] = {
        {"inside the second name", secondName + 1, true, WithMoves("RE=B+R")},
        {"inside the second name's length", secondName - 1, true, WithMoves("RE=B+R")},
        {"inside the padding after the second name", secondName + 3 + 31, false, WithMoves("RE=B+R")},
        {"inside the first name", firstName + 2, false, WithMoves("RE=B+R")},
        {"inside the padding after the moves", movesEnd + 20, false, WithMoves("RE=B+R")},
        {"inside the moves", movesEnd - 3, false, {"RE=B+R", "B=3,3", "W=15,15"}},
        {"inside the result", 6, false, {""}},
        {"before the move count", whole.find("B+R") + 3 + 3, false, {"RE=B+R"}},
        {"shorter than 6 bytes", 5, false, {""}},
    };
    // A cut inside the second name or its prefix still succeeds, just with no names. A cut in any
    // padding or in the first name fails with the moves kept. A cut before the result's bytes
    // fails before the root is appended.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Read read = ReadBdxBytes(whole.substr(0, c.length));
        EXPECT_EQ(read.result, c.result);
        EXPECT_EQ(read.nodes, c.nodes);
    }
}

TEST(BdxReader, MoveCountBeyondTheDataStopsTheMoves)
{
    CodePageScope codePage(65001);
    // The header, an empty result, a count of 0xFFFF and one move, then a single byte. After the
    // move fewer than 5 bytes remain, so the loop stops, and the missing 36 bytes of padding fail
    // the read.
    std::string bytes = Bytes().Zeros(4).BE16(0).Zeros(2).BE16(0xFFFF).U8(1).U8(2).U8(1).Zeros(2).U8(4).data;
    Read read = ReadBdxBytes(bytes);
    EXPECT_FALSE(read.result); // the names are missing
    EXPECT_EQ(read.nodes, (std::vector<std::string>{"RE=", "B=1,2"}));
}
