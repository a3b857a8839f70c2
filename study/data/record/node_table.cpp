#include "study/data/record/node_table.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace {

constexpr std::size_t kMapBuckets = 500;

} // namespace

CNodeTable::CNodeTable()
{
    idMap.reserve(kMapBuckets);
}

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
    idMap.clear();
    nodes.clear(); // nodes own no nodes: destruction is flat whatever the depth
    maxId = -1;
    bytesRead = 0;
}

void CNodeTable::Assign(const CNodeTable& other)
{
    if (this == &other)
        return;
    Clear();
    nodes.reserve(other.nodes.size());
    for (const auto& node : other.nodes) {
        auto copy = std::make_unique<CGameNode>(*node);
        CGameNode* raw = copy.get();
        nodes.push_back(std::move(copy));
        // The copy keeps the other table's choice among duplicate ids.
        auto it = other.idMap.find(node->Id);
        if (it != other.idMap.end() && it->second == node.get())
            idMap[raw->Id] = raw;
        maxId = std::max(maxId, static_cast<int>(raw->Id));
    }
}

int CNodeTable::MaxId() const
{
    return maxId;
}

void CNodeTable::RecomputeMaxId()
{
    maxId = -1;
    for (const auto& node : nodes)
        maxId = std::max(maxId, static_cast<int>(node->Id));
}

int CNodeTable::IndexOf(int id) const
{
    const CGameNode* node = Find(id);
    if (!node)
        return -1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].get() == node)
            return static_cast<int>(i);
    }
    return -1;
}

CGameNode* CNodeTable::Find(int id) const
{
    if (id < 0)
        return nullptr;
    auto it = idMap.find(id);
    return it == idMap.end() ? nullptr : it->second;
}

CGameNode* CNodeTable::Insert(std::unique_ptr<CGameNode> node)
{
    if (!node)
        return nullptr;
    CGameNode* raw = node.get();
    nodes.push_back(std::move(node));
    idMap[raw->Id] = raw;
    maxId = std::max(maxId, static_cast<int>(raw->Id));
    return raw;
}

bool CNodeTable::Add(std::unique_ptr<CGameNode>& node)
{
    if (!node)
        return false;
    if (node->Id < 0)
        node->Id = MaxId() + 1;
    if (idMap.find(node->Id) != idMap.end())
        return false;
    const int id = node->Id;
    CGameNode* raw = Insert(std::move(node));
    CGameNode* parent = Find(raw->ParentId);
    if (parent && parent != raw && !parent->ContainsChild(id))
        parent->AppendChild(id);
    return true;
}

CGameNode* CNodeTable::GetRoot() const
{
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

int CNodeTable::WalkFirstChildren(const CGameNode* start, std::vector<CGameNode*>& line) const
{
    std::unordered_set<const CGameNode*> seen{start};
    const CGameNode* node = start;
    while (!node->Children.empty()) {
        CGameNode* next = Find(node->Children.front());
        if (!next || !seen.insert(next).second)
            break;
        line.push_back(next);
        node = next;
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
    return WalkFirstChildren(root, line);
}

int CNodeTable::GetMainLineBelow(const CGameNode* node, std::vector<CGameNode*>& line) const
{
    line.clear();
    if (!node)
        return 0;
    return WalkFirstChildren(node, line);
}

int CNodeTable::GetAncestors(const CGameNode* node, std::vector<CGameNode*>& ancestors) const
{
    ancestors.clear();
    if (!node)
        return 0;
    std::unordered_set<const CGameNode*> seen{node};
    for (CGameNode* parent = Find(node->ParentId); parent && seen.insert(parent).second;
         parent = Find(parent->ParentId))
        ancestors.push_back(parent);
    return static_cast<int>(ancestors.size());
}

int CNodeTable::CountMainLineMoves() const
{
    std::vector<CGameNode*> line;
    GetMainLine(line);
    return static_cast<int>(
        std::count_if(line.begin(), line.end(), [](const CGameNode* n) { return n->Move.IsValid(); }));
}

void CNodeTable::RemoveNode(int id)
{
    CGameNode* node = Find(id);
    if (!node)
        return;
    const int parentId = node->ParentId;
    CGameNode* parent = Find(parentId);
    if (parent == node)
        parent = nullptr;
    if (parent)
        parent->RemoveChild(id);
    const std::vector<int> children = node->Children;

    idMap.erase(id);
    std::erase_if(nodes, [node](const auto& n) { return n.get() == node; });
    RecomputeMaxId();

    for (int childId : children) {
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
    CGameNode* top = Find(id);
    if (!top)
        return;
    CGameNode* parent = Find(top->ParentId);

    // Every node reachable through child ids goes, each once.
    std::unordered_set<const CGameNode*> doomed{top};
    std::vector<const CGameNode*> pending{top};
    while (!pending.empty()) {
        const CGameNode* node = pending.back();
        pending.pop_back();
        for (int childId : node->Children) {
            CGameNode* child = Find(childId);
            if (child && doomed.insert(child).second)
                pending.push_back(child);
        }
    }
    if (parent && !doomed.contains(parent))
        parent->RemoveChild(id);

    for (const CGameNode* node : doomed) {
        auto it = idMap.find(node->Id);
        if (it != idMap.end() && it->second == node)
            idMap.erase(it);
    }
    std::erase_if(nodes, [&doomed](const auto& n) { return doomed.contains(n.get()); });
    RecomputeMaxId();
}

void CNodeTable::RebuildPositions(const CBoardSize& size)
{
    std::unordered_set<const CGameNode*> done;
    done.reserve(nodes.size());
    std::vector<CGameNode*> pending;
    std::vector<CGameNode*> roots;
    GetRoots(roots);
    for (CGameNode* root : roots) {
        pending.push_back(root);
        // Depth first, children in order: the same order as visiting each subtree in turn.
        while (!pending.empty()) {
            CGameNode* node = pending.back();
            pending.pop_back();
            if (!done.insert(node).second)
                continue;
            node->ComputePosition(size, Find(node->ParentId));
            const bool decideSide = node->NextSide != 1 && node->NextSide != 2;
            if (decideSide)
                node->NextSide = 1;
            bool sideTaken = false;
            const std::size_t firstPending = pending.size();
            for (int childId : node->Children) {
                CGameNode* child = Find(childId);
                if (!child)
                    continue;
                if (decideSide && !sideTaken && child->Move.IsValid()) {
                    node->NextSide = child->Move.colour;
                    sideTaken = true;
                }
                if (!done.contains(child))
                    pending.push_back(child);
            }
            std::reverse(pending.begin() + static_cast<std::ptrdiff_t>(firstPending), pending.end());
        }
    }
}

int CNodeTable::FindByPosition(const CBoard& board, std::vector<CGameNode*>& found) const
{
    found.clear();
    for (const auto& node : nodes) {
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
        if (node->Position.ExtractMasked(mask, masked) && masked.Equals(board))
            found.push_back(node.get());
    }
    return static_cast<int>(found.size());
}

bool CNodeTable::HasChildCycle() const
{
    enum : std::uint8_t { kOpen = 1, kClosed = 2 };
    std::unordered_map<const CGameNode*, std::uint8_t> state;
    state.reserve(nodes.size());
    struct Frame {
        const CGameNode* node;
        std::size_t next;
    };
    std::vector<Frame> stack;
    for (const auto& start : nodes) {
        if (state.contains(start.get()))
            continue;
        state[start.get()] = kOpen;
        stack.push_back({start.get(), 0});
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.node->Children.size()) {
                state[frame.node] = kClosed;
                stack.pop_back();
                continue;
            }
            const CGameNode* child = Find(frame.node->Children[frame.next++]);
            if (!child)
                continue;
            auto [it, fresh] = state.try_emplace(child, kOpen);
            if (fresh)
                stack.push_back({child, 0});
            else if (it->second == kOpen)
                return true;
        }
    }
    return false;
}

bool CNodeTable::BuildDirectory(CChunkDirectory& directory) const
{
    directory.Clear();
    directory.entries.reserve(idMap.size());
    // One chunk per mapped node, ascending by id (the tag). A duplicate id that lost its map
    // entry has no chunk of its own.
    for (const auto& node : nodes) {
        auto it = idMap.find(node->Id);
        if (it == idMap.end() || it->second != node.get())
            continue;
        const int size = node->GetSize();
        if (size <= 0)
            return false;
        directory.Append({node->Id, 0, size});
    }
    std::sort(directory.entries.begin(), directory.entries.end(),
              [](const ChunkEntry& a, const ChunkEntry& b) { return a.tag < b.tag; });
    return true;
}

template <typename Reader>
bool CNodeTable::ReadNode(Reader& reader, const ChunkEntry& entry)
{
    auto node = std::make_unique<CGameNode>();
    if (!ReadNested(*node, reader, entry.offset))
        return false;
    const std::int64_t imageSize = StreamSize(reader);
    bytesRead += node->GetSize();
    if (imageSize >= 0 && bytesRead > imageSize)
        return false;
    Insert(std::move(node)); // the id is the node's own, not the entry's tag
    return true;
}

template <typename Writer>
bool CNodeTable::WriteNode(Writer& writer, const ChunkEntry& entry) const
{
    auto it = idMap.find(entry.tag);
    if (it == idMap.end())
        return false;
    return WriteNested(*it->second, writer, entry.offset, entry.length);
}

bool CNodeTable::ReadChunk(CMemReader& reader, const ChunkEntry& entry)
{
    return ReadNode(reader, entry);
}

bool CNodeTable::ReadChunk(std::FILE* file, const ChunkEntry& entry)
{
    CChunkFileReader reader(file);
    return ReadNode(reader, entry);
}

bool CNodeTable::WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const
{
    return WriteNode(writer, entry);
}

bool CNodeTable::WriteChunk(std::FILE* file, const ChunkEntry& entry) const
{
    CChunkFileWriter writer(file);
    return WriteNode(writer, entry);
}
