/*
 * Tests the chunked byte image of a CGameNode against images built by hand from little-endian
 * 32-bit fields. Image writes a node into a block sized by GetSize, Read parses a block from
 * offset 0, and OneChunkNode wraps one body in a one-entry directory. The tests cover the exact
 * layout of every chunk tag, which fields a default node leaves out, refusal of damaged chunks,
 * Clear and the query helpers, building a position from a parent, and the free label and pointer
 * helpers.
 */
#include "study/data/record/game_node.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Keeps the low four bytes of the two's-complement value, lowest first: Le32(-1) gives FF FF FF FF
// and Le32(300) gives 2C 01 00 00.
Bytes Le32(std::int64_t v)
{
    Bytes b;
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
    return b;
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

Bytes Image(const CGameNode& node)
{
    // Prefilled with 0xEE so that any byte the writer leaves untouched shows up in the comparison.
    Bytes block(static_cast<std::size_t>(node.GetSize()), 0xEE);
    CMemWriter w;
    w.Attach(block.data(), static_cast<int>(block.size()));
    EXPECT_TRUE(node.WriteToMemory(w, 0, static_cast<int>(block.size())));
    return block;
}

bool Read(CGameNode& node, const Bytes& image)
{
    CMemReader r;
    r.Attach(image.data(), static_cast<int>(image.size()));
    return node.ReadFromMemory(r, 0);
}

// A node image whose directory lists one chunk.
Bytes OneChunkNode(std::int32_t tag, const Bytes& body)
{
    // The body sits at offset 18: one leading zero byte, the four-byte count, one 12-byte entry
    // (tag, offset, length) and the FF terminator.
    return Concat({{0x00}, Le32(1), Le32(tag), Le32(18), Le32(static_cast<std::int64_t>(body.size())), {0xFF}, body});
}

BoardLabel Label(int point, std::uint32_t colour, const char* text)
{
    BoardLabel l;
    l.point = point;
    l.colour = colour;
    // At most four characters are copied, so "ABCD" fills all four and "Z9" only two; nothing here
    // writes a terminator.
    std::memcpy(l.text, text, std::min<std::size_t>(std::strlen(text), 4));
    return l;
}

CGameNode EveryChunkNode()
{
    // Every field is set away from its default so that each chunk tag gets written.
    CGameNode n;
    n.Id = 5;
    n.ParentId = 4;
    n.Children = {6, 7};
    n.NodeName = "nm";
    n.FreshBoard = 1;
    n.Move = CMove(2, 300);
    n.Judgement = 3;
    n.Assessment = 0.6;
    n.AddBlack = {1};
    n.AddWhite = {2};
    n.AddEmpty = {3};
    n.Marks = {{3, 40}};
    n.Labels = {Label(41, 0x0000FF, "ABCD")};
    n.Frames = {{0, 20, 0xFF0000, 2, 1}};
    n.Comments = {{"me", "hi"}, {"", "x"}};
    n.RegionFlag = 1;
    n.Region = {10, 11};
    n.NextSide = 1;
    return n;
}

// Every chunk tag, with the bodies written out from the stored layout.
TEST(GameNodeTest, EveryChunkInItsStoredForm)
{
    // The index is the chunk tag. A string is a 16-bit length and its bytes. The move is the
    // colour byte, then the point as 16 bits (300 is 2C 01). The assessment is 0.6 as a
    // little-endian double. A comment is two such strings, author then text. Tag 13 holds the
    // region flag, the point count and the points.
    const std::vector<Bytes> bodies = {
        Concat({Le32(5), Le32(4), Le32(2), Le32(6), Le32(7)}),
        {0x02, 0x00, 'n', 'm'},
        Le32(1),
        {0x02, 0x2C, 0x01},
        Le32(3),
        {0x33, 0x33, 0x33, 0x33, 0x33, 0x33, 0xE3, 0x3F},
        Concat({Le32(1), Le32(1)}),
        Concat({Le32(1), Le32(2)}),
        Concat({Le32(1), Le32(3)}),
        Concat({Le32(1), {0x03, 0x00}, Le32(40)}),
        Concat({Le32(1), Le32(41), Le32(0xFF), {'A', 'B', 'C', 'D', 0x00}}),
        Concat({Le32(1), Le32(0), Le32(20), Le32(0xFF0000), Le32(2), Le32(1)}),
        Concat({Le32(2), {0x02, 0x00, 'm', 'e', 0x02, 0x00, 'h', 'i'}, {0x00, 0x00, 0x01, 0x00, 'x'}}),
        Concat({Le32(1), Le32(2), Le32(10), Le32(11)}),
        {0x01},
    };
    ASSERT_EQ(bodies.size(), static_cast<std::size_t>(CGameNode::kChunkCount));
    Bytes directory = Concat({{0x00}, Le32(15)});
    Bytes chunks;
    // The first body starts after 1 + 4 + 15 * 12 + 1 = 186 bytes of directory, and each later
    // offset adds the previous body's length.
    std::int64_t offset = 6 + 12 * 15;
    for (std::size_t tag = 0; tag < bodies.size(); ++tag) {
        directory = Concat({directory, Le32(static_cast<std::int64_t>(tag)), Le32(offset),
                            Le32(static_cast<std::int64_t>(bodies[tag].size()))});
        offset += static_cast<std::int64_t>(bodies[tag].size());
        chunks = Concat({chunks, bodies[tag]});
    }
    const Bytes expected = Concat({directory, {0xFF}, chunks});

    const CGameNode node = EveryChunkNode();
    EXPECT_EQ(node.GetSize(), static_cast<int>(expected.size()));
    EXPECT_EQ(Image(node), expected);

    CGameNode back;
    ASSERT_TRUE(Read(back, expected));
    EXPECT_EQ(back.Id, 5);
    EXPECT_EQ(back.ParentId, 4);
    EXPECT_EQ(back.Children, node.Children);
    EXPECT_EQ(back.NodeName, "nm");
    EXPECT_EQ(back.FreshBoard, 1);
    EXPECT_FALSE(back.Move.Differs(node.Move));
    EXPECT_EQ(back.Judgement, 3);
    EXPECT_EQ(back.Assessment, 0.6);
    EXPECT_EQ(back.AddBlack, node.AddBlack);
    EXPECT_EQ(back.AddWhite, node.AddWhite);
    EXPECT_EQ(back.AddEmpty, node.AddEmpty);
    EXPECT_EQ(back.Marks, node.Marks);
    EXPECT_EQ(back.Labels, node.Labels);
    EXPECT_EQ(back.Frames, node.Frames);
    EXPECT_EQ(back.Comments, node.Comments);
    EXPECT_EQ(back.RegionFlag, 1);
    EXPECT_EQ(back.Region, node.Region);
    EXPECT_EQ(back.NextSide, 1);
}

TEST(GameNodeTest, DefaultNodeWritesOnlyItsLinks)
{
    CGameNode node;
    // 0.5 is the value Clear leaves, as ClearAndQueries checks, so the assessment chunk is not
    // written either.
    node.Assessment = 0.5;
    node.RegionFlag = 2; // only a flag of 1 writes the region
    node.Region = {4};
    // Only chunk 0 remains: id -1, parent -1 and an empty children list.
    EXPECT_EQ(Image(node), OneChunkNode(0, Concat({Le32(-1), Le32(-1), Le32(0)})));
}

TEST(GameNodeTest, LabelTextIsAlwaysTerminatedWhenRead)
{
    CGameNode node;
    // The label chunk carries five text bytes with no zero among them; reading keeps four and
    // terminates them.
    ASSERT_TRUE(Read(node, OneChunkNode(10, Concat({Le32(1), Le32(7), Le32(0), {'W', 'X', 'Y', 'Z', 'Q'}}))));
    ASSERT_EQ(node.Labels.size(), 1u);
    EXPECT_STREQ(node.Labels[0].text, "WXYZ");
    EXPECT_EQ(node.Labels[0].point, 7);
}

// Damaged chunks: every one fails the node.
TEST(GameNodeTest, DamagedChunksAreRefused)
{
    // Tag 15 is one past the 15 tags. The huge counts ask for more items than the body holds. The
    // cut cases give a mark count of two with one mark, two text bytes where a label needs five,
    // four of a frame's five fields, a comment text of length 9 with one byte, a move with no
    // point, and two bytes where a count needs four.
    struct Case {
        const char* name;
        std::int32_t tag;
        Bytes body;
    } cases[] = {
        {"unknown tag", 15, Le32(0)},
        {"huge mark count", 9, Le32(0x7FFFFFFF)},
        {"mark count beyond the data", 9, Concat({Le32(2), {0x01, 0x00}, Le32(3)})},
        {"short label", 10, Concat({Le32(1), Le32(7), Le32(0), {'A', 0}})},
        {"huge frame count", 11, Le32(0x40000000)},
        {"short frame", 11, Concat({Le32(1), Le32(1), Le32(2), Le32(3), Le32(4)})},
        {"huge comment count", 12, Le32(0x7FFFFFFF)},
        {"comment text cut", 12, Concat({Le32(1), {0x00, 0x00, 0x09, 0x00, 'a'}})},
        {"huge children count", 0, Concat({Le32(1), Le32(-1), Le32(0x7FFFFFFF)})},
        {"huge set-up list", 6, Le32(0x7FFFFFFF)},
        {"region list cut", 13, Concat({Le32(1), Le32(3), Le32(1)})},
        {"no move bytes", 3, {0x01}},
        {"missing count", 9, {0x01, 0x00}},
    };
    for (const Case& c : cases) {
        CGameNode node;
        EXPECT_FALSE(Read(node, OneChunkNode(c.tag, c.body))) << c.name;
    }
    // A negative item count reads as no items.
    CGameNode node;
    // A count of -3 loads and leaves the marks empty instead of failing.
    EXPECT_TRUE(Read(node, OneChunkNode(9, Le32(-3))));
    EXPECT_TRUE(node.Marks.empty());
}

TEST(GameNodeTest, ClearAndQueries)
{
    CGameNode node = EveryChunkNode();
    EXPECT_FALSE(node.IsPlainMove()); // set-up points and a fresh board
    EXPECT_TRUE(node.HasSetupStones());
    std::string comment;
    // GetComment gives the first comment's text, not its author.
    EXPECT_TRUE(node.GetComment(comment));
    EXPECT_EQ(comment, "hi");

    node.Position.SetPoint(3, 1);
    // Clear also resets the position to a 19-wide board without the stone set at point 3.
    node.Clear();
    EXPECT_EQ(node.RegionFlag, 0);
    EXPECT_TRUE(node.Region.empty());
    EXPECT_EQ(node.Assessment, 0.5);
    EXPECT_EQ(node.Id, -1);
    EXPECT_TRUE(node.Comments.empty());
    EXPECT_EQ(node.Position.GetPoint(3), 0);
    EXPECT_EQ(node.Position.width, 19);
    // With no comments, GetComment returns false and leaves the string empty.
    EXPECT_FALSE(node.GetComment(comment));
    EXPECT_EQ(comment, "");

    node.Move = CMove(1, 60);
    EXPECT_TRUE(node.IsPlainMove());
    node.AddEmpty = {5};
    EXPECT_FALSE(node.IsPlainMove());
    EXPECT_FALSE(node.HasSetupStones()); // removing stones is not placing them

    node.Children = {3, 4, 3};
    // Only the first 3 is removed: {3, 4, 3} becomes {4, 3}.
    node.RemoveChild(3);
    EXPECT_EQ(node.Children, (std::vector<int>{4, 3}));
    EXPECT_TRUE(node.ContainsChild(3));
    node.AppendChild(9);
    EXPECT_EQ(node.Children.back(), 9);
}

TEST(GameNodeTest, PositionFromParentMoveAndSetup)
{
    const CBoardSize size(9, 9);
    CGameNode root;
    root.AddBlack = {0, 1};
    // With no parent, the position starts from an empty board of the given size.
    root.ComputePosition(size, nullptr);
    EXPECT_EQ(root.Position.width, 9);
    EXPECT_EQ(root.Position.GetPoint(1), 1);

    // Set-up comes after the move: emptying the move's own point leaves it empty.
    CGameNode child;
    child.Move = CMove(2, 40);
    child.AddEmpty = {40};
    child.AddWhite = {2};
    child.ComputePosition(size, &root);
    EXPECT_EQ(child.Position.GetPoint(40), 0);
    EXPECT_EQ(child.Position.GetPoint(2), 2);
    EXPECT_EQ(child.Position.GetPoint(0), 1);
    // After a move by colour 2, the side to move is 1.
    EXPECT_EQ(child.NextSide, 1);

    // A fresh board keeps only the node's own set-up.
    CGameNode fresh;
    fresh.FreshBoard = 1;
    fresh.AddBlack = {80};
    fresh.AddWhite = {200}; // off the board: ignored
    fresh.ComputePosition(size, &child);
    std::vector<int> stones;
    // Point 200 is off the 9x9 board's 81 points, and none of the parent's stones carry over.
    EXPECT_EQ(fresh.Position.GetStones(stones), 1);
    EXPECT_EQ(stones, std::vector<int>{80});

    // A refused move (occupied point) leaves the board and counts alone but still sets the side.
    CGameNode refused;
    refused.Move = CMove(1, 0);
    refused.ComputePosition(size, &root);
    // Point 0 already holds Black from the root's set-up, so Black's move there is refused.
    EXPECT_TRUE(refused.Position.Equals(root.Position));
    EXPECT_TRUE(refused.Captured.empty());
    // The side still passes to 2, the opposite of the move's colour.
    EXPECT_EQ(refused.NextSide, 2);
}

TEST(GameNodeTest, LabelHelpers)
{
    std::vector<BoardLabel> labels = {Label(1, 0, "A"), Label(2, 0, "b"), Label(1, 0, "Z9"), Label(3, 0, "1")};
    // "A" and "Z9" count, while "b" and "1" do not.
    EXPECT_EQ(CountCapitalLabels(labels), 2);
    // Both labels at point 1 go; a second call finds none and returns false.
    EXPECT_TRUE(RemoveLabelsAt(labels, 1));
    EXPECT_EQ(labels.size(), 2u);
    EXPECT_FALSE(RemoveLabelsAt(labels, 1));

    std::vector<std::unique_ptr<CGameNode>> owned;
    owned.push_back(std::make_unique<CGameNode>());
    owned.push_back(std::make_unique<CGameNode>());
    EXPECT_EQ(IndexOfPtr(owned, owned[1].get()), 1);
    CGameNode stranger;
    // A node not held in the vector gives -1.
    EXPECT_EQ(IndexOfPtr(owned, &stranger), -1);
    FreeObjectPtrArray(owned);
    EXPECT_TRUE(owned.empty());
}

} // namespace
