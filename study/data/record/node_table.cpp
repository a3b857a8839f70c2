/*
 * Owns the nodes of a game tree in a vector kept in insertion order, with an id index that maps
 * each id to the vector position of the node that owns it. Insert and Add append and map.
 * RemoveNode and RemoveSubtree compact the vector, pass an old-to-new position table to
 * IdIndex::Renumber and rescan for the largest id, so index and vector stay in step. The walks and
 * RebuildPositions resolve child and parent ids through FindIndex and mark visited positions.
 * Chunk I/O lists one directory entry per indexed node, and reads add each node's image size to
 * bytesRead, which only Clear resets.
 */
#include "study/data/record/node_table.h"

#include <algorithm>
#include <cstdint>

namespace {

// Ids up to twice the node count and this many more are held in the array.
constexpr std::size_t kDenseSlack = 1024;

} // namespace

// ---- id index ----

int CNodeTable::IdIndex::Get(int id) const
{
    // The array answers ids from 0 to dense.size() - 1, with -1 marking a free slot; every other
    // id, negative ones included, is looked up in the map.
    if (id >= 0 && static_cast<std::size_t>(id) < dense.size())
        return dense[static_cast<std::size_t>(id)];
    if (sparse.empty())
        return -1;
    const auto it = sparse.find(id);
    return it == sparse.end() ? -1 : it->second;
}

void CNodeTable::IdIndex::Set(int id, int index, std::size_t nodeCount)
{
    const auto at = static_cast<std::size_t>(id);
    // The array grows only for an id at or past its end and no larger than 2 * nodeCount +
    // kDenseSlack; a larger id waits in the map until the array reaches it.
    if (id >= 0 && at >= dense.size() && at <= 2 * nodeCount + kDenseSlack) {
        // Growth at least doubles but stops at the bound. With the first node (nodeCount 1, empty
        // array) id 0 gives max(1, min(0, 1027)) = 1; the second node, id 1, gives max(2, min(2,
        // 1029)) = 2. Id 1100 as the third node exceeds 2*3+1024 = 1030 and goes to the map.
        dense.resize(std::max(at + 1, std::min(2 * dense.size(), 2 * nodeCount + kDenseSlack + 1)), -1);
        // Ids the array now covers leave the map, so each id lives in one place.
        for (auto it = sparse.begin(); it != sparse.end();) {
            // When later growth covers an id such as 1100, this loop moves it from the map into
            // the array.
            if (it->first >= 0 && static_cast<std::size_t>(it->first) < dense.size()) {
                dense[static_cast<std::size_t>(it->first)] = it->second;
                it = sparse.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Negative ids and ids still past the array land in the map.
    if (id >= 0 && at < dense.size())
        dense[at] = index;
    else
        sparse[id] = index;
}

// An array slot goes back to -1; the array never shrinks here.
void CNodeTable::IdIndex::Erase(int id)
{
    if (id >= 0 && static_cast<std::size_t>(id) < dense.size())
        dense[static_cast<std::size_t>(id)] = -1;
    else
        sparse.erase(id);
}

void CNodeTable::IdIndex::Clear()
{
    dense.clear();
    sparse.clear();
}

// moved needs an entry for every old position. An id whose node is gone gets -1, which stays as a
// free slot in the array but is erased from the map.
void CNodeTable::IdIndex::Renumber(const std::vector<int>& moved)
{
    for (auto& index : dense)
        if (index >= 0)
            index = moved[static_cast<std::size_t>(index)];
    for (auto it = sparse.begin(); it != sparse.end();) {
        it->second = moved[static_cast<std::size_t>(it->second)];
        it = it->second < 0 ? sparse.erase(it) : std::next(it);
    }
}

// ---- table ----

CNodeTable::CNodeTable() = default;

CNodeTable::CNodeTable(const CNodeTable& other) : CNodeTable()
{
    Assign(other);
}

CNodeTable& CNodeTable::operator=(const CNodeTable& other)
{
    Assign(other);
    return *this;
}

void CNodeTable::Clear()
{
    idIndex.Clear();
    nodes.clear(); // nodes own no nodes: destruction is flat whatever the depth
    maxId = -1;
    // bytesRead restarts at zero, so the next run of chunk reads is measured from scratch.
    bytesRead = 0;
}

void CNodeTable::Assign(const CNodeTable& other)
{
    // Without this check Clear would empty the source before anything was copied.
    if (this == &other)
        return;
    Clear();
    nodes.reserve(other.nodes.size());
    for (const auto& node : other.nodes) {
        // Each node is copied through CGameNode's copy constructor, so the two tables share no
        // nodes, and maxId is rebuilt while copying.
        nodes.push_back(std::make_unique<CGameNode>(*node));
        maxId = std::max(maxId, static_cast<int>(node->Id));
    }
    // Same order, same indexes: the copy keeps the other table's choice among duplicate ids.
    idIndex = other.idIndex;
}

int CNodeTable::MaxId() const
{
    return maxId;
}

// Needed after removals, since the removed node may have held the largest id. An empty table gives
// -1, and negative ids never raise it above -1.
void CNodeTable::RecomputeMaxId()
{
    maxId = -1;
    for (const auto& node : nodes)
        maxId = std::max(maxId, static_cast<int>(node->Id));
}

int CNodeTable::IndexOf(int id) const
{
    return FindIndex(id);
}

CGameNode* CNodeTable::Find(int id) const
{
    const int index = FindIndex(id);
    return index < 0 ? nullptr : nodes[static_cast<std::size_t>(index)].get();
}

int CNodeTable::IndexOfNode(const CGameNode* node) const
{
    // Fast path: the index entry for the node's id points at this very node. The node must not be
    // null.
    const int index = idIndex.Get(node->Id);
    if (index >= 0 && nodes[static_cast<std::size_t>(index)].get() == node)
        return index;
    for (std::size_t i = 0; i < nodes.size(); ++i) // a duplicate id that lost its index entry
        if (nodes[i].get() == node)
            return static_cast<int>(i);
    return -1;
}

// A null node changes nothing. The node is pushed before mapping, so its position is size - 1 and
// Set sees the new count. A repeated id overwrites the map entry while the earlier node stays in
// the vector.
CGameNode* CNodeTable::Insert(std::unique_ptr<CGameNode> node)
{
    if (!node)
        return nullptr;
    CGameNode* raw = node.get();
    nodes.push_back(std::move(node));
    idIndex.Set(raw->Id, static_cast<int>(nodes.size()) - 1, nodes.size());
    maxId = std::max(maxId, static_cast<int>(raw->Id));
    return raw;
}

bool CNodeTable::Add(std::unique_ptr<CGameNode>& node)
{
    if (!node)
        return false;
    // On an empty table MaxId() is -1, so the first such node gets id 0 and the next 1.
    if (node->Id < 0)
        node->Id = MaxId() + 1;
    // Both refusals return before the move, so the caller's pointer still holds the node.
    if (idIndex.Get(node->Id) >= 0)
        return false;
    const int id = node->Id;
    CGameNode* raw = Insert(std::move(node));
    // A negative or unknown ParentId finds nothing. A node that is its own parent, or is already
    // among the parent's children, adds no child entry.
    CGameNode* parent = Find(raw->ParentId);
    if (parent && parent != raw && !parent->ContainsChild(id))
        parent->AppendChild(id);
    return true;
}

CGameNode* CNodeTable::GetRoot() const
{
    // The first node in insertion order whose ParentId is negative, or nullptr if there is none.
    for (const auto& node : nodes) {
        if (node->ParentId < 0)
            return node.get();
    }
    return nullptr;
}

int CNodeTable::GetRoots(std::vector<CGameNode*>& roots) const
{
    roots.clear();
    for (const auto& node : nodes) {
        if (node->ParentId < 0)
            roots.push_back(node.get());
    }
    return static_cast<int>(roots.size());
}

// Appends to line without clearing it and returns the whole length, so a root pushed by
// GetMainLine is counted; start must not be null.
int CNodeTable::WalkFirstChildren(const CGameNode* start, std::vector<CGameNode*>& line) const
{
    // seen is indexed by vector position; marking start stops a child chain that leads back to it,
    // and a start not in the table stays unmarked.
    std::vector<std::uint8_t> seen(nodes.size(), 0);
    const int startIndex = IndexOfNode(start);
    if (startIndex >= 0)
        seen[static_cast<std::size_t>(startIndex)] = 1;
    const CGameNode* node = start;
    // The walk ends at a node with no children, a first child id that finds nothing, or a node
    // already visited.
    while (!node->Children.empty()) {
        const int next = FindIndex(node->Children.front());
        if (next < 0 || seen[static_cast<std::size_t>(next)])
            break;
        seen[static_cast<std::size_t>(next)] = 1;
        node = nodes[static_cast<std::size_t>(next)].get();
        line.push_back(const_cast<CGameNode*>(node));
    }
    return static_cast<int>(line.size());
}

int CNodeTable::GetMainLine(std::vector<CGameNode*>& line) const
{
    line.clear();
    CGameNode* root = GetRoot();
    if (!root)
        return 0;
    line.push_back(root);
    // Root, then the chain of first children: 0, 1, 2, 4 for SmallTree.
    return WalkFirstChildren(root, line);
}

int CNodeTable::GetMainLineBelow(const CGameNode* node, std::vector<CGameNode*>& line) const
{
    line.clear();
    if (!node)
        return 0;
    // The node itself is left out: below node 1 of SmallTree the line is 2, 4.
    return WalkFirstChildren(node, line);
}

int CNodeTable::GetAncestors(const CGameNode* node, std::vector<CGameNode*>& ancestors) const
{
    ancestors.clear();
    if (!node)
        return 0;
    std::vector<std::uint8_t> seen(nodes.size(), 0);
    const int nodeIndex = IndexOfNode(node);
    if (nodeIndex >= 0)
        seen[static_cast<std::size_t>(nodeIndex)] = 1;
    // Nearest ancestor first: for node 5 of SmallTree, 2, 1, 0. A parent id that is negative,
    // unknown or already seen ends the climb.
    for (int parent = FindIndex(node->ParentId); parent >= 0 && !seen[static_cast<std::size_t>(parent)];) {
        seen[static_cast<std::size_t>(parent)] = 1;
        CGameNode* found = nodes[static_cast<std::size_t>(parent)].get();
        ancestors.push_back(found);
        parent = FindIndex(found->ParentId);
    }
    return static_cast<int>(ancestors.size());
}

int CNodeTable::CountMainLineMoves() const
{
    std::vector<CGameNode*> line;
    GetMainLine(line);
    // The root counts too if it carries a valid move.
    return static_cast<int>(
        std::count_if(line.begin(), line.end(), [](const CGameNode* n) { return n->Move.IsValid(); }));
}

// The removed node's children are appended to the end of its parent's child list and take over its
// ParentId, whatever that held. Removing 2 from SmallTree turns 1's children {2, 3} into {3, 4,
// 5}; removing a root, whose ParentId is -1, makes its children roots.
void CNodeTable::RemoveNode(int id)
{
    const int index = FindIndex(id);
    if (index < 0)
        return;
    CGameNode* node = nodes[static_cast<std::size_t>(index)].get();
    const int parentId = node->ParentId;
    CGameNode* parent = Find(parentId);
    // A node listed as its own parent is treated as having none.
    if (parent == node)
        parent = nullptr;
    if (parent)
        parent->RemoveChild(id);
    // Copied because the erase below destroys the node.
    const std::vector<int> children = node->Children;

    idIndex.Erase(id);
    // Positions after the removed one shift down by one: removing position 2 of six gives moved =
    // {0, 1, -1, 2, 3, 4}.
    std::vector<int> moved(nodes.size());
    for (std::size_t i = 0; i < moved.size(); ++i)
        moved[i] = static_cast<int>(i) < index ? static_cast<int>(i) : static_cast<int>(i) - 1;
    moved[static_cast<std::size_t>(index)] = -1;
    nodes.erase(nodes.begin() + index);
    idIndex.Renumber(moved);
    RecomputeMaxId();

    for (int childId : children) {
        // A child id that finds nothing now, including one naming the removed node, is skipped.
        CGameNode* child = Find(childId);
        if (!child)
            continue;
        if (parent)
            parent->AppendChild(childId);
        child->ParentId = parentId;
    }
}

void CNodeTable::RemoveSubtree(int id)
{
    const int topIndex = FindIndex(id);
    if (topIndex < 0)
        return;
    CGameNode* top = nodes[static_cast<std::size_t>(topIndex)].get();
    const int parentIndex = FindIndex(top->ParentId);

    // Every node reachable through child ids goes, each once.
    std::vector<std::uint8_t> doomed(nodes.size(), 0);
    doomed[static_cast<std::size_t>(topIndex)] = 1;
    // pending holds positions still to expand; flagging a node when it is pushed keeps it from
    // being queued twice through shared or looping child lists.
    std::vector<int> pending{topIndex};
    while (!pending.empty()) {
        const CGameNode* node = nodes[static_cast<std::size_t>(pending.back())].get();
        pending.pop_back();
        for (int childId : node->Children) {
            const int child = FindIndex(childId);
            if (child >= 0 && !doomed[static_cast<std::size_t>(child)]) {
                doomed[static_cast<std::size_t>(child)] = 1;
                pending.push_back(child);
            }
        }
    }
    // The parent drops its child entry only if it survives, since looping links can doom the
    // parent too.
    if (parentIndex >= 0 && !doomed[static_cast<std::size_t>(parentIndex)])
        nodes[static_cast<std::size_t>(parentIndex)]->RemoveChild(id);

    // Index entries of the doomed nodes go; entries of a surviving duplicate id stay.
    std::vector<int> moved(nodes.size(), -1);
    // Survivors are numbered in order. Removing 2 from SmallTree dooms positions 2, 4 and 5,
    // giving moved = {0, 1, -1, 2, -1, -1}, and the vector is compacted in place with order kept.
    int kept = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!doomed[i])
            moved[i] = kept++;
    std::size_t write = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (!doomed[i])
            nodes[write++] = std::move(nodes[i]);
    nodes.resize(write);
    idIndex.Renumber(moved);
    RecomputeMaxId();
}

void CNodeTable::RebuildPositions(const CBoardSize& size)
{
    std::vector<std::uint8_t> done(nodes.size(), 0);
    std::vector<int> pending;
    // Only nodes reachable from a root through child ids get a position, each computed once, and
    // in a well-formed tree after its parent.
    for (std::size_t r = 0; r < nodes.size(); ++r) {
        if (nodes[r]->ParentId >= 0)
            continue; // roots in array order
        pending.push_back(static_cast<int>(r));
        // Depth first, children in order: the same order as visiting each subtree in turn.
        while (!pending.empty()) {
            const auto index = static_cast<std::size_t>(pending.back());
            pending.pop_back();
            if (done[index])
                continue;
            done[index] = 1;
            CGameNode* node = nodes[index].get();
            // The parent is found by ParentId, not by which node listed this one as a child.
            node->ComputePosition(size, Find(node->ParentId));
            // A stored NextSide of 1 or 2 is kept; any other value becomes 1 and is then replaced
            // by the colour of the first child with a valid move. Root 0 with children {1, 2},
            // where only 2 holds White's move, gets 2.
            const bool decideSide = node->NextSide != 1 && node->NextSide != 2;
            if (decideSide)
                node->NextSide = 1;
            bool sideTaken = false;
            const std::size_t firstPending = pending.size();
            for (int childId : node->Children) {
                const int child = FindIndex(childId);
                if (child < 0)
                    continue;
                if (decideSide && !sideTaken && nodes[static_cast<std::size_t>(child)]->Move.IsValid()) {
                    node->NextSide = nodes[static_cast<std::size_t>(child)]->Move.colour;
                    sideTaken = true;
                }
                if (!done[static_cast<std::size_t>(child)])
                    pending.push_back(child);
            }
            // This node's children were pushed in list order; reversing just that segment puts the
            // first child on top, so children {1, 2} pop as 1, then 2.
            std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstPending), pending.end());
        }
    }
}

int CNodeTable::FindByPosition(const CBoard& board, std::vector<CGameNode*>& found) const
{
    found.clear();
    for (const auto& node : nodes) {
        // Compares stored positions only; nothing is recomputed, so results follow the last
        // RebuildPositions.
        if (node->Position.Equals(board))
            found.push_back(node.get());
    }
    return static_cast<int>(found.size());
}

int CNodeTable::FindByMaskedPosition(const CBoard& board, const CBoard& mask, std::vector<CGameNode*>& found) const
{
    found.clear();
    CBoard masked;
    for (const auto& node : nodes) {
        // A false return from ExtractMasked skips the node; masked is reused for every node.
        if (node->Position.ExtractMasked(mask, masked) && masked.Equals(board))
            found.push_back(node.get());
    }
    return static_cast<int>(found.size());
}

bool CNodeTable::HasChildCycle() const
{
    // Iterative depth-first search over child ids. Reaching a child that is still open means it
    // lies on the current path, which closes a cycle; reaching a closed node, such as a child
    // shared by two parents, does not. Frame.next is the next position to try in the node's child
    // list; unknown child ids are skipped and parent ids play no part.
    enum : std::uint8_t { kNew = 0, kOpen = 1, kClosed = 2 };
    std::vector<std::uint8_t> state(nodes.size(), kNew);
    struct Frame {
        int index;
        std::size_t next;
    };
    std::vector<Frame> stack;
    for (std::size_t start = 0; start < nodes.size(); ++start) {
        if (state[start] != kNew)
            continue;
        state[start] = kOpen;
        stack.push_back({static_cast<int>(start), 0});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            const CGameNode* node = nodes[static_cast<std::size_t>(frame.index)].get();
            // Every child tried: the node closes and leaves the stack.
            if (frame.next == node->Children.size()) {
                state[static_cast<std::size_t>(frame.index)] = kClosed;
                stack.pop_back();
                continue;
            }
            const int child = FindIndex(node->Children[frame.next++]);
            if (child < 0)
                continue;
            if (state[static_cast<std::size_t>(child)] == kNew) {
                state[static_cast<std::size_t>(child)] = kOpen;
                stack.push_back({child, 0});
            } else if (state[static_cast<std::size_t>(child)] == kOpen) {
                return true;
            }
        }
    }
    return false;
}

bool CNodeTable::BuildDirectory(CChunkDirectory& directory) const
{
    directory.Clear();
    directory.entries.reserve(nodes.size());
    // One chunk per indexed node, ascending by id (the tag). A duplicate id that lost its index
    // entry has no chunk of its own.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const CGameNode& node = *nodes[i];
        if (idIndex.Get(node.Id) != static_cast<int>(i))
            continue;
        const std::int64_t size = node.ImageBytes();
        // An image size of zero or less, or one too large for the entry's 32-bit length, fails the
        // whole directory.
        if (size <= 0 || size > INT32_MAX)
            return false;
        directory.Append({node.Id, 0, static_cast<std::int32_t>(size)});
    }
    // Sorting by tag puts negative ids first, so id -7 leads.
    std::sort(directory.entries.begin(), directory.entries.end(),
              [](const ChunkEntry& a, const ChunkEntry& b) { return a.tag < b.tag; });
    return true;
}

template <typename Reader>
bool CNodeTable::ReadNode(Reader& reader, const ChunkEntry& entry)
{
    // The node is read into a fresh object and added only if the checks below pass; on failure it
    // is discarded.
    auto node = std::make_unique<CGameNode>();
    if (!ReadNested(*node, reader, entry.offset))
        return false;
    // A negative stream size means the size is unknown, and the bound is skipped.
    const std::int64_t imageSize = StreamSize(reader);
    bytesRead += node->ImageBytes();
    if (imageSize >= 0 && bytesRead > imageSize)
        return false;
    Insert(std::move(node)); // the id is the node's own, not the entry's tag
    return true;
}

template <typename Writer>
bool CNodeTable::WriteNode(Writer& writer, const ChunkEntry& entry) const
{
    // A tag with no indexed node fails the write.
    const int index = idIndex.Get(entry.tag); // a stored id may be negative
    if (index < 0)
        return false;
    return WriteNested(*nodes[static_cast<std::size_t>(index)], writer, entry.offset, entry.length);
}

bool CNodeTable::ReadChunk(CMemReader& reader, const ChunkEntry& entry)
{
    return ReadNode(reader, entry);
}

// The file is wrapped in a chunk reader so the same ReadNode template serves both sources.
bool CNodeTable::ReadChunk(std::FILE* file, const ChunkEntry& entry)
{
    CChunkFileReader reader(file);
    return ReadNode(reader, entry);
}

bool CNodeTable::WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const
{
    return WriteNode(writer, entry);
}

// The file is wrapped in a chunk writer so the same WriteNode template serves both targets.
bool CNodeTable::WriteChunk(std::FILE* file, const ChunkEntry& entry) const
{
    CChunkFileWriter writer(file);
    return WriteNode(writer, entry);
}
