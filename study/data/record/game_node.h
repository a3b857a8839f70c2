#pragma once
// One position of a Helper game record: the move played into it, set-up stones, annotations, and
// the rebuilt position with its captures. Nodes name their parent and children by id.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "study/data/base/board_model.h"
#include "study/data/record/chunk_directory.h"

// Stored as 6 bytes: type (16-bit), point (32-bit).
struct BoardMark {
    bool operator==(const BoardMark&) const = default;

    std::int16_t type = 0; // 0 circle, 1 cross, 2 square, 3 triangle, 4 dead stone
    std::int32_t point = -1;
};

// Stored as 13 bytes: point, colour (COLORREF), 5 text bytes (up to 4 characters and a zero).
struct BoardLabel {
    bool operator==(const BoardLabel&) const = default;

    std::int32_t point = -1;
    std::uint32_t colour = 0;
    char text[5] = {};
};

// Stored as 20 bytes: the two corner points, colour (COLORREF), pen width, pen style.
struct BoardFrame {
    bool operator==(const BoardFrame&) const = default;

    std::int32_t from = -1;
    std::int32_t to = -1;
    std::uint32_t colour = 0;
    std::int32_t penWidth = 1;
    std::int32_t penStyle = 0;
};

struct CCommentEntry {
    bool operator==(const CCommentEntry&) const = default;

    std::string Commentator;
    std::string Text;
};

class CGameNode : public CChunkObject {
public:
    // Chunk tags 0..14 of a stored node.
    static constexpr int kChunkCount = 15;
    static constexpr std::size_t kMarkSize = 6;
    static constexpr std::size_t kLabelSize = 13;
    static constexpr std::size_t kFrameSize = 20;

    CGameNode() = default;
    CGameNode(const CGameNode&) = default;
    CGameNode& operator=(const CGameNode&) = default;
    CGameNode(CGameNode&&) = default;
    CGameNode& operator=(CGameNode&&) = default;

    void Clear();
    void Assign(const CGameNode& other);
    bool IsPlainMove() const;
    bool HasSetupStones() const { return !AddBlack.empty() || !AddWhite.empty(); }
    bool GetComment(std::string& text) const;
    // The position after this node, from the parent's position (or an empty board of `size`).
    void ComputePosition(const CBoardSize& size, const CGameNode* parent);

    bool ContainsChild(int id) const { return std::find(Children.begin(), Children.end(), id) != Children.end(); }
    void AppendChild(int id) { Children.push_back(id); }
    void RemoveChild(int id);

    // GetSize without building a directory: the bytes the node's image takes.
    std::int64_t ImageBytes() const;

    bool BuildDirectory(CChunkDirectory& directory) const override;
    bool ReadChunk(CMemReader& reader, const ChunkEntry& entry) override;
    bool ReadChunk(std::FILE* file, const ChunkEntry& entry) override;
    bool WriteChunk(CMemWriter& writer, const ChunkEntry& entry) const override;
    bool WriteChunk(std::FILE* file, const ChunkEntry& entry) const override;

    // Stored fields.
    std::int32_t Id = -1;
    std::int32_t ParentId = -1;
    std::vector<int> Children; // the first one continues the main line
    std::string NodeName;
    std::int32_t FreshBoard = 0;
    CMove Move;
    std::int32_t Judgement = 0;
    double Assessment = 0.5;
    std::vector<int> AddBlack;
    std::vector<int> AddWhite;
    std::vector<int> AddEmpty;
    std::vector<BoardMark> Marks;
    std::vector<BoardLabel> Labels;
    std::vector<BoardFrame> Frames;
    std::vector<CCommentEntry> Comments;
    std::int32_t RegionFlag = 0;
    std::vector<int> Region;
    int NextSide = 0; // 1 black, 2 white, 0 not decided; stored as one byte

    // Rebuilt, never stored.
    std::vector<int> Captured;
    CBoard Position;
    int BlackLost = 0;
    int WhiteLost = 0;

private:
    bool ReadTagged(CBinReader& reader, std::int32_t tag);
    bool WriteTagged(CBinWriter& writer, std::int32_t tag) const;
};

// Labels whose text begins with an ASCII capital letter.
int CountCapitalLabels(const std::vector<BoardLabel>& labels);
// Removes every label at the point; true when one was removed.
bool RemoveLabelsAt(std::vector<BoardLabel>& labels, int point);

template <typename Array, typename T>
int IndexOfPtr(const Array& array, const T* pointer)
{
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (&*array[i] == pointer)
            return static_cast<int>(i);
    }
    return -1;
}

template <typename T>
void FreeObjectPtrArray(std::vector<std::unique_ptr<T>>& array)
{
    array.clear();
}

template <typename T>
void FreeObjectPtrArray(std::vector<T*>& array)
{
    for (T* object : array)
        delete object;
    array.clear();
}
