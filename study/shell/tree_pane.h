#pragma once
// The study panel at the right of the main frame: a notebook with the variation-tree pane and the
// study bar. The tree pane holds ten tree controls, one for each of up to ten rooms; it shows the
// active room's.
#include <array>
#include <memory>

#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include "study/room/room_tree_sink.h"
#include "study/room/ui/room_tree_ctrl.h"

class CChildFrame;

class CTreePane : public wxPanel {
public:
    static constexpr int kSlots = 10;
    static constexpr int kFirstTreeId = 100;

    explicit CTreePane(wxWindow* parent);
    ~CTreePane() override;

    // The first free slot for the room: its tree, or null with all ten taken.
    IRoomTreeSink* AttachRoom(CChildFrame* room);
    // Frees the room's slot and empties its tree without moving any room; shows the last shown
    // tree again when that was another's; hides every tree when no room is left.
    void DetachRoom(CChildFrame* room);
    // Shows the room's tree (when `shown`) and hides all others; null hides every tree.
    void ShowRoom(CChildFrame* room, bool shown);
    wxTreeCtrl* FindRoomTree(CChildFrame* room) const;
    // The room's own switch for its tree's selections.
    void SetRoomNotify(CChildFrame* room, bool on);

    wxTreeCtrl* Tree(int slot) const { return trees_[static_cast<std::size_t>(slot)]; }
    int LastShownSlot() const { return lastShown_; }

private:
    int SlotOf(const CChildFrame* room) const;
    void OnSelChanged(wxTreeEvent& event);
    void OnSize(wxSizeEvent& event);

    // Shared by the ten trees, none of which owns it: it outlives them.
    std::unique_ptr<wxImageList> images_;
    bool letThrough_ = true;
    std::array<CChildFrame*, kSlots> slots_{};
    std::array<bool, kSlots> notify_{};
    std::array<wxTreeCtrl*, kSlots> trees_{};
    std::array<std::unique_ptr<CRoomTreeCtrlSink>, kSlots> sinks_;
    int lastShown_ = -1;
};

// The notebook of the study panel: tab 0 the tree pane, tab 1 the study bar's page.
class CStudyPanel : public wxNotebook {
public:
    explicit CStudyPanel(wxWindow* parent);

    CTreePane* GetTreePane() const { return treePane_; }
    // The page of tab 1, which the study bar fills.
    wxPanel* GetStudyBarPage() const { return studyBarPage_; }

private:
    CTreePane* treePane_;
    wxPanel* studyBarPage_;
};
