/*
 * Tests the tool texts against the built-in strings. It checks the exact score text under both
 * rules, the winner and margin for even, tied and komi cases, and that the numbers do not follow a
 * comma-decimal locale. It also checks that a translated score message is used only when its
 * conversions match, and checks the game-information listing.
 */
#include "viewer/layout/tool_texts.h"

#include <gtest/gtest.h>

#include "tests/support/comma_locale.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "viewer/model/options.h"
#include "viewer/model/valdrin_strings.h"

namespace {

struct ToolTextsTest : testing::Test {
    platform::StringTable strings;
    MessageTexts texts;
    // The message texts are filled from the built-in table, so the winner texts resolve.
    ToolTextsTest()
    {
        strings.SetBuiltIn(ValdrinBuiltInStrings());
        texts.Fill(strings);
    }
    std::wstring Score(const ScoreResult& s) const { return ScoreText(s, strings, texts); }
};

// Territories 100 (Black) and 90 (White), dead stones 3 and 5, stones on the board 85 and 86, no
// shared points, no komi. Chinese: 185 against 176 gives B by 4.5. Japanese: 105 against 93 gives
// B by 12.
constexpr ScoreResult kEven{100, 90, 3, 5, 85, 86, 0, 0.0f};

TEST_F(ToolTextsTest, ScoreTextCountsBothRules)
{
    EXPECT_EQ(Score(kEven), L"Chinese Rule:\r\n"
                            L"White: 176.00 = 176 (Points) + 0 (Shared) / 2 + 0.0 (Komi) / 2\r\n"
                            L"Black: 185.00 = 185 (Points) + 0 (Shared) / 2 - 0.0 (Komi) / 2\r\n"
                            L"B + 4.50\r\n"
                            L"\r\n"
                            L"Japanese Rule:\r\n"
                            L"White: 93.0 = 90 (Territory) + 3 (Black's Dead) + 0.0 (Komi)\r\n"
                            L"Black: 105 = 100 (Territory) + 5 (White's Dead)\r\n"
                            L"B + 12.0");

    const struct {
        ScoreResult score;
        std::vector<const wchar_t*> parts;
    } cases[] = {
        // Half a shared point and half the komi go to each side; the margin is half the difference.
        {{60, 55, 2, 4, 70, 73, 1, 6.5f},
         {L"White: 131.75 = 128 (Points) + 1 (Shared) / 2 + 6.5 (Komi) / 2\r\n",
          L"Black: 127.25 = 130 (Points) + 1 (Shared) / 2 - 6.5 (Komi) / 2\r\n", L"W + 2.25\r\n",
          L"White: 63.5 = 55 (Territory) + 2 (Black's Dead) + 6.5 (Komi)\r\n", L"B + 0.5"}},
        // Equal totals: White wins by nothing, under both rules.
        {{10, 10, 0, 0, 20, 20, 0, 0.0f}, {L"W + 0.00\r\n", L"W + 0.0"}},
        // Equal points with komi 6.5: W + 3.25.
        {{10, 10, 0, 0, 20, 20, 0, 6.5f}, {L"W + 3.25\r\n", L"W + 6.5"}},
    };
    // Each case checks only that its fragments appear somewhere in the text, not the whole text.
    for (const auto& c : cases) {
        const std::wstring text = Score(c.score);
        for (const wchar_t* part : c.parts)
            EXPECT_NE(text.find(part), std::wstring::npos) << part << " in\n" << text;
    }
}

// The score text made under a comma-decimal locale must match the one made in the C locale. The
// test is skipped where no such locale exists.
TEST_F(ToolTextsTest, ScoreTextIgnoresTheLocale)
{
    const std::wstring inC = Score(kEven);
    test_support::CommaLocale german;
    if (!german.Missing().empty())
        GTEST_SKIP() << german.Missing();
    ASSERT_TRUE(german.Active());
    EXPECT_EQ(Score(kEven), inC);
}

// The good translation has the built-in message's 19 conversions in the same order, so it is used.
// Its 60158 replaces the Black winner text once the message texts are refilled.
TEST_F(ToolTextsTest, ScoreTextTakesATranslationOnlyWithTheSameConversions)
{
    test_support::TempFolder folder("lang");
    const std::string good =
        "[strings]\n60004 = \"%.2f %d %d %.1f %.2f %d %d %.1f %s %.2f %.1f %d %d %.1f %d %d %d %s %.1f\"\n"
        "60158 = Schwarz\n";
    test_support::WriteFileBytes(folder / "Good.lang", good);
    ASSERT_TRUE(strings.LoadLanguageFile(folder.Path().string(), "Good"));
    // Without this refill, the winner text would stay the built-in one.
    texts.Fill(strings);
    EXPECT_EQ(Score(kEven), L"176.00 176 0 0.0 185.00 185 0 0.0 Schwarz 4.50 93.0 90 3 0.0 105 100 5 Schwarz 12.0");

    // A message with a single %s does not match the conversions, so the English text is kept.
    test_support::WriteFileBytes(folder / "Bad.lang", "[strings]\n60004 = %s wins\n");
    ASSERT_TRUE(strings.LoadLanguageFile(folder.Path().string(), "Bad"));
    EXPECT_EQ(Score(kEven).rfind(L"Chinese Rule:", 0), 0u) << "the English text instead";
}

TEST(GameInfoViewText, NonEmptyRowsWithTheirNamesAndTabs)
{
    platform::StringTable strings;
    strings.SetBuiltIn(ValdrinBuiltInStrings());
    // The test fills the global message texts from the built-in table. The old texts are saved
    // here and put back at the end, so later tests see them unchanged.
    const MessageTexts saved = Options::Global().messageTexts;
    Options::Global().messageTexts.Fill(strings);

    // Twenty empty rows give an empty text.
    std::vector<std::wstring> values(20);
    EXPECT_EQ(GameInfoViewText(values), L"");
    values[0] = L"x";    // GN, "Game Name": 9 characters, one tab
    values[12] = L"6.5"; // KM, "Komi": 4 characters, two tabs
    EXPECT_EQ(GameInfoViewText(values), L"Game Name:\tx\r\nKomi:\t\t6.5\r\n");
    values[19] = L"note"; // AN, the last row
    EXPECT_EQ(GameInfoViewText(values), L"Game Name:\tx\r\nKomi:\t\t6.5\r\nAnnotation:\tnote\r\n");

    Options::Global().messageTexts = saved;
}

} // namespace
