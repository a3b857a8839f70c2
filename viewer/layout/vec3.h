#pragma once
// A small vector of three doubles, also used as a red, green, blue colour (0 to 1 per channel).
#include <algorithm>

struct Vec3 {
    double x = 0;
    double y = 0;
    double z = 0;

    void Zero() { x = y = z = 0; }
    Vec3& operator+=(const Vec3& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3 operator*(double s) const { return Vec3{x * s, y * s, z * s}; }
    Vec3& operator/=(double s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }
    double Dot(const Vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    double LengthSquared() const { return Dot(*this); }
    void Clamp(double low, double high)
    {
        x = std::clamp(x, low, high);
        y = std::clamp(y, low, high);
        z = std::clamp(z, low, high);
    }
    // V - 2 (V . N) N
    Vec3 Reflect(const Vec3& n) const
    {
        const double d = 2 * Dot(n);
        return Vec3{x - d * n.x, y - d * n.y, z - d * n.z};
    }
};
