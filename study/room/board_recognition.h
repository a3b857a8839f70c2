#pragma once
// Stones read off a picture of a 19 x 19 board whose outer grid lines the user has marked.
#include "platform/win32_types.h"
#include "study/data/base/board_model.h"
#include "study/room/pixel_buffer.h"

// Pixels of the rectangle (edges included, normalised) that lie in the picture: all of them, those
// with red, green and blue below 80, and those with all three above 150.
void CountStonePixels(const CPixelBuffer& pixels, const RECT& rect, int& total, int& dark, int& light);
// `board` becomes 19 x 19: 1 where over a quarter of the square around a grid point is dark,
// else 2 where over a quarter is light, else 0. The rectangle's edges are the outer grid lines.
void RecognizeBoardImage(const CPixelBuffer& pixels, const RECT& rect, CBoard& board);
