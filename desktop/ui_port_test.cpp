/*
 * Checks the string-table filter conversion on single and several pairs, blanks, "*.*" and
 * degenerate input. It also checks that UiMessagePort's messages reach an installed scripted port
 * as message boxes with the right type bits.
 */
#include "desktop/ui_port.h"

#include <gtest/gtest.h>

#include "desktop/app_test_support.h"

namespace {

TEST(WxFileFilterTest, PairsKeepTheirDescriptionAndGainUpperCasePatterns)
{
    struct Case {
        const wchar_t* in;
        const wchar_t* out;
    } cases[] = {
        {L"Sgf Files (*.sgf)|*.sgf||", L"Sgf Files (*.sgf)|*.sgf;*.SGF"},
        // Blanks around patterns go; an upper-case pattern is not doubled.
        {L"Go (*.mgt; *.sgf)|*.mgt; *.SGF|", L"Go (*.mgt; *.sgf)|*.mgt;*.MGT;*.SGF"},
        // "All files" must also show names without a dot.
        {L"All Files(*.*)|*.*||", L"All Files(*.*)|*"},
        {L"A|*.a|B|*.b;*.c||", L"A|*.a;*.A|B|*.b;*.B;*.c;*.C"},
        // A description without patterns, and an empty filter.
        {L"Lonely|", L""},
        {L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToWxFileFilter(c.in), c.out) << std::wstring(c.in);
}

TEST(UiMessagePortTest, ModelMessagesBecomePlainBoxesWithTheirIcon)
{
    ui_test::ScriptedUiPort port;
    // Installed before any message is sent, since UiMessagePort asks UiPort() on each call. It is
    // removed before the checks, so later tests get the wx port again.
    SetUiPort(&port);
    UiMessagePort messages;
    messages.ShowMessage(L"shown", MessageIcon::Error);
    port.boxAnswers.push_back({IDNO, false});
    EXPECT_FALSE(messages.AskYesNo(L"no?", MessageIcon::Question, true));
    port.boxAnswers.push_back({IDYES, false});
    EXPECT_TRUE(messages.AskYesNo(L"yes?", MessageIcon::Warning, false));
    SetUiPort(nullptr);

    ASSERT_EQ(port.boxes.size(), 3u);
    EXPECT_EQ(port.boxes[0].text, L"shown");
    EXPECT_EQ(port.boxes[0].type, MB_OK | MB_ICONERROR);
    // The first question passed defaultNo, which adds MB_DEFBUTTON2; the second did not.
    EXPECT_EQ(port.boxes[1].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(port.boxes[2].type, MB_YESNO | MB_ICONWARNING);
}

} // namespace
