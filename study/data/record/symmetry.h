#pragma once
// The eight orientations of a board: identity, the two mirrors, the transposition and their
// combinations, applied to points, point lists, boards and game-record nodes.
#include <cstdint>
#include <vector>

#include "study/data/base/board_model.h"

class CGameNode;

class CSymmetry : public CBoardSize {
public:
    CSymmetry() = default;
    // The dimensions are kept as given, without the 19 that CBoardSize puts for values of 0 or less.
    CSymmetry(int width, int height);

    // -1 (or any unknown value) is the identity; 0..6 as in the orientation table. Clears `inverse`.
    void SetType(int type);

    // The board a forward mapping lands on: width by height, exchanged when transposing.
    int TargetWidth() const { return transpose ? height : width; }
    int TargetHeight() const { return transpose ? width : height; }

    // The inverse takes its input on the board the forward mapping lands on, so it undoes the
    // forward mapping on every board shape.
    bool TransformXY(int& x, int& y) const;
    int TransformPos(int pos) const;
    bool TransformPosList(const std::vector<int>& in, std::vector<int>& out) const;
    bool TransformBoard(const CBoard& board, CBoard& out) const;
    // Maps the position, set-up, captures, move, labels and marks; always true.
    bool TransformNode(const CGameNode& node, CGameNode& out) const;

    std::int32_t flipX = 0;
    std::int32_t flipY = 0;
    std::int32_t transpose = 0;
    std::int32_t inverse = 0;

private:
    // Dimensions of the input and output boards in the current direction.
    int InputWidth() const { return inverse ? TargetWidth() : width; }
    int InputHeight() const { return inverse ? TargetHeight() : height; }
    int OutputWidth() const { return inverse ? width : TargetWidth(); }
    int OutputHeight() const { return inverse ? height : TargetHeight(); }
};
