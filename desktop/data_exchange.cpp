/*
 * Moves values between a dialog's controls and variables, one way or the other depending on the
 * save flag. DataExchange finds each control by id. On save it checks typed numbers, shows a
 * warning through the UI port, and focuses the first field that fails. After that, every later
 * call returns at once. CDialog runs DoDataExchange through UpdateData: it loads the controls on
 * init and saves them on OK. Warning texts come from a translator that can be set, with the
 * built-in English as the fallback.
 */
#include "desktop/data_exchange.h"

#include <algorithm>
#include <utility>

#include <wx/checkbox.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "platform/message_text.h"
#include "platform/text_toolkit.h"
#include "platform/win32_types.h"

namespace {

constexpr wchar_t kIntegerRangeText[] = L"Please enter an integer between %d and %d.";
constexpr wchar_t kNotANumberText[] = L"Please enter a number.";

UiPortTexts& Texts()
{
    static UiPortTexts texts;
    return texts;
}

std::wstring Message(UiPortText which, const wchar_t* builtIn, std::initializer_list<platform::FormatArg> args)
{
    // Texts() stays empty until SetDataExchangeTexts is called; an empty translation also falls
    // back to the built-in text.
    const std::wstring translated = Texts() ? Texts()(which) : std::wstring();
    return platform::FormatTranslated(translated.empty() ? builtIn : translated, builtIn, args);
}

std::wstring Decimal(long long value)
{
    return platform::FormatWide(L"%d", {value});
}

} // namespace

void SetDataExchangeTexts(UiPortTexts texts)
{
    Texts() = std::move(texts);
}

DataExchange::DataExchange(wxWindow& dialog, bool save) : dialog_(dialog), save_(save) {}

template <class Control>
Control* DataExchange::Find(int id) const
{
    // The cast gives null when the id names a window of another type; callers return on null.
    auto* control = dynamic_cast<Control*>(dialog_.FindWindow(id));
    wxASSERT_MSG(control, "data exchange with a missing or different control");
    return control;
}

void DataExchange::Fail(wxWindow* field, const std::wstring& message)
{
    UiPort().MessageBox(message, MB_OK | MB_ICONWARNING, 0);
    Refuse(field);
}

void DataExchange::Refuse(wxWindow* field)
{
    // Once set, this makes every later exchange call return early, so only the first bad field is
    // reported and focused.
    failed_ = true;
    field->SetFocus();
    if (auto* edit = dynamic_cast<wxTextCtrl*>(field))
        edit->SelectAll();
}

void DataExchange::FailField(int id)
{
    wxWindow* field = dialog_.FindWindow(id);
    wxASSERT_MSG(field, "data exchange with a missing control");
    // A missing field still fails the exchange, so OK cannot close the dialog.
    if (!field) {
        failed_ = true;
        return;
    }
    Refuse(field);
}

void DataExchange::Text(int id, std::wstring& value, std::size_t maxChars)
{
    auto* edit = Find<wxTextCtrl>(id);
    if (failed_ || !edit)
        return;
    if (!save_) {
        // GTK would cut a longer stored value at once; such a value is cut only when read back.
        const bool limit = maxChars && !edit->IsMultiLine();
        // The limit is lifted before SetValue and put back only if the value fits. For example,
        // with maxChars 8 a 12-character value shows whole and stays unlimited until saving cuts
        // it to 8.
        if (limit)
            edit->SetMaxLength(0);
        edit->SetValue(wxString(value));
        if (limit && value.size() <= maxChars)
            edit->SetMaxLength(maxChars);
        return;
    }
    value = edit->GetValue().ToStdWstring();
    // A multi-line field has no limit of its own.
    if (maxChars && value.size() > maxChars)
        value.resize(maxChars);
}

void DataExchange::Int(int id, int& value, int min, int max)
{
    auto* edit = Find<wxTextCtrl>(id);
    if (failed_ || !edit)
        return;
    if (!save_) {
        edit->SetValue(wxString(Decimal(value)));
        return;
    }
    const std::optional<long long> typed = platform::ReadWholeInteger(edit->GetValue().ToStdWstring());
    // The value is read as long long, so the range check catches numbers beyond int before the
    // cast. For example, with min 1 and max 99, typing 150 warns "between 1 and 99".
    if (!typed || *typed < min || *typed > max) {
        Fail(edit, Message(UiPortText::IntegerRange, kIntegerRangeText, {min, max}));
        return;
    }
    value = static_cast<int>(*typed);
}

void DataExchange::Real(int id, double& value)
{
    auto* edit = Find<wxTextCtrl>(id);
    if (failed_ || !edit)
        return;
    if (!save_) {
        // %.15g writes at most 15 significant digits and no trailing zeros, so 0.5 shows as 0.5.
        edit->SetValue(wxString(platform::FormatWide(L"%.15g", {value})));
        return;
    }
    const std::optional<double> typed = platform::ReadWholeReal(edit->GetValue().ToStdWstring());
    if (!typed) {
        Fail(edit, Message(UiPortText::NotANumber, kNotANumberText, {}));
        return;
    }
    value = *typed;
}

void DataExchange::Check(int id, bool& value)
{
    auto* box = Find<wxCheckBox>(id);
    if (failed_ || !box)
        return;
    if (save_)
        value = box->GetValue();
    else
        box->SetValue(value);
}

void PairSpinWithEdit(wxSpinButton* spin, wxTextCtrl* edit, int min, int max)
{
    spin->SetRange(min, max);
    // The button starts from the number in the edit, held within its own range.
    auto follow = [spin, edit, min, max](wxCommandEvent& event) {
        event.Skip();
        // Text that is not a whole number leaves the spin button where it is. A number outside the
        // range is clamped: with a range of 0 to 100, typing 500 sets the button to 100.
        if (const auto typed = platform::ReadWholeInteger(edit->GetValue().ToStdWstring()))
            spin->SetValue(static_cast<int>(std::clamp<long long>(*typed, min, max)));
    };
    edit->Bind(wxEVT_TEXT, follow);
    spin->Bind(wxEVT_SPIN, [edit](wxSpinEvent& event) {
        event.Skip();
        // ChangeValue sends no wxEVT_TEXT, so this update does not feed back into the spin handler
        // above.
        edit->ChangeValue(wxString(Decimal(event.GetPosition())));
    });
}

CDialog::CDialog(wxWindow* parent, int templateId, const wxString& caption, long style)
    : wxDialog(parent, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize, style), templateId_(templateId)
{
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOK(); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); }, wxID_CANCEL);
}

bool CDialog::UpdateData(bool save)
{
    DataExchange exchange(*this, save);
    DoDataExchange(exchange);
    return !exchange.Failed();
}

void CDialog::OnInitDialog()
{
    UpdateData(false);
}

void CDialog::OnOK()
{
    // The wx validators run first. If they or the exchange fail, the dialog stays open.
    if (Validate() && UpdateData(true))
        EndDialog(wxID_OK);
}

void CDialog::OnCancel()
{
    EndDialog(wxID_CANCEL);
}
