/*
 * Defines each command's picture and the program's picture as lists of shapes on a 16 x 16 grid.
 * Small builders each make one shape, and helpers such as Outlined, Mirrored, Page and Tree
 * compose them into drawings. ThemeStandIn gives the drawing used where the desktop theme lacks a
 * named icon, and Themed pairs that name with its drawing. MakePictures fills a map by command id,
 * which FindCommandPicture builds once and serves from a function-local static.
 */
#include "viewer/layout/command_pictures.h"

#include <map>
#include <utility>

namespace {

using Kind = PictureShape::Kind;
using C = PictureColour;

// ---- shapes on the 16 x 16 grid ----

PictureShape Stone(float x, float y, float radius, bool white = false, bool faint = false)
{
    // Colour stays at its default here; a stone is black or white through `white`, and `faint`
    // halves its strength.
    PictureShape s{Kind::Stone};
    s.points = {{x, y}};
    s.size = radius;
    s.white = white;
    s.faint = faint;
    return s;
}

// `marker` picks the shape by the codes listed with the shape kinds; `across` is the full width,
// not a radius.
PictureShape Marker(float x, float y, float across, int marker, C colour = C::Ink)
{
    PictureShape s{Kind::Marker, colour};
    s.points = {{x, y}};
    s.size = across;
    s.marker = marker;
    return s;
}

PictureShape Line(std::vector<PicturePoint> points, float width, C colour = C::Ink)
{
    PictureShape s{Kind::Line, colour};
    s.points = std::move(points);
    s.size = width;
    return s;
}

PictureShape Fill(std::vector<PicturePoint> points, C colour)
{
    PictureShape s{Kind::Polygon, colour};
    s.points = std::move(points);
    return s;
}

PictureShape Disc(float x, float y, float radius, C colour)
{
    PictureShape s{Kind::Circle, colour};
    s.points = {{x, y}};
    s.size = radius;
    return s;
}

PictureShape Ring(float x, float y, float radius, float width, C colour)
{
    // A nonzero width turns the circle into an outline.
    PictureShape s = Disc(x, y, radius, colour);
    s.width = width;
    return s;
}

// Width 0 fills the box; a nonzero width outlines it, as OutlinedBox does.
PictureShape Box(float x0, float y0, float x1, float y1, C colour, float radius = 0, float width = 0)
{
    PictureShape s{Kind::Rect, colour};
    s.points = {{x0, y0}, {x1, y1}};
    s.size = radius;
    s.width = width;
    return s;
}

PictureShape Label(float x, float y, float height, std::wstring text, C colour = C::Ink)
{
    PictureShape s{Kind::Text, colour};
    s.points = {{x, y}};
    s.size = height;
    s.text = std::move(text);
    return s;
}

// Angles are in degrees, clockwise from the right, with the arrow head at `to`. The sign of to -
// from therefore sets which way the arc turns.
PictureShape Arrow(float x, float y, float radius, float from, float to, float width, C colour)
{
    PictureShape s{Kind::Arc, colour};
    s.points = {{x, y}};
    s.size = radius;
    s.from = from;
    s.to = to;
    s.width = width;
    return s;
}

// A shape filled in `fill` and outlined in ink.
void Outlined(PictureDrawing& d, std::vector<PicturePoint> points, C fill)
{
    // Fill receives a copy, because the points are reused afterwards for the outline.
    d.push_back(Fill(points, fill));
    // Repeating the first point closes the outline; the fill needs no closing point.
    points.push_back(points.front());
    d.push_back(Line(std::move(points), 1));
}

void OutlinedBox(PictureDrawing& d, float x0, float y0, float x1, float y1, C fill, float radius = 0)
{
    // The filled box is pushed before a 1-wide ink outline with the same corners and radius.
    d.push_back(Box(x0, y0, x1, y1, fill, radius));
    d.push_back(Box(x0, y0, x1, y1, C::Ink, radius, 1));
}

PictureDrawing Mirrored(PictureDrawing d)
{
    for (PictureShape& s : d) {
        for (PicturePoint& p : s.points)
            p.x = 16 - p.x;
        if (s.kind == Kind::Rect)
            std::swap(s.points[0].x, s.points[1].x);
        // Angles counted from the right reflect to 180 minus themselves: 0 becomes 180 and -60
        // becomes 240. Every shape's from and to are changed this way, not only arcs.
        s.from = 180 - s.from;
        s.to = 180 - s.to;
    }
    return d;
}

PictureDrawing Page()
{
    PictureDrawing d;
    // A sheet from (3,1) to (13,15) with its top right corner cut off. The fold is drawn over it
    // as open ink lines.
    Outlined(d, {{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}}, C::Paper);
    d.push_back(Line({{10, 1}, {10, 4}, {13, 4}}, 1));
    return d;
}

PictureDrawing Concat(PictureDrawing a, const PictureDrawing& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A small variation tree: the main line along the top, a variation from its first node below.
// `stones` shows the nodes as stones; `lastVariation` false leaves the variation's last node out.
PictureDrawing Tree(C mainColour, C variationColour, bool stones = false, bool lastVariation = true)
{
    PictureDrawing d;
    d.push_back(Line({{3, 4}, {13, 4}}, 1.5, mainColour));
    // The variation line leaves the first main node (3,4) and bends down to y 12. It stops at x 10
    // when the variation's last node is left out.
    d.push_back(Line({{3, 4}, {8, 12}, {lastVariation ? 13.0f : 10.0f, 12}}, 1.5, variationColour));
    const PicturePoint main[] = {{3, 4}, {8, 4}, {13, 4}};
    const PicturePoint variation[] = {{8, 12}, {13, 12}};
    // Main-line stones alternate black, white, black; the variation's stones start white.
    bool white = false;
    for (const PicturePoint& p : main) {
        d.push_back(stones ? Stone(p.x, p.y, 2.6f, white) : Disc(p.x, p.y, 2, mainColour));
        white = !white;
    }
    white = true;
    for (const PicturePoint& p : variation) {
        // Skips the node at x 13.
        if (!lastVariation && p.x > 10)
            continue;
        d.push_back(stones ? Stone(p.x, p.y, 2.6f, white) : Disc(p.x, p.y, 2, variationColour));
        white = !white;
    }
    return d;
}

PictureDrawing WoodWithGrid()
{
    return {Box(1, 1, 15, 15, C::Wood, 2), Line({{8, 1}, {8, 15}}, 1), Line({{1, 8}, {15, 8}}, 1)};
}

PictureDrawing SpeechBubble()
{
    PictureDrawing d;
    // Paper box and tail first, then their ink outlines. The tail's outline leaves out its top so
    // the tail joins the bubble.
    d.push_back(Box(1, 1.5f, 15, 11, C::Paper, 2));
    d.push_back(Fill({{4, 10}, {4, 15}, {9, 10}}, C::Paper));
    d.push_back(Box(1, 1.5f, 15, 11, C::Ink, 2, 1));
    d.push_back(Line({{4, 11}, {4, 15}, {8, 11}}, 1));
    // Pointing back: the bubble before this one.
    d.push_back(Fill({{4, 6.25f}, {8, 3}, {8, 9.5f}}, C::Blue));
    d.push_back(Box(8, 5.25f, 12, 7.25f, C::Blue));
    return d;
}

// Stand-ins for the theme's icons, by icon name.
PictureDrawing ThemeStandIn(std::string_view name)
{
    PictureDrawing d;
    // A name matching no branch falls through to an empty drawing.
    if (name == "document-new") {
        d = Page();
        d.push_back(Line({{11, 9}, {11, 15}}, 2, C::Green));
        d.push_back(Line({{8, 12}, {14, 12}}, 2, C::Green));
    } else if (name == "document-open") {
        Outlined(d, {{1, 3}, {6, 3}, {7, 5}, {15, 5}, {15, 14}, {1, 14}}, C::Orange);
    } else if (name == "document-save") {
        d = {Box(2, 2, 14, 14, C::Blue, 1), Box(5, 2, 11, 7, C::Paper), Box(4, 10, 12, 14, C::Paper)};
    } else if (name == "document-print") {
        OutlinedBox(d, 4, 1, 12, 7, C::Paper);
        d.push_back(Box(1, 6, 15, 12, C::Grey, 1));
        OutlinedBox(d, 4, 10, 12, 15, C::Paper);
    } else if (name == "document-print-preview") {
        d = Page();
        d.push_back(Ring(8, 8, 3.5f, 1.5f, C::Blue));
        d.push_back(Line({{10.5f, 10.5f}, {14.5f, 14.5f}}, 2, C::Blue));
    } else if (name == "edit-copy") {
        OutlinedBox(d, 1, 1, 10, 11, C::Paper);
        OutlinedBox(d, 6, 5, 15, 15, C::Paper);
    } else if (name == "edit-paste") {
        d.push_back(Box(2, 2, 14, 15, C::Orange, 1));
        OutlinedBox(d, 4, 5, 12, 14, C::Paper);
        d.push_back(Box(5, 1, 11, 4, C::Grey, 1));
    } else if (name == "document-properties") {
        d = Page();
        for (float y : {6.0f, 9.0f, 12.0f})
            d.push_back(Line({{5, y}, {11, y}}, 1));
    } else if (name == "view-refresh") {
        // From -60 round to 240 is a 300-degree turn whose gap is centred on the top (270).
        d = {Arrow(8, 8, 5.5f, -60, 240, 2, C::Green)};
    } else if (name == "changes-prevent") {
        d = {Line({{5, 8}, {5, 5}, {6, 3}, {8, 2}, {10, 3}, {11, 5}, {11, 8}}, 2, C::Grey),
             Box(3, 7, 13, 15, C::Orange, 1)};
    } else if (name == "edit-undo") {
        // Undo runs over the top from right to left, so its head is at the left. Redo runs over
        // the top the other way.
        d = {Arrow(8, 10, 5, 0, -180, 2, C::Blue)};
    } else if (name == "edit-redo") {
        d = {Arrow(8, 10, 5, 180, 360, 2, C::Green)};
    } else if (name == "edit-delete") {
        d = {Line({{3, 3}, {13, 13}}, 3, C::Red), Line({{13, 3}, {3, 13}}, 3, C::Red)};
    } else if (name == "edit-find") {
        d = {Ring(6.5f, 6.5f, 4.5f, 2, C::Ink), Line({{10, 10}, {14.5f, 14.5f}}, 3)};
    } else if (name == "view-fullscreen") {
        d = {Box(5, 5, 11, 11, C::Blue), Line({{1, 5}, {1, 1}, {5, 1}}, 2), Line({{11, 1}, {15, 1}, {15, 5}}, 2),
             Line({{15, 11}, {15, 15}, {11, 15}}, 2), Line({{5, 15}, {1, 15}, {1, 11}}, 2)};
    } else if (name == "audio-volume-high") {
        d = {Fill({{1, 6}, {4, 6}, {8, 2}, {8, 14}, {4, 10}, {1, 10}}, C::Ink),
             Line({{10, 5}, {11, 8}, {10, 11}}, 1.5f), Line({{12, 3}, {14, 8}, {12, 13}}, 1.5f)};
    } else if (name == "preferences-system") {
        d.push_back(Disc(8, 8, 5, C::Grey));
        const PicturePoint teeth[][2] = {{{8, 1}, {8, 15}}, {{1, 8}, {15, 8}}, {{3, 3}, {13, 13}}, {{13, 3}, {3, 13}}};
        for (const auto& t : teeth)
            d.push_back(Line({t[0], t[1]}, 2.5f, C::Grey));
        d.push_back(Disc(8, 8, 2, C::Paper));
    } else if (name == "go-previous") {
        d = {Fill({{1, 8}, {8, 2}, {8, 5.5f}, {15, 5.5f}, {15, 10.5f}, {8, 10.5f}, {8, 14}}, C::Blue)};
    } else if (name == "go-next") {
        // Reflecting the other drawing keeps the two exact mirror images.
        d = Mirrored(ThemeStandIn("go-previous"));
    } else if (name == "go-up") {
        d = {Fill({{8, 1}, {14, 8}, {10.5f, 8}, {10.5f, 15}, {5.5f, 15}, {5.5f, 8}, {2, 8}}, C::Blue)};
    } else if (name == "go-down") {
        d = {Fill({{8, 15}, {14, 8}, {10.5f, 8}, {10.5f, 1}, {5.5f, 1}, {5.5f, 8}, {2, 8}}, C::Blue)};
    } else if (name == "go-first") {
        d = {Box(1, 2, 3.5f, 14, C::Blue), Fill({{4, 8}, {14, 2}, {14, 14}}, C::Blue)};
    } else if (name == "go-last") {
        d = Mirrored(ThemeStandIn("go-first"));
    } else if (name == "media-seek-backward") {
        d = {Fill({{1, 8}, {8, 3}, {8, 13}}, C::Ink), Fill({{8, 8}, {15, 3}, {15, 13}}, C::Ink)};
    } else if (name == "media-seek-forward") {
        d = Mirrored(ThemeStandIn("media-seek-backward"));
    } else if (name == "media-skip-backward") {
        d = {Box(1, 3, 3, 13, C::Ink), Fill({{3, 8}, {9, 3}, {9, 13}}, C::Ink),
             Fill({{9, 8}, {15, 3}, {15, 13}}, C::Ink)};
    } else if (name == "media-skip-forward") {
        d = Mirrored(ThemeStandIn("media-skip-backward"));
    } else if (name == "media-playback-start") {
        d = {Fill({{4, 2}, {14, 8}, {4, 14}}, C::Green)};
    } else if (name == "go-jump") {
        // Centre (13,14), radius 9: the arc runs from (4,14) at 180 up to near the top right at
        // 280, all on the grid.
        d = {Arrow(13, 14, 9, 180, 280, 2.5f, C::Orange)};
    }
    return d;
}

CommandPicture Themed(std::string_view name, bool mirrored = false)
{
    PictureDrawing standIn = ThemeStandIn(name);
    // A mirrored theme icon gets a mirrored drawing too, so the theme path and the drawn path face
    // the same way.
    return {name, mirrored, mirrored ? Mirrored(std::move(standIn)) : std::move(standIn)};
}

CommandPicture Drawn(PictureDrawing drawing)
{
    // An empty theme name marks a picture made only from these shapes.
    return {{}, false, std::move(drawing)};
}

std::map<int, CommandPicture> MakePictures()
{
    // Each command id maps to one picture. std::map keeps a single entry per id, so a repeated id
    // would replace the earlier one.
    std::map<int, CommandPicture> p;
    // File and clipboard.
    p[57600] = Themed("document-new");
    p[57601] = Themed("document-open");
    p[32996] = Themed("view-refresh");
    p[57603] = Themed("document-save");
    p[32934] = Themed("changes-prevent");
    p[32896] = Themed("document-print");
    p[57609] = Themed("document-print-preview");
    p[32867] = Themed("edit-copy");
    p[32865] = Themed("edit-paste");
    p[32779] = Themed("document-properties");
    p[32938] = Themed("edit-undo");
    p[32939] = Themed("edit-redo");
    p[32797] = Themed("edit-delete");
    // Moving through the record: history, the line, the branches.
    p[32988] = Themed("go-jump", true);
    p[32989] = Themed("go-jump");
    p[32781] = Themed("go-first");
    p[32931] = Themed("media-seek-backward");
    p[32774] = Themed("go-previous");
    p[32773] = Themed("go-next");
    p[32932] = Themed("media-seek-forward");
    p[32772] = Themed("go-last");
    p[32946] = Themed("go-up");
    p[32948] = Themed("go-down");
    p[32944] = Themed("media-skip-backward");
    p[32945] = Themed("media-skip-forward");
    p[32783] = Themed("edit-find");
    p[32786] = Themed("media-playback-start");
    p[32928] = Themed("view-fullscreen");
    p[32885] = Themed("audio-volume-high");
    p[32900] = Themed("preferences-system");
    // Two trees that differ in which line is blue, each with a small blue triangle at the right
    // edge.
    p[32886] = Drawn(Concat(Tree(C::Blue, C::Grey), {Fill({{15.5f, 6}, {12.5f, 10}, {15.5f, 10}}, C::Blue)}));
    p[32887] = Drawn(Concat(Tree(C::Grey, C::Blue), {Fill({{12.5f, 6}, {15.5f, 6}, {15.5f, 10}}, C::Blue)}));
    p[32871] = Drawn(SpeechBubble());
    p[32870] = Drawn(Mirrored(SpeechBubble()));
    p[32782] = Drawn({Stone(8, 8, 7.5f, true), Label(8, 8.5f, 10, L"N", C::Blue)});

    // Stones and markers.
    p[32793] = Drawn({Stone(5.5f, 5.5f, 5, true), Stone(10.5f, 10.5f, 5)});
    p[32830] = Drawn({Stone(8, 8, 7)});
    p[32778] = Drawn({Stone(8, 8, 7, true)});
    p[32880] = Drawn(Concat(WoodWithGrid(), {Line({{4.5f, 4.5f}, {11.5f, 11.5f}}, 2, C::Red),
                                             Line({{11.5f, 4.5f}, {4.5f, 11.5f}}, 2, C::Red)}));
    p[32994] = Drawn({Marker(5.5f, 5.5f, 11, 3), Marker(11, 11, 9, 0)});
    p[32833] = Drawn({Label(8, 8.5f, 14, L"A")});
    // Marker codes: 0 circle, 1 cross, 2 square, 3 triangle. The square is 11 across, against 13
    // and 15 for the others.
    p[32834] = Drawn({Marker(8, 8, 15, 0)});
    p[32835] = Drawn({Marker(8, 8, 13, 1)});
    p[32836] = Drawn({Marker(8, 8, 11, 2)});
    p[32837] = Drawn({Marker(8, 8, 15, 3)});
    p[32857] =
        Drawn({Marker(8, 8, 15, 3, C::Grey), Line({{3, 3}, {13, 13}}, 2, C::Red), Line({{13, 3}, {3, 13}}, 2, C::Red)});
    p[32877] = Drawn({Marker(8, 8, 15, 0, C::Grey), Line({{2, 14}, {14, 2}}, 2, C::Blue)});
    p[32780] = Drawn({Stone(4.5f, 11.5f, 3.5f), Arrow(9.5f, 12, 5, 180, 360, 2, C::Blue)});

    // The record and how it is shown.
    p[32796] = Drawn(Concat(Tree(C::Ink, C::Ink, false, false),
                            {Line({{13, 9}, {13, 15}}, 2, C::Green), Line({{10, 12}, {16, 12}}, 2, C::Green)}));
    p[32794] = Drawn({Box(1, 1, 15, 15, C::Wood, 2), Label(8, 8.5f, 10, L"A1")});
    p[32878] = Drawn({Stone(8, 8, 7.5f), Label(8, 8.5f, 10, L"1", C::Paper)});
    p[32858] = Drawn({Stone(8, 8, 7.5f, true), Label(8, 8.5f, 10, L"1")});
    p[32930] = Drawn({Stone(5, 5, 4), Label(12, 5, 8, L"1", C::Blue), Label(12, 12.5f, 8, L"2", C::Blue)});
    p[32920] = Drawn({Stone(5, 5, 3.5f), Arrow(8, 8, 6, -45, 135, 2, C::Blue)});
    p[32921] = Drawn({Stone(4, 8, 3.5f), Stone(12, 8, 3.5f, true), Line({{8, 1}, {8, 15}}, 1, C::Blue)});
    p[32922] = Drawn({Stone(8, 4, 3.5f), Stone(8, 12, 3.5f, true), Line({{1, 8}, {15, 8}}, 1, C::Blue)});
    p[32905] = Drawn(Tree(C::Ink, C::Ink, true));
    p[32908] = Drawn(Concat(Tree(C::Grey, C::Blue, false, false), {Label(13, 12.5f, 8, L"1", C::Blue)}));
    p[32906] = Drawn(Concat(
        Tree(C::Ink, C::Ink, false, false),
        {Fill({{12, 7}, {15.5f, 7}, {13.5f, 10.5f}, {15.5f, 10.5f}, {10.5f, 16}, {12, 12}, {10, 12}}, C::Orange)}));

    // Playing.
    p[32923] = Drawn({Stone(8, 8, 7.5f, true), Label(8, 8.5f, 11, L"?", C::Blue)});
    p[32927] = Drawn({Box(1, 1.5f, 15, 12, C::Ink, 1), Box(2.5f, 3, 13.5f, 10.5f, C::Paper), Stone(8, 6.75f, 2.8f),
                      Line({{8, 12}, {8, 14}}, 2), Line({{4, 15}, {12, 15}}, 2)});
    p[32893] = Drawn(Concat(WoodWithGrid(), {Stone(8, 8, 5.5f, false, true)}));
    return p;
}

} // namespace

const CommandPicture* FindCommandPicture(int commandId)
{
    // Built on the first call only; C++ makes this initialisation thread safe. The map is never
    // changed afterwards, so the returned pointers stay valid.
    static const std::map<int, CommandPicture> pictures = MakePictures();
    const auto it = pictures.find(commandId);
    // An id with no entry gives null.
    return it == pictures.end() ? nullptr : &it->second;
}

const PictureDrawing& ApplicationPicture()
{
    static const PictureDrawing picture = [] {
        // The upper left corner of a board: its edge lines and the first lines inside.
        PictureDrawing d{Box(0, 0, 16, 16, C::Wood, 3)};
        for (float at : {2.5f, 7.5f, 12.5f}) {
            // The lines at 2.5 are the board's edges, drawn thicker. All lines run on to 16, past
            // the picture's edge, as the board continues.
            d.push_back(Line({{at, 2.5f}, {at, 16}}, at == 2.5f ? 0.8f : 0.5f));
            d.push_back(Line({{2.5f, at}, {16, at}}, at == 2.5f ? 0.8f : 0.5f));
        }
        // Both stones sit on line crossings, at (7.5,7.5) and (12.5,12.5).
        d.push_back(Stone(7.5f, 7.5f, 2.6f));
        d.push_back(Stone(12.5f, 12.5f, 2.6f, true));
        return d;
    }();
    return picture;
}
