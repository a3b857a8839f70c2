#pragma once
// A dialog's data exchange: its fields are filled from the dialog's values when it opens (as if
// typed: their change events run) and read back, checked, when the user confirms. A field that does not hold what it
// must shows a message through the UI port, takes the focus, and the exchange fails: the dialog stays open. Numbers are
// read and written without the locale.
#include <cstddef>
#include <string>

#include <wx/dialog.h>

#include "desktop/ui_port.h"

class wxSpinButton;
class wxTextCtrl;

// Where the exchange takes its two messages (UiPortText::IntegerRange, UiPortText::NotANumber) in
// the program's language; without it, or for an empty text, the built-in English ones. A
// translation whose conversions differ from the English text is not used.
void SetDataExchangeTexts(UiPortTexts texts);

class DataExchange {
public:
    // `save` false fills the fields from the values; true reads them back and checks them.
    DataExchange(wxWindow& dialog, bool save);

    bool IsSaving() const { return save_; }
    // A field refused its value; every later step of this exchange does nothing.
    bool Failed() const { return failed_; }

    // A text field; with `maxChars` the field takes no more than that many characters.
    void Text(int id, std::wstring& value, std::size_t maxChars = 0);
    // An integer field holding min..max; anything else is refused with the range message.
    void Int(int id, int& value, int min, int max);
    // A real field; text that is no number is refused.
    void Real(int id, double& value);
    void Check(int id, bool& value);
    // A check of the dialog's own refused the field after it showed its message: the field takes
    // the focus and the exchange fails.
    void FailField(int id);

private:
    template <class Control>
    Control* Find(int id) const;
    // Shows the message, gives the field the focus with its text selected, fails the exchange.
    void Fail(wxWindow* field, const std::wstring& message);
    void Refuse(wxWindow* field);

    wxWindow& dialog_;
    bool save_;
    bool failed_ = false;
};

// An edit with an up-down button beside it. The button steps the number in the edit within its own
// range, which may be narrower than the field's: a number typed beyond it stays as typed.
void PairSpinWithEdit(wxSpinButton* spin, wxTextCtrl* edit, int min, int max);

// The class library's dialog: OnInitDialog fills the fields from DoDataExchange when the dialog
// opens; OK reads them back and closes only when that succeeds; Cancel closes. Controls keep the
// ids the dialog templates give them; OK and Cancel are wx's own ids.
class CDialog : public wxDialog {
public:
    CDialog(wxWindow* parent, int templateId, const wxString& caption, long style = wxDEFAULT_DIALOG_STYLE);

    int GetTemplateId() const { return templateId_; }

    virtual void DoDataExchange(DataExchange&) {}
    // Fills the fields (false) or reads them back (true); false when a field refused its value.
    bool UpdateData(bool save);
    bool TransferDataToWindow() override { return UpdateData(false); }
    bool TransferDataFromWindow() override { return UpdateData(true); }

    // Runs when the dialog is about to show: fills the fields.
    virtual void OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

private:
    int templateId_;
};
