#pragma once
// The board renderer of the board view, printing and save as picture: its copy of the drawing
// options, the layout of the last rectangle, the transforms and hit test, the fonts, the glyph
// cache and the stone pictures. The geometry itself is in board_geometry.*.
#include <array>
#include <random>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/font.h>

#include "desktop/image_file.h"
#include "platform/win32_types.h"
#include "viewer/layout/board_geometry.h"
#include "viewer/model/go_board.h"
#include "viewer/model/options.h"
#include "viewer/model/record_tree.h"
#include "viewer/ui/go_marker.h"

class GoEditor;

class CBoardDrawer : public BoardLayout {
public:
    // Glyph cache: 22 glyph types x 3 background variants.
    static constexpr int kGlyphTypes = 22;
    static constexpr int kBackgroundVariants = 3;
    enum BackgroundVariant { ON_BLACK_STONE = 0, ON_WHITE_STONE = 1, ON_BOARD = 2 };

    // A memory bitmap the drawer paints into or from.
    struct Surface {
        wxMemoryDC dc;
        wxBitmap bitmap;
        int width = -1;
        int height = -1;
    };

    CBoardDrawer();
    ~CBoardDrawer();
    CBoardDrawer(const CBoardDrawer&) = delete;
    CBoardDrawer& operator=(const CBoardDrawer&) = delete;

    // Fits the editor's board into `rect`: the layout members, the fonts and (for random picture
    // stones) the random table. Nothing without an editor.
    void Layout(const RECT& rect);
    // The hit test: the board point under a pixel, possibly outside the board.
    BoardPoint PixelToPoint(int px, int py) const;
    // Board point -> display point, in place.
    void BoardToDisplay(int& x, int& y) const;
    // Display point -> board point, in place, on any grid.
    static void DisplayToBoard(int cols, int rows, int& x, int& y, int rotate, bool flipHorz, bool flipVert);
    // Centre pixel and cell of a display point, or of a board point when isDisplay is false.
    POINT PointCentre(int x, int y, bool isDisplay) const;
    RECT PointRect(int x, int y, bool isDisplay) const;
    static std::wstring CoordinateLabel(int index, int count, bool numeric, bool reversed);

    // The cached glyph of a type, background variant and (random stones) variant index; made on
    // demand when `create` is true.
    GoMarker* GetMarker(int type, int variant, int index, bool create);
    // The glyph with its ink, background and size set for drawing.
    GoMarker* PrepareMarker(int type, int variant, int pitch, COLORREF boardColour, int index);
    // The colour standing for the board surface: the picture's average or the board colour.
    COLORREF BoardTone() const;
    // Display grid of the editor's board.
    int Columns() const;
    int Rows() const;

    // ---- painting (board_paint.cpp) ----

    // The whole board into `dc`: through the off-screen image on the screen and in pictures,
    // directly on a printer page. Nothing without an editor.
    void Paint(wxDC& dc);
    // A new snapshot of the view options, the board picture and the stone pictures.
    void ReloadOptions();
    // The board picture `boardBitmapPath` at its own size with the brightness applied, into
    // `boardSurface`, and its average colour; false (the old surface kept) when it cannot be read.
    bool PrepareBoardBitmap(wxDC& dc);
    void DrawBoard(wxDC& dc);
    void DrawStone(wxDC& dc, int x, int y, bool isDisplay, int moveNumber, bool inList, bool isBlack);
    void DrawMarkup(wxDC& dc);
    void DrawMarker(wxDC& dc, int x, int y, bool isDisplay, int glyphType);
    void DrawStarPoint(wxDC& dc, int x, int y);
    void DrawTerritory(wxDC& dc);
    void DrawTerritoryMark(wxDC& dc, int x, int y, COLORREF colour);
    void DrawDeadStones(wxDC& dc);
    void DrawFocus(wxDC& dc);
    void DrawCommentStrip(wxDC& dc);
    // The moves played on taken points under a figure; returns the lowest pixel used.
    int DrawOccupiedMoveList(wxDC& dc, const std::vector<FigureStone>& list, int firstColumn, int lastColumn,
                             int bottomRow);
    int FirstNumberedMove() const;
    int ShownMoveNumber(int moveNumber) const;
    void DrawMoveNumber(wxDC& dc, int number, int x, int y, bool isDisplay, COLORREF colour);
    void DrawPointText(wxDC& dc, const std::wstring& text, int x, int y, bool isDisplay, COLORREF colour,
                       const wxFont& font);
    void DrawCentredText(wxDC& dc, const std::wstring& text, int px, int py);

    // ---- save as picture (save_picture.cpp) ----

    // Pictures wider or taller than this are refused before anything is allocated.
    static constexpr int kMaxPictureSide = 8192;
    // Whether the name's extension stands for a format pictures are saved in: BMP, JPEG or PNG.
    static bool IsPictureFormat(const std::wstring& path);
    // Renders the position `width` pixels wide (cropped to the used area when asked, with the moves
    // played on taken points listed under it) and writes it as PNG, JPEG or BMP by the extension;
    // any other name is refused without touching the file.
    // The board's stones are as before afterwards, whatever the result.
    bool SaveAsPicture(const std::wstring& path, int width, bool showDeadStones, bool crop);
    // The used area in display points and the pixel rectangle a picture keeps of `full`.
    void ComputeCropArea(const RECT& full, RECT& used, RECT& cropRect, bool crop) const;
    int pictureBitmapsMade = 0; // picture-sized bitmaps allocated so far; lets tests see refusals

    bool printing = false;
    bool picture = false;
    ViewOptions options;
    GoEditor* editor = nullptr; // not owned

    wxFont numberFont;
    wxFont narrowNumberFont;
    wxFont labelFont;
    wxFont coordFont;
    wxFont commentFont;      // made on first use by the comment strip
    wxFont commentTitleFont; // made on first use by the comment strip

    autoreleaselist<GoMarker> markerCache;
    std::array<autoreleaselist<GoMarkerStone>, 2> randomStones; // black, white
    std::array<ImageFile, 2> stonePictures;                     // black, white
    std::vector<int> randomTable;
    Surface boardSurface;
    Surface offscreen;
    COLORREF boardPictureColour = 0;

private:
    void MakeFonts();
    int RandomCount(bool black) const;

    int fontPitch = -1; // the pitch and print mode the fonts were made for
    bool fontPrinting = false;
    std::mt19937 randomEngine;
};
