/*
 * Runs the whole shell on a small record and drives the branch tree pane through its wx control.
 * The fixture opens a record, finds nodes by path, and sends synthetic mouse and key events
 * straight to the control's handler, so each test sees what the view passes on to the engine or
 * the frame. The tests cover how the pane is registered, the items it builds, user versus program
 * selection, the Delete key, the right-click menu, label editing with undo, single expanding and
 * the depth limit.
 */
#include "viewer/ui/var_tree_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "viewer/model/go_editor.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/main_view.h"
#include "viewer/ui/shell_test_support.h"

namespace {

// kRecord holds seven nodes: the root, B[pd] named "opening" and W[dp] on the main line, then two
// variations of two nodes each, which gives the 7 items checked below.
struct TreeViewApp : ui_test::AppTest {
    // Named nodes, a fork after the second move and a variation of two nodes.
    static constexpr char kRecord[] = "(;GM[1]SZ[19];B[pd]N[opening];W[dp](;B[qp];W[dd])(;B[dd];W[qp]))";

    CMainFrame* Frame() const { return dynamic_cast<CMainFrame*>(app->mainWnd); }
    wxTreeCtrl* Tree() const { return theTreeView->GetTree(); }
    // Resolves a path of child indices from the root tree plus a node index in the tree reached;
    // At({}, 1) is B[pd], and At({1}, 0) is B[dd], the first node of the second variation.
    static Node* At(std::vector<int> children, int index)
    {
        NodePos pos;
        // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
        // returning void.
        EXPECT_TRUE(theEditor->ResolvePath(PlayPath{std::move(children), index}, pos));
        return pos.GetNode();
    }
    void Open(const std::string& bytes = kRecord)
    {
        ASSERT_TRUE(Start({ui_test::Wide(Record("tree.sgf", bytes))}));
        ASSERT_NE(theTreeView, nullptr);
        app->mainWnd->Show();
        // Several rounds of pending events let the shown frame settle before the control is
        // inspected.
        for (int i = 0; i < 5; ++i)
            wxYield();
    }
    void Mouse(wxEventType type, const wxTreeItemId& item)
    {
        wxRect rect;
        // The label's rectangle, so that the point three pixels in and halfway down hits the item
        // itself for the control's hit test.
        ASSERT_TRUE(Tree()->GetBoundingRect(item, rect, true));
        wxMouseEvent event(type);
        event.SetPosition(rect.GetPosition() + wxPoint(3, rect.height / 2));
        // The button state is set along with the event type, as a real press would carry it.
        event.m_leftDown = type == wxEVT_LEFT_DOWN;
        event.m_rightDown = type == wxEVT_RIGHT_DOWN;
        event.SetEventObject(Tree());
        Tree()->GetEventHandler()->ProcessEvent(event);
    }
    void Key(int code, wxEventType type = wxEVT_KEY_DOWN)
    {
        wxKeyEvent event(type);
        event.m_keyCode = code;
        event.SetEventObject(Tree());
        Tree()->GetEventHandler()->ProcessEvent(event);
    }
    static std::wstring Name(Node* node)
    {
        const Property* name = node->FindProperty(PROP_N);
        return name ? name->GetDisplayText() : L"<none>";
    }
};

TEST_F(TreeViewApp, PaneThreeOfTheContainerAndAViewOfTheDocument)
{
    Open();
    EXPECT_EQ(theMainView->GetPane(MainPane::Tree), theTreeView);
    EXPECT_EQ(theTreeView->GetId(), 3);
    const auto& views = theDoc->GetViews();
    EXPECT_NE(std::find(views.begin(), views.end(), theTreeView), views.end());
    EXPECT_EQ(theTreeView->source, theEditor);
    ASSERT_NE(Tree()->GetImageList(), nullptr);
    EXPECT_EQ(Tree()->GetImageList()->GetImageCount(), kTreeImageCount);
    // Seven nodes give seven items: three on the main line plus two for each variation.
    EXPECT_EQ(Tree()->GetCount(), 7u);
    // The label is the move's point followed by the node's name.
    EXPECT_EQ(Tree()->GetItemText(theTreeView->ItemIdOf(At({}, 1))), "Q16 opening");
    EXPECT_EQ(Tree()->GetSelection(), theTreeView->ItemIdOf(theEditor->GetCurrentNode()));
}

TEST_F(TreeViewApp, RealRecordInTheControl)
{
    const std::string source = "/usr/share/goban/Hon-76-2.sgf";
    if (!std::filesystem::exists(source))
        GTEST_SKIP() << "goban-original-games is not installed";
    Open(ui_test::ReadBytes(source));
    const wxTreeItemId root = Tree()->GetRootItem();
    EXPECT_EQ(Tree()->GetCount(), 276u);
    EXPECT_EQ(Tree()->GetChildrenCount(root, false), 267u);
    const wxTreeItemId lastMove = theTreeView->ItemIdOf(theEditor->root->nodes.back().get());
    ASSERT_EQ(Tree()->GetChildrenCount(lastMove, false), 1u);
    wxTreeItemIdValue cookie;
    EXPECT_EQ(Tree()->GetChildrenCount(Tree()->GetFirstChild(lastMove, cookie), false), 5u);

    // Switching the layout keeps all 276 items but nests more of them: the top level drops from
    // 267 to 243, and the main line's last node becomes the last top-level item, with two
    // children.
    theTreeView->SetBranchMode(true);
    EXPECT_EQ(Tree()->GetCount(), 276u);
    EXPECT_EQ(Tree()->GetChildrenCount(root, false), 243u);
    const wxTreeItemId last = theTreeView->ItemIdOf(theEditor->root->nodes.back().get());
    EXPECT_EQ(Tree()->GetLastChild(root), last);
    EXPECT_EQ(Tree()->GetChildrenCount(last, false), 2u);
    EXPECT_EQ(Tree()->GetSelection(), theTreeView->ItemIdOf(theEditor->GetCurrentNode()));
}

TEST_F(TreeViewApp, TheUsersSelectionMovesTheEngineAndTheProgramsDoesNot)
{
    Open();
    // The engine's own step is the only one in the history: the tree's selection adds none.
    const std::size_t history = theEditor->historyList.size();
    // The engine's move selects the item while the backend is busy, so OnSelChanged ignores it and
    // the history grows by one step, not two.
    ASSERT_TRUE(theEditor->GoToNode(At({1}, 0)));
    wxYield();
    EXPECT_EQ(theEditor->historyList.size(), history + 1);
    EXPECT_EQ(Tree()->GetSelection(), theTreeView->ItemIdOf(At({1}, 0)));

    // A click on another item.
    Mouse(wxEVT_LEFT_DOWN, theTreeView->ItemIdOf(At({}, 1)));
    Mouse(wxEVT_LEFT_UP, theTreeView->ItemIdOf(At({}, 1)));
    EXPECT_EQ(theEditor->GetCurrentNode(), At({}, 1));
    EXPECT_EQ(theEditor->historyList.size(), history + 2);
    // The keyboard: Down goes to the next item.
    Key(WXK_DOWN, wxEVT_CHAR);
    EXPECT_EQ(theEditor->GetCurrentNode(), At({}, 2));
}

TEST_F(TreeViewApp, DeleteKeySendsTheDeleteCommandOnce)
{
    Open();
    ui_test::CommandCounter deletes(CVarTreeView::kDeleteCommand);
    // Only WXK_DELETE is turned into the frame command; Insert and 'D' are skipped on and leave
    // the count at 1.
    Key(WXK_DELETE);
    EXPECT_EQ(deletes.count, 1);
    Key(WXK_INSERT);
    Key('D');
    EXPECT_EQ(deletes.count, 1);
}

TEST_F(TreeViewApp, RightClickOpensTheBranchMenuWithoutSelecting)
{
    Open();
    int popups = 0;
    std::vector<int> ids;
    // Replaces the real popup: it records the entries, with 0 for separators, and chooses 32898.
    theTreeView->trackPopup = [&](wxMenu& menu) {
        ++popups;
        for (const wxMenuItem* item : menu.GetMenuItems())
            ids.push_back(item->IsSeparator() ? 0 : item->GetId());
        return 32898;
    };
    ui_test::CommandCounter chosen(32898);
    const wxTreeItemId selected = Tree()->GetSelection();
    Node* current = theEditor->GetCurrentNode();
    const wxTreeItemId other = theTreeView->ItemIdOf(At({0}, 1));
    // The swallowed right press never reaches the control's own handling, so the item under the
    // pointer is not selected.
    Mouse(wxEVT_RIGHT_DOWN, other);
    Mouse(wxEVT_RIGHT_UP, other);
    EXPECT_EQ(popups, 1);
    EXPECT_EQ(ids, (std::vector<int>{32797, 32881, 32890, 32953, 32898, 0, 32796, 32863, 32864, 32861, 32919, 0, 32912,
                                     32911, 32910}));
    EXPECT_EQ(Tree()->GetSelection(), selected);
    EXPECT_EQ(theEditor->GetCurrentNode(), current);
    // The chosen command reaches the frame's routing.
    for (int i = 0; i < 3 && chosen.count == 0; ++i)
        wxYield();
    EXPECT_EQ(chosen.count, 1);
}

TEST_F(TreeViewApp, LabelEditingRenamesInOneStepAndEscapeChangesNothing)
{
    Open();
    Node* node = At({}, 1);
    ASSERT_TRUE(theEditor->GoToNode(node));
    const wxTreeItemId item = theTreeView->ItemIdOf(node);

    // Not in count-territory mode, nor on a read-only record without try play.
    theEditor->mode = MODE_COUNT_TERRITORY;
    EXPECT_FALSE(theTreeView->EditCurrentNodeName());
    EXPECT_EQ(Tree()->GetEditControl(), nullptr);
    theEditor->mode = MODE_EDIT;
    theEditor->readOnly = true;
    EXPECT_FALSE(theTreeView->EditCurrentNodeName());
    // With try play on, the read-only record counts as writable and the edit opens; the edit is
    // then cancelled and both flags restored.
    theEditor->tryPlay = true;
    ASSERT_TRUE(theTreeView->EditCurrentNodeName());
    Tree()->EndEditLabel(item, true);
    theEditor->tryPlay = false;
    theEditor->readOnly = false;

    // The box starts with the name; Esc leaves the name, the undo list and the label.
    const int undo = theEditor->undoIndex;
    ASSERT_TRUE(theTreeView->EditCurrentNodeName());
    ASSERT_NE(Tree()->GetEditControl(), nullptr);
    // The box holds the bare name, not "Q16 opening": OnBeginLabelEdit swapped the item's text for
    // the node's name.
    EXPECT_EQ(Tree()->GetEditControl()->GetValue(), "opening");
    Tree()->GetEditControl()->SetValue("changed");
    Tree()->EndEditLabel(item, true);
    EXPECT_EQ(Name(node), L"opening");
    EXPECT_EQ(theEditor->undoIndex, undo);
    // OnEndLabelEdit vetoes the control's label and rebuilds the item from the node, so the full
    // label comes back.
    EXPECT_EQ(Tree()->GetItemText(item), "Q16 opening");

    // Enter with "x": one undo step, and the label shows the node.
    ASSERT_TRUE(theTreeView->EditCurrentNodeName());
    Tree()->GetEditControl()->SetValue("x");
    Tree()->EndEditLabel(item, false);
    EXPECT_EQ(Name(node), L"x");
    EXPECT_EQ(theEditor->undoIndex, undo + 1);
    EXPECT_EQ(Tree()->GetItemText(item), "Q16 x");
    // Undoing the rename restores the name, and through the view the label too.
    ASSERT_TRUE(theEditor->Undo());
    EXPECT_EQ(Name(node), L"opening");
    EXPECT_EQ(Tree()->GetItemText(item), "Q16 opening");

    // Enter on the unchanged name records nothing; an emptied box removes the name.
    ASSERT_TRUE(theTreeView->EditCurrentNodeName());
    // After the undo, the index is back at `undo`, and ending the edit on the unchanged name adds
    // no step.
    Tree()->EndEditLabel(item, false);
    EXPECT_EQ(theEditor->undoIndex, undo);
    EXPECT_EQ(Tree()->GetItemText(item), "Q16 opening");
    ASSERT_TRUE(theTreeView->EditCurrentNodeName());
    Tree()->GetEditControl()->SetValue("");
    Tree()->EndEditLabel(item, false);
    EXPECT_EQ(Name(node), L"<none>");
    // With the N property gone, the label is just the move's point.
    EXPECT_EQ(Tree()->GetItemText(item), "Q16");
    // Processing idle events lets the finished edit boxes be destroyed before the test ends.
    wxTheApp->ProcessIdle(); // the edit boxes go
}

TEST_F(TreeViewApp, SingleExpandCollapsesTheExpandedSibling)
{
    Open("(;SZ[19];B[aa](;W[bb];B[cc])(;W[dd];B[ee])(;W[ff]))");
    // In branch mode the three variations after B[aa] are sibling items that can expand; first and
    // second are W[bb] and W[dd].
    theTreeView->SetBranchMode(true);
    const wxTreeItemId first = theTreeView->ItemIdOf(At({0}, 0));
    const wxTreeItemId second = theTreeView->ItemIdOf(At({1}, 0));
    Options::Global().singleExpand = true;
    Tree()->Expand(first);
    // With singleExpand on, OnExpanding collapses the expanded sibling; once it is off, both stay
    // expanded.
    Tree()->Expand(second);
    EXPECT_FALSE(Tree()->IsExpanded(first));
    EXPECT_TRUE(Tree()->IsExpanded(second));
    Options::Global().singleExpand = false;
    Tree()->Expand(first);
    EXPECT_TRUE(Tree()->IsExpanded(first));
    EXPECT_TRUE(Tree()->IsExpanded(second));
}

// The control expands and paints level by level, recursively: a node nested deeper than it can draw
// is not selected (which would expand the levels above it), and "*" does not expand that deep.
TEST_F(TreeViewApp, VariationsNestedTooDeepAreNotExpanded)
{
    // 2100 levels, 100 beyond what the control is allowed to expand.
    const int depth = CVarTreeView::kMaxExpandedDepth + 100;
    std::string sgf = "(;SZ[19]";
    for (int i = 0; i < depth; ++i)
        sgf += std::string("(;") + (i % 2 ? "W[" : "B[") + char('a' + i % 19) + char('a' + i / 19 % 19) + "]";
    sgf += std::string(static_cast<std::size_t>(depth), ')') + ")";
    Open(sgf);
    Options::Global().branchMode = true;
    theTreeView->SetBranchMode(true);
    GameTree* deepest = theEditor->root;
    for (int level = 0; level < depth; ++level)
        deepest = deepest->children[0].get();
    ASSERT_TRUE(theEditor->GoToNode(deepest->nodes[0].get()));
    const wxTreeItemId item = theTreeView->ItemIdOf(deepest->nodes[0].get());
    // Too deep to select: Select falls back to the hidden root, so no real item is selected.
    EXPECT_FALSE(Tree()->GetSelection().IsOk() && Tree()->GetSelection() != Tree()->GetRootItem());
    EXPECT_FALSE(Tree()->IsExpanded(Tree()->GetItemParent(item)));

    // Not too deep: shown.
    GameTree* shallow = theEditor->root->children[0]->children[0].get();
    ASSERT_TRUE(theEditor->GoToNode(shallow->nodes[0].get()));
    // Two levels down is within the limit, so selecting it expands the levels above it and shows
    // the item.
    EXPECT_TRUE(Tree()->IsVisible(theTreeView->ItemIdOf(shallow->nodes[0].get())));

    ASSERT_TRUE(theEditor->GoToNode(theEditor->root->nodes[0].get()));
    Tree()->Collapse(theTreeView->ItemIdOf(theEditor->root->nodes[0].get()));
    // From the collapsed root node, depth plus nested depth exceeds kMaxExpandedDepth, so OnChar
    // swallows the "*" and nothing expands.
    Key('*', wxEVT_CHAR);
    GameTree* tenth = theEditor->root;
    for (int level = 0; level < 10; ++level)
        tenth = tenth->children[0].get();
    EXPECT_FALSE(Tree()->IsExpanded(theTreeView->ItemIdOf(tenth->nodes[0].get())));
    // Lets the control paint the tree in the state the test left it.
    for (int i = 0; i < 3; ++i)
        wxYield(); // paints
}

} // namespace
