#include "viewer/tools/dlg_option_view.h"

#include <gtest/gtest.h>
#include <wx/clrpicker.h>

#include "viewer/tools/options_dialog_test_support.h"
// After wx: FreeImage defines what wx takes for Windows.
#include "desktop/picture_test_support.h"

namespace {

using options_test::OptionsDialogTest;
using Board = CDlgOptionView;

constexpr int kBoardPage = 0;

struct BoardPageTest : OptionsDialogTest {
    BoardPageTest()
    {
        table[kBoardPage] = OptionPages()[kBoardPage];
        Options::Global().optionTabIndex = kBoardPage;
        bmp = ui_test::Wide(temp / "board.bmp");
        EXPECT_TRUE(picture_test::WritePicture(temp / "board.bmp", 8, 8, 24, FIF_BMP, [](int, int) {
            return picture_test::Rgba{220, 180, 90, 255};
        }));
        view().boardBitmap = true;
        view().boardBitmapPath = bmp;
        view().boardBrightness = 10;
    }
    static ViewOptions& view() { return Options::Global().viewOptions; }
    static bool Enabled(CDlgOptions& dialog, int id) { return dialog.GetPage(kBoardPage)->FindWindow(id)->IsEnabled(); }
    static void ChooseColour(CDlgOptions& dialog, int id, const wxColour& colour)
    {
        auto* picker = static_cast<wxColourPickerCtrl*>(dialog.GetPage(kBoardPage)->FindWindow(id));
        picker->SetColour(colour);
        wxColourPickerEvent event(picker, id, colour);
        picker->GetEventHandler()->ProcessEvent(event);
    }

    std::wstring bmp;
};

TEST_F(BoardPageTest, MonotoneAndItsColourApplyBeforeOk)
{
    view().boardColor = RGB(0, 255, 0);
    const int result = Run([&](CDlgOptions& dialog) {
        EXPECT_TRUE(Enabled(dialog, Board::kBitmapPathId));
        EXPECT_TRUE(Enabled(dialog, Board::kBrowseId));
        EXPECT_TRUE(Enabled(dialog, Board::kBrightnessId));
        EXPECT_FALSE(Enabled(dialog, Board::kBoardColorId));

        Click(dialog, kBoardPage, Board::kMonotoneId);
        EXPECT_FALSE(view().boardBitmap);
        EXPECT_FALSE(Enabled(dialog, Board::kBitmapPathId));
        EXPECT_FALSE(Enabled(dialog, Board::kBrightnessId));
        EXPECT_TRUE(Enabled(dialog, Board::kBoardColorId));

        ChooseColour(dialog, Board::kBoardColorId, wxColour(255, 0, 0));
        EXPECT_EQ(view().boardColor, 0x0000FFu);
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

TEST_F(BoardPageTest, BrightnessOutOfRangeIsRefusedAsTypedAndTheLastGoodValueStays)
{
    Run([&](CDlgOptions& dialog) {
        wxTextCtrl* field = PageEdit(dialog, kBoardPage, Board::kBrightnessId);
        for (const wchar_t* typed : {L"1", L"15"}) {
            field->ChangeValue(typed);
            wxCommandEvent change(wxEVT_TEXT, Board::kBrightnessId);
            change.SetEventObject(field);
            field->GetEventHandler()->ProcessEvent(change);
        }
        EXPECT_EQ(view().boardBrightness, 15);
        EXPECT_TRUE(port.boxes.empty());
        field->SetValue(L"150"); // the third digit
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, L"Please enter an integer between 0 and 100.");
        EXPECT_EQ(view().boardBrightness, 15);
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

TEST_F(BoardPageTest, ABitmapBoardNeedsAPictureThatLoads)
{
    const std::wstring missing = ui_test::Wide(temp / "missing.bmp");
    view().boardBitmapPath = missing;
    const int result = Run([&](CDlgOptions& dialog) {
        ui_test::Click(dialog, wxID_OK);
        EXPECT_TRUE(dialog.IsModal());
        EXPECT_EQ(wxWindow::FindFocus(), PageEdit(dialog, kBoardPage, Board::kBitmapPathId));
        Type(dialog, kBoardPage, Board::kBitmapPathId, bmp);
        ui_test::Click(dialog, wxID_OK);
    });
    EXPECT_EQ(result, wxID_OK);
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, L"Failed to load file " + missing);
    EXPECT_EQ(port.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(view().boardBitmapPath, bmp);

    // Monotone leaves the path unchecked.
    port.boxes.clear();
    view().boardBitmap = false;
    view().boardBitmapPath = missing;
    EXPECT_EQ(Run([](CDlgOptions& dialog) { ui_test::Click(dialog, wxID_OK); }), wxID_OK);
    EXPECT_TRUE(port.boxes.empty());
}

TEST_F(BoardPageTest, TheBoardFileChoiceUsesThePictureFilterAndApplies)
{
    port.openAnswers.push_back({bmp});
    view().boardBitmapPath = L"/boards/wood.jpg";
    Run([&](CDlgOptions& dialog) {
        Click(dialog, kBoardPage, Board::kBrowseId);
        EXPECT_EQ(view().boardBitmapPath, bmp);
        ui_test::Click(dialog, wxID_CANCEL);
    });
    ASSERT_EQ(port.openPrompts.size(), 1u);
    EXPECT_EQ(port.openPrompts[0].initialFolder, L"/boards");
    EXPECT_EQ(port.openPrompts[0].filter, L"Image Files (*.bmp, *.jpg, *.gif)|*.bmp;*.jpg;*.gif|All files (*.*)|*.*||");
}

} // namespace
