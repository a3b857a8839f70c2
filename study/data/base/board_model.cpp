#include "study/data/base/board_model.h"

#include <algorithm>

#include "study/data/base/bin_stream.h"

// ---- CBoardSize ----

void CBoardSize::SetSize(int newWidth, int newHeight)
{
    // Larger values cannot be held; they count as requests for the default as well.
    width = static_cast<std::int16_t>(newWidth > 0 && newWidth <= INT16_MAX ? newWidth : 19);
    height = static_cast<std::int16_t>(newHeight > 0 && newHeight <= INT16_MAX ? newHeight : 19);
}

int CBoardSize::XYToPos(int x, int y) const
{
    if (!IsValid() || !Contains(x, y))
        return -1;
    return x + y * width;
}

bool CBoardSize::PosToXY(int pos, int& x, int& y) const
{
    if (!IsOnBoard(pos)) {
        x = -1;
        y = -1;
        return false;
    }
    x = pos % width;
    y = pos / width;
    return true;
}

int CBoardSize::Neighbour(int direction, int pos) const
{
    if (!IsOnBoard(pos))
        return -1;
    const int x = pos % width;
    int next = -1;
    switch (direction) {
    case 0: next = pos - width; break;
    case 1: next = pos + width; break;
    case 2: next = x > 0 ? pos - 1 : -1; break;
    case 3: next = x + 1 < width ? pos + 1 : -1; break;
    default: return -1;
    }
    return IsOnBoard(next) ? next : -1;
}

bool CBoardSize::FormatPos(int pos, std::string& text) const
{
    text.clear();
    int x = 0;
    int y = 0;
    if (!PosToXY(pos, x, y))
        return false;
    // Columns run A..H, J..; beyond the alphabet the letters carry on in character order.
    text.push_back(static_cast<char>('A' + x + (x >= 8 ? 1 : 0)));
    const int row = height - y;
    if (row < 10)
        text.push_back('0');
    text += std::to_string(row);
    return true;
}

void CBoardSize::PosListToXY(const std::vector<int>& posList, std::vector<std::pair<int, int>>& xyList) const
{
    xyList.clear();
    for (int pos : posList) {
        int x = 0;
        int y = 0;
        if (PosToXY(pos, x, y))
            xyList.emplace_back(x, y);
    }
}

void CBoardSize::XYListToPosList(const std::vector<std::pair<int, int>>& xyList, std::vector<int>& posList) const
{
    posList.clear();
    for (const auto& [x, y] : xyList) {
        const int pos = XYToPos(x, y);
        if (pos >= 0)
            posList.push_back(pos);
    }
}

// ---- CBoard ----

void CBoard::Free()
{
    points.clear();
    points.shrink_to_fit();
    width = 19;
    height = 19;
}

void CBoard::Resize(int newWidth, int newHeight)
{
    if (!points.empty() && newWidth == width && newHeight == height) {
        ClearStones();
        return;
    }
    Free();
    SetSize(newWidth, newHeight);
    points.assign(static_cast<std::size_t>(PointCount()), 0);
}

bool CBoard::Assign(const CBoard& other)
{
    if (!other.IsValid())
        return false;
    if (points.empty() || width != other.width || height != other.height) {
        width = other.width;
        height = other.height;
    }
    points = other.points;
    return true;
}

bool CBoard::Equals(const CBoard& other) const
{
    return width == other.width && height == other.height && IsValid() && other.IsValid() && points == other.points;
}

void CBoard::Clear()
{
    std::fill(points.begin(), points.end(), 0);
}

bool CBoard::Fill(int value)
{
    if (!IsValid())
        return false;
    std::fill(points.begin(), points.end(), static_cast<std::uint8_t>(value));
    return true;
}

void CBoard::ClearStones()
{
    for (auto& point : points)
        if (point == 1 || point == 2)
            point = 0;
}

bool CBoard::ClearWhereStones(const CBoard& other)
{
    if (!IsValid() || !other.IsValid() || width != other.width || height != other.height)
        return false;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (other.points[i] == 1 || other.points[i] == 2)
            points[i] = 0;
    return true;
}

bool CBoard::Invert()
{
    if (!IsValid())
        return false;
    for (auto& point : points)
        point = point == 0 ? 1 : 0;
    return true;
}

bool CBoard::IsAllOnes() const
{
    return IsValid() && std::all_of(points.begin(), points.end(), [](std::uint8_t p) { return p == 1; });
}

int CBoard::GetPoint(int pos) const
{
    if (!IsValid() || !IsOnBoard(pos))
        return -1;
    return points[static_cast<std::size_t>(pos)];
}

bool CBoard::SetPoint(int pos, int value)
{
    if (!IsValid() || !IsOnBoard(pos) || value < 0)
        return false;
    points[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(value);
    return true;
}

bool CBoard::SetPoints(const std::vector<int>& posList, int value)
{
    bool result = false;
    for (int pos : posList)
        result = SetPoint(pos, value);
    return result;
}

int CBoard::GetPoints(int value, std::vector<int>& posList) const
{
    posList.clear();
    if (!IsValid() || value < 0)
        return 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i] == value)
            posList.push_back(static_cast<int>(i));
    return static_cast<int>(posList.size());
}

int CBoard::GetStones(std::vector<int>& posList) const
{
    posList.clear();
    if (!IsValid())
        return 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i] == 1 || points[i] == 2)
            posList.push_back(static_cast<int>(i));
    return static_cast<int>(posList.size());
}

int CBoard::FirstStone() const
{
    if (!IsValid())
        return -1;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (points[i] == 1 || points[i] == 2)
            return static_cast<int>(i);
    return -1;
}

int CBoard::FindNextWithValue(int value, int start) const
{
    if (!IsValid())
        return -1;
    for (std::size_t i = static_cast<std::size_t>(std::max(start, 0)); i < points.size(); ++i)
        if (points[i] == value)
            return static_cast<int>(i);
    return -1;
}

bool CBoard::ExtractMasked(const CBoard& mask, CBoard& out) const
{
    if (!IsValid() || !mask.IsValid() || width != mask.width || height != mask.height)
        return false;
    CBoard result(*this);
    for (std::size_t i = 0; i < points.size(); ++i)
        if (mask.points[i] == 0)
            result.points[i] = 0;
    out = std::move(result);
    return true;
}

int CBoard::GetGroup(int pos, std::vector<int>& group) const
{
    group.clear();
    if (!IsValid() || !IsOnBoard(pos))
        return 0;
    const std::uint8_t value = points[static_cast<std::size_t>(pos)];
    std::vector<std::uint8_t> visited(points.size(), 0);
    visited[static_cast<std::size_t>(pos)] = 1;
    group.push_back(pos);
    // The output doubles as the breadth-first queue; it is sorted at the end.
    for (std::size_t next = 0; next < group.size(); ++next) {
        const int at = group[next];
        for (int direction = 0; direction < 4; ++direction) {
            const int n = Neighbour(direction, at);
            if (n >= 0 && !visited[static_cast<std::size_t>(n)] && points[static_cast<std::size_t>(n)] == value) {
                visited[static_cast<std::size_t>(n)] = 1;
                group.push_back(n);
            }
        }
    }
    std::sort(group.begin(), group.end());
    return static_cast<int>(group.size());
}

int CBoard::GetLiberties(const std::vector<int>& posList, std::vector<int>& liberties) const
{
    liberties.clear();
    if (!IsValid() || posList.empty())
        return 0;
    std::vector<std::uint8_t> marked(points.size(), 0);
    for (int pos : posList) {
        const int stone = GetPoint(pos);
        if (stone != 1 && stone != 2)
            continue;
        for (int direction = 0; direction < 4; ++direction) {
            const int n = Neighbour(direction, pos);
            if (n >= 0 && points[static_cast<std::size_t>(n)] == 0)
                marked[static_cast<std::size_t>(n)] = 1;
        }
    }
    for (std::size_t i = 0; i < marked.size(); ++i)
        if (marked[i])
            liberties.push_back(static_cast<int>(i));
    return static_cast<int>(liberties.size());
}

int CBoard::AdjacentWithValue(int pos, int value, std::vector<int>& posList) const
{
    posList.clear();
    if (!IsValid())
        return 0;
    for (int direction : {0, 1, 2, 3}) {
        const int n = Neighbour(direction, pos);
        if (n >= 0 && points[static_cast<std::size_t>(n)] == value)
            posList.push_back(n);
    }
    return static_cast<int>(posList.size());
}

int CBoard::NeighboursWithValue(int pos, int value, std::vector<int>& posList) const
{
    posList.clear();
    if (!IsValid())
        return 0;
    for (int direction : {0, 3, 1, 2}) {
        const int n = Neighbour(direction, pos);
        if (n >= 0 && points[static_cast<std::size_t>(n)] == value)
            posList.push_back(n);
    }
    return static_cast<int>(posList.size());
}

bool CBoard::FindRegions(int value, std::vector<std::vector<int>>& regions) const
{
    regions.clear();
    if (!IsValid())
        return false;
    std::vector<bool> taken(points.size(), false);
    std::vector<int> group;
    for (int pos = FindNextWithValue(value, 0); pos >= 0; pos = FindNextWithValue(value, pos + 1)) {
        if (taken[static_cast<std::size_t>(pos)])
            continue;
        if (GetGroup(pos, group) == 0)
            return false;
        for (int member : group)
            taken[static_cast<std::size_t>(member)] = true;
        regions.push_back(group);
    }
    return true;
}

// ---- CMaskedBoard ----

void CMaskedBoard::ClearStones()
{
    stones.ClearStones();
    mask.ClearStones();
}

bool CMaskedBoard::Assign(const CMaskedBoard& other)
{
    const bool stonesCopied = stones.Assign(other.stones);
    const bool maskCopied = mask.Assign(other.mask);
    return stonesCopied && maskCopied;
}

bool CMaskedBoard::Equals(const CMaskedBoard& other) const
{
    return stones.Equals(other.stones) && mask.Equals(other.mask);
}

bool MaskedBoardsEqual(const CBoard& a, const CBoard& b, const CBoard& mask)
{
    if (!a.IsValid() || !b.IsValid() || !mask.IsValid())
        return false;
    if (a.width != b.width || a.height != b.height || mask.width != a.width || mask.height != a.height)
        return false;
    for (std::size_t i = 0; i < a.points.size(); ++i)
        if (mask.points[i] != 0 && a.points[i] != b.points[i])
            return false;
    return true;
}

// ---- CMove ----

bool CMove::Assign(const CMove& other)
{
    colour = other.colour;
    pos = other.pos;
    return true;
}

void CMove::Clear()
{
    colour = 0;
    pos = -1;
}

bool CMove::Write(CBinWriter& writer) const
{
    return writer.WriteByte(colour) && writer.WriteShort(pos);
}

bool CMove::Read(CBinReader& reader)
{
    std::uint8_t storedColour = 0;
    std::int16_t storedPos = 0;
    if (!reader.ReadByte(storedColour) || !reader.ReadShort(storedPos))
        return false;
    colour = storedColour;
    pos = storedPos;
    return true;
}

void ClearMoveList(CMoveList& moves)
{
    moves.clear();
}

// ---- playing a move ----

bool PlayMoveOnBoard(CBoard& board, const CMove& move, std::vector<int>& captured)
{
    captured.clear();
    if (!move.IsValid() || !board.IsValid() || !board.IsOnBoard(move.pos) || board.GetPoint(move.pos) != 0)
        return false;

    CBoard work(board);
    work.points[static_cast<std::size_t>(move.pos)] = move.colour;
    const int opponent = move.colour == 1 ? 2 : 1;

    std::vector<int> group;
    std::vector<int> liberties;
    for (int direction = 0; direction < 4; ++direction) {
        const int n = work.Neighbour(direction, move.pos);
        if (n < 0 || work.points[static_cast<std::size_t>(n)] != opponent ||
            std::find(captured.begin(), captured.end(), n) != captured.end())
            continue;
        work.GetGroup(n, group);
        if (work.GetLiberties(group, liberties) == 0)
            captured.insert(captured.end(), group.begin(), group.end());
    }

    if (captured.empty()) {
        work.GetGroup(move.pos, group);
        if (work.GetLiberties(group, liberties) == 0)
            return false; // suicide
        board.points[static_cast<std::size_t>(move.pos)] = move.colour;
        return true;
    }

    std::sort(captured.begin(), captured.end());
    for (int pos : captured)
        work.points[static_cast<std::size_t>(pos)] = 0;
    board.points = std::move(work.points);
    return true;
}
