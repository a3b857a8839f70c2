#pragma once
// Two pages for the twenty game-information texts (rows 22 to 41): CPPGameInfoEdit edits them one
// at a time (template 142), CPPGameInfoView lists them (template 143). Nothing in the program shows
// them; they are made by class name (wxCreateDynamicObject) and then Create.
#include <string>
#include <vector>

#include <wx/panel.h>

class wxListCtrl;
class wxListEvent;
class wxTextCtrl;

class CPPGameInfoEdit : public wxPanel {
public:
    static constexpr int kTemplateId = 142;
    static constexpr int kListId = 1010;
    static constexpr int kEditId = 1012;

    CPPGameInfoEdit() = default;
    // Makes the list and the edit, then OnInitDialog.
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    // One list item per property under its display name; item 0 selected, its value in the edit.
    void OnInitDialog();
    // The page is left: the edit's text becomes the value of every selected item.
    bool OnKillActive();

    std::vector<std::wstring> values = std::vector<std::wstring>(20);

private:
    // A selected item shows its value; an item losing the selection keeps the edit's text.
    void OnItemSelected(wxListEvent& event);
    void OnItemDeselected(wxListEvent& event);

    wxListCtrl* list_ = nullptr;
    wxTextCtrl* edit_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CPPGameInfoEdit);
};

class CPPGameInfoView : public wxPanel {
public:
    static constexpr int kTemplateId = 143;
    static constexpr int kTextId = 1012;

    CPPGameInfoView() = default;
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY);

    // The page is shown: the non-empty values as a list (GameInfoViewText) in the edit.
    bool OnSetActive();

    const std::vector<std::wstring>* values = nullptr; // set by whoever makes the page

private:
    wxTextCtrl* text_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(CPPGameInfoView);
};
