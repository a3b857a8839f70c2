#pragma once
// The branch tree pane (id 3): the record as a tree control with one item per node. Which items
// exist and where is decided by viewer/layout/var_tree_items.h, which this view forwards to the
// control; the view turns the user's selection, right click, Delete key and label editing into
// engine calls and commands.
#include <functional>
#include <memory>

#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/treectrl.h>

#include "viewer/layout/var_tree_items.h"
#include "viewer/ui/sdi_framework.h"

class CMainView;
class WxTreeBackend;

// The 14 item pictures: 16 x 16 each, from the bitmap compiled into the program, masked by
// RGB(0, 128, 128). Empty when the bitmap cannot be read.
std::unique_ptr<wxImageList> MakeTreeImageList();

class CVarTreeView : public CView, public VarTreeItems {
public:
    static constexpr int kDeleteCommand = 32797;

    explicit CVarTreeView(wxWindow* parent, wxWindowID id = 3);
    ~CVarTreeView() override;

    // Gives the control its pictures, once.
    void OnInitialUpdate() override;
    // The document's update hints are not used.
    void OnUpdate(CView*, long) override {}
    // The focus goes to the tree control.
    void SetFocus() override;

    // Starts editing the selected item's label (the current node's name); false when there is no
    // current node or no selected item, or the engine refuses.
    bool EditCurrentNodeName();
    void ShowPopupMenu();

    wxTreeCtrl* GetTree() const { return tree_; }
    // The control lays out and paints expanded items recursively: a current node deeper than this
    // is not selected (selecting expands the levels above), and "*" does not expand past it.
    static constexpr int kMaxExpandedDepth = 2000;
    // The control's item of a node (not ok for none).
    wxTreeItemId ItemIdOf(const Node* node) const;

    // Tracks the popup menu and returns the chosen id (wxID_NONE for none); tests replace it.
    std::function<int(wxMenu& menu)> trackPopup;

private:
    void OnSelChanged(wxTreeEvent& event);
    void OnKeyDown(wxTreeEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnBeginLabelEdit(wxTreeEvent& event);
    void OnEndLabelEdit(wxTreeEvent& event);
    void OnExpanding(wxTreeEvent& event);
    void OnSize(wxSizeEvent& event);
    Node* NodeOfItem(const wxTreeItemId& id) const;

    wxTreeCtrl* tree_ = nullptr;
    std::unique_ptr<WxTreeBackend> wxBackend_;
};

// Makes the branch tree view as the container's pane 3 and registers it with the document.
void CreateTreePane(CMainView& container, CDocument* document);
