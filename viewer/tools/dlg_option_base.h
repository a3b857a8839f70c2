#pragma once
// The base of the options dialog's pages: a page copies its option fields from the global options
// when it is made, exchanges them with its controls, and writes them back in Apply.
#include <string>

#include "desktop/data_exchange.h"
#include "desktop/window_bases.h"
#include "platform/win32_types.h"

class wxButton;
class wxCheckBox;
class wxColourPickerCtrl;
class wxRadioButton;
class wxStaticBoxSizer;
class wxStaticText;
class wxTextCtrl;

class CDlgOptionBase : public CDlgBase {
public:
    CDlgOptionBase(int templateId, wxWindow* parent);

    // OK and Cancel raised inside the page (Enter, the page's own buttons) go to the options dialog,
    // the page's grandparent, and count as handled; every other command is CDlgBase's.
    bool OnCommand(int id) override;

    // The page's fields and their checks; fills them (loading) or reads them back (saving).
    virtual void DoDataExchange(DataExchange& dx) = 0;
    // Writes the page's values into the global options.
    virtual void Apply() = 0;

    // The live-apply step of the pages that show their changes at once: checks the whole page;
    // when that passes, Apply, then the open record's engine tells every view. False, changing
    // nothing, when a field refused its value (its message has been shown) or while the fields are
    // being filled.
    bool ApplyNow();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

protected:
    // Controls with the page's texts (resources/valdrin_dialogs.inc by the page's template id).
    wxStaticBoxSizer* MakeGroup(int boxId);
    wxCheckBox* MakeCheck(wxWindow* parent, int id);
    // The text in front of the field `fieldId`.
    wxStaticText* MakeLabel(wxWindow* parent, int fieldId);
    // Enter in it reaches the page as OK.
    wxTextCtrl* MakeEdit(wxWindow* parent, int id, int width);
    wxButton* MakeBrowseButton(wxWindow* parent, int id);
    // A colour button; closing its popup applies the page at once, whether a colour was chosen or not.
    wxColourPickerCtrl* MakeColour(wxWindow* parent, int id);
    // A radio button; `first` starts its group.
    wxRadioButton* MakeRadio(wxWindow* parent, int id, bool first);

    // A colour button's exchange: COLORREF becomes wxColour only at the control.
    void ExchangeColour(DataExchange& dx, int id, COLORREF& colour);
    // A pair of radios starting at `firstId`: `index` 0 is the first, 1 the second.
    void ExchangeRadio(DataExchange& dx, int firstId, int secondId, int& index);

    // The Open prompt for a path field: the file must exist, the prompt starts in the folder of the
    // field's text, the filter is the message text `filterTextId`; the chosen path fills the field.
    void ChooseFileFor(int fieldId, int filterTextId);
    // A path field's check on saving: when `required`, the path must name a file that can be read;
    // otherwise message 60170 with the path, the field takes the focus and the exchange fails.
    void CheckReadableFile(DataExchange& dx, int fieldId, const std::wstring& path, bool required);

private:
    bool filling_ = false;
};
