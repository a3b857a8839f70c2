#pragma once
// Resizing and brightness for pixel buffers, in single precision: board stones scaled to the cell
// size, the board picture's brightness, and the preview of an imported picture.
#include <vector>

#include "study/room/pixel_buffer.h"

struct PointF {
    float x = 0;
    float y = 0;
};

struct ImageTransformOp {
    int kind = 0; // 1: scale by (p1, p2) about the centre
    float p1 = 0;
    float p2 = 0;
    float centreX = 0;
    float centreY = 0;
};

// An affine map [a b c; d e f; 0 0 1] with the operations that built it, so it can be inverted
// operation by operation.
class CImageTransform {
public:
    enum { kScale = 1 };

    void Reset();
    // Ignored when sx or sy is 0; otherwise the scale is applied after what the transform already does.
    void AddScale(float sx, float sy, PointF centre);
    // `target` becomes the inverse: the inverse operations in reverse order.
    void BuildInverse(CImageTransform& target) const;
    PointF Apply(PointF point) const;

    float matrix[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    std::vector<ImageTransformOp> operations;
};

// The source mapped through `forward` into `target` (another buffer), its size the rounded span of
// the mapped corner pixels; 0 for an empty source or an empty result.
int TransformResample(const CPixelBuffer& source, const CImageTransform& forward, CPixelBuffer& target);
// Exactly width x height, each pixel the nearest source pixel (the aspect ratio is not kept).
int ResizeNearest(const CPixelBuffer& source, int width, int height, CPixelBuffer& target);
// A scale about (0, 0) by width / w and height / h through TransformResample; the result is the
// span of the mapped corners, so 23 x 23 to 40 x 40 gives 38 x 38.
int ResizeSmooth(const CPixelBuffer& source, int width, int height, CPixelBuffer& target);
// Each colour channel of every pixel but the value 0 becomes
// clamp(amount + (v - 128) * percent / 100 + 128); alpha stays. 0 for an empty buffer.
int AdjustBrightness(CPixelBuffer& buffer, int amount, int scalePercent);
