/*
 * Builds a panel of buttons taken from StudyBarButtons and sends each click to the active room
 * through the callback given at construction. A timer runs every kTimerPeriodMs and re-enables
 * each button according to what the active room reports. A press on either replay button first
 * swaps the pair's enabled state, then runs the room command, and the next tick recomputes both
 * from the room.
 */
#include "study/shell/study_bar.h"

#include <wx/sizer.h>

#include "study/shell/logic/study_bar_rules.h"
#include "study/shell/setup_dialog_support.h"
#include "study/shell/shell_room.h"

namespace {

constexpr int kTimerId = 1;
constexpr int kGap = 2;

} // namespace

CStudyBar::CStudyBar(wxWindow* parent, std::function<IShellRoom*()> activeRoom)
    : wxPanel(parent, wxID_ANY), activeRoom_(std::move(activeRoom)), timer_(this, kTimerId)
{
    // The panel takes the template id as its own id; the test checks it.
    SetId(kStudyBarTemplate);
    SkinDialog(*this);
    for (const StudyBarButton& entry : StudyBarButtons()) {
        // The ids lie above wx's range for new windows: given after creation.
        auto* button = new wxButton(this, wxID_ANY, wxString(PaneDialogText(kStudyBarTemplate, entry.id)),
                                    wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        // Assigned after creation for the reason above; Button() and the enable query rely on it.
        button->SetId(entry.id);
        button->Bind(wxEVT_BUTTON, [this, id = entry.id](wxCommandEvent&) { OnButton(id); });
        buttons_.push_back(button);
    }
    // Six steps in a row, the two comment steps, then the undo, try and replay pairs.
    auto* steps = new wxGridSizer(1, 6, kGap, kGap);
    for (std::size_t i = 0; i < 6; ++i)
        steps->Add(buttons_[i], 1, wxEXPAND);
    // A grid with two columns and as many rows as the remaining buttons need.
    auto* pairs = new wxGridSizer(2, kGap, kGap);
    for (std::size_t i = 6; i < buttons_.size(); ++i)
        pairs->Add(buttons_[i], 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(steps, 0, wxEXPAND | wxALL, kGap);
    column->Add(pairs, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    SetSizer(column);

    // The handler is bound to kTimerId, the same id the timer was created with, so other timers on
    // the panel do not trigger it.
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { UpdateButtons(); }, kTimerId);
    // Sets the states at once rather than waiting half a second for the first tick.
    UpdateButtons();
    timer_.Start(kTimerPeriodMs);
}

wxButton* CStudyBar::Button(int id) const
{
    // A linear search by id; an id that is not in the list gives null.
    for (wxButton* button : buttons_)
        if (button->GetId() == id)
            return button;
    return nullptr;
}

void CStudyBar::UpdateButtons()
{
    // An empty callback counts as having no room, so every button is disabled.
    IShellRoom* room = activeRoom_ ? activeRoom_() : nullptr;
    for (wxButton* button : buttons_)
        button->Enable(room != nullptr && room->IsStudyCommandEnabled(button->GetId()));
}

void CStudyBar::SwapReplayButtons(int enable, int disable)
{
    Button(disable)->Enable(false);
    wxButton* enabled = Button(enable);
    enabled->Enable(true);
    enabled->SetFocus();
}

void CStudyBar::OnButton(int id)
{
    IShellRoom* room = activeRoom_ ? activeRoom_() : nullptr;
    if (room == nullptr)
        return;
    // The swap is only until the next tick; UpdateButtons then takes both states from the room.
    if (id == kStudyBarAutoReplay)
        SwapReplayButtons(kStudyBarStopReplay, kStudyBarAutoReplay);
    else if (id == kStudyBarStopReplay)
        SwapReplayButtons(kStudyBarAutoReplay, kStudyBarStopReplay);
    room->RunStudyCommand(id);
}
