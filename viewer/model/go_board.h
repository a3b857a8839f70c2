#pragma once
// The position of one node of a record, always rebuilt by replaying the record from the root:
// stones with their move numbers, the stones taken off on the way, the node's markers, the move
// renumbering and, in score mode, the dead groups and the territory map.
#include <cstdint>
#include <string>
#include <vector>

#include "viewer/model/play_path.h"
#include "viewer/model/record_tree.h"

// Why a stone left the board.
enum RemovalKind : int {
    REMOVAL_CAPTURED = 0, // captured, or a group without liberty; also every dead group
    REMOVAL_ERASED = 1,   // AE
    REMOVAL_PASS = 2,     // a move outside the board
};

enum MarkupKind : int {
    MARKUP_NONE = 0,
    MARKUP_CIRCLE = 1,
    MARKUP_TRIANGLE = 2,
    MARKUP_SQUARE = 3,
    MARKUP_CROSS = 4,
    MARKUP_BLACK_TERRITORY = 5,
    MARKUP_WHITE_TERRITORY = 6,
    MARKUP_LABEL = 7,
    MARKUP_NEXT_MOVE = 8,
};

enum ScoreRegion : std::int32_t {
    SCORE_EMPTY = 0,
    SCORE_BLACK_STONE = 1,
    SCORE_WHITE_STONE = 2,
    SCORE_BLACK_TERRITORY = 4,
    SCORE_WHITE_TERRITORY = 8,
    SCORE_SHARED = 16,
};

enum StoneColour : int {
    STONE_NONE = 0,
    STONE_BLACK = 1,
    STONE_WHITE = 2,
};

struct StonePoint {
    int x = 0;
    int y = 0;
    int cell = 0; // the cell value the point held
};

// Stones removed together: by one capture, by the AE of one node, by one pass, or one dead group.
class CDeadStones {
public:
    bool Contains(int x, int y) const;

    int move = 0; // moveCount when the record was made; 0 for a dead group
    std::vector<StonePoint> points;
    int kind = REMOVAL_CAPTURED;
};

// One point of the markup overlay. A label keeps its own copy of the text, so a repaint after
// the node's properties changed never reads freed text.
struct OverlayEntry {
    int kind = MARKUP_NONE;
    int data = 0;      // a next-move hint: its position in the next-move list (the child index)
    std::wstring text; // a label's text
};

struct ScoreResult {
    std::int32_t blackTerritory = 0;
    std::int32_t whiteTerritory = 0;
    std::int32_t blackLost = 0; // captured during the game plus marked dead
    std::int32_t whiteLost = 0;
    std::int32_t blackStones = 0;
    std::int32_t whiteStones = 0;
    std::int32_t shared = 0;
    float komi = 0.0f;
};

// An entry of a figure's stone list.
struct FigureStone {
    int move = 0;
    int x = 0;
    int y = 0;
    bool isBlack = false;
};

class GoBoard {
public:
    GoBoard() = default;

    // Binds the record and takes the size from its SZ: 19 x 19 without one; an axis below 2
    // becomes 19 and one above 25 becomes 25.
    void SetTree(GameTree* tree);
    // An empty position before the first node; the dead groups stay.
    void Clear();
    // Clears and replays from the root along the path; a path naming a missing child stops at the
    // last tree it reached, a node index past its sequence goes on through first children.
    bool ReplayTo(const PlayPath& path);
    // Advances the cursor by one node and applies it; false, cursor unchanged, at the end.
    bool PlayNextNode(NodePos& cursor, bool* playedMove = nullptr);
    // The markers of the node and, at a fork, the hints for the next moves.
    void BuildOverlay(GameTree* tree, int nodeIndex, const Node* node);

    bool InBounds(int x, int y) const { return x >= 0 && y >= 0 && x < cx && y < cy; }
    std::uint32_t GetCell(int x, int y) const { return InBounds(x, y) ? cells[Index(x, y)] : 0; }
    void SetCell(int x, int y, int row, int move);

    // What the views ask of a point, so that no view decodes a cell, or indexes the overlay or the
    // score map, itself. Every question answers for a point off the board: none, 0, null, empty.
    StoneColour StoneAt(int x, int y) const;
    // The move that put the stone there (its number modulo 65536); 0 for a setup stone.
    int MoveNumberAt(int x, int y) const;
    const OverlayEntry* OverlayAt(int x, int y) const;
    // A ScoreRegion value of the last CountScore.
    std::int32_t ScoreRegionAt(int x, int y) const;

    // Takes off every neighbouring group of the other colour left without liberty; the stones removed.
    int CaptureAround(int x, int y);
    // Takes off the group at the point when it has no liberty; the stones removed.
    int RemoveGroupIfDead(int x, int y);

    void ToggleDeadGroup(int x, int y);
    void CountScore(double komi, ScoreResult* out = nullptr);
    // Stones of each colour captured so far (black = black stones taken off the board).
    void CountPrisoners(int& black, int& white) const;
    // The number shown for move n; -1 when none is shown.
    int DisplayMoveNumber(int n) const;

    // Every removed stone (passes too) with a move number in from..to, by move number.
    void CollectRemovedStones(std::vector<FigureStone>& out, int from, int to) const;
    // Puts each stone of the list back at its point unless an earlier move holds it; what stays in
    // the list is what a figure lists under the board.
    void RestoreRemovedStones(std::vector<FigureStone>& stones);

    static bool IsBlackRow(int row) { return row == PROP_B || row == PROP_AB; }
    static bool IsBlackCell(std::uint32_t cell) { return IsBlackRow(static_cast<int>(cell >> 16)); }

    GameTree* root = nullptr;
    std::vector<std::uint32_t> cells; // x * rows + y
    int overlayWidth = 0;
    int overlayHeight = 0;
    std::vector<OverlayEntry> overlay; // x + y * columns
    int scoreMapWidth = 0;
    int scoreMapHeight = 0;
    std::vector<std::int32_t> scoreMap; // ScoreRegion values, x + y * columns
    ScoreResult score;
    BoardPoint lastMove;
    int cx = 0;
    int cy = 0;
    autoreleaselist<CDeadStones> removedStones;
    autoreleaselist<CDeadStones> deadGroups;
    int moveCount = 0;
    bool mnActive = false;
    int mnValue = 0;
    int mnMove = 0;
    bool blackToPlay = true;
    int lastCaptured = 0;

private:
    std::size_t Index(int x, int y) const
    {
        return static_cast<std::size_t>(x) * static_cast<std::size_t>(cy) + static_cast<std::size_t>(y);
    }
    void RecordRemoved(int x, int y, std::uint32_t cell, int kind);
    void ApplyNode(const Node& node, bool* playedMove);
    // Starts a new search over the points: nothing is marked afterwards.
    void BeginSearch();
    bool Marked(std::size_t index) const { return searchMarks[index] == searchStamp; }
    void Mark(std::size_t index) { searchMarks[index] = searchStamp; }

    // Scratch buffers of the group searches, reused from search to search.
    std::vector<std::uint32_t> searchMarks;
    std::uint32_t searchStamp = 0;
    std::vector<std::size_t> searchQueue;
    std::vector<Node*> nextMoves;
};
