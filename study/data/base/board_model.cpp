/*
 * Implements a rectangular board of byte points laid out row by row (pos = x + y * width),
 * together with moves, captures and region searches. CBoardSize turns positions into coordinates,
 * neighbours and labels; CBoard holds the points, where 1 and 2 count as stones and 0 as empty.
 * GetGroup, GetLiberties and the capture test share one thread-local FloodScratch whose stamps
 * mark visited points. Each fill calls Begin, which invalidates the previous fill's marks, so
 * fills must not be nested. PlayMoveOnBoard edits the board in place and uses the scratch's member
 * list as its capture buffer, and CMove is stored through the binary streams.
 */
#include "study/data/base/board_model.h"

#include <algorithm>

#include "study/data/base/bin_stream.h"

namespace {

// Scratch of the flood fills of one thread. A point counts as visited when its stamp equals the
// fill's stamp, so a fill neither clears nor allocates an array of its own.
struct FloodScratch {
    // For each point, the stamp of the last fill that reached it.
    std::vector<std::uint32_t> stamps;
    // Reused as the member list of the capture test, so its capacity carries over from move to
    // move.
    std::vector<int> members;
    std::uint32_t stamp = 0;

    // Grows the stamps to cover the board and returns a fresh stamp. Stamp 0 is never handed out,
    // because new and reset entries hold 0 and would count as visited.
    std::uint32_t Begin(std::size_t points)
    {
        if (stamps.size() < points)
            stamps.resize(points, 0);
        // After 2^32-1 fills the counter returns to 0; resetting every entry ensures no earlier
        // stamp can equal a later one.
        if (++stamp == 0) { // wrapped: old stamps could look current
            std::fill(stamps.begin(), stamps.end(), 0);
            stamp = 1;
        }
        return stamp;
    }
};

// thread_local gives each thread its own scratch, so fills on different threads never share
// stamps.
FloodScratch& Scratch()
{
    thread_local FloodScratch scratch;
    return scratch;
}

// The on-board neighbours of pos in the order above, below, left, right; returns how many.
int NeighboursOf(int pos, int width, int count, int (&out)[4])
{
    // Example on a 19-wide board: pos 18 is on the top row and at the right edge, so only below
    // (37) and left (17) are returned.
    int n = 0;
    if (pos >= width)
        out[n++] = pos - width;
    if (pos + width < count)
        out[n++] = pos + width;
    const int x = pos % width;
    if (x > 0)
        out[n++] = pos - 1;
    if (x + 1 < width)
        out[n++] = pos + 1;
    return n;
}

// Fills the group of the stone at `start` until it finds a liberty (true). Without one, `members`
// holds the whole group (in visiting order) and the result is false.
bool GroupHasLiberty(const CBoard& board, int start, std::vector<int>& members)
{
    const std::uint8_t* points = board.points.data();
    const int width = board.width;
    const int count = board.PointCount();
    FloodScratch& scratch = Scratch();
    const std::uint32_t stamp = scratch.Begin(static_cast<std::size_t>(count));
    std::uint32_t* stamps = scratch.stamps.data();
    // The colour of the starting stone. Only points holding exactly this value join the group; any
    // other non-zero value blocks the fill.
    const std::uint8_t value = points[start];
    members.clear();
    members.push_back(start);
    stamps[start] = stamp;
    // members doubles as the breadth-first queue, and next walks it while it grows.
    for (std::size_t next = 0; next < members.size(); ++next) {
        int around[4];
        const int n = NeighboursOf(members[next], width, count, around);
        for (int i = 0; i < n; ++i) {
            const int at = around[i];
            // Returns at the first empty neighbour, so members then holds only part of the group.
            if (points[at] == 0)
                return true;
            if (points[at] == value && stamps[at] != stamp) {
                stamps[at] = stamp;
                members.push_back(at);
            }
        }
    }
    return false;
}

} // namespace

// ---- CBoardSize ----

void CBoardSize::SetSize(int newWidth, int newHeight)
{
    // Larger values cannot be held; they count as requests for the default as well.
    width = static_cast<std::int16_t>(newWidth > 0 && newWidth <= INT16_MAX ? newWidth : 19);
    // Each dimension is checked on its own: SetSize(0, 400) gives width 19 and height 400.
    height = static_cast<std::int16_t>(newHeight > 0 && newHeight <= INT16_MAX ? newHeight : 19);
}

int CBoardSize::XYToPos(int x, int y) const
{
    if (!IsValid() || !Contains(x, y))
        return -1;
    // Row-major: (3, 2) on a 19-wide board is 41.
    return x + y * width;
}

bool CBoardSize::PosToXY(int pos, int& x, int& y) const
{
    // Both outputs are set to -1 on failure, so callers never see stale coordinates.
    if (!IsOnBoard(pos)) {
        x = -1;
        y = -1;
        return false;
    }
    x = pos % width;
    // Inverse of XYToPos: 41 on a 19-wide board gives (3, 2).
    y = pos / width;
    return true;
}

int CBoardSize::Neighbour(int direction, int pos) const
{
    if (!IsOnBoard(pos))
        return -1;
    const int x = pos % width;
    int next = -1;
    // Directions are 0 up, 1 down, 2 left and 3 right; any other value gives -1.
    switch (direction) {
    case 0: next = pos - width; break;
    case 1: next = pos + width; break;
    // Left and right are refused at the row's edges, since pos ± 1 would wrap into the next row.
    // Up and down leave the board only by running out of range, which the IsOnBoard test after the
    // switch handles.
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
    // Rows below 10 get a leading 0, so every label up to row 99 has two digits.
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
        // Off-board positions are dropped, so the output can be shorter than the input.
        if (PosToXY(pos, x, y))
            xyList.emplace_back(x, y);
    }
}

void CBoardSize::XYListToPosList(const std::vector<std::pair<int, int>>& xyList, std::vector<int>& posList) const
{
    posList.clear();
    for (const auto& [x, y] : xyList) {
        const int pos = XYToPos(x, y);
        // Coordinates off the board give -1 from XYToPos and are dropped.
        if (pos >= 0)
            posList.push_back(pos);
    }
}

// ---- CBoard ----

void CBoard::Free()
{
    points.clear();
    points.shrink_to_fit();
    // Returns to the default size with no points at all.
    width = 19;
    height = 19;
}

void CBoard::Resize(int newWidth, int newHeight)
{
    // At the same size only the values 1 and 2 are cleared and other values survive; a new size
    // starts from all zeros.
    if (!points.empty() && newWidth == width && newHeight == height) {
        ClearStones();
        return;
    }
    Free();
    SetSize(newWidth, newHeight);
    // PointCount is taken after SetSize, which may have replaced an out-of-range dimension with
    // 19.
    points.assign(static_cast<std::size_t>(PointCount()), 0);
}

bool CBoard::Assign(const CBoard& other)
{
    // An invalid source leaves this board unchanged and returns false.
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
    // Both boards must be valid, so two invalid boards never compare equal.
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
    // Values other than 1 and 2 are kept; Clear zeroes every point.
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
    // The value is stored in one byte, so 256 is stored as 0; negative values are refused.
    if (!IsValid() || !IsOnBoard(pos) || value < 0)
        return false;
    points[static_cast<std::size_t>(pos)] = static_cast<std::uint8_t>(value);
    return true;
}

bool CBoard::SetPoints(const std::vector<int>& posList, int value)
{
    bool result = false;
    // The result reflects only the last position; an empty list returns false.
    for (int pos : posList)
        result = SetPoint(pos, value);
    return result;
}

int CBoard::GetPoints(int value, std::vector<int>& posList) const
{
    posList.clear();
    if (!IsValid() || value < 0)
        return 0;
    // Points are bytes, so a value above 255 finds nothing.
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
    // A negative start begins at 0; FindRegions passes pos + 1 to continue past each hit.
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
    // Points where the mask is 0 become 0; all others keep this board's values.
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
    const int count = PointCount();
    FloodScratch& scratch = Scratch();
    const std::uint32_t stamp = scratch.Begin(static_cast<std::size_t>(count));
    std::uint32_t* stamps = scratch.stamps.data();
    // Groups any value, including 0, so an empty area can be collected just like a chain of
    // stones.
    const std::uint8_t value = points[static_cast<std::size_t>(pos)];
    stamps[pos] = stamp;
    group.push_back(pos);
    // The output doubles as the breadth-first queue; it is sorted at the end.
    for (std::size_t next = 0; next < group.size(); ++next) {
        int around[4];
        const int n = NeighboursOf(group[next], width, count, around);
        for (int i = 0; i < n; ++i) {
            const int at = around[i];
            if (stamps[at] != stamp && points[static_cast<std::size_t>(at)] == value) {
                stamps[at] = stamp;
                group.push_back(at);
            }
        }
    }
    // Sorted ascending; the fill itself runs breadth-first from pos.
    std::sort(group.begin(), group.end());
    return static_cast<int>(group.size());
}

int CBoard::GetLiberties(const std::vector<int>& posList, std::vector<int>& liberties) const
{
    liberties.clear();
    if (!IsValid() || posList.empty())
        return 0;
    const int count = PointCount();
    FloodScratch& scratch = Scratch();
    const std::uint32_t stamp = scratch.Begin(static_cast<std::size_t>(count));
    std::uint32_t* stamps = scratch.stamps.data();
    // Entries that are not stones, or are off the board (GetPoint gives -1), are skipped. The
    // stamp lists a liberty shared by several stones only once.
    for (int pos : posList) {
        const int stone = GetPoint(pos);
        if (stone != 1 && stone != 2)
            continue;
        int around[4];
        const int n = NeighboursOf(pos, width, count, around);
        for (int i = 0; i < n; ++i) {
            const int at = around[i];
            if (points[static_cast<std::size_t>(at)] == 0 && stamps[at] != stamp) {
                stamps[at] = stamp;
                liberties.push_back(at);
            }
        }
    }
    std::sort(liberties.begin(), liberties.end());
    return static_cast<int>(liberties.size());
}

int CBoard::AdjacentWithValue(int pos, int value, std::vector<int>& posList) const
{
    posList.clear();
    if (!IsValid())
        return 0;
    // Order: up, down, left, right.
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
    // Order: up, right, down, left.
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
    // Positions are scanned in increasing order, so regions come out ordered by their smallest
    // member, each with its members sorted.
    for (int pos = FindNextWithValue(value, 0); pos >= 0; pos = FindNextWithValue(value, pos + 1)) {
        // A point already in a region is skipped, so each point holding the value ends up in
        // exactly one region.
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
    // Both copies are attempted even when the first fails; the result is true only when both
    // succeeded.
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
    // Only points where the mask is non-zero are compared; elsewhere the boards may differ.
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
    // Three bytes: the colour, then pos as 16 bits, so pos -1 is stored as FF FF.
    return writer.WriteByte(colour) && writer.WriteShort(pos);
}

bool CMove::Read(CBinReader& reader)
{
    std::uint8_t storedColour = 0;
    std::int16_t storedPos = 0;
    // The fields change only after both reads succeed; a stored FF FF reads back as -1 through the
    // signed short.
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
    // Refused without touching the board when the move or board is invalid, the position is off
    // the board, or the point is occupied.
    if (!move.IsValid() || !board.IsValid() || !board.IsOnBoard(move.pos) || board.GetPoint(move.pos) != 0)
        return false;

    // Played in place: a refused move takes its stone back, so the board ends as it was.
    std::uint8_t* points = board.points.data();
    points[move.pos] = move.colour;
    // Colour 1 plays against 2, and any other colour plays against 1.
    const std::uint8_t opponent = move.colour == 1 ? 2 : 1;
    // The scratch's own list, filled by GroupHasLiberty; each call starts a fresh stamp of its
    // own.
    std::vector<int>& members = Scratch().members;
    int around[4];
    const int n = NeighboursOf(move.pos, board.width, board.PointCount(), around);
    for (int i = 0; i < n; ++i) {
        // A group taken off before cannot touch this one: two groups of one colour never touch.
        if (points[around[i]] != opponent || GroupHasLiberty(board, around[i], members))
            continue;
        // The group is removed before the next neighbour is checked, so a second neighbour in the
        // same group now reads 0 and is skipped, and no stone is captured twice.
        for (int pos : members)
            points[pos] = 0;
        captured.insert(captured.end(), members.begin(), members.end());
    }

    // Suicide is tested only when nothing was captured, because a capture always leaves the new
    // stone a liberty where the captured stones stood.
    if (captured.empty()) {
        if (!GroupHasLiberty(board, move.pos, members)) {
            points[move.pos] = 0; // suicide
            return false;
        }
        return true;
    }
    // Sorted so callers get positions in ascending order even when several groups were captured.
    std::sort(captured.begin(), captured.end());
    return true;
}
