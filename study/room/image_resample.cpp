/*
 * Scales and resamples 32-bit pixels and adjusts their brightness. CImageTransform keeps a 3x3
 * affine matrix and also records each scale, so that BuildInverse can replay the scales backwards
 * instead of inverting the matrix. TransformResample maps the source corners forward to size the
 * target. It then maps every target pixel back through the inverse and samples the source there,
 * blending the four 8-bit channels when the position falls between pixels. ResizeSmooth wraps this
 * for a plain resize, ResizeNearest samples without blending, and AdjustBrightness changes each
 * colour channel through a lookup table.
 */
#include "study/room/image_resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

void CImageTransform::Reset()
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            matrix[i][j] = i == j ? 1.0f : 0.0f;
    operations.clear();
}

// A zero factor is ignored, so the reciprocals taken in BuildInverse stay finite. The matrix is
// left unchanged and nothing is recorded.
void CImageTransform::AddScale(float sx, float sy, PointF centre)
{
    if (sx == 0 || sy == 0)
        return;
    // This scales about centre: the point c stays fixed because sx * c + (1 - sx) * c = c.
    const float scale[3][3] = {{sx, 0, (1 - sx) * centre.x}, {0, sy, (1 - sy) * centre.y}, {0, 0, 1}};
    float product[3][3];
    // The new scale is multiplied on the left, so it acts after every scale added before it.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            product[i][j] = scale[i][0] * matrix[0][j] + scale[i][1] * matrix[1][j] + scale[i][2] * matrix[2][j];
    std::copy(&product[0][0], &product[0][0] + 9, &matrix[0][0]);
    operations.push_back({kScale, sx, sy, centre.x, centre.y});
}

void CImageTransform::BuildInverse(CImageTransform& target) const
{
    target.Reset();
    // Undoing the scales in reverse order with reciprocal factors gives the inverse. Only kScale
    // operations are replayed.
    for (auto op = operations.rbegin(); op != operations.rend(); ++op)
        if (op->kind == kScale)
            target.AddScale(1 / op->p1, 1 / op->p2, {op->centreX, op->centreY});
}

PointF CImageTransform::Apply(PointF point) const
{
    return {matrix[0][0] * point.x + matrix[0][1] * point.y + matrix[0][2],
            matrix[1][0] * point.x + matrix[1][1] * point.y + matrix[1][2]};
}

namespace {

constexpr float kMaxCoordinate = 1 << 29;

// Bilinear interpolation of each 8-bit channel, alpha included, rounded to the nearest value and
// capped at 255.
std::uint32_t Blend(std::uint32_t p0, std::uint32_t p1, std::uint32_t p2, std::uint32_t p3, float fx, float fy)
{
    std::uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float c0 = static_cast<float>(p0 >> shift & 0xFF);
        const float c1 = static_cast<float>(p1 >> shift & 0xFF);
        const float c2 = static_cast<float>(p2 >> shift & 0xFF);
        const float c3 = static_cast<float>(p3 >> shift & 0xFF);
        const float top = c0 + (c1 - c0) * fx;
        const float bottom = c2 + (c3 - c2) * fx;
        const auto value = static_cast<std::uint32_t>(top + (bottom - top) * fy + 0.5f);
        result |= std::min<std::uint32_t>(value, 0xFF) << shift;
    }
    return result;
}

} // namespace

int TransformResample(const CPixelBuffer& source, const CImageTransform& forward, CPixelBuffer& target)
{
    target.Free();
    if (source.IsEmpty())
        return 0;
    const int w = source.GetWidth();
    const int h = source.GetHeight();
    const auto lastX = static_cast<float>(w - 1);
    const auto lastY = static_cast<float>(h - 1);
    // The target box is the rounded bounding box of the four corner pixels after mapping.
    const PointF corners[4] = {{0, 0}, {lastX, 0}, {lastX, lastY}, {0, lastY}};
    int minX = std::numeric_limits<int>::max(), maxX = std::numeric_limits<int>::min();
    int minY = minX, maxY = maxX;
    for (const PointF& corner : corners) {
        const PointF mapped = forward.Apply(corner);
        // Beyond this no picture could be allocated, and the conversion to int would overflow.
        if (!(std::fabs(mapped.x) < kMaxCoordinate && std::fabs(mapped.y) < kMaxCoordinate))
            return 0;
        const int x = static_cast<int>(mapped.x + 0.5f);
        const int y = static_cast<int>(mapped.y + 0.5f);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    // The size is the span between the rounded corners. For example, a 100-pixel row scaled by 0.5
    // maps its last pixel 99 to 49.5, which rounds to 50 and gives width 50.
    if (!target.Allocate(maxX - minX, maxY - minY))
        return 0;

    CImageTransform inverse;
    forward.BuildInverse(inverse);
    // Samples outside the source read as 0.
    const auto at = [&](int x, int y) -> std::uint32_t {
        return x >= 0 && x < w && y >= 0 && y < h ? source.Row(y)[x] : 0;
    };
    for (int y = 0; y < target.GetHeight(); ++y) {
        std::uint32_t* out = target.Row(y);
        for (int x = 0; x < target.GetWidth(); ++x) {
            // Target pixels are offset by the box minimum so that the box starts at 0 in the
            // target.
            const PointF uv = inverse.Apply({static_cast<float>(x + minX), static_cast<float>(y + minY)});
            const int x0 = static_cast<int>(uv.x);
            const int y0 = static_cast<int>(uv.y);
            // Integer positions are copied without blending.
            if (uv.x == static_cast<float>(x0) && uv.y == static_cast<float>(y0)) {
                out[x] = at(x0, y0);
                continue;
            }
            // The neighbour is the rounded position, not the next pixel: below a fraction of 0.5 the
            // four samples coincide and no blending happens.
            const int x1 = static_cast<int>(uv.x + 0.5f);
            const int y1 = static_cast<int>(uv.y + 0.5f);
            // For example, uv.x = 2.3 gives x0 = x1 = 2, while uv.x = 2.7 gives x0 = 2, x1 = 3 and
            // fx = 0.7.
            const float fx = uv.x - static_cast<float>(x0);
            const float fy = uv.y - static_cast<float>(y0);
            // A negative position truncates toward zero, which gives a fraction below 0. Such
            // pixels take the rounded sample instead of a blend.
            if (fx < 0 || fx > 1 || fy < 0 || fy > 1) {
                out[x] = at(x1, y1);
                continue;
            }
            const std::uint32_t p0 = at(x0, y0), p1 = at(x1, y0), p2 = at(x0, y1), p3 = at(x1, y1);
            // When all four samples are equal, the float work is skipped.
            out[x] = p0 == p1 && p0 == p2 && p0 == p3 ? p0 : Blend(p0, p1, p2, p3, fx, fy);
        }
    }
    return 1;
}

int ResizeNearest(const CPixelBuffer& source, int width, int height, CPixelBuffer& target)
{
    if (width < 1 || height < 1 || source.IsEmpty())
        return 0;
    if (!target.Allocate(width, height))
        return 0;
    const int w = source.GetWidth();
    const int h = source.GetHeight();
    // This is the target-to-source ratio: w = 4 and width = 8 give step 2, so target column 5
    // reads source column 5 / 2 = 2.
    const float stepX = static_cast<float>(width) / static_cast<float>(w);
    const float stepY = static_cast<float>(height) / static_cast<float>(h);
    for (int y = 0; y < height; ++y) {
        // Float rounding must never step past the last source row or column.
        const int row = std::min(static_cast<int>(static_cast<float>(y) / stepY), h - 1);
        const std::uint32_t* in = source.Row(row);
        std::uint32_t* out = target.Row(y);
        for (int x = 0; x < width; ++x)
            out[x] = in[std::min(static_cast<int>(static_cast<float>(x) / stepX), w - 1)];
    }
    return 1;
}

int ResizeSmooth(const CPixelBuffer& source, int width, int height, CPixelBuffer& target)
{
    // A zero size would be an ignored scale, that is a copy at the source size.
    if (width < 1 || height < 1 || source.IsEmpty()) {
        // The target is freed on this path, while ResizeNearest leaves it as it was.
        target.Free();
        return 0;
    }
    CImageTransform transform;
    // Scaling about the origin keeps the result's box starting at (0, 0) and reaching about
    // (width, height).
    transform.AddScale(static_cast<float>(width) / static_cast<float>(source.GetWidth()),
                       static_cast<float>(height) / static_cast<float>(source.GetHeight()), {0, 0});
    return TransformResample(source, transform, target);
}

int AdjustBrightness(CPixelBuffer& buffer, int amount, int scalePercent)
{
    if (buffer.IsEmpty())
        return 0;
    // The formula depends on the channel value alone, so it is worked out once per value.
    const float k = static_cast<float>(scalePercent) * 0.01f;
    std::array<std::uint32_t, 256> table{};
    for (int v = 0; v < 256; ++v) {
        // Contrast is applied around 128, then the shift. For example, amount 10 and 150% map v =
        // 200 to 10 + 72 * 1.5 + 128 = 246. Results are clamped to 0..255 and truncated.
        const float value = static_cast<float>(amount) + static_cast<float>(v - 128) * k + 128.0f;
        table[v] = static_cast<std::uint32_t>(std::clamp(value, 0.0f, 255.0f));
    }
    for (int y = 0; y < buffer.GetHeight(); ++y) {
        std::uint32_t* row = buffer.Row(y);
        for (int x = 0; x < buffer.GetWidth(); ++x) {
            const std::uint32_t p = row[x];
            // Pixels equal to 0, such as the fill that TransformResample writes outside the
            // source, stay 0.
            if (p == 0)
                continue;
            // Alpha in the top byte is kept, and the three lower channels go through the table.
            row[x] = (p & 0xFF000000u) | table[p >> 16 & 0xFF] << 16 | table[p >> 8 & 0xFF] << 8 | table[p & 0xFF];
        }
    }
    return 1;
}
