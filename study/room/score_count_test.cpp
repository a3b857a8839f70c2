/*
 * Checks CountScore's winner, texts, points and marks on boards built to give known counts.
 * FilledBoard makes area positions with no empty point, and TwoCorners makes two closed corners
 * with an open middle shared between them. Input bundles a board with its rule type, komi and
 * handicap. Each case calls CountScore with HelperStrings, the same table its texts are compared
 * against.
 */
#include "study/room/score_count.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "study/data/app/helper_strings.h"
#include "tests/support/comma_locale.h"

namespace {

// Every point a stone: the first `black` points black, the rest white.
CBoard FilledBoard(int black)
{
    // FilledBoard(184) leaves 361 - 184 = 177 white points.
    CBoard board(19, 19);
    for (int p = 0; p < 361; ++p)
        board.SetPoint(p, p < black ? 1 : 2);
    return board;
}

void Wall(CBoard& board, int x0, int y0, int x1, int y1, int colour)
{
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            board.SetPoint(board.XYToPos(x, y), colour);
}

// Black owns the 6 x 10 corner at the top left (60 points), White the 5 x 11 corner at the
// bottom right (55); the open middle touches both walls.
CBoard TwoCorners()
{
    // Black's walls, column 6 over rows 0..10 and row 10 over columns 0..6, share one stone: 11 +
    // 7 - 1 = 17 stones around columns 0..5 and rows 0..9, which is 60 points. White's walls have
    // 12 + 6 - 1 = 17 stones and enclose columns 14..18 over rows 8..18, which is 55 points.
    CBoard board(19, 19);
    Wall(board, 6, 0, 6, 10, 1);
    Wall(board, 0, 10, 6, 10, 1);
    Wall(board, 13, 7, 13, 18, 2);
    Wall(board, 13, 7, 18, 7, 2);
    return board;
}

ScoreInput Input(CBoard board, int ruleType, double komi, int handicap = 0)
{
    ScoreInput in;
    in.board = std::move(board);
    in.ruleType = ruleType;
    in.komi = komi;
    in.handicap = handicap;
    return in;
}

} // namespace

TEST(ScoreCountTest, GivesTheTextsOfBothMethods)
{
    // Both sides lost 3 stones, so each has 3 prisoners: 60 + 3 = 63 against 55 + 3 + 6.5 = 64.5,
    // White by 1.5.
    ScoreInput territory = Input(TwoCorners(), 2, 6.5);
    territory.blackLost = 3;
    territory.whiteLost = 3;
    // Rule type 3 takes the same territory path as rule type 2, so its texts are the same.
    ScoreInput korean = territory;
    korean.ruleType = 3;
    const struct {
        const char* what;
        ScoreInput input;
        int winner;
        const wchar_t* message;
        const wchar_t* controller;
    } cases[] = {
        {"area", Input(FilledBoard(184), 1, 3.75), 2,
         L"结果:\r\n黑: 184-3.75(贴子)=180.25\r\n白: 177+3.75(贴子)=180.75\r\n白胜  0.25 子", L"白胜  0.25 子"},
        {"handicap 4 deducts 3", Input(FilledBoard(184), 1, 3.75, 4), 2,
         L"结果:\r\n黑: 184-3.75(贴子)-3(让子)=177.25\r\n白: 177+3.75(贴子)=180.75\r\n白胜  1.75 子", L"白胜  1.75 子"},
        {"handicap 1 deducts nothing", Input(FilledBoard(190), 1, 3.75, 1), 1,
         L"结果:\r\n黑: 190-3.75(贴子)=186.25\r\n白: 171+3.75(贴子)=174.75\r\n黑胜  5.75 子", L"黑胜  5.75 子"},
        {"area tie", Input(FilledBoard(181), 1, 0.5), 0,
         L"结果:\r\n黑: 181-0.50(贴子)=180.50\r\n白: 180+0.50(贴子)=180.50\r\n平局  ", L"平局  "},
        {"territory", territory, 2,
         L"结果:\r\n黑方: 60(空)+3(白子)=63\r\n白方: 55(空)+3(黑子)+6.5(贴目)=64.5\r\n白胜  1.5目", L"白胜  1.5目"},
        {"korean counts territory", korean, 2,
         L"结果:\r\n黑方: 60(空)+3(白子)=63\r\n白方: 55(空)+3(黑子)+6.5(贴目)=64.5\r\n白胜  1.5目", L"白胜  1.5目"},
        {"territory tie", Input(TwoCorners(), 2, 5), 0,
         L"结果:\r\n黑方: 60(空)+0(白子)=60\r\n白方: 55(空)+0(黑子)+5.0(贴目)=60.0\r\n平局  ", L"平局  "},
        {"an empty board", Input(CBoard(9, 9), 1, 0), 0,
         L"结果:\r\n黑: 0-0.00(贴子)=0.00\r\n白: 0+0.00(贴子)=0.00\r\n平局  ", L"平局  "},
    };
    for (const auto& c : cases) {
        const ScoreResult r = CountScore(c.input, HelperStrings());
        EXPECT_EQ(r.winner, c.winner) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(r.controllerText, c.controller) << c.what;
    }
    // The same texts whatever the process locale.
    test_support::CommaLocale german;
    // This fails only if the comma locale neither took effect nor reported what it lacks.
    ASSERT_TRUE(german.Active() || !german.Missing().empty()) << german.Missing();
    for (const auto& c : cases)
        EXPECT_EQ(CountScore(c.input, HelperStrings()).message, c.message) << c.what << " under a comma locale";
}

TEST(ScoreCountTest, TakesDeadStonesOffAndMarksTheAreas)
{
    CBoard board = TwoCorners();
    // The two black stones sit inside White's corner on row 12; point (9, 9) lies empty in the
    // open middle.
    const int deadA = board.XYToPos(15, 12), deadB = board.XYToPos(16, 12);
    board.SetPoint(deadA, 1);
    board.SetPoint(deadB, 1);
    const std::vector<int> dead{deadA, deadB, board.XYToPos(9, 9)}; // an empty point marked dead counts nothing

    // While the pair is alive, White's corner touches black, so that corner goes to nobody and
    // area counting gives White only its 17 wall stones. Once the pair is dead it is removed, and
    // White gets 17 + 55 points under area counting, or 55 points and 2 prisoners under territory
    // counting.
    const struct {
        const char* what;
        int ruleType;
        std::vector<int> dead;
        int blackPoints, whitePoints, whitePrisoners;
        std::size_t blackMarks, whiteMarks;
    } cases[] = {
        // Walls of 17 stones each. Alive, the black pair spoils White's corner.
        {"area, all alive", 1, {}, 17 + 60 + 2, 17, 0, 79, 17},
        {"area, the pair dead", 1, dead, 17 + 60, 17 + 55, 0, 77, 72},
        {"territory, all alive", 2, {}, 60, 0, 0, 60, 0},
        {"territory, the pair dead", 2, dead, 60, 55, 2, 60, 55},
    };
    for (const auto& c : cases) {
        ScoreInput in = Input(board, c.ruleType, 0);
        in.dead = c.dead;
        const ScoreResult r = CountScore(in, HelperStrings());
        EXPECT_EQ(r.blackPoints, c.blackPoints) << c.what;
        EXPECT_EQ(r.whitePoints, c.whitePoints) << c.what;
        EXPECT_EQ(r.whitePrisoners, c.whitePrisoners) << c.what;
        EXPECT_EQ(r.blackPrisoners, 0) << c.what;
        EXPECT_EQ(r.blackMarks.size(), c.blackMarks) << c.what;
        EXPECT_EQ(r.whiteMarks.size(), c.whiteMarks) << c.what;
        const bool pairDead = !c.dead.empty();
        // The dead stones' points become White's; the wall stones carry marks only in area counting.
        EXPECT_EQ(std::count(r.whiteMarks.begin(), r.whiteMarks.end(), deadA), pairDead ? 1 : 0) << c.what;
        // deadA holds a black stone while the pair is alive, so it is marked only where area
        // counting marks stones.
        EXPECT_EQ(std::count(r.blackMarks.begin(), r.blackMarks.end(), deadA), !pairDead && c.ruleType == 1 ? 1 : 0)
            << c.what;
        EXPECT_EQ(std::count(r.blackMarks.begin(), r.blackMarks.end(), board.XYToPos(6, 0)), c.ruleType == 1 ? 1 : 0)
            << c.what;
        EXPECT_EQ(std::count(r.blackMarks.begin(), r.blackMarks.end(), board.XYToPos(0, 0)), 1) << c.what;
    }
}

TEST(ScoreCountTest, CountsNothingUnderOtherRuleTypes)
{
    // 0, 4 and -1 all lie outside rule types 1 to 3.
    for (int ruleType : {0, 4, -1}) {
        const ScoreResult r = CountScore(Input(TwoCorners(), ruleType, 6.5), HelperStrings());
        EXPECT_EQ(r.method, ScoreNone) << ruleType;
        EXPECT_EQ(r.message, HelperStrings().Get(9)) << ruleType;
        EXPECT_EQ(r.message.substr(0, 6), L"只有中国规则") << ruleType;
        EXPECT_TRUE(r.controllerText.empty() && r.blackMarks.empty() && r.whiteMarks.empty()) << ruleType;
        EXPECT_EQ(r.winner, 0) << ruleType;
    }
}
