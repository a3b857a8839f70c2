/*
 * Adapts a wxTreeCtrl to the room's tree sink. Items cross the interface as RoomTreeItem values
 * that are the control's item handles cast back and forth, and each item carries its node id in
 * attached item data. A hidden root, made on demand and remade after each clear, parents every
 * top-level item; kNoTreeItem stands for it as a parent and is returned wherever the control has
 * no item.
 */
#include "study/room/ui/room_tree_ctrl.h"

namespace {

// Attached to each appended item; the control owns it and deletes it with the item.
class NodeIdData : public wxTreeItemData {
public:
    explicit NodeIdData(int id) : nodeId(id) {}
    int nodeId;
};

RoomTreeItem ToItem(const wxTreeItemId& id)
{
    // The handle is kept opaque so the sink interface needs no wx types; ToId reverses the cast
    // exactly.
    return reinterpret_cast<RoomTreeItem>(id.GetID());
}

wxTreeItemId ToId(RoomTreeItem item)
{
    return wxTreeItemId(reinterpret_cast<void*>(item));
}

} // namespace

CRoomTreeCtrlSink::CRoomTreeCtrlSink(wxTreeCtrl& tree) : tree_(tree)
{
    // May be invalid while the control is still empty; Root then adds one.
    root_ = tree_.GetRootItem();
}

wxTreeItemId CRoomTreeCtrlSink::Root()
{
    if (!root_.IsOk())
        root_ = tree_.AddRoot(wxString());
    return root_;
}

void CRoomTreeCtrlSink::Enable(bool enable)
{
    tree_.Enable(enable);
}

void CRoomTreeCtrlSink::BeginRebuild()
{
    tree_.Freeze();
}

void CRoomTreeCtrlSink::EndRebuild()
{
    tree_.Thaw();
}

void CRoomTreeCtrlSink::DeleteAllItems()
{
    tree_.DeleteAllItems();
    root_ = wxTreeItemId();
    // Clearing removes the root too, so a fresh one is made for the next append.
    Root();
}

RoomTreeItem CRoomTreeCtrlSink::AppendItem(RoomTreeItem parent, const std::wstring& text, int image, int selectedImage,
                                           int nodeId)
{
    const wxTreeItemId under = parent == kNoTreeItem ? Root() : ToId(parent);
    return ToItem(tree_.AppendItem(under, wxString(text), image, selectedImage, new NodeIdData(nodeId)));
}

RoomTreeItem CRoomTreeCtrlSink::GetFirstChild(RoomTreeItem parent) const
{
    // Const lookups use root_ as stored and never create it, so an empty control yields no child.
    const wxTreeItemId under = parent == kNoTreeItem ? root_ : ToId(parent);
    if (!under.IsOk())
        return kNoTreeItem;
    wxTreeItemIdValue cookie;
    const wxTreeItemId child = tree_.GetFirstChild(under, cookie);
    return child.IsOk() ? ToItem(child) : kNoTreeItem;
}

RoomTreeItem CRoomTreeCtrlSink::GetNextSibling(RoomTreeItem item) const
{
    const wxTreeItemId next = tree_.GetNextSibling(ToId(item));
    return next.IsOk() ? ToItem(next) : kNoTreeItem;
}

int CRoomTreeCtrlSink::NodeIdOf(const wxTreeCtrl& tree, const wxTreeItemId& item)
{
    if (!item.IsOk())
        return -1;
    // Items with other data or none give -1, as an invalid item does.
    const auto* data = dynamic_cast<const NodeIdData*>(tree.GetItemData(item));
    return data ? data->nodeId : -1;
}

int CRoomTreeCtrlSink::GetItemNodeId(RoomTreeItem item) const
{
    return NodeIdOf(tree_, ToId(item));
}

std::wstring CRoomTreeCtrlSink::GetItemText(RoomTreeItem item) const
{
    return tree_.GetItemText(ToId(item)).ToStdWstring();
}

RoomTreeItem CRoomTreeCtrlSink::GetCaretItem() const
{
    const wxTreeItemId caret = tree_.GetFocusedItem();
    // The hidden root is never reported as the caret.
    return caret.IsOk() && caret != root_ ? ToItem(caret) : kNoTreeItem;
}

void CRoomTreeCtrlSink::SelectItem(RoomTreeItem item)
{
    const wxTreeItemId id = ToId(item);
    tree_.SelectItem(id);
    // Selects the item, moves the focus mark to it and scrolls to it, so GetCaretItem returns it
    // afterwards.
    tree_.SetFocusedItem(id);
    tree_.EnsureVisible(id);
}

void CRoomTreeCtrlSink::EnsureVisible(RoomTreeItem item)
{
    tree_.EnsureVisible(ToId(item));
}
