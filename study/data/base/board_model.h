#pragma once
// The Helper's board: sizes, positions (one byte a point, index x + y * width, -1 for none),
// partial positions seen through a mask, moves, and the capture rule.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CBinReader;
class CBinWriter;

class CBoardSize {
public:
    CBoardSize() = default;
    CBoardSize(int width, int height) { CBoardSize::SetSize(width, height); }
    virtual ~CBoardSize() = default;

    void SetSize(int width, int height); // a value of 0 or less becomes 19
    bool IsValid() const { return width > 0 && height > 0; }
    bool Contains(int x, int y) const { return x >= 0 && x < width && y >= 0 && y < height; }
    int XYToPos(int x, int y) const;
    bool IsOnBoard(int pos) const { return IsValid() && pos >= 0 && pos < PointCount(); }
    bool PosToXY(int pos, int& x, int& y) const;
    // Direction 0 above, 1 below, 2 left, 3 right; -1 off the board.
    int Neighbour(int direction, int pos) const;
    // "%c%02d": column letter without I, row counted from the bottom.
    bool FormatPos(int pos, std::string& text) const;
    void PosListToXY(const std::vector<int>& posList, std::vector<std::pair<int, int>>& xyList) const;
    void XYListToPosList(const std::vector<std::pair<int, int>>& xyList, std::vector<int>& posList) const;

    int PointCount() const { return IsValid() ? int{width} * int{height} : 0; }

    std::int16_t width = 19;
    std::int16_t height = 19;
};

class CBoard : public CBoardSize {
public:
    CBoard() : points(19 * 19, 0) {}
    CBoard(int width, int height) { Resize(width, height); }
    CBoard(const CBoard&) = default;
    CBoard& operator=(const CBoard&) = default;
    CBoard(CBoard&&) = default;
    CBoard& operator=(CBoard&&) = default;

    void Free();
    bool IsValid() const { return CBoardSize::IsValid() && !points.empty(); }
    void Resize(int width, int height);
    bool Assign(const CBoard& other);
    bool Equals(const CBoard& other) const;
    void Clear();
    bool Fill(int value);
    void ClearStones();                         // 1 and 2 become 0, other values stay
    bool ClearWhereStones(const CBoard& other); // same size required
    bool Invert();                              // 0 -> 1, anything else -> 0
    bool IsAllOnes() const;
    int GetPoint(int pos) const; // 0..255, -1 off the board
    bool SetPoint(int pos, int value);
    bool SetPoints(const std::vector<int>& posList, int value);
    int GetPoints(int value, std::vector<int>& posList) const;
    int GetStones(std::vector<int>& posList) const;
    int FirstStone() const;
    int FindNextWithValue(int value, int start) const;
    bool ExtractMasked(const CBoard& mask, CBoard& out) const;
    // Connected points holding the value at pos, ascending.
    int GetGroup(int pos, std::vector<int>& group) const;
    // Distinct empty points next to any listed stone, ascending.
    int GetLiberties(const std::vector<int>& posList, std::vector<int>& liberties) const;
    int AdjacentWithValue(int pos, int value, std::vector<int>& posList) const;   // above, below, left, right
    int NeighboursWithValue(int pos, int value, std::vector<int>& posList) const; // above, right, below, left
    // Maximal connected regions holding value, in the order of their lowest point.
    bool FindRegions(int value, std::vector<std::vector<int>>& regions) const;
    bool FindEmptyRegions(std::vector<std::vector<int>>& regions) const { return FindRegions(0, regions); }

    std::vector<std::uint8_t> points; // empty: no points
};

class CMaskedBoard {
public:
    virtual ~CMaskedBoard() = default;
    void ClearStones();
    bool Assign(const CMaskedBoard& other);
    bool Equals(const CMaskedBoard& other) const;

    CBoard stones;
    CBoard mask; // non-zero: the point belongs to the partial position
};

// a and b agree wherever the mask is non-zero; all three valid and of one size.
bool MaskedBoardsEqual(const CBoard& a, const CBoard& b, const CBoard& mask);

class CMove {
public:
    CMove() = default;
    CMove(int colour, int pos) : colour(static_cast<std::uint8_t>(colour)), pos(pos) {}

    bool IsValid() const { return (colour == 1 || colour == 2) && pos >= 0; }
    bool Assign(const CMove& other);
    bool Differs(const CMove& other) const { return colour != other.colour || pos != other.pos; }
    void Clear();
    int GetChunkSize() const { return 3; }
    // Colour byte, then the point as a 16-bit value; the results are the stream's.
    bool Write(CBinWriter& writer) const;
    bool Read(CBinReader& reader);

    std::uint8_t colour = 0; // 1 black, 2 white, 0 none
    std::int32_t pos = -1;
};

using CMoveList = std::vector<std::unique_ptr<CMove>>;
void ClearMoveList(CMoveList& moves);

// Plays a move with captures; no ko rule and no turn order. Refused (board unchanged, nothing
// captured) for an invalid move, an occupied point or suicide.
bool PlayMoveOnBoard(CBoard& board, const CMove& move, std::vector<int>& captured);
