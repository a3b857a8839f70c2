/*
 * Paints a board control state into any wx DC. A Painter built per call walks the layers in a
 * fixed order: background, board picture or wood, coordinates, grid and star points, stones,
 * labels, free texts, marks, frames, keyboard cursor and hatching of masked points. Later layers
 * draw over earlier ones. BoardStyle chooses the variant: 0 uses a wood tile and module or own
 * stones, 1 uses tiled images and resampled stones, and 2 uses a flat board colour with plain
 * discs. Picture lookups that fail fall back to plain drawing. Plain stone discs and hatch
 * patterns are made once per size and kept in the caller's BoardPaintCache.
 */
#include "study/room/ui/board_painting.h"

#include <algorithm>
#include <cstring>
#include <string>

#include <wx/dcgraph.h>
#include <wx/dcmemory.h>
#include <wx/font.h>
#include <wx/image.h>

#include "platform/codepage.h"
#include "study/room/board_coordinates.h"
#include "study/room/ui/board_pictures.h"
#include "study/room/ui/transparent_bitmap.h"

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kShadowGrey = 0x00A0A0A0;

wxColour Colour(COLORREF c)
{
    // GetRValue reads the low byte of a COLORREF, so kRed, 0x000000FF, is pure red here.
    return wxColour(GetRValue(c), GetGValue(c), GetBValue(c));
}

wxRect ToRect(const RECT& r)
{
    // RECT right and bottom are exclusive, so their differences are the width and height.
    return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// "MS Serif" at a point size; wx refuses a size of 0.
wxFont SerifFont(int pointSize, bool faint = false)
{
    wxFontInfo info(std::max(1, pointSize));
    info.Family(wxFONTFAMILY_ROMAN);
    if (faint)
        info.Weight(wxFONTWEIGHT_NORMAL / 2).Underlined();
    return wxFont(info);
}

struct Painter {
    wxDC& dc;
    wxSize size;
    const CBoardCtrlState& state;
    CBoardStylePictures* pictures;
    BoardPaintCache& cache;
    // The reference and the copied style both come from the state given at construction, so a
    // Painter must not outlive that state.
    const BoardLayout& l = state.layout;
    int style = state.settings.BoardStyle;

    // Display items always show. Other items show only when showNodeItems is set.
    bool Shown(ItemOrigin origin) const { return origin == ItemOrigin::Display || state.showNodeItems; }
    int StoneAt(int point) const { return state.position.GetPoint(point); }

    wxRect BoardRect() const
    {
        // The board extends 0.8 of a cell beyond the outer lines. With cell 20, grow is 16, so the
        // rectangle runs from firstX - 16 to lastX + 15 inclusive.
        const int grow = static_cast<int>(l.cell * 0.8);
        return wxRect(wxPoint(l.firstX - grow, l.firstY - grow), wxPoint(l.lastX + grow - 1, l.lastY + grow - 1));
    }

    // The bitmap repeated from the rectangle's top left, clipped to it.
    void Tile(const wxBitmap& bitmap, const wxRect& rect)
    {
        // An empty rectangle or a bitmap without size would make the loops draw nothing or never
        // advance, so both return early.
        if (!bitmap.IsOk() || rect.IsEmpty() || bitmap.GetWidth() <= 0 || bitmap.GetHeight() <= 0)
            return;
        // The clipper cuts the last column and row of tiles at the rectangle's edge.
        wxDCClipper clip(dc, rect);
        for (int y = rect.y; y < rect.GetBottom() + 1; y += bitmap.GetHeight())
            for (int x = rect.x; x < rect.GetRight() + 1; x += bitmap.GetWidth())
                dc.DrawBitmap(bitmap, x, y);
    }

    void Fill(const wxRect& rect, COLORREF colour)
    {
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(Colour(colour)));
        dc.DrawRectangle(rect);
    }

    void Paint()
    {
        Fill(wxRect(size), style == 2 ? BoardColour(state, pictures) : kWhite);
        // The background is drawn even without a position or with a zero cell (a very small
        // client), so the control is never left unpainted.
        if (l.cell <= 0 || !state.HasPosition())
            return;
        if (style == 1) {
            // Style 1 tiles its background over the whole client, so the coordinates are drawn
            // after it; drawn first, they would be covered.
            ImageSetBoard();
            Coordinates();
        } else {
            Coordinates();
            if (style == 0)
                Wood();
        }
        Grid();
        // The layers below follow the stones so that labels, marks, frames, the cursor and
        // hatching show on top of them.
        if (!state.hideStones)
            Stones();
        Labels();
        FreeTexts();
        Marks();
        Frames();
        Cursor();
        Hatching();
    }

    void ImageSetBoard()
    {
        if (pictures == nullptr)
            return;
        Tile(pictures->Background(), wxRect(size));
        const wxRect board = BoardRect();
        if (!pictures->BoardImage().IsOk() || board.IsEmpty())
            return;
        Tile(pictures->BoardImage(), board);
        if (state.settings.ShowGraphBoardFrame != 1)
            return;
        // The shaded frame needs a wxGCDC built on a memory DC; with any other kind of DC it is
        // left out.
        wxMemoryDC* memory = dynamic_cast<wxMemoryDC*>(&dc);
        if (memory == nullptr)
            return;
        wxGCDC gc(*memory);
        const int left = board.x;
        const int top = board.y;
        const int right = board.GetRight() + 1;
        const int bottom = board.GetBottom() + 1;
        for (int i = 0; i < 6; ++i) {
            // Each ring is 1 pixel wide and one pixel further in, with alpha falling from 128 at
            // the edge to 23 at the sixth ring.
            gc.SetPen(wxPen(wxColour(0, 0, 0, static_cast<unsigned char>(128 - 21 * i)), 1));
            gc.DrawLine(left + i, top + i, right - i - 1, top + i);
            gc.DrawLine(left + i, top + i, left + i, bottom - i - 1);
            gc.DrawLine(left + i, bottom - i - 1, right - i - 1, bottom - i - 1);
            gc.DrawLine(right - i - 1, top + i, right - i - 1, bottom - i - 1);
        }
    }

    void Wood()
    {
        const wxRect board = BoardRect();
        if (pictures != nullptr)
            Tile(pictures->Tile(), board);
        if (state.settings.ShowGraphBoardFrame == 1) {
            // The shadow is 3 pixels wide, offset 2 pixels along the bottom and right edges, just
            // outside the board.
            Fill(wxRect(board.x + 2, board.GetBottom() + 1, board.width, 3), kShadowGrey);
            Fill(wxRect(board.GetRight() + 1, board.y + 2, 3, board.height), kShadowGrey);
        }
    }

    void Coordinates()
    {
        if (state.settings.ShowScale == 0)
            return;
        const BoardCoordinateTexts texts = GetCoordinateTexts(state);
        dc.SetFont(SerifFont(l.cell / 3));
        dc.SetBackgroundMode(wxTRANSPARENT);
        dc.SetTextForeground(Colour(style == 1 ? kWhite : kBlack));
        // Styles other than 2 place the labels just outside BoardRect. With cell 20, the bottom
        // row sits at lastY + 18, three pixels below the board's last row at lastY + 15.
        const int bottomY = style == 2 ? l.lastY + l.cell / 2 + 2 : static_cast<int>(l.cell * 0.8 + l.lastY + 2);
        const int rightX = style == 2 ? l.lastX + l.cell / 2 + 2 : static_cast<int>(l.cell * 0.8 + l.lastX + 5);
        for (std::size_t c = 0; c < texts.bottom.size(); ++c) {
            const wxSize extent = dc.GetTextExtent(texts.bottom[c]);
            // Each letter is centred on its column line by subtracting half its measured width.
            dc.DrawText(texts.bottom[c], l.firstX + static_cast<int>(c) * l.cell - extent.x / 2, bottomY);
        }
        for (std::size_t r = 0; r < texts.right.size(); ++r) {
            const wxSize extent = dc.GetTextExtent(texts.right[r]);
            dc.DrawText(texts.right[r], rightX, l.firstY + static_cast<int>(r) * l.cell - extent.y / 2);
        }
    }

    void Grid()
    {
        dc.SetPen(wxPen(*wxBLACK, 1));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        for (int r = 0; r < state.DisplayRows(); ++r)
            dc.DrawLine(l.firstX, l.firstY + r * l.cell, l.lastX, l.firstY + r * l.cell);
        for (int c = 0; c < state.DisplayColumns(); ++c)
            dc.DrawLine(l.firstX + c * l.cell, l.firstY, l.firstX + c * l.cell, l.lastY + 1);
        const int n = state.position.width;
        // Star points and the emphasis rectangle are only drawn on square boards.
        if (n != state.position.height)
            return;
        if (state.settings.EmphasizeBoard == 1)
            dc.DrawRectangle(wxRect(wxPoint(l.firstX - 1, l.firstY - 1), wxPoint(l.lastX + 1, l.lastY + 1)));
        std::vector<int> lines;
        // Star lines: 19 gives 3, 9 and 15 (nine points). Sizes 10 to 18 give 3 and n - 4, so 13
        // gives 3 and 9. Sizes 7 to 9 give 2 and n - 3, so 9 gives 2 and 6. Smaller boards get
        // none.
        if (n == 19)
            lines = {3, 9, 15};
        else if (n >= 10)
            lines = {3, n - 4};
        else if (n >= 7)
            lines = {2, n - 3};
        // The radius is at most 4 pixels and at most half a cell, so points stay inside small
        // cells.
        const int radius = std::min(l.cell / 2, 4);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetPen(*wxTRANSPARENT_PEN);
        for (int y : lines) {
            for (int x : lines) {
                int cx = 0;
                int cy = 0;
                // x + y * n is a model index. PointCentre places it for the current orientation,
                // and a false return skips the point.
                if (state.PointCentre(x + y * n, cx, cy))
                    dc.DrawEllipse(cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1);
            }
        }
    }

    // A plain stone: an ellipse filling the rectangle with a black 1-pixel outline. Made once per
    // colour and size with smooth edges in its alpha, then only copied: 361 ellipses a paint cost
    // more than the whole rest of the board.
    void Disc(const wxRect& rect, int colour)
    {
        // Only square rectangles are cached; any other shape is drawn directly each time.
        if (rect.width != rect.height) {
            dc.SetPen(wxPen(*wxBLACK, 1));
            dc.SetBrush(colour == 1 ? *wxBLACK_BRUSH : *wxWHITE_BRUSH);
            dc.DrawEllipse(rect);
            return;
        }
        // operator[] inserts an empty bitmap on first use, and the IsOk check below then fills it.
        wxBitmap& disc = cache.discs[{colour, rect.width}];
        if (!disc.IsOk())
            disc = MakeDisc(rect.width, colour == 1 ? 0 : 255);
        dc.DrawBitmap(disc, rect.x, rect.y, true);
    }

    static wxBitmap MakeDisc(int size, unsigned char fill)
    {
        wxImage image(size, size);
        image.InitAlpha();
        const double r = size / 2.0;
        // The ring between inner and r, one pixel wide, makes the black outline. Its samples count
        // as covered but not filled.
        const double inner = std::max(0.0, r - 1.0);
        constexpr int kSamples = 4;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                int covered = 0;
                int filled = 0;
                for (int sy = 0; sy < kSamples; ++sy) {
                    for (int sx = 0; sx < kSamples; ++sx) {
                        const double dx = x + (sx + 0.5) / kSamples - r;
                        const double dy = y + (sy + 0.5) / kSamples - r;
                        const double d2 = dx * dx + dy * dy;
                        // 16 samples per pixel: alpha is the covered share, and the grey value is
                        // the filled share of the covered samples times fill. An edge pixel with 8
                        // covered and 4 filled samples, at fill 255, gets grey 127 and alpha 127.
                        covered += d2 <= r * r;
                        filled += d2 <= inner * inner;
                    }
                }
                const unsigned char v =
                    covered ? static_cast<unsigned char>(filled * fill / covered) : static_cast<unsigned char>(0);
                image.SetRGB(x, y, v, v, v);
                image.SetAlpha(x, y, static_cast<unsigned char>(covered * 255 / (kSamples * kSamples)));
            }
        }
        return wxBitmap(image);
    }

    void Stones()
    {
        for (int point = 0; point < state.position.PointCount(); ++point) {
            const int colour = StoneAt(point);
            RECT cell{};
            // Values other than 1 and 2 are treated as empty. Colour 1 is drawn black and 2 white.
            if ((colour != 1 && colour != 2) || !state.PointRect(point, cell))
                continue;
            // Deflating by 1 leaves a one-pixel gap between neighbouring stones.
            wxRect rect = ToRect(cell).Deflate(1);
            if (rect.width <= 0 || rect.height <= 0)
                continue;
            // A missing or failed picture returns false, so every stone is still drawn as a plain
            // disc.
            if (!PictureStone(rect, colour))
                Disc(rect, colour);
        }
    }

    bool PictureStone(const wxRect& rect, int colour)
    {
        if (pictures == nullptr)
            return false;
        // Module and resampled stones are looked up by cell - 2 pixels; own stones by the deflated
        // rectangle's size.
        const int stoneSize = l.cell - 2;
        if (style == 0 && pictures->ModuleLoaded()) {
            const wxBitmap& stone = pictures->ModuleStone(colour, stoneSize);
            if (!stone.IsOk())
                return false;
            DrawTransparentBitmap(dc, rect.x, rect.y, stone, kRed);
            return true;
        }
        if (style == 0) {
            const wxBitmap& stone = pictures->OwnStone(colour, rect.GetSize());
            if (!stone.IsOk())
                return false;
            DrawTransparentBitmap(dc, rect.x, rect.y, stone, kRed);
            return true;
        }
        if (style == 1) {
            const wxBitmap& stone = pictures->ResampledStone(colour, stoneSize);
            if (!stone.IsOk())
                return false;
            dc.DrawBitmap(stone, rect.x, rect.y, true);
            return true;
        }
        // Style 2 has no stone pictures.
        return false;
    }

    // A label's or free text's bytes, centred in the cell, with the board behind it on an empty point.
    void CellText(int point, COLORREF colour, const char* bytes, const wxFont& font)
    {
        RECT cell{};
        if (!state.PointRect(point, cell))
            return;
        // strnlen caps the read at 5 bytes, so the text need not end with a terminator inside that
        // length. The bytes are decoded with the state's code page.
        const wxString text(platform::BytesToWide(std::string(bytes, strnlen(bytes, 5)), state.codePage));
        dc.SetFont(font);
        const wxSize extent = dc.GetTextExtent(text);
        const wxRect rect = ToRect(cell);
        const wxRect textRect(rect.x + (rect.width - extent.x) / 2, rect.y + (rect.height - extent.y) / 2, extent.x,
                              extent.y);
        const int stone = StoneAt(point);
        // The patch only goes behind texts on empty points. On a stone, the text is drawn straight
        // onto the stone.
        if (stone != 1 && stone != 2) {
            if (style == 1) {
                if (pictures != nullptr && pictures->BoardImage().IsOk())
                    TextPatch(textRect);
                else
                    Fill(textRect, kWhite);
            } else {
                Fill(textRect, BoardColour(state, pictures));
            }
        }
        dc.SetBackgroundMode(wxTRANSPARENT);
        dc.SetTextForeground(Colour(colour));
        dc.DrawText(text, textRect.x, textRect.y);
    }

    // The top-left part of the board image, as a brush made from it would fill the rectangle.
    void TextPatch(const wxRect& rect)
    {
        const wxBitmap& board = pictures->BoardImage();
        // The part is clipped to the image's size. A rectangle larger than the image is then
        // covered by repeating that part.
        const wxRect part(0, 0, std::min(rect.width, board.GetWidth()), std::min(rect.height, board.GetHeight()));
        if (part.IsEmpty())
            return;
        Tile(board.GetSubBitmap(part), rect);
    }

    void Labels()
    {
        const wxFont large = SerifFont(l.cell / 2);
        const wxFont small = SerifFont(2 * l.cell / 5);
        for (const auto& shown : state.Labels()) {
            if (!Shown(shown.origin))
                continue;
            const BoardLabel& label = shown.item;
            const bool onStone = StoneAt(label.point) == 1 || StoneAt(label.point) == 2;
            const bool longText = strnlen(label.text, 5) > 1;
            // The large font is half a cell and the small one two fifths. With cell 20, a single
            // character on an empty point gets 10 points, and anything on a stone or longer gets
            // 8.
            CellText(label.point, label.colour, label.text, onStone || longText ? small : large);
        }
    }

    void FreeTexts()
    {
        for (const auto& shown : state.FreeTexts()) {
            if (!Shown(shown.origin))
                continue;
            const BoardFreeText& item = shown.item;
            const bool onStone = StoneAt(item.point) == 1 || StoneAt(item.point) == 2;
            const bool longText = strnlen(item.text, 5) > 1;
            // Free texts use a third of a cell where labels use two fifths: 6 points at cell 20.
            const int points = onStone || longText ? l.cell / 3 : l.cell / 2;
            CellText(item.point, item.colour, item.text, SerifFont(points, item.faint != 0));
        }
    }

    void Marks()
    {
        for (const auto& shown : state.Marks()) {
            if (!Shown(shown.origin))
                continue;
            RECT cell{};
            if (!state.PointRect(shown.item.point, cell))
                continue;
            wxRect r = ToRect(cell);
            const int dx = r.width / 3;
            const int dy = r.height / 3;
            // The mark keeps the middle third of the cell. At width 21, dx is 7, so 7 pixels are
            // cut from each side.
            r = wxRect(wxPoint(r.x + dx, r.y + dy), wxPoint(r.GetRight() - dx, r.GetBottom() - dy));
            // Marks on a black stone (colour 1) are drawn in white; everywhere else they are
            // black.
            const wxColour ink = Colour(StoneAt(shown.item.point) == 1 ? kWhite : kBlack);
            switch (shown.item.type) {
            case 0:
                dc.SetPen(wxPen(ink, 1));
                dc.SetBrush(wxBrush(Colour(kRed)));
                dc.DrawEllipse(r);
                break;
            case 1:
                dc.SetPen(wxPen(ink, 2));
                // The +1 offsets extend each diagonal so that wx, which leaves out a line's end
                // point, still reaches the corner.
                dc.DrawLine(r.GetLeftTop(), r.GetBottomRight() + wxPoint(1, 1));
                dc.DrawLine(r.GetRightTop() + wxPoint(1, 0), r.GetBottomLeft() + wxPoint(0, 1));
                break;
            case 2:
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(ink));
                dc.DrawRectangle(r);
                break;
            case 3: {
                dc.SetPen(wxPen(ink, 1));
                dc.SetBrush(wxBrush(ink));
                const wxPoint corners[3] = {r.GetBottomLeft(), r.GetBottomRight(), wxPoint(r.x + r.width / 2, r.y)};
                dc.DrawPolygon(3, corners);
                break;
            }
            case kDeadStoneMark: Fill(r, kRed); break;
            case kBlackTerritoryMark: Fill(r, kBlack); break;
            case kWhiteTerritoryMark: Fill(r, kWhite); break;
            default: break;
            }
        }
    }

    void Frames()
    {
        for (const auto& shown : state.Frames()) {
            if (!Shown(shown.origin))
                continue;
            const BoardFrame& frame = shown.item;
            RECT from{};
            RECT to{};
            if (!state.PointRect(frame.from, from) || !state.PointRect(frame.to, to))
                continue;
            // A damaged record's width would stall the drawing: at most a cell.
            const int width = std::clamp(frame.penWidth, 1, std::max(1, l.cell));
            wxPenStyle penStyle = wxPENSTYLE_SOLID;
            switch (frame.penStyle) {
            case 1: penStyle = wxPENSTYLE_SHORT_DASH; break;
            case 2: penStyle = wxPENSTYLE_DOT; break;
            case 3:
            case 4: penStyle = wxPENSTYLE_DOT_DASH; break;
            // Style 5 uses an invisible pen, so the frame is not seen.
            case 5: penStyle = wxPENSTYLE_TRANSPARENT; break;
            default: break;
            }
            dc.SetPen(wxPen(Colour(frame.colour), width, penStyle));
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            // The frame runs from the top left of the `from` cell to the bottom right of the `to`
            // cell. The -1 turns RECT's exclusive edges into the last pixel drawn.
            dc.DrawRectangle(wxRect(wxPoint(from.left, from.top), wxPoint(to.right - 1, to.bottom - 1)));
        }
    }

    void Cursor()
    {
        RECT cell{};
        // Nothing is drawn unless keyboardCursor is 1 and PointRect accepts the cursor point.
        if (state.keyboardCursor != 1 || !state.PointRect(state.cursorPoint, cell))
            return;
        dc.SetPen(wxPen(Colour(kBlue), 2));
        // Each corner gets two strokes, a third of the cell side long, forming bracket-like
        // corners.
        const int w = (cell.right - cell.left) / 3;
        const int h = (cell.bottom - cell.top) / 3;
        dc.DrawLine(cell.left, cell.top, cell.left + w, cell.top);
        dc.DrawLine(cell.left, cell.top, cell.left, cell.top + h);
        dc.DrawLine(cell.right, cell.top, cell.right - w, cell.top);
        dc.DrawLine(cell.right, cell.top, cell.right, cell.top + h);
        dc.DrawLine(cell.left, cell.bottom, cell.left + w, cell.bottom);
        dc.DrawLine(cell.left, cell.bottom, cell.left, cell.bottom - h);
        dc.DrawLine(cell.right, cell.bottom, cell.right - w, cell.bottom);
        dc.DrawLine(cell.right, cell.bottom, cell.right, cell.bottom - h);
    }

    // White diagonals four pixels apart (the rows of an 8 x 8 pattern 0x11, 0x22, 0x44, 0x88),
    // the rest of the cell left as drawn.
    const wxBitmap& Hatch(int width, int height)
    {
        // Keyed by cell size, so each distinct cell rectangle is built once and reused.
        wxBitmap& hatch = cache.hatches[{width, height}];
        if (!hatch.IsOk()) {
            wxImage image(width, height);
            static constexpr unsigned char kRows[4] = {0x11, 0x22, 0x44, 0x88};
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const bool set = (kRows[y % 4] >> (7 - x % 8)) & 1;
                    const unsigned char v = set ? 255 : 0;
                    image.SetRGB(x, y, v, v, v);
                }
            }
            // Black becomes the mask, so only the white diagonals cover the cell.
            image.SetMaskColour(0, 0, 0);
            hatch = wxBitmap(image);
        }
        return hatch;
    }

    void Hatching()
    {
        // A mask whose size differs from the position's is ignored completely.
        if (state.mask.width != state.position.width || state.mask.height != state.position.height)
            return;
        for (int point = 0; point < state.mask.PointCount(); ++point) {
            RECT cell{};
            // A mask value of 0 marks a point for hatching; any other value leaves it clear.
            if (state.mask.GetPoint(point) != 0 || !state.PointRect(point, cell))
                continue;
            const int w = cell.right - cell.left;
            const int h = cell.bottom - cell.top;
            if (w > 0 && h > 0)
                dc.DrawBitmap(Hatch(w, h), cell.left, cell.top, true);
        }
    }
};

} // namespace

COLORREF BoardColour(const CBoardCtrlState& state, const CBoardStylePictures* pictures)
{
    const bool module = pictures != nullptr && pictures->ModuleLoaded();
    // A loaded module gives the first colour on styles 0 and 1; style 2, or no module, gives the
    // second.
    return module && state.settings.BoardStyle != 2 ? 0x0087D7F8 : 0x0065C3FF;
}

void PaintBoardState(wxDC& dc, const wxSize& size, const CBoardCtrlState& state, CBoardStylePictures* pictures,
                     BoardPaintCache& cache)
{
    // An empty or negative size leaves the DC untouched.
    if (size.x <= 0 || size.y <= 0)
        return;
    Painter painter{dc, size, state, pictures, cache};
    painter.Paint();
}
