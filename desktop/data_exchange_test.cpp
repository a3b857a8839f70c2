/*
 * Drives the data exchange through a dialog with one field of each kind, its values kept as
 * members. Each test fills the fields with UpdateData(false), types text into them, reads them
 * back with UpdateData(true), then checks the members and the message boxes the scripted UI port
 * collected. The fixture installs the port before the dialog is used and removes it, together with
 * any translated texts, when the test ends, so no test sees another's settings. kLater is always
 * the last field read, so its member shows whether a refusal stopped the exchange.
 */
#include "desktop/data_exchange.h"

#include <string>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/spinbutt.h>
#include <wx/textctrl.h>

#include "desktop/app_test_support.h"
#include "tests/support/comma_locale.h"

namespace {

// Ids begin at 101 and count up; kLater is exchanged last, after every other field.
enum { kSize = 101, kSpin, kKomi, kName, kNote, kFlag, kLater };

// A dialog with one field of each kind, its values as members.
class FieldsDialog : public CDialog {
public:
    explicit FieldsDialog(wxWindow* parent) : CDialog(parent, 300, "fields")
    {
        size = new wxTextCtrl(this, kSize);
        spin = new wxSpinButton(this, kSpin);
        // The spin steps over 1..10000, while the integer field below takes 1..100000; the spin
        // test relies on that gap.
        PairSpinWithEdit(spin, size, 1, 10000);
        new wxTextCtrl(this, kKomi);
        new wxTextCtrl(this, kName);
        new wxTextCtrl(this, kNote, "", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE);
        new wxCheckBox(this, kFlag, "flag");
        new wxTextCtrl(this, kLater);
        new wxButton(this, wxID_OK, "OK");
        new wxButton(this, wxID_CANCEL, "Cancel");
    }
    // The order of the calls is the order of reading: a field refused here leaves every member
    // exchanged after it untouched.
    void DoDataExchange(DataExchange& dx) override
    {
        dx.Int(kSize, sizeValue, 1, 100000);
        dx.Real(kKomi, komi);
        // The same limit of 5 applies to a single-line field here and to a multi-line one below;
        // the tests show the two behave differently on reading.
        dx.Text(kName, name, 5);
        // The name has already been read when this check runs; the refusal only keeps the fields
        // after it from being read.
        if (dx.IsSaving() && name == refusedName)
            dx.FailField(kName);
        dx.Text(kNote, note, 5);
        dx.Check(kFlag, flag);
        dx.Int(kLater, later, 0, 9);
    }
    wxString Field(int id) const { return static_cast<wxTextCtrl*>(FindWindow(id))->GetValue(); }
    // SetValue, unlike ChangeValue, sends the text event, so the paired spin follows the text as
    // if it had been typed.
    void Type(int id, const wxString& text) { static_cast<wxTextCtrl*>(FindWindow(id))->SetValue(text); }

    wxTextCtrl* size = nullptr;
    wxSpinButton* spin = nullptr;
    int sizeValue = 500;
    double komi = 6.5;
    std::wstring name = L"Honinbo";
    std::wstring note = L"a";
    bool flag = true;
    int later = 3;
    std::wstring refusedName = L"-"; // a check of the dialog's own refuses this name
};

struct DataExchangeTest : testing::Test {
    ui_test::ScriptedUiPort port;
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "test");
    // The dialog is a child of the frame and is destroyed with it in the destructor.
    FieldsDialog* dialog = new FieldsDialog(frame);

    // From here on, message boxes are recorded in port.boxes rather than shown.
    DataExchangeTest() { SetUiPort(&port); }
    ~DataExchangeTest() override
    {
        // The translation is cleared before the port, and the frame's deferred destruction only
        // happens once ProcessIdle runs the pending deletions.
        SetDataExchangeTexts(nullptr);
        SetUiPort(nullptr);
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
};

TEST_F(DataExchangeTest, FieldsShowTheValuesWithoutTheLocaleAndGiveThemBack)
{
    {
        test_support::CommaLocale german;
        // The test goes on without the comma locale only when the support names what is missing.
        ASSERT_TRUE(german.Active() || !german.Missing().empty());
        ASSERT_TRUE(dialog->UpdateData(false));
        // 2.5e0 is a valid real number, but the integer field still refuses it.
        dialog->Type(kLater, "2.5e0");
        EXPECT_FALSE(dialog->UpdateData(true)) << "an integer field takes no real";
        dialog->Type(kLater, "3");
        ASSERT_TRUE(dialog->UpdateData(true));
        EXPECT_EQ(dialog->komi, 6.5) << "read back with the point under a comma locale";
        // This drops the box from the refusal above, so the final check sees only the second read.
        port.boxes.clear();
    }
    // The texts written while the comma locale was active still use the point.
    EXPECT_EQ(dialog->Field(kSize), "500");
    EXPECT_EQ(dialog->Field(kKomi), "6.5");
    EXPECT_EQ(dialog->Field(kName), "Honinbo"); // the limit applies to typing, not to the stored value
    EXPECT_TRUE(static_cast<wxCheckBox*>(dialog->FindWindow(kFlag))->GetValue());

    // The spaces around 42 are accepted, and -0.5e1 reads as -5 through its exponent.
    dialog->Type(kSize, " 42 ");
    dialog->Type(kKomi, "-0.5e1");
    dialog->Type(kName, "Kisei");
    dialog->Type(kNote, "line 1\nline 2");
    dialog->Type(kLater, "9");
    // The click turns the check from true to false.
    ui_test::Click(*dialog, kFlag);
    ASSERT_TRUE(dialog->UpdateData(true));
    EXPECT_EQ(dialog->sizeValue, 42);
    EXPECT_EQ(dialog->komi, -5.0);
    EXPECT_EQ(dialog->name, L"Kisei");
    EXPECT_EQ(dialog->note, L"line "); // a multi-line field has no limit of its own: cut on reading
    EXPECT_FALSE(dialog->flag);
    EXPECT_EQ(dialog->later, 9);
    EXPECT_TRUE(port.boxes.empty());
}

// The size cases sit just outside 1..100000, overflow an int, carry trailing letters or are empty.
// The comma in "6,5" is refused because numbers are read without the locale.
TEST_F(DataExchangeTest, ABadFieldIsRefusedWithItsMessageAndStopsTheExchange)
{
    const struct {
        int field;
        const char* typed;
        const wchar_t* message;
    } cases[] = {
        {kSize, "0", L"Please enter an integer between 1 and 100000."},
        {kSize, "100001", L"Please enter an integer between 1 and 100000."},
        {kSize, "99999999999999999999", L"Please enter an integer between 1 and 100000."},
        {kSize, "12abc", L"Please enter an integer between 1 and 100000."},
        {kSize, "", L"Please enter an integer between 1 and 100000."},
        {kKomi, "6,5", L"Please enter a number."},
        {kKomi, "", L"Please enter a number."},
    };
    // Shown so that the refused field can take the focus and its selection.
    dialog->Show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Nothing was read back in the previous round, so this refill restores 500 and 6.5 and
        // replaces the bad text.
        ASSERT_TRUE(dialog->UpdateData(false));
        port.boxes.clear();
        dialog->Type(c.field, c.typed);
        // If the exchange went on after the refusal, later would change from 3 to 7.
        dialog->Type(kLater, "7");
        EXPECT_FALSE(dialog->UpdateData(true));
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, c.message);
        // Only the icon bits of the box type are compared.
        EXPECT_EQ(port.boxes[0].type & MB_ICONMASK, MB_ICONWARNING);
        EXPECT_EQ(dialog->sizeValue, 500);
        // For the size cases, komi is never read. For the komi cases, size is read back as the 500
        // it was filled with.
        EXPECT_EQ(dialog->komi, 6.5);
        EXPECT_EQ(dialog->later, 3) << "fields after the refused one are not read";
        auto* refused = static_cast<wxTextCtrl*>(dialog->FindWindow(c.field));
        long from = 0;
        long to = 0;
        refused->GetSelection(&from, &to);
        // For the empty case both ends are 0, and so is the last position.
        EXPECT_EQ(to - from, refused->GetLastPosition()) << "the refused text is selected for typing over";
    }
}

TEST_F(DataExchangeTest, ADialogsOwnCheckRefusesAFieldLikeTheExchange)
{
    dialog->Show();
    ASSERT_TRUE(dialog->UpdateData(false));
    dialog->Type(kName, "-");
    dialog->Type(kLater, "7");
    // The name "-" passes Text but matches refusedName, so FailField refuses it.
    EXPECT_FALSE(dialog->UpdateData(true));
    EXPECT_TRUE(port.boxes.empty()) << "the dialog shows its own message";
    EXPECT_EQ(wxWindow::FindFocus(), dialog->FindWindow(kName));
    EXPECT_EQ(dialog->later, 3) << "fields after the refused one are not read";
}

TEST_F(DataExchangeTest, MessagesComeInTheProgramsLanguageWhenTheirConversionsMatch)
{
    const struct {
        const wchar_t* translation;
        const wchar_t* shown;
    } cases[] = {
        {L"Ganzzahl von %d bis %d.", L"Ganzzahl von 1 bis 100000."},
        {L"Ganzzahl von %s bis %d.", L"Please enter an integer between 1 and 100000."},
        {L"", L"Please enter an integer between 1 and 100000."},
    };
    ASSERT_TRUE(dialog->UpdateData(false));
    // The typed 0 is never read back into the member, so each round refuses it again.
    dialog->Type(kSize, "0");
    for (const auto& c : cases) {
        port.boxes.clear();
        // Only the range message is translated. The empty text for NotANumber keeps that one in
        // English.
        SetDataExchangeTexts([&c](UiPortText which) {
            return which == UiPortText::IntegerRange ? std::wstring(c.translation) : std::wstring();
        });
        EXPECT_FALSE(dialog->UpdateData(true));
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, c.shown);
    }
}

TEST_F(DataExchangeTest, TheSpinStepsWithinItsOwnRangeWhileTheFieldTakesMore)
{
    ASSERT_TRUE(dialog->UpdateData(false));
    // Filling the field from 500 moved the spin with it.
    EXPECT_EQ(dialog->spin->GetValue(), 500) << "the spin starts from the field";
    dialog->Type(kSize, "50000");
    EXPECT_EQ(dialog->spin->GetValue(), 10000) << "held at the end of its range";

    // A spin step to 9999 is sent by hand; the paired edit takes the new position as its text.
    wxSpinEvent step(wxEVT_SPIN, kSpin);
    step.SetPosition(9999);
    step.SetEventObject(dialog->spin);
    dialog->spin->GetEventHandler()->ProcessEvent(step);
    EXPECT_EQ(dialog->Field(kSize), "9999");

    dialog->Type(kSize, "50000");
    // The field takes 50000, beyond the spin's range but within its own.
    ASSERT_TRUE(dialog->UpdateData(true));
    EXPECT_EQ(dialog->sizeValue, 50000);
}

TEST_F(DataExchangeTest, OkClosesOnlyWhenEveryFieldHoldsItsValue)
{
    // RunModal runs the lambda while the dialog is modal and returns the code the dialog ended
    // with.
    const int result = ui_test::RunModal(*dialog, [this] {
        dialog->Type(kSize, "100001");
        ui_test::Click(*dialog, wxID_OK);
        EXPECT_TRUE(dialog->IsModal()) << "still open after the refusal";
        EXPECT_EQ(port.boxes.size(), 1u);
        dialog->Type(kSize, "100000");
        ui_test::Click(*dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog->sizeValue, 100000);

    // When the dialog reopens it fills the field with 7; the 8 typed over it is discarded by
    // Cancel.
    dialog->sizeValue = 7;
    EXPECT_EQ(ui_test::RunModal(*dialog,
                                [this] {
                                    dialog->Type(kSize, "8");
                                    ui_test::Click(*dialog, wxID_CANCEL);
                                }),
              wxID_CANCEL);
    EXPECT_EQ(dialog->sizeValue, 7) << "Cancel reads nothing back";
}

} // namespace
