/*
 * Tests the Board page of the options dialog. It covers the monotone choice and its colour
 * reaching the view options before OK, the 0 to 100 brightness range checked as text changes, the
 * board picture that must load when the board uses one, and the file prompt of the browse button.
 * BoardPageTest puts the program's Board page in slot 0 and opens the dialog on it. It writes an
 * 8x8 BMP and starts every test from a picture board using that file with brightness 10.
 * BoardPageOnTheBoardView starts the whole program and reads a pixel of the board view's
 * off-screen image, so a colour change is seen drawn while the dialog is still open.
 */
#include "viewer/tools/dlg_option_view.h"

#include <gtest/gtest.h>
#include <wx/clrpicker.h>

#include "viewer/tools/options_dialog_test_support.h"
#include "viewer/ui/board_view.h"
#include "viewer/ui/shell_globals.h"
#include "viewer/ui/shell_test_support.h"
// After wx: FreeImage defines what wx takes for Windows.
#include "desktop/picture_test_support.h"

namespace {

using options_test::OptionsDialogTest;
using Board = CDlgOptionView;

// The Board page's slot in the page table and in optionTabIndex.
constexpr int kBoardPage = 0;

// Picks a colour in a picker of the page as its popup does.
void ChooseColour(wxWindow& page, int id, const wxColour& colour)
{
    // SetColour sends no event, so the colour-changed event the popup would send is built and
    // processed for the page's handler.
    auto* picker = static_cast<wxColourPickerCtrl*>(page.FindWindow(id));
    picker->SetColour(colour);
    wxColourPickerEvent event(picker, id, colour);
    picker->GetEventHandler()->ProcessEvent(event);
}

struct BoardPageTest : OptionsDialogTest {
    BoardPageTest()
    {
        // Only slot 0 takes the program's page; the fixture's other slots stay as they are.
        table[kBoardPage] = OptionPages()[kBoardPage];
        Options::Global().optionTabIndex = kBoardPage;
        bmp = ui_test::Wide(temp / "board.bmp");
        EXPECT_TRUE(picture_test::WritePicture(temp / "board.bmp", 8, 8, 24, FIF_BMP, [](int, int) {
            return picture_test::Rgba{220, 180, 90, 255};
        }));
        // A picture board with a file that loads, so the picture fields start enabled and OK
        // passes unless a test changes these.
        view().boardBitmap = true;
        view().boardBitmapPath = bmp;
        view().boardBrightness = 10;
    }
    static ViewOptions& view() { return Options::Global().viewOptions; }
    static bool Enabled(CDlgOptions& dialog, int id) { return dialog.GetPage(kBoardPage)->FindWindow(id)->IsEnabled(); }
    // The :: reaches the free function, which this member of the same name hides; the call is
    // narrowed to the Board page.
    static void ChooseColour(CDlgOptions& dialog, int id, const wxColour& colour)
    {
        ::ChooseColour(*dialog.GetPage(kBoardPage), id, colour);
    }

    std::wstring bmp;
};

TEST_F(BoardPageTest, MonotoneAndItsColourApplyBeforeOk)
{
    // Green, so the red picked later is a visible change.
    view().boardColor = RGB(0, 255, 0);
    const int result = Run([&](CDlgOptions& dialog) {
        // A picture board enables path, browse and brightness and disables the colour picker;
        // choosing Monotone swaps these.
        EXPECT_TRUE(Enabled(dialog, Board::kBitmapPathId));
        EXPECT_TRUE(Enabled(dialog, Board::kBrowseId));
        EXPECT_TRUE(Enabled(dialog, Board::kBrightnessId));
        EXPECT_FALSE(Enabled(dialog, Board::kBoardColorId));

        // The click is applied at once: boardBitmap is already false before OK.
        Click(dialog, kBoardPage, Board::kMonotoneId);
        EXPECT_FALSE(view().boardBitmap);
        EXPECT_FALSE(Enabled(dialog, Board::kBitmapPathId));
        EXPECT_FALSE(Enabled(dialog, Board::kBrightnessId));
        EXPECT_TRUE(Enabled(dialog, Board::kBoardColorId));

        ChooseColour(dialog, Board::kBoardColorId, wxColour(255, 0, 0));
        // A COLORREF keeps red in its low byte, so wxColour(255, 0, 0) reads 0x0000FF.
        EXPECT_EQ(view().boardColor, 0x0000FFu);
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

// "1" then "15" is accepted step by step. Typing a third digit makes "150", which draws one range
// message and leaves boardBrightness at the last good value, 15.
TEST_F(BoardPageTest, BrightnessOutOfRangeIsRefusedAsTypedAndTheLastGoodValueStays)
{
    Run([&](CDlgOptions& dialog) {
        wxTextCtrl* field = PageEdit(dialog, kBoardPage, Board::kBrightnessId);
        for (const wchar_t* typed : {L"1", L"15"}) {
            // ChangeValue raises no event, so wxEVT_TEXT is sent by hand for each step, as a
            // keystroke would send it.
            field->ChangeValue(typed);
            wxCommandEvent change(wxEVT_TEXT, Board::kBrightnessId);
            change.SetEventObject(field);
            field->GetEventHandler()->ProcessEvent(change);
        }
        EXPECT_EQ(view().boardBrightness, 15);
        EXPECT_TRUE(port.boxes.empty());
        // SetValue, unlike ChangeValue, raises wxEVT_TEXT itself.
        field->SetValue(L"150"); // the third digit
        ASSERT_EQ(port.boxes.size(), 1u);
        EXPECT_EQ(port.boxes[0].text, L"Please enter an integer between 0 and 100.");
        EXPECT_EQ(view().boardBrightness, 15);
        ui_test::Click(dialog, wxID_CANCEL);
    });
}

// The first OK, with a missing picture, is refused with one error box naming it and focus in the
// path field. Typing the good BMP and pressing OK again ends with wxID_OK and that path saved.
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
    // Only the first OK shows a box; the second passes silently.
    ASSERT_EQ(port.boxes.size(), 1u);
    EXPECT_EQ(port.boxes[0].text, L"Failed to load file " + missing);
    EXPECT_EQ(port.boxes[0].type & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(view().boardBitmapPath, bmp);

    // Monotone leaves the path unchecked.
    port.boxes.clear();
    // With boardBitmap false the missing path is never loaded, so OK passes with no message.
    view().boardBitmap = false;
    view().boardBitmapPath = missing;
    EXPECT_EQ(Run([](CDlgOptions& dialog) { ui_test::Click(dialog, wxID_OK); }), wxID_OK);
    EXPECT_TRUE(port.boxes.empty());
}

// The browse button asks port for a file and writes the answer to boardBitmapPath at once. The
// prompt starts in the current path's folder and uses the picture filter.
TEST_F(BoardPageTest, TheBoardFileChoiceUsesThePictureFilterAndApplies)
{
    // The answer is queued before the dialog opens, so the prompt the button raises returns the
    // BMP.
    port.openAnswers.push_back({bmp});
    view().boardBitmapPath = L"/boards/wood.jpg";
    Run([&](CDlgOptions& dialog) {
        Click(dialog, kBoardPage, Board::kBrowseId);
        EXPECT_EQ(view().boardBitmapPath, bmp);
        ui_test::Click(dialog, wxID_CANCEL);
    });
    ASSERT_EQ(port.openPrompts.size(), 1u);
    // The folder of /boards/wood.jpg, without its file name.
    EXPECT_EQ(port.openPrompts[0].initialFolder, L"/boards");
    EXPECT_EQ(port.openPrompts[0].filter, L"Image Files (*.bmp, *.jpg, *.gif)|*.bmp;*.jpg;*.gif|All files (*.*)|*.*||");
}

// The program's own window: the change shows on the board view while the dialog is open.
struct BoardPageOnTheBoardView : ui_test::AppTest {
    // A board pixel of the view's off-screen image once it has painted: a quarter into the cell of
    // the 2-2 point, away from the lines and star points.
    static COLORREF BoardPixel()
    {
        // Refresh, Update and wxYield let the view paint before its off-screen image is read.
        theBoardView->Refresh();
        theBoardView->Update();
        wxYield();
        const RECT cell = theBoardView->drawer.PointRect(1, 1, false);
        // Copied out through its DC: a bitmap still selected into one converts from a stale cache.
        CBoardDrawer::Surface& offscreen = theBoardView->drawer.offscreen;
        // A fresh 24-bit bitmap of the off-screen size that receives the blit.
        wxBitmap copy(offscreen.width, offscreen.height, 24);
        {
            wxMemoryDC dc(copy);
            dc.Blit(0, 0, offscreen.width, offscreen.height, &offscreen.dc, 0, 0);
        }
        const wxImage image = copy.ConvertToImage();
        // A quarter into the cell from its top-left corner; a cell spanning x 40 to 60 gives x 45.
        const int x = cell.left + (cell.right - cell.left) / 4;
        const int y = cell.top + (cell.bottom - cell.top) / 4;
        EXPECT_TRUE(image.IsOk() && x < image.GetWidth() && y < image.GetHeight());
        // Outside the image the function returns 0xFFFFFFFF, which no RGB value can equal, so any
        // colour check fails as well.
        if (!image.IsOk() || x >= image.GetWidth() || y >= image.GetHeight())
            return 0xFFFFFFFF;
        return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
    }
};

// The board is first drawn in some colour other than red. After Monotone and red are chosen inside
// the modal dialog, the next paint shows red before Cancel is pressed.
TEST_F(BoardPageOnTheBoardView, AMonotoneRedBoardIsDrawnBeforeOk)
{
    ASSERT_TRUE(Start({}));
    // The dialog opens on the Board page, whose controls are clicked below.
    Options::Global().optionTabIndex = kBoardPage;
    app->mainWnd->Show();
    const COLORREF red = RGB(255, 0, 0);
    EXPECT_NE(BoardPixel(), red);

    // Built with the program's own page table and the main window as parent.
    CDlgOptions dialog(app->mainWnd, OptionPages());
    const int result = ui_test::RunModal(dialog, [&] {
        ui_test::Click(*dialog.GetPage(kBoardPage), Board::kMonotoneId);
        ChooseColour(*dialog.GetPage(kBoardPage), Board::kBoardColorId, wxColour(255, 0, 0));
        EXPECT_EQ(BoardPixel(), red);
        ui_test::Click(dialog, wxID_CANCEL);
    });
    EXPECT_EQ(result, wxID_CANCEL);
}

} // namespace
