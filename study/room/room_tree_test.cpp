#include "study/room/room_tree.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "study/data/base/text_utils.h"
#include "study/room/memory_tree_sink.h"

namespace {

const CBoardSize k19(19, 19);

// Adds a node under `parent` (-1: a root) and returns it.
CGameNode& AddNode(CNodeTable& nodes, int parent, CMove move = CMove())
{
    auto node = std::make_unique<CGameNode>();
    node->ParentId = parent;
    node->Move = move;
    CGameNode* added = node.get();
    EXPECT_TRUE(nodes.Add(node));
    return *added;
}

std::wstring Label(const CGameNode& node)
{
    return NodeItemLabel(k19, node, kGbCodePage);
}

TEST(RoomTreeText, NodeTextsByKind)
{
    CNodeTable nodes;
    CGameNode& plain = AddNode(nodes, -1);
    CGameNode& black = AddNode(nodes, plain.Id, CMove(1, 8));
    CGameNode& white = AddNode(nodes, black.Id, CMove(2, 7 + 18 * 19));
    CGameNode& named = AddNode(nodes, white.Id, CMove(1, 0 + 18 * 19));
    named.NodeName = "\xba\xc3"; // 好
    CGameNode& commented = AddNode(nodes, named.Id, CMove(2, 18));
    commented.Comments.push_back({"", "x"});
    CGameNode& emptyComment = AddNode(nodes, commented.Id, CMove(1, 20));
    emptyComment.Comments.push_back({"someone", ""});
    CGameNode& setup = AddNode(nodes, emptyComment.Id);
    setup.AddBlack = {1};
    setup.NodeName = "\xba\xc3";
    CGameNode& setupCommented = AddNode(nodes, setup.Id);
    setupCommented.AddWhite = {2};
    setupCommented.Comments.push_back({"", "y"});
    CGameNode& both = AddNode(nodes, setupCommented.Id);
    both.AddBlack = {3};
    both.AddWhite = {4};
    CGameNode& noInfoCommented = AddNode(nodes, both.Id);
    noInfoCommented.Comments.push_back({"", "z"});

    const struct {
        const CGameNode* node;
        std::wstring text;
        int image;
    } cases[] = {
        {&plain, L"无信息", 6},
        {&black, L"J19", 0},         // the column letters skip I
        {&white, L"H1", 2},          // the bottom row is 1
        {&named, L"A1 好", 0},       // a name follows the coordinate
        {&commented, L"T19解说", 2}, // unnamed and commented: the comment word
        {&emptyComment, L"B18", 0},  // an empty first comment does not count
        {&setup, L"添加黑子", 6},    // a named setup node without comment: its label only
        {&setupCommented, L"添加白子解说", 6},
        {&both, L"添加棋子", 6},
        {&noInfoCommented, L"无信息解说", 6},
    };
    for (const auto& c : cases) {
        const NodeItemTexts texts = NodeItemText(k19, *c.node, kGbCodePage);
        EXPECT_EQ(texts.text, c.text) << c.node->Id;
        EXPECT_EQ(texts.image, c.image) << c.node->Id;
        EXPECT_EQ(texts.selectedImage, c.image + 1) << c.node->Id;
    }
}

TEST(RoomTreeText, JudgementAndAssessment)
{
    CNodeTable nodes;
    CGameNode& node = AddNode(nodes, -1, CMove(1, 8));
    node.Id = 7;
    const struct {
        int judgement;
        double assessment;
        std::wstring label;
    } cases[] = {
        {0, 0.5, L"J19( 7 )"},
        {3, 0.7, L"J19( 7, 0.7, 3 )"},
        {3, 0.5, L"J19( 7, 3 )"},
        {0, 0.2, L"J19( 7, 0.2 )"},
    };
    for (const auto& c : cases) {
        node.Judgement = c.judgement;
        node.Assessment = c.assessment;
        EXPECT_EQ(Label(node), c.label);
    }
}

TEST(RoomTree, LineOfSiblingsAndBranches)
{
    CNodeTable nodes;
    const CGameNode& root = AddNode(nodes, -1);
    const CGameNode& first = AddNode(nodes, root.Id, CMove(1, 60));
    CGameNode& a = AddNode(nodes, first.Id, CMove(2, 61));
    const CGameNode& b = AddNode(nodes, first.Id, CMove(2, 62));
    const CGameNode& c = AddNode(nodes, first.Id, CMove(2, 63));
    const CGameNode& aNext = AddNode(nodes, a.Id, CMove(1, 64));
    a.NodeName = "main";

    CMemoryTreeSink tree;
    FillTree(k19, nodes, tree, kGbCodePage);
    // root, first, then one branch item per child of `first`.
    const auto& top = tree.TopLevel();
    ASSERT_EQ(top.size(), 5u);
    EXPECT_EQ(tree.At(top[0]).text, L"无信息( 0 )");
    EXPECT_EQ(tree.At(top[1]).nodeId, first.Id);
    const std::wstring branches[] = {L"main", L"分枝2( 1 )", L"分枝3( 1 )"};
    const CGameNode* children[] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const CMemoryTreeSink::Item& branch = tree.At(top[2 + i]);
        EXPECT_EQ(branch.text, branches[i]);
        EXPECT_EQ(branch.nodeId, first.Id); // selecting a branch shows the branching node
        EXPECT_EQ(branch.image, kTreeImageBranch);
        ASSERT_FALSE(branch.children.empty());
        EXPECT_EQ(tree.At(branch.children[0]).nodeId, children[i]->Id);
    }
    // a's line continues as siblings under its branch item.
    const auto& underA = tree.At(top[2]).children;
    ASSERT_EQ(underA.size(), 2u);
    EXPECT_EQ(tree.At(underA[1]).nodeId, aNext.Id);

    // Depth-first: a node's own item comes before its branch items.
    EXPECT_EQ(FindTreeItem(tree, first.Id), top[1]);
    EXPECT_EQ(FindTreeItem(tree, aNext.Id), underA[1]);
    EXPECT_EQ(FindTreeItem(tree, 99), kNoTreeItem);
}

TEST(RoomTree, MissingChildIsSkippedAndSeveralRootsKeepTheirOrder)
{
    CNodeTable nodes;
    CGameNode& root = AddNode(nodes, -1);
    root.Children.push_back(42); // not in the table
    AddNode(nodes, -1, CMove(1, 0));
    CMemoryTreeSink tree;
    FillTree(k19, nodes, tree, kGbCodePage);
    ASSERT_EQ(tree.TopLevel().size(), 2u);
    EXPECT_EQ(tree.At(tree.TopLevel()[1]).text, L"A19( 1 )");
}

// A 100,000-move line, and a record nested 100,000 variations deep (each node with a leaf and a
// continuation), build and are searched without exhausting the stack.
TEST(RoomTree, VeryLongAndVeryDeepRecords)
{
    constexpr int kDepth = 100000;
    CNodeTable line;
    int parent = AddNode(line, -1).Id;
    for (int i = 0; i < kDepth; ++i)
        parent = AddNode(line, parent, CMove(1 + i % 2, i % 361)).Id;
    CMemoryTreeSink lineTree;
    FillTree(k19, line, lineTree, kGbCodePage);
    EXPECT_EQ(lineTree.TopLevel().size(), static_cast<std::size_t>(kDepth + 1));
    EXPECT_EQ(FindTreeItem(lineTree, parent), lineTree.TopLevel().back());

    CNodeTable deep;
    parent = AddNode(deep, -1).Id;
    for (int i = 0; i < kDepth; ++i) {
        const int next = AddNode(deep, parent, CMove(1, 0)).Id;
        AddNode(deep, parent, CMove(1, 1));
        parent = next;
    }
    CMemoryTreeSink deepTree;
    FillTree(k19, deep, deepTree, kGbCodePage);
    // Each level: the node's item, two branch items and the leaf's item; then the last node.
    EXPECT_EQ(deepTree.Count(), static_cast<std::size_t>(4 * kDepth + 1));
    const RoomTreeItem deepest = FindTreeItem(deepTree, parent);
    ASSERT_NE(deepest, kNoTreeItem);
    EXPECT_EQ(deepTree.GetItemNodeId(deepest), parent);
}

} // namespace
