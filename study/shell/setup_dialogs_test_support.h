/*
 * Dialog-test fixture that sends the Helper's message boxes to a recorder and sets Simplified
 * Chinese as the interface language, restoring both when destroyed. It also provides helpers that
 * find a control by id under a root window to read its text, type into it, select a row with the
 * matching change event, read the selection, or check whether it is shown.
 */
#pragma once
// For the tests of the setup and small dialogs: the scripted UI port, a recorder of the Helper's
// message boxes, the interface language put back afterwards, and small steps on controls.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "desktop/app_test_support.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/data/app/settings_files.h"

namespace setup_test {

// Keeps only each box's text. Count matches against HelperStrings in the language in force, so it
// should be called while the fixture's language is still set.
struct RecordedMessages : IStudyMessagePort {
    std::vector<std::wstring> texts;
    void ShowMessageBox(const std::wstring& text, const std::wstring& /*caption*/) override { texts.push_back(text); }
    int Count(std::uint32_t id) const
    {
        int n = 0;
        for (const std::wstring& text : texts)
            n += text == HelperStrings().Get(id);
        return n;
    }
};

struct DialogTest : ui_test::AppEnvironment {
    RecordedMessages messages;
    // Captured at member initialisation, before the constructor body changes UiLanguage.
    int savedLanguage = UiLanguage;

    DialogTest()
    {
        SetStudyMessagePort(&messages);
        UiLanguage = kUiSimplifiedChinese;
        HelperStrings().ClearLanguage();
    }
    ~DialogTest() override
    {
        SetStudyMessagePort(nullptr);
        UiLanguage = savedLanguage;
        HelperStrings().ClearLanguage();
    }
};

// An edit gives its value, any other control its label. A missing control yields "<no control>",
// so a failed comparison names the cause.
inline wxString TextOf(wxWindow& root, int id)
{
    wxWindow* control = root.FindWindow(id);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(control))
        return edit->GetValue();
    return control ? control->GetLabel() : wxString("<no control>");
}

inline void Type(wxWindow& root, int id, const wxString& text)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(root.FindWindow(id));
    ASSERT_NE(edit, nullptr) << "no edit " << id;
    edit->SetValue(text);
}

// Selects a row as the user would: the selection and its change event.
inline void Choose(wxWindow& root, int id, int row)
{
    wxWindow* control = root.FindWindow(id);
    ASSERT_NE(control, nullptr) << "no control " << id;
    // Built as a choice event and switched to a list-box event when the control is a wxListBox.
    // FAIL returns before anything is sent.
    wxCommandEvent event(wxEVT_CHOICE, id);
    if (auto* choice = dynamic_cast<wxChoice*>(control)) {
        choice->SetSelection(row);
    } else if (auto* list = dynamic_cast<wxListBox*>(control)) {
        list->SetSelection(row);
        event.SetEventType(wxEVT_LISTBOX);
    } else {
        FAIL() << "no list " << id;
    }
    event.SetInt(row);
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
}

inline int Selection(wxWindow& root, int id)
{
    if (auto* choice = dynamic_cast<wxChoice*>(root.FindWindow(id)))
        return choice->GetSelection();
    if (auto* list = dynamic_cast<wxListBox*>(root.FindWindow(id)))
        return list->GetSelection();
    // -2 tells "no list with this id" apart from wxNOT_FOUND (-1), which means no row is selected.
    return -2;
}

inline bool Shown(wxWindow& root, int id)
{
    wxWindow* control = root.FindWindow(id);
    return control && control->IsShown();
}

} // namespace setup_test
