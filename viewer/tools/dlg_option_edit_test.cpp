/*
 * Drives the whole options dialog on its Edit page and checks what reaches the global options and
 * the settings store. It covers komi entry under two locales, rejected komi text, the
 * one-character start label, the readable-template rule and the template browse prompt. Each case
 * runs the dialog through Run and acts on controls by page and id. It then inspects the options,
 * the message boxes recorded in port.boxes and the open prompts recorded in port.openPrompts.
 */
#include "viewer/tools/dlg_option_edit.h"

#include <climits>

#include <gtest/gtest.h>
#include <wx/filefn.h>

#include "desktop/ui_port.h"
#include "platform/settings_store.h"
#include "tests/support/comma_locale.h"
#include "viewer/model/reg_key.h"
#include "viewer/model/wide_string_utils.h"
#include "viewer/tools/options_dialog_test_support.h"

namespace {

using options_test::OptionsDialogTest;
using Edit = CDlgOptionEdit;

constexpr int kEditPage = 5;

struct EditPageTest : OptionsDialogTest {
    // Opens the dialog on the Edit page.
    EditPageTest() { Options::Global().optionTabIndex = kEditPage; }

    // The stored default komi after the general group has been saved.
    static std::optional<std::uint32_t> StoredKomi()
    {
        // Saving the general group first puts the komi that was just applied into the store.
        Options::Global().ExchangeGeneral(ExchangeMode::Save);
        const auto value = platform::SettingsStore::User().QueryValue(kValdrinOptionKey, L"defaultKomi");
        // A value that is absent or not exactly four bytes reads as nullopt.
        if (!value || value->data.size() != 4)
            return std::nullopt;
        // The bytes are assembled little-endian, so a komi of -50 reads back as 0xFFFFFFCE, which
        // equals static_cast<uint32_t>(-50).
        return static_cast<std::uint32_t>(value->data[0] | value->data[1] << 8 | value->data[2] << 16 |
                                          static_cast<std::uint32_t>(value->data[3]) << 24);
    }
};

TEST_F(EditPageTest, KomiIsShownAndStoredInHundredthsWithoutTheLocale)
{
    const struct {
        const wchar_t* typed;
        int stored;
    } cases[] = {{L"0.75", 75},    {L"-0.5", -50}, {L"6.5", 650},     {L"0", 0},
                 {L"-0.125", -13}, {L"0.125", 13}, {L"1e12", INT_MAX}}; // held within the stored int
    // Each case runs under the C locale and again under a decimal-comma locale. The field shows
    // and takes a dot in both.
    for (bool comma : {false, true}) {
        std::optional<test_support::CommaLocale> german;
        if (comma) {
            german.emplace();
            // An unavailable comma locale skips that pass, but only if Missing() names what is
            // lacking.
            if (!german->Active()) {
                ASSERT_FALSE(german->Missing().empty()) << "the comma locale could not be made";
                continue;
            }
        }
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (comma ? "de_DE " : "C ") << c.stored);
            // Every case starts from 650, so the field must first show "6.5".
            Options::Global().defaultKomi = 650;
            const int result = Run([&](CDlgOptions& dialog) {
                EXPECT_EQ(Field(dialog, kEditPage, Edit::kKomiId), L"6.5");
                Type(dialog, kEditPage, Edit::kKomiId, c.typed);
                ui_test::Click(dialog, wxID_OK);
            });
            EXPECT_EQ(result, wxID_OK);
            EXPECT_EQ(Options::Global().defaultKomi, c.stored);
            EXPECT_EQ(StoredKomi(), static_cast<std::uint32_t>(c.stored));
        }
    }
    // A fresh open shows 75 as "0.75". No accepted entry or Cancel may leave a message box behind.
    Options::Global().defaultKomi = 75;
    Run([](CDlgOptions& dialog) {
        EXPECT_EQ(Field(dialog, kEditPage, Edit::kKomiId), L"0.75");
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_TRUE(port.boxes.empty());
}

TEST_F(EditPageTest, KomiThatIsNoNumberKeepsTheDialogOpen)
{
    // "6,5" is refused even though the comma locale writes numbers that way, and so are letters
    // and an empty field.
    for (const wchar_t* typed : {L"6,5", L"x", L""}) {
        SCOPED_TRACE(wxString(typed));
        port.boxes.clear();
        Run([&](CDlgOptions& dialog) {
            Type(dialog, kEditPage, Edit::kKomiId, typed);
            ui_test::Click(dialog, wxID_OK);
            // A refused OK keeps the dialog modal with focus back on the komi field. The run then
            // shows exactly one box.
            EXPECT_TRUE(dialog.IsModal());
            EXPECT_EQ(wxWindow::FindFocus(), PageEdit(dialog, kEditPage, Edit::kKomiId));
            ui_test::Click(dialog, wxID_CANCEL);
        });
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, L"Please enter a number.");
        // Cancel applies nothing, so the komi keeps its value from before the run.
        EXPECT_EQ(Options::Global().defaultKomi, 650);
    }
}

TEST_F(EditPageTest, TheStartCharacterIsOneCharacterAndEmptyMeansA)
{
    const struct {
        int stored;
        const wchar_t* shown;
        const wchar_t* typed;
        int applied;
    } cases[] = {
        {'A', L"A", L"", 'a'},
        {'x' + 0x100, L"x", L"xy", 'x'}, // shown from the low byte; the field keeps one character
        {0, L"", L"b", 'b'},
    };
    // Stored 'A' shows "A", and an emptied field applies 'a'. Stored 'x' + 0x100 shows "x" and
    // keeps only "x" of "xy". Stored 0 shows nothing, and "b" applies 'b'.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.applied);
        Options::Global().autoLabelStartFrom = c.stored;
        Run([&](CDlgOptions& dialog) {
            EXPECT_EQ(Field(dialog, kEditPage, Edit::kStartCharId), c.shown);
            wxTextCtrl* field = PageEdit(dialog, kEditPage, Edit::kStartCharId);
            field->Clear();
            for (const wchar_t* typed = c.typed; *typed; ++typed) // key by key, as typed
                field->AppendText(wxString(*typed));
            EXPECT_EQ(field->GetValue().ToStdWstring(), std::wstring(c.typed).substr(0, 1));
            ui_test::Click(dialog, wxID_OK);
        });
        EXPECT_EQ(Options::Global().autoLabelStartFrom, c.applied);
    }
}

TEST_F(EditPageTest, TheTemplateMustBeReadableOnlyWhileItIsUsed)
{
    const std::string readable = temp / "mine.sgf";
    ui_test::WriteBytes(readable, "(;SZ[19])");
    const struct {
        bool useTemplate;
        std::string path;
        bool refused;
    } cases[] = {
        {true, "", true},        {true, temp / "missing.sgf", true},   {true, temp.Path().string(), true}, // a folder
        {true, readable, false}, {false, temp / "missing.sgf", false},
    };
    // With the template in use, an empty path, a missing file and a folder are refused and a
    // written file passes. With it off, even a missing path is taken as typed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        port.boxes.clear();
        Options::Global().useTemplate = false;
        Options::Global().templatePath = L"unchanged";
        // Starting on another page checks that a refusal brings the Edit page forward.
        Options::Global().optionTabIndex = 0; // Edit is typed into while hidden
        const int result = Run([&](CDlgOptions& dialog) {
            // Both path controls start disabled because useTemplate is false, and they follow the
            // checkbox once it is clicked.
            EXPECT_FALSE(dialog.GetPage(kEditPage)->FindWindow(Edit::kTemplatePathId)->IsEnabled());
            if (c.useTemplate)
                Click(dialog, kEditPage, Edit::kUseTemplateId);
            EXPECT_EQ(dialog.GetPage(kEditPage)->FindWindow(Edit::kTemplatePathId)->IsEnabled(), c.useTemplate);
            EXPECT_EQ(dialog.GetPage(kEditPage)->FindWindow(Edit::kBrowseTemplateId)->IsEnabled(), c.useTemplate);
            Type(dialog, kEditPage, Edit::kTemplatePathId, ui_test::Wide(c.path));
            ui_test::Click(dialog, wxID_OK);
            // A refusal keeps the dialog modal on the Edit page with the path focused, and only
            // then does the test cancel.
            EXPECT_EQ(dialog.IsModal(), c.refused);
            if (!dialog.IsModal())
                return;
            EXPECT_EQ(Shown(dialog), "000001");
            EXPECT_EQ(SelectedPage(dialog), kEditPage);
            EXPECT_EQ(wxWindow::FindFocus(), PageEdit(dialog, kEditPage, Edit::kTemplatePathId));
            ui_test::Click(dialog, wxID_CANCEL);
        });
        // A refused case ends by Cancel, so the path stays "unchanged". Accepted cases store both
        // the flag and the typed path.
        EXPECT_EQ(result, c.refused ? wxID_CANCEL : wxID_OK);
        if (c.refused) {
            ASSERT_EQ(port.boxes.size(), 1u);
            EXPECT_EQ(port.boxes[0].text, L"Failed to load file " + ui_test::Wide(c.path));
            EXPECT_EQ(port.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
            EXPECT_EQ(Options::Global().templatePath, L"unchanged");
        } else {
            EXPECT_TRUE(port.boxes.empty());
            EXPECT_EQ(Options::Global().useTemplate, c.useTemplate);
            EXPECT_EQ(Options::Global().templatePath, ui_test::Wide(c.path));
        }
    }
}

TEST_F(EditPageTest, TheFileChoiceStartsInTheFieldsFolderAndFillsTheField)
{
    Options::Global().useTemplate = true;
    Options::Global().templatePath = L"/games/templates/default.sgf";
    // Only one answer is queued, so the second browse returns none and the field keeps the first
    // choice.
    port.openAnswers.push_back({L"/games/other/new.sgf"});
    Run([this](CDlgOptions& dialog) {
        Click(dialog, kEditPage, Edit::kBrowseTemplateId);
        EXPECT_EQ(Field(dialog, kEditPage, Edit::kTemplatePathId), L"/games/other/new.sgf");
        Click(dialog, kEditPage, Edit::kBrowseTemplateId); // cancelled: the field stays
        EXPECT_EQ(Field(dialog, kEditPage, Edit::kTemplatePathId), L"/games/other/new.sgf");
        ui_test::Click(dialog, wxID_CANCEL);
    });
    ASSERT_EQ(port.openPrompts.size(), 2u);
    EXPECT_EQ(port.openPrompts[0].initialFolder, L"/games/templates");
    // The second prompt starts where the first choice lives, so the prompt follows the field's
    // current value, not the stored option.
    EXPECT_EQ(port.openPrompts[1].initialFolder, L"/games/other");
    EXPECT_FALSE(port.openPrompts[0].multiple);
    // ToWxFileFilter turns this form, which ends in "||", into the four parts checked below.
    EXPECT_EQ(port.openPrompts[0].filter, L"SGF Files (*.sgf)|*.sgf|All files (*.*)|*.*||");

    // What the Open prompt lists: "All files" takes a template without an extension.
    const std::vector<std::wstring> parts = SplitWide(ToWxFileFilter(port.openPrompts[0].filter), L"|");
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0], L"SGF Files (*.sgf)");
    // Only the part before the first ';' is tried as a pattern. A name without an extension fails
    // the SGF pattern but matches the "All files" one.
    EXPECT_TRUE(wxMatchWild(wxString(parts[1]).BeforeFirst(';'), "game.sgf"));
    EXPECT_FALSE(wxMatchWild(wxString(parts[1]).BeforeFirst(';'), "template"));
    EXPECT_EQ(parts[2], L"All files (*.*)");
    EXPECT_TRUE(wxMatchWild(wxString(parts[3]), "template"));
}

} // namespace
