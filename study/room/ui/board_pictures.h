#pragma once
// The pictures of the board control's styles: the traditional style's board tile and stones (from
// the board data folder, else the program's own), and the image set's background, board and stones.
// Stones are made once per size and colour and kept until the pictures are loaded again.
#include <map>
#include <string>
#include <utility>

#include <wx/bitmap.h>

#include "study/data/app/settings_files.h"
#include "study/room/pixel_buffer.h"

// Where the pictures lie; an empty folder has none. Folders end with a separator.
struct BoardPictureFolders {
    std::string boardModule; // files named by resource id: 20002.bmp, 20100 + k.bmp, 20200 + k.bmp
    std::string ownBitmaps;  // the program's 132.bmp, 149.bmp, 147.bmp
    std::string imageSet;    // sb_bgn.jpg, sb_board.jpg, sb_bstone.png, sb_wstone.png
};

// The program's folders: theBoardModule, P + "bitmaps/", R + "BoardTemplate/StoneBase/".
BoardPictureFolders ProgramPictureFolders();

class CBoardStylePictures {
public:
    // Releases the current pictures, then loads those of the style. A picture that cannot be read
    // stays absent.
    void Load(const BoardSettings& settings, const BoardPictureFolders& folders);
    void Release();

    bool ModuleLoaded() const { return !folders_.boardModule.empty(); }
    // Traditional style: the tile (the module's, else the program's); invalid when absent.
    const wxBitmap& Tile() const { return tile_; }
    // The module's stone of `size` pixels (10..59), read on first use; invalid otherwise.
    const wxBitmap& ModuleStone(int colour, int size);
    // The program's 23 x 23 stone scaled to the size by nearest pixels, so the red key survives.
    const wxBitmap& OwnStone(int colour, const wxSize& size);
    // Image set.
    const wxBitmap& Background() const { return background_; }
    const wxBitmap& BoardImage() const { return board_; }
    // The set's stone resampled to size x size (10..59) on first use; invalid otherwise.
    const wxBitmap& ResampledStone(int colour, int size);

    int resampleCount = 0; // stones resampled since the pictures were loaded

private:
    BoardPictureFolders folders_;
    wxBitmap tile_;
    CPixelBuffer ownStonePixels_[2];
    std::map<std::pair<int, int>, wxBitmap> moduleStones_; // colour, size; tried once
    std::map<std::pair<int, int>, wxBitmap> scaledOwnStones_;
    wxBitmap background_;
    wxBitmap board_;
    CPixelBuffer setStones_[2];
    std::map<std::pair<int, int>, wxBitmap> resampledStones_;
};
