#pragma once
// For tests: the modal dialogs of the program run for real, each answered by a script.
#include <deque>
#include <functional>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/timer.h>

namespace scripted_test {

// Every dialog shown modally runs for real, and the next script runs inside its loop; the script
// ends it (OK, Cancel or EndModal). A dialog with no script left is a failure and is cancelled, as
// is one still open after 10 s.
class ScriptedDialogs : public wxModalDialogHook {
public:
    ScriptedDialogs()
    {
        guard_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            ADD_FAILURE() << "the dialog was still open after 10 s";
            if (current_ && current_->IsModal())
                current_->EndModal(wxID_CANCEL);
        });
        Register();
    }
    ~ScriptedDialogs() override
    {
        Unregister();
        EXPECT_TRUE(scripts_.empty()) << scripts_.size() << " dialog(s) never shown";
    }

    template <class Dialog>
    void Expect(std::function<void(Dialog&)> script)
    {
        scripts_.push_back([script](wxDialog* dlg) {
            auto* typed = dynamic_cast<Dialog*>(dlg);
            ASSERT_NE(typed, nullptr) << "another dialog was shown: " << dlg->GetTitle();
            script(*typed);
        });
    }

protected:
    int Enter(wxDialog* dlg) override
    {
        // A file dialog enters twice: once as itself, once as a dialog.
        if (dlg == current_)
            return wxID_NONE;
        if (scripts_.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << dlg->GetTitle();
            return wxID_CANCEL;
        }
        auto script = std::move(scripts_.front());
        scripts_.pop_front();
        current_ = dlg;
        guard_.StartOnce(10000);
        dlg->CallAfter([script, dlg] {
            script(dlg);
            // A script that failed early leaves the dialog open.
            if (dlg->IsModal()) {
                ADD_FAILURE() << "the script left the dialog open";
                dlg->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog* dlg) override
    {
        if (dlg != current_)
            return;
        current_ = nullptr;
        guard_.Stop();
    }

private:
    std::deque<std::function<void(wxDialog*)>> scripts_;
    wxDialog* current_ = nullptr;
    wxTimer guard_;
};

} // namespace scripted_test
