// Navigation of the engine: along the line, between variations, by search, by move number and
// through the history; and the small queries of the views.
#include <string>

#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"

namespace {

// Id of the message text that PointToText returns for a point off the board; the tests read it as
// "Pass".
constexpr int kPassText = 60163;

// First node of a tree's sequence, or null for a null tree or an empty sequence, so callers can
// pass a lookup result unchecked.
Node* FirstNode(const GameTree* tree)
{
    return tree && !tree->nodes.empty() ? tree->nodes.front().get() : nullptr;
}

// Last node of the sequence; for a parent tree this is the node where its variations fork.
Node* LastNode(const GameTree* tree)
{
    return tree && !tree->nodes.empty() ? tree->nodes.back().get() : nullptr;
}

// The modes in which the stepping queries answer yes; the operations that have no Can... query
// skip this check.
bool NavigationMode(int mode)
{
    return mode == MODE_EDIT || mode == MODE_AUTO_REPLAY || mode == MODE_TUTOR;
}

} // namespace

// Asks the tree for the node one step on under the three global options; a null result or the
// current node itself means the line ends here.
bool GoEditor::CanMoveForward() const
{
    if (!NavigationMode(mode) || !currentTree)
        return false;
    const Options& options = Options::Global();
    Node* next =
        currentTree->NodeAfter(currentIndex, 1, options.variantBranchFirst, options.branchMode, options.canGoSibling);
    return next && next != GetCurrentNode();
}

bool GoEditor::MoveForward(int steps)
{
    if (!CanMoveForward())
        return false;
    const Options& options = Options::Global();
    // The same walk with the full step count; the tests show a count beyond the end landing on the
    // line's last node instead of failing.
    Node* target = currentTree->NodeAfter(currentIndex, steps, options.variantBranchFirst, options.branchMode,
                                          options.canGoSibling);
    if (!target || target == GetCurrentNode())
        return false;
    // Every successful step goes through GoToNode, which the tests show adds a history entry and
    // sends the board, current-node and status events.
    return GoToNode(target);
}

bool GoEditor::MoveBack(bool toFirst, int steps)
{
    // NodeBefore may leave the current tree for an ancestor's sequence, as the step from a
    // variation's first node back to the fork shows in the tests.
    Node* target = currentTree ? currentTree->NodeBefore(currentIndex, steps) : nullptr;
    if (target)
        return GoToNode(target);
    // With toFirst set, a walk that finds no node still lands on the record's first node, though
    // the result stays false.
    if (toFirst)
        GoToFirstNode();
    return false;
}

bool GoEditor::GoToFirstNode()
{
    // Uses the root tree, not the current one, so it leaves any variation.
    return GoToNode(FirstNode(root));
}

bool GoEditor::GoToLastMove()
{
    // Being on the line's last node already counts as failure, so no history entry is added.
    Node* last = currentTree ? currentTree->LastNodeOfLine() : nullptr;
    if (!last || last == GetCurrentNode())
        return false;
    return GoToNode(last);
}

bool GoEditor::CanSwitchBranch(bool next) const
{
    if (!NavigationMode(mode) || !currentTree || !currentTree->parent)
        return false;
    // Position of this tree among its parent's variations; only a tree with a parent has siblings,
    // so the root sequence has no branch to switch to.
    int index = currentTree->IndexInParent();
    if (next)
        return index + 1 < static_cast<int>(currentTree->parent->children.size());
    return index > 0;
}

bool GoEditor::SwitchBranch(bool next)
{
    if (!CanSwitchBranch(next))
        return false;
    int index = currentTree->IndexInParent() + (next ? 1 : -1);
    // Lands on the sibling's first node: from the last node of the first variation, next goes to
    // the second variation's opening move.
    Node* target = FirstNode(currentTree->parent->children[static_cast<std::size_t>(index)].get());
    return target && GoToNode(target);
}

bool GoEditor::CanGoToBranchEdge(bool start) const
{
    if (!NavigationMode(mode) || !currentTree)
        return false;
    // The start edge exists unless on index 0, the end edge unless on the sequence's last node.
    if (start)
        return currentIndex > 0;
    return currentIndex + 1 < static_cast<int>(currentTree->nodes.size());
}

bool GoEditor::GoToBranchEdge(bool start)
{
    if (!CanGoToBranchEdge(start))
        return false;
    Node* target = start ? FirstNode(currentTree) : LastNode(currentTree);
    if (target == GetCurrentNode())
        return true;
    return GoToNode(target);
}

bool GoEditor::GoToParentBranch()
{
    if (!currentTree || !currentTree->parent)
        return false;
    // The parent's last node is the fork where this variation begins, so the step lands just
    // before the variation's first move.
    Node* fork = LastNode(currentTree->parent);
    return fork && GoToNode(fork);
}

bool GoEditor::CanGoToFirstChildBranch() const
{
    return NavigationMode(mode) && currentTree && !currentTree->children.empty();
}

bool GoEditor::GoToFirstChildBranch()
{
    if (!CanGoToFirstChildBranch())
        return false;
    // Always the first child, whatever the branch options say.
    Node* target = FirstNode(currentTree->children.front().get());
    return target && GoToNode(target);
}

bool GoEditor::GoToNodeWithProperty(int row, bool forward)
{
    if (!currentTree)
        return false;
    // Searches begin one node past or before the current one, so the current node is never found
    // again; in the tests the forward search reaches a later variation and the backward one
    // follows the path back through the ancestors.
    Node* found = forward ? currentTree->FindForward(row, currentIndex + 1, true, true)
                          : currentTree->FindBackward(row, currentIndex - 1, false, true);
    if (!found || found == GetCurrentNode())
        return false;
    return GoToNode(found);
}

bool GoEditor::JumpToMoveNumber(int number)
{
    // Numbers below the current count walk back along the path that led here; numbers above it
    // search forward from the root. An equal number succeeds without moving, so no history entry
    // or event follows.
    const int current = moveCount;
    if (number == current)
        return true;
    Node* target = nullptr;
    if (number < current) {
        if (!currentTree)
            return false;
        // Back through the earlier nodes and the ancestors' sequences, counting moves; a walk
        // that ends first stops at the first node of the record.
        const int wanted = current - number;
        // From the fourth move to move 2, wanted is 2: the walk counts node 3, then node 2, and
        // returns node 2.
        int counted = 0;
        VNode* found = currentTree->SearchBackward(
            [&counted, wanted](VNode& item, VNode*& kept) {
                if (!item.IsNode())
                    return false;
                kept = &item;
                if (static_cast<Node&>(item).FindMove() && ++counted == wanted)
                    return true;
                return false;
            },
            currentIndex - 1);
        // The search yields a VNode; anything that is not a node counts as not found.
        target = found && found->IsNode() ? static_cast<Node*>(found) : nullptr;
    } else {
        // A number past the last move yields null and the jump fails without moving.
        target = root ? root->FindMoveNumber(-1, 0, number) : nullptr;
    }
    if (!target)
        return false;
    return GoToNode(target);
}

bool GoEditor::GoToPath(const PlayPath& path)
{
    NodePos pos;
    // A path naming a missing variation fails before any move, so the position stays.
    if (!ResolvePath(path, pos))
        return false;
    return GoToNode(pos.GetNode());
}

bool GoEditor::CanHistoryBack() const
{
    // historyIndex names the last step done; -1 means nothing to undo, so back is allowed for
    // indexes 0 to size minus one.
    return NavigationMode(mode) && historyIndex >= 0 && static_cast<std::size_t>(historyIndex) < historyList.size();
}

bool GoEditor::HistoryBack()
{
    if (!CanHistoryBack())
        return false;
    // Undo first, then lower the index, so the index keeps naming the newest step still in effect.
    historyList[static_cast<std::size_t>(historyIndex)]->Undo();
    --historyIndex;
    return true;
}

bool GoEditor::CanHistoryForward() const
{
    return NavigationMode(mode) && historyIndex + 1 >= 0 &&
           static_cast<std::size_t>(historyIndex + 1) < historyList.size();
}

bool GoEditor::HistoryForward()
{
    if (!CanHistoryForward())
        return false;
    // Raise first, then redo the step at the new index: the mirror of HistoryBack.
    ++historyIndex;
    historyList[static_cast<std::size_t>(historyIndex)]->Do();
    return true;
}

// ---- queries ----

void GoEditor::GetGameInfo(std::vector<std::wstring>& texts) const
{
    // Every slot is reset to empty first so stale text never survives; slot i holds row
    // kFirstGameInfoRow plus i, and absent rows stay empty.
    texts.assign(kGameInfoRows, std::wstring());
    if (!root)
        return;
    for (int row = kFirstGameInfoRow; row < kFirstGameInfoRow + kGameInfoRows; ++row)
        if (const Property* property = root->FindRootProperty(row))
            texts[static_cast<std::size_t>(row - kFirstGameInfoRow)] = property->GetDisplayText();
}

void GoEditor::GetCurrentComment(std::wstring& text) const
{
    text.clear();
    if (const Node* node = GetCurrentNode())
        if (const Property* comment = node->FindProperty(PROP_C))
            text = comment->GetDisplayText();
}

void GoEditor::GetCurrentNodeName(std::wstring& text) const
{
    text.clear();
    if (const Node* node = GetCurrentNode())
        if (const Property* name = node->FindProperty(PROP_N))
            text = name->GetDisplayText();
}

double GoEditor::GetKomi() const
{
    // Komi comes from KM only when its value is real; otherwise the option, kept in hundredths, is
    // used: 375 gives 3.75.
    if (const Property* komi = root ? root->FindRootProperty(PROP_KM) : nullptr)
        if (const auto* value = dynamic_cast<const RealValue*>(komi->value.get()))
            return value->real;
    return Options::Global().defaultKomi * 0.01;
}

std::wstring GoEditor::PointToText(BoardPoint point) const
{
    // Points off the board, such as (-1,-1) or x equal to the width, show as the pass text.
    if (!InBounds(point.x, point.y))
        return Options::Global().messageTexts.Text(kPassText);
    // Board columns skip the letter I.
    wchar_t column = static_cast<wchar_t>(L'A' + point.x + (point.x >= 8 ? 1 : 0));
    return std::wstring(1, column) + std::to_wstring(cy - point.y);
}
