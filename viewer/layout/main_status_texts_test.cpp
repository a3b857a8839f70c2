/*
 * Drives a GoEditor from the shared editor fixture and checks the pane and title strings against
 * the built-in message texts. The tests cover what each function returns with no engine, the tool
 * names in the Next pane, prisoner counting after a capture, the 99-character cut, and the title's
 * read-only, modified and players parts.
 */
#include "viewer/layout/main_status_texts.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "viewer/model/go_editor_test_support.h"

namespace {

struct MainStatusTextsTest : editor_test::EditorFixture {
    // These are the global options' message texts, the same ones the frame passes to the text
    // functions.
    const MessageTexts& texts() const { return Options::Global().messageTexts; }
};

TEST_F(MainStatusTextsTest, PanesAfterNewAndAfterTheFirstMove)
{
    EXPECT_EQ(DeadPaneText(nullptr, texts()), L"Dead: Black 0 White 0");
    EXPECT_EQ(LastMovePaneText(nullptr, texts()), L"");
    EXPECT_EQ(NextPaneText(nullptr, texts()), L"");

    ASSERT_TRUE(editor.NewGame(false));
    EXPECT_EQ(NextPaneText(&editor, texts()), L"Next:Black");
    EXPECT_EQ(DeadPaneText(&editor, texts()), L"Dead: Black 0 White 0");
    EXPECT_EQ(LastMovePaneText(&editor, texts()), L"");

    // The click at (3, 3) plays the first stone, named D16, and passes the turn to White.
    editor.OnBoardClick(3, 3);
    EXPECT_EQ(LastMovePaneText(&editor, texts()), L"Last Move: 1 (D16)");
    EXPECT_EQ(NextPaneText(&editor, texts()), L"Next:White");
}

TEST_F(MainStatusTextsTest, PrisonersAreCounted)
{
    // White's stone at b b is taken by Black's fourth stone.
    Attach("(;SZ[19];B[ab];W[bb];B[cb];W[dd];B[bc];W[ee];B[ba])");
    // Only at the last node has Black's fourth stone removed the white stone, so the count reads
    // White 1.
    editor.GoToLastMove();
    EXPECT_EQ(DeadPaneText(&editor, texts()), L"Dead: Black 0 White 1");
}

TEST_F(MainStatusTextsTest, NextPaneNamesTheTool)
{
    ASSERT_TRUE(editor.NewGame(false));
    const struct {
        int tool;
        const wchar_t* expected;
    } cases[] = {
        {1, L"Next:Add Black"},
        {2, L"Next:Add White"},
        {3, L"Next:Add Empty"},
        {4, L"Next:Circle"},
        {5, L"Next:Triangle"},
        {6, L"Next:Square"},
        {7, L"Next:Cross"},
        {8, L"Next:Label"},
        {9, L"Next:Delete Markers"},
        {10, L""},
        {-1, L""},
    };
    // Tools 10 and -1 hit the switch's default case and give empty text.
    for (const auto& c : cases) {
        editor.tool = c.tool;
        EXPECT_EQ(NextPaneText(&editor, texts()), c.expected) << c.tool;
    }
}

TEST_F(MainStatusTextsTest, LongTranslationIsCutAtThePaneBuffer)
{
    platform::StringTable strings;
    std::map<std::uint32_t, std::wstring> table;
    // With 150 x's before the numbers, the formatted text exceeds the limit, and only the first 99
    // x's survive the cut.
    table[60164] = std::wstring(150, L'x') + L" %d %d";
    strings.SetBuiltIn(table);
    MessageTexts long_texts;
    long_texts.Fill(strings);
    EXPECT_EQ(DeadPaneText(nullptr, long_texts), std::wstring(99, L'x'));
}

TEST_F(MainStatusTextsTest, TitleRule)
{
    EXPECT_EQ(FrameTitleText(L"", nullptr, texts(), false), L"Untitled - Valdrin");
    ASSERT_TRUE(editor.NewGame(false));
    EXPECT_EQ(FrameTitleText(L"", &editor, texts(), false), L"Untitled - Valdrin");
    editor.OnBoardClick(3, 3);
    // The first move marks the record modified, which adds two spaces and a star.
    EXPECT_EQ(FrameTitleText(L"", &editor, texts(), false), L"Untitled  * - Valdrin");

    const std::filesystem::path game = "/usr/share/goban/M-68-3.sgf";
    // The test skips itself when the sample game file is absent, so it passes on machines without
    // that package.
    if (!std::filesystem::exists(game))
        GTEST_SKIP() << "goban-original-games is not installed";
    ASSERT_TRUE(editor.LoadFile(game.wstring()));
    EXPECT_EQ(FrameTitleText(L"M-68-3.sgf", &editor, texts(), true),
              L"M-68-3.sgf - Rin Kaiho Meijin(W) vs Takagawa Shukaku 9 dan(B)(Result: B+3) - Valdrin");
    // Read-only adds the tag, and with showGameResult false the result drops out of the players
    // part.
    editor.readOnly = true;
    EXPECT_EQ(FrameTitleText(L"M-68-3.sgf", &editor, texts(), false),
              L"M-68-3.sgf [Read Only] - Rin Kaiho Meijin(W) vs Takagawa Shukaku 9 dan(B) - Valdrin");
}

} // namespace
