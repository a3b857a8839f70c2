// The engine's undo list and the builders of its transactions.
#include <algorithm>
#include <utility>

#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"

namespace {

// Once the measured sizes of all kept transactions pass the limit, the oldest are dropped until
// more than the trim amount is freed, but the last three up to the current one always stay.
constexpr std::int64_t kUndoTotalLimit = 9'999'999;
constexpr std::int64_t kTrimAtLeast = 5'000'000;
constexpr int kKeptTransactions = 3;

// A negative size counts as 0, so it can never lower undoTotal when the entry is added or raise it
// when the entry is removed.
std::int64_t MeasuredSize(const Tran& tran)
{
    return std::max<std::int64_t>(tran.size, 0);
}

Node* FirstNode(const GameTree* tree)
{
    return tree && !tree->nodes.empty() ? tree->nodes.front().get() : nullptr;
}

Node* LastNode(const GameTree* tree)
{
    return tree && !tree->nodes.empty() ? tree->nodes.back().get() : nullptr;
}

} // namespace

// On refusal or failure the transaction is dropped with the local pointer; callers that need their
// data back use CommitOrKeep.
bool GoEditor::Commit(std::unique_ptr<Tran> tran)
{
    return CommitOrKeep(tran);
}

bool GoEditor::CommitOrKeep(std::unique_ptr<Tran>& tran)
{
    // A borrowed record belongs to another engine, whose undo list and views would fall out of
    // step with any change made here.
    if (!tran || !ownsRoot_)
        return false;
    // These are stamped before Do runs, so they hold the state the transaction started from.
    tran->editor = this;
    tran->modifiedBefore = modified;
    tran->nodeBefore = GetCurrentNode();
    if (!tran->Do())
        return false; // undone already; the transaction goes

    ClearHistory();
    // Entries after undoIndex are the redo tail, and a new change discards them. For example, with
    // 5 entries and undoIndex 2, keep is 3 and entries 3 and 4 go. Their sizes come off undoTotal
    // first, so the total matches the list.
    std::size_t keep = static_cast<std::size_t>(undoIndex + 1);
    if (undoList.size() > keep) {
        for (auto entry = undoList.begin() + static_cast<std::ptrdiff_t>(keep); entry != undoList.end(); ++entry)
            undoTotal -= MeasuredSize(**entry);
        undoList.Erase(undoList.begin() + static_cast<std::ptrdiff_t>(keep), undoList.end());
    }
    // Trimming runs before the new transaction joins, so its size plays no part in this check and
    // it cannot be trimmed away.
    TrimUndoList();
    undoTotal += MeasuredSize(*tran);
    undoList.push_back(std::move(tran));
    ++undoIndex;
    return true;
}

// Example: with 6 entries of 2M each, undoIndex 5 and a total of 12M, the loop frees 2M, then 4M,
// then 6M and stops at last 2. Entries 0 to 2 are erased, undoIndex becomes 2 and the total drops
// to 6M. When undoIndex is below 3, nothing is trimmed.
void GoEditor::TrimUndoList()
{
    if (undoTotal <= kUndoTotalLimit || undoIndex - kKeptTransactions < 0)
        return;
    std::size_t last = 0;
    std::int64_t freed = 0;
    for (;;) {
        freed += MeasuredSize(*undoList[last]);
        if (freed > kTrimAtLeast || static_cast<int>(last) + 1 > undoIndex - kKeptTransactions)
            break;
        ++last;
    }
    undoList.Erase(undoList.begin(), undoList.begin() + static_cast<std::ptrdiff_t>(last + 1));
    undoIndex = static_cast<int>(undoList.size()) - 1;
    undoTotal -= freed;
}

// undoIndex is the index of the last applied transaction, and -1 means there is none; a read-only
// record allows undo only while tryPlay is set.
bool GoEditor::CanUndo() const
{
    return mode == MODE_EDIT && undoIndex >= 0 && static_cast<std::size_t>(undoIndex) < undoList.size() &&
           (!readOnly || tryPlay);
}

// The candidate is the entry just after undoIndex, and the >= 0 test guards the conversion to
// size_t.
bool GoEditor::CanRedo() const
{
    return mode == MODE_EDIT && undoIndex + 1 >= 0 && static_cast<std::size_t>(undoIndex + 1) < undoList.size() &&
           (!readOnly || tryPlay);
}

bool GoEditor::Undo()
{
    if (!CanUndo())
        return false;
    // undoIndex moves only when the transaction's own Undo succeeds, so a failed undo leaves the
    // list where it was.
    if (!undoList[static_cast<std::size_t>(undoIndex)]->Undo())
        return false;
    ClearHistory();
    --undoIndex;
    return true;
}

bool GoEditor::Redo()
{
    if (!CanRedo())
        return false;
    if (!undoList[static_cast<std::size_t>(undoIndex + 1)]->Do())
        return false;
    ClearHistory();
    ++undoIndex;
    return true;
}

// Afterwards the current node is the replaced node when goToNode is set, or otherwise the node
// that is current now.
bool GoEditor::ReplaceNode(Node* node, std::unique_ptr<Node> content, bool goToNode)
{
    auto tran = std::make_unique<Tran>();
    tran->nodeAfter = goToNode ? node : GetCurrentNode();
    tran->Append(std::make_unique<ActionReplaceNode>(node, std::move(content)));
    return Commit(std::move(tran));
}

bool GoEditor::ReplaceBranch(GameTree* oldTree, std::unique_ptr<GameTree> newTree, Node* node, bool modifiedAfter)
{
    return ReplaceBranchOrKeep(oldTree, newTree, node, modifiedAfter);
}

bool GoEditor::ReplaceBranchOrKeep(GameTree* oldTree, std::unique_ptr<GameTree>& newTree, Node* node,
                                   bool modifiedAfter)
{
    auto tran = std::make_unique<Tran>();
    // This must run before the move below, because after the move newTree is empty and the first
    // node could not be found.
    tran->nodeAfter = node ? node : FirstNode(newTree.get());
    tran->modifiedAfter = modifiedAfter;
    auto* replace = static_cast<ActionReplaceBranch*>(
        tran->Append(std::make_unique<ActionReplaceBranch>(oldTree, std::move(newTree))));
    if (CommitOrKeep(tran))
        return true;
    // On refusal or failure the new tree is pulled back out of the action, so the caller's newTree
    // owns it again.
    newTree = replace->TakeBackNew();
    return false;
}

bool GoEditor::AddNode(GameTree* tree, int index, std::unique_ptr<Node> node)
{
    auto tran = std::make_unique<Tran>();
    tran->nodeAfter = node.get();
    tran->Append(std::make_unique<ActionAddNode>(std::move(node), tree, index));
    return Commit(std::move(tran));
}

bool GoEditor::DeleteNode(Node* node)
{
    // A tree's only node is never deleted here.
    if (!node || !node->tree || node->tree->nodes.size() < 2)
        return false;
    GameTree* tree = node->tree;
    std::size_t index = static_cast<std::size_t>(node->IndexInTree());
    // An index outside the tree, including a negative one that converts to a huge size_t, is
    // refused.
    if (index >= tree->nodes.size())
        return false;
    auto tran = std::make_unique<Tran>();
    // The previous node becomes current, or the second node when the first is deleted; for
    // example, deleting a from [a,b,c] leaves b current.
    tran->nodeAfter = index > 0 ? tree->nodes[index - 1].get() : tree->nodes[1].get();
    tran->Append(std::make_unique<ActionDeleteNode>(node));
    return Commit(std::move(tran));
}

bool GoEditor::DeleteBranch(GameTree* tree)
{
    // A tree without a parent cannot be deleted, and the current node moves to the parent's last
    // node.
    if (!tree || !tree->parent)
        return false;
    GameTree* parent = tree->parent;
    auto tran = std::make_unique<Tran>();
    tran->nodeAfter = LastNode(parent);
    tran->Append(std::make_unique<ActionDeleteBranch>(tree));
    // With two children, deleting one leaves a single sibling, which is merged into the parent
    // within the same transaction.
    if (Options::Global().mergeIfOnlyOneChild && parent->children.size() == 2) {
        GameTree* other = parent->children[0].get() == tree ? parent->children[1].get() : parent->children[0].get();
        tran->Append(std::make_unique<ActionMergeBranch>(other));
    }
    return Commit(std::move(tran));
}

bool GoEditor::MergeBranch(GameTree* tree)
{
    if (!tree || !tree->parent)
        return false;
    auto tran = std::make_unique<Tran>();
    tran->nodeAfter = LastNode(tree->parent);
    tran->Append(std::make_unique<ActionMergeBranch>(tree));
    return Commit(std::move(tran));
}

void GoEditor::AddBranchAction(Tran& tran, std::unique_ptr<GameTree> branch)
{
    tran.nodeAfter = FirstNode(branch.get());
    GameTree* target = currentTree;
    // When the current node is not the last in its tree, the branch goes in at the next node with
    // the flag set; for example, 5 nodes with currentIndex 2 gives index 3. Otherwise it follows
    // the existing children, or gets -1 when there is no current tree.
    if (target && currentIndex + 1 < static_cast<int>(target->nodes.size()))
        tran.Append(std::make_unique<ActionAddBranch>(std::move(branch), target, currentIndex + 1, true));
    else
        tran.Append(std::make_unique<ActionAddBranch>(std::move(branch), target,
                                                      target ? static_cast<int>(target->children.size()) : -1, false));
}
