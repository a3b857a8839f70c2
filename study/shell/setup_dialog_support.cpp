/*
 * Shared steps for the setup dialogs. They take control texts from SetupDialogText by dialog and
 * control id, skin a dialog under the name "Dialog", and build an OK and Cancel sizer. Two
 * exchange steps copy between an int and a check box or a drop-down list, in the direction
 * DataExchange's IsSaving gives.
 */
#include "study/shell/setup_dialog_support.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>

#include "study/shell/logic/setup_dialog_texts.h"
#include "study/shell/skin.h"

wxString DialogLabel(int dialogId, int controlId)
{
    return wxString(SetupDialogText(dialogId, controlId));
}

void SkinDialog(wxWindow& window)
{
    SkinWindow(&window, "Dialog");
}

wxSizer* CreateOkCancel(wxWindow& dialog, int dialogId)
{
    auto* buttons = new wxStdDialogButtonSizer;
    // Control ids 1 and 2 of the template give the OK and Cancel texts.
    auto* ok = new wxButton(&dialog, wxID_OK, DialogLabel(dialogId, 1));
    ok->SetDefault();
    buttons->AddButton(ok);
    buttons->AddButton(new wxButton(&dialog, wxID_CANCEL, DialogLabel(dialogId, 2)));
    buttons->Realize();
    return buttons;
}

void ExchangeFlag(DataExchange& dx, wxWindow& parent, int id, int& flag)
{
    auto* box = dynamic_cast<wxCheckBox*>(parent.FindWindow(id));
    wxASSERT_MSG(box, "data exchange with a missing check box");
    // Does nothing after an earlier failure, or when the control is missing in a build without
    // asserts.
    if (dx.Failed() || !box)
        return;
    if (dx.IsSaving())
        flag = box->GetValue() ? 1 : 0;
    else
        box->SetValue(flag != 0);
}

void ExchangeChoice(DataExchange& dx, wxWindow& parent, int id, int& row)
{
    auto* choice = dynamic_cast<wxChoice*>(parent.FindWindow(id));
    wxASSERT_MSG(choice, "data exchange with a missing drop-down list");
    if (dx.Failed() || !choice)
        return;
    if (dx.IsSaving()) {
        row = choice->GetSelection();
        return;
    }
    // A row outside the list, for example 5 in a list of 3 or -1, becomes wxNOT_FOUND.
    const bool inList = row >= 0 && row < static_cast<int>(choice->GetCount());
    choice->SetSelection(inList ? row : wxNOT_FOUND);
}
