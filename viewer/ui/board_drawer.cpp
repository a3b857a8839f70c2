/*
 * Provides layout, coordinate transforms, fonts and the glyph cache for the board renderer. Layout
 * recomputes the inherited geometry for a rectangle, and MakeFonts then rebuilds the fonts only
 * when the pitch or print mode has changed. For stone type 4, Layout also fills a per-point random
 * table that stays until the board size changes. Hit tests and centres go between board and
 * display points through the rotation and flips in the options. GetMarker caches glyphs by type
 * and background, with per-index lists for types 10 and 11, and PrepareMarker sets a glyph's ink,
 * background and pitch before it is drawn.
 */
#include "viewer/ui/board_drawer.h"

#include <algorithm>
#include <chrono>

#include <wx/dcscreen.h>
#include <wx/gdicmn.h>

#include "viewer/model/go_editor.h"

namespace {

const wxString kFace = "Tahoma";

wxFont PixelFont(int pixelHeight, wxFontWeight weight)
{
    // The height is given in pixels with width 0 and clamped to at least 1. The named face is
    // tried first, and the sans family is used when that face cannot be made.
    wxFont font(wxFontInfo(wxSize(0, std::max(pixelHeight, 1))).FaceName(kFace).Weight(weight));
    if (!font.IsOk()) // no such face at all: fontconfig's sans face
        font = wxFont(wxFontInfo(wxSize(0, std::max(pixelHeight, 1))).Family(wxFONTFAMILY_SWISS).Weight(weight));
    return font;
}

// A font whose line height (ascent and descent) is at most `height` pixels, as a positive
// Windows font height asks.
wxFont CellHeightFont(wxDC& dc, int height, wxFontWeight weight)
{
    wxFont font = PixelFont(height, weight);
    dc.SetFont(font);
    const int line = dc.GetCharHeight();
    // When the line comes out taller than asked, the height is scaled by height/line, once. Asking
    // for 20 and getting a 25-pixel line retries at 20*20/25 = 16.
    if (line > height && line > 0) {
        font = PixelFont(height * height / line, weight);
        dc.SetFont(font);
    }
    return font;
}

} // namespace

CBoardDrawer::CBoardDrawer()
    : randomEngine(static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()))
{
    ReloadOptions();
}

CBoardDrawer::~CBoardDrawer()
{
    // Members are destroyed in reverse order, so each Surface's bitmap would go before its dc
    // while still selected in it; deselecting first avoids that.
    boardSurface.dc.SelectObject(wxNullBitmap);
    offscreen.dc.SelectObject(wxNullBitmap);
}

int CBoardDrawer::Columns() const
{
    return editor ? DisplayColumns(editor->cx, editor->cy, options.rotate) : 0;
}

int CBoardDrawer::Rows() const
{
    return editor ? DisplayRows(editor->cx, editor->cy, options.rotate) : 0;
}

void CBoardDrawer::Layout(const RECT& rect)
{
    if (!editor)
        return;
    // Replaces only the BoardLayout base part of this object.
    static_cast<BoardLayout&>(*this) = ComputeBoardLayout(options, editor->cx, editor->cy, rect, printing, picture);
    MakeFonts();

    // The random table is kept only when either colour uses stone type 4.
    if (options.stoneTypeB == 4 || options.stoneTypeW == 4) {
        // Negative sizes count as 0; a 19x19 board gives 361 entries.
        const std::size_t size = static_cast<std::size_t>(std::max(editor->cx, 0)) * std::max(editor->cy, 0);
        if (randomTable.size() != size) {
            // A new board size draws new variants; the same size keeps them from paint to paint.
            randomEngine.seed(
                static_cast<std::mt19937::result_type>(std::chrono::steady_clock::now().time_since_epoch().count()));
            randomTable.resize(size);
            for (int& entry : randomTable)
                entry = static_cast<int>(randomEngine() & 0x7FFFFFFF);
        }
    }
}

void CBoardDrawer::MakeFonts()
{
    const int pitch = pitchX;
    // The fonts depend on the pitch and the print mode only; the same layout keeps them.
    if (pitch == fontPitch && printing == fontPrinting && numberFont.IsOk())
        return;
    fontPitch = pitch;
    fontPrinting = printing;

    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    const wxFontWeight numberWeight = printing ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL;

    // Point size in tenths, at the screen's resolution.
    const int ppi = wxScreenDC().GetPPI().y > 0 ? wxScreenDC().GetPPI().y : 96;
    // The size is in tenths of a point, rounded to pixels: 90 tenths at 96 ppi gives
    // (8640+360)/720 = 12.
    coordFont = PixelFont((coordPointSize * ppi + 360) / 720, wxFONTWEIGHT_NORMAL);

    // At pitch 40, numbers get at most a 24-pixel line and labels 28.
    numberFont = CellHeightFont(dc, static_cast<int>(0.6 * pitch), numberWeight);
    labelFont = CellHeightFont(dc, static_cast<int>(0.7 * pitch), wxFONTWEIGHT_SEMIBOLD);

    // Three digits must fit the cell: about 0.2 x pitch per digit, as narrow as the faces allow.
    const int fit = std::max(static_cast<int>(0.6 * pitch), 1);
    int height = static_cast<int>(0.55 * pitch);
    narrowNumberFont = CellHeightFont(dc, height, numberWeight);
    dc.SetFont(narrowNumberFont);
    // Shrinks one pixel at a time until "888" fits 0.6 x pitch or the height reaches 1. At pitch
    // 40 it starts at 22 pixels and must fit within 24.
    while (height > 1 && dc.GetTextExtent("888").x > fit) {
        --height;
        narrowNumberFont = CellHeightFont(dc, height, numberWeight);
        dc.SetFont(narrowNumberFont);
    }
    // The scratch DC lets go of the font before it is destroyed.
    dc.SetFont(wxNullFont);
}

BoardPoint CBoardDrawer::PixelToPoint(int px, int py) const
{
    BoardPoint p;
    // Goes from pixel to display grid first, then undoes the rotation and flips; the point may lie
    // outside the board.
    PixelToDisplayPoint(*this, px, py, p.x, p.y);
    DisplayToBoard(Columns(), Rows(), p.x, p.y, options.rotate, options.flipHorz, options.flipVert);
    return p;
}

void CBoardDrawer::BoardToDisplay(int& x, int& y) const
{
    // Without an editor, x and y stay unchanged.
    if (editor)
        ::BoardToDisplay(editor->cx, editor->cy, options.rotate, options.flipHorz, options.flipVert, x, y);
}

void CBoardDrawer::DisplayToBoard(int cols, int rows, int& x, int& y, int rotate, bool flipHorz, bool flipVert)
{
    ::DisplayToBoard(cols, rows, x, y, rotate, flipHorz, flipVert);
}

POINT CBoardDrawer::PointCentre(int x, int y, bool isDisplay) const
{
    if (!isDisplay)
        BoardToDisplay(x, y);
    return DisplayPointCentre(*this, x, y);
}

RECT CBoardDrawer::PointRect(int x, int y, bool isDisplay) const
{
    if (!isDisplay)
        BoardToDisplay(x, y);
    return DisplayPointRect(*this, x, y);
}

std::wstring CBoardDrawer::CoordinateLabel(int index, int count, bool numeric, bool reversed)
{
    return ::CoordinateLabel(index, count, numeric, reversed);
}

COLORREF CBoardDrawer::BoardTone() const
{
    return options.boardBitmap ? boardPictureColour : options.boardColor;
}

int CBoardDrawer::RandomCount(bool black) const
{
    return std::max(black ? options.stoneRandomCountB : options.stoneRandomCountW, 1);
}

GoMarker* CBoardDrawer::GetMarker(int type, int variant, int index, bool create)
{
    // Types 10 and 11 (black and white) are kept in their own lists by variant index rather than
    // by background variant.
    if (type == 10 || type == 11) {
        const bool black = type == 10;
        const int count = RandomCount(black);
        auto& list = randomStones[black ? 0 : 1];
        // The list grows to the configured count on demand; when `create` is false, a short list
        // gives null.
        if (list.size() < static_cast<std::size_t>(count)) {
            if (!create)
                return nullptr;
            list.resize(static_cast<std::size_t>(count));
        }
        // The index wraps into 0..count-1, negatives included: count 3 and index -1 give
        // ((-1%3)+3)%3 = 2.
        auto& slot = list[static_cast<std::size_t>(((index % count) + count) % count)];
        if (!slot && create)
            slot.reset(static_cast<GoMarkerStone*>(CreateMarker(type).release()));
        return slot.get();
    }

    // Sized on first use to one slot per type and background, 22 x 3 = 66.
    if (markerCache.empty())
        markerCache.resize(kGlyphTypes * kBackgroundVariants);
    // An out-of-range type or variant gives null.
    if (type < 0 || type >= kGlyphTypes || variant < 0 || variant >= kBackgroundVariants)
        return nullptr;
    auto& slot = markerCache[static_cast<std::size_t>(type * kBackgroundVariants + variant)];
    // The last-move mark is whichever glyph the focus shape names; a new shape makes it anew.
    if (type == 6 && slot && slot->type != options.focusShape)
        slot.reset();
    if (!slot && create)
        slot = CreateMarker(type == 6 ? options.focusShape : type);
    return slot.get();
}

GoMarker* CBoardDrawer::PrepareMarker(int type, int variant, int pitch, COLORREF boardColour, int index)
{
    GoMarker* glyph = GetMarker(type, variant, index, true);
    if (!glyph)
        return nullptr;

    // On the board, the ink stays 0 and the background is the colour passed in.
    COLORREF ink = 0;
    COLORREF background = boardColour;
    if (variant == ON_BLACK_STONE) {
        ink = 0xFFFFFF;
        // Stone types 1 and 2 get pure black behind the glyph; the other types get a dark grey.
        background = options.stoneTypeB == 1 || options.stoneTypeB == 2 ? 0 : 0x262626;
    } else if (variant == ON_WHITE_STONE) {
        ink = 0;
        background = options.stoneTypeW == 1 || options.stoneTypeW == 2 ? 0xFFFFFF : 0xDEDEDE;
    }

    // Types 0 to 3 and 7 take the ink chosen for the background, 4, 12 and 14 are always black, 5,
    // 13 and 15 always white, and 6 takes a focus colour.
    switch (type) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 7: glyph->SetInk(ink); break;
    case 4:
    case 12:
    case 14: glyph->SetInk(0); break;
    case 5:
    case 13:
    case 15: glyph->SetInk(0xFFFFFF); break;
    // focusColor applies only on black stones; on white stones and on the board, focusColorW is
    // used.
    case 6: glyph->SetInk(variant == ON_BLACK_STONE ? options.focusColor : options.focusColorW); break;
    case 8:
    case 9:
    case 10:
    case 11: {
        const bool black = type == 8 || type == 10;
        auto* stone = static_cast<GoMarkerStone*>(glyph);
        stone->SetStonePicture(&stonePictures[black ? 0 : 1]);
        stone->SetInk(black ? 0 : 0xFFFFFF);
        // Random stones also learn how many variants there are and which one this index draws.
        if (type >= 10)
            stone->SetVariant(RandomCount(black), index);
        break;
    }
    // Unlisted types come back as cached, with no ink, background or pitch set here.
    default: return glyph;
    }
    glyph->SetBackground(background);
    glyph->SetPitch(pitch);
    return glyph;
}
