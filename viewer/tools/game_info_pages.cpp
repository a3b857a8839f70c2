/*
 * Two panels for the game-information texts, registered so that they can be made by class name.
 * The edit page pairs a list of property names with one multiline edit over values. Selecting an
 * item loads its value, deselecting it stores the edit's text back, and OnKillActive stores that
 * text into every selected item. Each time the view page is activated, it fills a read-only text
 * from the values it points to.
 */
#include "viewer/tools/game_info_pages.h"

#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "viewer/layout/tool_texts.h"
#include "viewer/model/property_table.h"
#include "viewer/tools/dialog_texts.h"

wxIMPLEMENT_DYNAMIC_CLASS(CPPGameInfoEdit, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(CPPGameInfoView, wxPanel);

bool CPPGameInfoEdit::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxPanel::Create(parent, id))
        return false;
    SetLabel(wxString(DialogText(kTemplateId, 0))); // the caption a sheet would show on the tab
    list_ = new wxListCtrl(this, kListId, wxDefaultPosition, FromDIP(wxSize(160, 240)), wxLC_REPORT | wxLC_NO_HEADER);
    list_->AppendColumn("", wxLIST_FORMAT_LEFT, FromDIP(140));
    edit_ = new wxTextCtrl(this, kEditId, "", wxDefaultPosition, FromDIP(wxSize(260, 240)), wxTE_MULTILINE);
    list_->Bind(wxEVT_LIST_ITEM_SELECTED, &CPPGameInfoEdit::OnItemSelected, this);
    list_->Bind(wxEVT_LIST_ITEM_DESELECTED, &CPPGameInfoEdit::OnItemDeselected, this);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(list_, 0, wxALL | wxEXPAND, 7);
    sizer->Add(edit_, 1, wxTOP | wxBOTTOM | wxRIGHT | wxEXPAND, 7);
    SetSizerAndFit(sizer);
    // The list and edit are filled here, so values must hold their texts before Create is called.
    OnInitDialog();
    return true;
}

void CPPGameInfoEdit::OnInitDialog()
{
    list_->DeleteAllItems();
    for (int i = 0; i < kGameInfoRows; ++i)
        list_->InsertItem(i, wxString(GetPropertyDisplayName(kFirstGameInfoRow + i)));
    list_->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    // ChangeValue sets the edit without sending a text event.
    edit_->ChangeValue(wxString(values[0]));
}

bool CPPGameInfoEdit::OnKillActive()
{
    const std::wstring text = edit_->GetValue().ToStdWstring();
    // Every selected item gets the same text; with none selected, nothing is stored.
    for (long item = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); item != -1;
         item = list_->GetNextItem(item, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED))
        values[static_cast<std::size_t>(item)] = text;
    return true;
}

void CPPGameInfoEdit::OnItemSelected(wxListEvent& event)
{
    edit_->ChangeValue(wxString(values[static_cast<std::size_t>(event.GetIndex())]));
}

void CPPGameInfoEdit::OnItemDeselected(wxListEvent& event)
{
    values[static_cast<std::size_t>(event.GetIndex())] = edit_->GetValue().ToStdWstring();
}

bool CPPGameInfoView::Create(wxWindow* parent, wxWindowID id)
{
    if (!wxPanel::Create(parent, id))
        return false;
    SetLabel(wxString(DialogText(kTemplateId, 0))); // the caption a sheet would show on the tab
    text_ =
        new wxTextCtrl(this, kTextId, "", wxDefaultPosition, FromDIP(wxSize(420, 240)), wxTE_MULTILINE | wxTE_READONLY);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(text_, 1, wxALL | wxEXPAND, 7);
    SetSizerAndFit(sizer);
    return true;
}

bool CPPGameInfoView::OnSetActive()
{
    // With no values attached, the text is emptied.
    text_->ChangeValue(values ? wxString(GameInfoViewText(*values)) : wxString());
    return true;
}
