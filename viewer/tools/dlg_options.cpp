#include "viewer/tools/dlg_options.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/settings.h>
#include <wx/treectrl.h>

#include "desktop/window_bases.h"
#include "viewer/model/options.h"
#include "viewer/tools/dialog_texts.h"
#include "viewer/tools/dlg_option_base.h"
#include "viewer/tools/dlg_option_edit.h"
#include "viewer/tools/dlg_option_traverse.h"
#include "viewer/tools/dlg_option_view.h"
#include "viewer/tools/dlg_option_view_markers.h"
#include "viewer/tools/dlg_option_view_other.h"
#include "viewer/tools/dlg_option_view_stone.h"

namespace {

// Fixed geometry of the dialog, in pixels.
constexpr int kMargin = 10;
constexpr int kTop = 22;
constexpr int kTreeRight = 155;
constexpr int kPagesBottomGap = 62; // from the client's bottom edge
constexpr int kBottomStripGap = 52; // the bottom strip's top, from the client's bottom edge
constexpr int kButtonGap = 6;

// The page number a tree item stands for; "View" holds 6, which is no page.
class PageItemData : public wxTreeItemData {
public:
    explicit PageItemData(int page) : page(page) {}
    int page;
};

template <class Page>
OptionPageRow Row(int page, int textId)
{
    return {page, [](wxWindow* container) -> CDlgOptionBase* { return new Page(container); }, Page::kTemplateId,
            textId};
}

// The etched line of a strip: grey along the left and top edges, white along the right and bottom.
void DrawEtched(wxDC& dc, const wxRect& strip)
{
    const int left = strip.GetLeft();
    const int top = strip.GetTop();
    const int right = strip.GetLeft() + strip.GetWidth();
    const int bottom = strip.GetTop() + strip.GetHeight();
    dc.SetPen(wxPen(wxColour(128, 128, 128)));
    dc.DrawLine(left, top, right, top);
    dc.DrawLine(left, top, left, bottom);
    dc.SetPen(*wxWHITE_PEN);
    dc.DrawLine(left, bottom - 1, right, bottom - 1);
    dc.DrawLine(right - 1, top, right - 1, bottom);
}

} // namespace

const OptionPageTable& OptionPages()
{
    static const OptionPageTable table = {
        Row<CDlgOptionView>(0, 60206),      Row<CDlgOptionViewStone>(1, 60226), Row<CDlgOptionViewMarkers>(2, 60236),
        Row<CDlgOptionViewOther>(3, 60207), Row<CDlgOptionTraverse>(4, 60174),  Row<CDlgOptionEdit>(5, 60175),
    };
    return table;
}

CDlgOptions::CDlgOptions(wxWindow* parent, const OptionPageTable& pages)
    : CDialog(parent, kTemplateId, wxString(DialogText(kTemplateId, 0))), table_(pages)
{
    // The pages' font: the GUI font at 17/144 of the screen's pixels per inch (11 px at 96).
    // Given in points: GTK measures a font given in pixels inconsistently between its controls.
    const int ppi = wxScreenDC().GetPPI().y;
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetFractionalPointSize((ppi * 17 / 144) * 72.0 / ppi);
    SetFont(font);

    tree_ = new wxTreeCtrl(this, kTreeId, wxDefaultPosition, wxDefaultSize,
                           wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_HIDE_ROOT | wxTR_SINGLE);
    tree_->SetIndent(8); // room for the longest item in the narrow tree
    container_ = new CPageContainer(this, kContainerId);
    for (const OptionPageRow& row : table_) {
        CDlgOptionBase* page = row.create ? row.create(container_) : nullptr;
        if (!page) {
            created_ = false;
            break;
        }
        wxASSERT_MSG(page->GetTemplateId() == row.templateId, "an option page with another template");
        page->Hide();
        container_->AddPage(page);
        page->InitDialog();
    }
    auto* ok = new wxButton(this, wxID_OK, wxString(DialogText(kTemplateId, 1)));
    ok->SetDefault();
    new wxButton(this, wxID_CANCEL, wxString(DialogText(kTemplateId, 2)));

    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        event.Skip();
        const wxSize client = GetClientSize();
        PlaceControls(client.x, client.y);
        Refresh();
    });
    Bind(wxEVT_PAINT, &CDlgOptions::OnPaint, this);
    tree_->Bind(wxEVT_TREE_SEL_CHANGED, &CDlgOptions::OnTreeSelChanged, this);

    FitPages();
}

void CDlgOptions::FitPages()
{
    wxSize pageSize;
    for (CDlgBase* page : container_->GetPages()) {
        // GTK gives a control its theme's size only once it has been on the screen; sizes measured
        // before are kept until dropped.
        std::vector<wxWindow*> todo{page};
        while (!todo.empty()) {
            wxWindow* window = todo.back();
            todo.pop_back();
            window->InvalidateBestSize();
            todo.insert(todo.end(), window->GetChildren().begin(), window->GetChildren().end());
        }
        pageSize.IncTo(page->GetBestSize());
    }
    const wxSize client = GetClientSize();
    const wxSize fitting(std::max({client.x, kTreeRight + pageSize.x + kMargin, FromDIP(480)}),
                         std::max({client.y, kTop + pageSize.y + kPagesBottomGap, FromDIP(300)}));
    if (fitting != client)
        SetClientSize(fitting);
    PlaceControls(fitting.x, fitting.y);
}

int CDlgOptions::ShowModal()
{
    if (!created_)
        return -1;
    return CDialog::ShowModal();
}

CDlgOptionBase* CDlgOptions::GetPage(int page) const
{
    const auto& pages = container_->GetPages();
    if (page < 0 || page >= static_cast<int>(pages.size()))
        return nullptr;
    return static_cast<CDlgOptionBase*>(pages[static_cast<std::size_t>(page)]);
}

void CDlgOptions::PlaceControls(int width, int height)
{
    topStrip_ = wxRect(wxPoint(kMargin, kMargin), wxPoint(width - kMargin - 1, kMargin + 1));
    bottomStrip_ =
        wxRect(wxPoint(kMargin, height - kBottomStripGap), wxPoint(width - kMargin - 1, height - kBottomStripGap + 1));
    tree_->SetSize(kMargin, kTop, kTreeRight - kMargin, height - kPagesBottomGap - kTop);
    if (container_)
        container_->SetSize(kTreeRight, kTop, width - kMargin - kTreeRight, height - kPagesBottomGap - kTop);

    // OK and Cancel at the right, in the band under the bottom strip.
    int right = width - kMargin;
    for (int id : {wxID_CANCEL, wxID_OK}) {
        wxWindow* button = FindWindow(id);
        if (!button)
            continue;
        const wxSize size = button->GetBestSize();
        const int bandTop = height - kBottomStripGap + 2;
        button->SetSize(right - size.x, bandTop + (kBottomStripGap - 2 - size.y) / 2, size.x, size.y);
        right -= size.x + kButtonGap;
    }
}

void CDlgOptions::OnInitDialog()
{
    CDialog::OnInitDialog();
    FitPages();

    const MessageTexts& texts = Options::Global().messageTexts;
    selectingByProgram_ = true; // the tree may select an item of its own while it is filled
    tree_->DeleteAllItems();
    const wxTreeItemId root = tree_->AddRoot(wxString());
    const wxTreeItemId view =
        tree_->AppendItem(root, wxString(texts.Text(kViewText)), -1, -1, new PageItemData(kViewItemData));
    for (const OptionPageRow& row : table_) {
        const wxTreeItemId parent = row.page < 4 ? view : root;
        items_[static_cast<std::size_t>(row.page)] =
            tree_->AppendItem(parent, wxString(texts.Text(row.textId)), -1, -1, new PageItemData(row.page));
    }
    tree_->Expand(view);
    selectingByProgram_ = false;

    const int stored = Options::Global().optionTabIndex;
    const int page = stored >= 0 && stored < kOptionPageCount ? stored : 0;
    // Shown without asking the page that was current to save: nothing has been typed yet.
    container_->ShowPage(page);
    SelectTreeItem(page);
    // A page's controls know their final sizes once they have been on the screen.
    CallAfter([this] { FitPages(); });
}

void CDlgOptions::OnOK()
{
    for (int page = 0; page < kOptionPageCount; ++page) {
        CDlgOptionBase* dialogPage = GetPage(page);
        if (!dialogPage || dialogPage->UpdateData(true))
            continue;
        // The failing page has shown its message: go there without checking the shown page again.
        SelectTreeItem(page);
        container_->ShowPage(page);
        CallAfter([this] { FitPages(); });
        return;
    }
    Options::Global().optionTabIndex = container_->GetCurrentPage();
    for (int page = 0; page < kOptionPageCount; ++page)
        if (CDlgOptionBase* dialogPage = GetPage(page))
            dialogPage->Apply();
    EndDialog(wxID_OK);
}

void CDlgOptions::OnTreeSelChanged(wxTreeEvent& event)
{
    if (selectingByProgram_)
        return;
    const wxTreeItemId item = event.GetItem();
    const auto* data = item.IsOk() ? dynamic_cast<PageItemData*>(tree_->GetItemData(item)) : nullptr;
    if (data && data->page >= 0 && data->page < kOptionPageCount && container_->SelectPage(data->page))
        CallAfter([this] { FitPages(); });
}

void CDlgOptions::SelectTreeItem(int page)
{
    const wxTreeItemId item = items_[static_cast<std::size_t>(page)];
    if (!item.IsOk())
        return;
    selectingByProgram_ = true;
    tree_->SelectItem(item);
    selectingByProgram_ = false;
}

void CDlgOptions::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    DrawEtched(dc, topStrip_);
    DrawEtched(dc, bottomStrip_);
}
