/*
 * Tests for the Other page through the options dialog, with only page 3 installed and selected.
 * Picker finds a colour control by id. ClosePopup imitates the popup closing: with a colour it
 * sends the picker's default changed event, and without one it turns the same event into a cancel.
 * The tests check that the radios show the stored layout and store it only on OK, and that a
 * closed popup applies the whole page at once, even after a later Cancel.
 */
#include "viewer/tools/dlg_option_view_other.h"

#include <gtest/gtest.h>
#include <wx/clrpicker.h>

#include "viewer/tools/options_dialog_test_support.h"

namespace {

using options_test::OptionsDialogTest;
using Other = CDlgOptionViewOther;

constexpr int kOtherPage = 3;

struct OtherPageTest : OptionsDialogTest {
    OtherPageTest()
    {
        table[kOtherPage] = OptionPages()[kOtherPage];
        Options::Global().optionTabIndex = kOtherPage;
    }

    static wxColourPickerCtrl& Picker(CDlgOptions& dialog, int id)
    {
        auto* picker = dynamic_cast<wxColourPickerCtrl*>(dialog.GetPage(kOtherPage)->FindWindow(id));
        EXPECT_NE(picker, nullptr);
        return *picker;
    }
    // The user closes the colour popup, with a colour chosen (`chosen` set) or not.
    static void ClosePopup(CDlgOptions& dialog, int id, const wxColour* chosen)
    {
        wxColourPickerCtrl& picker = Picker(dialog, id);
        if (chosen)
            picker.SetColour(*chosen);
        // A wxColourPickerEvent built this way carries the changed event type and the colour now
        // in the picker.
        wxColourPickerEvent event(&picker, id, picker.GetColour());
        if (!chosen)
            event.SetEventType(wxEVT_COLOURPICKER_DIALOG_CANCELLED);
        picker.GetEventHandler()->ProcessEvent(event);
    }
};

TEST_F(OtherPageTest, TheRadiosShowAndStoreTheLayout)
{
    const struct {
        bool boardLeft, treeTop;
        // The id of the radio to click, or 0 to click nothing.
        int click; // 0: none
        bool expectBoardLeft, expectTreeTop;
    } cases[] = {
        {true, true, 0, true, true},
        {false, false, 0, false, false},
        {true, true, Other::kBoardRightId, false, true},
        {true, false, Other::kTreeTopId, true, true},
        {false, true, Other::kBoardLeftId, true, true},
        {false, true, Other::kTreeBottomId, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boardLeft << c.treeTop << " click " << c.click);
        Options::Global().boardLeft = c.boardLeft;
        Options::Global().treeTop = c.treeTop;
        const int result = Run([&](CDlgOptions& dialog) {
            auto radio = [&](int id) {
                return static_cast<wxRadioButton*>(dialog.GetPage(kOtherPage)->FindWindow(id))->GetValue();
            };
            EXPECT_EQ(radio(Other::kBoardLeftId), c.boardLeft);
            EXPECT_EQ(radio(Other::kBoardRightId), !c.boardLeft);
            EXPECT_EQ(radio(Other::kTreeTopId), c.treeTop);
            EXPECT_EQ(radio(Other::kTreeBottomId), !c.treeTop);
            if (c.click)
                Click(dialog, kOtherPage, c.click);
            // A radio click alone must not reach the options before OK.
            EXPECT_EQ(Options::Global().boardLeft, c.boardLeft) << "the layout waits for OK";
            ui_test::Click(dialog, wxID_OK);
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(Options::Global().boardLeft, c.expectBoardLeft);
        EXPECT_EQ(Options::Global().treeTop, c.expectTreeTop);
    }
}

TEST_F(OtherPageTest, AClosedColourPopupAppliesAtOnceAndCancelKeepsIt)
{
    Options::Global().commentBackground = RGB(255, 255, 255);
    Options::Global().treeBackground = RGB(1, 2, 3);
    Options::Global().showGameResult = false;
    const int result = Run([&](CDlgOptions& dialog) {
        EXPECT_EQ(Picker(dialog, Other::kCommentBackgroundId).GetColour(), wxColour(255, 255, 255));
        EXPECT_EQ(Picker(dialog, Other::kTreeBackgroundId).GetColour(), wxColour(1, 2, 3));
        Click(dialog, kOtherPage, Other::kShowResultId);

        const wxColour red(255, 0, 0);
        // Closing with red applies the comment colour and also the result check clicked just
        // before, because the whole page is applied.
        ClosePopup(dialog, Other::kCommentBackgroundId, &red);
        EXPECT_EQ(Options::Global().commentBackground, RGB(255, 0, 0));
        EXPECT_TRUE(Options::Global().showGameResult) << "the popup applies the whole page";

        // Closed without a choice: the page still applies.
        Click(dialog, kOtherPage, Other::kShowResultId);
        // A cancelled popup still applies the page, so the unticked result is stored while the
        // tree colour stays the same.
        ClosePopup(dialog, Other::kTreeBackgroundId, nullptr);
        EXPECT_FALSE(Options::Global().showGameResult);
        EXPECT_EQ(Options::Global().treeBackground, RGB(1, 2, 3));
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
    // Cancel does not undo a colour that was already applied.
    EXPECT_EQ(Options::Global().commentBackground, RGB(255, 0, 0));
}

} // namespace
