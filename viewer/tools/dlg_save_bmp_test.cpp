/*
 * Tests the picture dialog through the test port. The stored format must pick its item by
 * case-insensitive prefix and be stored again on OK. The size must accept 1 to 100000 while the
 * spin stops at 10000. OK must hand every value back but store only the format, and a browse must
 * need valid fields and leave the stored format alone after Cancel.
 */
#include "viewer/tools/dlg_save_bmp.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/spinbutt.h>

#include "viewer/tools/tools_test_support.h"
#include "viewer/tools/wx_tools_port.h"

namespace {

using tools_test::Field;
using tools_test::Type;

struct SaveBmpTest : tools_test::ToolsTest {
    WxToolsPort tools;
    static wxChoice* Format(CDlgSaveBmp& dialog)
    {
        return static_cast<wxChoice*>(dialog.FindWindow(CDlgSaveBmp::kFormatId));
    }
};

TEST_F(SaveBmpTest, TheStoredFormatSelectsTheItemItBegins)
{
    const struct {
        const wchar_t* stored;
        const wchar_t* selected; // and stored again on OK
    } cases[] = {{L"JPG", L"jpg"}, {L"png", L"png"}, {L"B", L"bmp"}, {L"gif", L""}, {L"", L""}, {L"jpgx", L""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Options::Global().saveBmpFormat = c.stored;
        // The callback acts on the dialog that AskSaveBmp opens below.
        tools_test::WhenShown<CDlgSaveBmp>([&c](CDlgSaveBmp& dialog) {
            EXPECT_EQ(Format(dialog)->GetStringSelection(), c.selected);
            ui_test::Click(dialog, wxID_OK);
        });
        SaveBmpChoice choice;
        // OK has to succeed even with no format selected.
        EXPECT_TRUE(tools.AskSaveBmp(choice));
        EXPECT_EQ(Options::Global().saveBmpFormat, c.selected);
    }
}

TEST_F(SaveBmpTest, TheSizeTakesOneToAHundredThousandWhileTheSpinStopsAtTenThousand)
{
    const struct {
        const wchar_t* typed;
        bool refused;
    } cases[] = {{L"0", true},  {L"100001", true}, {L"-5", true},     {L"big", true},
                 {L"1", false}, {L"50000", false}, {L"100000", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared per case, so each case counts only its own boxes.
        port.boxes.clear();
        CDlgSaveBmp dialog(frame);
        const int result = ui_test::RunModal(dialog, [&] {
            Type(dialog, CDlgSaveBmp::kSizeId, c.typed);
            ui_test::Click(dialog, wxID_OK);
            // A refused OK keeps the dialog modal; Cancel then ends it, so RunModal returns
            // wxID_CANCEL.
            EXPECT_EQ(dialog.IsModal(), c.refused);
            if (dialog.IsModal())
                ui_test::Click(dialog, wxID_CANCEL);
        });
        EXPECT_EQ(result, c.refused ? wxID_CANCEL : wxID_OK);
        if (c.refused) {
            ASSERT_EQ(port.boxes.size(), 1u);
            EXPECT_EQ(port.boxes[0].text, L"Please enter an integer between 1 and 100000.");
        } else {
            EXPECT_TRUE(port.boxes.empty());
            // An accepted value round-trips exactly into the size member.
            EXPECT_EQ(std::to_wstring(dialog.size), c.typed);
        }
    }

    CDlgSaveBmp dialog(frame);
    // Runs the init without showing the dialog, enough to reach the spin.
    dialog.InitDialog();
    auto* spin = static_cast<wxSpinButton*>(dialog.FindWindow(CDlgSaveBmp::kSpinId));
    EXPECT_EQ(spin->GetMin(), 1);
    EXPECT_EQ(spin->GetMax(), 10000);
    Type(dialog, CDlgSaveBmp::kSizeId, L"50000");
    // A value typed beyond the spin's range puts the spin at its maximum.
    EXPECT_EQ(spin->GetValue(), 10000);
}

TEST_F(SaveBmpTest, OkGivesTheValuesBackAndStoresOnlyTheFormat)
{
    Options& options = Options::Global();
    options.SaveBmpFileName = L"/home/me/board.png";
    options.SaveBmpSize = 640;
    options.SaveBmpShowDeadStones = false;
    options.saveBmpBestFit = true;
    options.saveBmpFormat = L"png";

    tools_test::WhenShown<CDlgSaveBmp>([](CDlgSaveBmp& dialog) {
        EXPECT_EQ(Field(dialog, CDlgSaveBmp::kFileNameId), L"/home/me/board.png");
        EXPECT_EQ(Field(dialog, CDlgSaveBmp::kSizeId), L"640");
        Type(dialog, CDlgSaveBmp::kFileNameId, L"/tmp/figure");
        Type(dialog, CDlgSaveBmp::kSizeId, L"1200");
        // Item 2 is bmp, which OK stores.
        Format(dialog)->SetSelection(2);
        // Each click flips its box: dead stones goes from false to true, best fit from true to
        // false.
        ui_test::Click(dialog, CDlgSaveBmp::kShowDeadStonesId);
        ui_test::Click(dialog, CDlgSaveBmp::kBestFitId);
        ui_test::Click(dialog, wxID_OK);
    });
    SaveBmpChoice choice;
    ASSERT_TRUE(tools.AskSaveBmp(choice));
    EXPECT_EQ(choice.fileName, L"/tmp/figure");
    EXPECT_EQ(choice.size, 1200);
    EXPECT_TRUE(choice.showDeadStones);
    EXPECT_FALSE(choice.bestFit);

    EXPECT_EQ(options.saveBmpFormat, L"bmp");
    EXPECT_EQ(options.SaveBmpFileName, L"/home/me/board.png") << "the caller stores the rest";
    // The dialog leaves these options as they were.
    EXPECT_EQ(options.SaveBmpSize, 640);
    EXPECT_FALSE(options.SaveBmpShowDeadStones);
    EXPECT_TRUE(options.saveBmpBestFit);
}

TEST_F(SaveBmpTest, BrowseChecksTheFieldsThenAsksForTheNameWithoutStoringTheFormat)
{
    Options::Global().saveBmpFormat = L"png";
    Options::Global().SaveBmpFileName = L"/data/old.png";
    port.saveAnswers.push_back(L"/data/new.jpg");
    CDlgSaveBmp dialog(frame);
    const int result = ui_test::RunModal(dialog, [&] {
        // Size 0 is refused, so this browse stops before any prompt.
        Type(dialog, CDlgSaveBmp::kSizeId, L"0");
        ui_test::Click(dialog, CDlgSaveBmp::kBrowseId);
        EXPECT_TRUE(port.savePrompts.empty()) << "a refused field stops the browse";
        Type(dialog, CDlgSaveBmp::kSizeId, L"300");
        // Item 1, jpg, is selected, but Cancel follows, so it is never stored.
        Format(dialog)->SetSelection(1);
        ui_test::Click(dialog, CDlgSaveBmp::kBrowseId);
        // The queued save answer ends up in the name field.
        EXPECT_EQ(Field(dialog, CDlgSaveBmp::kFileNameId), L"/data/new.jpg");
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    ASSERT_EQ(port.savePrompts.size(), 1u);
    // The prompt starts from the name loaded from the options, since that field was never typed
    // into.
    EXPECT_EQ(port.savePrompts[0].fileName, L"/data/old.png");
    EXPECT_EQ(port.savePrompts[0].filter, L"PNG (*.png)|*.png|JPG (*.jpg)|*.jpg|BMP (*.bmp)|*.bmp||");
    EXPECT_EQ(Options::Global().saveBmpFormat, L"png") << "Cancel after a browse stores nothing";
}

} // namespace
