/*
 * Drives the options dialog on its Traverse page. It covers the range of the two number fields,
 * the sound-file check tied to "Play sound" and the audio browse prompt. It also round-trips every
 * field through Save and a fresh Load. Each run acts on controls by page and id, then checks the
 * global options and the boxes and prompts recorded in port.
 */
#include "viewer/tools/dlg_option_traverse.h"

#include <gtest/gtest.h>

#include "platform/settings_store.h"
#include "viewer/tools/options_dialog_test_support.h"

namespace {

using options_test::OptionsDialogTest;
using Traverse = CDlgOptionTraverse;
using Edit = CDlgOptionEdit;

constexpr int kTraversePage = 4;
// Used by the restart test, which edits the Traverse and Edit pages in one run.
constexpr int kEditPage = 5;

struct TraversePageTest : OptionsDialogTest {
    TraversePageTest() { Options::Global().optionTabIndex = kTraversePage; }
};

TEST_F(TraversePageTest, IntervalAndFastStepTakeOneToAThousand)
{
    const struct {
        int field;
        const wchar_t* typed;
        bool refused;
    } cases[] = {
        {Traverse::kAutoPlayIntervalId, L"0", true},  {Traverse::kAutoPlayIntervalId, L"1001", true},
        {Traverse::kAutoPlayIntervalId, L"1", false}, {Traverse::kAutoPlayIntervalId, L"1000", false},
        {Traverse::kFastStepId, L"0", true},          {Traverse::kFastStepId, L"2.5", true},
        {Traverse::kFastStepId, L"1000", false},
    };
    // 0 and 1001 fall just outside the range and 2.5 is no integer, so these are refused. 1 and
    // 1000 are the accepted ends.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.field << " " << wxString(c.typed));
        port.boxes.clear();
        // Known starting values show that a refusal leaves both options alone.
        Options::Global().AutoPlayInterval = 3;
        Options::Global().fastTraverseStep = 5;
        const int result = Run([&](CDlgOptions& dialog) {
            Type(dialog, kTraversePage, c.field, c.typed);
            ui_test::Click(dialog, wxID_OK);
            // A refused case is cancelled inside the run, so Run returns wxID_CANCEL.
            EXPECT_EQ(dialog.IsModal(), c.refused);
            if (dialog.IsModal()) {
                EXPECT_EQ(wxWindow::FindFocus(), PageEdit(dialog, kTraversePage, c.field));
                ui_test::Click(dialog, wxID_CANCEL);
            }
        });
        // std::stoi runs only on accepted text, which is always a plain integer.
        const int expected = c.refused ? 0 : std::stoi(wxString(c.typed).ToStdString());
        if (c.refused) {
            EXPECT_EQ(result, wxID_CANCEL);
            ASSERT_EQ(port.boxes.size(), 1u);
            EXPECT_EQ(port.boxes[0].text, L"Please enter an integer between 1 and 1000.");
            EXPECT_EQ(Options::Global().AutoPlayInterval, 3);
            EXPECT_EQ(Options::Global().fastTraverseStep, 5);
        } else {
            EXPECT_EQ(result, wxID_OK);
            EXPECT_TRUE(port.boxes.empty());
            const int& option = c.field == Traverse::kFastStepId ? Options::Global().fastTraverseStep
                                                                 : Options::Global().AutoPlayInterval;
            EXPECT_EQ(option, expected);
        }
    }
}

TEST_F(TraversePageTest, TheSoundFileIsCheckedOnlyWhileSoundPlays)
{
    const std::string wav = temp / "stone.wav";
    ui_test::WriteBytes(wav, "RIFF");
    const std::wstring missing = ui_test::Wide(temp / "missing.wav");
    // Points to a file that was never written.
    Options::Global().MoveSoundFile = missing;

    // Off: the path is left alone, however wrong.
    Options::Global().playSound = false;
    // With sound off, both path controls start disabled and OK takes the missing path without a
    // box.
    EXPECT_EQ(Run([](CDlgOptions& dialog) {
                  EXPECT_FALSE(dialog.GetPage(kTraversePage)->FindWindow(Traverse::kSoundFileId)->IsEnabled());
                  EXPECT_FALSE(dialog.GetPage(kTraversePage)->FindWindow(Traverse::kBrowseSoundId)->IsEnabled());
                  ui_test::Click(dialog, wxID_OK);
              }),
              wxID_OK);
    EXPECT_TRUE(port.boxes.empty());
    EXPECT_EQ(Options::Global().MoveSoundFile, missing);

    // On: a missing file is refused with its name, then a readable one passes.
    const int result = Run([&](CDlgOptions& dialog) {
        // OK first refuses the missing file and focuses its field. Typing the written file then
        // lets the second OK succeed in the same run.
        Click(dialog, kTraversePage, Traverse::kPlaySoundId);
        EXPECT_TRUE(dialog.GetPage(kTraversePage)->FindWindow(Traverse::kSoundFileId)->IsEnabled());
        EXPECT_TRUE(dialog.GetPage(kTraversePage)->FindWindow(Traverse::kBrowseSoundId)->IsEnabled());
        ui_test::Click(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(wxWindow::FindFocus(), PageEdit(dialog, kTraversePage, Traverse::kSoundFileId));
        Type(dialog, kTraversePage, Traverse::kSoundFileId, ui_test::Wide(wav));
        ui_test::Click(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    // The run shows exactly one error box, and it names the missing path.
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, L"Failed to load file " + missing);
    EXPECT_EQ(port.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_TRUE(Options::Global().playSound);
    EXPECT_EQ(Options::Global().MoveSoundFile, ui_test::Wide(wav));
}

TEST_F(TraversePageTest, TheSoundFileChoiceUsesTheAudioFilter)
{
    Options::Global().playSound = true;
    Options::Global().MoveSoundFile = L"/sounds/stone.wav";
    // The chosen answer fills the field, but the Cancel that follows must leave the option at its
    // old path.
    port.openAnswers.push_back({L"/other/click.wav"});
    Run([](CDlgOptions& dialog) {
        Click(dialog, kTraversePage, Traverse::kBrowseSoundId);
        EXPECT_EQ(Field(dialog, kTraversePage, Traverse::kSoundFileId), L"/other/click.wav");
        ui_test::Click(dialog, wxID_CANCEL);
    });
    ASSERT_EQ(port.openPrompts.size(), 1u);
    // The prompt starts in the folder of the current sound path.
    EXPECT_EQ(port.openPrompts[0].initialFolder, L"/sounds");
    EXPECT_EQ(port.openPrompts[0].filter, L"Audio Files (*.wav)|*.wav|All files (*.*)|*.*||");
    EXPECT_EQ(Options::Global().MoveSoundFile, L"/sounds/stone.wav") << "Cancel applies nothing";
}

TEST_F(TraversePageTest, EveryFieldReachesTheOptionsAndOutlivesARestart)
{
    const std::string wav = temp / "stone.wav";
    ui_test::WriteBytes(wav, "RIFF");
    Options::Global().installFolder = ui_test::Wide(installDir);
    Options::Global().playSound = false;
    // The dialog opens on the first page, so both pages are edited while hidden.
    Options::Global().optionTabIndex = 0;
    // The prior states are kept so each click's toggle can be checked after the restart.
    const bool singleExpand = Options::Global().singleExpand;
    const bool variantFirst = Options::Global().variantBranchFirst;
    const bool goSibling = Options::Global().canGoSibling;
    const int result = Run([&](CDlgOptions& dialog) {
        Click(dialog, kTraversePage, Traverse::kPlaySoundId);
        Type(dialog, kTraversePage, Traverse::kSoundFileId, ui_test::Wide(wav));
        for (int id : {Traverse::kSingleExpandId, Traverse::kVariantFirstId, Traverse::kGoSiblingId})
            Click(dialog, kTraversePage, id);
        Type(dialog, kTraversePage, Traverse::kAutoPlayIntervalId, L"12");
        Type(dialog, kTraversePage, Traverse::kFastStepId, L"7");
        Click(dialog, kEditPage, Edit::kAutoLabelId);
        Type(dialog, kEditPage, Edit::kStartCharId, L"x");
        // Selecting the Edit page last makes the saved page index kEditPage.
        dialog.GetTree()->SelectItem(dialog.GetPageItem(kEditPage));
        ui_test::Click(dialog, wxID_OK);
    });
    ASSERT_EQ(result, wxID_OK);
    ASSERT_TRUE(Options::Global().Save());

    // Reloading the store into a fresh Options object shows the values come from storage, not
    // memory.
    platform::SettingsStore::User().Reload();
    Options restarted;
    ASSERT_TRUE(restarted.Load());
    EXPECT_EQ(restarted.fastTraverseStep, 7);
    EXPECT_EQ(restarted.AutoPlayInterval, 12);
    EXPECT_EQ(restarted.autoLabelStartFrom, 'x');
    EXPECT_TRUE(restarted.playSound);
    EXPECT_EQ(restarted.MoveSoundFile, ui_test::Wide(wav));
    EXPECT_EQ(restarted.singleExpand, !singleExpand);
    EXPECT_EQ(restarted.variantBranchFirst, !variantFirst);
    EXPECT_EQ(restarted.canGoSibling, !goSibling);
    EXPECT_EQ(restarted.optionTabIndex, kEditPage);
}

} // namespace
