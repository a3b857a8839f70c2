#pragma once
// Glyphs: stones, markers, star points and the last-move mark as small square pictures, rendered
// once per size and colours into 32-bit values (viewer/layout/glyph_pixels.h) and then stamped with
// a mask. Each can also draw itself with pens and brushes for printing.
//
// Rendering is pure computation; only stamping and vector drawing use wx (masked_picture.cpp,
// go_marker_vector.cpp).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32_types.h"
#include "viewer/layout/glyph_pixels.h"
#include "viewer/layout/vec3.h"

class wxDC;
class wxBitmap;
class ImageFile;

class CMaskedPicture {
public:
    CMaskedPicture();
    virtual ~CMaskedPicture();
    CMaskedPicture(const CMaskedPicture&) = delete;
    CMaskedPicture& operator=(const CMaskedPicture&) = delete;

    // Stamps the glyph (rendering it first when not valid); false when it has no size or no surface.
    virtual bool Draw(wxDC& dc, int x, int y, bool centred);
    // Fills `pixels` (width x height values, row by row from the top left).
    virtual void Render() = 0;
    // Renders and builds the stamp; false (and still not valid) when the surface cannot be made.
    bool Rebuild(wxDC& dc);

    int width = -1;
    int height = -1;
    COLORREF background = 0; // the colour the soft edges blend toward
    bool valid = false;
    std::vector<std::uint32_t> pixels;
    int renderCount = 0; // how often `Rebuild` rendered the glyph; lets tests see re-rendering

protected:
    void ReleaseSurface();

private:
    std::unique_ptr<wxBitmap> surface; // the opaque pixels with alpha 255, the rest alpha 0
};

class GoMarker : public CMaskedPicture {
public:
    // Supersampled: `Sample` fills the grid, pixels average their a x a samples.
    void Render() override;
    // Pens and brushes at centre (x, y); onBlack when the point holds a black stone.
    virtual void DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack) = 0;
    virtual int SupersampleFactor() const { return 3; }
    // Width and height from the pitch, at least 1 and odd; returns the size.
    virtual int SetPitch(int pitch);
    virtual int SizeForPitch(int pitch) const = 0;
    // Colours and flags (0 inside, 1 outside) of a grid of samples, entry column + row x columns.
    virtual void Sample(int columns, int rows, std::vector<Vec3>& colours, std::vector<std::uint8_t>& flags);

    void SetBackground(COLORREF colour);
    void SetInk(COLORREF colour);

    int type = 0;
    COLORREF ink = 0; // stones: 0 black, 0xFFFFFF white
};

// Circle (CR), type 0.
class GoMarkerCR : public GoMarker {
public:
    void Render() override;
    void DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack) override;
    int SizeForPitch(int pitch) const override { return pitch / 2; }
};

// Cross (MA), type 1.
class GoMarkerMA : public GoMarker {
public:
    void Render() override;
    void DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack) override;
    int SizeForPitch(int pitch) const override { return pitch * 5 / 13; }
};

// Square (SQ), type 2.
class GoMarkerSQ : public GoMarker {
public:
    void Render() override;
    void DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack) override;
    int SizeForPitch(int pitch) const override { return pitch / 3; }
};

// Triangle (TR), type 3.
class GoMarkerTR : public GoMarker {
public:
    void Render() override;
    void DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack) override;
    int SizeForPitch(int pitch) const override { return pitch * 10 / 19; }
};

// Shaded (4, 5), picture (8, 9) and random-picture (10, 11) stones; see go_marker_stone.cpp.
class GoMarkerStone : public GoMarker {
public:
    void DrawVector(wxDC&, int, int, int, bool) override {}
    int SupersampleFactor() const override { return width < 40 ? 4 : 3; }
    int SizeForPitch(int pitch) const override { return pitch; }
    void Sample(int columns, int rows, std::vector<Vec3>& colours, std::vector<std::uint8_t>& flags) override;

    // The square patch of the picture this variant shows, and its turn.
    void PlaceTexture();
    // The picture's colour and alpha (0 to 1) at the stone position (u, v) for a stone radius `scale`;
    // false when the position falls outside the picture.
    bool SampleTexture(double u, double v, double scale, Vec3& colour, double& alpha) const;

    // Each clears `valid` on a change.
    void SetStonePicture(const ImageFile* picture);
    void SetVariant(int count, int index);

    const ImageFile* stonePicture = nullptr; // the drawer's, not owned
    int variantCount = 1;
    int variantIndex = 0;
    int patchX = 0;
    int patchW = 0;
    int patchY = 0;
    int patchH = 0;
    double patchCos = 1;
    double patchSin = 0;

private:
    // A picture with 32-bit pixels to read, or null.
    const ImageFile* UsablePicture() const;
};

// The last-move triangle, type 6.
class GoMarkerFocusTriangle : public GoMarker {
public:
    void Render() override;
    void DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack) override;
    int SizeForPitch(int pitch) const override { return pitch * 10 / 11; }
};

// The star point, type 7: a black disc on a square of the board tone.
class GoMarkerStarPoint : public GoMarker {
public:
    void DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack) override;
    int SupersampleFactor() const override { return 4; }
    int SizeForPitch(int pitch) const override { return pitch / 5 > 2 ? pitch / 5 : 2; }
    void Sample(int columns, int rows, std::vector<Vec3>& colours, std::vector<std::uint8_t>& flags) override;
};

// Flat stones, types 12 and 13: always drawn with pen and brush, never rendered.
class GoMarkerMonoStone : public GoMarker {
public:
    bool Draw(wxDC& dc, int x, int y, bool centred) override;
    void Render() override {}
    void DrawVector(wxDC& dc, int x, int y, int pitch, bool onBlack) override;
    int SizeForPitch(int pitch) const override { return static_cast<int>(pitch * 0.92); }

    int penWidth = 0;
};

// Anti-aliased flat stones, types 14 and 15.
class GoMarkerMonoAntiaStone : public GoMarker {
public:
    void DrawVector(wxDC&, int, int, int, bool) override {}
    int SupersampleFactor() const override { return width < 40 ? 4 : 3; }
    int SizeForPitch(int pitch) const override { return pitch; }
    void Sample(int columns, int rows, std::vector<Vec3>& colours, std::vector<std::uint8_t>& flags) override;
};

// A new glyph of type 0..15 (owned by the caller); null for any other type.
std::unique_ptr<GoMarker> CreateMarker(int type);
