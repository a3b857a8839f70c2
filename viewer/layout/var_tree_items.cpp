/*
 * Keeps the variation tree view's items in step with the record tree. It summarises each node into
 * an item text and image, and decides which nodes start a level, that is, hold child items, under
 * branch mode or comment mode. It works out where each item goes and answers the editor's change
 * notifications by inserting, updating, deleting or rebuilding items through the ITreeBackend.
 * Node::itemHandle links a node to its item, and ItemOf accepts a handle only once the backend
 * confirms it. During AddTreeItems, comment-mode level answers are cached in levelStarts_, which
 * is cleared both before and after.
 */
#include "viewer/layout/var_tree_items.h"

#include <vector>

#include "viewer/model/go_editor.h"
#include "viewer/model/message_texts.h"
#include "viewer/model/record_tree.h"

namespace {

constexpr int kTextComment = 60100;
constexpr int kTextAddBlack = 60101;
constexpr int kTextAddWhite = 60102;
constexpr int kTextAddEmpty = 60103;
constexpr int kTextMarker = 60104;
constexpr int kTextGameInfo = 60105;
constexpr int kTextBlackTerritory = 60107;
constexpr int kTextWhiteTerritory = 60108;
constexpr int kTextMoveNumber = 60109;

enum class MoveColour { None, Black, White };

// The move text, N, annotations and colour of the node's last B or W property.
struct NodeSummary {
    std::wstring move;
    std::wstring name;
    std::wstring annotations;
    MoveColour colour = MoveColour::None;
};

// Makes one pass over the properties. Each C adds a comment text, but AB, AW and AE add their text
// once however many there are, and MN is formatted with its number. Marker and territory texts
// come after all the others, and the game-info text is put in front.
NodeSummary Summarise(const Node& node, const GoEditor& editor, const MessageTexts& texts)
{
    NodeSummary s;
    bool gameInfo = false, markers = false, blackTerritory = false, whiteTerritory = false;
    bool addBlack = false, addWhite = false, addEmpty = false;
    for (const auto& property : node) {
        const int row = property->row;
        const PropertyCategory category = PropertyTable[static_cast<std::size_t>(row)].category;
        // Any root or game-info property marks the node as holding game information.
        if (category == CATEGORY_ROOT || category == CATEGORY_GAME_INFO)
            gameInfo = true;
        switch (row) {
        case PROP_B:
        case PROP_W:
            // A move whose value is not a point leaves the move text empty but still sets the
            // colour.
            if (const auto* point = dynamic_cast<const PointValue*>(property->value.get()))
                s.move = editor.PointToText(point->Point());
            s.colour = row == PROP_B ? MoveColour::Black : MoveColour::White;
            break;
        case PROP_C: s.annotations += texts.Text(kTextComment); break;
        case PROP_AB:
            if (!addBlack)
                s.annotations += texts.Text(kTextAddBlack);
            addBlack = true;
            break;
        case PROP_AW:
            if (!addWhite)
                s.annotations += texts.Text(kTextAddWhite);
            addWhite = true;
            break;
        case PROP_AE:
            if (!addEmpty)
                s.annotations += texts.Text(kTextAddEmpty);
            addEmpty = true;
            break;
        case PROP_MN:
            if (const auto* number = dynamic_cast<const NumberValue*>(property->value.get()))
                s.annotations += texts.Format(kTextMoveNumber, {number->number});
            break;
        case PROP_CR:
        case PROP_TR:
        case PROP_SQ:
        case PROP_MA:
        case PROP_LB: markers = true; break;
        case PROP_TB: blackTerritory = true; break;
        case PROP_TW: whiteTerritory = true; break;
        case PROP_N:
            if (const auto* text = dynamic_cast<const TextValue*>(property->value.get()))
                s.name = text->text;
            break;
        default: break;
        }
    }
    if (markers)
        s.annotations += texts.Text(kTextMarker);
    if (gameInfo)
        s.annotations = texts.Text(kTextGameInfo) + s.annotations;
    if (blackTerritory)
        s.annotations += texts.Text(kTextBlackTerritory);
    if (whiteTerritory)
        s.annotations += texts.Text(kTextWhiteTerritory);
    return s;
}

GameTree* ChildAt(const GameTree& tree, int index)
{
    return tree.children[static_cast<std::size_t>(index)].get();
}

// Returns null for an index out of range, which callers treat as "no node".
Node* NodeAt(const GameTree& tree, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= tree.nodes.size())
        return nullptr;
    return tree.nodes[static_cast<std::size_t>(index)].get();
}

Node* LastNode(const GameTree& tree)
{
    return tree.nodes.empty() ? nullptr : tree.nodes.back().get();
}

int NodeCount(const GameTree& tree)
{
    return static_cast<int>(tree.nodes.size());
}

// Brackets a structural change of the backend.
class UpdateScope {
public:
    explicit UpdateScope(ITreeBackend* backend) : backend_(backend)
    {
        if (backend_)
            backend_->BeginUpdate();
    }
    ~UpdateScope()
    {
        if (backend_)
            backend_->EndUpdate();
    }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    ITreeBackend* backend_;
};

// With a move: the move and the name, or the move and the annotations; else the name, or the
// annotations; "Other" for nothing at all.
std::wstring ItemText(const NodeSummary& s)
{
    std::wstring text;
    if (!s.move.empty())
        text = s.move + L" " + (s.name.empty() ? s.annotations : s.name);
    else if (!s.name.empty())
        text = s.name;
    else
        text = s.annotations;
    // The "Other" fallback is a fixed literal that does not come from the message texts.
    if (text.empty())
        return L"Other";
    // Removes the trailing space that a move with neither a name nor annotations would leave, as
    // in "move ".
    if (text.back() == L' ')
        text.pop_back();
    return text;
}

} // namespace

std::wstring NodeItemText(const Node& node, const GoEditor& editor, const MessageTexts& texts)
{
    return ItemText(Summarise(node, editor, texts));
}

VarTreeItems::VarTreeItems(const MessageTexts& texts, bool branchMode) : useBranchMode(branchMode), texts_(texts) {}

// Null when the source is not a GoEditor, in which case NodeItemContent returns empty content.
GoEditor* VarTreeItems::Editor() const
{
    return dynamic_cast<GoEditor*>(source);
}

bool VarTreeItems::StartsLevel(const GameTree& tree, int index) const
{
    if (useBranchMode)
        return tree.StartsLevelBranchMode(index);
    // In comment mode only a variation's first node can start a level.
    return index == 0 && StartsLevelCommentMode(tree);
}

bool VarTreeItems::StartsLevelCommentMode(const GameTree& tree) const
{
    // Outside AddTreeItems the model answers directly.
    if (!keepLevelStarts_)
        return tree.StartsLevelCommentMode(0);
    // The model's climb: a first child asks its parent when the parent holds a single node.
    std::vector<const GameTree*> climbed;
    bool answer = false;
    // Climbs through first children whose parent holds a single node. A variation that is not its
    // parent's first child starts a level (true). The root, or a parent with several nodes, ends
    // the climb with false. Every tree passed on the way is cached with the same answer, so a long
    // chain is walked once, not once per tree.
    for (const GameTree* t = &tree;;) {
        if (auto known = levelStarts_.find(t); known != levelStarts_.end()) {
            answer = known->second;
            break;
        }
        climbed.push_back(t);
        if (!t->parent)
            break;
        if (t->parent->children.front().get() != t) {
            answer = true;
            break;
        }
        if (t->parent->nodes.size() != 1)
            break;
        t = t->parent;
    }
    for (const GameTree* t : climbed)
        levelStarts_[t] = answer;
    return answer;
}

bool VarTreeItems::HasChildItems(const GameTree& tree, int index) const
{
    if (useBranchMode)
        return tree.ForksBranchMode(index);
    if (!keepLevelStarts_)
        return tree.ForksCommentMode(index);
    // The model's rule over the kept answers.
    const int n = NodeCount(tree);
    const bool hasChildren = !tree.children.empty();
    if (n == 1)
        return StartsLevel(tree, 0) ? hasChildren : tree.children.size() >= 2;
    if (index == 0)
        return StartsLevel(tree, 0);
    if (index == n - 1 && hasChildren)
        return tree.children.size() >= 2 || StartsLevel(*tree.children.front(), 0);
    return false;
}

TreeItemContent VarTreeItems::NodeItemContent(const GameTree& tree, int index) const
{
    TreeItemContent content;
    Node* node = NodeAt(tree, index);
    GoEditor* editor = Editor();
    if (!node || !editor)
        return content;
    const NodeSummary s = Summarise(*node, *editor, texts_);
    content.text = ItemText(s);
    const bool level = StartsLevel(tree, index);
    switch (s.colour) {
    case MoveColour::Black: content.image = level ? TREE_IMAGE_BLACK_LEVEL : TREE_IMAGE_BLACK; break;
    case MoveColour::White: content.image = level ? TREE_IMAGE_WHITE_LEVEL : TREE_IMAGE_WHITE; break;
    case MoveColour::None: content.image = level ? TREE_IMAGE_LEVEL : TREE_IMAGE_NODE; break;
    }
    // The selected image is the entry after the normal one in the image list.
    content.selectedImage = content.image + 1;
    content.hasChildren = HasChildItems(tree, index);
    content.node = node;
    return content;
}

TreeItem VarTreeItems::ItemOf(const Node* node) const
{
    // 0 means "no item". A stored handle is returned only when the backend confirms it still
    // belongs to this node.
    if (!node || !backend_ || node->itemHandle == 0)
        return 0;
    return backend_->IsItemOf(node->itemHandle, node) ? node->itemHandle : 0;
}

TreeInsertPosition VarTreeItems::GetInsertPosition(GameTree* tree, int index) const
{
    // Returns the parent item and the item to insert after. An "after" of 0 means prepend under
    // the parent, and an empty position is returned for the root.
    if (!tree || !backend_)
        return {};
    auto after = [this](TreeItem item) { return TreeInsertPosition{backend_->GetParent(item), item}; };
    if (index == 0) {
        GameTree* parent = tree->parent;
        if (!parent)
            return {};
        const TreeItem parentLast = ItemOf(LastNode(*parent));
        // A first node that does not start a level continues the parent's line, so it goes right
        // after the parent's last node.
        if (!StartsLevel(*tree, 0))
            return after(parentLast);
        const int k = tree->IndexInParent();
        // A level-starting variation goes after the previous sibling's first item, but only when
        // that sibling also starts a level. Otherwise it goes first under the parent's last node.
        if (k >= 2 || (k == 1 && StartsLevel(*ChildAt(*parent, 0), 0)))
            if (const TreeItem sibling = ItemOf(NodeAt(*ChildAt(*parent, k - 1), 0)))
                return after(sibling);
        return {parentLast, 0};
    }
    // The second node of a level-starting variation becomes the first child of the variation's
    // first node.
    if (index == 1 && StartsLevel(*tree, 0))
        return {ItemOf(NodeAt(*tree, 0)), 0};
    return after(ItemOf(NodeAt(*tree, index - 1)));
}

void VarTreeItems::UpdateNodeItem(Node* node, int index, TreeItem item)
{
    if (!node || !node->tree || !backend_ || item == 0)
        return;
    node->itemHandle = item;
    backend_->SetItem(item, NodeItemContent(*node->tree, index));
}

void VarTreeItems::InsertItem(GameTree* tree, int index)
{
    const TreeInsertPosition at = GetInsertPosition(tree, index);
    // The callers check backend_ before this point.
    const TreeItem item = at.after ? backend_->InsertAfter(at.parent, at.after) : backend_->Prepend(at.parent);
    UpdateNodeItem(NodeAt(*tree, index), index, item);
}

void VarTreeItems::AddTreeItems(GameTree* tree)
{
    if (!tree || !backend_)
        return;
    // The parent's last node is refreshed first, so its has-children flag takes the new branch
    // into account.
    if (tree->parent)
        UpdateLastNodeItem(tree->parent);
    // Caching is safe only while the tree does not change during this walk, so the cache is
    // cleared on both sides of it.
    levelStarts_.clear();
    keepLevelStarts_ = true;
    // Depth first with an explicit stack: records may nest variations very deep. The children's
    // parent items are filled after the children exist, so they need no second refresh.
    std::vector<GameTree*> stack{tree};
    while (!stack.empty()) {
        GameTree* current = stack.back();
        stack.pop_back();
        for (int i = 0; i < NodeCount(*current); ++i)
            InsertItem(current, i);
        // Children are pushed in reverse so that the first child is popped first. A later
        // sibling's insert position reads the item of the sibling before it, which must already
        // exist.
        for (auto child = current->children.rbegin(); child != current->children.rend(); ++child)
            stack.push_back(child->get());
    }
    keepLevelStarts_ = false;
    levelStarts_.clear();
}

void VarTreeItems::DeleteTreeItems(GameTree* tree)
{
    if (!backend_)
        return;
    // A null tree or the root clears the whole view.
    if (!tree || !tree->parent) {
        backend_->DeleteAll();
        return;
    }
    // A node just added at the front has no item yet, and a node removed from the front may have
    // taken nested items with it: start at the first node that still has one.
    TreeItem first = 0;
    for (const auto& node : tree->nodes)
        if ((first = ItemOf(node.get())) != 0)
            break;
    if (first == 0)
        return;
    // A level-starting variation hangs under one item, so deleting that item removes all its
    // nodes. Otherwise its nodes are siblings in the parent's level, so they are deleted from the
    // first one to the end of that level.
    if (StartsLevel(*tree, 0))
        backend_->Delete(first);
    else
        DeleteItemAndFollowing(first);
}

void VarTreeItems::DeleteItemAndFollowing(TreeItem item)
{
    while (item != 0) {
        const TreeItem next = backend_->GetNextSibling(item);
        backend_->Delete(item);
        item = next;
    }
}

void VarTreeItems::RebuildTreeItems(GameTree* tree)
{
    DeleteTreeItems(tree);
    AddTreeItems(tree);
}

void VarTreeItems::UpdateLastNodeItem(GameTree* tree)
{
    if (!tree || tree->nodes.empty())
        return;
    Node* last = LastNode(*tree);
    UpdateNodeItem(last, NodeCount(*tree) - 1, ItemOf(last));
}

void VarTreeItems::InsertNodeItem(GameTree* tree, int index)
{
    if (!tree || !backend_ || !NodeAt(*tree, index))
        return;
    // When a variation grows from one node to two, node 0's child-item state changes, so its item
    // is refreshed before the new item is inserted.
    if (index == 1 && NodeCount(*tree) == 2)
        UpdateNodeItem(NodeAt(*tree, 0), 0, ItemOf(NodeAt(*tree, 0)));
    InsertItem(tree, index);
}

void VarTreeItems::DeleteNodeItem(GameTree* tree, int index)
{
    if (!tree || !backend_)
        return;
    if (const TreeItem item = ItemOf(NodeAt(*tree, index)))
        backend_->Delete(item);
}

bool VarTreeItems::ContinuationChanges(const GameTree* parent, int index) const
{
    // In comment mode, adding or removing a parent's first child changes which variation continues
    // the parent's line, so the parent is rebuilt.
    return !useBranchMode && parent && index == 0 && !parent->children.empty();
}

void VarTreeItems::SetBranchMode(bool mode)
{
    if (mode == useBranchMode)
        return;
    useBranchMode = mode;
    GoEditor* editor = Editor();
    UpdateScope scope(backend_);
    RebuildTreeItems(editor ? editor->root : nullptr);
    // Passing a null origin means this update is never skipped, so the current node is selected
    // again in the rebuilt tree.
    OnCurrentNodeChanged(nullptr, editor ? editor->GetCurrentNode() : nullptr, nullptr);
}

bool VarTreeItems::HasCurrentNode() const
{
    const GoEditor* editor = Editor();
    return editor && (editor->currentIndex >= 0 || (editor->currentTree && !editor->currentTree->nodes.empty()));
}

void VarTreeItems::OnItemSelectedByUser(Node* node)
{
    if (GoEditor* editor = Editor(); editor && node)
        editor->GoToNode(node);
}

void VarTreeItems::OnCurrentNodeChanged(UpdateSink* origin, Node* newNode, Node*)
{
    // A change this object reported itself is not sent back to the backend.
    if (origin == this || !backend_)
        return;
    backend_->Select(ItemOf(newNode));
}

void VarTreeItems::OnBranchAdded(GameTree* branch)
{
    if (!branch)
        return;
    UpdateScope scope(backend_);
    GameTree* parent = branch->parent;
    if (!parent)
        RebuildTreeItems(branch);
    else if (parent->children.size() >= 2 && ContinuationChanges(parent, branch->IndexInParent()))
        RebuildTreeItems(parent);
    else
        AddTreeItems(branch);
    // Returns at once for a null parent.
    UpdateLastNodeItem(parent);
}

// Items are deleted before the branch goes, while its nodes and itemHandles can still be reached.
void VarTreeItems::OnBranchRemoving(GameTree* branch)
{
    UpdateScope scope(backend_);
    DeleteTreeItems(branch);
}

void VarTreeItems::OnBranchRemoved(GameTree* parent, int index)
{
    if (ContinuationChanges(parent, index)) {
        OnTreeChanged(parent);
        return;
    }
    UpdateLastNodeItem(parent);
}

void VarTreeItems::OnTreeChanged(GameTree* tree)
{
    UpdateScope scope(backend_);
    RebuildTreeItems(tree);
}

void VarTreeItems::OnNodeAdded(Node* node)
{
    GameTree* tree = node ? node->tree : nullptr;
    if (!tree)
        return;
    const int index = node->IndexInTree();
    // A new first node, or a new last node of a variation with children, changes level starts or
    // where the children hang, so the tree is rebuilt.
    if (index == 0 || (index == NodeCount(*tree) - 1 && !tree->children.empty()))
        OnTreeChanged(tree);
    else
        InsertNodeItem(tree, index);
}

void VarTreeItems::OnNodeRemoving(Node* node)
{
    if (node && node->tree)
        DeleteNodeItem(node->tree, node->IndexInTree());
}

void VarTreeItems::OnNodeRemoved(GameTree* tree, int index)
{
    if (!tree)
        return;
    // index == NodeCount means the removed node was the last one, and the children now hang from a
    // different node.
    if (index == 0 || (index == NodeCount(*tree) && !tree->children.empty())) {
        OnTreeChanged(tree);
        return;
    }
    // A node left alone in its variation may have lost its child items.
    if (NodeCount(*tree) == 1)
        UpdateNodeItem(NodeAt(*tree, 0), 0, ItemOf(NodeAt(*tree, 0)));
}

void VarTreeItems::OnNodeChanged(Node* node)
{
    // Refreshes the item's text, image and child flag in place.
    if (node && node->tree)
        UpdateNodeItem(node, node->IndexInTree(), ItemOf(node));
}
