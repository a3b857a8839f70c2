/*
 * Base windows for the wx interface. CDlgBase is a panel that, on the init-dialog event, gives
 * each descendant control the tooltip string for its id and loads its data; it routes buttons and
 * Enter through OnCommand. CCacheDrawWnd paints through Draw, either directly or into a cached
 * client-sized bitmap that it then blits. CPageContainer validates the shown page before switching
 * and sizes every page to fill it.
 */
#include "desktop/window_bases.h"

#include <wx/dcbuffer.h>
#include <wx/dcclient.h>

#include <utility>

#include "platform/win32_types.h"

namespace {

std::function<std::wstring(std::uint32_t)>& ToolTipStrings()
{
    // Shared by all dialogs and read each time one initializes, so strings set later apply to
    // dialogs initialized afterwards.
    static std::function<std::wstring(std::uint32_t)> strings;
    return strings;
}

} // namespace

void SetToolTipStrings(std::function<std::wstring(std::uint32_t)> strings)
{
    ToolTipStrings() = std::move(strings);
}

// ---- CDlgBase ----

CDlgBase::CDlgBase(int templateId, wxWindow* parent) : wxPanel(parent, wxID_ANY), templateId_(templateId)
{
    Bind(wxEVT_TEXT_ENTER, &CDlgBase::HandleTextEnter, this);
    Bind(wxEVT_BUTTON, &CDlgBase::HandleButton, this);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
        OnInitDialog();
        // Not skipped, so wx's default handling of this event does not also run.
        event.Skip(false);
    });
}

void CDlgBase::OnInitDialog()
{
    // Tool tips by control id, from the current language (an id without a string shows no tip).
    const auto& strings = ToolTipStrings();
    // Every descendant is walked with an explicit stack, so controls inside nested windows also
    // get their tips.
    std::vector<wxWindow*> todo(GetChildren().begin(), GetChildren().end());
    while (!todo.empty()) {
        wxWindow* child = todo.back();
        todo.pop_back();
        for (wxWindow* grandChild : child->GetChildren())
            todo.push_back(grandChild);
        const int id = child->GetId();
        if (id <= 0 || !strings)
            continue;
        const std::wstring tip = strings(static_cast<std::uint32_t>(id));
        if (!tip.empty())
            child->SetToolTip(wxString(tip));
    }
    TransferDataToWindow();
}

bool CDlgBase::OnCommand(int id)
{
    // OK is reported as handled but does nothing here; Cancel runs OnCancel.
    if (id == IDOK)
        return true;
    if (id == IDCANCEL) {
        OnCancel();
        return true;
    }
    return false;
}

bool CDlgBase::UpdateData(bool save)
{
    // Saving runs the validators first and copies data out only when they all pass.
    if (save)
        return Validate() && TransferDataFromWindow();
    return TransferDataToWindow();
}

void CDlgBase::HandleTextEnter(wxCommandEvent&)
{
    // Handled here, so the text field does not go on to press the dialog's default button.
    OnCommand(IDOK);
}

void CDlgBase::HandleButton(wxCommandEvent& event)
{
    if (!OnCommand(event.GetId()))
        event.Skip();
}

// ---- CCacheDrawWnd ----

CCacheDrawWnd::CCacheDrawWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxWindow(parent, id, pos, size, style)
{
    // The whole client area is copied on every paint: no background erasing.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CCacheDrawWnd::OnPaint, this);
}

CCacheDrawWnd::~CCacheDrawWnd()
{
    if (memoryDC.IsOk())
        memoryDC.SelectObject(wxNullBitmap);
}

void CCacheDrawWnd::Draw(wxDC&) {}

void CCacheDrawWnd::PaintTo(wxDC& target)
{
    if (!useCache) {
        Draw(target);
        return;
    }
    const wxSize client = GetClientSize();
    if (client.x <= 0 || client.y <= 0)
        return;
    // The cache is remade only when the client size changed. Otherwise Draw repaints into the same
    // bitmap, which is then copied whole.
    if (!cacheBitmap.IsOk() || cacheBitmap.GetSize() != client) {
        memoryDC.SelectObject(wxNullBitmap);
        cacheBitmap = wxBitmap(client.x, client.y);
        memoryDC.SelectObject(cacheBitmap);
    }
    Draw(memoryDC);
    target.Blit(0, 0, client.x, client.y, &memoryDC, 0, 0);
}

void CCacheDrawWnd::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    PaintTo(dc);
}

// ---- CPageContainer ----

CPageContainer::CPageContainer(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size)
{
    Bind(wxEVT_SIZE, &CPageContainer::OnSize, this);
}

void CPageContainer::AddPage(CDlgBase* page)
{
    if (page->GetParent() != this)
        page->Reparent(this);
    pages.push_back(page);
}

bool CPageContainer::SelectPage(int index)
{
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return false;
    // Leaving a page saves and validates it first; a failure keeps it shown and returns false.
    // ShowPage skips this check.
    if (current >= 0 && current < static_cast<int>(pages.size()) && !pages[current]->UpdateData(true))
        return false;
    return ShowPage(index);
}

bool CPageContainer::ShowPage(int index)
{
    if (index < 0 || index >= static_cast<int>(pages.size()))
        return false;
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        pages[i]->Show(i == index);
    current = index;
    return true;
}

void CPageContainer::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize client = GetClientSize();
    for (CDlgBase* page : pages)
        page->SetSize(0, 0, client.x, client.y);
}
