/*
 * Lays out the four panes of the main view and lets the user drag its two splitter bars. Create
 * copies the splitter sizes and placement flags from the global options into layout_. Each OnSize
 * runs LayoutPanes for the client size, moves the panes to the resulting rectangles and writes the
 * sizes that apply back into the options. A left press on a bar sets a drag mode and captures the
 * mouse; each motion then recomputes a size with SplitterSize and lays out again, until release,
 * capture loss or destruction ends the drag. theMainView points at the view from construction to
 * destruction.
 */
#include "viewer/ui/main_view.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>

#include "viewer/model/options.h"
#include "viewer/ui/shell_globals.h"

int SliderWidth()
{
    const int width = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
    // A non-positive metric falls back to 16 pixels.
    return width > 0 ? width : 16; // some themes report none
}

CMainView::CMainView()
{
    // The global is set at construction, before Create, so it is valid even before the window
    // exists.
    theMainView = this;
}

CMainView::~CMainView()
{
    // Releases the mouse capture if a drag is still running when the view goes away.
    EndDrag();
    // The global is cleared only if it still points here, so a newer view stays registered.
    if (theMainView == this)
        theMainView = nullptr;
}

bool CMainView::Create(wxWindow* parent)
{
    // No border of its own; the panes cover the area, so no background erasing either.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                          wxCLIP_CHILDREN | wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE))
        return false;
    // kControlId is 59648, which is above 0x7fff, so it is applied only after the window is
    // created.
    SetId(kControlId); // wx asserts on ids from 0x7fff on when creating, not afterwards
    const Options& options = Options::Global();
    // These four values must be in layout_ before the first OnSize below, which reads them.
    layout_.treePaneWidth = options.treePaneWidth;
    layout_.commentPaneHeight = options.commentPaneHeight;
    layout_.boardLeft = options.boardLeft;
    layout_.treeTop = options.treeTop;

    Bind(wxEVT_SIZE, [this](wxSizeEvent&) { OnSize(); });
    Bind(wxEVT_PAINT, &CMainView::OnPaint, this);
    Bind(wxEVT_MOTION, &CMainView::OnMouseMove, this);
    Bind(wxEVT_LEFT_DOWN, &CMainView::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CMainView::OnLeftUp, this);
    // The capture is already gone, so the drag ends here without ReleaseMouse. Clearing capturing_
    // keeps EndDrag from releasing it a second time.
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) {
        dragMode_ = 0;
        capturing_ = false;
    });
    OnSize();
    return true;
}

void CMainView::SetPane(MainPane which, wxWindow* window)
{
    // Slots are indexed by the enum value minus one, so Board (1) is slot 0; `which` must be one
    // of the four panes.
    panes_[static_cast<int>(which) - 1] = window;
    OnSize();
}

namespace {

void MovePane(wxWindow* pane, const PaneRect& r)
{
    if (pane == nullptr)
        return;
    // An empty rectangle hides the pane: GTK draws a window of size 0 as 1 x 1 at best.
    if (r.IsEmpty()) {
        pane->Hide();
        return;
    }
    // wxSIZE_ALLOW_MINUS_ONE makes wx use -1 coordinates as given instead of keeping the current
    // value.
    pane->SetSize(r.left, r.top, r.Width(), r.Height(), wxSIZE_ALLOW_MINUS_ONE);
    pane->Show();
    pane->Refresh();
}

} // namespace

void CMainView::OnSize()
{
    const wxSize size = GetClientSize();
    Options& options = Options::Global();
    // LayoutPanes works on layout_ in place; its board, comment, tree and slider rectangles are
    // applied just below.
    LayoutPanes(layout_, PaneRect{0, 0, size.x, size.y}, options.showTreePane, options.showCommentPane, SliderWidth());
    MovePane(GetPane(MainPane::Board), layout_.board);
    MovePane(GetPane(MainPane::Comment), layout_.comment);
    MovePane(GetPane(MainPane::Tree), layout_.tree);
    MovePane(GetPane(MainPane::Slider), layout_.slider);
    // Only sizes that are in use get stored: both sizes when both side panes show, only the width
    // when one shows, and neither when both are hidden. With only the comment pane shown,
    // commentPaneHeight keeps its old value.
    if (options.showTreePane && options.showCommentPane) {
        options.commentPaneHeight = layout_.commentPaneHeight;
        options.treePaneWidth = layout_.treePaneWidth;
    } else if (options.showTreePane || options.showCommentPane) {
        options.treePaneWidth = layout_.treePaneWidth;
    }
}

void CMainView::RelayoutPanes()
{
    OnSize();
    // Refresh(false) repaints the bars without erasing, and the comment and tree panes are
    // refreshed explicitly so they redraw in their new places.
    Refresh(false);
    for (MainPane pane : {MainPane::Comment, MainPane::Tree})
        if (wxWindow* window = GetPane(pane))
            window->Refresh();
}

void CMainView::OnPaint(wxPaintEvent&)
{
    // The buffered DC matches the wxBG_STYLE_PAINT set in Create, so nothing erases the background
    // before this paint.
    wxAutoBufferedPaintDC dc(this);
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(face));
    for (const PaneRect& r : {layout_.verticalBar, layout_.horizontalBar, layout_.board})
        if (!r.IsEmpty())
            dc.DrawRectangle(r.left, r.top, r.Width(), r.Height());

    // The sunken frame around slider and tree: shadow top-left, highlight bottom-right, then the
    // dark shadow and the face one pixel inside.
    const PaneRect& a = layout_.treeArea;
    // The two nested one-pixel edges need at least 4 pixels in each direction.
    if (a.Width() < 4 || a.Height() < 4)
        return;
    auto edge = [&](const PaneRect& r, const wxColour& topLeft, const wxColour& bottomRight) {
        dc.SetPen(wxPen(topLeft));
        dc.DrawLine(r.left, r.bottom - 1, r.left, r.top);
        dc.DrawLine(r.left, r.top, r.right - 1, r.top);
        dc.SetPen(wxPen(bottomRight));
        dc.DrawLine(r.right - 1, r.top, r.right - 1, r.bottom - 1);
        // The bottom line runs to left - 1 because DrawLine leaves out its end point, so the
        // corner pixel at left is still drawn.
        dc.DrawLine(r.right - 1, r.bottom - 1, r.left - 1, r.bottom - 1);
    };
    edge(a, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW),
         wxSystemSettings::GetColour(wxSYS_COLOUR_BTNHIGHLIGHT));
    // The inner edge is inset by one pixel on every side.
    edge(PaneRect{a.left + 1, a.top + 1, a.right - 1, a.bottom - 1},
         wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW), face);
}

void CMainView::UpdateCursor(int x, int y)
{
    if (layout_.horizontalBar.Contains(x, y))
        SetCursor(wxCursor(wxCURSOR_SIZENS));
    else if (layout_.verticalBar.Contains(x, y))
        SetCursor(wxCursor(wxCURSOR_SIZEWE));
    else
        SetCursor(wxNullCursor);
}

void CMainView::OnLeftDown(wxMouseEvent& event)
{
    // Skip lets other handlers see the click as well.
    event.Skip();
    const wxPoint p = event.GetPosition();
    // The horizontal bar is tested first: 1 means the horizontal bar, 2 the vertical bar, and 0 a
    // press elsewhere, which starts no drag.
    dragMode_ = layout_.horizontalBar.Contains(p.x, p.y) ? 1 : layout_.verticalBar.Contains(p.x, p.y) ? 2 : 0;
    // Capture is taken only once, so a second press during a drag does not capture twice.
    if (dragMode_ != 0 && !capturing_) {
        CaptureMouse();
        capturing_ = true;
    }
}

void CMainView::OnMouseMove(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    if (dragMode_ == 0) {
        // Without a drag, motion only sets the resize cursor over the bars.
        UpdateCursor(p.x, p.y);
        return;
    }
    const wxSize size = GetClientSize();
    if (dragMode_ == 1)
        layout_.commentPaneHeight = SplitterSize(p.y, 0, size.y, layout_.treeTop);
    else
        layout_.treePaneWidth = SplitterSize(p.x, 0, size.x, layout_.boardLeft);
    // OnSize also stores the dragged size in the options.
    OnSize();
    Refresh(false);
}

void CMainView::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    EndDrag();
}

void CMainView::EndDrag()
{
    // The mode is reset even when no capture was taken.
    dragMode_ = 0;
    if (capturing_) {
        capturing_ = false;
        ReleaseMouse();
    }
}
