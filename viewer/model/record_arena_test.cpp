#include "viewer/model/record_arena.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "viewer/model/sgf_reader.h"

namespace {

// A record whose comments and variations give a read many objects of every kind.
std::string Record(int moves)
{
    std::string text = "(;GM[1]SZ[19]C[root]";
    for (int i = 0; i < moves; ++i) {
        text += i % 2 ? ";W[" : ";B[";
        text += static_cast<char>('a' + i % 19);
        text += static_cast<char>('a' + i / 19 % 19);
        text += "]C[comment number " + std::to_string(i) + " long enough to leave the string]";
        if (i % 50 == 49)
            text += "(;B[ss]LB[aa:x])(;W[rr]XX[unknown])";
    }
    return text + ")";
}

std::wstring CommentOf(const Node& node)
{
    const Property* comment = node.FindProperty(PROP_C);
    return comment ? static_cast<const TextValue*>(comment->value.get())->text : L"";
}

// Objects of one read live on in other trees, on other threads and beside objects made outside
// any read, whatever order they are deleted in.
TEST(RecordArenaTest, ObjectsOutliveTheirReadWhereverTheyGo)
{
    auto source = std::make_unique<GameTree>();
    ASSERT_TRUE(source->ParseSgf(Record(400), false));
    ASSERT_GE(source->nodes.size(), 50u);
    ASSERT_FALSE(source->children.empty());

    // Nodes and a variation taken into a tree made outside the read, which adds a node of its own.
    GameTree other;
    other.InsertNode(std::make_unique<Node>());
    for (int i = 0; i < 10; ++i) {
        auto node = std::move(source->nodes[static_cast<std::size_t>(20 + i)]);
        other.InsertNode(std::move(node));
    }
    std::unique_ptr<GameTree> variation = std::move(source->children.back());
    source->children.pop_back();
    source.reset();

    ASSERT_EQ(other.nodes.size(), 11u);
    EXPECT_EQ(CommentOf(*other.nodes[1]), L"comment number 19 long enough to leave the string");
    EXPECT_EQ(CommentOf(*other.nodes[10]), L"comment number 28 long enough to leave the string");
    other.nodes[5]->AddTextProperty(PROP_N, L"added after the read");
    other.nodes.erase(other.nodes.begin() + 2, other.nodes.begin() + 6);
    EXPECT_EQ(CommentOf(*other.nodes[2]), L"comment number 24 long enough to leave the string");
    ASSERT_FALSE(variation->nodes.empty());
    EXPECT_NE(variation->nodes[0]->FindProperty(PROP_W), nullptr);

    // Trees read on one thread and freed on others, while reads go on here.
    std::vector<std::unique_ptr<GameTree>> trees;
    for (int i = 0; i < 8; ++i) {
        trees.push_back(std::make_unique<GameTree>());
        ASSERT_TRUE(trees.back()->ParseSgf(Record(200 + i), false));
    }
    std::vector<std::thread> freers;
    for (auto& tree : trees)
        freers.emplace_back([owned = std::move(tree)]() mutable { owned.reset(); });
    GameTree meanwhile;
    ASSERT_TRUE(meanwhile.ParseSgf(Record(300), false));
    for (auto& freer : freers)
        freer.join();
    EXPECT_EQ(CommentOf(*meanwhile.nodes[1]), L"comment number 0 long enough to leave the string");
}

// A read inside another scope has chunks of its own and gives the outer scope its chunk back.
TEST(RecordArenaTest, NestedScopesKeepTheirObjectsApart)
{
    std::unique_ptr<Node> outerFirst, outerSecond;
    GameTree inner;
    {
        const RecordArenaScope outer;
        outerFirst = std::make_unique<Node>();
        outerFirst->AddTextProperty(PROP_C, L"outer one");
        ASSERT_TRUE(inner.ParseSgf(Record(100), false));
        outerSecond = std::make_unique<Node>();
        outerSecond->AddTextProperty(PROP_C, L"outer two");
    }
    EXPECT_EQ(CommentOf(*outerFirst), L"outer one");
    EXPECT_EQ(CommentOf(*outerSecond), L"outer two");
    outerFirst.reset();
    inner.nodes.clear();
    EXPECT_EQ(CommentOf(*outerSecond), L"outer two");
}

} // namespace
