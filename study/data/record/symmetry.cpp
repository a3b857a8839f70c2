/*
 * Maps board points through one of eight orientations chosen by SetType, with inverse deciding
 * whether to apply or undo it. TransformXY does the geometry, and TransformPos converts row-major
 * indexes using the input and output widths. The list, board and node functions build on
 * TransformPos, and lists and boards replace their output only when every point maps.
 */
#include "study/data/record/symmetry.h"

#include <utility>

#include "study/data/record/game_node.h"

namespace {

// Each flag is 0 or 1.
struct Orientation {
    int flipX;
    int flipY;
    int transpose;
};

// Types 0..6; the identity is -1.
constexpr Orientation kOrientations[7] = {
    {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1},
};

} // namespace

CSymmetry::CSymmetry(int w, int h)
{
    width = static_cast<std::int16_t>(w);
    height = static_cast<std::int16_t>(h);
}

void CSymmetry::SetType(int type)
{
    // Reset first, so an unknown type gives the identity in the forward direction.
    flipX = flipY = transpose = inverse = 0;
    if (type < 0 || type > 6)
        return;
    flipX = kOrientations[type].flipX;
    flipY = kOrientations[type].flipY;
    transpose = kOrientations[type].transpose;
}

bool CSymmetry::TransformXY(int& x, int& y) const
{
    if (x < 0 || y < 0 || x >= InputWidth() || y >= InputHeight())
        return false;
    const int tw = TargetWidth();
    const int th = TargetHeight();
    int nx = x;
    int ny = y;
    // Forward swaps and then flips on the target size; the inverse runs the same steps in reverse
    // order. For example, on a board 19 wide and 13 high with transpose only, (3,1) maps to (1,3)
    // and back.
    if (!inverse) {
        if (transpose)
            std::swap(nx, ny);
        if (flipX)
            nx = tw - nx - 1;
        if (flipY)
            ny = th - ny - 1;
    } else {
        if (flipY)
            ny = th - ny - 1;
        if (flipX)
            nx = tw - nx - 1;
        if (transpose)
            std::swap(nx, ny);
    }
    x = nx;
    y = ny;
    return true;
}

int CSymmetry::TransformPos(int pos) const
{
    const int w = InputWidth();
    const int h = InputHeight();
    if (w <= 0 || h <= 0 || pos < 0 || pos >= w * h)
        return -1;
    // On that board, pos 22 is (3,1), which maps to (1,3), giving 1 + 3 * 13 = 40 on the 13-wide
    // output.
    int x = pos % w;
    int y = pos / w;
    if (!TransformXY(x, y))
        return -1;
    return x + y * OutputWidth();
}

bool CSymmetry::TransformPosList(const std::vector<int>& in, std::vector<int>& out) const
{
    std::vector<int> mapped;
    mapped.reserve(in.size());
    for (int pos : in) {
        const int to = TransformPos(pos);
        if (to < 0)
            return false;
        mapped.push_back(to);
    }
    out = std::move(mapped);
    return true;
}

bool CSymmetry::TransformBoard(const CBoard& board, CBoard& out) const
{
    if (!board.IsValid() || board.width != InputWidth() || board.height != InputHeight())
        return false;
    CBoard mapped(OutputWidth(), OutputHeight());
    mapped.Clear();
    const int count = board.PointCount();
    for (int pos = 0; pos < count; ++pos) {
        const int value = board.points[static_cast<std::size_t>(pos)];
        // Empty points are skipped because mapped starts cleared.
        if (value == 0)
            continue;
        const int to = TransformPos(pos);
        if (to < 0)
            return false;
        mapped.points[static_cast<std::size_t>(to)] = static_cast<std::uint8_t>(value);
    }
    out = std::move(mapped);
    return true;
}

bool CSymmetry::TransformNode(const CGameNode& node, CGameNode& out) const
{
    // Results are ignored: a board or list that fails to map keeps the values copied from node,
    // while an off-board move, label or mark point becomes -1.
    CGameNode copy(node);
    TransformBoard(node.Position, copy.Position);
    TransformPosList(node.AddBlack, copy.AddBlack);
    TransformPosList(node.AddWhite, copy.AddWhite);
    TransformPosList(node.AddEmpty, copy.AddEmpty);
    TransformPosList(node.Captured, copy.Captured);
    copy.Move.pos = TransformPos(node.Move.pos);
    for (BoardLabel& label : copy.Labels)
        label.point = TransformPos(label.point);
    for (BoardMark& mark : copy.Marks)
        mark.point = TransformPos(mark.point);
    out = std::move(copy);
    return true;
}
