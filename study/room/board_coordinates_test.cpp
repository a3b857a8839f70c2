/*
 * Checks GetCoordinateTexts under every board orientation. One test uses a fixed table of expected
 * texts for 19x19. The other cross-checks on 19x19 and 13x9 that each text agrees with FormatPos
 * for every point drawn beside it. The helpers build the expected runs of letters and numbers.
 */
#include "study/room/board_coordinates.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Collects letters from A in order, skipping I, until count are gathered: 19 gives A to T.
std::vector<std::string> Letters(int count)
{
    std::vector<std::string> out;
    for (char c = 'A'; static_cast<int>(out.size()) < count; ++c) {
        if (c != 'I')
            out.emplace_back(1, c);
    }
    return out;
}

// Counts from from to to inclusive in whichever direction they lie: (19, 1) gives 19 down to 1.
std::vector<std::string> Numbers(int from, int to)
{
    std::vector<std::string> out;
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1)
        out.push_back(std::to_string(n));
    return out;
}

template <typename T>
std::vector<T> Reversed(std::vector<T> v)
{
    return {v.rbegin(), v.rend()};
}

TEST(BoardCoordinates, NineteenByNineteenUnderEveryOrientation)
{
    const auto letters = Letters(19);
    const auto up = Numbers(19, 1); // top to bottom: 19 at the top
    // Each row gives, per type, the texts left to right under the board and top to bottom beside
    // it. Under a transpose (types 2, 4, 5, 6) the numbers move below and the letters to the side.
    // A flip reverses one of the two runs.
    struct Case {
        int type;
        std::vector<std::string> bottom, right;
    } cases[] = {
        {-1, letters, up},          {0, Reversed(letters), up},           {1, letters, Reversed(up)},
        {2, up, letters},           {3, Reversed(letters), Reversed(up)}, {4, Reversed(up), letters},
        {5, up, Reversed(letters)}, {6, Reversed(up), Reversed(letters)},
    };
    for (const Case& c : cases) {
        CBoardCtrlState state;
        state.SetBoard(CBoard(19, 19));
        state.SetOrientation(c.type);
        const BoardCoordinateTexts texts = GetCoordinateTexts(state);
        EXPECT_EQ(texts.bottom, c.bottom) << "type " << c.type;
        EXPECT_EQ(texts.right, c.right) << "type " << c.type;
    }
}

// Every text names the points drawn beside it, on a board that is not square.
TEST(BoardCoordinates, EveryTextNamesThePointsBesideIt)
{
    // 13x9 is not square, so under a transpose the display has 9 columns and 13 rows.
    for (auto [width, height] : {std::pair{19, 19}, std::pair{13, 9}}) {
        for (int type = -1; type <= 6; ++type) {
            CBoardCtrlState state;
            state.SetBoard(CBoard(width, height));
            state.SetOrientation(type);
            const BoardCoordinateTexts texts = GetCoordinateTexts(state);
            ASSERT_EQ(static_cast<int>(texts.bottom.size()), state.DisplayColumns());
            ASSERT_EQ(static_cast<int>(texts.right.size()), state.DisplayRows());
            for (int r = 0; r < state.DisplayRows(); ++r) {
                for (int c = 0; c < state.DisplayColumns(); ++c) {
                    std::string name;
                    ASSERT_TRUE(state.position.FormatPos(state.DisplayToPoint(c, r), name));
                    // FormatPos gives the letter and two digits of the row: "A09", "T19".
                    const std::string letter = name.substr(0, 1);
                    // stoi drops the leading zero, so "09" becomes "9" as the texts write it.
                    const std::string number = std::to_string(std::stoi(name.substr(1)));
                    const bool transposed = state.transpose != 0;
                    // Checking every row against column c means that all the points in that
                    // display column must share the one text below it.
                    EXPECT_EQ(texts.bottom[static_cast<std::size_t>(c)], transposed ? number : letter)
                        << width << "x" << height << " type " << type << " column " << c;
                    EXPECT_EQ(texts.right[static_cast<std::size_t>(r)], transposed ? letter : number)
                        << width << "x" << height << " type " << type << " row " << r;
                }
            }
        }
    }
    // A default state has no position, so it gets no texts.
    EXPECT_TRUE(GetCoordinateTexts(CBoardCtrlState()).bottom.empty());
}

} // namespace
