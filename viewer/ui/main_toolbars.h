#pragma once
// The two dockable toolbars of the main window: buttons from the toolbar resource, the default
// sets, the layout each user keeps in the store, the drop-down menus and the customise dialog.
#include <functional>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/bmpbndl.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/message_text.h"
#include "platform/settings_store.h"
#include "viewer/model/options.h"
#include "viewer/ui/command_images.h"
#include "viewer/ui/main_menu.h"

// "57600,57601,0,..." (0 a separator) and back; unknown or malformed entries are dropped.
std::wstring ToolbarLayoutText(const std::vector<int>& buttons);
std::vector<int> ParseToolbarLayoutText(std::wstring_view text);

class CToolBarEx : public wxAuiToolBar {
public:
    // `index` 0 main, 1 edit: the control id, caption and default buttons follow from it.
    CToolBarEx(wxWindow* parent, int index, const platform::StringTable& strings);

    int Index() const { return index_; }
    int ControlId() const;
    // The buttons now on the bar, 0 for a separator.
    std::vector<int> Buttons() const;
    // Replaces the buttons; commands the resource lacks are skipped.
    void SetButtons(const std::vector<int>& buttons);
    // The layout Reset brings back: the default set of creation.
    const std::vector<int>& DefaultButtons() const { return defaults_; }
    // Every button the customise dialog offers.
    const std::vector<int>& AvailableButtons() const { return available_; }

    // The user's layout from the store (nothing changes when none is stored) and back.
    void RestoreState(platform::AppProfile& profile);
    void SaveState(platform::AppProfile& profile) const;

    // Shows the customise dialog; true when the user confirmed it.
    bool Customize();
    // Tests answer the dialog instead of the user: true for OK.
    std::function<bool(class CToolbarCustomizeDlg&)> customizeHook;

    // Text labels: 0 shown, 1 on the right, 2 none; icons: 0 small, 1 large.
    int TextOption() const { return textOption_; }
    int IconOption() const { return iconOption_; }
    void SetOptions(int textOption, int iconOption);
    // The drop-down buttons cannot be check tools: their update rule's tick shows them pressed.
    void UpdateDropDownTicks();
    // The update rules of every button now, as an idle pass runs them.
    void RunUpdateRules()
    {
        DoIdleUpdate();
        UpdateDropDownTicks();
    }
    // The image index of a command on this bar (its position among the resource's buttons), or -1.
    int ImageIndex(int commandId) const;
    // Shows picture `imageIndex` of the resource on the button `commandId`.
    void SetButtonImage(int commandId, int imageIndex);
    int ShownImage(int commandId) const;

private:
    void AddButton(int id);
    void OnDropDown(wxAuiToolBarEvent& event);
    wxBitmapBundle Picture(int imageIndex) const;

    int index_;
    const platform::StringTable& strings_;
    std::vector<int> available_;
    std::vector<int> defaults_;
    std::vector<int> imageCommands_; // the command whose picture each image index shows
    std::vector<std::pair<int, int>> shownImages_;
    int textOption_ = 2;
    int iconOption_ = 0;
    int helpShown_ = 0;
};

// Available buttons on the left, the bar's buttons on the right; Add, Remove, Move Up, Move Down,
// Reset (the layout of creation) and the two display options.
class CToolbarCustomizeDlg : public wxDialog {
public:
    CToolbarCustomizeDlg(CToolBarEx& bar, const platform::StringTable& strings)
        : wxDialog(bar.GetParent(), wxID_ANY, wxString(Options::Global().messageTexts.Text(60213))), bar_(bar),
          strings_(strings), current_(bar.Buttons())
    {
        const MessageTexts& texts = Options::Global().messageTexts;
        // Each command with the picture of its button.
        wxVector<wxBitmapBundle> pictures;
        for (int id : bar.AvailableButtons())
            if (id != 0) {
                imageOf_.emplace_back(id, static_cast<int>(pictures.size()));
                pictures.push_back(CommandImage(id, 16));
            }
        available_ = NewList(pictures);
        chosen_ = NewList(pictures);
        auto* buttons = new wxBoxSizer(wxVERTICAL);
        auto addButton = [&](const wxString& label, void (CToolbarCustomizeDlg::*handler)()) {
            auto* button = new wxButton(this, wxID_ANY, label);
            button->Bind(wxEVT_BUTTON, [this, handler](wxCommandEvent&) { (this->*handler)(); });
            buttons->Add(button, 0, wxEXPAND | wxBOTTOM, 4);
        };
        addButton("&Add ->", &CToolbarCustomizeDlg::OnAdd);
        addButton("<- &Remove", &CToolbarCustomizeDlg::OnRemove);
        addButton("Move &Up", &CToolbarCustomizeDlg::OnUp);
        addButton("Move &Down", &CToolbarCustomizeDlg::OnDown);
        addButton("R&eset", &CToolbarCustomizeDlg::OnReset);

        text_ = new wxChoice(this, wxID_ANY);
        for (int id : {60216, 60217, 60218})
            text_->Append(wxString(texts.Text(id)));
        text_->SetSelection(bar.TextOption());
        icons_ = new wxChoice(this, wxID_ANY);
        for (int id : {60219, 60220})
            icons_->Append(wxString(texts.Text(id)));
        icons_->SetSelection(bar.IconOption());

        auto* lists = new wxBoxSizer(wxHORIZONTAL);
        lists->Add(available_, 1, wxEXPAND | wxALL, 6);
        lists->Add(buttons, 0, wxALL, 6);
        lists->Add(chosen_, 1, wxEXPAND | wxALL, 6);
        auto* options = new wxFlexGridSizer(2, 4, 6);
        options->Add(new wxStaticText(this, wxID_ANY, wxString(texts.Text(60214))), 0, wxALIGN_CENTER_VERTICAL);
        options->Add(text_);
        options->Add(new wxStaticText(this, wxID_ANY, wxString(texts.Text(60215))), 0, wxALIGN_CENTER_VERTICAL);
        options->Add(icons_);
        auto* top = new wxBoxSizer(wxVERTICAL);
        top->Add(lists, 1, wxEXPAND);
        top->Add(options, 0, wxALL, 6);
        top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
        SetSizerAndFit(top);
        Fill();
    }

    const std::vector<int>& Chosen() const { return current_; }
    int TextOption() const { return text_->GetSelection(); }
    int IconOption() const { return icons_->GetSelection(); }

    // For tests: the dialog's operations without clicks.
    void Select(int availableIndex, int chosenIndex)
    {
        if (availableIndex >= 0)
            available_->Select(availableIndex);
        if (chosenIndex >= 0)
            chosen_->Select(chosenIndex);
    }
    // The picture index a list shows for a row, -1 for none.
    int ShownImage(bool chosen, int row) const
    {
        wxListItem item;
        item.SetId(row);
        item.SetMask(wxLIST_MASK_IMAGE);
        return (chosen ? chosen_ : available_)->GetItem(item) ? item.GetImage() : -1;
    }
    int ImageOf(int id) const
    {
        for (const auto& [command, image] : imageOf_)
            if (command == id)
                return image;
        return -1;
    }

    void OnAdd() { OnAddBody(); }
    void OnRemove() { OnRemoveBody(); }
    void OnUp() { Move(-1); }
    void OnDown() { Move(1); }
    void OnReset() { OnResetBody(); }

private:
    std::wstring Label(int id) const
    {
        if (id == 0)
            return L"---";
        std::wstring text = CommandPrompt(strings_, id, 1);
        if (text.empty()) {
            text = CommandCaption(strings_, id);
            text = text.substr(0, text.find(L'\t'));
        }
        return text;
    }

    wxListView* NewList(const wxVector<wxBitmapBundle>& pictures)
    {
        auto* list = new wxListView(this, wxID_ANY, wxDefaultPosition, wxSize(240, 300),
                                    wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
        list->SetSmallImages(pictures);
        list->AppendColumn(wxString(), wxLIST_FORMAT_LEFT, 215);
        return list;
    }

    static void FillList(wxListView* list, const std::vector<int>& ids, const CToolbarCustomizeDlg& dialog)
    {
        list->DeleteAllItems();
        for (std::size_t i = 0; i < ids.size(); ++i)
            list->InsertItem(static_cast<long>(i), wxString(dialog.Label(ids[i])), dialog.ImageOf(ids[i]));
    }

    void Fill()
    {
        availableIds_.clear();
        availableIds_.push_back(0); // a separator may be added any number of times
        for (int id : bar_.AvailableButtons())
            if (id != 0 && std::find(current_.begin(), current_.end(), id) == current_.end())
                availableIds_.push_back(id);
        FillList(available_, availableIds_, *this);
        FillList(chosen_, current_, *this);
    }

    static int Selection(const wxListView* list)
    {
        const long row = list->GetFirstSelected();
        return row < 0 ? wxNOT_FOUND : static_cast<int>(row);
    }

    void OnAddBody()
    {
        const int a = Selection(available_);
        if (a == wxNOT_FOUND)
            return;
        const int at = Selection(chosen_) == wxNOT_FOUND ? static_cast<int>(current_.size()) : Selection(chosen_);
        current_.insert(current_.begin() + at, availableIds_[static_cast<std::size_t>(a)]);
        Fill();
        chosen_->Select(at);
    }
    void OnRemoveBody()
    {
        const int c = Selection(chosen_);
        if (c == wxNOT_FOUND)
            return;
        current_.erase(current_.begin() + c);
        Fill();
    }
    void Move(int by)
    {
        const int c = Selection(chosen_);
        const int to = c + by;
        if (c == wxNOT_FOUND || to < 0 || to >= static_cast<int>(current_.size()))
            return;
        std::swap(current_[static_cast<std::size_t>(c)], current_[static_cast<std::size_t>(to)]);
        Fill();
        chosen_->Select(to);
    }
    void OnResetBody()
    {
        current_ = bar_.DefaultButtons();
        Fill();
    }

    CToolBarEx& bar_;
    const platform::StringTable& strings_;
    std::vector<int> current_;
    std::vector<int> availableIds_;
    std::vector<std::pair<int, int>> imageOf_; // command, picture index
    wxListView* available_;
    wxListView* chosen_;
    wxChoice* text_;
    wxChoice* icons_;
};
