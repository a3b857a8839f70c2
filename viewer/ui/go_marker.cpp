// Glyph factory, sizes, colours and the pixel renderers of the markers (no window code).
#include "viewer/ui/go_marker.h"

#include <algorithm>
#include <cmath>

namespace {

// Soft edges blend over this many pixels.
constexpr double kBand = 1.4;

// Weight 0..100 of `distance` into the blending band.
int BandWeight(double distance)
{
    // Example: a distance of 0.7 gives 0.7 * 100 / 1.4 = 50. Distances beyond kBand clamp to 100,
    // and negative ones to 0.
    return std::clamp(static_cast<int>(distance * 100 / kBand), 0, 100);
}

Vec3 ColourVector(COLORREF c)
{
    // Scales each channel to the range 0..1.
    return Vec3{GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0};
}

} // namespace

// ---- GoMarker ----

void GoMarker::Render()
{
    // The grid has s * width + 1 columns, so neighbouring pixels share their edge samples and each
    // pixel covers a x a samples. Example: with a = 3 and width 5 there are 11 columns, and pixel
    // x = 1 uses columns 2..4.
    const int a = SupersampleFactor();
    const int s = a - 1;
    const int columns = s * width + 1;
    const int rows = s * height + 1;
    std::vector<Vec3> colours(static_cast<std::size_t>(columns) * rows);
    std::vector<std::uint8_t> flags(colours.size(), 0);
    Sample(columns, rows, colours, flags);

    pixels.assign(static_cast<std::size_t>(width) * height, 0);
    // Averages the a * a samples and scales the result to 0..255.
    const double scale = 255.0 / (a * a);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Vec3 sum;
            bool allOutside = true;
            for (int r = y * s; r <= y * s + s; ++r) {
                for (int c = x * s; c <= x * s + s; ++c) {
                    const std::size_t i = static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * columns;
                    allOutside = allOutside && flags[i] == 1;
                    sum += colours[i];
                }
            }
            // A pixel whose samples are all flagged outside stays 0 instead of becoming an opaque
            // pixel.
            if (allOutside)
                continue;
            // The small allowance keeps sums such as 16 x 0.6 from truncating one level low.
            const auto channel = [&](double v) { return static_cast<BYTE>(std::clamp(v * scale + 1e-9, 0.0, 255.0)); };
            pixels[static_cast<std::size_t>(y) * width + x] =
                OpaquePixel(RGB(channel(sum.x), channel(sum.y), channel(sum.z)));
        }
    }
}

int GoMarker::SetPitch(int pitch)
{
    // Example: a circle at pitch 20 gives 10, which is made 11 so the glyph has a centre pixel.
    int s = SizeForPitch(pitch);
    if (s < 1)
        s = 1;
    if (s % 2 == 0)
        ++s;
    // valid is cleared only when the size changes, so the next draw re-renders only then.
    if (width != s || height != s) {
        width = height = s;
        valid = false;
    }
    return s;
}

// The base class leaves the grid as it was constructed.
void GoMarker::Sample(int, int, std::vector<Vec3>&, std::vector<std::uint8_t>&) {}

void GoMarker::SetBackground(COLORREF colour)
{
    // An unchanged colour keeps the cached rendering.
    if (background != colour) {
        background = colour;
        valid = false;
    }
}

void GoMarker::SetInk(COLORREF colour)
{
    if (ink != colour) {
        ink = colour;
        valid = false;
    }
}

// ---- direct renderers ----

void GoMarkerCR::Render()
{
    const int n = width;
    pixels.assign(static_cast<std::size_t>(n) * n, 0);
    // Example with n = 11: outer is 4.4, ring 1.83, inner 2.57. Pixels beyond outer + kBand or
    // within inner stay 0.
    const double outer = 0.4 * n;
    const double ring = std::max(n / 6.0, 1.0);
    const double inner = outer - ring;
    // The true centre, so the ring sits evenly in the odd-sized glyph.
    const double centre = n / 2.0;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Distance from each pixel's centre.
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            COLORREF c;
            if (d > outer + kBand || d <= inner)
                continue;
            // The outer and inner bands, each kBand wide, blend between ink and background by
            // BandWeight.
            if (d > outer)
                c = BlendColour(BandWeight(d - outer), background, ink);
            else if (d > inner + kBand)
                c = ink;
            else
                c = BlendColour(BandWeight(d - inner), ink, background);
            pixels[static_cast<std::size_t>(y) * n + x] = OpaquePixel(c);
        }
    }
}

void GoMarkerMA::Render()
{
    const int n = width;
    pixels.assign(static_cast<std::size_t>(n) * n, 0);
    const double half = std::max(n / 6.0, 1.0);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // The pixel's offset from the nearer diagonal, along one axis. Example with n = 13 at
            // (5, 0): min(5, 7) = 5, which exceeds 2.17 + 1.4, so the pixel stays 0.
            const double d = std::min(std::abs(x - y), std::abs(n - 1 - x - y));
            if (d > half + kBand)
                continue;
            const COLORREF c = d > half ? BlendColour(BandWeight(d - half), background, ink) : ink;
            pixels[static_cast<std::size_t>(y) * n + x] = OpaquePixel(c);
        }
    }
}

void GoMarkerSQ::Render()
{
    const int n = width;
    pixels.assign(static_cast<std::size_t>(n) * n, 0);
    // The whole square is filled; only the outermost ring of pixels takes the mixed edge colour.
    const COLORREF edge = Channelwise(ink, background, 47, 3, 50);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const bool border = x == 0 || y == 0 || x == n - 1 || y == n - 1;
            pixels[static_cast<std::size_t>(y) * n + x] = OpaquePixel(border ? edge : ink);
        }
    }
}

void GoMarkerTR::Render()
{
    const int n = width;
    pixels.assign(static_cast<std::size_t>(n) * n, 0);
    // Example with n = 11: rows 1..8, h = 5.5. The half-width t grows by 1 / sqrt(3) per row,
    // which gives a 60 degree apex.
    const int top = static_cast<int>(n / 7.0);
    const int bottom = static_cast<int>(0.75 * n);
    const double h = n * 0.5;
    for (int y = top; y <= bottom && y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            COLORREF c;
            // The apex pixel gets its own fixed mix of background and ink.
            if (y == top && x == static_cast<int>(h)) {
                c = Channelwise(background, ink, 1, 4, 5);
            } else {
                const double t = (y - top) / std::sqrt(3.0);
                const double d = std::abs(x + 0.5 - h) + 0.3;
                // The test against h keeps the widening triangle inside the glyph's width.
                if (d > h || d > t + kBand)
                    continue;
                c = d > t ? BlendColour(BandWeight(d - t), background, ink) : ink;
            }
            pixels[static_cast<std::size_t>(y) * n + x] = OpaquePixel(c);
        }
    }
}

void GoMarkerFocusTriangle::Render()
{
    const int n = width;
    pixels.assign(static_cast<std::size_t>(n) * n, 0);
    // Hard-edged: each row widens by one pixel on each side. Example with n = 11: a = 3, m = 5,
    // bottom = min(6, 8), so rows 3..6 are 1, 3, 5 and 7 pixels wide.
    const int a = n / 3;
    const int m = n / 2;
    const int bottom = std::min(static_cast<int>(0.6 * n), n / 3 + n / 2);
    for (int y = a; y <= bottom && y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            if (std::abs(x - m) <= y - a)
                pixels[static_cast<std::size_t>(y) * n + x] = OpaquePixel(ink);
        }
    }
}

// ---- sampled glyphs ----

void GoMarkerStarPoint::Sample(int columns, int rows, std::vector<Vec3>& colours, std::vector<std::uint8_t>&)
{
    const Vec3 back = ColourVector(background);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // u and w run from -1 to 1 across the grid. Samples with u² + w² above 0.8 take the
            // background, so the disc's radius is about 0.89 of the half-size. No flags are set,
            // so every pixel is written.
            const double u = (c + 0.5 - columns / 2.0) * 2 / columns;
            const double w = (r + 0.5 - rows / 2.0) * 2 / rows;
            colours[static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * columns] =
                u * u + w * w > 0.8 ? back : Vec3{};
        }
    }
}

void GoMarkerMonoAntiaStone::Sample(int columns, int rows, std::vector<Vec3>& colours, std::vector<std::uint8_t>& flags)
{
    const Vec3 back = ColourVector(background);
    const bool white = ink != 0;
    // Maps the first and last samples to -1 and 1; a single sample maps to 1 and so falls outside.
    const auto position = [](int i, int count) { return count > 1 ? 2.0 * i / (count - 1) - 1 : 1.0; };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const std::size_t i = static_cast<std::size_t>(c) + static_cast<std::size_t>(r) * columns;
            // The 10/9 stretch puts the disc's edge at 0.9 of the half-size.
            const double u = position(c, columns) * 10 / 9;
            const double w = position(r, rows) * 10 / 9;
            const double l = std::sqrt(u * u + w * w);
            if (l > 1) {
                colours[i] = back;
                flags[i] = 1;
            } else {
                // A white stone is white within 0.93 of its radius, leaving a zero-vector rim; a
                // black stone is a zero vector throughout.
                colours[i] = white && l <= 0.93 ? Vec3{1, 1, 1} : Vec3{};
            }
        }
    }
}

// ---- factory ----

std::unique_ptr<GoMarker> CreateMarker(int type)
{
    std::unique_ptr<GoMarker> marker;
    switch (type) {
    case 0: marker = std::make_unique<GoMarkerCR>(); break;
    case 1: marker = std::make_unique<GoMarkerMA>(); break;
    case 2: marker = std::make_unique<GoMarkerSQ>(); break;
    case 3: marker = std::make_unique<GoMarkerTR>(); break;
    case 4:
    case 5:
    case 8:
    case 9:
    case 10:
    case 11: marker = std::make_unique<GoMarkerStone>(); break;
    case 6: marker = std::make_unique<GoMarkerFocusTriangle>(); break;
    case 7: marker = std::make_unique<GoMarkerStarPoint>(); break;
    case 12:
    case 13: marker = std::make_unique<GoMarkerMonoStone>(); break;
    case 14:
    case 15: marker = std::make_unique<GoMarkerMonoAntiaStone>(); break;
    default: return nullptr;
    }
    // Several types share a class, so the type is stored to tell them apart. Only type 5 gets
    // white ink; every other type keeps ink 0.
    marker->type = type;
    if (type == 5)
        marker->ink = 0xFFFFFF;
    return marker;
}
