#include "viewer/ui/var_tree_view.h"

#include <algorithm>
#include <unordered_map>
#include <utility>
#include <vector>

#include <wx/image.h>
#include <wx/mstream.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/main_view.h"
#include "viewer/ui/shell_globals.h"

// The item pictures, compiled in from resources/tree/branch_tree.bmp.
extern const unsigned char kBranchTreeBitmap[];
extern const std::size_t kBranchTreeBitmap_size;

namespace {

// The 15 entries of the tree's popup menu (0: a separator).
const std::vector<int> kPopupIds{32797, 32881, 32890, 32953, 32898, 0,     32796, 32863,
                                 32864, 32861, 32919, 0,     32912, 32911, 32910};

constexpr int kMinEditWidth = 100;

class NodeItemData : public wxTreeItemData {
public:
    Node* node = nullptr;
};

wxTreeItemId IdOf(TreeItem item)
{
    return wxTreeItemId(reinterpret_cast<void*>(item));
}

TreeItem HandleOf(const wxTreeItemId& id)
{
    return reinterpret_cast<TreeItem>(id.GetID());
}

} // namespace

// The tree control behind the layout rules. Top-level items hang under a hidden root. It knows its
// live items, so a node's stored handle of an item deleted since is never used: the control may
// reuse a deleted item's memory for a new one.
class WxTreeBackend : public ITreeBackend {
public:
    explicit WxTreeBackend(wxTreeCtrl& tree) : tree_(tree) { root_ = tree_.AddRoot(wxEmptyString); }

    TreeItem InsertAfter(TreeItem parent, TreeItem after) override
    {
        const wxTreeItemId under = ParentId(parent);
        // Appending is the common case and costs nothing; inserting searches the parent's children.
        const wxTreeItemId id = tree_.GetLastChild(under) == IdOf(after)
                                    ? tree_.AppendItem(under, wxEmptyString, -1, -1, new NodeItemData)
                                    : tree_.InsertItem(under, IdOf(after), wxEmptyString, -1, -1, new NodeItemData);
        return Add(id);
    }
    TreeItem Prepend(TreeItem parent) override
    {
        return Add(tree_.PrependItem(ParentId(parent), wxEmptyString, -1, -1, new NodeItemData));
    }
    void Delete(TreeItem item) override
    {
        // Forgotten first: ending a label edit on the way notifies with the item.
        Forget(IdOf(item));
        tree_.Delete(IdOf(item));
    }
    void DeleteAll() override
    {
        live_.clear();
        tree_.DeleteChildren(root_);
    }
    TreeItem GetParent(TreeItem item) const override
    {
        if (item == 0)
            return 0;
        const wxTreeItemId parent = tree_.GetItemParent(IdOf(item));
        return parent == root_ ? 0 : HandleOf(parent);
    }
    TreeItem GetNextSibling(TreeItem item) const override
    {
        return item == 0 ? 0 : HandleOf(tree_.GetNextSibling(IdOf(item)));
    }
    bool IsItemOf(TreeItem item, const Node* node) const override
    {
        auto it = live_.find(item);
        return it != live_.end() && it->second == node;
    }
    void SetItem(TreeItem item, const TreeItemContent& content) override
    {
        const wxTreeItemId id = IdOf(item);
        tree_.SetItemText(id, wxString(content.text));
        tree_.SetItemImage(id, content.image, wxTreeItemIcon_Normal);
        tree_.SetItemImage(id, content.image, wxTreeItemIcon_Expanded);
        tree_.SetItemImage(id, content.selectedImage, wxTreeItemIcon_Selected);
        tree_.SetItemImage(id, content.selectedImage, wxTreeItemIcon_SelectedExpanded);
        tree_.SetItemHasChildren(id, content.hasChildren);
        if (auto* data = static_cast<NodeItemData*>(tree_.GetItemData(id)))
            data->node = content.node;
        live_[item] = content.node;
    }
    void Select(TreeItem item) override
    {
        selecting_ = true;
        // Selecting an item expands the levels above it.
        if (item != 0 && Depth(IdOf(item)) <= CVarTreeView::kMaxExpandedDepth) {
            tree_.SelectItem(IdOf(item));
            tree_.EnsureVisible(IdOf(item));
        } else {
            // The hidden root: the control would select some item by itself once it idles with none.
            tree_.SelectItem(root_);
        }
        selecting_ = false;
    }
    void BeginUpdate() override
    {
        ++updating_;
        tree_.Freeze();
    }
    void EndUpdate() override
    {
        --updating_;
        tree_.Thaw();
    }

    // Levels above the item, up to the hidden root.
    int Depth(const wxTreeItemId& item) const
    {
        int depth = 0;
        for (wxTreeItemId parent = tree_.GetItemParent(item); parent.IsOk() && parent != root_;
             parent = tree_.GetItemParent(parent))
            ++depth;
        return depth;
    }
    // Levels nested below the item (0 without child items).
    int NestedDepth(const wxTreeItemId& item) const
    {
        int deepest = 0;
        std::vector<std::pair<wxTreeItemId, int>> stack{{item, 0}};
        while (!stack.empty()) {
            const auto [id, depth] = stack.back();
            stack.pop_back();
            deepest = std::max(deepest, depth);
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree_.GetFirstChild(id, cookie); child.IsOk();
                 child = tree_.GetNextChild(id, cookie))
                stack.push_back({child, depth + 1});
        }
        return deepest;
    }

    // The program is changing the selection or the items: the control's notifications are not the user's.
    bool Busy() const { return selecting_ || updating_ > 0; }
    Node* NodeOf(const wxTreeItemId& id) const
    {
        if (!id.IsOk() || id == root_)
            return nullptr;
        auto it = live_.find(HandleOf(id));
        return it == live_.end() ? nullptr : it->second;
    }

private:
    wxTreeItemId ParentId(TreeItem parent) const { return parent == 0 ? root_ : IdOf(parent); }
    TreeItem Add(const wxTreeItemId& id)
    {
        live_[HandleOf(id)] = nullptr;
        return HandleOf(id);
    }
    // The item and everything nested under it.
    void Forget(const wxTreeItemId& item)
    {
        std::vector<wxTreeItemId> stack{item};
        while (!stack.empty()) {
            const wxTreeItemId id = stack.back();
            stack.pop_back();
            live_.erase(HandleOf(id));
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree_.GetFirstChild(id, cookie); child.IsOk();
                 child = tree_.GetNextChild(id, cookie))
                stack.push_back(child);
        }
    }

    wxTreeCtrl& tree_;
    wxTreeItemId root_;
    std::unordered_map<TreeItem, Node*> live_;
    bool selecting_ = false;
    int updating_ = 0;
};

std::unique_ptr<wxImageList> MakeTreeImageList()
{
    auto list = std::make_unique<wxImageList>(16, 16, true, kTreeImageCount);
    wxMemoryInputStream stream(kBranchTreeBitmap, kBranchTreeBitmap_size);
    wxImage strip;
    if (!strip.LoadFile(stream, wxBITMAP_TYPE_BMP) || strip.GetHeight() != 16 ||
        strip.GetWidth() != 16 * kTreeImageCount)
        return list;
    strip.SetMaskColour(0, 128, 128);
    for (int i = 0; i < kTreeImageCount; ++i)
        list->Add(wxBitmap(strip.GetSubImage(wxRect(16 * i, 0, 16, 16))));
    return list;
}

CVarTreeView::CVarTreeView(wxWindow* parent, wxWindowID id)
    : VarTreeItems(Options::Global().messageTexts, Options::Global().branchMode)
{
    Create(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxBORDER_NONE);
    // Single expanding is done by hand (OnExpanding): the control has no such style.
    tree_ = new wxTreeCtrl(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_HIDE_ROOT | wxTR_SINGLE |
                               wxBORDER_NONE);
    const COLORREF background = Options::Global().treeBackground;
    tree_->SetBackgroundColour(wxColour(GetRValue(background), GetGValue(background), GetBValue(background)));
    wxBackend_ = std::make_unique<WxTreeBackend>(*tree_);
    SetBackend(wxBackend_.get());

    tree_->Bind(wxEVT_TREE_SEL_CHANGED, &CVarTreeView::OnSelChanged, this);
    tree_->Bind(wxEVT_TREE_KEY_DOWN, &CVarTreeView::OnKeyDown, this);
    tree_->Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &CVarTreeView::OnBeginLabelEdit, this);
    tree_->Bind(wxEVT_TREE_END_LABEL_EDIT, &CVarTreeView::OnEndLabelEdit, this);
    tree_->Bind(wxEVT_TREE_ITEM_EXPANDING, &CVarTreeView::OnExpanding, this);
    tree_->Bind(wxEVT_CHAR, &CVarTreeView::OnChar, this);
    // A right click opens the menu without selecting the item under the pointer: the control's own
    // handling of the press (which selects) never runs.
    tree_->Bind(wxEVT_RIGHT_DOWN, [](wxMouseEvent&) {});
    tree_->Bind(wxEVT_RIGHT_UP, [this](wxMouseEvent&) { ShowPopupMenu(); });
    Bind(wxEVT_SIZE, &CVarTreeView::OnSize, this);

    theTreeView = this;
    RegisterShellSink(ShellSink::TreeView, this);
}

CVarTreeView::~CVarTreeView()
{
    if (theTreeView == this) {
        theTreeView = nullptr;
        RegisterShellSink(ShellSink::TreeView, nullptr);
    }
    SetSource(nullptr);
    SetBackend(nullptr);
    // The control goes first, while this object is whole: deleting its items may notify.
    tree_->Destroy();
    tree_ = nullptr;
}

void CVarTreeView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (!tree_->GetImageList())
        tree_->AssignImageList(MakeTreeImageList().release());
}

void CVarTreeView::SetFocus()
{
    if (tree_)
        tree_->SetFocus();
    else
        CView::SetFocus();
}

void CVarTreeView::OnSize(wxSizeEvent& event)
{
    tree_->SetSize(GetClientSize());
    event.Skip();
}

wxTreeItemId CVarTreeView::ItemIdOf(const Node* node) const
{
    const TreeItem item = ItemOf(node);
    return item == 0 ? wxTreeItemId() : IdOf(item);
}

Node* CVarTreeView::NodeOfItem(const wxTreeItemId& id) const
{
    return wxBackend_ ? wxBackend_->NodeOf(id) : nullptr;
}

void CVarTreeView::OnSelChanged(wxTreeEvent& event)
{
    if (wxBackend_->Busy())
        return;
    if (Node* node = NodeOfItem(event.GetItem()))
        OnItemSelectedByUser(node);
}

void CVarTreeView::OnKeyDown(wxTreeEvent& event)
{
    if (event.GetKeyCode() != WXK_DELETE) {
        event.Skip();
        return;
    }
    if (theMainFrame) {
        wxCommandEvent command(wxEVT_MENU, kDeleteCommand);
        command.SetEventObject(this);
        theMainFrame->GetEventHandler()->ProcessEvent(command);
    }
}

void CVarTreeView::OnChar(wxKeyEvent& event)
{
    // "*" expands everything below the item: not when that is deeper than the control can draw.
    const int key = event.GetKeyCode();
    if (key == '*' || key == WXK_MULTIPLY || key == WXK_NUMPAD_MULTIPLY) {
        const wxTreeItemId item = tree_->GetFocusedItem();
        if (item.IsOk() && wxBackend_->Depth(item) + wxBackend_->NestedDepth(item) > kMaxExpandedDepth)
            return;
    }
    event.Skip();
}

bool CVarTreeView::EditCurrentNodeName()
{
    if (!HasCurrentNode())
        return false;
    const wxTreeItemId selected = tree_->GetSelection();
    if (!NodeOfItem(selected))
        return false;
    return tree_->EditLabel(selected) != nullptr;
}

void CVarTreeView::OnBeginLabelEdit(wxTreeEvent& event)
{
    GoEditor* editor = Editor();
    if (!editor || editor->mode != MODE_EDIT || !editor->IsWritable() || !NodeOfItem(event.GetItem())) {
        event.Veto();
        return;
    }
    // The box opens with the item's text: give the item the name for as long as the edit lasts.
    std::wstring name;
    editor->GetCurrentNodeName(name);
    tree_->SetItemText(event.GetItem(), wxString(name));
    // A box sized to an empty name would be a sliver; it grows as the user types.
    CallAfter([this] {
        if (wxTextCtrl* box = tree_ ? tree_->GetEditControl() : nullptr; box && box->GetSize().x < kMinEditWidth)
            box->SetSize(kMinEditWidth, -1);
    });
}

void CVarTreeView::OnEndLabelEdit(wxTreeEvent& event)
{
    // The control never takes the label: the item shows the node as the engine has it.
    event.Veto();
    GoEditor* editor = Editor();
    if (!editor)
        return; // the record has gone while the box was open: its items name freed nodes
    if (!event.IsEditCancelled())
        editor->SetNodeName(editor->GetCurrentNode(), event.GetLabel().ToStdWstring());
    if (Node* node = NodeOfItem(event.GetItem()); node && node->tree)
        UpdateNodeItem(node, node->IndexInTree(), ItemOf(node));
}

void CVarTreeView::OnExpanding(wxTreeEvent& event)
{
    event.Skip();
    if (!Options::Global().singleExpand)
        return;
    const wxTreeItemId item = event.GetItem();
    const wxTreeItemId parent = tree_->GetItemParent(item);
    if (!parent.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId sibling = tree_->GetFirstChild(parent, cookie); sibling.IsOk();
         sibling = tree_->GetNextChild(parent, cookie))
        if (sibling != item && tree_->IsExpanded(sibling))
            tree_->Collapse(sibling);
}

void CVarTreeView::ShowPopupMenu()
{
    wxFrame* frame =
        theMainFrame ? static_cast<wxFrame*>(theMainFrame) : dynamic_cast<wxFrame*>(wxGetTopLevelParent(this));
    wxMenu menu;
    AppendPopupEntries(menu, PopupEntriesFromMenuBar(frame ? frame->GetMenuBar() : nullptr, kPopupIds));
    // The commands act on the current node, through the frame's command routing.
    const int chosen = trackPopup ? trackPopup(menu) : GetPopupMenuSelectionFromUser(menu);
    if (chosen != wxID_NONE && frame)
        wxQueueEvent(frame->GetEventHandler(), new wxCommandEvent(wxEVT_MENU, chosen));
}

void CreateTreePane(CMainView& container, CDocument* document)
{
    auto* tree = new CVarTreeView(&container, static_cast<int>(MainPane::Tree));
    if (document)
        document->AddView(tree);
    container.SetPane(MainPane::Tree, tree);
}
