/*
 * Turns command pictures into images. A PictureDrawing is a list of shapes on a 16-unit grid,
 * scaled by pixels / 16 and drawn through a wxGraphicsContext onto a transparent image. Stones and
 * markers come from the board's GoMarker renderers, their alpha recovered by rendering twice.
 * RenderCommandPicture prefers a theme icon when asked and one exists. CommandImage caches one
 * bundle per command and size; ApplicationIcons builds the window icons once.
 */
#include "viewer/ui/command_images.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include <wx/artprov.h>
#include <wx/graphics.h>

#include "viewer/ui/go_marker.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Fixed RGB values per PictureColour; a value outside the listed cases falls back to black.
wxColour Colour(PictureColour colour)
{
    switch (colour) {
    case PictureColour::Ink: return wxColour(0x2E, 0x34, 0x36);
    case PictureColour::Grey: return wxColour(0x88, 0x8A, 0x85);
    case PictureColour::Blue: return wxColour(0x34, 0x65, 0xA4);
    case PictureColour::Green: return wxColour(0x4E, 0x9A, 0x06);
    case PictureColour::Red: return wxColour(0xCC, 0x00, 0x00);
    case PictureColour::Orange: return wxColour(0xF5, 0x79, 0x00);
    case PictureColour::Wood: return wxColour(0xDC, 0xB3, 0x5C);
    case PictureColour::Paper: return wxColour(0xFF, 0xFF, 0xFF);
    }
    return *wxBLACK;
}

// A glyph of the board renderers with alpha: rendered over black and over white, the difference
// of the two is how much of the background shows through each pixel.
wxImage GlyphImage(GoMarker& glyph, int pixels, double strength)
{
    // One glyph renders both passes; the second Render replaces glyph.pixels, so each result is
    // copied out.
    glyph.width = glyph.height = pixels;
    std::vector<std::uint32_t> rendered[2];
    for (int pass = 0; pass < 2; ++pass) {
        glyph.SetBackground(pass == 0 ? 0x000000 : 0xFFFFFF);
        glyph.Render();
        rendered[pass] = glyph.pixels;
    }
    wxImage image(pixels, pixels);
    image.InitAlpha();
    // Worked pixel: (40, 40, 40) over black and (140, 140, 140) over white gives through = 100 and
    // a ≈ 0.608. The stored colour is 40 / 0.608 ≈ 66, and the alpha is round(0.608 × 255) = 155
    // at full strength.
    for (int i = 0; i < pixels * pixels; ++i) {
        const std::uint32_t onBlack = rendered[0][static_cast<std::size_t>(i)];
        const std::uint32_t onWhite = rendered[1][static_cast<std::size_t>(i)];
        const int x = i % pixels;
        const int y = i / pixels;
        if (!IsOpaquePixel(onBlack) || !IsOpaquePixel(onWhite)) {
            image.SetRGB(x, y, 0, 0, 0);
            image.SetAlpha(x, y, 0);
            continue;
        }
        // Per channel: onBlack = a c, onWhite = a c + (1 - a) 255.
        const int through = ((GetRValue(onWhite) - GetRValue(onBlack)) + (GetGValue(onWhite) - GetGValue(onBlack)) +
                             (GetBValue(onWhite) - GetBValue(onBlack))) /
                            3;
        const double a = std::clamp(1.0 - through / 255.0, 0.0, 1.0);
        const auto channel = [a](int v) {
            return static_cast<unsigned char>(a > 0 ? std::clamp(v / a, 0.0, 255.0) : 0);
        };
        image.SetRGB(x, y, channel(GetRValue(onBlack)), channel(GetGValue(onBlack)), channel(GetBValue(onBlack)));
        // Strength scales only the alpha, so a faint stone (0.45) keeps its colours but lets more
        // background through.
        image.SetAlpha(x, y, static_cast<unsigned char>(std::lround(a * strength * 255)));
    }
    return image;
}

// CreateMarker gets 5 for a white stone and 4 otherwise.
wxImage StoneImage(bool white, int pixels, bool faint)
{
    std::unique_ptr<GoMarker> stone = CreateMarker(white ? 5 : 4);
    return GlyphImage(*stone, pixels, faint ? 0.45 : 1.0);
}

wxImage MarkerImage(int marker, PictureColour colour, int pixels)
{
    // The clamp sends an out-of-range marker to the nearest end: 7 becomes 3, -1 becomes 0. The
    // ink comes from the palette colour.
    std::unique_ptr<GoMarker> glyph = CreateMarker(std::clamp(marker, 0, 3));
    const wxColour c = Colour(colour);
    glyph->SetInk(RGB(c.Red(), c.Green(), c.Blue()));
    return GlyphImage(*glyph, pixels, 1.0);
}

// A glyph `across` grid units wide centred on `at`, at a whole odd number of pixels.
void DrawGlyph(wxGraphicsContext& gc, const wxImage& image, PicturePoint at, double scale)
{
    const int n = image.GetWidth();
    // The corner is rounded to a whole pixel so the bitmap is drawn unresampled. At x 8, scale 2
    // and n 15: 16 − 7.5 = 8.5 rounds to 9, so the glyph spans 9 to 23 with pixel 16 in the
    // middle.
    const double x = std::round(at.x * scale - n / 2.0);
    const double y = std::round(at.y * scale - n / 2.0);
    gc.DrawBitmap(gc.CreateBitmapFromImage(image), x, y, n, n);
}

// Odd so the glyph has a centre pixel, and at least 1. A size of 2 at scale 2 gives 4, raised to
// 5; 0.1 gives 0, raised to 1.
int GlyphPixels(double across, double scale)
{
    int n = std::max(1, static_cast<int>(std::lround(across * scale)));
    if (n % 2 == 0)
        ++n;
    return n;
}

// Closed for polygons, open for lines; an empty list gives an empty path.
wxGraphicsPath PolyPath(wxGraphicsContext& gc, const std::vector<PicturePoint>& points, double scale, bool close)
{
    wxGraphicsPath path = gc.CreatePath();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            path.MoveToPoint(points[i].x * scale, points[i].y * scale);
        else
            path.AddLineToPoint(points[i].x * scale, points[i].y * scale);
    }
    if (close)
        path.CloseSubpath();
    return path;
}

// Pen and brush are cleared for each shape so one shape's settings never reach the next. A shape
// without points is placed at the origin.
void DrawShape(wxGraphicsContext& gc, const PictureShape& s, double scale)
{
    const wxColour colour = Colour(s.colour);
    const PicturePoint at = s.points.empty() ? PicturePoint{0, 0} : s.points.front();
    gc.SetPen(wxNullPen);
    gc.SetBrush(wxNullBrush);
    switch (s.kind) {
    case PictureShape::Kind::Stone:
        // Stones take twice s.size across, so size acts as a radius.
        DrawGlyph(gc, StoneImage(s.white, GlyphPixels(2 * s.size, scale), s.faint), at, scale);
        break;
    case PictureShape::Kind::Marker:
        DrawGlyph(gc, MarkerImage(s.marker, s.colour, GlyphPixels(s.size, scale)), at, scale);
        break;
    case PictureShape::Kind::Line: {
        wxGraphicsPenInfo pen(colour, std::max(1.0, s.size * scale));
        pen.Cap(wxCAP_ROUND).Join(wxJOIN_ROUND);
        gc.SetPen(gc.CreatePen(pen));
        gc.StrokePath(PolyPath(gc, s.points, scale, false));
        break;
    }
    case PictureShape::Kind::Polygon:
        gc.SetBrush(gc.CreateBrush(wxBrush(colour)));
        gc.FillPath(PolyPath(gc, s.points, scale, true));
        break;
    case PictureShape::Kind::Circle: {
        wxGraphicsPath path = gc.CreatePath();
        path.AddCircle(at.x * scale, at.y * scale, s.size * scale);
        if (s.width > 0) {
            gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(colour, std::max(1.0, s.width * scale))));
            gc.StrokePath(path);
        } else {
            gc.SetBrush(gc.CreateBrush(wxBrush(colour)));
            gc.FillPath(path);
        }
        break;
    }
    case PictureShape::Kind::Rect: {
        const double w = s.width > 0 ? std::max(1.0, s.width * scale) : 0;
        // Needs at least two points. A stroke is inset by half its width so it stays within the
        // corners. Points (2, 2) and (14, 14) with width 1 at scale 2 give w = 2 and edges 5 to
        // 27, so the stroke covers 4 to 28.
        const double x0 = std::min(s.points[0].x, s.points[1].x) * scale + w / 2;
        const double y0 = std::min(s.points[0].y, s.points[1].y) * scale + w / 2;
        const double x1 = std::max(s.points[0].x, s.points[1].x) * scale - w / 2;
        const double y1 = std::max(s.points[0].y, s.points[1].y) * scale - w / 2;
        wxGraphicsPath path = gc.CreatePath();
        if (s.size > 0)
            path.AddRoundedRectangle(x0, y0, x1 - x0, y1 - y0, s.size * scale);
        else
            path.AddRectangle(x0, y0, x1 - x0, y1 - y0);
        if (w > 0) {
            gc.SetPen(gc.CreatePen(wxGraphicsPenInfo(colour, w)));
            gc.StrokePath(path);
        } else {
            gc.SetBrush(gc.CreateBrush(wxBrush(colour)));
            gc.FillPath(path);
        }
        break;
    }
    case PictureShape::Kind::Text: {
        wxFont font(wxFontInfo().Family(wxFONTFAMILY_SWISS).Bold());
        // At least 6 pixels tall, whatever the scale.
        font.SetPixelSize(wxSize(0, std::max(6, static_cast<int>(std::lround(s.size * scale)))));
        gc.SetFont(font, colour);
        double w = 0, h = 0, descent = 0, leading = 0;
        gc.GetTextExtent(wxString(s.text), &w, &h, &descent, &leading);
        // Centred on the letters' body: capitals and digits sit above the descent.
        gc.DrawText(wxString(s.text), at.x * scale - w / 2, at.y * scale - (h - descent) / 2 - (h - descent) * 0.08);
        break;
    }
    case PictureShape::Kind::Arc: {
        const double r = s.size * scale;
        const double cx = at.x * scale, cy = at.y * scale;
        const double from = s.from * kPi / 180, to = s.to * kPi / 180;
        const bool clockwise = to > from;
        const double width = std::max(1.0, s.width * scale);
        // The line stops short of the end, where the head starts.
        const double head = std::max(4.0, 2.8 * width);
        // Angles are in degrees; the path runs clockwise when to exceeds from. Half the head's
        // length divided by the radius is the angle the line gives up. Width 1 at scale 2 gives a
        // head of max(4, 5.6) = 5.6.
        const double shorten = head * 0.5 / r * (clockwise ? 1 : -1);
        wxGraphicsPath path = gc.CreatePath();
        path.AddArc(cx, cy, r, from, to - shorten, clockwise);
        wxGraphicsPenInfo pen(colour, width);
        pen.Cap(wxCAP_BUTT);
        gc.SetPen(gc.CreatePen(pen));
        gc.StrokePath(path);
        const double ex = cx + r * std::cos(to), ey = cy + r * std::sin(to);
        const double dx = (clockwise ? -1 : 1) * -std::sin(to), dy = (clockwise ? -1 : 1) * std::cos(to);
        // (dx, dy) points back along the arc; the head's base lies `head` behind the tip.
        const double bx = ex + dx * head, by = ey + dy * head;
        // The base's half-width, across the arc: 0.7 of the head's length.
        const double nx = -dy * head * 0.7, ny = dx * head * 0.7;
        gc.SetPen(wxNullPen);
        gc.SetBrush(gc.CreateBrush(wxBrush(colour)));
        wxGraphicsPath tip = gc.CreatePath();
        tip.MoveToPoint(ex, ey);
        tip.AddLineToPoint(bx + nx, by + ny);
        tip.AddLineToPoint(bx - nx, by - ny);
        tip.CloseSubpath();
        gc.FillPath(tip);
        break;
    }
    }
}

// Symbolic icons come in one colour meant to be tinted by the toolkit's style; they take the ink
// colour of our drawings.
void TintSymbolic(wxImage& image)
{
    // Only pixels with alpha 32 or more are judged. Any coloured pixel (channels over 10 apart) or
    // grey over 12 from the first leaves the image as it is. A fully transparent image is also
    // left alone. Otherwise every pixel takes the ink colour and keeps its alpha.
    if (!image.HasAlpha())
        return;
    int first = -1;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            if (image.GetAlpha(x, y) < 32)
                continue;
            const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
            if (std::max({r, g, b}) - std::min({r, g, b}) > 10)
                return;
            if (first < 0)
                first = r;
            else if (std::abs(r - first) > 12)
                return;
        }
    }
    if (first < 0)
        return;
    const wxColour ink = Colour(PictureColour::Ink);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            image.SetRGB(x, y, ink.Red(), ink.Green(), ink.Blue());
}

wxImage ThemeImage(std::string_view name, int pixels)
{
    // The symbolic form first: themes draw their coloured navigation icons for dark bars, pale on a
    // light one, while the symbolic ones are crisp at any size.
    const wxString plain(name.data(), name.size());
    wxBitmap bitmap = wxArtProvider::GetBitmap(plain + "-symbolic", wxART_TOOLBAR, wxSize(pixels, pixels));
    // Neither form found gives an empty image, so the caller draws the picture instead.
    if (!bitmap.IsOk())
        bitmap = wxArtProvider::GetBitmap(plain, wxART_TOOLBAR, wxSize(pixels, pixels));
    if (!bitmap.IsOk())
        return wxImage();
    wxImage image = bitmap.ConvertToImage();
    if (!image.HasAlpha())
        image.InitAlpha();
    // Themes may return another size; the result is always pixels square.
    if (image.GetWidth() != pixels || image.GetHeight() != pixels)
        image.Rescale(pixels, pixels, wxIMAGE_QUALITY_HIGH);
    TintSymbolic(image);
    return image;
}

} // namespace

wxImage RenderPictureDrawing(const PictureDrawing& drawing, int pixels)
{
    wxImage image(pixels, pixels);
    image.InitAlpha();
    // InitAlpha leaves the image opaque, so every alpha byte is zeroed to give the shapes a
    // transparent ground. At 24 pixels the scale is 1.5; without a context the image stays empty.
    std::fill_n(image.GetAlpha(), static_cast<std::size_t>(pixels) * pixels, 0);
    {
        std::unique_ptr<wxGraphicsContext> gc(wxGraphicsContext::Create(image));
        if (!gc)
            return image;
        gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
        gc->SetInterpolationQuality(wxINTERPOLATION_BEST);
        const double scale = pixels / 16.0;
        for (const PictureShape& shape : drawing)
            DrawShape(*gc, shape, scale);
    } // the drawing reaches the image when the context goes
    return image;
}

wxImage RenderCommandPicture(const CommandPicture& picture, int pixels, bool useTheme)
{
    // Mirroring applies only to theme icons; the drawing is used as it is.
    if (useTheme && !picture.themeIcon.empty()) {
        wxImage image = ThemeImage(picture.themeIcon, pixels);
        if (image.IsOk())
            return picture.mirrored ? image.Mirror(true) : image;
    }
    return RenderPictureDrawing(picture.drawing, pixels);
}

wxBitmapBundle CommandImage(int commandId, int size)
{
    // Kept for the whole run, never destroyed: the toolkit is gone when statics are.
    static auto& made = *new std::map<std::pair<int, int>, wxBitmapBundle>;
    // Cached per command and size. Each bundle holds the picture at that size and at twice it. An
    // unknown command gets an empty bundle that is not cached.
    const auto key = std::make_pair(commandId, size);
    if (auto it = made.find(key); it != made.end())
        return it->second;
    const CommandPicture* picture = FindCommandPicture(commandId);
    if (!picture)
        return wxBitmapBundle();
    wxBitmapBundle bundle = wxBitmapBundle::FromBitmaps(wxBitmap(RenderCommandPicture(*picture, size)),
                                                        wxBitmap(RenderCommandPicture(*picture, 2 * size)));
    made.emplace(key, bundle);
    return bundle;
}

const wxIconBundle& ApplicationIcons()
{
    // Built once on first use, from the drawing only and never from the theme, at each size in
    // kApplicationIconSizes.
    static const wxIconBundle& icons = *[] {
        auto* bundle = new wxIconBundle; // never destroyed, as above
        for (int size : kApplicationIconSizes) {
            wxIcon icon;
            icon.CopyFromBitmap(wxBitmap(RenderPictureDrawing(ApplicationPicture(), size)));
            bundle->AddIcon(icon);
        }
        return bundle;
    }();
    return icons;
}
