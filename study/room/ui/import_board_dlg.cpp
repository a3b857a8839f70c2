/*
 * Runs the board picture import dialog: a picture window where the user marks two board corners,
 * and a board control that takes its place once the stones are read. Open and Paste both pass
 * through StartPicture, which clears the preview, corners and board, and then through ShowPicture,
 * which scales the pixels to the picture window's client size with ResizeNearest. The scaled
 * pixels and a bitmap made from them are kept together; the picture window holds only a non-owning
 * pointer to that bitmap. Because the preview matches the client area, the marked corners are also
 * coordinates into previewPixels, which OnConvert reads.
 */
#include "study/room/ui/import_board_dlg.h"

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcbuffer.h>
#include <wx/image.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "study/data/app/helper_strings.h"
#include "study/data/app/settings_files.h"
#include "study/room/board_recognition.h"
#include "study/room/image_resample.h"
#include "study/room/ui/picture_loader.h"
#include "study/room/ui/wx_pixels.h"

namespace {

// Smallest client width or height, in pixels, for which a preview is made or a paste is tried.
constexpr int kMinPictureSide = 10;

// The language file's text of a control of dialog 146, else the built-in one.
wxString DialogText(int controlId, const wchar_t* builtIn)
{
    const auto text = HelperStrings().DialogText(CImportBoardDlg::kTemplateId, controlId);
    // When the language file has no entry for the control, the built-in Chinese text is shown
    // instead.
    return wxString(text ? *text : std::wstring(builtIn));
}

} // namespace

CPictureCornerWnd::CPictureCornerWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE)
{
    // OnPaint clears the whole client area itself, so the buffered paint needs no separate
    // background erase.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    Bind(wxEVT_PAINT, &CPictureCornerWnd::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CPictureCornerWnd::OnLeftDown, this);
    Bind(wxEVT_RIGHT_DOWN, &CPictureCornerWnd::OnRightDown, this);
}

void CPictureCornerWnd::PaintPicture(wxDC& dc)
{
    const wxSize size = GetClientSize();
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    if (image_ != nullptr)
        DrawImageInRect(dc, *image_, wxRect(wxPoint(0, 0), size));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxRED_BRUSH);
    // Only the two corners exist, and each gets a square once it is set.
    for (int i = 0; i < 2; ++i) {
        if (corners.IsCornerSet(i))
            dc.DrawRectangle(corners.corners[i].x - 4, corners.corners[i].y - 4, 8, 8);
    }
}

void CPictureCornerWnd::OnPaint(wxPaintEvent&)
{
    wxAutoBufferedPaintDC dc(this);
    PaintPicture(dc);
}

void CPictureCornerWnd::OnLeftDown(wxMouseEvent& event)
{
    // Skip lets wx's default handling of the click go on after the corner is recorded.
    event.Skip();
    const wxPoint at = event.GetPosition();
    // Ignoring clicks outside the client area keeps every corner inside the preview.
    if (!wxRect(GetClientSize()).Contains(at))
        return;
    corners.OnLeftClick(at.x, at.y);
    Refresh();
}

void CPictureCornerWnd::OnRightDown(wxMouseEvent& event)
{
    event.Skip();
    // A right click anywhere clears both corners; there is no containment check here.
    corners.OnRightClick();
    Refresh();
}

CImportBoardDlg::CImportBoardDlg(wxWindow* parent, IRoomPrompts& prompts)
    : CDialog(parent, kTemplateId, DialogText(0, L"导入棋盘图象")), prompts_(prompts)
{
    // GTK hands clipboard pictures over as PNG.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    // The picture window and the board share this square size, and the board is later placed
    // exactly over the picture.
    const wxSize area(kPictureSide, kPictureSide);
    picture = new CPictureCornerWnd(this, kPictureId, wxDefaultPosition, area);
    picture->SetMinSize(area);
    // The board is left out of the sizer; OnInitDialog places it over the picture's rectangle.
    board = new CBoardCtrl(this, kBoardId, wxDefaultPosition, area);
    // The entries are filled in OnInitDialog, because the labels depend on the interface language.
    sideCombo = new wxComboBox(this, kSideId, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                               wxCB_READONLY | wxCB_DROPDOWN);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, kOpenId, DialogText(kOpenId, L"打开图象文件")), 0, wxEXPAND | wxBOTTOM, 6);
    buttons->Add(new wxButton(this, kPasteId, DialogText(kPasteId, L"粘贴图象")), 0, wxEXPAND | wxBOTTOM, 6);
    buttons->Add(new wxButton(this, kConvertId, DialogText(kConvertId, L"转换")), 0, wxEXPAND | wxBOTTOM, 18);
    buttons->Add(new wxStaticText(this, wxID_STATIC, wxString(L"当前该谁走: ")), 0, wxBOTTOM, 4);
    buttons->Add(sideCombo, 0, wxEXPAND | wxBOTTOM, 18);
    auto* hint = new wxStaticText(this, wxID_STATIC,
                                  wxString(L"导入图象后, 请用鼠标左键标记棋盘位置( 棋盘对角位置), 右键重新标记. "));
    // Wrapping keeps the hint from widening the button column.
    hint->Wrap(FromDIP(160));
    buttons->Add(hint, 0, wxBOTTOM, 18);
    // The spacer pushes OK and Cancel to the bottom of the column.
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(this, wxID_OK, DialogText(1, L"确定")), 0, wxEXPAND | wxBOTTOM, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, DialogText(2, L"取消")), 0, wxEXPAND);

    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(picture, 0, wxALL, 10);
    sizer->Add(buttons, 0, wxEXPAND | wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpenPicture(); }, kOpenId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnPastePicture(); }, kPasteId);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnConvert(); }, kConvertId);
}

void CImportBoardDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Clearing first keeps a repeated init from doubling the entries.
    sideCombo->Clear();
    // Only English gets English names; every other language gets the Chinese ones.
    if (UiLanguage == kUiEnglish) {
        sideCombo->Append(wxString(L"Black"));
        sideCombo->Append(wxString(L"White"));
    } else {
        sideCombo->Append(wxString(L"黑方"));
        sideCombo->Append(wxString(L"白方"));
    }
    // Any value other than 1 selects black (entry 0).
    sideCombo->SetSelection(sideToMove == 1 ? 1 : 0);
    // The board takes the picture's place once the stones are read.
    board->SetSize(picture->GetRect());
    board->Hide();
    // The board starts as an empty 19 x 19 position, and RecalcLayout runs after the new size is
    // set.
    board->state.SetBoard(CBoard(19, 19));
    board->RecalcLayout();
}

void CImportBoardDlg::OnOK()
{
    const int chosen = sideCombo->GetSelection();
    // No selection (-1) counts as black, so sideToMove is always 0 or 1.
    sideToMove = chosen == 1 ? 1 : 0;
    CDialog::OnOK();
}

void CImportBoardDlg::ClearBoard()
{
    board->state.SetBoard(CBoard(19, 19));
    board->Refresh();
}

void CImportBoardDlg::StartPicture()
{
    picture->Show();
    board->Hide();
    // The preview is scaled to this rectangle, so it must be read from the window that is now
    // showing.
    pictureRect = picture->GetClientRect();
    // The window's pointer is dropped before previewImage is reset below, so it never points at a
    // freed bitmap.
    picture->SetImage(nullptr);
    picture->ResetCorners();
    ClearBoard();
    picture->Refresh();
    previewImage.reset();
    previewPixels.Free();
}

void CImportBoardDlg::ShowPicture(const CPixelBuffer& pixels)
{
    // On failure StartPicture has already left an empty preview and a cleared board.
    if (pictureRect.width < kMinPictureSide || pictureRect.height < kMinPictureSide || pixels.IsEmpty())
        return;
    if (!ResizeNearest(pixels, pictureRect.width, pictureRect.height, previewPixels)) {
        // Freeing the pixels leaves no partly filled buffer behind for OnConvert to read.
        previewPixels.Free();
        return;
    }
    wxBitmap bitmap = PixelsToBitmap(previewPixels);
    if (!bitmap.IsOk())
        return;
    // The dialog owns the bitmap; a 60 x 40 paste ends up as a 480 x 480 preview.
    previewImage = std::make_unique<wxBitmap>(bitmap);
    picture->SetImage(previewImage.get());
    picture->Refresh();
}

void CImportBoardDlg::OnOpenPicture()
{
    FilePrompt prompt;
    prompt.fileName = L"*.jpg";
    prompt.filter = L"Jpg Files (*.jpg)|*.jpg|Png Files (*.png)|*.png|Bmp Files (*.bmp;*.jpg)|*.bmp;*.jpg|"
                    L"All Files (*.*)|*.*||";
    const std::wstring path = prompts_.PromptOpenFile(prompt);
    // A cancelled prompt returns an empty path and leaves the current preview and corners alone.
    if (path.empty())
        return;
    // Resetting before the load means an unreadable file leaves an empty preview and a cleared
    // board.
    StartPicture();
    CPixelBuffer pixels;
    if (LoadImportPicture(path, pixels))
        ShowPicture(pixels);
}

void CImportBoardDlg::OnPastePicture()
{
    // Unlike opening a file, nothing is reset until a bitmap has been read, so a failed paste
    // keeps the preview and corners.
    picture->Show();
    board->Hide();
    pictureRect = picture->GetClientRect();
    if (pictureRect.width < kMinPictureSide || pictureRect.height < kMinPictureSide)
        return;
    wxBitmapDataObject data;
    bool pasted = false;
    if (wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_BITMAP))
            pasted = wxTheClipboard->GetData(data) && data.GetBitmap().IsOk();
        // The clipboard is closed on every path after a successful Open.
        wxTheClipboard->Close();
    }
    if (!pasted)
        return;
    StartPicture();
    CPixelBuffer pixels;
    if (BitmapToPixels(data.GetBitmap().ConvertToImage(), pixels))
        ShowPicture(pixels);
}

void CImportBoardDlg::OnConvert()
{
    // The board is cleared first, so a convert with no preview or rejected corners leaves an empty
    // board.
    ClearBoard();
    RECT rect{};
    // GetBoardRect returns 0 when CPictureCorners does not accept the two marked corners.
    if (!previewImage || !picture->GetBoardRect(rect))
        return;
    picture->Hide();
    board->Show();
    board->RecalcLayout();
    // The rectangle is in picture client coordinates, which are also previewPixels coordinates.
    RecognizeBoardImage(previewPixels, rect, board->state.position);
    board->RedrawNow();
}

bool RunImportBoardDialog(wxWindow* parent, IRoomPrompts& prompts, CBoard& position, int& sideToMove)
{
    // The dialog lives on the stack, so its board is read here, before the dialog is destroyed.
    CImportBoardDlg dialog(parent, prompts);
    // Cancel, or any result other than OK, leaves position and sideToMove untouched.
    if (dialog.ShowModal() != wxID_OK)
        return false;
    position = dialog.board->state.position;
    sideToMove = dialog.sideToMove;
    return true;
}
