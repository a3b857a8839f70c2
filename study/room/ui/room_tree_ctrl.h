#pragma once
// A room's tree sink over a wxTreeCtrl: top-level items hang under a hidden root, every item
// carries its node id, and a rebuild runs frozen so a long record repaints once.
#include <wx/treectrl.h>

#include "study/room/room_tree_sink.h"

class CRoomTreeCtrlSink : public IRoomTreeSink {
public:
    // The control should have wxTR_HIDE_ROOT; its items are replaced by the room's.
    explicit CRoomTreeCtrlSink(wxTreeCtrl& tree);

    void Enable(bool enable) override;
    void BeginRebuild() override;
    void EndRebuild() override;
    void DeleteAllItems() override;
    RoomTreeItem AppendItem(RoomTreeItem parent, const std::wstring& text, int image, int selectedImage,
                            int nodeId) override;
    RoomTreeItem GetFirstChild(RoomTreeItem parent) const override;
    RoomTreeItem GetNextSibling(RoomTreeItem item) const override;
    int GetItemNodeId(RoomTreeItem item) const override;
    std::wstring GetItemText(RoomTreeItem item) const override;
    RoomTreeItem GetCaretItem() const override;
    void SelectItem(RoomTreeItem item) override;
    void EnsureVisible(RoomTreeItem item) override;

    wxTreeCtrl& Control() const { return tree_; }
    // The node id of a control's item (from a selection event); -1 when it has none.
    static int NodeIdOf(const wxTreeCtrl& tree, const wxTreeItemId& item);

private:
    wxTreeItemId Root();

    wxTreeCtrl& tree_;
    wxTreeItemId root_;
};
