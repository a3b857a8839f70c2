// Restructuring and rewriting a record tree in place: moving tails between variations, regrouping
// siblings that begin alike, rotating and flipping, and automatic move numbers. Nothing is copied:
// moved nodes and variations change owner.
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "viewer/model/record_tree.h"

// Property's constructor picks the value type for the row; when that is not a NumberValue, it is
// replaced so the number is still stored.
void Node::AddNumberProperty(int row, int number)
{
    auto property = std::make_unique<Property>(row);
    if (auto* value = dynamic_cast<NumberValue*>(property->value.get()))
        value->number = number;
    else
        property->value = std::make_unique<NumberValue>(number);
    AddProperty(std::move(property));
}

void GameTree::TakeNodesFrom(GameTree& other, int from)
{
    // A call on the tree itself, a negative start, or a start at or past the end moves nothing;
    // from 2 of 5 nodes moves the last three.
    if (&other == this || from < 0 || static_cast<std::size_t>(from) >= other.nodes.size())
        return;
    const auto first = other.nodes.begin() + from;
    for (auto it = first; it != other.nodes.end(); ++it) {
        (*it)->tree = this;
        nodes.push_back(std::move(*it));
    }
    // Only the moved-from slots are erased; the nodes before `from` stay.
    other.nodes.erase(first, other.nodes.end());
}

void GameTree::TakeChildrenFrom(GameTree& other, int from)
{
    // A negative start counts as 0, so every child moves.
    if (&other == this || static_cast<std::size_t>(std::max(from, 0)) >= other.children.size())
        return;
    const auto first = other.children.begin() + std::max(from, 0);
    for (auto it = first; it != other.children.end(); ++it) {
        (*it)->parent = this;
        children.push_back(std::move(*it));
    }
    other.children.erase(first, other.children.end());
}

void GameTree::TakeTailFrom(GameTree& other, int from)
{
    // Nodes come first, then the variations, so the variations keep following the moved nodes.
    TakeNodesFrom(other, from);
    TakeChildrenFrom(other, 0);
}

// Regroups children whose first nodes hold the same move. The longest run of moves they share
// becomes one sequence, merged property by property, and what follows in each member becomes a
// child of it. A group covering every child extends this tree itself; otherwise it goes into a new
// child. Children without a match keep their order.
void GameTree::MergeSimilarChildren()
{
    const std::size_t count = children.size();
    if (count < 2)
        return;
    enum State { kNotSeen, kInGroup, kPlaced };
    // The children are taken out and put back as each group is placed; state marks the ones
    // already grouped or placed.
    std::vector<std::unique_ptr<GameTree>> work = std::move(children);
    children.clear();
    std::vector<State> state(count, kNotSeen);

    for (std::size_t i = 0; i < count; ++i) {
        if (state[i] != kNotSeen)
            continue;
        state[i] = kInGroup;
        GameTree* first = work[i].get();
        std::vector<std::size_t> others;
        // A child without nodes never matches and is placed alone.
        if (!first->nodes.empty())
            for (std::size_t j = i + 1; j < count; ++j)
                if (state[j] == kNotSeen && !work[j]->nodes.empty() &&
                    first->nodes.front()->IsSameMove(*work[j]->nodes.front())) {
                    state[j] = kInGroup;
                    others.push_back(j);
                }
        if (others.empty()) {
            children.push_back(std::move(work[i]));
            state[i] = kPlaced;
            continue;
        }

        // The common prefix: moves every member shares, each member keeping a node after it.
        std::size_t prefix = 1;
        // An index counts only if every other member has a node there with the same move. For
        // example, A B C against A B D gives a prefix of 2.
        while (prefix < first->nodes.size() && std::all_of(others.begin(), others.end(), [&](std::size_t j) {
                   const GameTree& other = *work[j];
                   return other.nodes.size() > prefix && first->nodes[prefix]->IsSameMove(*other.nodes[prefix]);
               }))
            ++prefix;

        GameTree* target = this;
        // When every child is in the group, no new level is made and the shared moves are appended
        // to this tree.
        if (others.size() + 1 < count) {
            auto group = std::make_unique<GameTree>();
            group->parent = this;
            target = group.get();
            children.push_back(std::move(group));
        }
        first->parent = target;
        target->children.push_back(std::move(work[i]));
        state[i] = kPlaced;

        for (std::size_t j : others) {
            GameTree& other = *work[j];
            // The others' shared nodes are merged into first's nodes and then dropped.
            for (std::size_t k = 0; k < prefix; ++k)
                first->nodes[k]->MergeProperties(*other.nodes[k]);
            other.nodes.erase(other.nodes.begin(), other.nodes.begin() + static_cast<std::ptrdiff_t>(prefix));
            state[j] = kPlaced;
            // A member with nothing after the prefix is dropped if it has no children; if it has
            // children, it gets an empty node so the variation still holds one.
            if (other.nodes.empty()) {
                if (other.children.empty()) {
                    work[j].reset();
                    continue;
                }
                other.InsertNode(std::make_unique<Node>(&other));
            }
            other.parent = target;
            target->children.push_back(std::move(work[j]));
        }

        // The prefix nodes change owner instead of being copied; the erase below removes the
        // emptied slots.
        for (std::size_t k = 0; k < prefix; ++k)
            target->InsertNode(std::move(first->nodes[k]));
        first->nodes.erase(first->nodes.begin(), first->nodes.begin() + static_cast<std::ptrdiff_t>(prefix));
        if (first->nodes.empty()) {
            if (first->children.empty()) {
                auto& list = target->children;
                // first was pushed into target's children above, so find_if finds it.
                list.erase(std::find_if(list.begin(), list.end(), [first](const auto& c) { return c.get() == first; }));
            } else {
                first->InsertNode(std::make_unique<Node>(first));
            }
        }
    }
}

// Walks every variation depth first on an explicit stack; each value transforms itself against the
// board size.
void GameTree::TransformPoints(int columns, int rows, int quarterTurns, bool flipH, bool flipV)
{
    // SZ is no point on the board: it follows the turn instead, so the stones stay on the board.
    const bool swapAxes = quarterTurns == 1 || quarterTurns == 3;
    std::vector<GameTree*> stack{this};
    while (!stack.empty()) {
        GameTree* tree = stack.back();
        stack.pop_back();
        for (const auto& node : tree->nodes)
            for (const auto& property : *node) {
                if (!property->value)
                    continue;
                if (property->row == PROP_SZ) {
                    // Only an odd number of quarter turns swaps columns and rows; flips leave the
                    // size alone.
                    if (auto* size = dynamic_cast<PointValue*>(property->value.get()); size && swapAxes)
                        std::swap(size->x, size->y);
                    continue;
                }
                property->value->Transform(columns, rows, quarterTurns, flipH, flipV);
            }
        // Pushing in reverse order pops the children in order.
        for (std::size_t c = tree->children.size(); c > 0; --c)
            stack.push_back(tree->children[c - 1].get());
    }
}

// Sets MN to 1 on nodes whose move count is a positive multiple of the interval, counting from
// first. When all is false, only the first child of each tree is numbered.
void GameTree::AutoSetMoveNumbers(int first, int interval, bool all)
{
    if (interval <= 0)
        return;
    std::vector<std::pair<GameTree*, int>> stack{{this, first}};
    while (!stack.empty()) {
        auto [tree, next] = stack.back();
        stack.pop_back();
        // The counter starts one below first. With first 1 and interval 10, the tenth move gives
        // 10 and is marked. A node without a move keeps the count before it, so it is marked too
        // when that count is a multiple.
        int counter = next - 1;
        for (const auto& node : tree->nodes) {
            if (node->FindMove()) {
                ++counter;
                ++next;
            }
            if (counter > 0 && counter % interval == 0) {
                // The old MN is removed first, so the node ends up with exactly one.
                node->RemoveProperty(PROP_MN);
                node->AddNumberProperty(PROP_MN, 1);
            }
        }
        // Children continue from next, the number after this sequence's last move.
        const std::size_t numbered = all ? tree->children.size() : std::min<std::size_t>(1, tree->children.size());
        for (std::size_t c = numbered; c > 0; --c)
            stack.push_back({tree->children[c - 1].get(), next});
    }
}
