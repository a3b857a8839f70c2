#pragma once
// The move slider: a vertical scroll bar beside the board showing where the current node lies on
// the line being read; scrolling moves the current node along that line. It keeps no copy of the
// record and reads the engine's current tree and index on every change.
#include <wx/scrolbar.h>

#include "desktop/window_bases.h"
#include "viewer/model/update_sink.h"

class GameTree;
class GoEditor;
class Node;

// The slider's range 0..max and its position.
struct SliderRange {
    int max = 0;
    int position = 0;
};

// The range and position for the engine's current node: the current variation alone in branch
// mode, else the first-child line through it. Nothing without a current tree.
bool ComputeSliderRange(const GoEditor& editor, bool branchMode, SliderRange& range);

// The node a scroll code leads to from the scroll bar's `position`: 0/1 line up/down, 2/3 page
// up/down (ten nodes), 4/5 the thumb at `thumb`. Null for other codes or without a node there.
Node* SliderTarget(GameTree* currentTree, bool branchMode, int code, int position, int thumb);

class CGameSlider : public CWndBase, public UpdateSink {
public:
    static constexpr int kScrollBarId = 10;

    explicit CGameSlider(wxWindow* parent, wxWindowID id = 4);
    ~CGameSlider() override;

    void OnCurrentNodeChanged(UpdateSink* origin, Node* newNode, Node* oldNode) override;
    void UpdateRange();
    // Moves the engine's current node for a scroll code; the position follows the notification.
    void OnVScroll(int code, int thumbPosition);

    wxScrollBar* GetScrollBar() const { return scrollBar_; }

private:
    GoEditor* Editor() const;
    void OnSize(wxSizeEvent& event);
    void OnScroll(wxScrollEvent& event);

    wxScrollBar* scrollBar_ = nullptr;
};

// The scroll code of a wx scroll event type; -1 for top, bottom, end of scroll and anything else.
int ScrollCodeOf(wxEventType type);
