// Moves against the engine, judged by GNU Go itself: a move the editor lets the user play in a
// game against GNU Go must be one GNU Go accepts, or the two fall out of step.
#include "viewer/model/go_editor.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/gtp_test_engine.h"
#include "viewer/model/go_editor_test_support.h"

namespace {

// GTP vertex of a board point: the letter I is skipped and rows count from the bottom.
std::string Vertex(const GoEditor& editor, int x, int y)
{
    // GTP columns skip the letter I, so x=8 maps to J.
    static const std::string columns = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
    // Rows are counted from the bottom: on 9 lines, x=2 and y=2 give C7.
    return columns[static_cast<std::size_t>(x)] + std::to_string(editor.cy - y);
}

struct GnuGoJudge : editor_test::EditorFixture {};

TEST_F(GnuGoJudge, MovesAgainstTheEngineAreTheOnesGnuGoFindsLegal)
{
    const std::string gnugo = test_support::GnuGoPath();
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go is not installed; scripts/deps installs it";
    test_support::GtpTestEngine gtp;
    ASSERT_TRUE(gtp.Start(gnugo));

    // White stands at bb inside four black stones. Black's cb takes it, and White's answer at 1,1
    // is the ko retake.
    constexpr std::string_view kKoShape = "(;SZ[9]AB[ba][ab][bc]AW[ca][bb][db][cc];B[cb]";
    struct Case {
        const char* name;
        std::string sgf;
        int x, y; // White's move
        bool legal;
    };
    const std::vector<Case> cases = {
        {"an immediate ko retake", std::string(kKoShape) + ")", 1, 1, false},
        {"a ko retake after a threat and its answer", std::string(kKoShape) + ";W[ee];B[ff])", 1, 1, true},
        {"a suicide", "(;SZ[9]AB[ba][ab];B[ee])", 0, 0, false},
        {"a capture without liberties of its own", "(;SZ[9]AB[ba][ab]AW[ca][bb];B[ee])", 0, 0, true},
        {"a plain move", "(;SZ[9];B[ee])", 2, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Attach(c.sgf);
        ASSERT_TRUE(gtp.Ask("boardsize " + std::to_string(editor.cx)));
        ASSERT_TRUE(gtp.Ask("clear_board"));
        // Every setup stone and move on every node is replayed to GNU Go, so both sides start from
        // the same position.
        for (const auto& node : editor.root->nodes)
            for (const auto& property : *node) {
                const auto* point = dynamic_cast<const PointValue*>(property->value.get());
                // SZ is skipped because its value is not a stone.
                if (!point || property->row == PROP_SZ)
                    continue;
                const bool black = property->row == PROP_B || property->row == PROP_AB;
                ASSERT_TRUE(
                    gtp.Ask(std::string("play ") + (black ? "black " : "white ") + Vertex(editor, point->x, point->y)));
            }
        // Puts the editor on the same position GNU Go now holds.
        ASSERT_TRUE(editor.GoToLastMove());
        const auto answer = gtp.Ask("is_legal white " + Vertex(editor, c.x, c.y));
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, c.legal ? "1" : "0") << "GNU Go's view";
        // In a game against the engine, PlayMove must accept or refuse exactly where GNU Go does.
        editor.mode = MODE_PLAY_ENGINE;
        EXPECT_EQ(editor.PlayMove(c.x, c.y, PROP_W), c.legal);
    }
}

} // namespace

TEST_F(GnuGoJudge, HandicapStonesOfAGameAgainstTheEngineAreGnuGosOwn)
{
    const std::string gnugo = test_support::GnuGoPath();
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go is not installed; scripts/deps installs it";
    test_support::GtpTestEngine gtp;
    ASSERT_TRUE(gtp.Start(gnugo));
    Options& o = Options::Global();
    // Board sizes 9 to 19 by twos, each with 2 to 9 handicap stones.
    for (int size = 9; size <= 19; size += 2)
        for (int handicap = 2; handicap <= 9; ++handicap) {
            SCOPED_TRACE(std::to_string(handicap) + " on " + std::to_string(size));
            o.gnuBoardSize = size;
            o.gnuHandicap = handicap;
            ASSERT_TRUE(editor.NewGame(true));
            std::string ours;
            // Collects the AB points the editor placed on the new game's root.
            for (const auto& property : *editor.root->nodes.front())
                if (property->row == PROP_AB)
                    if (const auto* point = dynamic_cast<const PointValue*>(property->value.get()))
                        ours += Vertex(editor, point->x, point->y) + " ";
            ASSERT_TRUE(gtp.Ask("boardsize " + std::to_string(size)));
            ASSERT_TRUE(gtp.Ask("clear_board"));
            const std::optional<std::string> theirs = gtp.Ask("fixed_handicap " + std::to_string(handicap));
            ASSERT_TRUE(theirs);
            // Compared as sets of words, so the order of the stones does not matter.
            EXPECT_EQ(test_support::WordSet(ours), test_support::WordSet(*theirs));
            EXPECT_FALSE(editor.blackToPlay); // White moves first after the stones
        }
}
