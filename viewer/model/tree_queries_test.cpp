/*
 * Tests the read-only queries of the record tree: node addresses, root texts, walks along a line,
 * next-move and move-number lookups, property searches, branch-tree layout predicates and very
 * deep nesting. Each test parses an SGF string with Parse into a GameTree whose children are its
 * variations. It then compares results with short labels built by Name or with comment texts read
 * by CommentOf, where "-" means no node. kForks and kComments are shared fixed records, and
 * RootTexts switches to English texts first so captions compare against English words.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/model/record_tree.h"
#include "viewer/model/tree_test_support.h"

namespace {

using record_test::Narrow;
using tree_test::CommentOf;
using tree_test::Parse;

// root: GN, B aa, W ba; A: B ca, W da (A0: B ea; A1: B fa); B: B cb; C: AB cc, W dd.
constexpr std::string_view kForks = "(;GN[r];B[aa];W[ba](;B[ca];W[da](;B[ea])(;B[fa]))(;B[cb]C[x])(;AB[cc];W[dd]))";

// Collects every tree under root, root included, with an explicit stack instead of recursion;
// children are pushed in order and so popped last-first, so for kForks the order is root, C, B, A,
// A1, A0, and callers rely only on the set.
std::vector<GameTree*> AllTrees(GameTree& root)
{
    std::vector<GameTree*> out, stack{&root};
    while (!stack.empty()) {
        GameTree* tree = stack.back();
        stack.pop_back();
        out.push_back(tree);
        for (auto& child : tree->children)
            stack.push_back(child.get());
    }
    return out;
}

// The move of a node as "B ca", its comment when it has no move.
std::string Name(const Node* node)
{
    // A null node gives "-", which the tables use for "nothing found".
    if (!node)
        return "-";
    // A move prints as its id and two letters for x then y, so a point x=2, y=0 prints "B ca"; the
    // value is taken to be a PointValue.
    if (const Property* move = node->FindMove()) {
        auto* point = static_cast<const PointValue*>(move->value.get());
        return move->GetId() + " " + char('a' + point->x) + char('a' + point->y);
    }
    // A node without a move shows its comment in parentheses, so one with neither, like the kForks
    // root, prints "()".
    return "(" + CommentOf(node) + ")";
}

// Both ways of building a path, from the tree with an index and from the node itself, must agree,
// and resolving the path from the root must give back the same tree and index.
TEST(TreeAddresses, GetPathThenResolvePathGivesTheSameNode)
{
    auto root = Parse(kForks);
    // kForks holds 3 + 2 + 1 + 1 + 1 + 2 = 10 nodes across its six trees, so every node is visited
    // exactly once.
    int checked = 0;
    for (GameTree* tree : AllTrees(*root))
        for (int i = 0; i < static_cast<int>(tree->nodes.size()); ++i) {
            PlayPath path;
            tree->GetPath(i, path);
            PlayPath fromNode;
            tree->nodes[static_cast<std::size_t>(i)]->GetPath(fromNode);
            EXPECT_EQ(fromNode, path);
            NodePos pos;
            ASSERT_TRUE(root->ResolvePath(path, pos));
            EXPECT_EQ(pos.tree, tree);
            EXPECT_EQ(pos.index, i);
            ++checked;
        }
    EXPECT_EQ(checked, 10);
    // A1 is child 1 of child 0 of the root, so its path lists those child indices and node 0.
    PlayPath a1;
    root->children[0]->children[1]->GetPath(0, a1);
    EXPECT_EQ(a1, (PlayPath{{0, 1}, 0}));
}

// The root of kForks has 3 nodes and 3 children, so each accepted case sits at the upper bound and
// its rejected neighbour one past it; B has no children, so {1, 0} fails too.
TEST(TreeAddresses, ResolvePathIsStrict)
{
    auto root = Parse(kForks);
    const struct {
        PlayPath path;
        bool resolves;
    } cases[] = {
        {{{}, 2}, true},     {{{}, 3}, false},  // node index = node count
        {{{2}, 1}, true},    {{{3}, 0}, false}, // child index = child count
        {{{0, 1}, 0}, true}, {{{0, 2}, 0}, false}, {{{-1}, 0}, false}, {{{}, -1}, false}, {{{1, 0}, 0}, false},
    };
    for (const auto& c : cases) {
        // Index 7 is seeded so a failing case proves ResolvePath resets the position to a null
        // tree and index -1, rather than leaving it untouched.
        NodePos pos{root.get(), 7};
        EXPECT_EQ(root->ResolvePath(c.path, pos), c.resolves)
            << testing::PrintToString(c.path.childIndices) << " " << c.path.nodeIndex;
        if (!c.resolves) {
            EXPECT_EQ(pos.tree, nullptr);
            EXPECT_EQ(pos.index, -1);
        }
    }
}

// A tree naming a parent that does not list it gets the parent's child count, 3 here; a tree
// without a parent reports 0.
TEST(TreeAddresses, AMissingTreeIndexIsTheListLength)
{
    auto root = Parse(kForks);
    GameTree stray;
    stray.parent = root.get();
    EXPECT_EQ(stray.IndexInParent(), 3);
    EXPECT_EQ(root->IndexInParent(), 0);
    EXPECT_EQ(root->children[2]->IndexInParent(), 2);
}

// Installs English texts before each test so the expected captions and titles are English words.
class RootTexts : public testing::Test {
protected:
    void SetUp() override { tree_test::UseEnglishTexts(); }
};

// Titles join white, black and date with dashes; both players empty or absent gives "Untitled"
// even with a date, a missing side leaves its part empty, an empty date drops its part, and
// slashes and backslashes become underscores.
TEST_F(RootTexts, DocumentTitle)
{
    const struct {
        const char* sgf;
        const char* title;
    } cases[] = {
        {"(;GN[x])", "Untitled"},
        {"(;PW[]PB[]DT[2024])", "Untitled"},
        {"(;PW[a])", "a-"},
        {"(;PB[b])", "-b"},
        {"(;PW[a]PB[b]DT[2024])", "a-b-2024"},
        {"(;PW[a]PB[b]DT[])", "a-b"},
        {"(;PW[x/y]PB[b])", "x_y-b"},
        {"(;PW[..\\\\..\\\\w]PB[b]DT[2024/05/01])", ".._.._w-b-2024_05_01"},
    };
    for (const auto& c : cases) {
        auto root = Parse(c.sgf);
        EXPECT_EQ(Narrow(root->GetDocumentTitle()), c.title) << c.sgf;
    }
    // Built directly with record_test helpers; each control character, tab, newline and DEL,
    // becomes one underscore, so "c\nd\x7f" gives "c_d_".
    GameTree controls;
    Node& node = record_test::AddNode(controls);
    record_test::AddText(node, PROP_PW, L"a\tb");
    record_test::AddText(node, PROP_PB, L"c\nd\x7f");
    EXPECT_EQ(controls.GetDocumentTitle(), L"a_b-c_d_");
}

// The text has the form "white rank(W) vs black rank(B)" with "(Result: …)" appended on request;
// it is empty unless a player property is present or the result is asked for and RE exists, so a
// lone GN gives "".
TEST_F(RootTexts, PlayersDescription)
{
    const struct {
        const char* sgf;
        bool withResult;
        const char* text;
    } cases[] = {
        {"(;RE[x])", false, ""},
        {"(;RE[x])", true, " (W) vs  (B)(Result: x)"},
        {"(;PW[Lee]WR[9d]PB[Cho]BR[8d]RE[W+R])", false, "Lee 9d(W) vs Cho 8d(B)"},
        {"(;PW[Lee]WR[9d]PB[Cho]BR[8d]RE[W+R])", true, "Lee 9d(W) vs Cho 8d(B)(Result: W+R)"},
        {"(;PB[])", false, " (W) vs  (B)"}, // present, though empty
        {"(;GN[g])", true, ""},
    };
    for (const auto& c : cases) {
        auto root = Parse(c.sgf);
        EXPECT_EQ(Narrow(root->GetPlayersDescription(c.withResult)), c.text) << c.sgf << " " << c.withResult;
    }
}

// The named tree is child 1 and the third is child 2; unnumbered, index 0 reads "Main Branch" and
// index k reads "Branchk", numbered reads "Branch" with k + 1, and a node name replaces that text
// except after the "Main Branch" prefix.
TEST_F(RootTexts, BranchCaptionTable)
{
    auto root = Parse("(;B[aa](;W[ba])(;W[ca]N[Attack])(;W[da])(;W[ea]))");
    GameTree& first = *root->children[0];
    GameTree& named = *root->children[1];
    GameTree& third = *root->children[2];
    const struct {
        GameTree* tree;
        bool numbered;
        int index;
        const char* caption;
    } cases[] = {
        {&named, false, 0, "Main Branch Attack"},
        {&named, false, -1, "Attack"}, // its own index, 1
        {&named, true, 0, "Attack"},
        {&third, true, -1, "Branch3"},
        {&third, false, -1, "Branch2"},
        {&first, false, -1, "Main Branch"},
        {&first, true, -1, "Branch1"},
        {&third, false, 0, "Main Branch"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Narrow(c.tree->GetBranchCaption(c.numbered, c.index)), c.caption)
            << c.tree->IndexInParent() << " " << c.numbered << " " << c.index;

    // A 400-character name is cut so the whole caption is 259 characters, prefix included; in the
    // numbered case all 259 are the name.
    auto longName = Parse("(;B[aa](;W[ba])(;W[ca]N[" + std::string(400, 'n') + "]))");
    EXPECT_EQ(longName->children[1]->GetBranchCaption(false, 0).size(), 259u);
    EXPECT_EQ(longName->children[1]->GetBranchCaption(true, 0), std::wstring(259, L'n'));
}

// Game-information rows from PROP_GN to PROP_AN map to message texts at 60110 plus their offset
// from PROP_GN; a move property or an out-of-range row such as 99 gives an empty name.
TEST_F(RootTexts, GameInformationDisplayNames)
{
    EXPECT_EQ(GetPropertyDisplayName(PROP_KM), L"Komi");
    EXPECT_EQ(GetPropertyDisplayName(PROP_GN), L"Game Name");
    EXPECT_EQ(GetPropertyDisplayName(PROP_AN), L"Annotation");
    for (int row = PROP_GN; row <= PROP_AN; ++row)
        EXPECT_EQ(GetPropertyDisplayName(row), Options::Global().messageTexts.Text(60110 + row - PROP_GN)) << row;
    EXPECT_EQ(GetPropertyDisplayName(PROP_B), L"");
    EXPECT_EQ(GetPropertyDisplayName(99), L"");
}

// NodeBefore steps back along the line through parent trees: from A1's only node, 1 step reaches W
// da in A, 3 reach W ba in the root, and 5 or more stop at the root's first node, which prints
// "()".
TEST(LineWalks, NodeBefore)
{
    auto root = Parse(kForks);
    GameTree& a = *root->children[0];
    GameTree& a1 = *a.children[1];
    const struct {
        GameTree* tree;
        int index;
        int steps;
        const char* node;
    } cases[] = {
        {&a1, 0, 0, "B fa"}, {&a1, 0, 1, "W da"}, {&a1, 0, 2, "B ca"},        {&a1, 0, 3, "W ba"},
        {&a1, 0, 5, "()"},   {&a1, 0, 100, "()"}, {root.get(), 2, 1, "B aa"}, {root.get(), 2, 9, "()"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Name(c.tree->NodeBefore(c.index, c.steps)), c.node) << c.index << " " << c.steps;
}

// The root here has a comment, so Name shows it as "(r)"; each case starts at a node and takes the
// given steps with the three flags.
TEST(LineWalks, NodeAfter)
{
    auto root = Parse("(;C[r];B[aa];W[ba](;B[ca];W[da](;B[ea])(;B[fa]))(;B[cb])(;W[dd]))");
    GameTree& a = *root->children[0];
    GameTree& a0 = *a.children[0];
    GameTree& a1 = *a.children[1];
    const struct {
        GameTree* tree;
        int index, steps;
        bool variantBranchFirst, branchMode, canGoSibling;
        const char* node;
    } cases[] = {
        {root.get(), 0, 2, false, false, false, "W ba"},
        {root.get(), 0, 3, false, false, false, "B ca"},
        {root.get(), 0, 50, false, false, false, "B ea"}, // clamps at the end of the line
        {root.get(), 2, 1, true, false, false, "B cb"},   // the second variation first
        {&a0, 0, 1, false, false, false, "B ea"},
        {&a0, 0, 1, false, true, false, "B ea"},                    // no sibling without canGoSibling
        {&a0, 0, 1, false, true, true, "B fa"},                     // into the second variation
        {&a0, 0, 2, false, true, true, "B fa"},                     // one jump, then clamped
        {&a1, 0, 1, false, true, true, "B cb"},                     // climbs to the next sibling up
        {&a1, 0, 1, true, false, true, "B ea"},                     // wraps among siblings
        {&a, 0, 2, false, true, true, "B ea"},                      // not armed off the last node
        {root->children[2].get(), 0, 1, false, true, true, "W dd"}, // no sibling left
    };
    for (const auto& c : cases)
        EXPECT_EQ(Name(c.tree->NodeAfter(c.index, c.steps, c.variantBranchFirst, c.branchMode, c.canGoSibling)), c.node)
            << Name(c.tree->nodes[0].get()) << " " << c.index << "+" << c.steps << " vbf " << c.variantBranchFirst
            << " bm " << c.branchMode << " sib " << c.canGoSibling;

    // A tree with no nodes yields null rather than a node.
    GameTree empty;
    EXPECT_EQ(empty.NodeAfter(0, 1, false, false, false), nullptr);
}

// LastNodeOfLine follows first children to the end; a line starts at the nearest tree that is not
// a first child, so A0's line starts at the root while A1 starts its own.
TEST(LineWalks, LineEndStartAndLength)
{
    auto root = Parse(kForks);
    GameTree& a = *root->children[0];
    GameTree& a0 = *a.children[0];
    GameTree& a1 = *a.children[1];
    EXPECT_EQ(Name(root->LastNodeOfLine()), "B ea");
    EXPECT_EQ(Name(root->children[1]->LastNodeOfLine()), "B cb");
    EXPECT_EQ(a0.GetLineStart(), root.get());
    EXPECT_EQ(a1.GetLineStart(), &a1);
    EXPECT_EQ(root->GetLineStart(), root.get());

    // For A the line is root (3) + A (2) + A0 (1) = 6 nodes, with 3 in trees above and 1 in trees
    // below; A1 alone counts 1 with nothing around it.
    int before = -1, after = -1;
    EXPECT_EQ(a.CountLineNodes(before, after), 6);
    EXPECT_EQ(before, 3);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(a1.CountLineNodes(before, after), 1);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(root->CountLineNodes(before, after), 6);
    EXPECT_EQ(before, 0);
    EXPECT_EQ(after, 3);
}

// The root has 3 nodes, so index 2 is its last; then one entry per child holds that child's first
// node if it is a move, else null, and the old three entries are replaced.
TEST(NextMoves, CollectNextMovesKeepsAnEntryPerChild)
{
    auto root = Parse("(;C[r];B[aa];C[x](;W[bb])(;AB[cc];AW[dd]))");
    std::vector<Node*> next{nullptr, nullptr, nullptr};
    root->CollectNextMoves(next, 2);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(Name(next[0]), "W bb");
    EXPECT_EQ(next[1], nullptr);

    // Before the last node only the next node of the sequence counts: B aa gives one entry, while
    // child 1's next node is setup and gives an empty list, as does index -1.
    root->CollectNextMoves(next, 0); // the next move lies in this sequence
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(Name(next[0]), "B aa");
    root->CollectNextMoves(next, -1);
    EXPECT_TRUE(next.empty());
    root->children[1]->CollectNextMoves(next, 0);
    EXPECT_TRUE(next.empty());
}

TEST(NextMoves, FindNextMoveNodeAndAt)
{
    // Child 0 starts with a setup node, then W bb; child 1 holds only setup; child 2 starts with W cc.
    auto root = Parse("(;B[aa];C[x](;AB[dd];W[bb];B[ee])(;AB[ff](;AW[gg])(;W[hh]))(;W[cc]))");
    // The search starts at the given node itself, so index 0 finds B aa; from the C[x] node it
    // skips child 0's setup node to W bb, and from AB[ff] it passes the setup-only child 0 to
    // reach W hh in child 1.
    EXPECT_EQ(Name(root->FindNextMoveNode(0)), "B aa");
    EXPECT_EQ(Name(root->FindNextMoveNode(1)), "W bb");
    EXPECT_EQ(Name(root->children[1]->FindNextMoveNode(0)), "W hh");
    EXPECT_EQ(root->children[1]->children[0]->FindNextMoveNode(0), nullptr);

    // FindNextMoveAt finds the node whose next move falls on the point, taking the same next moves
    // as above: dd and ff are setup stones, and ee is a second move inside child 0.
    const struct {
        int x, y, from;
        const char* node;
    } cases[] = {
        {0, 0, 0, "B aa"}, {1, 1, 0, "-"}, // only the first move of the sequence counts
        {1, 1, 1, "W bb"}, {4, 4, 1, "-"}, // a later move of a child does not
        {7, 7, 1, "W hh"},                 // through a child without moves
        {2, 2, 1, "W cc"}, {3, 3, 1, "-"}, // a setup stone is no move
    };
    for (const auto& c : cases)
        EXPECT_EQ(Name(root->FindNextMoveAt(c.x, c.y, c.from)), c.node) << c.x << "," << c.y << " from " << c.from;
}

// Main line of 40 moves; a variation from move 30 to move 60.
std::unique_ptr<GameTree> FortyAndSixty()
{
    std::string sgf = "(;SZ[19]";
    // Odd numbers are black and even white; the point is column n % 19, row n / 19, so all 60
    // points differ, and n = 30 gives W[lb] with comment 30.
    auto move = [](int n) {
        return std::string(n % 2 ? ";B[" : ";W[") + char('a' + n % 19) + char('a' + n / 19) + "]C[" +
               std::to_string(n) + "]";
    };
    // The root holds the SZ node plus moves 1 to 29, so node i is move i.
    for (int n = 1; n < 30; ++n)
        sgf += move(n);
    sgf += "(";
    // Both variations restart at move 30; the first stops at 40 and the second runs to 60.
    for (int n = 30; n <= 40; ++n)
        sgf += move(n);
    sgf += ")(";
    for (int n = 30; n <= 60; ++n)
        sgf += move(n);
    sgf += "))";
    return Parse(sgf);
}

// Variations are searched in order, so 35 is found in the first child though the second also has
// it; 50 exists only in the second, and 61 nowhere.
TEST(MoveNumbers, FindMoveNumberSearchesVariationsInOrder)
{
    auto root = FortyAndSixty();
    const GameTree* second = root->children[1].get();
    const struct {
        int index, counted, wanted;
        const char* comment;
        const GameTree* tree;
    } cases[] = {
        {-1, 0, 50, "50", second},      {-1, 0, 35, "35", root->children[0].get()},
        {-1, 0, 29, "29", root.get()},  {-1, 0, 61, "-", nullptr},
        {10, 10, 10, "-", nullptr}, // not beyond the count at the start
        {10, 10, 12, "12", root.get()},
    };
    // With index 10 and count 10 the search only counts later moves, so wanted 12 reaches root
    // node 12 two moves on, while wanted 10 is never reached.
    for (const auto& c : cases) {
        const Node* found = root->FindMoveNumber(c.index, c.counted, c.wanted);
        EXPECT_EQ(CommentOf(found), c.comment) << c.wanted;
        if (found)
            EXPECT_EQ(found->tree, c.tree);
    }
}

// Comments: r on the root, a1..a3 in the first variation, b1, c1 in the others.
constexpr std::string_view kComments =
    "(;C[r];B[aa](;W[ba]C[a1];B[ca](;W[da]C[a2])(;W[ea]C[a3]))(;W[fa];B[ga]C[b1])(;W[ha]C[c1]))";

// Each search restarts one past the previous hit inside that hit's own tree, so the same node is
// not found twice and the loop ends on null after c1.
TEST(Searches, NextCommentWalksTheRestOfTheRecordInPreOrder)
{
    auto root = Parse(kComments);
    std::string seen;
    const Node* at = root->nodes[0].get();
    while ((at = at->tree->FindForward(PROP_C, at->IndexInTree() + 1, true, true)))
        seen += CommentOf(at) + " ";
    EXPECT_EQ(seen, "a1 a2 a3 b1 c1 ");
    // Without children, nothing past the sequence is found.
    EXPECT_EQ(root->FindForward(PROP_C, 1, false, true), nullptr);
    EXPECT_EQ(CommentOf(root->children[1]->FindForward(PROP_C, 0, true, false)), "b1");
}

// kComments' root has 2 nodes, B's first node has no comment, and A's nodes are W ba (a1) then B
// ca.
TEST(Searches, FindBackward)
{
    auto root = Parse(kComments);
    GameTree& b = *root->children[1];
    GameTree& a2 = *root->children[0]->children[0];
    // Previous Comment: only the way back to the root.
    EXPECT_EQ(CommentOf(b.FindBackward(PROP_C, 0, false, true)), "r");
    // Index -1 skips all of a2's own nodes and starts in its parent A, where a1 sits.
    EXPECT_EQ(CommentOf(a2.FindBackward(PROP_C, -1, false, true)), "a1");
    EXPECT_EQ(CommentOf(b.FindBackward(PROP_C, 0, false, false)), "-");
    // With children: the earlier siblings' own nodes, from the last, before the parent's nodes.
    EXPECT_EQ(CommentOf(b.FindBackward(PROP_C, 0, true, true)), "a1");
    // An index past the root's 2 nodes selects children: 2 + k starts at child k, so 3 searches B
    // then A and finds b1 first, while 11 is clamped to child 2 and finds c1.
    EXPECT_EQ(CommentOf(root->FindBackward(PROP_C, 2 + 1, true, false)), "b1"); // children 1 down to 0
    EXPECT_EQ(CommentOf(root->FindBackward(PROP_C, 2 + 9, true, false)), "c1"); // clamped to the last child
}

TEST(Searches, SearchBackwardVisitsTreesAndNodesUpToTheRoot)
{
    auto root = Parse(kComments);
    GameTree& a = *root->children[0];
    GameTree& a3 = *a.children[1];
    std::vector<std::string> visited;
    // The callback records a "T" for each tree, or the node's comment, keeps the item as the
    // result and returns false so the search goes on.
    auto record = [&visited](VNode& item, VNode*& kept) {
        visited.push_back(item.IsGameTree() ? "T" : CommentOf(static_cast<Node*>(&item)));
        kept = &item;
        return false;
    };
    VNode* last = a3.SearchBackward(record, 0);
    // Each tree is reported before its own nodes, nodes run from the start index down, and then
    // the parent tree follows from its last node: a3, then A's B ca and W ba, then the root's two
    // nodes.
    EXPECT_EQ(visited, (std::vector<std::string>{"T", "a3", "T", "", "a1", "T", "", "r"}));
    EXPECT_EQ(last, root->nodes[0].get()); // the kept result when nothing answers

    visited.clear();
    a.SearchBackward(record, -2);
    EXPECT_EQ(visited, (std::vector<std::string>{"T", "", "r"})); // the tree itself is left out

    // Counting moves back, as Jump to Move Number does.
    int moves = 0;
    // Trees are skipped by IsNode; counting back from a3, W ea is 1, B ca 2 and W ba 3, so the
    // third move is the a1 node.
    VNode* found = a3.SearchBackward(
        [&moves](VNode& item, VNode*&) { return item.IsNode() && static_cast<Node&>(item).FindMove() && ++moves == 3; },
        0);
    ASSERT_TRUE(found && found->IsNode());
    EXPECT_EQ(CommentOf(static_cast<Node*>(found)), "a1");
}

TEST(Searches, SearchForwardFollowsTheLine)
{
    auto root = Parse(kComments);
    GameTree& a = *root->children[0];
    GameTree& a2 = *a.children[0];
    std::vector<std::string> visited;
    // Every item here is a node, so the cast holds; the callback keeps each item and never stops
    // the walk, so the result is the last one visited.
    auto record = [&visited](VNode& item, VNode*& kept) {
        visited.push_back(CommentOf(static_cast<Node*>(&item)));
        kept = &item;
        return false;
    };
    const struct {
        GameTree* tree;
        int from;
        bool variantBranchFirst, sibling;
        std::vector<std::string> visited;
    } cases[] = {
        {root.get(), 0, false, false, {"r", "", "a1", "", "a2"}},
        {root.get(), 0, true, false, {"r", "", "", "b1"}},
        {root.get(), 1, false, true, {"", "a1", "", "a2", "a3"}}, // armed at the last node, stays armed
        {&a2, 0, false, true, {"a2", "a3"}},                      // one jump only
        {&a2, 0, false, false, {"a2"}},
        {&a, 1, true, false, {"", "a3", "a2"}}, // into the second child, then wraps
    };
    for (const auto& c : cases) {
        visited.clear();
        Node* kept = c.tree->SearchForward(record, c.from, c.variantBranchFirst, c.sibling);
        EXPECT_EQ(visited, c.visited) << c.from << " vbf " << c.variantBranchFirst << " sib " << c.sibling;
        EXPECT_EQ(CommentOf(kept), c.visited.back());
    }
    // The first callback that returns true stops the walk, and that node is returned.
    Node* hit = root->SearchForward([](VNode& item, VNode*&) { return CommentOf(static_cast<Node*>(&item)) == "a2"; },
                                    0, false, false);
    EXPECT_EQ(hit, a2.nodes[0].get());
}

// IsNodeBefore holds for a node strictly earlier on the path from the root to the given position:
// A's node 0 precedes index 1, but node 1 itself does not.
TEST(Searches, IsNodeBefore)
{
    auto root = Parse(kComments);
    GameTree& a = *root->children[0];
    GameTree& b = *root->children[1];
    EXPECT_TRUE(a.IsNodeBefore(1, a.nodes[0].get()));
    EXPECT_FALSE(a.IsNodeBefore(1, a.nodes[1].get()));
    // Index 9 is clamped to A's 2 nodes, so node 1 then lies before.
    EXPECT_TRUE(a.IsNodeBefore(9, a.nodes[1].get())); // clamped to the node count
    EXPECT_TRUE(a.children[0]->IsNodeBefore(0, root->nodes[1].get()));
    EXPECT_TRUE(a.children[0]->IsNodeBefore(0, a.nodes[1].get()));
    EXPECT_FALSE(a.children[0]->IsNodeBefore(0, b.nodes[0].get())); // a sibling line
    EXPECT_FALSE(root->IsNodeBefore(2, a.nodes[0].get()));          // further on
    EXPECT_FALSE(root->IsNodeBefore(2, nullptr));
}

// In comment mode only later children (A1, B) start a level and only nodes with two or more
// children fork; in branch mode each child first node listed starts a level.
TEST(BranchTreeLayout, LevelsAndForks)
{
    // root(3 nodes) -> A(2) -> A0(1), A1(1); B(1); C(2); and single-node chains under C.
    auto root = Parse("(;C[r];B[aa];W[ba](;B[ca];W[da](;B[ea])(;B[fa]))(;B[cb])(;AB[cc];W[dd](;B[ee](;W[ff]))))");
    GameTree& a = *root->children[0];
    GameTree& b = *root->children[1];
    GameTree& c = *root->children[2];
    GameTree& c0 = *c.children[0];
    GameTree& c00 = *c0.children[0];
    const struct {
        const GameTree* tree;
        int i;
        bool startsBranch, forksBranch, startsComment, forksComment;
    } cases[] = {
        {root.get(), 0, false, false, false, false},
        {root.get(), 1, false, false, false, false},
        {root.get(), 2, false, true, false, true},
        {&a, 0, true, true, false, false},
        {&a, 1, false, true, false, true},
        {a.children[0].get(), 0, true, false, false, false},
        {a.children[1].get(), 0, true, false, true, false},
        {&b, 0, true, false, true, false},
        {&c, 1, false, true, false, false},
        {&c0, 0, true, true, false, false}, // first child below a two-node tree
        {&c00, 0, true, false, false, false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(Name(t.tree->nodes[static_cast<std::size_t>(t.i)].get()));
        EXPECT_EQ(t.tree->StartsLevelBranchMode(t.i), t.startsBranch);
        EXPECT_EQ(t.tree->ForksBranchMode(t.i), t.forksBranch);
        EXPECT_EQ(t.tree->StartsLevelCommentMode(t.i), t.startsComment);
        EXPECT_EQ(t.tree->ForksCommentMode(t.i), t.forksComment);
    }

    // A first child of a single-node tree that starts a level starts one too.
    auto chain = Parse("(;C[r](;B[aa])(;W[bb](;B[cc](;W[dd]))))");
    // The second child's single node starts a level, so the first child below it, and that one's
    // first child in turn, start one as well.
    GameTree& second = *chain->children[1];
    EXPECT_TRUE(second.StartsLevelCommentMode(0));
    EXPECT_TRUE(second.children[0]->StartsLevelCommentMode(0));
    EXPECT_TRUE(second.children[0]->children[0]->StartsLevelCommentMode(0));
    EXPECT_FALSE(chain->children[0]->StartsLevelCommentMode(0));
    EXPECT_TRUE(second.ForksCommentMode(0)); // one node, starts a level, has a child
}

// DeepRecord builds 100000 levels of single-child nesting, each tree one node, and each query must
// reach the far end: the path has one child index per level and the line counts 100001 nodes.
TEST(DeepRecords, QueriesWalkAHundredThousandNestedVariations)
{
    constexpr int kDepth = 100000;
    auto root = tree_test::DeepRecord(kDepth);
    GameTree* deepest = root.get();
    // Follows first children to the bottom tree.
    while (!deepest->children.empty())
        deepest = deepest->children[0].get();

    PlayPath path;
    deepest->GetPath(0, path);
    EXPECT_EQ(path.childIndices.size(), static_cast<std::size_t>(kDepth));
    NodePos pos;
    ASSERT_TRUE(root->ResolvePath(path, pos));
    EXPECT_EQ(pos.tree, deepest);

    // From the root the first comment found is on the deepest node, and searching back from there
    // finds none, so only that node carries one.
    EXPECT_EQ(root->FindForward(PROP_C, 0, true, false), deepest->nodes[0].get());
    EXPECT_EQ(root->FindMoveNumber(-1, 0, kDepth + 1), deepest->nodes[0].get());
    EXPECT_EQ(root->LastNodeOfLine(), deepest->nodes[0].get());
    EXPECT_EQ(deepest->NodeBefore(0, kDepth + 5), root->nodes[0].get());
    EXPECT_EQ(root->NodeAfter(0, kDepth, false, false, false), deepest->nodes[0].get());
    EXPECT_EQ(deepest->FindBackward(PROP_C, -1, false, true), nullptr);
    int before = 0, after = 0;
    EXPECT_EQ(root->CountLineNodes(before, after), kDepth + 1);

    // A deep line without any move: the next-move searches go all the way down and find nothing.
    auto setup = tree_test::DeepRecord(kDepth);
    // Removes the move from each tree's only node down the first-child chain; each node is
    // expected to hold a move, since FindMove's result is used directly.
    for (GameTree* tree = setup.get(); tree; tree = tree->children.empty() ? nullptr : tree->children[0].get())
        tree->nodes[0]->RemoveProperty(tree->nodes[0]->FindMove()->row);
    EXPECT_EQ(setup->FindNextMoveNode(0), nullptr);
    EXPECT_EQ(setup->FindNextMoveAt(3, 3, 0), nullptr);
    // The comment search still reaches the bottom, showing removing the moves left the chain
    // intact.
    EXPECT_EQ(CommentOf(setup->FindForward(PROP_C, 0, true, false)), "deep");
}

} // namespace
