/*
 * Implements undo transactions. A Tran runs its actions in order and rolls back the ones already
 * run when one fails; it then moves the editor to the node after the change (or, when undone,
 * before it) and sets the modified flag. Each action moves nodes, variations or property lists
 * between the record and unique pointers of its own, so a filled held pointer means its object is
 * out of the record. Do and Undo check that state first and refuse a second call in the same
 * direction. The helpers do the list changes and announce them to the GoEditor when there is one.
 */
#include "viewer/model/undo_actions.h"

#include <cstddef>
#include <utility>

#include "viewer/model/go_editor.h"

namespace {

using PropertyList = autoreleaselist<Property>;

// The first node of the root tree holds the game information, so its changes retitle the window.
bool IsRootPosition(const GameTree* tree, int index)
{
    // Only index 0 of a sequence with no parent counts, so the first node of a variation does not
    // retitle the window.
    return tree && !tree->parent && index == 0;
}

bool IsRootNode(const Node* node)
{
    return node && node->tree && !node->tree->parent && node->IndexInTree() == 0;
}

// A position to insert at: a negative or too large index appends.
std::size_t InsertPosition(int index, std::size_t count)
{
    // With count 3, index -1 or 5 gives 3 (append), and index 1 gives 1.
    return index < 0 || static_cast<std::size_t>(index) > count ? count : static_cast<std::size_t>(index);
}

bool HoldsAt(const autoreleaselist<Node>& nodes, int index, const Node* node)
{
    // Both the range and the identity are checked, so an index that no longer points at the same
    // node is refused instead of removing another one.
    return index >= 0 && static_cast<std::size_t>(index) < nodes.size() &&
           nodes[static_cast<std::size_t>(index)].get() == node;
}

bool HoldsAt(const autoreleaselist<GameTree>& trees, int index, const GameTree* tree)
{
    return index >= 0 && static_cast<std::size_t>(index) < trees.size() &&
           trees[static_cast<std::size_t>(index)].get() == tree;
}

void CopyProperties(const Node& from, Node& to)
{
    // The copies are appended; properties already in `to` stay.
    for (const auto& property : from) {
        auto copy = std::make_unique<Property>();
        copy->CopyFrom(*property);
        to.AddProperty(std::move(copy));
    }
}

// Puts a held node into `tree` at `index` (clamped, and stored back so that undo and redo find it
// again) and announces it.
void InsertNodeAt(GoEditor* editor, GameTree& tree, int& index, std::unique_ptr<Node>& held, Node* node)
{
    // Stored back so that Undo's HoldsAt looks where the node really went: -1 on a four-node
    // sequence becomes 4.
    index = static_cast<int>(InsertPosition(index, tree.nodes.size()));
    tree.InsertNode(std::move(held), index);
    if (editor) {
        editor->OnNodeAdded(node);
        if (IsRootPosition(&tree, index))
            editor->OnDocumentChanged();
    }
}

// Takes `node`, found at `index` of `tree`, out into `held`, with the announcements around it.
void RemoveNodeAt(GoEditor* editor, GameTree& tree, int index, std::unique_ptr<Node>& held, Node* node)
{
    // Removal is announced while the node is still in place, and again after it is gone, with the
    // tree and the old index.
    if (editor)
        editor->OnNodeRemoving(node);
    // The caller has checked with HoldsAt that `node` is at `index`.
    auto position = tree.nodes.begin() + index;
    held = std::move(*position);
    tree.nodes.erase(position);
    if (editor) {
        editor->OnNodeRemoved(&tree, index);
        if (IsRootPosition(&tree, index))
            editor->OnDocumentChanged();
    }
}

// Puts a held variation among `parent`'s children at `index` (clamped and stored back). Without
// an editor nothing is announced: the caller announces the change as a whole.
void InsertBranchAt(GoEditor* editor, GameTree& parent, int& index, std::unique_ptr<GameTree>& held)
{
    GameTree* branch = held.get();
    index = static_cast<int>(InsertPosition(index, parent.children.size()));
    // The parent link is set before the variation joins the list; RemoveBranchAt clears it after
    // the variation leaves.
    branch->parent = &parent;
    parent.children.insert(parent.children.begin() + index, std::move(held));
    if (editor)
        editor->OnBranchAdded(branch);
}

// Takes the variation at `index` of `parent`'s children out into `held`; announced as above.
void RemoveBranchAt(GoEditor* editor, GameTree& parent, int index, std::unique_ptr<GameTree>& held)
{
    GameTree* branch = parent.children[static_cast<std::size_t>(index)].get();
    if (editor)
        editor->OnBranchRemoving(branch);
    held = std::move(parent.children[static_cast<std::size_t>(index)]);
    parent.children.erase(parent.children.begin() + index);
    branch->parent = nullptr;
    if (editor)
        editor->OnBranchRemoved(&parent, index);
}

// Where a variation stands among its parent's children; false when it is not there.
bool LocateBranch(GameTree* branch, GameTree*& parent, int& index)
{
    GameTree* owner = branch->parent;
    int position = branch->IndexInParent();
    // Refuses a branch whose parent no longer lists it at the index it reports. `branch->parent`
    // must be non-null, which the callers check.
    if (!HoldsAt(owner->children, position, branch))
        return false;
    parent = owner;
    index = position;
    return true;
}

// A node's properties changed; a change at the record's first node (the game information, or a
// stone or marker placed there) may retitle the window.
void AnnounceNodeChanged(GoEditor* editor, Node* node)
{
    if (!editor)
        return;
    editor->OnNodeChanged(node);
    if (IsRootNode(node))
        editor->OnDocumentChanged();
}

std::int64_t SizeOf(const Node* node)
{
    return node ? static_cast<std::int64_t>(node->Size()) : 0;
}

std::int64_t SizeOf(const GameTree* tree)
{
    return tree ? static_cast<std::int64_t>(tree->Size()) : 0;
}

} // namespace

// ---- Action, Tran ----

GoEditor* Action::GetEditor() const
{
    return tran ? tran->editor : nullptr;
}

Action* Tran::Append(std::unique_ptr<Action> action)
{
    // The back pointer is what lets the action's GetEditor reach this transaction's editor.
    action->tran = this;
    actions.push_back(std::move(action));
    return actions.back().get();
}

bool Tran::Do()
{
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Undoes only the actions before the failed one, newest first: with three actions and the
        // third failing, actions 1 and then 0 are undone.
        if (!actions[i]->Do()) {
            while (i-- > 0)
                actions[i]->Undo();
            return false;
        }
    }
    // The current node goes from nodeBefore to nodeAfter, and the flag from modifiedBefore to
    // modifiedAfter.
    Finish(nodeAfter, nodeBefore, modifiedBefore, modifiedAfter);
    // Only the first successful Do measures; a redo keeps that value.
    if (size < 0)
        size = Size();
    return true;
}

bool Tran::Undo()
{
    for (std::size_t i = actions.size(); i-- > 0;) {
        // Re-applies, in order, the actions after the failed one: with three actions, if action 1
        // fails after action 2 was undone, action 2 is done again.
        if (!actions[i]->Undo()) {
            for (++i; i < actions.size(); ++i)
                actions[i]->Do();
            return false;
        }
    }
    Finish(nodeBefore, nullptr, modifiedAfter, modifiedBefore);
    return true;
}

void Tran::Finish(Node* current, Node* previous, bool modifiedFrom, bool modifiedTo)
{
    // Without an editor nothing is moved or announced, though the actions have still run.
    if (!editor)
        return;
    editor->SetCurrentNode(current);
    editor->OnBoardChanged();
    editor->OnCurrentNodeChanged(nullptr, current, previous);
    // The document is announced only when the modified flag actually flips.
    editor->modified = modifiedTo;
    if (modifiedFrom != modifiedTo)
        editor->OnDocumentChanged();
    editor->OnStatusChanged();
}

std::int64_t Tran::Size() const
{
    // A fixed amount for the transaction itself, plus each action's own estimate.
    std::int64_t total = 52;
    for (const auto& action : actions)
        total += action->Size();
    return total;
}

// ---- ActionAddNode ----

ActionAddNode::ActionAddNode(std::unique_ptr<Node> node, GameTree* tree, int index)
    : node(node.get()), tree(tree), index(index), held_(std::move(node))
{
}

bool ActionAddNode::Do()
{
    // Do needs the node to be held by the action and a sequence to put it in.
    if (!held_ || !tree)
        return false;
    InsertNodeAt(GetEditor(), *tree, index, held_, node);
    return true;
}

bool ActionAddNode::Undo()
{
    // Undo refuses while the node is still held, or when the node has moved from the index that Do
    // stored.
    if (held_ || !tree || !HoldsAt(tree->nodes, index, node))
        return false;
    RemoveNodeAt(GetEditor(), *tree, index, held_, node);
    return true;
}

std::int64_t ActionAddNode::Size() const
{
    // The node's own size counts only while the action holds it.
    return 20 + SizeOf(held_.get());
}

// ---- ActionDeleteNode ----

ActionDeleteNode::ActionDeleteNode(Node* node) : node(node) {}

bool ActionDeleteNode::Do()
{
    if (held_ || !node || !node->tree)
        return false;
    GameTree* owner = node->tree;
    // The tree and position come from the node at the time of Do, so Undo puts it back in the same
    // place.
    int position = node->IndexInTree();
    if (!HoldsAt(owner->nodes, position, node))
        return false;
    tree = owner;
    index = position;
    RemoveNodeAt(GetEditor(), *tree, index, held_, node);
    inTree = false;
    return true;
}

bool ActionDeleteNode::Undo()
{
    if (!held_ || !tree)
        return false;
    InsertNodeAt(GetEditor(), *tree, index, held_, node);
    inTree = true;
    return true;
}

std::int64_t ActionDeleteNode::Size() const
{
    // inTree is false while the deleted node is held, and only then is its size counted.
    return 24 + (inTree ? 0 : SizeOf(held_.get()));
}

// ---- ActionAddBranch ----

ActionAddBranch::ActionAddBranch(std::unique_ptr<GameTree> branch, GameTree* target, int index, bool split)
    : branch(branch.get()), target(target), index(index), split(split), heldBranch_(std::move(branch))
{
    // The tail's empty variation is made up front, so Do and Undo only move it between the action
    // and the record.
    if (split) {
        heldTail_ = std::make_unique<GameTree>();
        tail = heldTail_.get();
    }
}

bool ActionAddBranch::Do()
{
    if (!heldBranch_ || !target || (split && !heldTail_))
        return false;
    auto& children = target->children;
    if (split) {
        // The tail takes target's continuation from `index` on, then becomes child 0, with the new
        // variation as child 1.
        tail->TakeTailFrom(*target, index);
        tail->parent = target;
        children.push_back(std::move(heldTail_));
        branch->parent = target;
        children.push_back(std::move(heldBranch_));
        // A single tree-wide announcement is made, since the whole sequence was restructured.
        if (GoEditor* editor = GetEditor())
            editor->OnTreeChanged(target);
        return true;
    }
    InsertBranchAt(GetEditor(), *target, index, heldBranch_);
    return true;
}

bool ActionAddBranch::Undo()
{
    if (heldBranch_ || !target)
        return false;
    auto& children = target->children;
    GoEditor* editor = GetEditor();
    if (split) {
        // Undoing a split needs the tail and the variation to be still at children 0 and 1.
        if (heldTail_ || !HoldsAt(children, 0, tail) || !HoldsAt(children, 1, branch))
            return false;
        heldTail_ = std::move(children[0]);
        heldBranch_ = std::move(children[1]);
        children.erase(children.begin(), children.begin() + 2);
        tail->parent = nullptr;
        branch->parent = nullptr;
        // Moves everything the tail holds back onto the end of target, rejoining the sequence.
        target->TakeTailFrom(*tail, 0);
        if (editor)
            editor->OnTreeChanged(target);
        return true;
    }
    if (!HoldsAt(children, index, branch))
        return false;
    RemoveBranchAt(editor, *target, index, heldBranch_);
    return true;
}

std::int64_t ActionAddBranch::Size() const
{
    return 28 + SizeOf(heldBranch_.get()) + SizeOf(heldTail_.get());
}

// ---- ActionDeleteBranch ----

ActionDeleteBranch::ActionDeleteBranch(GameTree* branch) : branch(branch) {}

bool ActionDeleteBranch::Do()
{
    // A sequence without a parent, the record's root, cannot be deleted.
    if (held_ || !branch || !branch->parent || !LocateBranch(branch, parent, index))
        return false;
    RemoveBranchAt(GetEditor(), *parent, index, held_);
    inTree = false;
    return true;
}

bool ActionDeleteBranch::Undo()
{
    if (!held_ || !parent)
        return false;
    InsertBranchAt(GetEditor(), *parent, index, held_);
    inTree = true;
    return true;
}

std::int64_t ActionDeleteBranch::Size() const
{
    return 24 + (inTree ? 0 : SizeOf(held_.get()));
}

// ---- ActionMergeBranch ----

ActionMergeBranch::ActionMergeBranch(GameTree* branch) : branch(branch) {}

bool ActionMergeBranch::Do()
{
    if (held_ || !branch || !branch->parent || !LocateBranch(branch, parent, index))
        return false;
    // The counts before the merge mark where the parent's own nodes and children end, and Undo
    // splits there. Example: a parent with 3 nodes and children A and B merges B, which has 2
    // nodes and child X. The parent gets 5 nodes and children A, B, X; then B is taken out,
    // leaving A, X.
    nodeCount = static_cast<int>(parent->nodes.size());
    childCount = static_cast<int>(parent->children.size());
    parent->TakeTailFrom(*branch, 0);
    // The branch's children went to the end of the list, so it is still at `index`.
    RemoveBranchAt(nullptr, *parent, index, held_);
    // The helper was given no editor, so the merge is announced once here.
    if (GoEditor* editor = GetEditor())
        editor->OnTreeChanged(parent);
    inTree = false;
    return true;
}

bool ActionMergeBranch::Undo()
{
    if (!held_ || !parent || parent->nodes.size() < static_cast<std::size_t>(nodeCount))
        return false;
    // Continuing the example: B goes back at index 1 (A, B, X), then takes the nodes from 3 on and
    // the children from 2 on, that is, its 2 nodes and X.
    InsertBranchAt(nullptr, *parent, index, held_);
    branch->TakeNodesFrom(*parent, nodeCount);
    branch->TakeChildrenFrom(*parent, childCount);
    if (GoEditor* editor = GetEditor())
        editor->OnTreeChanged(parent);
    inTree = true;
    return true;
}

std::int64_t ActionMergeBranch::Size() const
{
    return 32 + (inTree ? 0 : SizeOf(held_.get()));
}

// ---- ActionReplaceBranch ----

ActionReplaceBranch::ActionReplaceBranch(GameTree* oldTree, std::unique_ptr<GameTree> newTree)
    : oldTree(oldTree), newTree(newTree.get()), held_(std::move(newTree))
{
}

bool ActionReplaceBranch::Exchange(GameTree* out, GameTree* in)
{
    // `in` must be the tree this action holds: the new one for Do, the old one for Undo.
    if (!out || !in || held_.get() != in)
        return false;
    GoEditor* editor = GetEditor();
    if (GameTree* parent = out->parent) {
        int position = out->IndexInParent();
        if (!HoldsAt(parent->children, position, out))
            return false;
        // The swap goes through `taken`: the slot gets the held tree, and the action holds the one
        // taken out.
        auto& slot = parent->children[static_cast<std::size_t>(position)];
        in->parent = parent;
        std::unique_ptr<GameTree> taken = std::move(slot);
        slot = std::move(held_);
        held_ = std::move(taken);
        out->parent = nullptr;
        if (editor)
            editor->OnTreeChanged(parent);
        return true;
    }
    // The whole record: only an engine that owns it can hand it over.
    if (!editor || editor->root != out || !editor->OwnsRecord())
        return false;
    // The editor receives the incoming record from held_, and the action then takes the outgoing
    // one.
    editor->ReplaceRoot(held_.release(), false);
    held_.reset(out);
    editor->OnDocumentChanged();
    editor->OnTreeChanged(editor->root);
    return true;
}

bool ActionReplaceBranch::Do()
{
    // holdsNew tracks the direction, so a second Do or Undo in a row is refused.
    if (!holdsNew || !Exchange(oldTree, newTree))
        return false;
    holdsNew = false;
    return true;
}

bool ActionReplaceBranch::Undo()
{
    if (holdsNew || !Exchange(newTree, oldTree))
        return false;
    holdsNew = true;
    return true;
}

std::unique_ptr<GameTree> ActionReplaceBranch::TakeBackNew()
{
    if (!holdsNew)
        return nullptr;
    // With newTree cleared, a later Do is refused, since Exchange rejects a null tree.
    newTree = nullptr;
    return std::move(held_);
}

std::int64_t ActionReplaceBranch::Size() const
{
    return 20 + SizeOf(held_.get());
}

// ---- ActionReplaceNode ----

ActionReplaceNode::ActionReplaceNode(Node* node, std::unique_ptr<Node> content)
    : node(node), content(std::move(content))
{
}

bool ActionReplaceNode::Do()
{
    if (!node || !content || saved)
        return false;
    saved = std::make_unique<Node>();
    // The node's original list moves into `saved`, leaving the node empty. The node then gets
    // copies of `content`, which stays with the action for a redo.
    static_cast<PropertyList&>(*saved).swap(*node);
    CopyProperties(*content, *node);
    AnnounceNodeChanged(GetEditor(), node);
    return true;
}

bool ActionReplaceNode::Undo()
{
    if (!node || !saved)
        return false;
    // The original list comes back, and the copies, now in `saved`, are dropped with it.
    static_cast<PropertyList&>(*node).swap(*saved);
    saved.reset();
    AnnounceNodeChanged(GetEditor(), node);
    return true;
}

std::int64_t ActionReplaceNode::Size() const
{
    return 20 + SizeOf(content.get()) + SizeOf(saved.get());
}

// ---- ActionADProp ----

ActionADProp::ActionADProp(std::unique_ptr<Property> property, Node* node) : property(std::move(property)), node(node)
{
}

bool ActionADProp::Do()
{
    if (!node || !property || saved)
        return false;
    saved = std::make_unique<Node>();
    // A full copy of the node's list, so Undo also restores any property that
    // RemoveConflictingProperty takes out.
    CopyProperties(*node, *saved);
    node->RemoveConflictingProperty(*property);
    auto copy = std::make_unique<Property>();
    // A copy is added, so `property` stays with the action for a redo.
    copy->CopyFrom(*property);
    node->AddProperty(std::move(copy));
    AnnounceNodeChanged(GetEditor(), node);
    return true;
}

bool ActionADProp::Undo()
{
    if (!node || !saved)
        return false;
    static_cast<PropertyList&>(*node).swap(*saved);
    saved.reset();
    AnnounceNodeChanged(GetEditor(), node);
    return true;
}

std::int64_t ActionADProp::Size() const
{
    return 20 + (property ? static_cast<std::int64_t>(property->Size()) : 0) + SizeOf(saved.get());
}
