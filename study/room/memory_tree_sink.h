#pragma once
// A tree sink held in memory: what tests and benchmarks build a room's tree into, and read back.
#include <string>
#include <vector>

#include "study/room/room_tree_sink.h"

class CMemoryTreeSink : public IRoomTreeSink {
public:
    struct Item {
        std::wstring text;
        int image = 0;
        int selectedImage = 0;
        int nodeId = -1;
        RoomTreeItem parent = kNoTreeItem;
        std::vector<RoomTreeItem> children;
    };

    void Enable(bool on) override { enabled = on; }
    void BeginRebuild() override { ++rebuilds; }
    void EndRebuild() override {}
    void DeleteAllItems() override;
    RoomTreeItem AppendItem(RoomTreeItem parent, const std::wstring& text, int image, int selectedImage,
                            int nodeId) override;
    RoomTreeItem GetFirstChild(RoomTreeItem parent) const override;
    RoomTreeItem GetNextSibling(RoomTreeItem item) const override;
    int GetItemNodeId(RoomTreeItem item) const override;
    std::wstring GetItemText(RoomTreeItem item) const override;
    RoomTreeItem GetCaretItem() const override { return caret; }
    void SelectItem(RoomTreeItem item) override;
    void EnsureVisible(RoomTreeItem item) override { visible = item; }

    // Items are numbered from 1 in the order they were added.
    const Item& At(RoomTreeItem item) const { return items[item - 1]; }
    const std::vector<RoomTreeItem>& TopLevel() const { return topLevel; }
    std::size_t Count() const { return items.size(); }

    bool enabled = false;
    int rebuilds = 0;
    int selections = 0;
    RoomTreeItem caret = kNoTreeItem;
    RoomTreeItem visible = kNoTreeItem;

private:
    const std::vector<RoomTreeItem>& ChildrenOf(RoomTreeItem parent) const;

    std::vector<Item> items;
    std::vector<RoomTreeItem> topLevel;
    // Each item's place among its parent's children, for GetNextSibling.
    std::vector<std::size_t> places;
};
