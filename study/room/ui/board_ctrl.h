#pragma once
// The Helper's board window: shows a board control state and turns mouse and keys into three
// messages queued to its parent, looked up when posting (nothing is posted without one).
#include <wx/dc.h>
#include <wx/event.h>
#include <wx/window.h>

#include "study/room/board_ctrl_state.h"
#include "study/room/ui/board_painting.h"
#include "study/room/ui/board_pictures.h"

// The messages: the event's id is the number, and GetInt() the point of a click.
inline constexpr int WM_BOARD_CLICK = 3031;      // a point clicked, or Enter on the cursor point
inline constexpr int WM_BOARD_SELECTRECT = 3032; // a selection drag ended; see selectionRect
inline constexpr int WM_BOARD_RCLICK = 3033;     // right button pressed anywhere
wxDECLARE_EVENT(EVT_BOARD_CLICK, wxCommandEvent);
wxDECLARE_EVENT(EVT_BOARD_SELECTRECT, wxCommandEvent);
wxDECLARE_EVENT(EVT_BOARD_RCLICK, wxCommandEvent);

class CBoardCtrl : public wxWindow {
public:
    CBoardCtrl() = default;
    CBoardCtrl(wxWindow* parent, wxWindowID id = 100, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize);
    ~CBoardCtrl() override;

    bool Create(wxWindow* parent, wxWindowID id = 100, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);

    // Releases the pictures, then loads those of state.settings from the program's folders (or
    // the given ones); the owner then recomputes the layout and redraws.
    void LoadStyleResources();
    void LoadStyleResources(const BoardPictureFolders& folders);
    void ReleaseStyleResources();
    // Layout from the current client size.
    int RecalcLayout();
    // Marks or unmarks the dead group at the point and shows it at once.
    void ToggleDeadGroup(int point);
    // Erase, invalidate, update now.
    void RedrawNow();
    // Everything the paint step puts on the screen, the selection band included, into a DC of the
    // client's size.
    void PaintBoard(wxDC& dc, const wxSize& size);

    CBoardCtrlState state;
    CBoardStylePictures pictures;

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void OnMotion(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);
    void Post(wxEventType type, int message, int value);

    BoardPaintCache paintCache_;
};
