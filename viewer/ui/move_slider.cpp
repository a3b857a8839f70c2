/*
 * Links a vertical scroll bar to the position in the game record. ComputeSliderRange maps the
 * editor's current node to a bar range: in branch mode it covers the current tree's nodes,
 * otherwise the whole line counted by CountLineNodes. SliderTarget maps a scroll code and position
 * back to a node. CGameSlider sets its range on each current-node change. OnScroll resets the
 * thumb, lets OnVScroll move the editor, then sets the range again. Mouse-wheel events on the
 * slider go to the board view.
 */
#include "viewer/ui/move_slider.h"

#include <algorithm>

#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/model/record_tree.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/shell_globals.h"

namespace {

constexpr int kPageStep = 10;

int NodeCount(const GameTree& tree)
{
    return static_cast<int>(tree.nodes.size());
}

} // namespace

bool ComputeSliderRange(const GoEditor& editor, bool branchMode, SliderRange& range)
{
    // Without a current tree, false is returned and range is left untouched.
    if (!editor.currentTree)
        return false;
    if (branchMode) {
        range.max = NodeCount(*editor.currentTree) - 1;
        range.position = editor.currentIndex;
    } else {
        int before = 0;
        int after = 0;
        // In line mode the position is the count before plus the current index, so before = 12 and
        // currentIndex = 3 put the thumb at 15.
        const int total = editor.currentTree->CountLineNodes(before, after);
        range.max = total - 1;
        range.position = before + editor.currentIndex;
    }
    return true;
}

Node* SliderTarget(GameTree* currentTree, bool branchMode, int code, int position, int thumb)
{
    if (!currentTree)
        return nullptr;
    int p = 0;
    // Codes come from ScrollCodeOf. Line steps move by 1 and page steps by 10, while 4 and 5 jump
    // to the thumb position; any other code gives no target.
    switch (code) {
    case 0: p = position - 1; break;
    case 1: p = position + 1; break;
    case 2: p = position - kPageStep; break;
    case 3: p = position + kPageStep; break;
    case 4:
    case 5: p = thumb; break;
    default: return nullptr;
    }
    if (branchMode) {
        const int n = NodeCount(*currentTree);
        if (n == 0)
            return nullptr;
        // In branch mode the target is clamped into the tree, so -3 gives the first node and
        // anything past the end gives the last.
        return currentTree->nodes[static_cast<std::size_t>(std::clamp(p, 0, n - 1))].get();
    }
    // In line mode the walk starts at the line start with p clamped to 0. It subtracts each tree's
    // node count and follows the first child. With trees of 5 and 8 nodes, p = 7 lands on index 2
    // of the second tree; past the end it returns the last node of the last tree.
    GameTree* tree = currentTree->GetLineStart();
    p = std::max(p, 0);
    while (p >= NodeCount(*tree)) {
        p -= NodeCount(*tree);
        if (tree->children.empty())
            return tree->nodes.empty() ? nullptr : tree->nodes.back().get();
        tree = tree->children.front().get();
    }
    return tree->nodes[static_cast<std::size_t>(p)].get();
}

int ScrollCodeOf(wxEventType type)
{
    if (type == wxEVT_SCROLL_LINEUP)
        return 0;
    if (type == wxEVT_SCROLL_LINEDOWN)
        return 1;
    if (type == wxEVT_SCROLL_PAGEUP)
        return 2;
    if (type == wxEVT_SCROLL_PAGEDOWN)
        return 3;
    if (type == wxEVT_SCROLL_THUMBRELEASE)
        return 4;
    if (type == wxEVT_SCROLL_THUMBTRACK)
        return 5;
    // Top, bottom and changed events map to -1, which OnScroll ignores.
    return -1;
}

CGameSlider::CGameSlider(wxWindow* parent, wxWindowID id)
    : CWndBase(parent, id, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN)
{
    scrollBar_ = new wxScrollBar(this, kScrollBarId, wxPoint(0, 0), wxDefaultSize, wxSB_VERTICAL);
    // Position 0, thumb size 1, range 1 and page 1 give a single valid position until UpdateRange
    // runs.
    scrollBar_->SetScrollbar(0, 1, 1, 1, true);
    // Single arrows cannot be disabled here: the whole bar waits for the first notification.
    scrollBar_->Disable();
    for (wxEventType type : {wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN, wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN,
                             wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM,
                             wxEVT_SCROLL_CHANGED})
        scrollBar_->Bind(wxEventTypeTag<wxScrollEvent>(type), &CGameSlider::OnScroll, this);
    // The wheel over the slider steps through the record like the wheel over the board.
    for (wxWindow* window : {static_cast<wxWindow*>(this), static_cast<wxWindow*>(scrollBar_)})
        window->Bind(wxEVT_MOUSEWHEEL, &ForwardWheelToBoardView);
    Bind(wxEVT_SIZE, &CGameSlider::OnSize, this);
    // The slider becomes the global slider and the Slider shell sink, which is how it receives
    // current-node changes.
    theSlider = this;
    RegisterShellSink(ShellSink::Slider, this);
}

CGameSlider::~CGameSlider()
{
    // It unregisters only if it is still the registered slider.
    if (theSlider == this) {
        theSlider = nullptr;
        RegisterShellSink(ShellSink::Slider, nullptr);
    }
}

GoEditor* CGameSlider::Editor() const
{
    // Returns null when source is not a GoEditor, and callers then do nothing.
    return dynamic_cast<GoEditor*>(source);
}

void CGameSlider::OnCurrentNodeChanged(UpdateSink*, Node*, Node*)
{
    UpdateRange();
}

void CGameSlider::UpdateRange()
{
    const GoEditor* editor = Editor();
    SliderRange range;
    // Without an editor or tree, the bar keeps its last range and may stay disabled.
    if (!editor || !ComputeSliderRange(*editor, Options::Global().branchMode, range))
        return;
    // A count of max + 1 positions; an empty variation still keeps position 0 valid.
    scrollBar_->SetScrollbar(std::max(range.position, 0), 1, std::max(range.max + 1, 1), 1, true);
    // The first range that is set enables the bar, which is disabled at construction.
    scrollBar_->Enable();
}

void CGameSlider::OnVScroll(int code, int thumbPosition)
{
    GoEditor* editor = Editor();
    if (!editor || !editor->currentTree)
        return;
    // Scrolling moves the editor only in edit, auto-replay and tutor modes.
    if (editor->mode != MODE_EDIT && editor->mode != MODE_AUTO_REPLAY && editor->mode != MODE_TUTOR)
        return;
    // Line and page steps start from GetThumbPosition, which OnScroll has just reset to the
    // editor's position. Thumb codes use the position carried by the event.
    if (Node* target = SliderTarget(editor->currentTree, Options::Global().branchMode, code,
                                    scrollBar_->GetThumbPosition(), thumbPosition))
        editor->GoToNode(target);
}

void CGameSlider::OnScroll(wxScrollEvent& event)
{
    const int code = ScrollCodeOf(event.GetEventType());
    if (code >= 0) {
        // The native bar has already moved its thumb: line and page steps start from the position
        // the slider last set, and a scroll that moves no node puts the thumb back.
        int position = event.GetPosition();
        if (const GoEditor* editor = Editor()) {
            SliderRange range;
            if (ComputeSliderRange(*editor, Options::Global().branchMode, range))
                position = range.position;
        }
        // The thumb is put back before the move, so a scroll that finds no target leaves it where
        // the editor is.
        scrollBar_->SetThumbPosition(std::max(position, 0));
        OnVScroll(code, event.GetPosition());
        // This sets the thumb to the editor's new position after the move.
        UpdateRange();
    }
}

void CGameSlider::OnSize(wxSizeEvent& event)
{
    event.Skip();
    const wxSize size = GetClientSize();
    // The scroll bar fills the whole client area.
    scrollBar_->SetSize(0, 0, size.x, size.y);
    scrollBar_->Refresh();
}
