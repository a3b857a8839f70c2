#pragma once
// The pane container: the one view filling the main frame's client area. It places the board view,
// comment view, branch tree view and move slider from the layout options and lets the user drag
// the two splitter bars between them. The panes are made by their own classes and handed in.
#include <array>

#include "viewer/layout/main_view_layout.h"
#include "viewer/ui/sdi_framework.h"

// The panes, by their control ids.
enum class MainPane { Board = 1, Comment = 2, Tree = 3, Slider = 4 };

class CMainView : public CView {
public:
    static constexpr int kControlId = 59648;

    CMainView();
    ~CMainView() override;

    // Creates the window and copies treePaneWidth, commentPaneHeight, boardLeft and treeTop from
    // the options; the panes come later through SetPane.
    bool Create(wxWindow* parent);

    // Hands a pane to the container (null takes it back); it is moved into place at once.
    void SetPane(MainPane which, wxWindow* window);
    wxWindow* GetPane(MainPane which) const { return panes_[static_cast<int>(which) - 1]; }

    // Lays the panes out for the client size and stores the sizes in the options.
    void OnSize();
    // After showCommentPane or showTreePane changed.
    void RelayoutPanes();

    const PaneLayout& Layout() const { return layout_; }
    int DragMode() const { return dragMode_; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouseMove(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnLeftUp(wxMouseEvent& event);
    void EndDrag();
    void UpdateCursor(int x, int y);

    PaneLayout layout_;
    int dragMode_ = 0; // 0 none, 1 the horizontal bar, 2 the vertical bar
    bool capturing_ = false;
    std::array<wxWindow*, 4> panes_{};
};

// The width of the move slider: the system's vertical scroll bar.
int SliderWidth();
