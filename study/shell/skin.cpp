/*
 * Keeps one process-wide skin state. SkinInit marks it started; SkinLoad reads a look from a file
 * in the program folder only once it is started; SkinWindow and SkinControl apply the look's
 * background and text colours while one is loaded. SkinExit resets to the empty state, after which
 * all of these calls change nothing.
 */
#include "study/shell/skin.h"

#include <optional>
#include <string>

#include <wx/window.h>

#include "platform/file_system.h"
#include "study/shell/logic/skin_file.h"

namespace {

struct SkinState {
    bool started = false;
    std::optional<SkinLook> look;
};

SkinState& State()
{
    static SkinState state;
    return state;
}

wxColour ToColour(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

void ApplyLook(wxWindow* window, const SkinLook& look)
{
    window->SetBackgroundColour(ToColour(look.background));
    window->SetForegroundColour(ToColour(look.text));
}

} // namespace

void SkinInit(std::string_view)
{
    State() = SkinState{true, std::nullopt};
}

void SkinLoad(std::string_view fileName)
{
    SkinState& state = State();
    if (!state.started)
        return;
    // Replaces any earlier look with whatever ReadSkinFile returns, so an unreadable file leaves
    // no look in force.
    state.look = ReadSkinFile(platform::ProgramFolder() + std::string(fileName));
}

void SkinWindow(wxWindow* window, std::string_view skinName)
{
    const SkinState& state = State();
    if (window == nullptr || !state.look || skinName != "Dialog")
        return;
    ApplyLook(window, *state.look);
    // Only direct children are coloured, and top-level children such as owned dialogs are skipped.
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            ApplyLook(child, *state.look);
    window->Refresh();
}

void SkinControl(wxWindow* control)
{
    const SkinState& state = State();
    if (control != nullptr && state.look) {
        ApplyLook(control, *state.look);
        control->Refresh();
    }
}

void SkinExit()
{
    State() = SkinState{};
}

bool SkinActive()
{
    return State().look.has_value();
}
