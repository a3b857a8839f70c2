#pragma once
// The pictures of the commands and of the program, as data. A command with a common meaning (new,
// open, save, next, ...) shows the desktop theme's icon of that name, drawn from our own shapes where
// the theme has none; the Go commands are drawings of our own: stones, board markers, small trees.
// Shapes are laid out on a 16 x 16 grid and scaled to any size. No wx.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class PictureColour : std::uint8_t { Ink, Grey, Blue, Green, Red, Orange, Wood, Paper };

struct PicturePoint {
    float x;
    float y;
};

struct PictureShape {
    enum class Kind : std::uint8_t {
        Stone,   // a shaded stone centred on points[0], radius `size`; black unless `white`
        Marker,  // a board marker centred on points[0], `size` across: 0 circle, 1 cross, 2 square, 3 triangle
        Line,    // a line through the points, `size` wide
        Polygon, // the points filled
        Circle,  // centre points[0], radius `size`; filled when `width` is 0, else its outline
        Rect,    // from points[0] to points[1], corner radius `size`; filled when `width` is 0
        Text,    // `text` centred on points[0], `size` high, bold
        Arc,     // centre points[0], radius `size`, from angle `from` to `to` (degrees, clockwise from
                 // the right), `width` wide, with an arrow head at the end
    };
    Kind kind;
    PictureColour colour = PictureColour::Ink;
    std::vector<PicturePoint> points;
    float size = 0;
    float width = 0;
    int marker = 0;
    bool white = false;
    bool faint = false; // drawn at half strength: a stone that is only tried
    float from = 0;
    float to = 0;
    std::wstring text;
};

using PictureDrawing = std::vector<PictureShape>;

struct CommandPicture {
    // The theme's icon by its name in the icon naming of free desktops ("go-next").
    std::string_view themeIcon;
    // The theme's icon shown mirrored left to right.
    bool mirrored = false;
    // Our own drawing: the picture itself, or the stand-in for a theme without the icon.
    PictureDrawing drawing;
};

// The picture of a command of the toolbar resource; null for any other command.
const CommandPicture* FindCommandPicture(int commandId);
// The program's picture: a black and a white stone on a corner of the board.
const PictureDrawing& ApplicationPicture();
// The sizes of the program's icon.
inline constexpr int kApplicationIconSizes[] = {16, 32, 48, 64, 128, 256};
