/*
 * Tests the editor's undo machinery. Each edit builds a transaction (Tran) of actions and commits
 * it to the editor. The tests then check the notifications the fixture's sink records, the record
 * text from DescribeTree or WriteRecord, the current path, the modified flag, and the undo list
 * with its index and byte total. LabelRecord gives nodes and trees names so that the expected
 * event strings can name them. Most tests call Attach again, so every case starts from a fresh
 * copy of kRecord.
 */
#include "viewer/model/undo_actions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/go_editor_test_support.h"

namespace {

using editor_test::CurrentPath;
using editor_test::NodeAt;
using editor_test::Parse;
using editor_test::WriteRecord;
using record_test::Describe;
using record_test::DescribeTree;

// root ; B pd ; W dp ; B pp ; W dd ( ; B jj ; W jk ) ( ; B kk ; W kl )
constexpr std::string_view kRecord = "(;SZ[19]PB[Black];B[pd];W[dp];B[pp];W[dd](;B[jj];W[jk])(;B[kk];W[kl]))";

// Builds on EditorFixture and uses its editor, sink and options. The helpers below make the labels
// and the new content that the expected strings refer to.
struct UndoTest : editor_test::EditorFixture {
    // Names for the record's trees and nodes: root, n0..n4, v0, v1, v0n0...
    void LabelRecord()
    {
        GameTree* root = editor.root;
        // Clears the labels first, because cases attach the record again and old labels would
        // point at freed objects. Only the root tree and its direct children are named, which
        // covers both of kRecord's variations.
        sink.ClearLabels();
        sink.Label(root, "root");
        for (std::size_t i = 0; i < root->nodes.size(); ++i)
            sink.Label(root->nodes[i].get(), "n" + std::to_string(i));
        for (std::size_t c = 0; c < root->children.size(); ++c) {
            GameTree* child = root->children[c].get();
            sink.Label(child, "v" + std::to_string(c));
            for (std::size_t i = 0; i < child->nodes.size(); ++i)
                sink.Label(child->nodes[i].get(), "v" + std::to_string(c) + "n" + std::to_string(i));
        }
    }
    // A fresh node holding only a C property. Tests use it as inserted or replacement content, and
    // its text shows up in Describe output as "C=text".
    std::unique_ptr<Node> CommentNode(const std::wstring& text)
    {
        auto node = std::make_unique<Node>();
        record_test::AddText(*node, PROP_C, text);
        return node;
    }
    // Builds the property for the given id and sets its point value. It is used only with
    // point-like ids here (CR, TR, SQ).
    std::unique_ptr<Property> Point(int row, int x, int y)
    {
        auto property = std::make_unique<Property>(row);
        auto* point = dynamic_cast<PointValue*>(property->value.get());
        point->x = x;
        point->y = y;
        return property;
    }
    // A new one-node variation labelled "new" (the tree) and "newn0" (its node).
    std::unique_ptr<GameTree> NewBranch(std::string_view sgf = "(;B[aa])")
    {
        // The default branch holds one black move, which Describe shows as "B=0,0".
        auto tree = Parse(sgf);
        sink.Label(tree.get(), "new");
        sink.Label(tree->nodes.front().get(), "newn0");
        return tree;
    }
};

// ---- notifications of every action, on do and on undo ----

TEST_F(UndoTest, EveryActionAnnouncesItsChangesBeforeTheNewCurrentNode)
{
    using Events = std::vector<std::string>;
    // One edit per case: the path it starts from, the edit itself, the events expected on do and
    // on every redo, and the events expected on undo. In OnCurrentNodeChanged(origin,new,old) the
    // origin is always none, and after an undo the old node is reported as none.
    struct Case {
        const char* name;
        PlayPath at;
        std::function<bool(UndoTest&)> edit;
        Events done;
        Events undone;
    };
    const Events board = {"OnBoardChanged"};
    // Edits that touch the root node, or replace the whole record, also expect OnDocumentChanged.
    // Edits that change the tree's shape without a plain add or remove announce
    // OnTreeChanged(root) instead.
    const std::vector<Case> cases = {
        {"add node",
         Path({}, 2),
         [](UndoTest& t) {
             auto node = t.CommentNode(L"new");
             t.sink.Label(node.get(), "new");
             // Inserting at index 3 of the root sequence puts the new node right after n2, and the
             // new node becomes current.
             return t.editor.AddNode(t.editor.root, 3, std::move(node));
         },
         {"OnNodeAdded(new)", "OnBoardChanged", "OnCurrentNodeChanged(none,new,n2)", "OnStatusChanged"},
         {"OnNodeRemoving(new)", "OnNodeRemoved(root,3)", "OnBoardChanged", "OnCurrentNodeChanged(none,n2,none)",
          "OnStatusChanged"}},
        {"add node before the root node",
         Path({}, 2),
         [](UndoTest& t) {
             auto node = t.CommentNode(L"new");
             t.sink.Label(node.get(), "new");
             return t.editor.AddNode(t.editor.root, 0, std::move(node));
         },
         {"OnNodeAdded(new)", "OnDocumentChanged", "OnBoardChanged", "OnCurrentNodeChanged(none,new,n2)",
          "OnStatusChanged"},
         {"OnNodeRemoving(new)", "OnNodeRemoved(root,0)", "OnDocumentChanged", "OnBoardChanged",
          "OnCurrentNodeChanged(none,n2,none)", "OnStatusChanged"}},
        {"delete node",
         Path({}, 2),
         [](UndoTest& t) { return t.editor.DeleteNode(t.editor.GetCurrentNode()); },
         {"OnNodeRemoving(n2)", "OnNodeRemoved(root,2)", "OnBoardChanged", "OnCurrentNodeChanged(none,n1,n2)",
          "OnStatusChanged"},
         {"OnNodeAdded(n2)", "OnBoardChanged", "OnCurrentNodeChanged(none,n2,none)", "OnStatusChanged"}},
        {"delete branch",
         Path({0}, 1),
         [](UndoTest& t) { return t.editor.DeleteBranch(t.editor.currentTree); },
         {"OnBranchRemoving(v0)", "OnBranchRemoved(root,0)", "OnBoardChanged", "OnCurrentNodeChanged(none,n4,v0n1)",
          "OnStatusChanged"},
         {"OnBranchAdded(v0)", "OnBoardChanged", "OnCurrentNodeChanged(none,v0n1,none)", "OnStatusChanged"}},
        {"merge branch",
         Path({}, 4),
         [](UndoTest& t) { return t.editor.MergeBranch(t.editor.root->children[1].get()); },
         {"OnTreeChanged(root)", "OnBoardChanged", "OnCurrentNodeChanged(none,n4,n4)", "OnStatusChanged"},
         {"OnTreeChanged(root)", "OnBoardChanged", "OnCurrentNodeChanged(none,n4,none)", "OnStatusChanged"}},
        {"replace the root node",
         Path({}, 2),
         [](UndoTest& t) { return t.editor.ReplaceNode(t.editor.root->nodes[0].get(), t.CommentNode(L"x"), false); },
         {"OnNodeChanged(n0)", "OnDocumentChanged", "OnBoardChanged", "OnCurrentNodeChanged(none,n2,n2)",
          "OnStatusChanged"},
         {"OnNodeChanged(n0)", "OnDocumentChanged", "OnBoardChanged", "OnCurrentNodeChanged(none,n2,none)",
          "OnStatusChanged"}},
        {"replace another node",
         Path({}, 2),
         [](UndoTest& t) { return t.editor.ReplaceNode(t.editor.root->nodes[3].get(), t.CommentNode(L"x"), true); },
         {"OnNodeChanged(n3)", "OnBoardChanged", "OnCurrentNodeChanged(none,n3,n2)", "OnStatusChanged"},
         {"OnNodeChanged(n3)", "OnBoardChanged", "OnCurrentNodeChanged(none,n2,none)", "OnStatusChanged"}},
        {"add a property",
         Path({}, 2),
         [](UndoTest& t) {
             auto tran = std::make_unique<Tran>();
             tran->nodeAfter = t.editor.GetCurrentNode();
             tran->Append(std::make_unique<ActionADProp>(t.Point(PROP_CR, 3, 3), t.editor.GetCurrentNode()));
             return t.editor.Commit(std::move(tran));
         },
         {"OnNodeChanged(n2)", "OnBoardChanged", "OnCurrentNodeChanged(none,n2,n2)", "OnStatusChanged"},
         {"OnNodeChanged(n2)", "OnBoardChanged", "OnCurrentNodeChanged(none,n2,none)", "OnStatusChanged"}},
        {"add a property to the root node",
         Path({}, 0),
         [](UndoTest& t) { return t.editor.AddMarkerAt(3, 3, PROP_CR); },
         {"OnNodeChanged(n0)", "OnDocumentChanged", "OnBoardChanged", "OnCurrentNodeChanged(none,n0,n0)",
          "OnStatusChanged"},
         {"OnNodeChanged(n0)", "OnDocumentChanged", "OnBoardChanged", "OnCurrentNodeChanged(none,n0,none)",
          "OnStatusChanged"}},
        {"add a setup stone to the root node",
         Path({}, 0),
         [](UndoTest& t) { return t.editor.AddMarkerAt(2, 2, PROP_AB); },
         {"OnNodeChanged(n0)", "OnDocumentChanged", "OnBoardChanged", "OnCurrentNodeChanged(none,n0,n0)",
          "OnStatusChanged"},
         {"OnNodeChanged(n0)", "OnDocumentChanged", "OnBoardChanged", "OnCurrentNodeChanged(none,n0,none)",
          "OnStatusChanged"}},
        {"add a branch inside a sequence",
         Path({}, 2),
         [](UndoTest& t) {
             auto tran = std::make_unique<Tran>();
             // At n2 the new variation cannot simply be appended, so the root sequence is split
             // and only OnTreeChanged(root) is announced. Compare the next case, at n4.
             t.editor.AddBranchAction(*tran, t.NewBranch());
             return t.editor.Commit(std::move(tran));
         },
         {"OnTreeChanged(root)", "OnBoardChanged", "OnCurrentNodeChanged(none,newn0,n2)", "OnStatusChanged"},
         {"OnTreeChanged(root)", "OnBoardChanged", "OnCurrentNodeChanged(none,n2,none)", "OnStatusChanged"}},
        {"add a branch at the end of a sequence",
         Path({}, 4),
         [](UndoTest& t) {
             auto tran = std::make_unique<Tran>();
             t.editor.AddBranchAction(*tran, t.NewBranch());
             return t.editor.Commit(std::move(tran));
         },
         {"OnBranchAdded(new)", "OnBoardChanged", "OnCurrentNodeChanged(none,newn0,n4)", "OnStatusChanged"},
         {"OnBranchRemoving(new)", "OnBranchRemoved(root,2)", "OnBoardChanged", "OnCurrentNodeChanged(none,n4,none)",
          "OnStatusChanged"}},
        {"replace a variation",
         Path({}, 2),
         [](UndoTest& t) {
             // Replaces the second variation, v1, while the current node stays in the root
             // sequence. The new branch's node becomes current.
             return t.editor.ReplaceBranch(t.editor.root->children[1].get(), t.NewBranch(), nullptr, true);
         },
         {"OnTreeChanged(root)", "OnBoardChanged", "OnCurrentNodeChanged(none,newn0,n2)", "OnStatusChanged"},
         {"OnTreeChanged(root)", "OnBoardChanged", "OnCurrentNodeChanged(none,n2,none)", "OnStatusChanged"}},
        {"replace the record",
         Path({}, 2),
         [](UndoTest& t) { return t.editor.ReplaceBranch(t.editor.root, t.NewBranch("(;SZ[9])"), nullptr, true); },
         {"OnDocumentChanged", "OnTreeChanged(new)", "OnBoardChanged", "OnCurrentNodeChanged(none,newn0,n2)",
          "OnStatusChanged"},
         {"OnDocumentChanged", "OnTreeChanged(root)", "OnBoardChanged", "OnCurrentNodeChanged(none,n2,none)",
          "OnStatusChanged"}},
    };
    // Without the merge, deleting v0 leaves v1 as a lone child, so the delete branch case sees
    // plain OnBranchRemoving and OnBranchRemoved events. The merging variant is shown in
    // DeletingOneOfTwoSiblingsMergesTheOtherWhenAsked.
    options->mergeIfOnlyOneChild = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Attaching again resets the record, so each case starts from the same tree and path.
        Attach(kRecord);
        LabelRecord();
        ASSERT_TRUE(editor.GoToPath(c.at));
        const std::string before = DescribeTree(*editor.root);
        editor.modified = true; // no change of the flag to announce
        // Drops the events from attaching and navigating, so that only the edit's own events are
        // compared.
        sink.Take();

        // Runs do, undo, redo and undo in that order. The redo must repeat the first do's events
        // exactly, and both undos must restore the tree text and the starting path.
        ASSERT_TRUE(c.edit(*this));
        EXPECT_EQ(sink.Take(), c.done);
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(sink.Take(), c.undone);
        EXPECT_EQ(DescribeTree(*editor.root), before);
        EXPECT_EQ(CurrentPath(editor), c.at);
        ASSERT_TRUE(editor.Redo());
        EXPECT_EQ(sink.Take(), c.done);
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(DescribeTree(*editor.root), before);
    }
}

// Nothing is labelled in this test, so the tree shows as "?" in the event strings.
TEST_F(UndoTest, AnUndoneInsertionAnnouncesTheNodeWhileItIsStillValid)
{
    Attach(kRecord);
    GoTo({}, 2);
    ASSERT_TRUE(editor.AddNode(editor.currentTree, 3, CommentNode(L"inserted")));
    sink.Take();
    ASSERT_TRUE(editor.Undo());
    // The sink can still describe the node with its comment during OnNodeRemoving, which shows the
    // notice comes before the node leaves the tree.
    EXPECT_EQ(sink.removingNodes, std::vector<std::string>{"C=inserted"});
    EXPECT_EQ(sink.events.at(0).substr(0, 14), "OnNodeRemoving");
    EXPECT_EQ(sink.events.at(1), "OnNodeRemoved(?,3)");
}

TEST_F(UndoTest, TheModifiedFlagFollowsTheTransactions)
{
    Attach(kRecord);
    // The current node right after Attach is the root node, so replacing it announces
    // OnDocumentChanged for the node as well as for the flag.
    ASSERT_TRUE(editor.ReplaceNode(editor.GetCurrentNode(), CommentNode(L"a"), true));
    EXPECT_TRUE(editor.modified);
    std::vector<std::string> events = sink.Take();
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnDocumentChanged"), 2); // root node, and the flag
    ASSERT_TRUE(editor.Undo());
    // Undoing the only transaction returns to the state the record was in when attached, so the
    // flag goes back to false.
    EXPECT_FALSE(editor.modified);

    // A replacement with modifiedAfter off (reload) leaves the flag off.
    ASSERT_TRUE(editor.ReplaceBranch(editor.root, Parse("(;SZ[9])"), nullptr, false));
    EXPECT_FALSE(editor.modified);
}

// ---- the undo list ----

TEST_F(UndoTest, UndoingEveryEditOfAnOpenedFileLeavesItNotModified)
{
    // The record is loaded from a real file, so the unmodified state is the file's content.
    record_test::TempFolder temp;
    std::filesystem::path file = temp / "game.sgf";
    record_test::WriteFileBytes(file, std::string(kRecord));
    ASSERT_TRUE(editor.LoadFile(file.wstring()));
    const std::string before = WriteRecord(*editor.root);

    GoTo({}, 2);
    ASSERT_TRUE(editor.ReplaceNode(editor.GetCurrentNode(), CommentNode(L"c"), true));
    ASSERT_TRUE(editor.AddNode(editor.currentTree, 3, CommentNode(L"n")));
    ASSERT_TRUE(editor.DeleteBranch(editor.root->children[0].get()));
    ASSERT_TRUE(editor.DeleteNode(editor.root->nodes[1].get()));
    EXPECT_TRUE(editor.modified);
    int undone = 0;
    while (editor.Undo())
        ++undone;
    // Four edits give exactly four undo steps; the fifth Undo returns false and ends the loop.
    EXPECT_EQ(undone, 4);
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(WriteRecord(*editor.root), before);
    // The first edit started at n2, so undoing all four edits returns there.
    EXPECT_EQ(CurrentPath(editor), Path({}, 2));
    EXPECT_TRUE(editor.CanRedo());

    // A new edit drops the redo part.
    ASSERT_TRUE(editor.ReplaceNode(editor.GetCurrentNode(), CommentNode(L"d"), true));
    EXPECT_FALSE(editor.CanRedo());
    // The four undone entries are gone, and only the new edit remains.
    EXPECT_EQ(editor.undoList.size(), 1u);
}

// The one transaction committed below is undone and redone in each allowed case, so the next case
// finds it at the same place.
TEST_F(UndoTest, UndoAndRedoNeedEditModeAndAWritableRecord)
{
    Attach(kRecord);
    ASSERT_TRUE(editor.ReplaceNode(editor.GetCurrentNode(), CommentNode(L"c"), true));
    struct Case {
        int mode;
        bool readOnly;
        bool tryPlay;
        bool allowed;
    };
    // Edit mode allows undo unless the record is read-only, and tryPlay lifts the read-only block.
    // The other modes refuse both undo and redo.
    for (const Case& c :
         {Case{MODE_EDIT, false, false, true}, Case{MODE_EDIT, true, false, false}, Case{MODE_EDIT, true, true, true},
          Case{MODE_COUNT_TERRITORY, false, false, false}, Case{MODE_AUTO_REPLAY, false, false, false}}) {
        editor.mode = c.mode;
        editor.readOnly = c.readOnly;
        editor.tryPlay = c.tryPlay;
        EXPECT_EQ(editor.CanUndo(), c.allowed) << c.mode << c.readOnly << c.tryPlay;
        EXPECT_EQ(editor.Undo(), c.allowed);
        EXPECT_EQ(editor.CanRedo(), c.allowed);
        EXPECT_EQ(editor.Redo(), c.allowed);
    }
}

// ---- variations ----

TEST_F(UndoTest, AddingAVariationInsideASequenceSplitsIt)
{
    Attach(kRecord);
    const std::string before = DescribeTree(*editor.root);
    GoTo({}, 2);
    auto tran = std::make_unique<Tran>();
    editor.AddBranchAction(*tran, Parse("(;B[aa])"));
    // At n2, the rest of the root sequence (n3, n4 and their variations) moves into a first child,
    // and the new branch becomes the second child.
    ASSERT_TRUE(editor.Commit(std::move(tran)));
    EXPECT_EQ(DescribeTree(*editor.root), "(SZ=19:19 PB=Black; B=15,3; W=3,15"
                                          "(B=15,15; W=3,3(B=9,9; W=9,10)(B=10,10; W=10,11))"
                                          "(B=0,0))");
    EXPECT_EQ(CurrentPath(editor), Path({1}, 0));
    // The new move is the third: B pd is 1, W dp is 2, B aa is 3.
    EXPECT_EQ(editor.moveCount, 3);

    ASSERT_TRUE(editor.Undo());
    EXPECT_EQ(DescribeTree(*editor.root), before);
    EXPECT_EQ(CurrentPath(editor), Path({}, 2));
}

TEST_F(UndoTest, AddingAVariationAtTheEndOfASequenceAppendsTheLastChild)
{
    Attach(kRecord);
    GoTo({}, 4);
    auto tran = std::make_unique<Tran>();
    editor.AddBranchAction(*tran, Parse("(;B[aa])"));
    ASSERT_TRUE(editor.Commit(std::move(tran)));
    // At n4, the end of the sequence, the root keeps all five nodes and the new branch is appended
    // as child index 2.
    ASSERT_EQ(editor.root->children.size(), 3u);
    EXPECT_EQ(Describe(*editor.root->children[2]->nodes[0]), "B=0,0");
    EXPECT_EQ(editor.root->nodes.size(), 5u);
    EXPECT_EQ(CurrentPath(editor), Path({2}, 0));
}

TEST_F(UndoTest, DeletingOneOfTwoSiblingsMergesTheOtherWhenAsked)
{
    struct Case {
        bool merge;
        std::string after;
    };
    const std::vector<Case> cases = {
        {true, "(SZ=19:19 PB=Black; B=15,3; W=3,15; B=15,15; W=3,3; B=10,10; W=10,11)"},
        {false, "(SZ=19:19 PB=Black; B=15,3; W=3,15; B=15,15; W=3,3(B=10,10; W=10,11))"},
    };
    // In both cases, deleting v0 while standing on v0n1 moves the current node to n4. The merge is
    // part of the same transaction, so a single undo restores v0 and the path {0},1.
    for (const Case& c : cases) {
        options->mergeIfOnlyOneChild = c.merge;
        Attach(kRecord);
        const std::string before = DescribeTree(*editor.root);
        GoTo({0}, 1);
        ASSERT_TRUE(editor.DeleteBranch(editor.currentTree));
        EXPECT_EQ(DescribeTree(*editor.root), c.after);
        EXPECT_EQ(CurrentPath(editor), Path({}, 4));
        EXPECT_EQ(editor.undoList.size(), 1u);
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(DescribeTree(*editor.root), before);
        EXPECT_EQ(CurrentPath(editor), Path({0}, 1));
    }
}

TEST_F(UndoTest, BuildersRefuseWhatTheyCannotDo)
{
    Attach("(;SZ[19](;B[aa])(;B[bb];W[cc]))");
    GameTree* single = editor.root->children[0].get();
    // The root tree, a null tree and a merge of the root are refused as well. None of the refusals
    // adds an undo entry or sets the flag.
    EXPECT_FALSE(editor.DeleteNode(single->nodes[0].get())); // the only node of its sequence
    EXPECT_FALSE(editor.DeleteBranch(editor.root));
    EXPECT_FALSE(editor.DeleteBranch(nullptr));
    EXPECT_FALSE(editor.MergeBranch(editor.root));
    EXPECT_TRUE(editor.undoList.empty());
    EXPECT_FALSE(editor.modified);

    // Deleting the first node of a sequence moves to the one after it.
    GameTree* second = editor.root->children[1].get();
    Node* after = second->nodes[1].get();
    // The deleted node has no node before it in its sequence, so the current node moves to the
    // node that followed it.
    ASSERT_TRUE(editor.DeleteNode(second->nodes[0].get()));
    EXPECT_EQ(editor.GetCurrentNode(), after);
}

// ---- failures ----

// Fails on the chosen step.
class FailingAction : public Action {
public:
    FailingAction(bool failDo, bool failUndo) : failDo_(failDo), failUndo_(failUndo) {}
    // Returns false on the chosen step; the other step succeeds.
    bool Do() override { return !failDo_; }
    bool Undo() override { return !failUndo_; }

private:
    bool failDo_;
    bool failUndo_;
};

TEST_F(UndoTest, ATransactionThatFailsChangesNothing)
{
    Attach(kRecord);
    // Creates an earlier undo entry that the failed commit must leave in place. The third argument
    // is false, and the flag is cleared anyway so that any change to it would show.
    ASSERT_TRUE(editor.ReplaceNode(editor.root->nodes[1].get(), CommentNode(L"first"), false));
    editor.modified = false;
    GoTo({0}, 0);
    const std::string before = WriteRecord(*editor.root);
    Node* current = editor.GetCurrentNode();
    Tran* kept = editor.undoList.back().get();

    auto tran = std::make_unique<Tran>();
    tran->nodeAfter = editor.root->nodes[2].get();
    tran->Append(std::make_unique<ActionDeleteNode>(editor.root->nodes[3].get()));
    tran->Append(std::make_unique<ActionADProp>(Point(PROP_TR, 1, 1), editor.root->nodes[2].get()));
    // The first two actions succeed before this one fails. The checks below expect their changes
    // to be undone again, with no entry added.
    tran->Append(std::make_unique<FailingAction>(true, false));
    EXPECT_FALSE(editor.Commit(std::move(tran)));

    EXPECT_EQ(WriteRecord(*editor.root), before);
    EXPECT_EQ(editor.GetCurrentNode(), current);
    EXPECT_FALSE(editor.modified);
    ASSERT_EQ(editor.undoList.size(), 1u);
    EXPECT_EQ(editor.undoList.back().get(), kept);
    // The index still points at the earlier entry, so history and undo work as before.
    EXPECT_EQ(editor.undoIndex, 0);
    EXPECT_TRUE(editor.CanHistoryBack());
}

TEST_F(UndoTest, AnUndoThatFailsKeepsTheRecordAndTheUndoIndex)
{
    Attach(kRecord);
    auto tran = std::make_unique<Tran>();
    tran->nodeAfter = editor.root->nodes[2].get();
    tran->Append(std::make_unique<ActionDeleteNode>(editor.root->nodes[3].get()));
    tran->Append(std::make_unique<FailingAction>(false, true));
    // The commit succeeds because only this action's Undo fails.
    ASSERT_TRUE(editor.Commit(std::move(tran)));
    const std::string after = WriteRecord(*editor.root);
    Node* current = editor.GetCurrentNode();

    // A failed undo must leave the deletion in place, keep the entry as the next one to undo, and
    // keep the flag set.
    EXPECT_FALSE(editor.Undo());
    EXPECT_EQ(editor.undoIndex, 0);
    EXPECT_EQ(WriteRecord(*editor.root), after);
    EXPECT_EQ(editor.GetCurrentNode(), current);
    EXPECT_TRUE(editor.modified);
}

TEST_F(UndoTest, ActionsThatFindNothingFailWithoutNotifying)
{
    Attach(kRecord);
    GameTree* root = editor.root;
    Tran tran;
    tran.editor = &editor;
    // Actions are driven directly here, with no Commit. Each one is given a state it cannot act on
    // and must return false.
    auto* addNode =
        static_cast<ActionAddNode*>(tran.Append(std::make_unique<ActionAddNode>(CommentNode(L"x"), root, 1)));
    EXPECT_FALSE(addNode->Undo()); // not in the tree yet
    ASSERT_TRUE(addNode->Do());
    EXPECT_FALSE(addNode->Do());
    // An index past the end of the sequence makes Undo find nothing to remove.
    addNode->index = 99;
    EXPECT_FALSE(addNode->Undo());

    auto* addBranch = static_cast<ActionAddBranch*>(
        tran.Append(std::make_unique<ActionAddBranch>(Parse("(;B[aa])"), root, 7, false)));
    EXPECT_FALSE(addBranch->Undo());
    ASSERT_TRUE(addBranch->Do());
    // The index 7 lies past the root's two children, so Do appends the branch at index 2 and
    // writes that index back.
    EXPECT_EQ(addBranch->index, 2); // appended
    addBranch->index = 0;
    // Index 0 now points at v0, not at the added branch, so Undo refuses.
    EXPECT_FALSE(addBranch->Undo());

    EXPECT_FALSE(ActionDeleteBranch(root).Do());
    EXPECT_FALSE(ActionMergeBranch(root).Do());
    sink.Take();
    // This is addNode with index 99: it must fail without sending any notification.
    EXPECT_FALSE(tran.actions[0]->Undo());
    EXPECT_TRUE(sink.events.empty());
}

// ---- tree-view handles ----

TEST_F(UndoTest, NodeEditsKeepTheTreeAndItemHandleOfTheNode)
{
    Attach(kRecord);
    Node* node = editor.root->nodes[2].get();
    GameTree* tree = node->tree;
    // Kind 0 replaces the node's content, and kind 1 adds a property to it. Both must keep the
    // same Node object, its tree and the item handle set after the edit.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind == 0 ? "replace node" : "add property");
        if (kind == 0) {
            auto content = CommentNode(L"edited");
            // The replacement content carries its own handle. The checks below expect the node to
            // keep the handle set after the edit, not this one.
            content->itemHandle = 999;
            ASSERT_TRUE(editor.ReplaceNode(node, std::move(content), true));
        } else {
            auto tran = std::make_unique<Tran>();
            tran->nodeAfter = node;
            tran->Append(std::make_unique<ActionADProp>(Point(PROP_SQ, 2, 2), node));
            ASSERT_TRUE(editor.Commit(std::move(tran)));
        }
        // The tree view gives the node a new item after the edit.
        const std::uintptr_t handle = 4242 + static_cast<std::uintptr_t>(kind);
        node->itemHandle = handle;
        const std::string edited = Describe(*node);
        ASSERT_TRUE(editor.Undo());
        EXPECT_EQ(node->itemHandle, handle);
        EXPECT_EQ(node->tree, tree);
        ASSERT_TRUE(editor.Redo());
        EXPECT_EQ(node->itemHandle, handle);
        EXPECT_EQ(node->tree, tree);
        EXPECT_EQ(Describe(*node), edited);
    }
    // Both edits are still applied after the last redo: the comment from the replacement and the
    // square from the property.
    EXPECT_EQ(Describe(*node), "C=edited SQ=2,2");
}

// ---- trimming by size ----

// A transaction whose size estimate is given.
class SizedTran : public Tran {
public:
    // Size returns the given byte count, so the trimming tests do not depend on what the actions
    // hold.
    explicit SizedTran(std::int64_t bytes) : bytes_(bytes) {}
    std::int64_t Size() const override { return bytes_; }

private:
    std::int64_t bytes_;
};

TEST_F(UndoTest, TheUndoListIsTrimmedBySize)
{
    struct Case {
        std::int64_t size;
        int commits;
        std::size_t kept;
        // With 1,000,000 bytes, ten commits are all kept. The eleventh leaves five, commits 6 to
        // 10, for a total of 5,000,000.
        int firstKept; // the commit (from 0) now oldest in the list
    };
    const std::vector<Case> cases = {
        {1'000'000, 10, 10, 0}, {1'000'000, 11, 5, 6}, // the eleventh commit drops six
        {3'000'000, 4, 4, 0},   {3'000'000, 5, 4, 1},  // from the fifth commit on, one at a time
        {3'000'000, 8, 4, 4},   {20'000'000, 4, 4, 0}, // fewer than three before the new one: nothing goes
        {20'000'000, 5, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " x " + std::to_string(c.commits));
        Attach("(;SZ[19])");
        std::vector<Tran*> committed;
        for (int i = 0; i < c.commits; ++i) {
            // Commits hold no actions; only their reported size matters for the trimming.
            auto tran = std::make_unique<SizedTran>(c.size);
            tran->nodeAfter = editor.GetCurrentNode();
            committed.push_back(tran.get());
            ASSERT_TRUE(editor.Commit(std::move(tran)));
        }
        ASSERT_EQ(editor.undoList.size(), c.kept);
        EXPECT_EQ(editor.undoList.front().get(), committed[static_cast<std::size_t>(c.firstKept)]);
        EXPECT_EQ(editor.undoIndex, static_cast<int>(c.kept) - 1);
        // All commits have the same size, so the total is size times the number kept. For example,
        // with 3,000,000 and four kept, the total is 12,000,000.
        EXPECT_EQ(editor.undoTotal, c.size * static_cast<std::int64_t>(c.kept));
    }
}

TEST_F(UndoTest, DiscardedRedoEntriesLeaveTheTotal)
{
    Attach("(;SZ[19])");
    for (int i = 0; i < 5; ++i) {
        auto tran = std::make_unique<SizedTran>(1'000'000 + i);
        tran->nodeAfter = editor.GetCurrentNode();
        ASSERT_TRUE(editor.Commit(std::move(tran)));
    }
    // After five undos every entry is on the redo side. The next commit drops them all, and their
    // sizes leave undoTotal.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(editor.Undo());
    auto last = std::make_unique<SizedTran>(777);
    last->nodeAfter = editor.GetCurrentNode();
    ASSERT_TRUE(editor.Commit(std::move(last)));
    // Only the new commit's 777 bytes remain counted.
    EXPECT_EQ(editor.undoTotal, 777);
    EXPECT_EQ(editor.undoList.size(), 1u);
}

TEST_F(UndoTest, SizesAreMeasuredOnceAfterTheFirstDo)
{
    options->mergeIfOnlyOneChild = false;
    Attach(kRecord);
    GoTo({0}, 1);
    ASSERT_TRUE(editor.DeleteBranch(editor.currentTree));
    const Tran& tran = *editor.undoList.back();
    // Transaction 52, the action 24 and the variation it holds.
    EXPECT_EQ(tran.size,
              52 + 24 + static_cast<std::int64_t>(static_cast<ActionDeleteBranch&>(*tran.actions[0]).branch->Size()));
    EXPECT_EQ(editor.undoTotal, tran.size);
    ASSERT_TRUE(editor.Undo());
    ASSERT_TRUE(editor.Redo());
    // The total is unchanged after undo and redo, so the size was not added a second time.
    EXPECT_EQ(editor.undoTotal, tran.size);
}

} // namespace
