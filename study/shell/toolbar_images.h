#pragma once
// The Helper's own pictures, drawn at run time: one 16 x 16 image per toolbar button, the ten
// pictures of the variation tree (bitmap 139) and the twelve mouse cursors.
#include <wx/bitmap.h>
#include <wx/cursor.h>
#include <wx/imaglist.h>

inline constexpr int kToolImageSize = 16;

// The button picture of a command; the same command always gets the same picture.
wxBitmap ToolbarImage(int commandId);
// Bitmap 139: ten 16 x 16 pictures in pairs (normal, selected): black move, white move, branch,
// other node, and a spare pair.
wxImageList* NewTreeImageList();
// The cursor of a cursor resource id (159, 158, 155, 30989, 30990, 148, 149, 161, 160, 162, 147,
// 30991): a cross-hair with the mark of its edit mode.
wxCursor HelperCursor(int resourceId);

// Icon 128: a corner of a board with a black and a white stone.
wxBitmap ProgramIconBitmap(int size = 32);
