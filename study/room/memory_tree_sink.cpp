/*
 * Stores every appended item in one vector, and an item's handle is its 1-based position in that
 * vector. Each parent's children list, or the top-level list, holds handles in the order they were
 * added. `places` records each item's index among its siblings, so GetNextSibling is a direct
 * lookup. Nothing is removed except by DeleteAllItems, so handles stay valid until it is called.
 */
#include "study/room/memory_tree_sink.h"

void CMemoryTreeSink::DeleteAllItems()
{
    items.clear();
    topLevel.clear();
    places.clear();
    caret = kNoTreeItem;
    visible = kNoTreeItem;
}

RoomTreeItem CMemoryTreeSink::AppendItem(RoomTreeItem parent, const std::wstring& text, int image, int selectedImage,
                                         int nodeId)
{
    // The item is pushed first, so items.size() is then the new handle.
    items.push_back({text, image, selectedImage, nodeId, parent, {}});
    const RoomTreeItem item = items.size();
    // The reference into a parent's children is taken only after the push, because growing `items`
    // can move every Item and would leave an earlier reference dangling.
    std::vector<RoomTreeItem>& siblings = parent == kNoTreeItem ? topLevel : items[parent - 1].children;
    // The current sibling count is recorded before the append, so it is the new item's index.
    places.push_back(siblings.size());
    siblings.push_back(item);
    return item;
}

const std::vector<RoomTreeItem>& CMemoryTreeSink::ChildrenOf(RoomTreeItem parent) const
{
    return parent == kNoTreeItem ? topLevel : items[parent - 1].children;
}

RoomTreeItem CMemoryTreeSink::GetFirstChild(RoomTreeItem parent) const
{
    const std::vector<RoomTreeItem>& children = ChildrenOf(parent);
    return children.empty() ? kNoTreeItem : children.front();
}

RoomTreeItem CMemoryTreeSink::GetNextSibling(RoomTreeItem item) const
{
    // `item` must be a handle returned since the last DeleteAllItems, since it indexes `items` and
    // `places` directly.
    const std::vector<RoomTreeItem>& siblings = ChildrenOf(items[item - 1].parent);
    const std::size_t next = places[item - 1] + 1;
    return next < siblings.size() ? siblings[next] : kNoTreeItem;
}

int CMemoryTreeSink::GetItemNodeId(RoomTreeItem item) const
{
    return items[item - 1].nodeId;
}

std::wstring CMemoryTreeSink::GetItemText(RoomTreeItem item) const
{
    return items[item - 1].text;
}

void CMemoryTreeSink::SelectItem(RoomTreeItem item)
{
    // Selecting sets both the caret and the visible item, and counts the call.
    caret = item;
    visible = item;
    ++selections;
}
