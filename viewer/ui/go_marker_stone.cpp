// The lit stones: shaded stones, picture stones and random patches of the picture (no window code).
#include <cmath>

#include "desktop/image_file.h"
#include "viewer/ui/go_marker.h"

namespace {

// Shading constants in the stone's own coordinates, where the stone is a disc of radius
// stoneRadius about the origin. The shadow is a disc of radius shadowRadius centred at
// (shadowOffset, shadowOffset). lensRadius sets the dome's curvature through z² = 1 −
// r²/lensRadius².
struct StoneParameters {
    double stoneRadius = 0.9;
    double lensRadius = 0.9;
    double shadowOffset = 0.1;
    double shadowRadius = 0.9;
    double diffuse = 0.5; // also the specular weight
    double facing = 0.4;
    double body = 0.1;
    double base = 0;
    double specular = 1;
    double exponent = 5;
};

// Black stones get a dark body (0.1), no base and a sharp white highlight (exponent 5). White
// stones get a full body, a 0.2 base and no highlight. Types 8 and 9 cast a smaller shadow that
// sits further to the lower right. Types 10 and 11 use lensRadius 1.0: at the rim r² = 0.81, so z²
// = 0.19 and the dome never flattens to z = 0 on the stone.
StoneParameters ParametersFor(int type, bool black)
{
    StoneParameters p;
    p.body = black ? 0.1 : 1.0;
    p.base = black ? 0 : 0.2;
    p.specular = black ? 1 : 0;
    p.exponent = black ? 5 : 10;
    if (type == 8 || type == 9) {
        p.shadowOffset = 0.23;
        p.shadowRadius = 0.75;
    } else if (type == 10 || type == 11) {
        p.lensRadius = 1.0;
        p.shadowOffset = 0.18;
        p.shadowRadius = 0.8;
        p.facing = black ? 0.4 : 0.5;
    }
    return p;
}

const Vec3 kView{0, 0, -1};
// The light comes from the upper left, where u and v are negative, and toward the viewer; its
// length is 1, so dot products with unit normals are cosines.
const Vec3 kLight = [] {
    Vec3 l{-1, -1, 1};
    l /= std::sqrt(3.0);
    return l;
}();
const Vec3 kAxis{0, 0, 1};

Vec3 Grey(double level)
{
    return Vec3{level, level, level};
}

} // namespace

// Callers treat nullptr as "no picture" and fall back to plain colours, so a picture that is not
// 32-bit or has no size is never read.
const ImageFile* GoMarkerStone::UsablePicture() const
{
    if (!stonePicture || !stonePicture->bits || stonePicture->bitsPerPixel != 32 || stonePicture->width <= 0 ||
        stonePicture->height <= 0)
        return nullptr;
    return stonePicture;
}

// Only a real change clears valid, so setting the same picture again keeps the cached rendering.
void GoMarkerStone::SetStonePicture(const ImageFile* picture)
{
    if (stonePicture != picture) {
        stonePicture = picture;
        valid = false;
    }
}

void GoMarkerStone::SetVariant(int count, int index)
{
    if (variantCount != count || variantIndex != index) {
        variantCount = count;
        variantIndex = index;
        valid = false;
    }
}

// The patch is a square whose side is trunc(sqrt(w·h/n)), clamped to 1..min(w, h). For example,
// 200×150 with n = 5 gives sqrt(6000) = 77.46, so the side is 77. Variant 1's origin is 19771 mod
// 123 = 91 and 32771 mod 73 = 67, turned by 2.5 rad. The product is taken in long long so that
// large pictures cannot overflow int.
void GoMarkerStone::PlaceTexture()
{
    const ImageFile* picture = UsablePicture();
    if (!picture)
        return;
    const int w = picture->width;
    const int h = picture->height;
    const int n = variantCount > 0 ? variantCount : 1;
    const int k = variantIndex;
    const long long area = static_cast<long long>(w) * h / n;
    int p = static_cast<int>(std::sqrt(static_cast<double>(area)));
    if (p < 1)
        p = 1;
    if (p > w)
        p = w;
    if (p > h)
        p = h;
    // When the patch is as wide as the picture, w − p is 0, and the guard avoids a modulo by zero.
    patchX = w - p > 0 ? static_cast<int>((static_cast<long long>(k) * 19771) % (w - p)) : 0;
    patchY = h - p > 0 ? static_cast<int>((static_cast<long long>(k) * 32771) % (h - p)) : 0;
    patchW = patchH = p;
    patchCos = std::cos(2.5 * k);
    patchSin = std::sin(2.5 * k);
}

// The sample point is turned by the patch angle and divided by scale, so ±scale reaches the patch
// edges. The range −1..1 is then mapped to 0..side−1 and shifted by the patch origin. Without a
// picture, types 4 and 8 read black and types 5 and 9 white; any other type leaves colour as
// passed.
bool GoMarkerStone::SampleTexture(double u, double v, double scale, Vec3& colour, double& alpha) const
{
    const ImageFile* picture = UsablePicture();
    if (!picture) {
        if (type == 4 || type == 8)
            colour = Grey(0);
        else if (type == 5 || type == 9)
            colour = Grey(1);
        alpha = 1;
        return true;
    }
    const double tx = ((u * patchCos - v * patchSin) / scale + 1) * (patchW - 1) * 0.5;
    const double ty = ((u * patchSin + v * patchCos) / scale + 1) * (patchH - 1) * 0.5;
    // The result is wrapped into the picture by modulo. A negative sum stays negative under %, and
    // the next check returns false for it, which Sample draws as board.
    const long px = (std::lround(tx) + patchX) % picture->width;
    const long py = (std::lround(ty) + patchY) % picture->height;
    if (px < 0 || py < 0 || px >= picture->width || py >= picture->height)
        return false;
    // 32-bit rows are exactly 4 x width bytes, stored bottom-up, each pixel blue, green, red, alpha.
    const BYTE* pixel = picture->bits + (static_cast<std::size_t>(picture->height - 1 - py) * picture->width + px) * 4;
    alpha = pixel[3] / 255.0;
    colour = Vec3{pixel[2] / 255.0, pixel[1] / 255.0, pixel[0] / 255.0};
    return true;
}

// Samples a columns × columns grid spanning −1..1 on both axes; the second size parameter is
// unused. A point outside the stone gets board or shadow and flag 1 only where no shadow falls.
// Picture stones blend the texture over that by its alpha, unlit. Other stones are lit with a base
// term plus diffuse, facing and specular terms.
void GoMarkerStone::Sample(int columns, int, std::vector<Vec3>& colours, std::vector<std::uint8_t>& flags)
{
    PlaceTexture();
    const bool black = ink == 0;
    const StoneParameters p = ParametersFor(type, black);
    const bool pictureStone = type == 8 || type == 9;
    const bool randomStone = type == 10 || type == 11;

    const Vec3 back{GetRValue(background) / 255.0, GetGValue(background) / 255.0, GetBValue(background) / 255.0};
    // On a white board this is 0.6 × 255 = 153.
    const Vec3 shadow = back * 0.6;
    const Vec3 base = Grey(p.base);
    const Vec3 specular = Grey(p.specular);
    const double rd2 = p.stoneRadius * p.stoneRadius;
    const double rsh2 = p.shadowRadius * p.shadowRadius;
    const double rs2 = p.lensRadius * p.lensRadius;

    // With a single column the only point is 1.0, not the centre.
    const auto position = [columns](int i) { return columns > 1 ? 2.0 * i / (columns - 1) - 1 : 1.0; };
    for (int j = 0; j < columns; ++j) {
        const double v = position(j);
        for (int i = 0; i < columns; ++i) {
            const double u = position(i);
            const std::size_t index = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * columns;
            const double r2 = u * u + v * v;

            Vec3 texture;
            double alpha = 1;
            const bool found = SampleTexture(u, v, p.stoneRadius, texture, alpha);
            const bool inShadow =
                (u - p.shadowOffset) * (u - p.shadowOffset) + (v - p.shadowOffset) * (v - p.shadowOffset) <= rsh2;
            const Vec3 behind = inShadow ? shadow : back;

            if (r2 > rd2 || !found) {
                colours[index] = behind;
                flags[index] = inShadow ? 0 : 1;
                continue;
            }
            flags[index] = 0;
            if (pictureStone) {
                Vec3 c = texture * alpha;
                c += behind * (1 - alpha);
                colours[index] = c;
                continue;
            }
            const Vec3 body = randomStone ? texture : Grey(p.body);
            // Beyond the lens radius z is clamped to 0. Scaling u and v by 0.6 before normalising
            // flattens the dome, so the rim still faces the viewer somewhat.
            double z2 = 1 - r2 / rs2;
            const double z = z2 > 0 ? std::sqrt(z2) : 0;
            Vec3 normal{0.6 * u, 0.6 * v, z};
            const double length2 = normal.LengthSquared();
            if (length2 > 0)
                normal /= std::sqrt(length2);

            // Each term is added only when positive, so surfaces turned away from the light add
            // nothing. At a white stone's centre, with normal (0, 0, 1), the colour is 0.2 + 0.5 ×
            // 0.577 + 0.4 × 1 ≈ 0.889, which is about 226.
            Vec3 colour = base;
            const double d = normal.Dot(kLight);
            if (d > 0)
                colour += body * (p.diffuse * d);
            const double f = normal.Dot(kAxis);
            if (f > 0)
                colour += body * (p.facing * f);
            const double s = kView.Reflect(normal).Dot(kLight);
            if (s > 0)
                colour += specular * (p.diffuse * std::pow(s, p.exponent));
            colour.Clamp(0, 1);
            colours[index] = colour;
        }
    }
}
