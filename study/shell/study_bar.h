#pragma once
// The study bar (template 141) on the study panel's second tab: fifteen buttons that run their room
// operation on the active room, enabled twice a second from that room's state.
#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/timer.h>

class IShellRoom;

class CStudyBar : public wxPanel {
public:
    static constexpr int kTimerPeriodMs = 500;

    // `activeRoom` gives the main frame's active room, or null.
    CStudyBar(wxWindow* parent, std::function<IShellRoom*()> activeRoom);

    // Timer 1: each button by its room query, or all disabled without an active room.
    void UpdateButtons();
    wxButton* Button(int id) const;

private:
    void OnButton(int id);
    // Enables one button and disables the other of the replay pair, and focuses the enabled one.
    void SwapReplayButtons(int enable, int disable);

    std::function<IShellRoom*()> activeRoom_;
    std::vector<wxButton*> buttons_;
    wxTimer timer_;
};
