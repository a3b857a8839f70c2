// Painting the board: the off-screen image, surface, grid, stones, markup, score marks, the last
// move, the comment strip and the list of moves under a figure; the option snapshot and the
// prepared board picture.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/region.h>

#include "desktop/picture.h"
#include "desktop/text_drawing.h"
#include "platform/settings_store.h"
#include "platform/sound_port.h"
#include "viewer/layout/board_paint_rules.h"
#include "viewer/model/go_editor.h"
#include "viewer/model/reg_key.h"
#include "viewer/ui/board_drawer.h"

// After the wx headers: it defines names that wx takes for a Windows build.
#include <FreeImage.h>

namespace {

// Builds a wx colour from the red, green and blue bytes of a COLORREF.
wxColour Wx(COLORREF c)
{
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Fills [left, right) by [top, bottom) with a solid colour and no outline; an empty or inverted
// rectangle draws nothing, so callers may pass insets that cross over.
void FillRect(wxDC& dc, int left, int top, int right, int bottom, COLORREF colour)
{
    if (right <= left || bottom <= top)
        return;
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(Wx(colour)));
    dc.DrawRectangle(left, top, right - left, bottom - top);
}

void FillRect(wxDC& dc, const RECT& r, COLORREF colour)
{
    FillRect(dc, r.left, r.top, r.right, r.bottom, colour);
}

// Board pictures smaller than this are repeated into the surface, so tiling takes few copies.
constexpr int kMinTileSide = 128;

} // namespace

// The move number as shown under the current options, or -1 when there is no editor, which
// DrawStone treats as no number.
int CBoardDrawer::ShownMoveNumber(int moveNumber) const
{
    return editor ? ::ShownMoveNumber(options, *editor, moveNumber) : -1;
}

// Without an editor this returns 10000 instead of asking the paint rules.
int CBoardDrawer::FirstNumberedMove() const
{
    return editor ? ::FirstNumberedMove(options, *editor) : 10000;
}

// On screen, everything is drawn into a cached off-screen bitmap the size of the client area and
// then copied to the target in one Blit. When printing, the layers go straight to the target with
// no background, focus mark or comment strip.
void CBoardDrawer::Paint(wxDC& target)
{
    if (!editor)
        return;
    wxDC* dc = &target;
    // At least 1 pixel each way, so the bitmap is never asked for a zero size.
    const int w = std::max<int>(client.right - client.left, 1);
    const int h = std::max<int>(client.bottom - client.top, 1);
    if (!printing) {
        if (offscreen.width != w || offscreen.height != h) {
            // The old bitmap is deselected before it is replaced; the new one is selected only if
            // it was created.
            offscreen.dc.SelectObject(wxNullBitmap);
            offscreen.bitmap = wxBitmap(w, h, 24);
            offscreen.width = w;
            offscreen.height = h;
            if (offscreen.bitmap.IsOk())
                offscreen.dc.SelectObject(offscreen.bitmap);
        }
        if (!offscreen.dc.IsOk())
            return; // no bitmap: nothing new to show until the size changes
        // A picture shows the plain background whatever state the screen is in.
        COLORREF background = options.backgroundColor;
        if (!picture) {
            // Tutor mode takes precedence over try-play for the background colour.
            if (editor->mode == MODE_TUTOR)
                background = options.tutorBackground;
            else if (editor->tryPlay)
                background = options.tryPlayBackground;
        }
        FillRect(offscreen.dc, 0, 0, w, h, background);
        dc = &offscreen.dc;
    }

    dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    DrawBoard(*dc);

    // Walks display positions and converts each one to a board point, so every stone is drawn once
    // at its board coordinates, whatever the rotation or flips.
    const int cols = Columns();
    const int rows = Rows();
    for (int X = 0; X < cols; ++X) {
        for (int Y = 0; Y < rows; ++Y) {
            int x = X, y = Y;
            DisplayToBoard(cols, rows, x, y, options.rotate, options.flipHorz, options.flipVert);
            const StoneColour stone = editor->StoneAt(x, y);
            if (stone != STONE_NONE)
                DrawStone(*dc, x, y, false, editor->MoveNumberAt(x, y), false, stone == STONE_BLACK);
        }
    }
    // Layers are painted in this order so that markup, territory, dead-stone marks and the focus
    // mark lie on top of the stones.
    DrawMarkup(*dc);
    DrawTerritory(*dc);
    DrawDeadStones(*dc);
    if (!printing)
        DrawFocus(*dc);
    if (printing)
        return;
    if (!picture)
        DrawCommentStrip(*dc);
    // The whole off-screen image is copied at once, so the target never shows a half-drawn frame.
    target.Blit(0, 0, w, h, &offscreen.dc, 0, 0);
}

// Paints the surface, grid, star points and coordinate labels; the surface and its shadow are left
// out when printing.
void CBoardDrawer::DrawBoard(wxDC& dc)
{
    if (!printing) {
        const int tw = boardSurface.width, th = boardSurface.height;
        // The board picture is tiled from the board's top-left corner, each copy trimmed at the
        // right and bottom edges of boardRect; without a usable surface the plain board colour
        // fills it.
        if (options.boardBitmap && boardSurface.dc.IsOk() && tw > 0 && th > 0) {
            for (int y = boardRect.top; y < boardRect.bottom; y += th)
                for (int x = boardRect.left; x < boardRect.right; x += tw)
                    dc.Blit(x, y, std::min<int>(tw, boardRect.right - x), std::min<int>(th, boardRect.bottom - y),
                            &boardSurface.dc, 0, 0);
        } else {
            FillRect(dc, boardRect, options.boardColor);
        }
        // A picture board gets a 3-pixel grey shadow along its right and bottom edges, offset 3
        // pixels down and to the right.
        if (options.boardBitmap) {
            const RECT& r = boardRect;
            FillRect(dc, r.right, r.top + 3, r.right + 3, r.bottom + 3, 0x808080);
            FillRect(dc, r.left + 3, r.bottom, r.right + 3, r.bottom + 3, 0x808080);
        }
    }

    // Grid and star points leave out the cells of markers, labels and hints on the board.
    const std::vector<RECT> cuts = GridCutCells(options, *editor, *this, printing);
    if (!cuts.empty()) {
        // Clipping regions are set in device units, so the logical rectangles are converted first.
        const auto device = [&dc](const RECT& r) {
            const int left = dc.LogicalToDeviceX(r.left), top = dc.LogicalToDeviceY(r.top);
            return wxRect(left, top, dc.LogicalToDeviceX(r.right) - left, dc.LogicalToDeviceY(r.bottom) - top);
        };
        // The region starts one pitch beyond the board on each side and loses each cut cell; only
        // the grid and star points are drawn under it.
        const RECT all{boardRect.left - pitchX, boardRect.top - pitchY, boardRect.right + pitchX,
                       boardRect.bottom + pitchY};
        wxRegion region(device(all));
        for (const RECT& cut : cuts)
            region.Subtract(device(cut));
        dc.SetDeviceClippingRegion(region);
    }

    const int cols = Columns();
    const int rows = Rows();
    const int pitch = pitchX;
    // On paper, lines thicken with the pitch: at pitch 66 the width is 3 and lead is 1, so each
    // line spans from one pixel before the point to one after. On screen, lines are 1 pixel wide.
    const int lineWidth = printing ? std::max(pitch / 22, 1) : 1;
    const int lead = (lineWidth - 1) / 2;
    // These are the last line positions; lines run to x2 + 1 and y2 + 1 so that they include the
    // final pixel.
    const int x2 = originX + (cols - 1) * pitch;
    const int y2 = originY + (rows - 1) * pitch;
    for (int i = 0; i < cols; ++i) {
        const int x = originX + i * pitch - lead;
        FillRect(dc, x, originY, x + lineWidth, y2 + 1, 0);
    }
    for (int j = 0; j < rows; ++j) {
        const int y = originY + j * pitch - lead;
        FillRect(dc, originX, y, x2 + 1, y + lineWidth, 0);
    }

    if (printing) {
        // The printed outer border uses a pen about a thirteenth of the pitch wide.
        dc.SetPen(wxPen(*wxBLACK, std::max(pitch / 13, 1)));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(originX, originY, x2 - originX + 1, y2 - originY + 1);
    } else if (!options.boardBitmap && options.boardBorderDoubleThick) {
        // Adds a one-pixel line just outside each edge of the grid, making the border two pixels
        // thick.
        const int X2 = x2 + 2, Y2 = y2 + 2;
        FillRect(dc, originX - 1, originY - 1, originX, Y2, 0);
        FillRect(dc, originX - 1, originY - 1, X2, originY, 0);
        FillRect(dc, originX - 1, Y2 - 1, X2, Y2, 0);
        FillRect(dc, X2 - 1, originY - 1, X2, Y2, 0);
    }

    // Star points come from the editor's board size and are drawn while the clip is active, so cut
    // cells hide them too.
    for (const BoardPoint& p : StarPoints(editor->cx, editor->cy))
        DrawStarPoint(dc, p.x, p.y);
    if (!cuts.empty())
        dc.DestroyClippingRegion();

    if (!options.showCoord)
        return;
    dc.SetFont(coordFont);
    dc.SetTextForeground(Wx(options.coordColor));
    // Half a text height spaces the column labels off the board edge; m moves the bottom and right
    // labels past the 3-pixel shadow of a picture board.
    const int a = dc.GetTextExtent("A").y / 2;
    const int m = options.boardBitmap && !printing ? 3 : 0;
    // The rules depend on rotation and flips, so the labels follow the displayed orientation.
    const LabelRule columnRule = ColumnLabelRule(options.rotate, options.flipHorz);
    const LabelRule rowRule = RowLabelRule(options.rotate, options.flipVert);
    for (int i = 0; i < cols; ++i) {
        const std::wstring label = CoordinateLabel(i, cols, columnRule.numeric, columnRule.reversed);
        const int x = originX + i * pitch;
        DrawCentredText(dc, label, x, boardRect.top - a - coordGap);
        DrawCentredText(dc, label, x, boardRect.bottom + a + coordGap + m);
    }
    for (int j = 0; j < rows; ++j) {
        const std::wstring label = CoordinateLabel(j, rows, rowRule.numeric, rowRule.reversed);
        const int y = originY + j * pitch;
        // Row labels sit one pitch left of the first line and one pitch right of the last.
        DrawCentredText(dc, label, originX - pitch, y);
        DrawCentredText(dc, label, originX + cols * pitch + m, y);
    }
}

// Draws one stone glyph at its point and, if the move is numbered, its number; list entries use
// display coordinates and sit on the window background.
void CBoardDrawer::DrawStone(wxDC& dc, int x, int y, bool isDisplay, int moveNumber, bool inList, bool isBlack)
{
    // Printing always draws flat stones (style 2), and list entries use style 1; otherwise each
    // colour has its own style.
    int style = printing ? 2 : inList ? 1 : (isBlack ? options.stoneTypeB : options.stoneTypeW);
    int glyph = 4;
    // Styles map to black glyph types 4, 14, 12, 8 and 10; white takes the next odd type, so style
    // 4 gives 11 for white.
    switch (style) {
    case 1: glyph = 14; break;
    case 2: glyph = 12; break;
    case 3: glyph = 8; break;
    case 4: glyph = 10; break;
    default: break;
    }
    if (!isBlack)
        ++glyph;
    const POINT centre = PointCentre(x, y, isDisplay);
    const COLORREF background = inList && !printing ? options.backgroundColor : BoardTone();
    int index = 0;
    // Random picture stones pick a variant from randomTable at the point's index x + y * cx,
    // computed in 64 bits. An out-of-range index reads 0 and the count is at least 1, so entry 17
    // with five variants gives variant 2.
    if (glyph == 10 || glyph == 11) {
        const long long i = static_cast<long long>(x) + static_cast<long long>(y) * editor->cx;
        const int entry =
            i >= 0 && i < static_cast<long long>(randomTable.size()) ? randomTable[static_cast<std::size_t>(i)] : 0;
        const int count = std::max(isBlack ? options.stoneRandomCountB : options.stoneRandomCountW, 1);
        index = entry % count;
    }
    GoMarker* marker = PrepareMarker(glyph, ON_BOARD, pitchX, background, index);
    if (!marker)
        return;
    // Printing draws vectors with no cached pixels; the screen stamps the cached rendering.
    if (printing)
        marker->DrawVector(dc, centre.x, centre.y, pitchX, isBlack);
    else
        marker->Draw(dc, centre.x, centre.y, true);

    const int k = ShownMoveNumber(moveNumber);
    if (k <= 0)
        return;
    // Numbers contrast with the stone: white on black, black on white. On screen, when move
    // numbers are shown, the last move's number takes the focus colour instead, which is why
    // DrawFocus then draws nothing.
    COLORREF colour = isBlack ? 0xFFFFFF : 0;
    if (options.showMoveNumber && !printing && !picture && !isDisplay && x == editor->lastMove.x &&
        y == editor->lastMove.y)
        colour = isBlack ? options.focusColor : options.focusColorW;
    DrawMoveNumber(dc, k, x, y, isDisplay, colour);
}

void CBoardDrawer::DrawMoveNumber(wxDC& dc, int number, int x, int y, bool isDisplay, COLORREF colour)
{
    // Three or more digits switch to the narrow font so the number stays within one pitch.
    const std::wstring text = std::to_wstring(number);
    DrawPointText(dc, text, x, y, isDisplay, colour, text.size() > 2 ? narrowNumberFont : numberFont);
}

void CBoardDrawer::DrawPointText(wxDC& dc, const std::wstring& text, int x, int y, bool isDisplay, COLORREF colour,
                                 const wxFont& font)
{
    dc.SetFont(font);
    dc.SetTextForeground(Wx(colour));
    // Text is centred in the point's cell, taken in display or board coordinates as isDisplay
    // says.
    DrawTextCentred(dc, text, PointRect(x, y, isDisplay));
}

void CBoardDrawer::DrawCentredText(wxDC& dc, const std::wstring& text, int px, int py)
{
    // A 200-pixel square around the point, so any text narrower and shorter than that is centred
    // on (px, py).
    DrawTextCentred(dc, text, RECT{px - 100, py - 100, px + 100, py + 100});
}

void CBoardDrawer::DrawMarkup(wxDC& dc)
{
    // Nothing to do when both markers and next-move hints are off.
    if (!options.showMarkers && !options.showNextMoves)
        return;
    for (int y = 0; y < editor->overlayHeight; ++y) {
        for (int x = 0; x < editor->overlayWidth; ++x) {
            const OverlayEntry* at = editor->OverlayAt(x, y);
            if (!at)
                continue;
            const OverlayEntry& entry = *at;
            if (entry.kind == MARKUP_NEXT_MOVE) {
                if (!printing && options.showNextMoves) {
                    // A hint shows one character, nextMoveStartingChar plus entry.data: with 'a'
                    // and data 2 it shows 'c'. Hints appear only on screen and follow
                    // showNextMoves even while markers are hidden.
                    const std::wstring hint(1, static_cast<wchar_t>(options.nextMoveStartingChar + entry.data));
                    DrawPointText(dc, hint, x, y, false, options.nextMoveMarkerColor, labelFont);
                }
                continue;
            }
            if (!options.showMarkers)
                continue;
            switch (entry.kind) {
            // Marker glyph types: circle 0, cross 1, square 2, triangle 3.
            case MARKUP_CIRCLE: DrawMarker(dc, x, y, false, 0); break;
            case MARKUP_TRIANGLE: DrawMarker(dc, x, y, false, 3); break;
            case MARKUP_SQUARE: DrawMarker(dc, x, y, false, 2); break;
            case MARKUP_CROSS: DrawMarker(dc, x, y, false, 1); break;
            case MARKUP_BLACK_TERRITORY: DrawTerritoryMark(dc, x, y, 0); break;
            case MARKUP_WHITE_TERRITORY: DrawTerritoryMark(dc, x, y, 0xFFFFFF); break;
            case MARKUP_LABEL: {
                // Labels on black stones are white; elsewhere they are black.
                const COLORREF colour = editor->StoneAt(x, y) == STONE_BLACK ? 0xFFFFFF : 0;
                DrawPointText(dc, entry.text, x, y, false, colour, labelFont);
                break;
            }
            default: break;
            }
        }
    }
}

void CBoardDrawer::DrawMarker(wxDC& dc, int x, int y, bool isDisplay, int glyphType)
{
    const POINT centre = PointCentre(x, y, isDisplay);
    const StoneColour stone = editor->StoneAt(x, y);
    // The background variant follows the stone under the marker, so a marker on a stone gets the
    // glyph rendered for that stone's colour.
    int variant = ON_BOARD;
    if (stone == STONE_BLACK)
        variant = ON_BLACK_STONE;
    else if (stone == STONE_WHITE)
        variant = ON_WHITE_STONE;
    GoMarker* marker = PrepareMarker(glyphType, variant, pitchX, BoardTone(), 0);
    if (!marker)
        return;
    // Printing draws the marker as a vector; the flag tells it the marker sits on a black stone.
    if (printing)
        marker->DrawVector(dc, centre.x, centre.y, pitchX, variant == ON_BLACK_STONE);
    else
        marker->Draw(dc, centre.x, centre.y, true);
}

void CBoardDrawer::DrawStarPoint(wxDC& dc, int x, int y)
{
    // Star points are marker glyph 7 on the board background.
    DrawMarker(dc, x, y, false, 7);
}

void CBoardDrawer::DrawTerritory(wxDC& dc)
{
    // Territory is shown only while counting.
    if (editor->mode != MODE_COUNT_TERRITORY)
        return;
    for (int y = 0; y < editor->scoreMapHeight; ++y) {
        for (int x = 0; x < editor->scoreMapWidth; ++x) {
            switch (editor->ScoreRegionAt(x, y)) {
            case SCORE_BLACK_TERRITORY: DrawTerritoryMark(dc, x, y, options.terrBlackColor); break;
            case SCORE_WHITE_TERRITORY: DrawTerritoryMark(dc, x, y, options.terrWhiteColor); break;
            case SCORE_SHARED: DrawTerritoryMark(dc, x, y, options.terrShareColor); break;
            default: break;
            }
        }
    }
}

void CBoardDrawer::DrawTerritoryMark(wxDC& dc, int x, int y, COLORREF colour)
{
    const RECT cell = PointRect(x, y, false);
    // The mark is the cell inset by pitchX / 3 on every side, 10 pixels at pitch 30. FillRect
    // draws nothing if the inset leaves no area, and the outline is then skipped too.
    const int d = pitchX / 3;
    const RECT mark{cell.left + d, cell.top + d, cell.right - d, cell.bottom - d};
    FillRect(dc, mark, colour);
    if (printing && mark.right > mark.left && mark.bottom > mark.top) {
        dc.SetPen(*wxBLACK_PEN);
        // On paper, an outline keeps a white mark visible.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(mark.left, mark.top, mark.right - mark.left, mark.bottom - mark.top);
    }
}

void CBoardDrawer::DrawDeadStones(wxDC& dc)
{
    // Dead stones are marked only while counting, with the same inset square as territory.
    if (editor->mode != MODE_COUNT_TERRITORY)
        return;
    const int d = pitchX / 3;
    for (const auto& group : editor->deadGroups) {
        // Null entries in deadGroups are skipped.
        if (!group)
            continue;
        for (const StonePoint& p : group->points) {
            const RECT cell = PointRect(p.x, p.y, false);
            FillRect(dc, cell.left + d, cell.top + d, cell.right - d, cell.bottom - d, options.scoreDeadStoneColor);
        }
    }
}

void CBoardDrawer::DrawFocus(wxDC& dc)
{
    const BoardPoint last = editor->lastMove;
    // No focus mark is drawn for a last move off the board, on an empty point, or when move
    // numbers are shown, since DrawStone colours the last number instead.
    if (!editor->InBounds(last.x, last.y) || editor->StoneAt(last.x, last.y) == STONE_NONE || options.showMoveNumber)
        return;
    DrawMarker(dc, last.x, last.y, false, 6);
}

void CBoardDrawer::DrawCommentStrip(wxDC& dc)
{
    // The text area is inset 10 pixels from the strip's sides and starts level with the first grid
    // row; it is skipped when narrower or shorter than 10 pixels.
    RECT text{strip.left + 10, originY, strip.right - 10, strip.bottom};
    if (text.right - text.left < 10 || text.bottom - text.top < 10)
        return;
    if (!commentFont.IsOk() || !commentTitleFont.IsOk()) {
        // The fonts are made once, a sixth of an inch tall by the DC's vertical resolution, taking
        // 96 when it reports none: 16 pixels at 96.
        const int ppi = dc.GetPPI().y > 0 ? dc.GetPPI().y : 96;
        const int height = std::max(ppi / 6, 1);
        commentTitleFont = wxFont(wxFontInfo(wxSize(0, height)).FaceName("Vadana").Weight(600));
        commentFont = wxFont(wxFontInfo(wxSize(0, height)).FaceName("Vadana").Weight(500));
    }
    dc.SetTextForeground(Wx(0x880000));
    std::wstring name, comment;
    editor->GetCurrentNodeName(name);
    editor->GetCurrentComment(comment);
    if (!name.empty()) {
        dc.SetFont(commentTitleFont);
        // The name goes first and the comment starts 10 pixels below the height it took; the
        // comment is drawn only if space is left.
        text.top += DrawTextWrapped(dc, name, text) + 10;
    }
    if (!comment.empty() && text.bottom > text.top) {
        dc.SetFont(commentFont);
        DrawTextWrapped(dc, comment, text);
    }
}

int CBoardDrawer::DrawOccupiedMoveList(wxDC& dc, const std::vector<FigureStone>& list, int firstColumn, int lastColumn,
                                       int bottomRow)
{
    // Placement comes from the list rules. Each entry's stone goes in its display cell with its
    // move number, and the point's coordinate text goes in black in the next column to the right.
    const ListPlacement placement =
        PlaceOccupiedMoveList(options, *editor, list, firstColumn, lastColumn, bottomRow, Rows(), printing);
    for (const ListCell& cell : placement.cells) {
        const FigureStone& stone = list[static_cast<std::size_t>(cell.entry)];
        DrawStone(dc, cell.column, cell.row, true, stone.move, true, stone.isBlack);
        DrawPointText(dc, editor->PointToText(BoardPoint{stone.x, stone.y}), cell.column + 1, cell.row, true, 0,
                      numberFont);
    }
    // Returns the y half a pitch below the bottom of the last row used.
    return PointRect(0, placement.lastRow, true).bottom + pitchX / 2;
}

void CBoardDrawer::ReloadOptions()
{
    // Copies the global options into this drawer's snapshot; the style fallbacks below change only
    // the snapshot.
    options = Options::Global().viewOptions;
    {
        // The board picture is prepared against a screen DC, which gives it the screen's scale
        // factor.
        wxScreenDC screen;
        PrepareBoardBitmap(screen);
    }
    for (int colour = 0; colour < 2; ++colour) {
        const bool black = colour == 0;
        int& style = black ? options.stoneTypeB : options.stoneTypeW;
        // Only styles 3 and 4 draw stones from a picture file; black is index 0 and white index 1.
        if (style != 3 && style != 4)
            continue;
        const std::wstring& path = black ? options.stoneBitmapB : options.stoneBitmapW;
        ImageFile& stones = stonePictures[static_cast<std::size_t>(colour)];
        // A picture is loaded only when its path has changed, and it must end up at 32 bits a
        // pixel or it is unloaded.
        if (path != stones.path && stones.Load(path)) {
            stones.ConvertTo32Bit();
            if (stones.bitsPerPixel != 32) {
                stones.Unload(true);
            } else {
                // The cached glyphs of this picture show the old one until rendered again.
                const int type = (style == 3 ? 8 : 10) + (black ? 0 : 1);
                const int count =
                    style == 3 ? 1 : std::max(black ? options.stoneRandomCountB : options.stoneRandomCountW, 1);
                for (int i = 0; i < count; ++i)
                    if (GoMarker* glyph = GetMarker(type, ON_BOARD, i, false))
                        glyph->valid = false;
            }
        }
        // Without a loaded picture this colour falls back to style 0.
        if (!stones.bitmap)
            style = 0;
    }
}

namespace {

// Rows of a picture as 24-bit RGB shaded by a brightness (0..100), from 24-bit, 32-bit, 16-bit
// and palette pictures alike.
class ShadedRows {
public:
    // Reads the bit depth, whether 16-bit pixels are 5-6-5 (judged by the red mask) and the
    // palette, then fills the lookup table: at brightness 80 a channel of 200 becomes 160.
    ShadedRows(FIBITMAP* picture, unsigned brightness)
        : source(picture), bpp(FreeImage_GetBPP(picture)),
          rgb565(bpp == 16 && FreeImage_GetRedMask(picture) == FI16_565_RED_MASK),
          palette(FreeImage_GetPalette(picture)), width(static_cast<int>(FreeImage_GetWidth(picture))),
          height(static_cast<int>(FreeImage_GetHeight(picture))), line(static_cast<std::size_t>(width) * 3)
    {
        for (unsigned v = 0; v < 256; ++v)
            shade[v] = static_cast<unsigned char>(std::min(v * brightness / 100, 255u));
    }

    // Row y from the top into `out` (3 bytes a pixel, RGB); adds its channels to the sums.
    void Row(int y, unsigned char* out, std::uint64_t (&sums)[3])
    {
        // Scan lines are stored bottom-up, so row y from the top is scan line height - 1 - y.
        BYTE* row = FreeImage_GetScanLine(source, height - 1 - y);
        const BYTE* bgr = line.data();
        unsigned step = 3;
        // 24- and 32-bit rows are read in place with a 3- or 4-byte step; other depths are first
        // converted into line as 24-bit.
        if (bpp == 24 || bpp == 32) {
            bgr = row;
            step = bpp / 8;
        } else if (bpp == 16) {
            (rgb565 ? FreeImage_ConvertLine16To24_565 : FreeImage_ConvertLine16To24_555)(line.data(), row, width);
        } else if (bpp == 8) {
            FreeImage_ConvertLine8To24(line.data(), row, width, palette);
        } else if (bpp == 4) {
            FreeImage_ConvertLine4To24(line.data(), row, width, palette);
        } else {
            // Any other depth is read as 1 bit a pixel with the palette; CanRead lets only palette
            // pictures reach this branch.
            FreeImage_ConvertLine1To24(line.data(), row, width, palette);
        }
        std::uint64_t red = 0, green = 0, blue = 0;
        for (int x = 0; x < width; ++x, out += 3) {
            const BYTE* p = bgr + static_cast<std::size_t>(x) * step;
            // The FI_RGBA indexes pick channels in the platform's byte order, and the output is
            // written as R, G, B for wxImage.
            out[0] = shade[p[FI_RGBA_RED]];
            out[1] = shade[p[FI_RGBA_GREEN]];
            out[2] = shade[p[FI_RGBA_BLUE]];
            red += out[0];
            green += out[1];
            blue += out[2];
        }
        // Row totals are added to the running sums once per row.
        sums[0] += red;
        sums[1] += green;
        sums[2] += blue;
    }

    // Pictures these rows can be read from without converting the whole picture first.
    static bool CanRead(FIBITMAP* picture)
    {
        const unsigned bpp = FreeImage_GetBPP(picture);
        // Accepts only standard bitmaps of 16, 24 or 32 bits, or ones with a palette.
        return FreeImage_GetImageType(picture) == FIT_BITMAP &&
               (bpp == 24 || bpp == 32 || bpp == 16 || FreeImage_GetPalette(picture) != nullptr);
    }

private:
    FIBITMAP* source;
    unsigned bpp;
    bool rgb565;
    RGBQUAD* palette;
    int width;
    int height;
    unsigned char shade[256]; // value * brightness / 100, at most 255
    // One converted row of width * 3 bytes; it stays unused for 24- and 32-bit pictures.
    std::vector<BYTE> line;
};

// Bytes of the strips the surface is drawn in: small beside a large picture.
constexpr std::size_t kStripBytes = 1 << 20;

} // namespace

// Loads options.boardBitmapPath and shades it by boardBrightness into a 24-bit surface that tiles
// the board. It also records the picture's average colour, which BoardTone hands to glyphs as
// their background. On any failure it returns false and keeps the current surface.
bool CBoardDrawer::PrepareBoardBitmap(wxDC& dc)
{
    // Start time for the duration written to the profile at the end.
    const std::uint32_t start = TickCountMs();
    CPicture file;
    if (!file.Load(options.boardBitmapPath))
        return false;

    // Kinds of picture without a row conversion (16 bits a channel, floating point) are converted
    // whole first; the others are read row by row.
    FIBITMAP* source = file.pictureBitmap;
    // Owns a whole-picture conversion, if one is made, and frees it through FreeImage_Unload.
    std::unique_ptr<FIBITMAP, void (*)(FIBITMAP*)> converted(nullptr, FreeImage_Unload);
    if (!ShadedRows::CanRead(source)) {
        converted.reset(FreeImage_ConvertTo24Bits(source));
        if (!converted)
            return false;
        source = converted.get();
    }
    const int w = static_cast<int>(FreeImage_GetWidth(source));
    const int h = static_cast<int>(FreeImage_GetHeight(source));
    if (w <= 0 || h <= 0)
        return false;
    // A small picture is repeated into the surface, so tiling the board takes few copies.
    const int repeatX = w < kMinTileSide ? (kMinTileSide + w - 1) / w : 1;
    const int repeatY = h < kMinTileSide ? (kMinTileSide + h - 1) / h : 1;
    const int surfaceWidth = w * repeatX;
    const int surfaceHeight = h * repeatY;
    wxBitmap bitmap(surfaceWidth, surfaceHeight, 24);
    if (!bitmap.IsOk())
        return false;

    // The surface is drawn strip by strip, so beside the decoded picture it is the only full-size
    // copy: a whole picture handed to the bitmap would be held twice more while it converts.
    // Brightness in 0..100, so no channel can pass 255; sums in 64 bits for large pictures.
    ShadedRows rows(source, static_cast<unsigned>(std::clamp(options.boardBrightness, 0, 100)));
    std::uint64_t sums[3] = {};
    const std::size_t stride = static_cast<std::size_t>(surfaceWidth) * 3;
    // Rows per strip come from a 1 MiB budget, at least one: a 2000-pixel-wide surface has a
    // 6000-byte stride and takes 174 rows.
    const int stripRows = static_cast<int>(std::max<std::size_t>(1, kStripBytes / stride));
    {
        wxMemoryDC target(bitmap);
        if (!target.IsOk())
            return false;
        for (int top = 0; top < surfaceHeight; top += stripRows) {
            const int count = std::min(stripRows, surfaceHeight - top);
            wxImage strip(surfaceWidth, count, false);
            if (!strip.IsOk())
                return false;
            unsigned char* data = strip.GetData();
            for (int y = 0; y < count; ++y) {
                unsigned char* out = data + static_cast<std::size_t>(y) * stride;
                const int row = top + y;
                // Rows past the picture height repeat it from row % h and stay out of the sums, so
                // the average counts each picture pixel once.
                if (row < h) {
                    rows.Row(row, out, sums);
                } else {
                    std::uint64_t ignored[3] = {};
                    rows.Row(row % h, out, ignored);
                }
                // The first w pixels of the row are copied across the remaining horizontal
                // repeats.
                for (int k = 1; k < repeatX; ++k)
                    std::copy_n(out, static_cast<std::size_t>(w) * 3, out + static_cast<std::size_t>(k) * w * 3);
            }
            target.DrawBitmap(wxBitmap(strip), 0, top, false);
        }
    }
    // The converted picture is freed once the surface is drawn.
    converted.reset();
    // The surface takes the DC's content scale factor.
    bitmap.SetScaleFactor(dc.GetContentScaleFactor());

    // The average is taken over the picture's own w * h pixels after shading; w and h are positive
    // here, so the division is defined.
    const std::uint64_t count = static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h);
    // The old surface is deselected before the new bitmap replaces it and is selected in.
    boardSurface.dc.SelectObject(wxNullBitmap);
    boardSurface.bitmap = bitmap;
    // A bitmap shared when it is selected would be copied whole.
    bitmap = wxNullBitmap;
    boardSurface.dc.SelectObject(boardSurface.bitmap);
    boardSurface.width = surfaceWidth;
    boardSurface.height = surfaceHeight;
    boardPictureColour =
        RGB(static_cast<int>(sums[0] / count), static_cast<int>(sums[1] / count), static_cast<int>(sums[2] / count));

    // Records how many milliseconds the preparation took, in the application profile under
    // Performance.
    platform::AppProfile(kValdrinCompany, kValdrinApplication)
        .WriteInt(L"Performance", L"CBoardDrawer::PrepareBoardBitmap", static_cast<int>(TickCountMs() - start));
    return true;
}
