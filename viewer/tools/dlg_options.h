#pragma once
// The options dialog "Valdrin Options" (template 173): a tree of the six option pages on the left
// and the chosen page on the right. OK checks every page, remembers the page showing in
// optionTabIndex and has every page apply its values; Cancel applies nothing (the caller undoes
// what the view pages applied live).
#include <array>
#include <functional>

#include <wx/treebase.h>

#include "desktop/data_exchange.h"

class CDlgOptionBase;
class CPageContainer;
class wxTreeCtrl;
class wxTreeEvent;

// One row of the page table: the page's number, how to make it inside the container (the page's
// class), its template and the message text of its tree item.
struct OptionPageRow {
    int page;
    std::function<CDlgOptionBase*(wxWindow* container)> create;
    int templateId;
    int textId;
};
inline constexpr int kOptionPageCount = 6;
using OptionPageTable = std::array<OptionPageRow, kOptionPageCount>;

// The program's pages: 0-3 the view pages, 4 Traverse, 5 Edit. A row without `create` has no page
// yet; a dialog made from such a table does not open.
const OptionPageTable& OptionPages();

class CDlgOptions : public CDialog {
public:
    static constexpr int kTemplateId = 173;
    static constexpr int kTreeId = 1148;
    static constexpr int kContainerId = 101;
    static constexpr int kViewText = 60173;
    static constexpr int kViewItemData = 6;

    // Makes the font, the container and the pages in page order, so each page copies its values
    // from the options now.
    explicit CDlgOptions(wxWindow* parent, const OptionPageTable& pages = OptionPages());

    // -1, without opening, when a page could not be made.
    int ShowModal() override;

    // Fills the tree, expands "View" and shows the page optionTabIndex names (page 0 when it names
    // none).
    void OnInitDialog() override;
    void OnOK() override;

    // Places the strips, the tree, the container and the buttons for the client size.
    void PlaceControls(int width, int height);

    CPageContainer* GetContainer() const { return container_; }
    wxTreeCtrl* GetTree() const { return tree_; }
    CDlgOptionBase* GetPage(int page) const;
    wxTreeItemId GetPageItem(int page) const { return items_[static_cast<std::size_t>(page)]; }

private:
    void OnTreeSelChanged(wxTreeEvent& event);
    void OnPaint(wxPaintEvent& event);
    // Grows the client area to hold the largest page; never shrinks it.
    void FitPages();
    // Selects the page's tree item without taking it for the user's choice.
    void SelectTreeItem(int page);

    wxTreeCtrl* tree_ = nullptr;
    CPageContainer* container_ = nullptr;
    std::array<wxTreeItemId, kOptionPageCount> items_;
    OptionPageTable table_;
    bool created_ = true;
    bool selectingByProgram_ = false;
    wxRect topStrip_;
    wxRect bottomStrip_;
};
