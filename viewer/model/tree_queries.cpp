// Read-only questions about a record tree: addresses, root texts, captions, line walks, next moves,
// searches and the branch tree view's layout tests. Walks over child variations keep an explicit
// stack, so a record nested as deep as the reader allows can be searched.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_text.h"
#include "viewer/model/options.h"
#include "viewer/model/record_tree.h"

namespace {

// Ids of texts taken from the global options' message table.
constexpr int kMessageResult = 60157;
constexpr int kMessageBlack = 60158;
constexpr int kMessageWhite = 60159;
constexpr int kMessageBranch = 60160;
constexpr int kMessageMainBranch = 60193;
constexpr std::size_t kCaptionChars = 259; // a 260-character buffer with its terminator

const std::wstring& Text(int id)
{
    return Options::Global().messageTexts.Text(id);
}

int NodeCount(const GameTree& tree)
{
    return static_cast<int>(tree.nodes.size());
}

Node* LastNode(const GameTree& tree)
{
    return tree.nodes.empty() ? nullptr : tree.nodes.back().get();
}

bool IsFirstChild(const GameTree& tree)
{
    // A root is not a first child, so walks that climb through first children stop there.
    return tree.parent && !tree.parent->children.empty() && tree.parent->children.front().get() == &tree;
}

// The variation the sibling jump of a line walk continues in, climbing from `tree`; null when the
// climb reaches the root without one.
GameTree* SiblingToJumpTo(const GameTree* tree, bool variantBranchFirst)
{
    // Climbs until some ancestor offers a sibling. In variant-first mode the tree at index 0 jumps
    // nowhere, and any other tree moves to the next sibling, wrapping from the last back to index
    // 0: with three children, index 2 jumps to 0. Otherwise a tree jumps to the next sibling only
    // when one exists.
    for (; tree->parent; tree = tree->parent) {
        const GameTree& parent = *tree->parent;
        const std::size_t count = parent.children.size();
        const auto index = static_cast<std::size_t>(tree->IndexInParent());
        if (variantBranchFirst) {
            if (index != 0 && count >= 2)
                return parent.children[(index + 1) % count].get();
        } else if (index + 1 < count) {
            return parent.children[index + 1].get();
        }
    }
    return nullptr;
}

// The child a line continues in at the end of a sequence.
GameTree* LineChild(const GameTree& tree, bool variantBranchFirst)
{
    if (tree.children.empty())
        return nullptr;
    // In variant-first mode the second child is taken ahead of the first whenever there are at
    // least two.
    if (variantBranchFirst && tree.children.size() >= 2)
        return tree.children[1].get();
    return tree.children.front().get();
}

// Pushes the children of a tree so that the first is popped first.
template <class Stack>
void PushChildren(Stack& stack, const GameTree& tree, std::size_t first = 0)
{
    // Pushed from last to first so that pop_back yields document order, which gives a pre-order
    // walk without recursion.
    for (std::size_t i = tree.children.size(); i > first; --i)
        stack.push_back(tree.children[i - 1].get());
}

// The first node holding the row in a whole subtree, in pre-order.
Node* FindRowInSubtree(const GameTree& start, int row)
{
    std::vector<const GameTree*> stack{&start};
    while (!stack.empty()) {
        const GameTree* tree = stack.back();
        stack.pop_back();
        for (const auto& node : tree->nodes)
            if (node->FindProperty(row))
                return node.get();
        PushChildren(stack, *tree);
    }
    return nullptr;
}

// '/', '\' and control characters would make the proposed name a path or an odd file name.
std::wstring FileNameSafe(std::wstring text)
{
    // The range 0x7F to 0x9F covers DEL and the C1 control characters.
    for (wchar_t& c : text)
        if (c == L'/' || c == L'\\' || c < 0x20 || (c >= 0x7F && c <= 0x9F))
            c = L'_';
    return text;
}

bool HasMoveAt(const Node& node, int x, int y)
{
    const Property* move = node.FindMove();
    // Only a move whose value is a point can match; any other value type gives false.
    const auto* point = move ? dynamic_cast<const PointValue*>(move->value.get()) : nullptr;
    return point && point->x == x && point->y == y;
}

} // namespace

// ---- addresses ----

int GameTree::IndexInParent() const
{
    // A root counts as index 0.
    if (!parent)
        return 0;
    const auto& siblings = parent->children;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int>(i);
    // A tree missing from its parent's list gets the list size, one past every valid index.
    return static_cast<int>(siblings.size());
}

void GameTree::GetPath(int nodeIndex, PlayPath& path) const
{
    path.nodeIndex = nodeIndex;
    path.childIndices.clear();
    // Collects indices from this tree up to the root, then reverses them so the path reads from
    // the root down; the root itself adds no index.
    for (const GameTree* tree = this; tree->parent; tree = tree->parent)
        path.childIndices.push_back(tree->IndexInParent());
    std::reverse(path.childIndices.begin(), path.childIndices.end());
}

void Node::GetPath(PlayPath& path) const
{
    // A node outside any tree gets an empty path with only its own index.
    if (tree) {
        tree->GetPath(IndexInTree(), path);
    } else {
        path.childIndices.clear();
        path.nodeIndex = IndexInTree();
    }
}

bool GameTree::ResolvePath(const PlayPath& path, NodePos& pos)
{
    // pos is reset first, so a failed resolve leaves it empty.
    pos = NodePos{};
    GameTree* tree = this;
    for (int index : path.childIndices) {
        if (index < 0 || static_cast<std::size_t>(index) >= tree->children.size())
            return false;
        tree = tree->children[static_cast<std::size_t>(index)].get();
    }
    // The node index must lie inside the final tree, so a path into an empty tree always fails.
    if (path.nodeIndex < 0 || path.nodeIndex >= NodeCount(*tree))
        return false;
    pos = NodePos{tree, path.nodeIndex};
    return true;
}

// ---- root texts ----

std::wstring GameTree::GetPlayersDescription(bool withResult) const
{
    // The text is empty only when none of these root properties exist. One present property still
    // produces the whole layout, with empty pieces for the missing ones.
    const bool any = FindRootProperty(PROP_PW) || FindRootProperty(PROP_WR) || FindRootProperty(PROP_PB) ||
                     FindRootProperty(PROP_BR) || (withResult && FindRootProperty(PROP_RE));
    if (!any)
        return {};
    std::wstring text = GetRootPropertyText(PROP_PW) + L" " + GetRootPropertyText(PROP_WR) + L"(" +
                        Text(kMessageWhite) + L")" + L" vs " + GetRootPropertyText(PROP_PB) + L" " +
                        GetRootPropertyText(PROP_BR) + L"(" + Text(kMessageBlack) + L")";
    if (withResult)
        text += L"(" + Text(kMessageResult) + L": " + GetRootPropertyText(PROP_RE) + L")";
    return text;
}

std::wstring GameTree::GetDocumentTitle() const
{
    const std::wstring white = GetRootPropertyText(PROP_PW);
    const std::wstring black = GetRootPropertyText(PROP_PB);
    // Only when both names are empty is the title fixed; one name alone still gives "name-" or
    // "-name".
    if (white.empty() && black.empty())
        return L"Untitled";
    // Each part is made file-name-safe on its own, so the '-' separators survive.
    std::wstring title = FileNameSafe(white) + L"-" + FileNameSafe(black);
    const std::wstring date = GetRootPropertyText(PROP_DT);
    if (!date.empty())
        title += L"-" + FileNameSafe(date);
    return title;
}

std::wstring GameTree::GetBranchCaption(bool numbered, int index) const
{
    // A negative index means the tree's own position among its siblings.
    if (index < 0)
        index = IndexInParent();
    const Property* name = nodes.empty() ? nullptr : nodes.front()->FindProperty(PROP_N);
    std::wstring caption;
    if (name) {
        // Unnumbered mode treats index 0, which a root also gets, as the main branch and prefixes
        // its name; numbered mode shows the name alone.
        if (!numbered && index <= 0)
            caption = platform::FormatWide(L"%s %s", {Text(kMessageMainBranch), name->GetDisplayText()});
        else
            caption = name->GetDisplayText();
    } else if (numbered) {
        // Numbered captions count from 1, while unnumbered ones keep the index, because there
        // index 0 is the main branch. Index 2 reads as branch 3 when numbered and branch 2
        // otherwise.
        caption = platform::FormatWide(L"%s%d", {Text(kMessageBranch), index + 1});
    } else if (index > 0) {
        caption = platform::FormatWide(L"%s%d", {Text(kMessageBranch), index});
    } else {
        caption = Text(kMessageMainBranch);
    }
    if (caption.size() > kCaptionChars)
        caption.resize(kCaptionChars);
    return caption;
}

// ---- walking a line ----

Node* GameTree::NodeBefore(int nodeIndex, int steps) const
{
    // Uses 64 bits so that nodeIndex minus a large step count cannot overflow.
    std::int64_t d = std::int64_t{nodeIndex} - steps;
    if (d >= 0)
        return d < NodeCount(*this) ? nodes[static_cast<std::size_t>(d)].get() : nullptr;
    // At the root, stepping back past the start clamps to the first node.
    if (!parent)
        return nodes.empty() ? nullptr : nodes.front().get();
    for (const GameTree* tree = parent; tree; tree = tree->parent) {
        const std::int64_t n = NodeCount(*tree);
        // Here -d nodes remain to step back. For example, d = -2 with a parent of 5 nodes gives
        // the parent's node 3.
        if (n >= -d)
            return tree->nodes[static_cast<std::size_t>(n + d)].get();
        // The parent was too short, so the remainder carries on to the next ancestor; at the root
        // the walk clamps to its first node.
        d += n;
        if (!tree->parent)
            return tree->nodes.empty() ? nullptr : tree->nodes.front().get();
    }
    return nullptr;
}

Node* GameTree::NodeAfter(int nodeIndex, int steps, bool variantBranchFirst, bool branchMode, bool canGoSibling) const
{
    // A jump to a sibling is possible only from this tree's last node and only in branch or
    // variant-first mode. It is disarmed on any move, so it happens at most once and never after
    // descending into a child.
    bool armed = canGoSibling && nodeIndex == NodeCount(*this) - 1 && (branchMode || variantBranchFirst);
    // Negative targets clamp to this tree's first node.
    std::int64_t t = std::max<std::int64_t>(0, std::int64_t{nodeIndex} + steps);
    const GameTree* tree = this;
    for (;;) {
        const std::int64_t n = NodeCount(*tree);
        if (t < n)
            return tree->nodes[static_cast<std::size_t>(t)].get();
        t -= n;
        if (const GameTree* child = LineChild(*tree, variantBranchFirst)) {
            tree = child;
            armed = false;
            continue;
        }
        const GameTree* sibling = armed ? SiblingToJumpTo(tree, variantBranchFirst) : nullptr;
        // With no child and no jump, the walk stops at this tree's last node, which is null for an
        // empty tree.
        if (!sibling)
            return LastNode(*tree);
        tree = sibling;
        armed = false;
    }
}

Node* GameTree::LastNodeOfLine() const
{
    Node* last = nullptr;
    // Follows first children only, skipping empty trees, so the result is the last node of the
    // main line below.
    for (const GameTree* tree = this; tree; tree = tree->children.empty() ? nullptr : tree->children.front().get())
        if (!tree->nodes.empty())
            last = tree->nodes.back().get();
    return last;
}

GameTree* GameTree::GetLineStart()
{
    GameTree* tree = this;
    // Climbs while the tree is a first child, stopping at a variation start or at the root.
    while (IsFirstChild(*tree))
        tree = tree->parent;
    return tree;
}

int GameTree::CountLineNodes(int& before, int& after) const
{
    after = 0;
    // after counts the nodes along first children below. before counts the nodes of ancestors
    // reached through first children. The total adds this tree's own nodes.
    for (const GameTree* tree = this; !tree->children.empty();) {
        tree = tree->children.front().get();
        after += NodeCount(*tree);
    }
    before = 0;
    for (const GameTree* tree = this; IsFirstChild(*tree);) {
        tree = tree->parent;
        before += NodeCount(*tree);
    }
    return before + after + NodeCount(*this);
}

// ---- next moves ----

Node* GameTree::FindNextMoveNode(int from) const
{
    // Searches this tree from `from`, then the child subtrees in pre-order, so a move in an
    // earlier variation wins over one in a later variation.
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < nodes.size(); ++i)
        if (nodes[i]->FindMove())
            return nodes[i].get();
    std::vector<const GameTree*> stack;
    PushChildren(stack, *this);
    while (!stack.empty()) {
        const GameTree* tree = stack.back();
        stack.pop_back();
        for (const auto& node : tree->nodes)
            if (node->FindMove())
                return node.get();
        PushChildren(stack, *tree);
    }
    return nullptr;
}

void GameTree::CollectNextMoves(std::vector<Node*>& out, int from) const
{
    out.clear();
    if (from < 0)
        return;
    Node* next = FindNextMoveNode(from);
    if (!next)
        return;
    // A next move inside this tree is the only continuation. Otherwise each child adds its first
    // move node, which is null for a subtree without one.
    if (next->tree == this) {
        out.push_back(next);
        return;
    }
    for (const auto& child : children)
        out.push_back(child->FindNextMoveNode(0));
}

Node* GameTree::FindNextMoveAt(int x, int y, int from) const
{
    // Each variation answers with its first move node: that node when it is at (x, y), else none.
    // Only a variation without any move node passes the question on to its children.
    std::vector<const GameTree*> stack{this};
    // `from` applies only to the starting tree; later trees are searched from their first node.
    bool first = true;
    while (!stack.empty()) {
        const GameTree* tree = stack.back();
        stack.pop_back();
        Node* move = nullptr;
        for (std::size_t i = first ? static_cast<std::size_t>(std::max(from, 0)) : 0; i < tree->nodes.size(); ++i)
            if (tree->nodes[i]->FindMove()) {
                move = tree->nodes[i].get();
                break;
            }
        first = false;
        if (move) {
            if (HasMoveAt(*move, x, y))
                return move;
            continue;
        }
        PushChildren(stack, *tree);
    }
    return nullptr;
}

// ---- searches ----

Node* GameTree::FindForward(int row, int from, bool intoChildren, bool upward) const
{
    for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < nodes.size(); ++i)
        if (nodes[i]->FindProperty(row))
            return nodes[i].get();
    if (intoChildren) {
        // A `from` beyond this tree's nodes selects the first child to search: from = n + 1 starts
        // at child 1.
        const std::size_t firstChild = static_cast<std::size_t>(std::max(from - NodeCount(*this), 0));
        for (std::size_t c = firstChild; c < children.size(); ++c)
            if (Node* found = FindRowInSubtree(*children[c], row))
                return found;
    }
    // In each ancestor every node lies behind; only its children after the one climbed from are
    // left, so without intoChildren the climb finds nothing.
    if (!upward || !intoChildren)
        return nullptr;
    for (const GameTree* tree = this; tree->parent; tree = tree->parent) {
        const GameTree& parentTree = *tree->parent;
        // Only the later siblings of each climbed tree are searched, each as a whole subtree.
        for (std::size_t c = static_cast<std::size_t>(tree->IndexInParent()) + 1; c < parentTree.children.size(); ++c)
            if (Node* found = FindRowInSubtree(*parentTree.children[c], row))
                return found;
    }
    return nullptr;
}

Node* GameTree::FindBackward(int row, int from, bool intoChildren, bool upward) const
{
    const GameTree* tree = this;
    for (;;) {
        const int n = NodeCount(*tree);
        // A `from` at or beyond n points into the children: from - n is the child to start at,
        // clamped to the last child. Children are scanned backward, each from its last node, and
        // only their own nodes, not their subtrees.
        if (intoChildren && from >= n && !tree->children.empty()) {
            const int last = static_cast<int>(tree->children.size()) - 1;
            for (int c = std::min(from - n, last); c >= 0; --c) {
                const GameTree& child = *tree->children[static_cast<std::size_t>(c)];
                for (std::size_t i = child.nodes.size(); i > 0; --i)
                    if (child.nodes[i - 1]->FindProperty(row))
                        return child.nodes[i - 1].get();
            }
        }
        // Then this tree's own nodes are scanned backward, starting from `from` clamped to the
        // last node.
        for (int i = std::min(from, n - 1); i >= 0; --i)
            if (tree->nodes[static_cast<std::size_t>(i)]->FindProperty(row))
                return tree->nodes[static_cast<std::size_t>(i)].get();
        if (!upward || !tree->parent)
            return nullptr;
        // In the parent, from = parent node count + own index - 1. With intoChildren this covers
        // the siblings before this tree, and after the clamp it starts at the parent's last node.
        from = NodeCount(*tree->parent) + tree->IndexInParent() - 1;
        tree = tree->parent;
    }
}

Node* GameTree::FindMoveNumber(int nodeIndex, int movesSoFar, int wanted) const
{
    struct Pending {
        const GameTree* tree;
        int start;
        int count;
    };
    // Each entry carries the move count reached on entering its tree, so sibling variations count
    // from the same base.
    std::vector<Pending> stack{{this, nodeIndex + 1, movesSoFar}};
    while (!stack.empty()) {
        auto [tree, start, count] = stack.back();
        stack.pop_back();
        // A branch that has already reached or passed the wanted count cannot reach it later, so
        // it is dropped.
        if (wanted <= count)
            continue;
        for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i < tree->nodes.size(); ++i) {
            // For example, with movesSoFar 3 and wanted 5, this returns the second move node after
            // nodeIndex.
            if (tree->nodes[i]->FindMove() && ++count == wanted)
                return tree->nodes[i].get();
        }
        for (std::size_t c = tree->children.size(); c > 0; --c)
            stack.push_back({tree->children[c - 1].get(), 0, count});
    }
    return nullptr;
}

VNode* GameTree::SearchBackward(const SearchPredicate& predicate, int from)
{
    // kept goes to every predicate call and is returned when the climb passes the root, so any
    // fallback the predicate leaves in it becomes the result.
    VNode* kept = nullptr;
    GameTree* tree = this;
    // The tree itself is tested before its nodes, unless `from` is below -1.
    if (from >= -1 && predicate(*tree, kept))
        return tree;
    int index = std::min(from, NodeCount(*tree) - 1);
    for (;;) {
        for (; index >= 0; --index) {
            Node& node = *tree->nodes[static_cast<std::size_t>(index)];
            if (predicate(node, kept))
                return &node;
        }
        tree = tree->parent;
        if (!tree)
            return kept;
        // Each ancestor tree is tested itself, then its nodes from the last one backward.
        if (predicate(*tree, kept))
            return tree;
        index = NodeCount(*tree) - 1;
    }
}

Node* GameTree::SearchForward(const SearchPredicate& predicate, int from, bool variantBranchFirst, bool sibling)
{
    VNode* kept = nullptr;
    // Sibling jumping is armed only when the search starts at this tree's last node.
    bool armed = from + 1 == NodeCount(*this) && (variantBranchFirst || sibling);
    GameTree* tree = this;
    std::size_t index = static_cast<std::size_t>(std::max(from, 0));
    for (;;) {
        for (; index < tree->nodes.size(); ++index) {
            Node& node = *tree->nodes[index];
            if (predicate(node, kept))
                return &node;
        }
        index = 0;
        // Follows the same line as NodeAfter: the line child first, then at most one sibling jump.
        if (GameTree* child = LineChild(*tree, variantBranchFirst)) {
            tree = child;
            continue;
        }
        GameTree* next = armed ? SiblingToJumpTo(tree, variantBranchFirst) : nullptr;
        if (!next)
            return kept && kept->IsNode() ? static_cast<Node*>(kept) : nullptr;
        tree = next;
        armed = false;
    }
}

bool GameTree::IsNodeBefore(int nodeIndex, const Node* node) const
{
    if (!node)
        return false;
    const int limit = std::min(nodeIndex, NodeCount(*this));
    for (int i = 0; i < limit; ++i)
        if (nodes[static_cast<std::size_t>(i)].get() == node)
            return true;
    // Any node of an ancestor tree counts as before; the index check only confirms that the node
    // lies within that tree's range.
    for (const GameTree* tree = parent; tree; tree = tree->parent)
        if (node->tree == tree && node->IndexInTree() < NodeCount(*tree))
            return true;
    return false;
}

// ---- branch tree view layout ----

bool GameTree::StartsLevelBranchMode(int i) const
{
    // In branch mode each non-root tree starts a level at its first node.
    return i == 0 && parent != nullptr;
}

bool GameTree::ForksBranchMode(int i) const
{
    const int n = NodeCount(*this);
    // A single-node tree's node forks exactly when the tree has children.
    if (n == 1)
        return !children.empty();
    // The first node of a non-root tree forks when more nodes or children follow it; middle nodes
    // never fork.
    if (i == 0)
        return parent != nullptr && (n >= 2 || !children.empty());
    if (i == n - 1)
        return !children.empty();
    return false;
}

bool GameTree::StartsLevelCommentMode(int i) const
{
    // A first child asks its parent about the parent's last node, which is only a start when the
    // parent holds a single node; so the climb goes on through single-node first children.
    const GameTree* tree = this;
    // For example, a first child of a one-node tree that is itself a second child returns true,
    // because that tree's only node starts a level.
    while (i == 0) {
        // The root's first node is not a level start.
        if (!tree->parent)
            return false;
        if (!IsFirstChild(*tree))
            return true;
        tree = tree->parent;
        i = NodeCount(*tree) - 1;
    }
    return false;
}

bool GameTree::ForksCommentMode(int i) const
{
    const int n = NodeCount(*this);
    // A single node forks when it starts a level and anything follows, and otherwise only with two
    // or more children.
    if (n == 1) {
        if (StartsLevelCommentMode(i))
            return !children.empty();
        return children.size() >= 2;
    }
    if (i == 0)
        return StartsLevelCommentMode(0);
    // The last node forks at two or more children, or at one child that itself starts a level.
    if (i == n - 1 && !children.empty())
        return children.size() >= 2 || children.front()->StartsLevelCommentMode(0);
    return false;
}
