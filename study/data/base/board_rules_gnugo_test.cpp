// GNU Go as the rules oracle: random games are played both through GTP and through
// PlayMoveOnBoard, and the stones and capture counts must agree after every move.
#include "study/data/base/board_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/gtp_test_engine.h"

namespace {

constexpr const char* kGnuGo = "/usr/games/gnugo";

std::string Vertex(const CBoard& board, int pos)
{
    int x = 0;
    int y = 0;
    board.PosToXY(pos, x, y);
    const char column = static_cast<char>('A' + x + (x >= 8 ? 1 : 0));
    return column + std::to_string(board.height - y);
}

using test_support::WordSet;

std::set<std::string> OurStones(const CBoard& board, int colour)
{
    std::vector<int> points;
    board.GetPoints(colour, points);
    std::set<std::string> vertices;
    for (int pos : points)
        vertices.insert(Vertex(board, pos));
    return vertices;
}

// Plays `moves` random moves that both sides accept, starting a new game when the side to move
// has no such move or a game grows long, and compares the positions after every move. Commands are
// sent in batches: the checks of one move travel with the legality questions for the next.
void PlayRandomGames(int size, int moves, std::uint32_t seed)
{
    test_support::GtpTestEngine engine;
    ASSERT_TRUE(engine.Start(kGnuGo, {"--quiet"}));
    ASSERT_EQ(engine.AskText("boardsize " + std::to_string(size)), "");
    std::mt19937 random(seed);
    const int longestGame = 2 * size * size;
    constexpr std::size_t kAskedAtOnce = 3;

    CBoard board(size, size);
    int captures[3] = {0, 0, 0};
    int colour = 1;
    int gameLength = 0;
    int games = 1;
    int capturedInAll = 0;
    std::string checks; // the commands checking the last move, not yet sent
    std::string where;
    std::vector<int> candidates(static_cast<std::size_t>(size * size));

    for (int played = 0; played < moves;) {
        const char* colourText = colour == 1 ? "black" : "white";
        // Our legal moves in random order, found as GNU Go is asked about them, a few at a time.
        std::size_t next = 0;
        std::vector<int> ours;
        if (gameLength < longestGame) {
            for (std::size_t i = 0; i < candidates.size(); ++i)
                candidates[i] = static_cast<int>(i);
            std::shuffle(candidates.begin(), candidates.end(), random);
        } else {
            next = candidates.size();
        }
        auto findOurs = [&](std::size_t wanted) {
            for (; ours.size() < wanted && next < candidates.size(); ++next) {
                CBoard trial = board;
                std::vector<int> ignored;
                if (PlayMoveOnBoard(trial, CMove(colour, candidates[next]), ignored))
                    ours.push_back(candidates[next]);
            }
        };
        int chosen = -1;
        for (std::size_t first = 0;; first += kAskedAtOnce) {
            if (chosen >= 0)
                break;
            findOurs(first + kAskedAtOnce);
            if (first >= ours.size() && checks.empty())
                break;
            std::string batch = checks;
            const std::size_t last = std::min(ours.size(), first + kAskedAtOnce);
            for (std::size_t i = first; i < last; ++i)
                batch += std::string("is_legal ") + colourText + " " + Vertex(board, ours[i]) + "\n";
            ASSERT_TRUE(engine.Send(batch));
            if (!checks.empty()) {
                checks.clear();
                ASSERT_EQ(engine.NextText(), "") << where;
                ASSERT_EQ(WordSet(engine.NextText()), OurStones(board, 1)) << where;
                ASSERT_EQ(WordSet(engine.NextText()), OurStones(board, 2)) << where;
                ASSERT_EQ(engine.NextText(), std::to_string(captures[1])) << where;
                ASSERT_EQ(engine.NextText(), std::to_string(captures[2])) << where;
            }
            for (std::size_t i = first; i < last; ++i) {
                const std::string legal = engine.NextText();
                ASSERT_TRUE(legal == "0" || legal == "1") << legal;
                if (legal == "1" && chosen < 0)
                    chosen = ours[i];
            }
        }
        if (chosen < 0) {
            ASSERT_EQ(engine.AskText("clear_board"), "");
            board.Clear();
            captures[1] = captures[2] = 0;
            colour = 1;
            gameLength = 0;
            ++games;
            continue;
        }

        std::vector<int> captured;
        ASSERT_TRUE(PlayMoveOnBoard(board, CMove(colour, chosen), captured));
        captures[colour] += static_cast<int>(captured.size());
        capturedInAll += static_cast<int>(captured.size());
        checks = std::string("play ") + colourText + " " + Vertex(board, chosen) +
                 "\nlist_stones black\nlist_stones white\ncaptures black\ncaptures white\n";
        where = "move " + std::to_string(played) + " of game " + std::to_string(games) + ": " + colourText + " " +
                Vertex(board, chosen);
        colour = 3 - colour;
        ++gameLength;
        ++played;
    }
    if (!checks.empty()) {
        ASSERT_TRUE(engine.Send(checks));
        ASSERT_EQ(engine.NextText(), "") << where;
        ASSERT_EQ(WordSet(engine.NextText()), OurStones(board, 1)) << where;
        ASSERT_EQ(WordSet(engine.NextText()), OurStones(board, 2)) << where;
        ASSERT_EQ(engine.NextText(), std::to_string(captures[1])) << where;
        ASSERT_EQ(engine.NextText(), std::to_string(captures[2])) << where;
    }
    EXPECT_GT(games, 2); // several games, so the long endings with mass captures are covered
    EXPECT_GT(capturedInAll, moves / 10);
}

class GnuGoRulesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (access(kGnuGo, X_OK) != 0)
            GTEST_SKIP() << "GNU Go is not installed at " << kGnuGo << " (Debian package gnugo)";
    }
};

TEST_F(GnuGoRulesTest, RandomGamesOnNineByNine)
{
    PlayRandomGames(9, 2000, 20261217);
}

TEST_F(GnuGoRulesTest, RandomGamesOnNineteenByNineteen)
{
    PlayRandomGames(19, 2000, 4711);
}

} // namespace
