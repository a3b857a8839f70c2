/*
 * Tests the import dialog shown without a modal loop, with a scripted prompt object and mouse
 * clicks sent by wxUIActionSimulator. The tests cover opening a file, marking corners, converting,
 * pasting from the clipboard, painting, and side names in each interface language. Open sets the
 * global UiLanguage before building the dialog, and the fixture's destructor destroys the dialog
 * and restores the saved language. Button presses are synthetic wxEVT_BUTTON events processed
 * directly on the dialog. Clicks go through real input at screen positions mapped from picture
 * client coordinates. Each step is followed by Settle before anything is checked.
 */
#include "study/room/ui/import_board_dlg.h"

#include <deque>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/uiaction.h>

#include "desktop/app_test_support.h"
#include "platform/utf_convert.h"
#include "study/data/app/settings_files.h"
#include "study/room/picture_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using ui_test::Settle;

// Records every message and file prompt; each file prompt answers with the next queued path, or
// with an empty path, which the dialog treats as a cancel.
struct ScriptedPrompts : IRoomPrompts {
    void ShowMessage(const std::wstring& text) override { messages.push_back(text); }
    std::wstring PromptOpenFile(const FilePrompt& prompt) override
    {
        prompts.push_back(prompt);
        if (answers.empty())
            return {};
        std::wstring answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::vector<std::wstring> messages;
    std::vector<FilePrompt> prompts;
    std::deque<std::wstring> answers;
};

// The dialog shown without a modal loop, fed real mouse input through the X server.
struct ImportBoardWindow : testing::Test {
    ScriptedPrompts prompts;
    CImportBoardDlg* dialog = nullptr;
    wxUIActionSimulator sim;
    test_support::TempFolder folder{"room-import"};
    // Saved when the fixture is built, before Open changes the global language.
    int savedLanguage = UiLanguage;

    void Open(int language = kUiEnglish)
    {
        UiLanguage = language;
        // No parent and no modal loop, so the tests can inspect the dialog while it is shown.
        dialog = new CImportBoardDlg(nullptr, prompts);
        dialog->Move(0, 0);
        dialog->Show();
        Settle();
    }
    ~ImportBoardWindow() override
    {
        // Top-level wx windows are closed with Destroy rather than delete.
        if (dialog != nullptr)
            dialog->Destroy();
        UiLanguage = savedLanguage;
        Settle();
    }

    void Press(int id)
    {
        // Processing the event directly runs the bound handler even for ids such as wxID_OK,
        // without locating a button on screen.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog);
        dialog->ProcessWindowEvent(event);
        Settle();
    }
    void Click(int x, int y, int button = wxMOUSE_BTN_LEFT)
    {
        // The simulator works in screen coordinates, so picture client coordinates are converted
        // first.
        sim.MouseMove(dialog->picture->ClientToScreen(wxPoint(x, y)));
        Settle();
        sim.MouseClick(button);
        Settle();
    }
    void OpenFile(const std::string& path)
    {
        // The queued answer is used by the PromptOpenFile call that the Open button triggers.
        prompts.answers.push_back(platform::utf::Utf8ToWide(path));
        Press(CImportBoardDlg::kOpenId);
    }
    // A picture pixel scaled to the picture window.
    static int Scaled(int pixel) { return pixel * CImportBoardDlg::kPictureSide / picture_test::BoardPicture::kSize; }
    std::string BoardJpeg(picture_test::BoardPicture& picture)
    {
        const std::string path = folder / "board.jpg";
        const std::string error = picture_test::DrawBoardPicture(path, picture);
        EXPECT_EQ(error, "");
        return path;
    }
    // FirstStone below 0 means no point holds a stone.
    bool Empty(const CBoard& board) const { return board.FirstStone() < 0; }
};

} // namespace

TEST_F(ImportBoardWindow, ReadsTheStonesBetweenTheMarkedCorners)
{
    // The test pictures are drawn with ImageMagick's convert, so without it the test cannot run.
    if (!picture_test::HaveConvert())
        GTEST_SKIP() << picture_test::kConvert << " is missing";
    picture_test::BoardPicture picture;
    const std::string path = BoardJpeg(picture);
    Open();
    // Before any picture, the board is hidden and covers exactly the picture's rectangle.
    EXPECT_FALSE(dialog->board->IsShown());
    EXPECT_EQ(dialog->board->GetRect(), dialog->picture->GetRect());

    OpenFile(path);
    ASSERT_EQ(prompts.prompts.size(), 1u);
    EXPECT_EQ(prompts.prompts[0].filter, L"Jpg Files (*.jpg)|*.jpg|Png Files (*.png)|*.png|Bmp Files "
                                         L"(*.bmp;*.jpg)|*.bmp;*.jpg|All Files (*.*)|*.*||");
    ASSERT_TRUE(dialog->previewImage);
    EXPECT_EQ(dialog->picture->GetImage(), dialog->previewImage.get());
    // The preview is scaled to the picture window, not kept at the file's own size.
    EXPECT_EQ(dialog->previewPixels.GetWidth(), CImportBoardDlg::kPictureSide);

    // Bottom-right first; a third click moves the first corner, a right click clears both.
    const int first = Scaled(picture_test::BoardPicture::kFirstLine) + 1;
    const int last = Scaled(picture_test::BoardPicture::kLastLine);
    Click(last, last);
    Click(first, first);
    Click(200, 210);
    // The third click replaced corner 0, and corner 1 kept its earlier value.
    EXPECT_EQ(dialog->picture->corners.corners[0].x, 200);
    EXPECT_EQ(dialog->picture->corners.corners[0].y, 210);
    EXPECT_EQ(dialog->picture->corners.corners[1].x, first);
    Click(5, 5, wxMOUSE_BTN_RIGHT);
    EXPECT_FALSE(dialog->picture->corners.IsCornerSet(0) || dialog->picture->corners.IsCornerSet(1));

    // Corners 39 pixels apart: the board is cleared and the picture stays.
    dialog->board->state.position.SetPoint(0, 1);
    Click(100, 100);
    Click(139, 300);
    Press(CImportBoardDlg::kConvertId);
    EXPECT_TRUE(Empty(dialog->board->state.position));
    EXPECT_TRUE(dialog->picture->IsShown());
    EXPECT_FALSE(dialog->board->IsShown());

    Click(5, 5, wxMOUSE_BTN_RIGHT);
    // Corners on the board's last and first grid lines, bottom-right first, give back exactly the
    // drawn position.
    Click(last, last);
    Click(first, first);
    Press(CImportBoardDlg::kConvertId);
    EXPECT_TRUE(dialog->board->state.position.Equals(picture.position));
    EXPECT_FALSE(dialog->picture->IsShown());
    EXPECT_TRUE(dialog->board->IsShown());

    // A file that cannot be read: an empty preview and the picture back.
    const std::string bad = folder / "bad.jpg";
    std::ofstream(bad) << "not a picture";
    // The bad file passes through StartPicture before loading fails, which clears the preview and
    // the board.
    OpenFile(bad);
    EXPECT_FALSE(dialog->previewImage);
    EXPECT_EQ(dialog->picture->GetImage(), nullptr);
    EXPECT_TRUE(dialog->picture->IsShown());
    EXPECT_TRUE(Empty(dialog->board->state.position));
    Press(CImportBoardDlg::kConvertId);
    EXPECT_TRUE(dialog->picture->IsShown()) << "no preview, nothing to convert";
}

TEST_F(ImportBoardWindow, PastesABitmapAndLeavesItOnTheClipboard)
{
    Open();
    ASSERT_TRUE(wxTheClipboard->Open());
    // An emptied clipboard offers no bitmap, so the first paste must do nothing.
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
    Press(CImportBoardDlg::kPasteId);
    EXPECT_FALSE(dialog->previewImage) << "nothing on the clipboard";

    wxImage red(60, 40);
    // A uniform colour of 200, 10, 20 makes any preview pixel checkable.
    red.SetRGB(wxRect(0, 0, 60, 40), 200, 10, 20);
    ASSERT_TRUE(wxTheClipboard->Open());
    ASSERT_TRUE(wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(red))));
    wxTheClipboard->Close();
    Settle();
    Press(CImportBoardDlg::kPasteId);
    ASSERT_TRUE(dialog->previewImage);
    EXPECT_EQ(dialog->previewPixels.GetWidth(), CImportBoardDlg::kPictureSide);
    // The mask drops the top byte; 0xC8, 0x0A and 0x14 are 200, 10 and 20, which shows the 60 x 40
    // picture stretched over the whole preview.
    EXPECT_EQ(dialog->previewPixels.Row(300)[300] & 0xFFFFFF, 0xC80A14u);
    ASSERT_TRUE(wxTheClipboard->Open());
    // Pasting reads the clipboard without clearing it.
    EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP)) << "the clipboard keeps its picture";
    wxTheClipboard->Close();

    // The preview and its corners as painted: the picture stretched, red squares on the corners.
    Click(50, 60);
    wxBitmap shot(dialog->picture->GetClientSize());
    {
        wxMemoryDC dc(shot);
        // The same PaintPicture that OnPaint uses draws into a memory bitmap, which can then be
        // read back pixel by pixel.
        dialog->picture->PaintPicture(dc);
    }
    const wxImage painted = shot.ConvertToImage();
    EXPECT_EQ(painted.GetRed(300, 300), 200);
    EXPECT_EQ(painted.GetGreen(300, 300), 10);
    // The square's opposite corners, (46, 56) and (53, 63), are pure red.
    for (auto [x, y] : {std::pair{46, 56}, std::pair{53, 63}})
        EXPECT_TRUE(painted.GetRed(x, y) == 255 && painted.GetGreen(x, y) == 0) << x << "," << y;
    // Just outside the square, the picture's green of 10 shows through.
    EXPECT_EQ(painted.GetGreen(45, 55), 10) << "the square is 8 x 8";

    // With no picture on the clipboard, paste changes nothing.
    const wxBitmap* before = dialog->previewImage.get();
    ASSERT_TRUE(wxTheClipboard->Open());
    // Text on the clipboard offers no bitmap, so the paste fails.
    wxTheClipboard->SetData(new wxTextDataObject("text only"));
    wxTheClipboard->Close();
    Settle();
    Press(CImportBoardDlg::kPasteId);
    // A failed paste resets nothing: the preview and the corner survive.
    EXPECT_EQ(dialog->previewImage.get(), before);
    EXPECT_TRUE(dialog->picture->corners.IsCornerSet(0));
}

TEST_F(ImportBoardWindow, OffersTheSidesInTheInterfaceLanguage)
{
    for (auto [language, black, white] :
         {std::tuple{kUiEnglish, L"Black", L"White"}, std::tuple{kUiSimplifiedChinese, L"黑方", L"白方"},
          std::tuple{kUiTraditionalChinese, L"黑方", L"白方"}}) {
        // Each language needs a fresh dialog, because Open replaces the pointer.
        if (dialog != nullptr)
            dialog->Destroy();
        Open(language);
        ASSERT_EQ(dialog->sideCombo->GetCount(), 2u) << language;
        EXPECT_EQ(dialog->sideCombo->GetString(0).ToStdWstring(), black);
        EXPECT_EQ(dialog->sideCombo->GetString(1).ToStdWstring(), white);
        // The default sideToMove of 0 selects black in every language.
        EXPECT_EQ(dialog->sideCombo->GetSelection(), 0);
    }
    dialog->sideCombo->SetSelection(1);
    // The OK event reaches OnOK, which copies the combo's choice into sideToMove.
    Press(wxID_OK);
    EXPECT_EQ(dialog->sideToMove, 1);
}
