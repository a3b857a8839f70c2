#pragma once
// The pictures of the commands (toolbars, menus, the customise dialog) and the program's icon, made
// from the tables of viewer/layout/command_pictures.h: the theme's icons through wxArtProvider, our
// drawings with the board's own stone and marker renderers.
#include <wx/bmpbndl.h>
#include <wx/iconbndl.h>
#include <wx/image.h>

#include "viewer/layout/command_pictures.h"

// The picture of a command `size` pixels high (16 or 24), with its double for high-resolution
// screens; an empty bundle for a command without a picture. Made once per run.
wxBitmapBundle CommandImage(int commandId, int size);

// One picture at exactly `pixels`: the theme's icon when `useTheme` and the theme has it, else our
// drawing. Symbolic (single grey) theme icons take the ink colour, so they read on a light bar.
wxImage RenderCommandPicture(const CommandPicture& picture, int pixels, bool useTheme = true);
// A drawing at exactly `pixels`, with alpha.
wxImage RenderPictureDrawing(const PictureDrawing& drawing, int pixels);

// The program's icon at every size of kApplicationIconSizes.
const wxIconBundle& ApplicationIcons();
