#pragma once
// The branch tip: a small always-on-top window, shown while the current node is the last of its
// sequence, listing where the record goes from there (the following variations, or at the end of a
// variation its siblings and the way back to the fork). A click on an entry goes there; the window
// can be dragged, and its place is kept in the options. One for the whole run, made at start-up.
// The entries and the layout are the rules of viewer/layout/branch_tip_layout.h.
#include <string>
#include <vector>

#include <wx/font.h>

#include "desktop/window_bases.h"
#include "platform/win32_types.h"
#include "viewer/model/play_path.h"
#include "viewer/model/update_sink.h"

class CBranchTip : public CCacheDrawWnd, public UpdateSink {
public:
    static constexpr unsigned kHintId = 60014;
    static constexpr unsigned kHintType = 0x01000040; // information, "don't display again"

    // The tip fills `frame`, its own top-level window.
    explicit CBranchTip(wxWindow* frame);
    ~CBranchTip() override;

    // The entries at the engine's current node; false (none) when the tip has nothing to show.
    bool BuildEntries();
    // The rectangles and the window's place on the screen, measured in the tip's own font.
    bool Layout() override;
    // Builds, lays out and moves the window there, shown without taking the focus; hidden without entries.
    void RefreshTip();
    // The first entry holding the client point, else -1.
    int HitEntry(const wxPoint& client) const;
    void Draw(wxDC& dc) override;

    void OnCurrentNodeChanged(UpdateSink* origin, Node* newNode, Node* oldNode) override;

    wxWindow* Frame() const { return GetParent(); }

    // For the mouse handlers (and the tests): a press, a move and a release at a client point.
    void OnLeftDown(const wxPoint& client);
    void OnMotion(const wxPoint& client);
    void OnLeftUp(const wxPoint& client);

    wxFont font;
    RECT windowRect{};
    std::wstring heading;
    std::vector<std::wstring> entries;
    std::vector<PlayPath> paths;
    std::vector<RECT> entryRects;
    RECT headerRect{};
    RECT closeRect{};
    int hoverEntry = -1;
    int currentEntry = -1;
    wxPoint dragStart;
    bool dragging = false;

private:
    void EndDrag();
    void FocusBoardView();
};

// The tip, made (hidden) and attached to the current engine when it does not exist yet.
CBranchTip* CreateBranchTip();
// With the option showBranchTip on: the tip, refreshed; otherwise nothing.
void ShowBranchTip();
// After showBranchTip changed: shown as above, or hidden.
void UpdateBranchTipOption();
// The program became active (true) or inactive or minimised (false): shown again only with entries.
void ShowBranchTipForActivation(bool active);
// At exit: the tip's window goes, and with it the tip.
void DestroyBranchTip();
