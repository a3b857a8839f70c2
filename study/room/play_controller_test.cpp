/*
 * Tests CPlayController with stub players and an observer that count or record every call made to
 * them. Game starts the controller with two stubs, adds the observer, then calls NewGame, so the
 * observer sees the new game and any handicap position. The cases cover handicap layouts per board
 * size, refusing bad moves, capture counting, an immediate ko retake, a pass ending the game, and
 * Start with an incomplete pair.
 */
#include "study/room/play_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Remembers what the controller told it.
class StubPlayer : public CGamePlayer {
public:
    void NewGame(const RuleSettings&) override { ++newGames; }
    void Stop() override { ++stops; }
    void PlayMove(const CMove& move) override { moves.push_back(move); }
    void SetPosition(const CBoard& board, int side) override
    {
        position = board;
        positionSide = side;
    }
    // The base SetColour is called so that GetColour reports the colour; the override only adds
    // the count.
    void SetColour(int c) override
    {
        CGamePlayer::SetColour(c);
        ++colourSets;
    }
    void RequestMove() override { ++requests; }

    int newGames = 0;
    int stops = 0;
    int colourSets = 0;
    int requests = 0;
    int positionSide = 0;
    // positionSide stays 0 until SetPosition is called.
    CBoard position{1, 1};
    std::vector<CMove> moves;
};

class StubObserver : public CGameObserver {
public:
    // Only the board size of each new game is kept.
    void NewGame(const RuleSettings& rules) override { newGames.push_back(rules.boardSize); }
    void Stop() override { ++stops; }
    void PlayMove(const CMove& move) override { moves.push_back(move); }
    void SetPosition(const CBoard&, int side) override { sides.push_back(side); }

    std::vector<int> newGames;
    int stops = 0;
    std::vector<CMove> moves;
    std::vector<int> sides;
};

struct Game {
    explicit Game(int size, int handicap = 0)
    {
        setup.blackName = "Black";
        setup.whiteName = "White";
        setup.rules.boardSize = size;
        setup.rules.handicap = handicap;
        black.SetController(&controller);
        white.SetController(&controller);
        observer.SetController(&controller);
        // The setup is passed by reference, so Start's handicap filtering is visible in
        // game.setup.
        started = controller.Start(setup, &black, &white);
        controller.AddObserver(&observer);
        controller.NewGame();
    }

    int Play(int colour, int x, int y)
    {
        const int size = controller.GetBoardSize();
        // Points are converted for the controller's own size, so a setup size of 0 plays on 19 x
        // 19.
        return controller.OnMove(CMove(colour, CBoardSize(size, size).XYToPos(x, y)));
    }
    int NextSide()
    {
        CGameNode last;
        // -1 means the record has no current node.
        return controller.GetLastNode(last) ? last.NextSide : -1;
    }
    // The black stones of the last node as (x, y) pairs, sorted to match the expected lists.
    std::vector<std::pair<int, int>> BlackStones()
    {
        CGameNode last;
        EXPECT_TRUE(controller.GetLastNode(last));
        std::vector<int> points;
        last.Position.GetPoints(1, points);
        std::vector<std::pair<int, int>> xy;
        last.Position.PosListToXY(points, xy);
        std::sort(xy.begin(), xy.end());
        return xy;
    }

    GameSetup setup;
    StubPlayer black;
    StubPlayer white;
    StubObserver observer;
    CPlayController controller;
    int started = 0;
};

TEST(PlayController, HandicapStonesFollowTheBoardSizeAndCount)
{
    using Points = std::vector<std::pair<int, int>>;
    struct Case {
        int size;
        int handicap;
        Points stones; // (x, y), sorted
    };
    // Expected layouts follow a, b and c from PlaceHandicapStones: on 11, a=2, b=8, c=5. A
    // handicap of 1 or 10 is cleared by Start, and sizes 10 and 21 are not handicap boards, so
    // those cases get no stones.
    const Case cases[] = {
        {13, 3, {{3, 3}, {6, 6}, {9, 9}}},
        {9, 4, {{2, 2}, {2, 6}, {6, 2}, {6, 6}}},
        {19, 2, {{3, 3}, {15, 15}}},
        {19, 5, {{3, 3}, {3, 15}, {9, 9}, {15, 3}, {15, 15}}},
        {19, 6, {{3, 3}, {3, 15}, {9, 3}, {9, 15}, {15, 3}, {15, 15}}},
        {19, 8, {{3, 3}, {3, 9}, {3, 15}, {9, 3}, {9, 15}, {15, 3}, {15, 9}, {15, 15}}},
        {11, 9, {{2, 2}, {2, 5}, {2, 8}, {5, 2}, {5, 5}, {5, 8}, {8, 2}, {8, 5}, {8, 8}}},
        {19, 1, {}},
        {19, 10, {}},
        {10, 3, {}},
        {21, 3, {}},
        {0, 0, {}}, // a size of 0 plays on 19 x 19
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " with " + std::to_string(c.handicap));
        Game game(c.size, c.handicap);
        ASSERT_EQ(game.started, 1);
        EXPECT_EQ(game.BlackStones(), c.stones);
        const bool placed = !c.stones.empty();
        // With stones on the board White is asked to move once and Black never; Black received the
        // position with side 2 to move.
        EXPECT_EQ(game.NextSide(), placed ? 2 : 1);
        EXPECT_EQ(game.white.requests, placed ? 1 : 0);
        EXPECT_EQ(game.black.requests, placed ? 0 : 1);
        EXPECT_EQ(game.black.positionSide, placed ? 2 : 0);
        EXPECT_EQ(game.observer.sides, placed ? std::vector<int>{2} : std::vector<int>{});
        const CGameRecord record = game.controller.GetRecord();
        EXPECT_EQ(record.Info.Handicap, placed ? c.handicap : 0);
        // A size of 0 is recorded as 19.
        EXPECT_EQ(record.Info.BoardWidth, c.size <= 0 ? 19 : c.size);
        EXPECT_EQ(record.Info.Black, "Black");
        EXPECT_EQ(record.Info.BlackType, 2);
        EXPECT_EQ(record.Info.WhiteType, 1);
        // Handicaps outside 2..9 are cleared in the caller's setup as well.
        EXPECT_EQ(game.setup.rules.handicap, c.handicap >= 2 && c.handicap <= 9 ? c.handicap : 0);
        EXPECT_EQ(game.black.GetColour(), 1);
        EXPECT_EQ(game.white.GetColour(), 2);
    }
}

TEST(PlayController, MovesAreRefereed)
{
    Game game(9);
    // After Black's first move White is to move and has been asked once.
    EXPECT_EQ(game.Play(1, 2, 2), 1);
    EXPECT_EQ(game.NextSide(), 2);
    EXPECT_EQ(game.white.requests, 1);
    EXPECT_EQ(game.black.moves.size(), 1u); // the mover hears its own move
    EXPECT_EQ(game.white.moves.size(), 1u);
    EXPECT_EQ(game.observer.moves.size(), 1u);

    struct Refusal {
        const char* what;
        int colour;
        int x;
        int y;
    };
    const Refusal refusals[] = {
        {"occupied", 2, 2, 2},  {"wrong colour", 1, 4, 4},  {"wrong colour pass", 1, -1, -1},
        {"no colour", 0, 4, 4}, {"off the board", 2, 9, 0},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.what);
        // A negative x is a pass (-1); x = 9 lies off the board and is sent as 81, the number of
        // points on a 9x9 board.
        const int pos = r.x < 0 ? -1 : (r.x < 9 ? CBoardSize(9, 9).XYToPos(r.x, r.y) : 81);
        EXPECT_EQ(game.controller.OnMove(CMove(r.colour, pos)), 0);
        // Refusals leave the side to move and the request count unchanged.
        EXPECT_EQ(game.NextSide(), 2);     // the same side stays to move
        EXPECT_EQ(game.white.requests, 1); // and is not asked again
        EXPECT_EQ(game.controller.GetState(), PlayPlaying);
    }

    // White surrounds and takes the black stone: the capture is counted.
    EXPECT_EQ(game.Play(2, 3, 2), 1);
    EXPECT_EQ(game.Play(1, 6, 6), 1);
    EXPECT_EQ(game.Play(2, 2, 1), 1);
    EXPECT_EQ(game.Play(1, 7, 7), 1);
    EXPECT_EQ(game.Play(2, 1, 2), 1);
    EXPECT_EQ(game.Play(1, 8, 8), 1);
    EXPECT_EQ(game.Play(2, 2, 3), 1);
    CGameNode last;
    ASSERT_TRUE(game.controller.GetLastNode(last));
    // One black stone was captured by White, so BlackLost is 1.
    EXPECT_EQ(last.BlackLost, 1);
    EXPECT_EQ(last.WhiteLost, 0);
    EXPECT_EQ(last.Captured, std::vector<int>{CBoardSize(9, 9).XYToPos(2, 2)});
    EXPECT_EQ(last.Position.GetPoint(CBoardSize(9, 9).XYToPos(2, 2)), 0);
    // Black may not play into the eye: it would be suicide.
    EXPECT_EQ(game.Play(1, 2, 2), 0);
    // 9 nodes: the root plus 8 accepted moves; the refused moves added none.
    EXPECT_EQ(game.controller.GetRecord().Nodes.Count(), 9);
}

TEST(PlayController, AnImmediateKoRetakeIsRefused)
{
    // The opening moves build the shape below, with Black's (7,7) spent elsewhere, so the White
    // stone at (1,1) can be captured.
    Game game(9);
    // A ko: the white stone at (1,1) is taken by Black at (2,1).
    //   . B W .      row 0
    //   B W . W      row 1
    //   . B W .      row 2
    const std::vector<std::pair<int, std::pair<int, int>>> moves = {
        {1, {1, 0}}, {2, {2, 0}}, {1, {0, 1}}, {2, {3, 1}}, {1, {1, 2}}, {2, {2, 2}}, {1, {7, 7}}, {2, {1, 1}},
    };
    for (const auto& [colour, xy] : moves)
        ASSERT_EQ(game.Play(colour, xy.first, xy.second), 1);
    // Black captures the white stone at (1,1) by playing (2,1).
    ASSERT_EQ(game.Play(1, 2, 1), 1);
    // The retake would recreate the position after White's (1,1), two nodes back.
    EXPECT_EQ(game.Play(2, 1, 1), 0); // the retake
    EXPECT_EQ(game.NextSide(), 2);
    // After an exchange elsewhere the position two nodes back differs, so the same retake is
    // accepted.
    EXPECT_EQ(game.Play(2, 8, 8), 1); // a ko threat elsewhere
    EXPECT_EQ(game.Play(1, 8, 0), 1);
    EXPECT_EQ(game.Play(2, 1, 1), 1); // now the retake is legal
}

TEST(PlayController, OnePassEndsTheGameAndStopsEveryone)
{
    Game game(9);
    ASSERT_EQ(game.Play(1, 4, 4), 1);
    // A single pass by White ends the game and counts as accepted.
    EXPECT_EQ(game.controller.OnMove(CMove(2, -1)), 1);
    EXPECT_EQ(game.controller.GetState(), PlayEnded);
    EXPECT_EQ(game.controller.IsPlaying(), 0);
    EXPECT_EQ(game.observer.stops, 1);
    EXPECT_GE(game.black.stops, 1);
    EXPECT_GE(game.white.stops, 1);
    // Once ended, both moves and passes are refused.
    EXPECT_EQ(game.Play(1, 5, 5), 0);
    EXPECT_EQ(game.controller.OnMove(CMove(1, -1)), 0);
    // Ending twice tells nobody twice.
    game.controller.EndGame();
    EXPECT_EQ(game.observer.stops, 1);
    // The record stays until the next game.
    EXPECT_EQ(game.controller.GetRecord().Nodes.Count(), 2);
    game.controller.Reset();
    EXPECT_EQ(game.controller.GetState(), PlayIdle);
    EXPECT_EQ(game.controller.GetRecord().Nodes.Count(), 0);
    // Reset empties the record, so there is no current node and no mover.
    EXPECT_EQ(game.controller.GetMover(), nullptr);
}

TEST(PlayController, StartNeedsTwoPlayersAndStopsTheOldOnes)
{
    Game game(9);
    const int stopsBefore = game.black.stops;
    GameSetup other = game.setup;
    // With White missing, the old players are still stopped, 0 is returned, and the game being
    // played is kept.
    EXPECT_EQ(game.controller.Start(other, &game.black, nullptr), 0);
    EXPECT_EQ(game.black.stops, stopsBefore + 1);
    EXPECT_EQ(game.controller.GetState(), PlayPlaying); // otherwise kept
    // The observer was already added by Game, so adding it again is refused.
    EXPECT_EQ(game.controller.AddObserver(&game.observer), 0);
    EXPECT_EQ(game.controller.AddObserver(nullptr), 0);

    StubPlayer b2;
    StubPlayer w2;
    ASSERT_EQ(game.controller.Start(other, &b2, &w2), 1);
    // A complete Start empties the record; the root and the mover only appear after NewGame.
    EXPECT_EQ(game.controller.GetRecord().Nodes.Count(), 0);
    game.controller.NewGame();
    EXPECT_EQ(game.controller.GetMover(), &b2);
    EXPECT_EQ(b2.requests, 1);
    // The old Black keeps the single request it got from the first NewGame.
    EXPECT_EQ(game.black.requests, 1); // the old player is not asked again
}

} // namespace
