/*
 * Keeps ten fixed slots, each a tree control with its sink, and binds a room to a free slot until
 * it is detached; all trees share one image list. At most one tree is visible, the one ShowRoom
 * picks, and every tree is sized to the pane. Tree selection events map back to a slot through the
 * control id and call GotoNode on that slot's room. Delivery stops while DetachRoom empties a tree
 * or while the room turns its own switch off. CStudyPanel puts the pane and a blank study bar page
 * into a notebook with titles chosen by interface language.
 */
#include "study/shell/tree_pane.h"

#include "study/data/app/settings_files.h"
#include "study/shell/child_frame.h"
#include "study/shell/skin.h"
#include "study/shell/toolbar_images.h"

CTreePane::CTreePane(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    SetId(105);
    SkinWindow(this, "Dialog");
    // images_ is created before the trees and keeps ownership, because SetImageList does not hand
    // the list to the tree.
    images_.reset(NewTreeImageList());
    notify_.fill(true);
    for (int i = 0; i < kSlots; ++i) {
        auto* tree = new wxTreeCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                    wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
        // Ids from 100 upward let OnSelChanged find the slot from the event id; for example, slot
        // 3's tree is 103.
        tree->SetId(kFirstTreeId + i);
        tree->SetImageList(images_.get());
        tree->Hide();
        trees_[static_cast<std::size_t>(i)] = tree;
        sinks_[static_cast<std::size_t>(i)] = std::make_unique<CRoomTreeCtrlSink>(*tree);
    }
    Bind(wxEVT_TREE_SEL_CHANGED, &CTreePane::OnSelChanged, this);
    Bind(wxEVT_SIZE, &CTreePane::OnSize, this);
}

CTreePane::~CTreePane()
{
    // The sinks refer to the trees, so they are released before the children are destroyed;
    // images_ is a member and is destroyed after this body, once the trees are gone.
    for (auto& sink : sinks_)
        sink.reset();
    DestroyChildren();
}

int CTreePane::SlotOf(const CChildFrame* room) const
{
    // This null check matters: empty slots hold null and would otherwise match the first free one.
    if (room == nullptr)
        return -1;
    for (int i = 0; i < kSlots; ++i)
        if (slots_[static_cast<std::size_t>(i)] == room)
            return i;
    return -1;
}

IRoomTreeSink* CTreePane::AttachRoom(CChildFrame* room)
{
    if (room == nullptr)
        return nullptr;
    // Attaching the same room again returns its existing sink without taking a second slot.
    if (const int slot = SlotOf(room); slot >= 0)
        return sinks_[static_cast<std::size_t>(slot)].get();
    for (int i = 0; i < kSlots; ++i)
        if (slots_[static_cast<std::size_t>(i)] == nullptr) {
            slots_[static_cast<std::size_t>(i)] = room;
            // A new room starts with notifications on, whatever the slot's previous room had set.
            notify_[static_cast<std::size_t>(i)] = true;
            return sinks_[static_cast<std::size_t>(i)].get();
        }
    // With all ten slots taken, the room gets no tree.
    return nullptr;
}

void CTreePane::DetachRoom(CChildFrame* room)
{
    const int slot = SlotOf(room);
    if (slot < 0)
        return;
    slots_[static_cast<std::size_t>(slot)] = nullptr;
    wxTreeCtrl* tree = trees_[static_cast<std::size_t>(slot)];
    // Emptying the tree changes its selection: no room may move meanwhile.
    letThrough_ = false;
    tree->Freeze();
    sinks_[static_cast<std::size_t>(slot)]->DeleteAllItems();
    tree->Thaw();
    letThrough_ = true;
    // Shows the last shown tree again only if it belongs to a different slot whose room is still
    // attached.
    if (lastShown_ >= 0 && lastShown_ != slot && slots_[static_cast<std::size_t>(lastShown_)] != nullptr)
        trees_[static_cast<std::size_t>(lastShown_)]->Show();
    bool anyBound = false;
    for (CChildFrame* bound : slots_)
        anyBound = anyBound || bound != nullptr;
    // SlotOf(nullptr) is -1, so this hides every tree.
    if (!anyBound)
        ShowRoom(nullptr, false);
}

void CTreePane::ShowRoom(CChildFrame* room, bool shown)
{
    const int slot = SlotOf(room);
    // Every other tree is hidden first, so a room with no slot leaves nothing visible.
    for (int i = 0; i < kSlots; ++i)
        if (i != slot)
            trees_[static_cast<std::size_t>(i)]->Hide();
    if (slot < 0)
        return;
    wxTreeCtrl* tree = trees_[static_cast<std::size_t>(slot)];
    tree->Show(shown);
    if (shown) {
        // The tree is resized to the client area less a 1-pixel margin, the same as OnSize.
        tree->SetSize(GetClientRect().Deflate(1));
        tree->Refresh();
        tree->Update();
    }
    // The slot is recorded even when shown is false.
    lastShown_ = slot;
}

wxTreeCtrl* CTreePane::FindRoomTree(CChildFrame* room) const
{
    const int slot = SlotOf(room);
    return slot < 0 ? nullptr : trees_[static_cast<std::size_t>(slot)];
}

void CTreePane::SetRoomNotify(CChildFrame* room, bool on)
{
    const int slot = SlotOf(room);
    if (slot >= 0)
        notify_[static_cast<std::size_t>(slot)] = on;
}

void CTreePane::OnSelChanged(wxTreeEvent& event)
{
    // Ids outside 100 to 109 come from other controls and are ignored.
    const int slot = event.GetId() - kFirstTreeId;
    if (slot < 0 || slot >= kSlots || !letThrough_)
        return;
    CChildFrame* room = slots_[static_cast<std::size_t>(slot)];
    if (room == nullptr || !notify_[static_cast<std::size_t>(slot)] || room->Room() == nullptr)
        return;
    // A negative node id means the item has no node, so the room stays where it is.
    const int nodeId = CRoomTreeCtrlSink::NodeIdOf(*trees_[static_cast<std::size_t>(slot)], event.GetItem());
    if (nodeId >= 0)
        room->Room()->GotoNode(nodeId);
}

void CTreePane::OnSize(wxSizeEvent& event)
{
    const wxRect area = GetClientRect().Deflate(1);
    // Hidden trees are sized too, so the next one shown already fits.
    for (wxTreeCtrl* tree : trees_)
        tree->SetSize(area);
    event.Skip();
}

CStudyPanel::CStudyPanel(wxWindow* parent) : wxNotebook(parent, wxID_ANY)
{
    SetId(101);
    SkinWindow(this, "Dialog");
    treePane_ = new CTreePane(this);
    studyBarPage_ = new wxPanel(this, wxID_ANY);
    SkinWindow(studyBarPage_, "Dialog");
    // Each of the two Chinese interface languages gets its own first-tab title but they share the
    // second; every other language gets English titles.
    const bool gb = UiLanguage == kUiSimplifiedChinese;
    const bool big5 = UiLanguage == kUiTraditionalChinese;
    AddPage(treePane_, gb ? L"棋谱" : big5 ? L"棋譜" : L"Manual", true);
    AddPage(studyBarPage_, gb || big5 ? L"控制" : L"Control");
}
