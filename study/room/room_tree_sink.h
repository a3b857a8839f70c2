#pragma once
// What a room needs of the tree control that shows its record's variations: items with a text, two
// images and a node id, navigation for the depth-first search, and a caret. The tree pane's
// control sits behind it (study/room/ui/room_tree_ctrl.*); tests use a plain one in memory.
#include <cstdint>
#include <string>

// An item of the sink; kNoTreeItem is none, and as a parent the (hidden) top level.
using RoomTreeItem = std::uintptr_t;
inline constexpr RoomTreeItem kNoTreeItem = 0;

// Images of the tree pane's image list, as (normal, selected) pairs.
inline constexpr int kTreeImageBlackMove = 0;
inline constexpr int kTreeImageWhiteMove = 2;
inline constexpr int kTreeImageBranch = 4;
inline constexpr int kTreeImageOther = 6;

class IRoomTreeSink {
public:
    virtual ~IRoomTreeSink() = default;

    virtual void Enable(bool enable) = 0;
    // Around a rebuild: redrawing off and window updates locked, then back on.
    virtual void BeginRebuild() = 0;
    virtual void EndRebuild() = 0;
    virtual void DeleteAllItems() = 0;
    // Appended last under the parent (kNoTreeItem: the top level).
    virtual RoomTreeItem AppendItem(RoomTreeItem parent, const std::wstring& text, int image, int selectedImage,
                                    int nodeId) = 0;

    virtual RoomTreeItem GetFirstChild(RoomTreeItem parent) const = 0; // kNoTreeItem: the top level
    virtual RoomTreeItem GetNextSibling(RoomTreeItem item) const = 0;
    virtual int GetItemNodeId(RoomTreeItem item) const = 0;
    virtual std::wstring GetItemText(RoomTreeItem item) const = 0;

    virtual RoomTreeItem GetCaretItem() const = 0;
    // Selects the item as the caret and scrolls it into view.
    virtual void SelectItem(RoomTreeItem item) = 0;
    virtual void EnsureVisible(RoomTreeItem item) = 0;
};
