#pragma once
// The nodes of a game record, owned in insertion order and found by id. Every walk is iterative
// and visits a node at most once, so a damaged table can neither loop nor exhaust the stack.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "study/data/record/game_node.h"

class CNodeTable : public CChunkObject {
public:
    CNodeTable();
    CNodeTable(const CNodeTable& other);
    CNodeTable& operator=(const CNodeTable& other);
    ~CNodeTable() override = default;

    void Clear();
    void Assign(const CNodeTable& other);

    int Count() const { return static_cast<int>(nodes.size()); }
    CGameNode* At(int index) const { return nodes[static_cast<std::size_t>(index)].get(); }
    const std::vector<std::unique_ptr<CGameNode>>& Nodes() const { return nodes; }

    int MaxId() const;
    int IndexOf(int id) const;
    CGameNode* Find(int id) const;
    // Appends and maps; a node whose id is already mapped takes the map entry over.
    CGameNode* Insert(std::unique_ptr<CGameNode> node);
    // A negative id becomes MaxId() + 1. A duplicate id is refused and the caller keeps the node;
    // otherwise the table takes it and the parent (when present) lists it as a child.
    bool Add(std::unique_ptr<CGameNode>& node);

    CGameNode* GetRoot() const;
    int GetRoots(std::vector<CGameNode*>& roots) const;
    int GetMainLine(std::vector<CGameNode*>& line) const;
    int GetMainLineBelow(const CGameNode* node, std::vector<CGameNode*>& line) const;
    int GetAncestors(const CGameNode* node, std::vector<CGameNode*>& ancestors) const;
    int CountMainLineMoves() const;

    void RemoveNode(int id);
    void RemoveSubtree(int id);
    void RebuildPositions(const CBoardSize& size);

    int FindByPosition(const CBoard& board, std::vector<CGameNode*>& found) const;
    int FindByMaskedPosition(const CBoard& board, const CBoard& mask, std::vector<CGameNode*>& found) const;

    // Whether following child ids from some node leads back to it.
    bool HasChildCycle() const;

    bool BuildDirectory(CChunkDirectory& directory) const override;
    bool ReadChunk(CMemReader& reader, const ChunkEntry& entry) override;
    bool ReadChunk(std::FILE* file, const ChunkEntry& entry) override;
    bool WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const override;
    bool WriteChunk(std::FILE* file, const ChunkEntry& entry) const override;

private:
    // The array index of the node that owns each id: an array for the ids up to about twice the
    // node count (every record numbers its nodes so), a hash map for the others.
    class IdIndex {
    public:
        int Get(int id) const;
        void Set(int id, int index, std::size_t nodeCount);
        void Erase(int id);
        void Clear();
        // Moves every index through `moved` (old index -> new index, -1 gone).
        void Renumber(const std::vector<int>& moved);

    private:
        std::vector<std::int32_t> dense; // -1: no node
        std::unordered_map<int, std::int32_t> sparse;
    };

    // Find's index: -1 for a negative or unknown id.
    int FindIndex(int id) const { return id < 0 ? -1 : idIndex.Get(id); }
    int IndexOfNode(const CGameNode* node) const;
    int WalkFirstChildren(const CGameNode* start, std::vector<CGameNode*>& line) const;
    void RecomputeMaxId();
    template <typename Reader>
    bool ReadNode(Reader& reader, const ChunkEntry& entry);
    template <typename Writer>
    bool WriteNode(Writer& writer, const ChunkEntry& entry) const;

    std::vector<std::unique_ptr<CGameNode>> nodes; // insertion order
    IdIndex idIndex;
    int maxId = -1;
    // Stored bytes of the nodes read since the last Clear. Honest images hold every node in bytes
    // of its own, so this never exceeds the image; a damaged table that reuses chunks is cut off.
    std::int64_t bytesRead = 0;
};
