#pragma once
// The board picture import: a picture from a file or the clipboard, two grid corners marked on it
// with the mouse, and the stones read off at the 361 grid points onto a board control.
#include <memory>

#include <wx/bitmap.h>
#include <wx/combobox.h>
#include <wx/window.h>

#include "desktop/data_exchange.h"
#include "study/room/picture_corners.h"
#include "study/room/pixel_buffer.h"
#include "study/room/ui/board_ctrl.h"
#include "study/room/ui/room_prompts.h"

// Shows the preview stretched over its client area and the corners as 8 x 8 red squares; left
// clicks set the corners in turn, a right click clears them.
class CPictureCornerWnd : public wxWindow {
public:
    CPictureCornerWnd(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

    // Not owned; null shows nothing.
    void SetImage(const wxBitmap* image) { image_ = image; }
    const wxBitmap* GetImage() const { return image_; }
    int GetBoardRect(RECT& rect) const { return corners.GetBoardRect(rect); }
    void ResetCorners() { corners.ResetCorners(); }
    // The preview and the corners into a DC of the client's size.
    void PaintPicture(wxDC& dc);

    CPictureCorners corners;

private:
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnRightDown(wxMouseEvent& event);

    const wxBitmap* image_ = nullptr;
};

class CImportBoardDlg : public CDialog {
public:
    static constexpr int kTemplateId = 146;
    static constexpr int kPasteId = 1009;
    static constexpr int kOpenId = 1010;
    static constexpr int kPictureId = 1011;
    static constexpr int kBoardId = 1012;
    static constexpr int kConvertId = 1013;
    static constexpr int kSideId = 1024;
    static constexpr int kPictureSide = 480; // pixels of the square picture area

    CImportBoardDlg(wxWindow* parent, IRoomPrompts& prompts);

    void OnInitDialog() override;
    void OnOK() override;
    void OnOpenPicture();
    void OnPastePicture();
    void OnConvert();

    // Read by the room after OK: the 19 x 19 position on the board control and the side to move
    // (0 black, 1 white).
    CBoardCtrl* board = nullptr;
    int sideToMove = 0;

    CPictureCornerWnd* picture = nullptr;
    wxComboBox* sideCombo = nullptr;
    std::unique_ptr<wxBitmap> previewImage;
    CPixelBuffer previewPixels;
    wxRect pictureRect;

private:
    // The picture window shown and emptied, its corners reset, the board cleared and hidden.
    void StartPicture();
    // The picture scaled to the picture window as the preview; none when it is empty or the
    // window is smaller than 10 x 10.
    void ShowPicture(const CPixelBuffer& pixels);
    void ClearBoard();

    IRoomPrompts& prompts_;
};

// The room's command 32814: runs the dialog; on OK the recognised position and the side to move
// (0 black, 1 white).
bool RunImportBoardDialog(wxWindow* parent, IRoomPrompts& prompts, CBoard& position, int& sideToMove);
