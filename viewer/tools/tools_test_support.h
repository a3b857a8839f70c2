#pragma once
// Shared by the tool dialogs' tests: the shell's environment (scripted UI port, fake tools port,
// English texts) with the options at their defaults, a frame to own the dialogs, and helpers that
// read and type into a dialog's fields.
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "viewer/model/options.h"
#include "viewer/ui/ui_test_support.h"

namespace tools_test {

struct ToolsTest : ui_test::ShellEnvironment {
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Valdrin", wxPoint(0, 0), wxSize(300, 200));

    ToolsTest() { Options::Global().SetDefaults(); }
    ~ToolsTest() override
    {
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
};

inline wxTextCtrl* Edit(wxWindow& dialog, int id)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(id));
    EXPECT_NE(edit, nullptr) << "no edit " << id;
    return edit;
}

inline std::wstring Field(wxWindow& dialog, int id)
{
    wxTextCtrl* edit = Edit(dialog, id);
    return edit ? edit->GetValue().ToStdWstring() : std::wstring();
}

inline void Type(wxWindow& dialog, int id, const std::wstring& text)
{
    if (wxTextCtrl* edit = Edit(dialog, id))
        edit->SetValue(wxString(text));
}

// Runs `script` on the modal dialog of type D once it shows: for dialogs that a port makes itself.
// A dialog the script leaves open is ended with wxID_ABORT.
template <class D>
void WhenShown(std::function<void(D&)> script)
{
    wxTheApp->CallAfter([script] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = dynamic_cast<D*>(window);
            if (!dialog || !dialog->IsModal())
                continue;
            script(*dialog);
            if (dialog->IsModal()) {
                ADD_FAILURE() << "the script left the dialog open";
                dialog->EndModal(wxID_ABORT);
            }
            return;
        }
        ADD_FAILURE() << "no such dialog is shown";
    });
}

// Runs the events until `done` holds or two seconds have passed; true when it holds.
template <class Done>
bool RunEventsUntil(Done done)
{
    for (int i = 0; i < 200 && !done(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    return done();
}

} // namespace tools_test
