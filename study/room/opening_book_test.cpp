#include "study/room/opening_book.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "study/data/base/test_folder.h"
#include "study/data/positions/position_library_builder.h"
#include "study/data/positions/position_stat_store.h"
#include "study/data/positions/position_store.h"
#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"
#include "study/data/record/symmetry.h"

namespace {

int Point(const char* letters)
{
    return (letters[0] - 'a') + (letters[1] - 'a') * 19;
}

// A book made the way staging makes GFP.dat and GFPStat.dat: 30 games open at pd and answer at qf,
// 10 open at the centre.
class LibraryBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CPositionLibraryBuilder builder;
        int id = 1;
        for (const auto& [moves, count] : {std::pair{";B[pd];W[qf]", 30}, std::pair{";B[jj];W[dd]", 10}}) {
            CGameRecord record;
            ASSERT_TRUE(LoadSgfGameRecord(folder.Put("game.sgf", std::string("(;GM[1]SZ[19]") + moves + ")"), record));
            for (int i = 0; i < count; ++i)
                ASSERT_EQ(builder.AddGame(id++, record), 1);
        }
        ASSERT_EQ(builder.WriteLibraries(folder.Path()), 1);
        ASSERT_EQ(positions.Open(folder / "GFP.dat", 0), 1);
        ASSERT_EQ(statistics.Open(folder / "GFPStat.dat", 0), 1);
    }

    TestFolder folder;
    CPositionStore positions;
    CPositionStatStore statistics;
};

} // namespace

TEST_F(LibraryBookTest, ContinuationsArePickedInProportionToTheirGames)
{
    CLibraryOpeningBook book(positions, statistics);
    std::mt19937 random(2024);
    int pd = 0, jj = 0;
    for (int i = 0; i < 4000; ++i) {
        const int move = PickBookMove(book, CBoard(19, 19), 1, random);
        pd += move == Point("pd");
        jj += move == Point("jj");
    }
    EXPECT_EQ(pd + jj, 4000);
    EXPECT_NEAR(pd, 3000, 150);
}

TEST_F(LibraryBookTest, AMoveFoundUnderASymmetryComesBackInTheQuerysOrientation)
{
    CLibraryOpeningBook book(positions, statistics);
    std::mt19937 random(7);
    // The stone at pd seen in every orientation: the answer at qf turns with it. A lone stone on a
    // diagonal has two orientations that put it there, so either image of qf is right.
    for (int type = -1; type < 7; ++type) {
        CSymmetry symmetry(19, 19);
        symmetry.SetType(type);
        const int stone = symmetry.TransformPos(Point("pd"));
        std::set<int> answers;
        for (int other = -1; other < 7; ++other) {
            CSymmetry candidate(19, 19);
            candidate.SetType(other);
            if (candidate.TransformPos(Point("pd")) == stone)
                answers.insert(candidate.TransformPos(Point("qf")));
        }
        ASSERT_EQ(answers.size(), 2u);
        CBoard board(19, 19);
        board.SetPoint(stone, 1);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(answers.count(PickBookMove(book, board, 2, random)), 1u) << "type " << type;
    }
}

TEST_F(LibraryBookTest, PositionsTheBookDoesNotKnowGiveNoMove)
{
    CLibraryOpeningBook book(positions, statistics);
    std::mt19937 random(1);
    CBoard afterPd(19, 19);
    afterPd.SetPoint(Point("pd"), 1);
    int transform = 0;
    std::vector<BookContinuation> moves;
    EXPECT_FALSE(book.FindContinuations(afterPd, 1, transform, moves)) << "black is not to move here";
    EXPECT_EQ(PickBookMove(book, afterPd, 1, random), -1);
    // Nothing was played after the games' last moves, so the position after them has no entry.
    CBoard third(19, 19);
    third.SetPoint(Point("pd"), 1);
    third.SetPoint(Point("qf"), 2);
    EXPECT_EQ(PickBookMove(book, third, 1, random), -1);
    EXPECT_EQ(PickBookMove(book, CBoard(13, 13), 1, random), -1);

    ASSERT_TRUE(book.FindContinuations(afterPd, 2, transform, moves));
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].games, 30);

    statistics.Close();
    EXPECT_EQ(PickBookMove(book, afterPd, 2, random), -1);
    positions.Close();
    EXPECT_EQ(PickBookMove(book, CBoard(19, 19), 1, random), -1);
}
