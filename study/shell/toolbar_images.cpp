/*
 * Draws every toolbar, tree and cursor picture at run time from a small set of vector glyphs
 * instead of loading image files. Each picture is an ImageRule, which pairs an id with a glyph, a
 * colour and an optional letter, and DrawGlyph paints that rule into a 16 x 16 cell. Picture runs
 * a drawing callback on a magenta background and turns magenta into the mask, and every public
 * function goes through it except ProgramIconBitmap. ToolbarImage looks ids up in kRules,
 * HelperCursor uses its own table of marks, and NewTreeImageList builds normal and selected pairs.
 */
#include "study/shell/toolbar_images.h"

#include <wx/dcmemory.h>

#include "study/shell/logic/helper_commands.h"

namespace {

// Each glyph is one shape that DrawGlyph paints in a 16 x 16 cell; Question and Letter share the
// text branch, and Question always shows '?' whatever letter is set.
enum class Glyph {
    Box,
    BlackStone,
    WhiteStone,
    BothStones,
    ArrowLeft,
    ArrowRight,
    ArrowFirst,
    ArrowLast,
    ArrowFastBack,
    ArrowFastForward,
    Circle,
    Cross,
    Square,
    Triangle,
    Letter,
    Eraser,
    Flip,
    Rotate,
    Page,
    Folder,
    Disk,
    Bell,
    Windows,
    Question,
};

// Only the Letter glyph reads letter, so rules with any other glyph leave it at 0.
struct ImageRule {
    int id;
    Glyph glyph;
    wxColour colour;
    char letter = 0;
};

const wxColour kBlue(40, 80, 170);
const wxColour kGreen(30, 130, 60);
const wxColour kRed(180, 40, 40);
const wxColour kBrown(150, 100, 40);
const wxColour kGrey(90, 90, 90);

// ToolbarImage scans this table in order and takes the first entry whose id matches; many ids
// share a glyph and differ only in colour or letter.
const ImageRule kRules[] = {
    {57600, Glyph::Windows, kBlue},
    {32802, Glyph::Folder, kBrown, 'D'},
    {57601, Glyph::Folder, kBrown},
    {57603, Glyph::Disk, kBlue},
    {57604, Glyph::Disk, kGreen},
    {32803, Glyph::ArrowFirst, kBrown},
    {32804, Glyph::ArrowLeft, kBrown},
    {32805, Glyph::ArrowRight, kBrown},
    {32806, Glyph::ArrowLast, kBrown},
    {32808, Glyph::Letter, kBrown, '?'},
    {33012, Glyph::Letter, kBlue, 'P'},
    {32793, Glyph::Letter, kGrey, 'B'},
    {32880, Glyph::Letter, kGrey, 'L'},
    {32925, Glyph::Bell, kBrown},
    {57650, Glyph::Windows, kGrey},
    {57651, Glyph::Windows, kGreen},
    {57652, Glyph::Windows, kRed},
    {32815, Glyph::Page, kGreen},
    {32816, Glyph::BothStones, kRed},
    {32817, Glyph::Cross, kRed},
    {32786, Glyph::ArrowLeft, kRed},
    {32787, Glyph::ArrowFastBack, kRed},
    {32785, Glyph::Letter, kGreen, 'T'},
    {32784, Glyph::Letter, kGreen, 'R'},
    {32936, Glyph::Page, kBlue},
    {32929, Glyph::ArrowLeft, kGreen},
    {32930, Glyph::Letter, kGreen, '!'},
    {32931, Glyph::Rotate, kGreen},
    {32932, Glyph::Question, kBlue},
    {32933, Glyph::Letter, kBlue, '1'},
    {33005, Glyph::Flip, kBlue},
    {32777, Glyph::Flip, kGreen},
    {33009, Glyph::Rotate, kBlue},
    {32779, Glyph::Rotate, kRed},
    {33006, Glyph::Box, kGrey},
    {32781, Glyph::Letter, kGrey, '#'},
    {32849, Glyph::ArrowFirst, kBlue},
    {32850, Glyph::ArrowFastBack, kBlue},
    {32851, Glyph::ArrowLeft, kBlue},
    {32852, Glyph::ArrowRight, kBlue},
    {32853, Glyph::ArrowFastForward, kBlue},
    {32854, Glyph::ArrowLast, kBlue},
    {32926, Glyph::Letter, kBlue, 'N'},
    {32855, Glyph::ArrowLeft, kGreen},
    {32856, Glyph::ArrowRight, kGreen},
    {32868, Glyph::ArrowFastForward, kGreen},
    {33010, Glyph::BlackStone, kGrey},
    {33011, Glyph::WhiteStone, kGrey},
    {32824, Glyph::BothStones, kGrey},
    {32821, Glyph::BlackStone, kBlue},
    {32823, Glyph::WhiteStone, kBlue},
    {32827, Glyph::Letter, kRed, 'A'},
    {32828, Glyph::Circle, kRed},
    {32829, Glyph::Cross, kBlue},
    {32830, Glyph::Square, kRed},
    {32831, Glyph::Triangle, kRed},
    {32832, Glyph::Eraser, kRed},
    {33013, Glyph::Box, kBlue},
    {32790, Glyph::Square, kGrey},
};

// Fills a triangle 6 pixels wide spanning rows 3 to 13, pointing left with its tip at x or
// pointing right with its tip at x + 6; for example, FastBack passes x = 2 and x = 8, which puts
// the tips at 2 and 8 and the bases at 8 and 14.
void DrawArrow(wxDC& dc, bool left, int x)
{
    const wxPoint right[] = {{x, 3}, {x + 6, 8}, {x, 13}};
    const wxPoint leftward[] = {{x + 6, 3}, {x, 8}, {x + 6, 13}};
    dc.DrawPolygon(3, left ? leftward : right);
}

void DrawGlyph(wxDC& dc, const ImageRule& rule)
{
    // The rule's colour becomes the default pen and brush, and the cases below override them when
    // they need outlines only, fixed stone colours or white details.
    const wxColour& c = rule.colour;
    dc.SetPen(wxPen(c));
    dc.SetBrush(wxBrush(c));
    switch (rule.glyph) {
    case Glyph::Box:
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(2, 2, 12, 12);
        break;
    case Glyph::BlackStone:
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawCircle(8, 8, 6);
        break;
    case Glyph::WhiteStone:
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawCircle(8, 8, 6);
        break;
    case Glyph::BothStones:
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.DrawCircle(5, 6, 4);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawCircle(10, 10, 4);
        break;
    case Glyph::ArrowLeft: DrawArrow(dc, true, 5); break;
    case Glyph::ArrowRight: DrawArrow(dc, false, 5); break;
    // The bar fills columns 3 to 4, and the arrow runs from its tip at 6 to its base at 12, so the
    // bar sits just left of the tip.
    case Glyph::ArrowFirst:
        dc.DrawRectangle(3, 3, 2, 11);
        DrawArrow(dc, true, 6);
        break;
    // The arrow runs from 5 to its tip at 11, and the bar fills columns 12 to 13 just beyond the
    // tip.
    case Glyph::ArrowLast:
        DrawArrow(dc, false, 5);
        dc.DrawRectangle(12, 3, 2, 11);
        break;
    case Glyph::ArrowFastBack:
        DrawArrow(dc, true, 2);
        DrawArrow(dc, true, 8);
        break;
    case Glyph::ArrowFastForward:
        DrawArrow(dc, false, 2);
        DrawArrow(dc, false, 8);
        break;
    case Glyph::Circle:
        // A 2-pixel pen with a transparent brush draws an empty ring rather than a disc.
        dc.SetPen(wxPen(c, 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawCircle(8, 8, 5);
        break;
    case Glyph::Cross:
        dc.SetPen(wxPen(c, 2));
        dc.DrawLine(3, 3, 13, 13);
        dc.DrawLine(13, 3, 3, 13);
        break;
    case Glyph::Square:
        dc.SetPen(wxPen(c, 2));
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(3, 3, 10, 10);
        break;
    case Glyph::Triangle: {
        const wxPoint points[] = {{8, 2}, {14, 13}, {2, 13}};
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(wxPen(c, 2));
        dc.DrawPolygon(3, points);
        break;
    }
    case Glyph::Eraser:
        dc.DrawRectangle(3, 6, 10, 6);
        // The white line splits the filled block into two parts.
        dc.SetPen(*wxWHITE_PEN);
        dc.DrawLine(7, 6, 7, 12);
        break;
    case Glyph::Flip:
        DrawArrow(dc, true, 1);
        DrawArrow(dc, false, 9);
        break;
    case Glyph::Rotate:
        dc.SetPen(wxPen(c, 2));
        // Draws an arc of radius 5 about (8, 8), from its right point to its top point, with no
        // filled centre.
        dc.DrawArc(13, 8, 8, 3, 8, 8);
        break;
    case Glyph::Page:
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(3, 1, 10, 14);
        dc.DrawLine(5, 5, 11, 5);
        dc.DrawLine(5, 8, 11, 8);
        dc.DrawLine(5, 11, 11, 11);
        break;
    case Glyph::Folder:
        dc.DrawRectangle(1, 5, 14, 9);
        dc.DrawRectangle(1, 3, 6, 3);
        break;
    case Glyph::Disk:
        dc.DrawRectangle(2, 2, 12, 12);
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(4, 2, 8, 5);
        break;
    case Glyph::Bell:
        dc.DrawEllipse(4, 3, 8, 10);
        dc.DrawRectangle(2, 11, 12, 2);
        break;
    // Two overlapping white frames, and the front one gets a coloured band 3 pixels high across
    // its top.
    case Glyph::Windows:
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(1, 1, 10, 9);
        dc.DrawRectangle(5, 6, 10, 9);
        dc.SetBrush(wxBrush(c));
        dc.DrawRectangle(5, 6, 10, 3);
        break;
    case Glyph::Question:
    case Glyph::Letter: {
        wxFont font(wxFontInfo(9).Bold().Family(wxFONTFAMILY_SWISS));
        dc.SetFont(font);
        dc.SetTextForeground(c);
        // A wxString built from a single char, so Letter rules with letter 0 give an empty string
        // here.
        const wxString text(rule.glyph == Glyph::Question ? '?' : rule.letter);
        const wxSize size = dc.GetTextExtent(text);
        // Centres the text using its measured extent; for example, an extent of 7 x 11 puts it at
        // ((16 - 7) / 2, (16 - 11) / 2) = (4, 2).
        dc.DrawText(text, (kToolImageSize - size.x) / 2, (kToolImageSize - size.y) / 2);
        break;
    }
    }
}

// A picture on a transparent background: drawn on magenta, which becomes the mask.
wxBitmap Picture(const std::function<void(wxDC&)>& draw, int width = kToolImageSize, int height = kToolImageSize)
{
    // Pure magenta is the transparency key, so any glyph pixel drawn in exactly this colour would
    // also turn transparent.
    const wxColour key(255, 0, 255);
    // A 24-bit bitmap has no alpha channel, so transparency comes only from the mask set below.
    wxBitmap bitmap(width, height, 24);
    {
        // The inner scope destroys the memory DC before ConvertToImage, so the bitmap is no longer
        // selected into a DC when it is read.
        wxMemoryDC dc(bitmap);
        dc.SetBackground(wxBrush(key));
        dc.Clear();
        draw(dc);
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetMaskColour(key.Red(), key.Green(), key.Blue());
    return wxBitmap(image);
}

} // namespace

wxBitmap ToolbarImage(int commandId)
{
    // Unknown ids fall through to a grey Box, so every command gets some picture.
    for (const ImageRule& rule : kRules)
        if (rule.id == commandId)
            return Picture([&rule](wxDC& dc) { DrawGlyph(dc, rule); });
    return Picture([](wxDC& dc) { DrawGlyph(dc, {0, Glyph::Box, kGrey}); });
}

wxImageList* NewTreeImageList()
{
    // The caller owns the returned list; the list is masked, 16 x 16, and starts with room for ten
    // images.
    auto* list = new wxImageList(16, 16, true, 10);
    // Each of the five rules is drawn twice, so image 2k is the normal picture and 2k + 1 the
    // selected one; for example, the white stone is at indices 2 and 3.
    const ImageRule pairs[] = {
        {0, Glyph::BlackStone, kGrey}, {0, Glyph::WhiteStone, kGrey}, {0, Glyph::Letter, kBlue, 'B'},
        {0, Glyph::Square, kGrey},     {0, Glyph::Box, kGrey},
    };
    for (const ImageRule& rule : pairs) {
        list->Add(Picture([&rule](wxDC& dc) { DrawGlyph(dc, rule); }));
        // The selected picture: the same on a highlighted square.
        list->Add(Picture([&rule](wxDC& dc) {
            // The transparent pen leaves the highlight without a border, and the square covers all
            // 16 x 16 pixels, so no magenta is left to mask.
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.SetBrush(wxBrush(wxColour(255, 220, 120)));
            dc.DrawRectangle(0, 0, 16, 16);
            DrawGlyph(dc, rule);
        }));
    }
    return list;
}

wxCursor HelperCursor(int resourceId)
{
    // The mark drawn beside the cross-hair, by cursor resource.
    const struct {
        int id;
        Glyph glyph;
        char letter;
    } marks[] = {
        {159, Glyph::Box, 0},        {158, Glyph::BlackStone, 0}, {155, Glyph::Cross, 0},
        {30989, Glyph::Letter, 'A'}, {30990, Glyph::Letter, 'T'}, {148, Glyph::Circle, 0},
        {149, Glyph::Square, 0},     {161, Glyph::Cross, 0},      {160, Glyph::Triangle, 0},
        {162, Glyph::Eraser, 0},     {147, Glyph::WhiteStone, 0}, {30991, Glyph::Letter, 'F'},
    };
    // Ids missing from marks keep a black Box; the loop does not stop at a match, so the last
    // matching mark wins.
    ImageRule rule{0, Glyph::Box, *wxBLACK};
    for (const auto& m : marks)
        if (m.id == resourceId) {
            rule.glyph = m.glyph;
            rule.letter = m.letter;
        }
    const wxBitmap bitmap = Picture(
        [&rule](wxDC& dc) {
            // The cross-hair is drawn before the origin moves, so its lines cross at (7, 7), the
            // point later set as the hotspot.
            dc.SetPen(*wxBLACK_PEN);
            dc.DrawLine(0, 7, 15, 7);
            dc.DrawLine(7, 0, 7, 15);
            // Moving the origin to (14, 14) places the 16 x 16 glyph in the lower right of the 32
            // x 32 cursor, covering 14 to 29 and clear of the cross-hair.
            dc.SetDeviceOrigin(14, 14);
            DrawGlyph(dc, rule);
        },
        32, 32);
    wxImage image = bitmap.ConvertToImage();
    // The hotspot is where the two cross-hair lines meet.
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, 7);
    image.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, 7);
    return wxCursor(image);
}

wxBitmap ProgramIconBitmap(int size)
{
    // Unlike Picture, this sets no mask, so the icon is fully opaque.
    wxBitmap bitmap(size, size, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(220, 180, 100)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(60, 40, 10)));
    // With size 32, step is 8: grid lines fall at 8, 16 and 24 and run from 4 to 28, and the
    // stones sit at (8, 8) and (16, 16) with radius 5; integer division gives a step of 4 and
    // radius 3 at size 16.
    const int step = size / 4;
    for (int i = 1; i < 4; ++i) {
        dc.DrawLine(step * i, step / 2, step * i, size - step / 2);
        dc.DrawLine(step / 2, step * i, size - step / 2, step * i);
    }
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(*wxBLACK_BRUSH);
    dc.DrawCircle(step, step, step / 2 + 1);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawCircle(step * 2, step * 2, step / 2 + 1);
    // Deselects the bitmap before it is returned, while dc is still alive until the function ends.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}
