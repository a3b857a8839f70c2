#pragma once
// The coordinate texts beside the board: one under each display column and one right of each
// display row, each naming the column letter or row number of the points drawn beside it, so that
// every orientation keeps the model's coordinates.
#include <string>
#include <vector>

#include "study/room/board_ctrl_state.h"

struct BoardCoordinateTexts {
    std::vector<std::string> bottom; // left to right
    std::vector<std::string> right;  // top to bottom
};

// Letters from "A" without "I"; numbers from 1 at the board's bottom row. Empty without a position.
BoardCoordinateTexts GetCoordinateTexts(const CBoardCtrlState& state);
