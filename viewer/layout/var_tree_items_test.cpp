/*
 * Tests VarTreeItems against an in-memory tree control that fails the test on any call naming a
 * dead or unknown item and counts inserts, deletes, sets and selects. A fixture owns the editor
 * that sends the notifications, the fake backend and the items under test; Load sets the layout
 * before attaching a record, so the build it triggers uses that layout. Most cases compare the
 * fake's outline with expected text or with a fresh build by a second VarTreeItems. They then
 * check that each node has one live item and that the selection is the current node's item. The
 * edit test undoes every step and expects the first outline back.
 */
#include "viewer/layout/var_tree_items.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/packaged_records.h"
#include "viewer/model/go_editor_test_support.h"
#include "viewer/model/record_test_support.h"

namespace {

using editor_test::NodeAt;
using editor_test::OptionsScope;
using editor_test::Parse;

// A tree control in memory. It checks every call against what it holds (a deleted or foreign item
// is a test failure) and counts the calls. Freed ids are handed out again, as a real control
// reuses the memory of deleted items.
class FakeTreeBackend : public ITreeBackend {
public:
    // Each item keeps its parent and its ordered children, so GetNextSibling and Outline can walk
    // the items the way the real control orders them.
    struct Item {
        TreeItem parent = 0;
        std::vector<TreeItem> children;
        TreeItemContent content;
    };
    // Tests reset these counters by assigning {} just before the step they measure.
    struct Calls {
        int inserts = 0;
        int deletes = 0;
        int deleteAlls = 0;
        int sets = 0;
        int selects = 0;
    };

    TreeItem InsertAfter(TreeItem parent, TreeItem after) override
    {
        std::vector<TreeItem>& list = ChildrenOf(parent);
        // Searching from the back finds `after` at once when it is the last child; base() then
        // points one past it, so the new id lands right after `after` (children {5,7}, after 7:
        // base() is end(), and the id is appended).
        auto at = std::find(list.rbegin(), list.rend(), after); // mostly the last
        if (at == list.rend()) {
            // The 0 returned is the interface's "no item", so the code under test then fails on
            // its own later calls.
            ADD_FAILURE() << "insert after " << after << ", which is not a child of " << parent;
            return 0;
        }
        return Insert(parent, list, at.base());
    }
    TreeItem Prepend(TreeItem parent) override
    {
        std::vector<TreeItem>& list = ChildrenOf(parent);
        // Prepend is the case `after` == 0 of TreeInsertPosition: the new item becomes the first
        // child.
        return Insert(parent, list, list.begin());
    }
    void Delete(TreeItem item) override
    {
        // A dead item is reported and nothing changes, so later checks in the same test still run
        // on a consistent tree.
        if (!Live(item, "delete"))
            return;
        ++calls.deletes;
        // The item is unlinked from its parent's list (top_ for a top-level item) before Erase
        // drops it and its whole subtree.
        std::vector<TreeItem>& siblings = ChildrenOf(items_[item].parent);
        siblings.erase(std::find(siblings.begin(), siblings.end(), item));
        Erase(item);
    }
    void DeleteAll() override
    {
        ++calls.deleteAlls;
        // All ids go back to the free list, so the next build reuses them just as it would after
        // single deletes.
        for (const auto& [id, item] : items_)
            free_.push_back(id);
        items_.clear();
        top_.clear();
        // No item is left, so no selection can be.
        selected = 0;
    }
    TreeItem GetParent(TreeItem item) const override
    {
        // Item 0 answers 0 without a failure, since 0 stands for the top level itself.
        return item != 0 && Live(item, "parent") ? items_.at(item).parent : 0;
    }
    TreeItem GetNextSibling(TreeItem item) const override
    {
        if (!Live(item, "next sibling"))
            return 0;
        const TreeItem parent = items_.at(item).parent;
        const std::vector<TreeItem>& list = parent ? items_.at(parent).children : top_;
        auto at = std::find(list.begin(), list.end(), item);
        // The last child answers 0, which ends the caller's sibling walk.
        return at + 1 == list.end() ? 0 : *(at + 1);
    }
    bool IsItemOf(TreeItem item, const Node* node) const override
    {
        // No Live check here: a deleted handle must quietly answer false, as the interface
        // promises, because ItemOf relies on this to spot stale handles.
        auto it = items_.find(item);
        return it != items_.end() && it->second.content.node == node;
    }
    void SetItem(TreeItem item, const TreeItemContent& content) override
    {
        if (!Live(item, "set"))
            return;
        ++calls.sets;
        items_[item].content = content;
    }
    void Select(TreeItem item) override
    {
        ++calls.selects;
        // 0 clears the selection; a dead item counts as a call and is reported but keeps the old
        // selection.
        if (item == 0 || Live(item, "select"))
            selected = item;
    }

    std::size_t Count() const { return items_.size(); }
    const std::vector<TreeItem>& Top() const { return top_; }
    const Item& Get(TreeItem item) const { return items_.at(item); }

    // One line per item, indented two blanks per level: its text and, with `details`, its images
    // and children flag.
    std::string Outline(bool details = false) const
    {
        std::string out;
        std::vector<std::pair<TreeItem, int>> stack;
        // Top items are pushed in reverse so the first pop is the first item, giving a pre-order
        // walk without recursion.
        for (auto it = top_.rbegin(); it != top_.rend(); ++it)
            stack.push_back({*it, 0});
        while (!stack.empty()) {
            auto [id, depth] = stack.back();
            stack.pop_back();
            const Item& item = items_.at(id);
            // Two blanks per depth, matching the layout of kBranchOutline and kCommentOutline.
            out += std::string(static_cast<std::size_t>(depth) * 2, ' ') + record_test::Narrow(item.content.text);
            if (details)
                out += " [" + std::to_string(item.content.image) + "/" + std::to_string(item.content.selectedImage) +
                       (item.content.hasChildren ? "+" : "") + "]";
            out += "\n";
            // Children are reversed for the same reason, so siblings print in their order.
            for (auto child = item.children.rbegin(); child != item.children.rend(); ++child)
                stack.push_back({*child, depth + 1});
        }
        return out;
    }

    Calls calls;
    TreeItem selected = 0;

private:
    bool Live(TreeItem item, const char* what) const
    {
        if (items_.count(item))
            return true;
        ADD_FAILURE() << what << " on item " << item << ", which does not exist";
        return false;
    }
    std::vector<TreeItem>& ChildrenOf(TreeItem parent)
    {
        // A dead parent is reported and falls back to the top level, so the insert still yields an
        // item.
        if (parent == 0 || !Live(parent, "children of"))
            return top_;
        return items_[parent].children;
    }
    TreeItem Insert(TreeItem parent, std::vector<TreeItem>& list, std::vector<TreeItem>::iterator at)
    {
        ++calls.inserts;
        // A freed id is preferred, the most recently freed first, so a stale handle soon names
        // another node's item; only IsItemOf's node check tells them apart.
        TreeItem id = nextId_++;
        if (!free_.empty()) {
            id = free_.back();
            free_.pop_back();
        }
        list.insert(at, id);
        items_[id].parent = parent;
        return id;
    }
    void Erase(TreeItem item)
    {
        // Iterative, so deleting a deeply nested item does not recurse.
        std::vector<TreeItem> stack{item};
        while (!stack.empty()) {
            const TreeItem id = stack.back();
            stack.pop_back();
            // Children are queued before the entry is erased, since erasing it drops the list.
            for (TreeItem child : items_[id].children)
                stack.push_back(child);
            items_.erase(id);
            free_.push_back(id);
            // Deleting the selected item or any of its ancestors clears the selection, as in the
            // real control.
            if (selected == id)
                selected = 0;
        }
    }

    // Ordered by id, so a failure message or a walk sees the same order on every run.
    std::map<TreeItem, Item> items_;
    std::vector<TreeItem> top_;
    std::vector<TreeItem> free_;
    TreeItem nextId_ = 1;
};

// Every node of the record, depth first.
std::vector<Node*> AllNodes(GameTree& root)
{
    // Children are pushed in order and popped last first, so later variations are visited before
    // earlier ones; callers only use the set of nodes, not the order.
    std::vector<Node*> nodes;
    std::vector<GameTree*> stack{&root};
    while (!stack.empty()) {
        GameTree* tree = stack.back();
        stack.pop_back();
        for (auto& node : tree->nodes)
            nodes.push_back(node.get());
        for (auto& child : tree->children)
            stack.push_back(child.get());
    }
    return nodes;
}

// Three levels of variations, named so that the outline reads as the nodes' names: a single-node
// variation with children (d) and a first child that is not the continuation's start (e).
constexpr const char kFixture[] = "(;N[r0];N[r1]"
                                  "(;N[a0];N[a1](;N[b0])(;N[c0];N[c1](;N[g0])(;N[h0])))"
                                  "(;N[d0](;N[e0];N[e1])(;N[f0]))"
                                  "(;N[i0]))";

// Branch mode: the root's nodes are top level; a child variation's first node sits under its
// parent's last node and holds that variation's later nodes (a1 under a0, c1 under c0), while the
// grandchildren sit under the last node of their variation (b0 and c0 under a1).
constexpr const char kBranchOutline[] = "r0\n"
                                        "r1\n"
                                        "  a0\n"
                                        "    a1\n"
                                        "      b0\n"
                                        "      c0\n"
                                        "        c1\n"
                                        "          g0\n"
                                        "          h0\n"
                                        "  d0\n"
                                        "    e0\n"
                                        "      e1\n"
                                        "    f0\n"
                                        "  i0\n";

// Comment mode: a first child continues its parent's line at the same depth, after the items of
// the other children, as a0 after i0 and b0 after c0's items; the other children nest under the
// line's last node (d0 and i0 under r1). The first child e still nests under the single-node d0.
constexpr const char kCommentOutline[] = "r0\n"
                                         "r1\n"
                                         "  d0\n"
                                         "    e0\n"
                                         "      e1\n"
                                         "    f0\n"
                                         "  i0\n"
                                         "a0\n"
                                         "a1\n"
                                         "  c0\n"
                                         "    c1\n"
                                         "      h0\n"
                                         "    g0\n"
                                         "b0\n";

// The fixture starts in comment mode; Load switches each test to the layout it wants.
struct VarTreeFixture : testing::Test {
    OptionsScope options;
    GoEditor editor;
    FakeTreeBackend backend;
    VarTreeItems items{Options::Global().messageTexts, false};

    VarTreeFixture()
    {
        options->mergeIfOnlyOneChild = false;
        items.SetBackend(&backend);
        // From here on the items follow the editor's notifications, so attaching a record builds
        // them.
        items.SetSource(&editor);
    }

    void Load(std::string_view sgf, bool branchMode)
    {
        // The option and the items' mode are both set before AttachRecord, so the build that
        // attaching triggers already uses the layout under test.
        options->branchMode = branchMode;
        items.SetBranchMode(branchMode);
        editor.AttachRecord(Parse(sgf).release(), nullptr, true);
    }
    Node* At(std::vector<int> children, int nodeIndex) { return NodeAt(editor, std::move(children), nodeIndex); }

    // The outline a fresh build of the record gives, with the items' details; the nodes keep their items.
    std::string FreshOutline()
    {
        // The second VarTreeItems stores its own handles in the nodes, so the fixture's handles
        // are saved here and restored below; without that, items.ItemOf would read the fresh
        // backend's ids.
        const std::vector<Node*> nodes = AllNodes(*editor.root);
        std::vector<TreeItem> handles;
        for (Node* node : nodes)
            handles.push_back(node->itemHandle);
        FakeTreeBackend fresh;
        VarTreeItems built(Options::Global().messageTexts, items.UseBranchMode());
        built.SetBackend(&fresh);
        built.SetSource(&editor);
        built.RebuildTreeItems(editor.root);
        // Detached so the throwaway builder, destroyed on return, gets no later notifications.
        built.SetSource(nullptr);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            nodes[i]->itemHandle = handles[i];
        return fresh.Outline(true);
    }

    // One live item per node, holding it.
    void ExpectOneItemPerNode()
    {
        const std::vector<Node*> nodes = AllNodes(*editor.root);
        // Equal counts together with every node having a live item means no item is left over or
        // orphaned.
        EXPECT_EQ(backend.Count(), nodes.size());
        for (Node* node : nodes)
            EXPECT_NE(items.ItemOf(node), 0u) << record_test::Describe(*node);
    }
};

TEST_F(VarTreeFixture, BothLayoutsOfARecordNestedThreeLevels)
{
    for (bool branchMode : {true, false}) {
        SCOPED_TRACE(branchMode ? "branch mode" : "comment mode");
        Load(kFixture, branchMode);
        EXPECT_EQ(backend.Outline(), branchMode ? kBranchOutline : kCommentOutline);
        ExpectOneItemPerNode();
        // The build ends by selecting the current node's item.
        EXPECT_EQ(backend.selected, items.ItemOf(editor.GetCurrentNode()));
        EXPECT_NE(backend.selected, 0u);
    }
}

TEST_F(VarTreeFixture, SwitchingLayoutRebuildsAndReselectsOnlyForTheOtherLayout)
{
    Load(kFixture, false);
    ASSERT_TRUE(editor.GoToNode(At({1, 0}, 1))); // e1
    backend.calls = {};
    // The layout in use already: no rebuild and no reselection, so every structural and select
    // counter stays 0.
    items.SetBranchMode(false);
    EXPECT_EQ(backend.calls.inserts + backend.calls.deletes + backend.calls.deleteAlls + backend.calls.selects, 0);

    items.SetBranchMode(true);
    EXPECT_EQ(backend.Outline(), kBranchOutline);
    // Another layout clears everything with one DeleteAll and builds afresh.
    EXPECT_EQ(backend.calls.deleteAlls, 1);
    // e1 stays selected across the rebuild, now through a new item.
    EXPECT_EQ(backend.selected, items.ItemOf(At({1, 0}, 1)));
    EXPECT_NE(backend.selected, 0u);

    items.SetBranchMode(false);
    EXPECT_EQ(backend.Outline(), kCommentOutline);
    EXPECT_EQ(backend.selected, items.ItemOf(At({1, 0}, 1)));
}

TEST_F(VarTreeFixture, ItemImagesFollowTheMoveAndTheLevel)
{
    // The root holds B[aa], so its image is black; {0} starts a level with a white move, {1} with
    // a black move, and {2} has no move, so it gets the plain level image.
    Load("(;SZ[9]B[aa](;W[bb];B[cc])(;B[dd])(;N[x]))", true);
    const struct {
        std::vector<int> children;
        int node;
        int image;
    } cases[] = {
        {{}, 0, TREE_IMAGE_BLACK}, // the root node's move is black
        {{0}, 0, TREE_IMAGE_WHITE_LEVEL}, {{0}, 1, TREE_IMAGE_BLACK},
        {{1}, 0, TREE_IMAGE_BLACK_LEVEL}, {{2}, 0, TREE_IMAGE_LEVEL},
    };
    for (const auto& c : cases) {
        const TreeItemContent& content = backend.Get(items.ItemOf(At(c.children, c.node))).content;
        EXPECT_EQ(content.image, c.image);
        // Each selected image is the next entry of the strip, as the enum's pairs are laid out.
        EXPECT_EQ(content.selectedImage, c.image + 1);
    }
    // In comment mode a line without variations starts no level, so its nodes get the plain node
    // and move images.
    Load("(;SZ[9];N[x];W[ee])", false);
    EXPECT_EQ(backend.Get(items.ItemOf(At({}, 1))).content.image, TREE_IMAGE_NODE);
    EXPECT_EQ(backend.Get(items.ItemOf(At({}, 2))).content.image, TREE_IMAGE_WHITE);
}

// ---- item texts ----

TEST(VarTreeItemText, WordsForWhatTheNodeHolds)
{
    OptionsScope options;
    const struct {
        const char* node;
        const wchar_t* expected;
    } cases[] = {
        {"C[note]CR[aa]", L"Comment Marker"},
        {"B[dp]C[note]CR[aa]", L"D4 Comment Marker"},
        {"B[dp]N[joseki]C[note]CR[aa]", L"D4 joseki"},
        {"N[joseki]C[note]", L"joseki"},
        {"W[]", L"Pass"},
        {"B[dp]MN[12]", L"D4 MoveNumber(12)"},
        {"AW[aa]AE[bb]LB[cc:x]", L"Add White Add Empty Marker"},
        {"TB[aa]TW[bb]", L"BlackTerritory WhiteTerritory"},
        {"C[a]TR[aa]B[dd]W[ee]", L"E15 Comment Marker"}, // the last move counts
    };
    // Each case is node 1 of its own record with a 19-line board, so the move coordinates in the
    // expected texts refer to that size.
    for (const auto& c : cases) {
        GoEditor editor;
        editor.AttachRecord(Parse(std::string("(;SZ[19];") + c.node + ")").release(), nullptr, true);
        const Node* node = NodeAt(editor, {}, 1);
        ASSERT_NE(node, nullptr) << c.node;
        EXPECT_EQ(NodeItemText(*node, editor, options->messageTexts), c.expected) << c.node;
    }
}

TEST(VarTreeItemText, RootInformationAndRepeatedProperties)
{
    OptionsScope options;
    GoEditor editor;
    editor.AttachRecord(Parse("(;SZ[19]GN[Final]PB[B]PW[W];C[x])").release(), nullptr, true);
    const MessageTexts& texts = options->messageTexts;
    EXPECT_EQ(NodeItemText(*NodeAt(editor, {}, 0), editor, texts), L"GameInfo");

    Node& node = *NodeAt(editor, {}, 1);
    record_test::AddText(node, PROP_C, L"y");
    // A second C property gives its word again, while two points of one AB property below give it
    // once.
    EXPECT_EQ(NodeItemText(node, editor, texts), L"Comment Comment");
    const Node empty;
    // A node with no properties gets the catch-all word.
    EXPECT_EQ(NodeItemText(empty, editor, texts), L"Other");
    Node stones;
    record_test::AddPoint(stones, PROP_AB, 1, 1);
    record_test::AddPoint(stones, PROP_AB, 2, 2);
    EXPECT_EQ(NodeItemText(stones, editor, texts), L"Add Black");
}

// ---- following the engine ----

TEST_F(VarTreeFixture, EditsChangeOnlyTheirItemsAndUndoPutsThemBack)
{
    // A count of -1 is left unchecked, for edits whose number of rebuilt items differs between the
    // two layouts.
    struct Edit {
        const char* name;
        std::function<void(VarTreeFixture&)> run;
        int inserts; // -1: not counted
        int deletes;
    };
    const Edit edits[] = {
        // b0 is the last node of a line without variations: the first move goes into it, the
        // second into one new item.
        {"move at the end of a line",
         [](VarTreeFixture& f) {
             // The first move at b0 goes into b0 itself (the size check confirms it), so the
             // counters are reset only before the second move, which must insert one item.
             ASSERT_TRUE(f.editor.GoToNode(f.At({0, 0}, 0)));
             ASSERT_TRUE(f.editor.PlayMove(4, 4, PROP_B));
             ASSERT_EQ(f.editor.root->children[0]->children[0]->nodes.size(), 1u);
             f.backend.calls = {};
             ASSERT_TRUE(f.editor.PlayMove(5, 5, PROP_W));
         },
         1, 0},
        {"move in the middle of a sequence",
         [](VarTreeFixture& f) { ASSERT_TRUE(f.editor.AddNode(f.At({0}, 0)->tree, 1, std::make_unique<Node>())); }, 1,
         0},
        // A new first node of c rebuilds c: its three nodes and two variations.
        {"node at index 0",
         [](VarTreeFixture& f) {
             ASSERT_TRUE(f.editor.AddNode(f.At({0, 1}, 0)->tree, 0, std::make_unique<Node>()));
         },
         5, 1},
        {"node at the end of a sequence with variations",
         [](VarTreeFixture& f) {
             // A node after c's last one also rebuilds c, since c's child variations hang from its
             // last node.
             ASSERT_TRUE(f.editor.AddNode(f.At({0, 1}, 0)->tree, 2, std::make_unique<Node>()));
         },
         5, 1},
        {"first node removed",
         [](VarTreeFixture& f) {
             // Removing c0 leaves c1, g0 and h0 to be placed again: three inserts after one
             // delete.
             ASSERT_TRUE(f.editor.DeleteNode(f.At({0, 1}, 0)));
         },
         3, 1},
        {"last node of two removed",
         [](VarTreeFixture& f) {
             // e1 has no items under it, so it goes with one delete and nothing is rebuilt.
             ASSERT_TRUE(f.editor.DeleteNode(f.At({1, 0}, 1)));
         },
         0, 1},
        // The main continuation goes: its sibling moves out of the nesting in comment mode.
        {"first child removed", [](VarTreeFixture& f) { ASSERT_TRUE(f.editor.DeleteBranch(f.At({0}, 0)->tree)); }, -1,
         -1},
        {"other child removed", [](VarTreeFixture& f) { ASSERT_TRUE(f.editor.DeleteBranch(f.At({1}, 0)->tree)); }, 0,
         1},
        {"branch added",
         [](VarTreeFixture& f) {
             ASSERT_TRUE(f.editor.GoToNode(f.At({0}, 0)));
             ASSERT_TRUE(f.editor.AddBranch(nullptr, false));
         },
         -1, -1},
        {"variations merged",
         [](VarTreeFixture& f) {
             ASSERT_TRUE(f.editor.MergeBranch(f.At({1, 0}, 0)->tree));
         },
         -1, -1},
        {"name set",
         [](VarTreeFixture& f) {
             // A rename only refills the existing item: no inserts, no deletes.
             ASSERT_TRUE(f.editor.SetNodeName(f.At({0, 1}, 1), L"renamed"));
         },
         0, 0},
    };
    // Every edit runs in both layouts on a freshly loaded record, so no edit sees the effects of
    // another.
    for (bool branchMode : {false, true}) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(edit.name) + (branchMode ? " (branch mode)" : " (comment mode)"));
            Load(kFixture, branchMode);
            const std::string before = backend.Outline(true);
            backend.calls = {};
            edit.run(*this);
            if (edit.inserts >= 0)
                EXPECT_EQ(backend.calls.inserts, edit.inserts);
            if (edit.deletes >= 0)
                EXPECT_EQ(backend.calls.deletes, edit.deletes);
            // The step-by-step result must equal a build from scratch, images and children flags
            // included.
            EXPECT_EQ(backend.Outline(true), FreshOutline());
            ExpectOneItemPerNode();
            EXPECT_EQ(backend.selected, items.ItemOf(editor.GetCurrentNode()));

            // Undo sends the reverse notifications; the outline must return exactly to the one
            // taken before the edit.
            while (editor.CanUndo())
                ASSERT_TRUE(editor.Undo());
            EXPECT_EQ(backend.Outline(true), before);
            ExpectOneItemPerNode();
        }
    }
}

TEST_F(VarTreeFixture, ProgramSelectionFollowsTheEngineAndUserSelectionMovesIt)
{
    Load(kFixture, false);
    Node* target = At({0, 1}, 1);
    // A user selection moves the engine, whose notification then selects the node's item.
    items.OnItemSelectedByUser(target);
    EXPECT_EQ(editor.GetCurrentNode(), target);
    EXPECT_EQ(backend.selected, items.ItemOf(target));

    // A change the view itself started is not reflected back.
    const int selects = backend.calls.selects;
    // The origin is the items themselves, so the change is not reflected back and no select call
    // happens.
    items.OnCurrentNodeChanged(&items, At({}, 0), target);
    EXPECT_EQ(backend.calls.selects, selects);
    // No current node clears the tree's selection.
    items.OnCurrentNodeChanged(nullptr, nullptr, target);
    EXPECT_EQ(backend.selected, 0u);
}

TEST_F(VarTreeFixture, HasCurrentNodeNeedsARecord)
{
    // Before any record is attached there is no current node, so node-name editing stays disabled.
    EXPECT_FALSE(items.HasCurrentNode());
    Load(kFixture, false);
    EXPECT_TRUE(items.HasCurrentNode());
}

TEST_F(VarTreeFixture, DeepVariationsBuildWithoutRecursionInLinearTime)
{
    for (bool branchMode : {true, false}) {
        options->branchMode = branchMode;
        items.SetBranchMode(branchMode);
        // Attaching replaces the previous layout's items; the count then holds only if the build
        // finished and made one item per node.
        editor.AttachRecord(tree_test::DeepRecord(100'000).release(), nullptr, true);
        EXPECT_EQ(backend.Count(), 100'001u);
    }
}

// ---- a real record ----

constexpr const char kHon762[] = "/usr/share/goban/Hon-76-2.sgf";

TEST_F(VarTreeFixture, RealRecordInBothLayouts)
{
    // The test is skipped when the record is absent, so it needs nothing installed beyond the test
    // build.
    if (!std::filesystem::exists(kHon762))
        GTEST_SKIP() << "goban-original-games is not installed";
    for (bool branchMode : {false, true}) {
        SCOPED_TRACE(branchMode ? "branch mode" : "comment mode");
        options->branchMode = branchMode;
        items.SetBranchMode(branchMode);
        ASSERT_TRUE(editor.LoadFile(record_test::WidePath(kHon762)));
        // The main line's length is pinned so that the item counts below refer to this record.
        ASSERT_EQ(editor.root->nodes.size(), 243u);
        ExpectOneItemPerNode();
        EXPECT_EQ(backend.Count(), 276u);

        const TreeItem lastMove = items.ItemOf(editor.root->nodes.back().get());
        const auto& top = backend.Top();
        if (branchMode) {
            // In branch mode the top level holds exactly the main line, and its last move holds
            // both child variations.
            EXPECT_EQ(top.size(), 243u);
            EXPECT_EQ(top.back(), lastMove);
            EXPECT_EQ(backend.Get(lastMove).children.size(), 2u);
            continue;
        }
        // In comment mode the first child's items continue the main line at the top level after
        // its 243 moves.
        ASSERT_EQ(top.size(), 267u);
        // The 6-node second variation hangs under the last move, its other 5 nodes under its first.
        ASSERT_EQ(backend.Get(lastMove).children.size(), 1u);
        EXPECT_EQ(backend.Get(backend.Get(lastMove).children[0]).children.size(), 5u);
        // The one-node first variation continues the line and holds the 3-node variation.
        const TreeItem fork = top[243];
        EXPECT_EQ(fork, items.ItemOf(editor.root->children[0]->nodes[0].get()));
        ASSERT_EQ(backend.Get(fork).children.size(), 1u);
        EXPECT_EQ(backend.Get(backend.Get(fork).children[0]).children.size(), 2u);
    }
}

TEST_F(VarTreeFixture, EveryPackagedRecordGetsOneItemPerNode)
{
    const std::vector<std::string> records = test_support::PackagedRecords();
    if (records.empty())
        GTEST_SKIP() << "goban-original-games is not installed";
    for (bool branchMode : {false, true}) {
        options->branchMode = branchMode;
        items.SetBranchMode(branchMode);
        for (const std::string& record : records) {
            ASSERT_TRUE(editor.LoadFile(record_test::WidePath(record))) << record;
            const std::vector<Node*> nodes = AllNodes(*editor.root);
            // A count mismatch is reported but the loop goes on, so one bad record does not hide
            // others.
            if (backend.Count() != nodes.size())
                ADD_FAILURE() << record << (branchMode ? " (branch mode)" : " (comment mode)");
            // The build keeps answers of the layout queries; one at a time they must agree.
            for (Node* node : nodes) {
                // Asked one node at a time, without the answers the build keeps, the query must
                // give the same image and children flag that the build stored.
                const TreeItemContent content = items.NodeItemContent(*node->tree, node->IndexInTree());
                const TreeItem item = items.ItemOf(node);
                if (item == 0 || backend.Get(item).content.image != content.image ||
                    backend.Get(item).content.hasChildren != content.hasChildren)
                    ADD_FAILURE() << record << ": " << record_test::Describe(*node);
            }
        }
    }
}

} // namespace
