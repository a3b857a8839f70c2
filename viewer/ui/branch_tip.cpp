/*
 * Runs the branch tip. CreateBranchTip makes one CBranchTip filling a borderless BranchTipFrame,
 * stores it in theBranchTip, registers it as the shell's BranchTip sink and points it at
 * theEditor. Each node change reaches ShowBranchTip; with showBranchTip on, it calls RefreshTip.
 * RefreshTip builds heading, entries and paths from the editor, lays them out, then resizes the
 * frame and shows it without activation, or hides it when nothing is listed. The mouse handlers
 * share hoverEntry, dragging and dragStart to paint the hovered entry, drag the window, follow an
 * entry's path or close the tip.
 */
#include "viewer/ui/branch_tip.h"

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/settings.h>

#include "desktop/text_drawing.h"
#include "viewer/layout/branch_tip_layout.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/ui/app_strings.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/main_frame.h"
#include "viewer/ui/sdi_framework.h"
#include "viewer/ui/shell_globals.h"

namespace {

// The tip's own top-level window: no parent, no frame, above the others, out of the task bar. It
// never keeps the program running once the main window has gone.
class BranchTipFrame : public wxFrame {
public:
    BranchTipFrame()
        : wxFrame(nullptr, wxID_ANY, "Branch Tip", wxDefaultPosition, wxDefaultSize,
                  wxFRAME_TOOL_WINDOW | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP | wxBORDER_NONE)
    {
    }
    bool ShouldPreventAppExit() const override { return false; }
};

wxColour ToColour(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// RECT keeps edges, wxRect an origin and a size: {10, 20, 110, 70} becomes a 100 by 50 rectangle
// at (10, 20).
wxRect ToWxRect(const RECT& r)
{
    return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// The tip's source when it is a GoEditor, otherwise the global theEditor; callers still check the
// result for null.
GoEditor* TipEditor(const CBranchTip& tip)
{
    auto* editor = dynamic_cast<GoEditor*>(tip.source);
    return editor ? editor : theEditor;
}

} // namespace

// The one font set here serves both Layout's measuring and Draw, so the laid-out rectangles fit
// the drawn text. Mouse events go to the public handlers, which the tests also call directly.
CBranchTip::CBranchTip(wxWindow* frame) : CCacheDrawWnd(frame, wxID_ANY)
{
    font = wxFont(wxFontInfo(9).FaceName("Verdana"));
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) { OnLeftDown(event.GetPosition()); });
    Bind(wxEVT_MOTION, [this](wxMouseEvent& event) { OnMotion(event.GetPosition()); });
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) { OnLeftUp(event.GetPosition()); });
    Bind(wxEVT_MOUSE_CAPTURE_LOST, [this](wxMouseCaptureLostEvent&) { dragging = false; });
    // The pointer gone, no entry stays painted as the one under it.
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
        // During a drag the pointer may leave the captured window; the hover is then left as it
        // is.
        if (!dragging && hoverEntry != -1) {
            hoverEntry = -1;
            Refresh(false);
        }
    });
    Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& event) {
        const bool overEntry = HitEntry(wxPoint(event.GetX(), event.GetY())) >= 0;
        event.SetCursor(wxCursor(overEntry ? wxCURSOR_HAND : wxCURSOR_ARROW));
    });
}

CBranchTip::~CBranchTip()
{
    // Only the registered tip clears the global and the sink. DestroyBranchTip clears both before
    // the window goes, so this check then finds another value.
    if (theBranchTip == this) {
        theBranchTip = nullptr;
        RegisterShellSink(ShellSink::BranchTip, nullptr);
    }
    if (HasCapture())
        ReleaseMouse();
}

bool CBranchTip::BuildEntries()
{
    // Built in a local and moved in even when nothing was built, so entries from an earlier node
    // never outlive a failed build.
    BranchTipEntries built;
    const Options& options = Options::Global();
    const GoEditor* editor = TipEditor(*this);
    const bool any =
        editor && BuildBranchTipEntries(*editor, options.branchMode, options.viewOptions.nextMoveStartingChar,
                                        options.messageTexts, built);
    heading = std::move(built.heading);
    entries = std::move(built.entries);
    paths = std::move(built.paths);
    currentEntry = built.currentEntry;
    entryRects.assign(entries.size(), RECT{});
    return any;
}

// Always returns true. The anchor is the stored corner, or the pointer when branchTipPosX is
// negative; that one option decides both coordinates. The display area nearest the anchor bounds
// the window, so a stored (60000, 60000) still opens inside a display.
bool CBranchTip::Layout()
{
    // Measured in the font the texts are drawn in.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(font);
    const TipTextMeasure measure = [&dc](std::wstring_view text) {
        wxCoord width = 0, height = 0;
        dc.GetTextExtent(wxString(text.data(), text.size()), &width, &height);
        return TextSize{width, height};
    };
    Options& options = Options::Global();
    const wxPoint pointer = wxGetMousePosition();
    const POINT anchor{options.branchTipPosX < 0 ? pointer.x : options.branchTipPosX,
                       options.branchTipPosX < 0 ? pointer.y : options.branchTipPosY};
    const wxRect area = NearestDisplayArea(wxRect(anchor.x, anchor.y, 1, 1));
    const BranchTipLayout layout =
        LayoutBranchTip(heading, entries, measure, options.branchTipPosX, options.branchTipPosY,
                        POINT{pointer.x, pointer.y}, RECT{area.x, area.y, area.x + area.width, area.y + area.height});
    headerRect = layout.headerRect;
    closeRect = layout.closeRect;
    entryRects = layout.entryRects;
    windowRect = layout.windowRect;
    return true;
}

// Order matters. Entries come first, then Layout; the frame moves and resizes before the tip is
// sized to fill it at (0, 0), so it appears already in place. With no entries the window is only
// hidden and the old rectangles stay.
void CBranchTip::RefreshTip()
{
    if (!BuildEntries()) {
        if (Frame()->IsShown())
            Frame()->Hide();
        return;
    }
    Layout();
    const wxRect rect = ToWxRect(windowRect);
    Frame()->SetSize(rect);
    SetSize(0, 0, rect.width, rect.height);
    Refresh(false);
    if (!Frame()->IsShown())
        static_cast<wxFrame*>(Frame())->ShowWithoutActivating();
}

int CBranchTip::HitEntry(const wxPoint& client) const
{
    return HitBranchTipEntry(entryRects, POINT{client.x, client.y});
}

// The face is white, with a light shadow colour on the left and top edges and a dark one on the
// right and bottom. Hover wins over current, so the current entry under the pointer is blue, not
// red; other entries are black (0).
void CBranchTip::Draw(wxDC& dc)
{
    const wxFont previous = dc.GetFont();
    dc.SetFont(font);
    const wxSize size = GetClientSize();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW)));
    dc.DrawLine(0, size.y - 1, 0, 0);
    dc.DrawLine(0, 0, size.x - 1, 0);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DDKSHADOW)));
    dc.DrawLine(size.x - 1, 0, size.x - 1, size.y - 1);
    // Runs to -1 so the bottom edge reaches column 0 even where a line's last point is left out.
    dc.DrawLine(size.x - 1, size.y - 1, -1, size.y - 1);
    dc.SetBackgroundMode(wxTRANSPARENT);

    dc.SetTextForeground(*wxBLACK);
    DrawTextWrapped(dc, heading, headerRect);
    for (std::size_t i = 0; i < entries.size() && i < entryRects.size(); ++i) {
        const int index = static_cast<int>(i);
        const COLORREF colour = index == hoverEntry ? RGB(0, 0, 255) : index == currentEntry ? RGB(255, 0, 0) : 0;
        dc.SetTextForeground(ToColour(colour));
        DrawTextWrapped(dc, entries[i], entryRects[i]);
    }

    dc.SetPen(*wxBLACK_PEN);
    dc.DrawRectangle(ToWxRect(closeRect));
    dc.DrawLine(closeRect.left, closeRect.top, closeRect.right, closeRect.bottom);
    dc.DrawLine(closeRect.left, closeRect.bottom - 1, closeRect.right, closeRect.top - 1);
    dc.SetFont(previous);
}

void CBranchTip::OnCurrentNodeChanged(UpdateSink*, Node*, Node*)
{
    ShowBranchTip();
}

void CBranchTip::OnLeftDown(const wxPoint& client)
{
    // A press on the close box or on an entry starts no drag, so its release can act as a click.
    if (RectContains(closeRect, POINT{client.x, client.y}) || HitEntry(client) >= 0)
        return;
    // Screen coordinates, because the window moves under the pointer and client ones would move
    // with it.
    dragStart = ClientToScreen(client);
    dragging = true;
    if (!HasCapture())
        CaptureMouse();
}

void CBranchTip::OnMotion(const wxPoint& client)
{
    // Each step moves the frame by the screen distance since the last event and restarts from
    // there. A press at (300, 200) then a move to (330, 220) shifts it by (30, 20). The corner is
    // stored on every step, so the next Layout anchors there.
    if (dragging) {
        const wxPoint now = ClientToScreen(client);
        const wxPoint corner = Frame()->GetPosition() + (now - dragStart);
        Frame()->Move(corner);
        Options::Global().branchTipPosX = corner.x;
        Options::Global().branchTipPosY = corner.y;
        dragStart = now;
        return;
    }
    const int hit = HitEntry(client);
    if (hit != hoverEntry) {
        hoverEntry = hit;
        Refresh(false);
    }
}

void CBranchTip::OnLeftUp(const wxPoint& client)
{
    // A release that ends a drag never counts as a click, even over an entry.
    if (dragging) {
        EndDrag();
        return;
    }
    if (const int hit = HitEntry(client); hit >= 0) {
        // Going there refreshes the tip, which replaces the paths.
        const PlayPath path = paths[static_cast<std::size_t>(hit)];
        hoverEntry = -1;
        if (GoEditor* editor = TipEditor(*this))
            editor->GoToPath(path);
        FocusBoardView();
        return;
    }
    // Acts on a release over the box. The option goes off and the tip hides, the hint box shows
    // under kHintId unless its answer was remembered, then the board takes the focus.
    if (RectContains(closeRect, POINT{client.x, client.y})) {
        Options::Global().showBranchTip = false;
        UpdateBranchTipOption();
        AppMessageBox(LoadAppString(kHintId), kHintType, kHintId);
        FocusBoardView();
    }
}

void CBranchTip::EndDrag()
{
    dragging = false;
    if (HasCapture())
        ReleaseMouse();
}

void CBranchTip::FocusBoardView()
{
    if (!theBoardView)
        return;
    if (wxWindow* top = wxGetTopLevelParent(theBoardView))
        top->Raise();
    theBoardView->SetFocus();
}

// Returns the existing tip when there is one. The new frame is not shown yet and owns the tip as
// its child, so destroying the frame destroys the tip.
CBranchTip* CreateBranchTip()
{
    if (theBranchTip)
        return theBranchTip;
    auto* frame = new BranchTipFrame;
    auto* tip = new CBranchTip(frame);
    theBranchTip = tip;
    RegisterShellSink(ShellSink::BranchTip, tip);
    tip->SetSource(theEditor);
    return tip;
}

void ShowBranchTip()
{
    if (Options::Global().showBranchTip)
        CreateBranchTip()->RefreshTip();
}

void UpdateBranchTipOption()
{
    if (Options::Global().showBranchTip)
        ShowBranchTip();
    else if (theBranchTip && theBranchTip->Frame()->IsShown())
        theBranchTip->Frame()->Hide();
}

// Nothing is rebuilt here. The tip shows again only when the last build left entries, and hides in
// every other case.
void ShowBranchTipForActivation(bool active)
{
    if (!Options::Global().showBranchTip || !theBranchTip)
        return;
    wxWindow* frame = theBranchTip->Frame();
    if (active && !theBranchTip->entries.empty()) {
        if (!frame->IsShown())
            static_cast<wxFrame*>(frame)->ShowWithoutActivating();
    } else if (frame->IsShown()) {
        frame->Hide();
    }
}

void DestroyBranchTip()
{
    // The global and the sink are cleared first, so nothing reaches the tip through them while its
    // frame, and with it the tip, is destroyed.
    CBranchTip* tip = theBranchTip;
    if (!tip)
        return;
    theBranchTip = nullptr;
    RegisterShellSink(ShellSink::BranchTip, nullptr);
    tip->SetSource(nullptr);
    tip->Frame()->Destroy();
}
