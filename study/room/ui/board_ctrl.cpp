/*
 * A wxWidgets window that shows the board held in `state` and turns mouse and key input into
 * command events for its parent. Each paint draws the whole board, plus any selection rectangle,
 * into a memory bitmap and copies that bitmap to the screen; a size change recomputes the layout
 * in `state`. Clicks, finished drag selections and right clicks are posted with wxQueueEvent, so
 * the parent handles them after the handler returns. Create binds the handlers, loads the pictures
 * for the current settings and lays the board out, in that order.
 */
#include "study/room/ui/board_ctrl.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/pen.h>

wxDEFINE_EVENT(EVT_BOARD_CLICK, wxCommandEvent);
wxDEFINE_EVENT(EVT_BOARD_SELECTRECT, wxCommandEvent);
wxDEFINE_EVENT(EVT_BOARD_RCLICK, wxCommandEvent);

// The constructor only forwards to Create; if Create fails, the window is left without handlers.
CBoardCtrl::CBoardCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    Create(parent, id, pos, size);
}

void CBoardCtrl::LoadStyleResources()
{
    LoadStyleResources(ProgramPictureFolders());
}

void CBoardCtrl::LoadStyleResources(const BoardPictureFolders& folders)
{
    // The pictures are chosen from state.settings as they stand when this runs.
    pictures.Load(state.settings, folders);
}

void CBoardCtrl::ReleaseStyleResources()
{
    pictures.Release();
}

CBoardCtrl::~CBoardCtrl()
{
    // A window destroyed in the middle of a drag still holds the mouse capture, so the capture is
    // released first.
    if (HasCapture())
        ReleaseMouse();
}

bool CBoardCtrl::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
{
    // The paint step covers every pixel: no background erase, so the board never flickers.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    if (!wxWindow::Create(parent, id, pos, size, wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE | wxBORDER_NONE))
        return false;
    Bind(wxEVT_PAINT, &CBoardCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &CBoardCtrl::OnSize, this);
    Bind(wxEVT_LEFT_DOWN, &CBoardCtrl::OnLeftDown, this);
    Bind(wxEVT_LEFT_UP, &CBoardCtrl::OnLeftUp, this);
    Bind(wxEVT_MOTION, &CBoardCtrl::OnMotion, this);
    Bind(wxEVT_RIGHT_DOWN, &CBoardCtrl::OnRightDown, this);
    Bind(wxEVT_KEY_DOWN, &CBoardCtrl::OnKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CBoardCtrl::OnCaptureLost, this);
    LoadStyleResources();
    RecalcLayout();
    return true;
}

int CBoardCtrl::RecalcLayout()
{
    const wxSize size = GetClientSize();
    state.SetClientSize(size.x, size.y);
    return state.RecalcLayout();
}

void CBoardCtrl::ToggleDeadGroup(int point)
{
    // Only a change reported by the state triggers a repaint.
    if (state.ToggleDeadGroup(point))
        RedrawNow();
}

void CBoardCtrl::RedrawNow()
{
    // Refresh marks the window for painting, and Update paints it at once instead of waiting for
    // the next paint event.
    Refresh();
    Update();
}

void CBoardCtrl::PaintBoard(wxDC& dc, const wxSize& size)
{
    PaintBoardState(dc, size, state, &pictures, paintCache_);
    if (state.dragging) {
        // Drawn over the finished picture rather than inverted on the screen: the next paint
        // without it is the erase.
        const RECT& r = state.selectionRect;
        dc.SetPen(wxPen(*wxWHITE, 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
}

void CBoardCtrl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    // An empty client area has nothing to paint, so no bitmap is made for it.
    if (size.x <= 0 || size.y <= 0)
        return;
    wxBitmap buffer(size);
    {
        // The memory DC is closed at the end of this scope, which releases the bitmap before it is
        // drawn to the screen.
        wxMemoryDC memory(buffer);
        PaintBoard(memory, size);
    }
    dc.DrawBitmap(buffer, 0, 0);
}

void CBoardCtrl::OnSize(wxSizeEvent& event)
{
    event.Skip();
    RecalcLayout();
}

void CBoardCtrl::OnLeftDown(wxMouseEvent& event)
{
    event.Skip();
    const wxPoint at = event.GetPosition();
    // In selection mode a press starts a rectangle. Capturing the mouse keeps the motion and
    // release events coming even when the pointer leaves the window.
    if (state.selectionMode == 1) {
        state.BeginDrag(at.x, at.y);
        if (!HasCapture())
            CaptureMouse();
        Refresh();
        return;
    }
    const int point = state.HitTest(at.x, at.y);
    // HitTest gives a negative value off the board, and then nothing is posted.
    if (point >= 0)
        Post(EVT_BOARD_CLICK, WM_BOARD_CLICK, point);
}

void CBoardCtrl::OnMotion(wxMouseEvent& event)
{
    event.Skip();
    if (!state.dragging)
        return;
    state.DragTo(event.GetPosition().x, event.GetPosition().y);
    Refresh();
}

void CBoardCtrl::OnLeftUp(wxMouseEvent& event)
{
    event.Skip();
    if (!state.dragging)
        return;
    // The event carries 0; the rectangle itself stays in state.selectionRect.
    state.EndDrag(event.GetPosition().x, event.GetPosition().y);
    if (HasCapture())
        ReleaseMouse();
    Refresh();
    Post(EVT_BOARD_SELECTRECT, WM_BOARD_SELECTRECT, 0);
}

void CBoardCtrl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    // Another window took the mouse: the drag is abandoned, nothing is selected.
    state.dragging = 0;
    Refresh();
}

void CBoardCtrl::OnRightDown(wxMouseEvent& event)
{
    event.Skip();
    Post(EVT_BOARD_RCLICK, WM_BOARD_RCLICK, 0);
}

void CBoardCtrl::OnKeyDown(wxKeyEvent& event)
{
    event.Skip();
    // Keys move the cursor only when keyboardCursor is 1; the Skip above passes every key on
    // either way.
    if (state.keyboardCursor != 1)
        return;
    // With Ctrl held, each key moves three points. StepCursor reports whether the cursor moved, so
    // a step that does not move causes no repaint.
    const int step = event.ControlDown() ? 3 : 1;
    bool moved = false;
    switch (event.GetKeyCode()) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        // Enter acts as a click on the cursor point, but only when a position is shown and the
        // point lies on it.
        if (state.HasPosition() && state.position.IsOnBoard(state.cursorPoint))
            Post(EVT_BOARD_CLICK, WM_BOARD_CLICK, state.cursorPoint);
        return;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: moved = state.StepCursor(-step, 0); break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: moved = state.StepCursor(step, 0); break;
    case WXK_UP:
    case WXK_NUMPAD_UP: moved = state.StepCursor(0, -step); break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: moved = state.StepCursor(0, step); break;
    default: return;
    }
    if (moved)
        Refresh();
}

void CBoardCtrl::Post(wxEventType type, int message, int value)
{
    wxWindow* parent = GetParent();
    if (parent == nullptr)
        return;
    // The message number goes where wxCommandEvent takes its id, and the value goes into its int.
    // wxQueueEvent takes ownership of the heap-allocated event. Without a parent nothing is
    // posted.
    auto* event = new wxCommandEvent(type, message);
    event->SetInt(value);
    event->SetEventObject(this);
    wxQueueEvent(parent->GetEventHandler(), event);
}
