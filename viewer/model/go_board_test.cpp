/*
 * Exercises GoBoard on small SGF records parsed inline, replaying each with ReplayTo or
 * PlayNextNode and then checking cells, removal records, prisoners, overlay entries, score regions
 * or figure lists. Position binds a parsed record to a board and prints a point as colour plus
 * move number, and Describe and Removed print removal records as strings, so most expectations are
 * plain text. The Board fixture sets whiteFirst, branchMode and autoSetMNinBranch to false before
 * each test; a test that needs another value sets it in its body. In the SGF strings the first
 * letter of a point is x and the second y, both counting from a.
 */
#include "viewer/model/go_board.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "viewer/model/tree_test_support.h"

namespace {

using tree_test::Parse;

// A board bound to a parsed record, replayed to a node of the record.
struct Position {
    // Declared before board, so the board, which keeps a raw pointer to the record, is destroyed
    // first.
    std::unique_ptr<GameTree> record;
    GoBoard board;

    explicit Position(std::string_view sgf) : record(Parse(sgf)) { board.SetTree(record.get()); }

    // The last node of the main line.
    void ReplayToEnd()
    {
        PlayPath path;
        const Node* last = record->LastNodeOfLine();
        last->GetPath(path);
        board.ReplayTo(path);
    }
    void ReplayTo(PlayPath path) { board.ReplayTo(path); }

    // "B3" for a black stone of move 3, "W0" for a white setup stone, "." for empty.
    std::string At(int x, int y) const
    {
        const std::uint32_t cell = board.GetCell(x, y);
        if (cell == 0)
            return ".";
        // A cell keeps the SGF row in its upper 16 bits and the move number in its lower 16, so a
        // black stone of move 3 prints as B3.
        return (GoBoard::IsBlackCell(cell) ? "B" : "W") + std::to_string(cell & 0xFFFF);
    }
};

std::string Describe(const CDeadStones& record)
{
    // Prints one removal record, such as "m2 k2: W-1,-1" for a white pass of move 2; the points
    // appear in the order the record holds them.
    std::string out = "m" + std::to_string(record.move) + " k" + std::to_string(record.kind) + ":";
    for (const StonePoint& p : record.points)
        out += " " + std::string(GoBoard::IsBlackCell(static_cast<std::uint32_t>(p.cell)) ? "B" : "W") +
               std::to_string(p.x) + "," + std::to_string(p.y);
    return out;
}

std::vector<std::string> Removed(const GoBoard& board)
{
    std::vector<std::string> out;
    for (const auto& record : board.removedStones)
        out.push_back(Describe(*record));
    return out;
}

class Board : public testing::Test {
protected:
    tree_test::OptionScope options;
    void SetUp() override
    {
        Options::Global().whiteFirst = false;
        Options::Global().branchMode = false;
        Options::Global().viewOptions.autoSetMNinBranch = false;
    }
};

TEST_F(Board, SizeComesFromSzWithNineteenWithoutIt)
{
    // SZ[1] falls back to 19 and SZ[30] is cut to 25; in SZ[25:1] only the rows fall back, giving
    // 25 x 19. The repeated (;B[aa]) shows that a reused board returns to 19 after a 9 x 9 record.
    const struct {
        const char* sgf;
        int columns, rows;
    } cases[] = {
        {"(;B[aa])", 19, 19}, {"(;SZ[9])", 9, 9},      {"(;B[aa])", 19, 19}, // again 19 after a 9 x 9 record
        {"(;SZ[1])", 19, 19}, {"(;SZ[30])", 25, 25},   {"(;SZ[9:13])", 9, 13},
        {"(;SZ[2])", 2, 2},   {"(;SZ[25:1])", 25, 19}, {"(;SZ[13]B[aa])", 13, 13},
    };
    GoBoard board; // one board for every record, as a print engine is reused
    for (const auto& c : cases) {
        auto record = Parse(c.sgf);
        board.SetTree(record.get());
        EXPECT_EQ(board.cx, c.columns) << c.sgf;
        EXPECT_EQ(board.cy, c.rows) << c.sgf;
        EXPECT_EQ(board.cells.size(), static_cast<std::size_t>(c.columns * c.rows));
        board.ReplayTo(PlayPath{});
        board.BuildOverlay(record.get(), 0, record->nodes[0].get());
        // BuildOverlay sizes the overlay to the board, one entry per point.
        EXPECT_EQ(board.overlay.size(), board.cells.size());
    }
    GoBoard fresh;
    fresh.SetTree(nullptr);
    EXPECT_EQ(fresh.cx, 19);
    EXPECT_EQ(fresh.cy, 19);
}

TEST_F(Board, CellsAreColumnMajorAndTheOverlayRowMajor)
{
    // On 9 columns and 13 rows both orders send (8, 12) to 116 (8 * 13 + 12 and 8 + 12 * 9), so
    // the label at (0, 1), cell index 1 but overlay index 9, is what tells the two orders apart.
    Position p("(;SZ[9:13];B[im]CR[im]LB[ab:x])"); // (8, 12) and (0, 1)
    p.ReplayToEnd();
    p.board.BuildOverlay(p.record.get(), 1, p.record->nodes[1].get());
    EXPECT_EQ(p.board.cells[8 * 13 + 12] >> 16, static_cast<std::uint32_t>(PROP_B));
    EXPECT_EQ(p.board.overlay[8 + 12 * 9].kind, MARKUP_CIRCLE);
    EXPECT_EQ(p.board.overlay[0 + 1 * 9].kind, MARKUP_LABEL);
    EXPECT_EQ(p.board.overlay[0 + 1 * 9].text, L"x");
}

// On 9 x 13, so that a swapped axis or a cell read with the overlay's order shows.
TEST_F(Board, TypedQueriesOfAPoint)
{
    // A black setup stone at (1, 0); W 1 at (0, 0) is taken by B 2 at (0, 1); W 3 at (8, 12); a
    // white setup stone at (3, 4) after three moves; B 4 at (7, 11) with a circle and a label.
    Position p("(;SZ[9:13]AB[ba];W[aa];B[ab];W[im];AW[de];B[hl]CR[im]LB[ab:x])");
    p.ReplayToEnd();
    GoBoard& board = p.board;
    const int last = static_cast<int>(p.record->nodes.size()) - 1;
    board.BuildOverlay(p.record.get(), last, p.record->nodes.back().get());
    // CountScore fills the score map that ScoreRegionAt reads; the captured corner (0, 0), touched
    // only by black stones, comes out as black territory.
    board.CountScore(0.0);

    const struct {
        int x, y;
        StoneColour stone;
        int moveNumber;
        int markup; // -1: no overlay entry
        std::int32_t region;
    } cases[] = {
        {1, 0, STONE_BLACK, 0, MARKUP_NONE, SCORE_BLACK_STONE},
        {0, 0, STONE_NONE, 0, MARKUP_NONE, SCORE_BLACK_TERRITORY}, // captured
        {0, 1, STONE_BLACK, 2, MARKUP_LABEL, SCORE_BLACK_STONE},
        {8, 12, STONE_WHITE, 3, MARKUP_CIRCLE, SCORE_WHITE_STONE},
        {3, 4, STONE_WHITE, 0, MARKUP_NONE, SCORE_WHITE_STONE},
        {7, 11, STONE_BLACK, 4, MARKUP_NONE, SCORE_BLACK_STONE},
        {4, 4, STONE_NONE, 0, MARKUP_NONE, SCORE_SHARED},
        {12, 8, STONE_NONE, 0, -1, SCORE_EMPTY}, // (8, 12) transposed lies off the board
        {9, 0, STONE_NONE, 0, -1, SCORE_EMPTY},
        {0, 13, STONE_NONE, 0, -1, SCORE_EMPTY},
        {-1, 0, STONE_NONE, 0, -1, SCORE_EMPTY},
        {0, -1, STONE_NONE, 0, -1, SCORE_EMPTY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        EXPECT_EQ(board.StoneAt(c.x, c.y), c.stone);
        EXPECT_EQ(board.MoveNumberAt(c.x, c.y), c.moveNumber);
        const OverlayEntry* entry = board.OverlayAt(c.x, c.y);
        EXPECT_EQ(entry ? entry->kind : -1, c.markup);
        EXPECT_EQ(board.ScoreRegionAt(c.x, c.y), c.region);
    }
    EXPECT_EQ(board.OverlayAt(0, 1)->text, L"x");

    // Move numbers are kept modulo 65536, as the cells hold them.
    board.SetCell(2, 2, PROP_W, 65536 + 7);
    EXPECT_EQ(board.StoneAt(2, 2), STONE_WHITE);
    EXPECT_EQ(board.MoveNumberAt(2, 2), 7);
}

TEST_F(Board, CapturesAndSuicide)
{
    // In the suicide of a group, B[aa] still has the liberty (1, 0); B[ba] fills it, the two black
    // stones then have none and leave in one record of move 2, the new stone first, counted as two
    // black prisoners.
    const struct {
        const char* name;
        const char* sgf;
        std::vector<std::string> removed;
        int lastCaptured;
        int blackPrisoners, whitePrisoners;
    } cases[] = {
        {"suicide of one stone", "(;AW[ba][ab];B[aa])", {"m1 k0: B0,0"}, 1, 1, 0},
        {"suicide of a group", "(;AW[ca][bb][ab];B[aa];B[ba])", {"m2 k0: B1,0 B0,0"}, 2, 2, 0},
        {"a capture is never suicide", "(;AB[ca][bb]AW[ba][ab];B[aa])", {"m1 k0: W1,0"}, 1, 0, 1},
        {"two groups by one move", "(;AB[ab][cb][da]AW[aa][ca];B[ba])", {"m1 k0: W0,0", "m1 k0: W2,0"}, 2, 0, 2},
        {"the group above is taken before the one to the left",
         "(;AB[aa][ca][ac]AW[ba][ab];B[bb])",
         {"m1 k0: W1,0", "m1 k0: W0,1"},
         2,
         0,
         2},
        {"an occupied point is overwritten", "(;B[aa];W[aa])", {}, 0, 0, 0},
        {"added stones never capture", "(;AW[aa];AB[ba][ab])", {}, 0, 0, 0},
        {"AE on an empty point", "(;AB[aa];AE[bb])", {}, 0, 0, 0},
        {"two AE share a record", "(;AB[aa][bb];AE[aa][bb])", {"m0 k1: B0,0 B1,1"}, 0, 0, 0},
        {"passes", "(;B[aa];W[tt];B[])", {"m2 k2: W-1,-1", "m3 k2: B-1,-1"}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Position p(c.sgf);
        p.ReplayToEnd();
        EXPECT_EQ(Removed(p.board), c.removed);
        // lastCaptured stays 0 for an overwritten point, setup stones, AE and passes; only the
        // capture and suicide cases give it a count.
        EXPECT_EQ(p.board.lastCaptured, c.lastCaptured);
        int black = -1, white = -1;
        p.board.CountPrisoners(black, white);
        EXPECT_EQ(black, c.blackPrisoners);
        EXPECT_EQ(white, c.whitePrisoners);
        ScoreResult score;
        // With no dead group marked, the score's lost stones equal the prisoners.
        p.board.CountScore(0.0, &score);
        EXPECT_EQ(score.blackLost, c.blackPrisoners);
        EXPECT_EQ(score.whiteLost, c.whitePrisoners);
    }
}

TEST_F(Board, MovesPassesAndWhoPlays)
{
    // A move beyond the board is a pass that keeps its coordinates: lastMove is (10, 10) and the
    // removal record shows them, while tt on 19 x 19 gives (-1, -1) below.
    Position p("(;SZ[9];B[cc];W[kk])"); // (10, 10) lies beyond a 9 x 9 board
    p.ReplayToEnd();
    EXPECT_EQ(p.board.moveCount, 2);
    EXPECT_EQ(p.board.lastMove, (BoardPoint{10, 10}));
    EXPECT_TRUE(p.board.blackToPlay);
    EXPECT_EQ(Removed(p.board), (std::vector<std::string>{"m2 k2: W10,10"}));
    EXPECT_EQ(p.At(2, 2), "B1");

    Position q("(;B[aa];W[tt])");
    q.ReplayToEnd();
    EXPECT_EQ(q.board.lastMove, (BoardPoint{-1, -1}));
    EXPECT_EQ(q.board.moveCount, 2);

    // Clear reads whiteFirst from the options, so the side to move changes without a replay, and
    // it empties the cells and the removed stones along with the move count.
    Options::Global().whiteFirst = true;
    q.board.Clear();
    EXPECT_FALSE(q.board.blackToPlay);
    EXPECT_EQ(q.board.moveCount, 0);
    EXPECT_TRUE(q.board.removedStones.empty());
    EXPECT_EQ(q.At(0, 0), ".");
}

TEST_F(Board, PlayNextNodeGoesOnThroughFirstChildrenAndStopsAtTheEnd)
{
    Position p("(;C[r](;B[aa];C[x])(;W[bb]))");
    p.board.Clear();
    // Index -1 places the cursor before the root's first node, so the first call applies the root
    // node itself.
    NodePos cursor{p.record.get(), -1};
    std::vector<bool> played;
    bool flag = true;
    while (p.board.PlayNextNode(cursor, &flag))
        played.push_back(flag);
    // The root node and C[x] carry no move, hence false, true, false; W[bb] in the second
    // variation is never reached.
    EXPECT_EQ(played, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(cursor.tree, p.record->children[0].get()); // unchanged at the end
    EXPECT_EQ(cursor.index, 1);
    EXPECT_FALSE(flag);
    EXPECT_EQ(p.At(1, 1), ".");
}

TEST_F(Board, SetupStonesCarryTheMovesPlayedBeforeThem)
{
    // Setup stones take the count of moves already played: AB[cc] and AW[dd] come after two moves,
    // so they hold 2, and the next move is 3.
    Position p("(;B[aa];W[ba];AB[cc]AW[dd];B[ee])");
    p.ReplayToEnd();
    EXPECT_EQ(p.At(2, 2), "B2");
    EXPECT_EQ(p.At(3, 3), "W2");
    EXPECT_EQ(p.At(4, 4), "B3");
}

TEST_F(Board, LenientReplayPaths)
{
    Position p("(;B[aa];W[ba](;B[ca];W[da])(;B[cb]))");
    // Root sequence B[aa] W[ba], child 0 B[ca] W[da], child 1 B[cb]. Node 99 of the root runs on
    // through child 0 to four moves; child 5 is missing, so the whole root sequence is played, two
    // moves; path 1, 0 stops in child 1 after three moves; node -1 of child 0 plays none of its
    // nodes.
    const struct {
        PlayPath path;
        int moves;
        const char* atCa;
        const char* atCb;
    } cases[] = {
        {{{}, 0}, 1, ".", "."},      {{{}, 99}, 4, "B3", "."}, // beyond the sequence: on through first children
        {{{1}, 0}, 3, ".", "B3"},    {{{5}, 0}, 2, ".", "."},  // a missing child stops at the last tree reached
        {{{1, 0}, 0}, 3, ".", "B3"}, {{{0}, -1}, 2, ".", "."},
    };
    for (const auto& c : cases) {
        p.ReplayTo(c.path);
        EXPECT_EQ(p.board.moveCount, c.moves) << testing::PrintToString(c.path.childIndices) << c.path.nodeIndex;
        EXPECT_EQ(p.At(2, 0), c.atCa);
        EXPECT_EQ(p.At(2, 1), c.atCb);
    }
}

TEST_F(Board, MoveRenumbering)
{
    Position p("(;B[aa];W[ba](;B[ca];W[da])(;B[cb];W[db]))");
    Options::Global().viewOptions.autoSetMNinBranch = true;
    // With autoSetMNinBranch on, the second variation restarts at 1: its moves 3 and 4 show as 1
    // and 2, and move 2 before the fork shows no number.
    p.ReplayTo({{1}, 1});
    EXPECT_EQ(p.board.DisplayMoveNumber(2), -1);
    EXPECT_EQ(p.board.DisplayMoveNumber(3), 1);
    EXPECT_EQ(p.board.DisplayMoveNumber(4), 2);
    p.ReplayTo({{0}, 1}); // the first variation runs on
    EXPECT_EQ(p.board.DisplayMoveNumber(4), 4);
    Options::Global().branchMode = true;
    p.ReplayTo({{1}, 1});
    EXPECT_EQ(p.board.DisplayMoveNumber(4), 4);

    // MN[10] gives moves 1 and 2 the numbers 10 and 11 whether it sits on the first move's node or
    // on the second's.
    Position after("(;B[aa]MN[10];W[ba])");
    after.ReplayToEnd();
    EXPECT_EQ(after.board.DisplayMoveNumber(1), 10);
    EXPECT_EQ(after.board.DisplayMoveNumber(2), 11);
    Position before("(;B[aa];MN[10]W[ba])");
    before.ReplayToEnd();
    EXPECT_EQ(before.board.DisplayMoveNumber(1), 10);
    EXPECT_EQ(before.board.DisplayMoveNumber(2), 11);
    Position none("(;B[aa];W[ba])");
    none.ReplayToEnd();
    EXPECT_EQ(none.board.DisplayMoveNumber(2), 2);
}

TEST_F(Board, OverlayHintsAndMarkers)
{
    // The root has five children: W[ba] gives hint 0 at (1, 0), the hints of W[ca] and W[da] lose
    // to the circle and the label, AB[ea] has no move, and W[aa] lands on the black stone.
    Position p("(;B[aa]CR[ca]LB[da:X]TB[ia]SQ[ja](;W[ba])(;W[ca])(;W[da])(;AB[ea])(;W[aa]))");
    p.ReplayTo({{}, 0});
    GoBoard& board = p.board;
    board.BuildOverlay(p.record.get(), 0, p.record->nodes[0].get());
    auto at = [&](int x, int y) -> const OverlayEntry& {
        return board.overlay[static_cast<std::size_t>(x + y * board.cx)];
    };
    EXPECT_EQ(at(1, 0).kind, MARKUP_NEXT_MOVE);
    EXPECT_EQ(at(1, 0).data, 0);
    EXPECT_EQ(at(2, 0).kind, MARKUP_CIRCLE); // a marker replaces the hint
    EXPECT_EQ(at(3, 0).kind, MARKUP_LABEL);
    EXPECT_EQ(at(3, 0).text, L"X");
    EXPECT_EQ(at(4, 0).kind, MARKUP_NONE); // a child without a move gives no hint
    EXPECT_EQ(at(0, 0).kind, MARKUP_NONE); // a hint on a stone is not shown
    EXPECT_EQ(at(8, 0).kind, MARKUP_BLACK_TERRITORY);
    EXPECT_EQ(at(9, 0).kind, MARKUP_SQUARE);

    // The label's text belongs to the overlay: the node may change before the next repaint.
    p.record->nodes[0]->RemoveProperty(PROP_LB);
    EXPECT_EQ(at(3, 0).text, L"X");

    Position single("(;B[aa](;W[ba]))");
    single.ReplayTo({{}, 0});
    single.board.BuildOverlay(single.record.get(), 0, single.record->nodes[0].get());
    for (const OverlayEntry& entry : single.board.overlay)
        EXPECT_EQ(entry.kind, MARKUP_NONE);

    Position fork("(;B[aa](;W[ba])(;W[ca])(;W[da]))");
    fork.ReplayTo({{}, 0});
    fork.board.BuildOverlay(fork.record.get(), 0, fork.record->nodes[0].get());
    for (int i = 0; i < 3; ++i) {
        const OverlayEntry& entry = fork.board.overlay[static_cast<std::size_t>(1 + i)];
        EXPECT_EQ(entry.kind, MARKUP_NEXT_MOVE);
        EXPECT_EQ(entry.data, i);
    }
    fork.board.BuildOverlay(nullptr, 0, nullptr);
    for (const OverlayEntry& entry : fork.board.overlay)
        EXPECT_EQ(entry.kind, MARKUP_NONE);
}

// 9 x 9: a black wall on column 4, a white wall on column 5, white stones at (1, 1) and (2, 3).
constexpr std::string_view kWalls =
    "(;SZ[9]AB[ea][eb][ec][ed][ee][ef][eg][eh][ei]AW[fa][fb][fc][fd][fe][ff][fg][fh][fi][bb][cd])";

TEST_F(Board, DeadGroupsAndScore)
{
    // Columns 0 to 3 hold 34 empty points touched by both colours, so they are shared; columns 6
    // to 8 give white 27; whiteStones counts the wall's 9 plus the 2 inner stones.
    Position p(kWalls);
    p.ReplayToEnd();
    GoBoard& board = p.board;
    ScoreResult score;
    board.CountScore(6.5, &score);
    EXPECT_EQ(score.blackTerritory, 0);
    EXPECT_EQ(score.whiteTerritory, 27);
    EXPECT_EQ(score.shared, 34);
    EXPECT_EQ(score.whiteStones, 11);
    EXPECT_FLOAT_EQ(score.komi, 6.5f);

    board.ToggleDeadGroup(1, 1); // both stones of the enclosed area, though not connected
    ASSERT_EQ(board.deadGroups.size(), 1u);
    EXPECT_EQ(board.deadGroups[0]->points.size(), 2u);
    EXPECT_TRUE(board.deadGroups[0]->Contains(2, 3));
    // The two dead stones become prisoners and their points territory: black gets 34 + 2 = 36,
    // white keeps 27, and whiteStones drops to 9.
    board.CountScore(6.5, &score);
    EXPECT_EQ(score.blackTerritory, 36);
    EXPECT_EQ(score.whiteTerritory, 27);
    EXPECT_EQ(score.shared, 0);
    EXPECT_EQ(score.blackStones, 9);
    EXPECT_EQ(score.whiteStones, 9);
    EXPECT_EQ(score.whiteLost, 2);
    // Score map indices are x + y * 9: 10 is (1, 1), 16 is (7, 1) and 4 is (4, 0), a stone of the
    // black wall.
    EXPECT_EQ(board.scoreMap[1 + 1 * 9], SCORE_BLACK_TERRITORY);
    EXPECT_EQ(board.scoreMap[7 + 1 * 9], SCORE_WHITE_TERRITORY);
    EXPECT_EQ(board.scoreMap[4], SCORE_BLACK_STONE);

    board.ToggleDeadGroup(2, 3); // alive again
    EXPECT_TRUE(board.deadGroups.empty());
    board.ToggleDeadGroup(0, 0); // empty: nothing
    EXPECT_TRUE(board.deadGroups.empty());

    board.ToggleDeadGroup(4, 4); // the black wall reaches every empty point but the white area
    ASSERT_EQ(board.deadGroups.size(), 1u);
    EXPECT_EQ(board.deadGroups[0]->points.size(), 9u);
}

TEST_F(Board, AnEmptyBoardIsAllShared)
{
    Position p("(;GN[empty])");
    p.ReplayToEnd();
    ScoreResult score;
    p.board.CountScore(0.5, &score);
    // 19 x 19 gives 361 points, all empty and so all shared.
    EXPECT_EQ(score.shared, 361);
    EXPECT_EQ(score.blackTerritory + score.whiteTerritory + score.blackStones + score.whiteStones, 0);
    EXPECT_EQ(p.board.score.shared, 361);
}

// Moves 1..40, alternating, on rows of their own far from the corner, except: move 9 B (1,0), move 10 W (0,0), move 11
// B (0,1) capturing it, and move 30 B on (0,0) again.
std::string CaptureAndReplay()
{
    std::string sgf = "(;";
    for (int n = 1; n <= 40; ++n) {
        // Moves 1 to 18 take row 10, 19 to 37 row 12 and 38 to 40 row 14, each at column n % 19;
        // neighbours on one row still have liberties above and below.
        int x = n % 19, y = 10 + 2 * (n / 19); // rows apart: no filler is ever captured
        const char* colour = n % 2 ? "B" : "W";
        if (n == 9)
            x = 1, y = 0;
        if (n == 10)
            x = 0, y = 0;
        if (n == 11)
            x = 0, y = 1;
        // By parity move 30 would be white; it is forced to black so that a black stone takes the
        // corner where W10 was captured.
        if (n == 30)
            x = 0, y = 0, colour = "B";
        sgf += ";" + std::string(colour) + "[" + char('a' + x) + char('a' + y) + "]";
    }
    return sgf + ")";
}

TEST_F(Board, FigureShowsTheFirstStoneOfAPoint)
{
    Position p(CaptureAndReplay());
    p.ReplayToEnd();
    EXPECT_EQ(p.At(0, 0), "B30");
    std::vector<FigureStone> stones;
    p.board.CollectRemovedStones(stones, 1, 40);
    ASSERT_EQ(stones.size(), 1u) << testing::PrintToString(Removed(p.board));
    EXPECT_EQ(stones[0].move, 10);
    EXPECT_FALSE(stones[0].isBlack);
    // W10 came before B30, so it goes back on the board and B30 takes its place in the list, to be
    // printed under the figure.
    p.board.RestoreRemovedStones(stones);
    EXPECT_EQ(p.At(0, 0), "W10");
    ASSERT_EQ(stones.size(), 1u); // listed under the board
    EXPECT_EQ(stones[0].move, 30);
    EXPECT_TRUE(stones[0].isBlack);
    EXPECT_EQ(stones[0].x, 0);

    // No removal falls in 11..40, and the entry left by the last restore is gone too, so the call
    // replaces the list's content rather than adding to it.
    p.board.CollectRemovedStones(stones, 11, 40);
    EXPECT_TRUE(stones.empty());
}

TEST_F(Board, RestoreKeepsTheListInMoveOrder)
{
    Position p("(;SZ[9])");
    p.ReplayToEnd();
    GoBoard& board = p.board;
    board.SetCell(0, 0, PROP_W, 20);
    board.SetCell(1, 0, PROP_B, 3);
    std::vector<FigureStone> stones = {
        {2, -1, -1, true}, // a pass stays
        {4, 0, 0, true},   // earlier than the stone there: swapped, 20 goes back into the list
        {7, 1, 0, false},  // later than the stone there: stays
        {9, 2, 0, true},   // empty point: placed
        {25, 3, 3, false}, // empty point: placed
    };
    board.RestoreRemovedStones(stones);
    EXPECT_EQ(p.At(0, 0), "B4");
    EXPECT_EQ(p.At(1, 0), "B3");
    EXPECT_EQ(p.At(2, 0), "B9");
    EXPECT_EQ(p.At(3, 3), "W25");
    std::vector<int> moves;
    for (const FigureStone& s : stones)
        moves.push_back(s.move);
    // The stone of move 20 pushed off (0, 0) joins the list after 7, so the list stays in move
    // order.
    EXPECT_EQ(moves, (std::vector<int>{2, 7, 20}));
}

TEST_F(Board, CaptureTestsOnTrialStones)
{
    // The engine's trial: a stone written into a cell, then CaptureAround, then the own group.
    Position p("(;AB[ba][ab])");
    p.ReplayToEnd();
    GoBoard& board = p.board;
    // A white stone written between the black stones at (1, 0) and (0, 1): it captures nothing,
    // and its own one-stone group has no liberty.
    board.SetCell(0, 0, PROP_W, 1);
    EXPECT_EQ(board.CaptureAround(0, 0), 0);
    EXPECT_EQ(board.RemoveGroupIfDead(0, 0), 1); // white has no liberty there
    EXPECT_EQ(p.At(0, 0), ".");
    EXPECT_EQ(board.RemoveGroupIfDead(5, 5), 0);
    EXPECT_EQ(board.RemoveGroupIfDead(-1, 0), 0);
    EXPECT_EQ(board.CaptureAround(30, 30), 0);
}

TEST_F(Board, ReplaysAHundredThousandNestedVariations)
{
    constexpr int kDepth = 100000;
    auto record = tree_test::DeepRecord(kDepth);
    GameTree* deepest = record.get();
    while (!deepest->children.empty())
        deepest = deepest->children[0].get();
    GoBoard board;
    board.SetTree(record.get());
    PlayPath path;
    deepest->GetPath(0, path);
    ASSERT_TRUE(board.ReplayTo(path));
    // 100001 moves; the cell keeps the number modulo 65536, so the last stone holds 34465.
    EXPECT_EQ(board.moveCount, kDepth + 1);
    const BoardPoint last = board.lastMove;
    EXPECT_EQ(board.GetCell(last.x, last.y) & 0xFFFF, static_cast<std::uint32_t>((kDepth + 1) % 65536));
    board.BuildOverlay(deepest, 0, deepest->nodes[0].get());
    // A node index past the root's sequence goes on through the first children down to the same
    // deepest node.
    board.ReplayTo(PlayPath{{}, kDepth * 2}); // past the root's sequence: on through first children
    EXPECT_EQ(board.moveCount, kDepth + 1);
}

} // namespace
