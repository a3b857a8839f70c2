#pragma once
// Painting tests: an engine on a record, drawers made with the shipped default options (pictures
// from resources/), a settings store of the test's own, and pixels read back from memory bitmaps.
#include <memory>
#include <string_view>

#include <wx/dcmemory.h>
#include <wx/image.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/tree_test_support.h"
#include "viewer/ui/board_drawer.h"
#include "viewer/ui/ui_test_support.h"
// After the wx headers: it defines names that wx takes for a Windows build.
#include "desktop/picture_test_support.h"

namespace paint_test {

struct PaintFixture : ui_test::ShellEnvironment {
    GoEditor editor;

    PaintFixture()
    {
        Options& options = Options::Global();
        options.installFolder = picture_test::Wide(picture_test::ResourcesFolder());
        options.SetDefaults();
        options.playSound = false;
    }

    // Opens the record; the engine starts at its first node, so walk to the end when asked.
    void Open(std::string_view sgf, bool toEnd = true)
    {
        ASSERT_TRUE(editor.AttachRecord(tree_test::Parse(sgf).release(), nullptr, true));
        if (toEnd)
            editor.GoToLastMove();
    }
    // A drawer on the engine with the global options as they are now, adjusted by `adjust`.
    template <typename F>
    std::unique_ptr<CBoardDrawer> Drawer(F&& adjust)
    {
        auto drawer = std::make_unique<CBoardDrawer>();
        drawer->editor = &editor;
        adjust(drawer->options);
        return drawer;
    }
    std::unique_ptr<CBoardDrawer> Drawer()
    {
        return Drawer([](ViewOptions&) {});
    }
};

// The screen paint of a w x h client area.
inline wxImage Render(CBoardDrawer& drawer, int w, int h)
{
    drawer.Layout(RECT{0, 0, w, h});
    wxBitmap bitmap(w, h, 24);
    {
        wxMemoryDC dc(bitmap);
        drawer.Paint(dc);
    }
    return bitmap.ConvertToImage();
}

inline COLORREF At(const wxImage& image, int x, int y)
{
    return RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Pixels of a rectangle (right and bottom exclusive) that satisfy `test`.
template <typename F>
int CountPixels(const wxImage& image, const RECT& r, F&& test)
{
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += test(At(image, x, y)) ? 1 : 0;
    return n;
}

inline bool Near(COLORREF a, COLORREF b, int tolerance)
{
    return std::abs(int(GetRValue(a)) - int(GetRValue(b))) <= tolerance &&
           std::abs(int(GetGValue(a)) - int(GetGValue(b))) <= tolerance &&
           std::abs(int(GetBValue(a)) - int(GetBValue(b))) <= tolerance;
}

} // namespace paint_test
