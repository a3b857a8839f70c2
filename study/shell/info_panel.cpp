#include "study/shell/info_panel.h"

#include <algorithm>

#include <wx/sizer.h>

#include "study/data/app/helper_strings.h"
#include "study/shell/logic/study_bar_rules.h"
#include "study/shell/setup_dialog_support.h"
#include "study/shell/shell_room.h"

namespace {

constexpr int kButtonMargin = 1;

// The one control fills the pane less 1 pixel on each side.
void FillWithBorder(wxWindow& pane, wxWindow& control)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(&control, 1, wxEXPAND | wxALL, 1);
    pane.SetSizer(sizer);
}

} // namespace

CTextPane::CTextPane(wxWindow* parent, int templateId) : CTextPane(parent, templateId, 0)
{
    FillWithBorder(*this, *edit_);
}

CTextPane::CTextPane(wxWindow* parent, int templateId, long editStyle) : wxPanel(parent, templateId)
{
    SkinDialog(*this);
    edit_ = new wxTextCtrl(this, kPaneEditId, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | editStyle);
}

void CTextPane::SetText(const std::wstring& text)
{
    wxString shown(text);
    shown.Replace("\r\n", "\n");
    edit_->ChangeValue(shown);
}

CAnalysisPane::CAnalysisPane(wxWindow* parent, std::function<IShellRoom*()> activeRoom)
    : CTextPane(parent, 138, wxVSCROLL), activeRoom_(std::move(activeRoom))
{
    details_ = new wxButton(this, kDetailsButtonId, wxString(PaneDialogText(138, kDetailsButtonId)),
                            wxPoint(kButtonMargin, kButtonMargin));
    moveNumbers_ = new wxButton(this, kMoveNumbersButtonId, wxString(PaneDialogText(138, kMoveNumbersButtonId)));
    moveNumbers_->Move(details_->GetRect().GetRight() + 4, kButtonMargin);
    moveNumbers_->Enable(false);
    moveNumbers_->Hide();
    details_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (IShellRoom* room = activeRoom_ ? activeRoom_() : nullptr)
            room->ShowStatisticsDetails();
    });
    Bind(wxEVT_SIZE, &CAnalysisPane::OnSize, this);
}

void CAnalysisPane::OnSize(wxSizeEvent& event)
{
    event.Skip();
    // The buttons stay where they are; the text takes the rest, 2 pixels below the details button.
    const wxRect area = wxRect(GetClientSize()).Deflate(1);
    const int top = details_->GetRect().GetBottom() + 1 + 2;
    edit_->SetSize(area.x, top, area.width, std::max(area.GetBottom() + 1 - top, 0));
}

CGameInfoPane::CGameInfoPane(wxWindow* parent) : wxPanel(parent, 139)
{
    SkinDialog(*this);
    list_ = new CGameInfoList(this, kGameInfoListId);
    // Report rows are selected whole in wx; the grid lines are asked for.
    list_->SetWindowStyleFlag(list_->GetWindowStyleFlag() | wxLC_HRULES | wxLC_VRULES);
    FillWithBorder(*this, *list_);
    list_->PostSetCount();
}

CInfoPanel::CInfoPanel(wxWindow* parent, std::function<IShellRoom*()> activeRoom) : wxPanel(parent, kInfoPanelTemplate)
{
    SkinDialog(*this);
    tabs_ = new wxNotebook(this, kInfoTabsId, wxDefaultPosition, wxDefaultSize, wxNB_BOTTOM);
    comment_ = new CCommentPane(tabs_);
    gameInfo_ = new CGameInfoPane(tabs_);
    captures_ = new CCapturesPane(tabs_);
    analysis_ = new CAnalysisPane(tabs_, std::move(activeRoom));
    const platform::StringTable& strings = HelperStrings();
    tabs_->AddPage(comment_, wxString(strings.Get(10)));
    tabs_->AddPage(analysis_, wxString(strings.Get(45)));
    tabs_->AddPage(gameInfo_, wxString(strings.Get(46)));
    tabs_->AddPage(captures_, wxString(strings.Get(47)));
    // The tab strip in a smaller font, so that four tabs fit the panel's width; the panes keep
    // the usual one.
    const wxFont paneFont = tabs_->GetFont();
    wxFont tabFont = paneFont;
    tabFont.SetFractionalPointSize(tabFont.GetFractionalPointSize() * 0.85);
    tabs_->SetOwnFont(tabFont);
    for (std::size_t i = 0; i < tabs_->GetPageCount(); ++i)
        tabs_->GetPage(i)->SetFont(paneFont);
    tabs_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
        if (event.GetEventObject() == tabs_ && !changing_)
            ShowPane(event.GetSelection());
        event.Skip();
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(tabs_, 1, wxEXPAND | wxALL, 2);
    SetSizer(sizer);
    ShowPane(shown_);
}

void CInfoPanel::ShowPane(int index)
{
    shown_ = index;
    // Hiding or showing a page makes the native notebook pick another: those changes are ours.
    changing_ = true;
    const int count = static_cast<int>(tabs_->GetPageCount());
    const bool known = index >= 0 && index < count;
    // A hidden page cannot be selected: every page is shown before the change, or all hidden.
    for (int i = 0; i < count; ++i)
        tabs_->GetPage(static_cast<std::size_t>(i))->Show(known);
    if (known && tabs_->GetSelection() != index)
        tabs_->ChangeSelection(static_cast<std::size_t>(index));
    changing_ = false;
}
