/*
 * Checks the command tables against one another and against fixed expectations. It covers the two
 * toolbars that TidyToolbar derives from the shared resource, separator tidying on small hand-made
 * lists, and that every id used by a menu or toolbar has exactly one captioned row. It also checks
 * that ticked commands are checkable, the menu bar's order and Encoding popup, and how PromptLine
 * splits a prompt. The tests call only the header's free functions and share no state.
 */
#include "viewer/layout/main_commands.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace {

TEST(MainCommands, ToolbarsAfterCreationKeepTheirDefaultButtonsInResourceOrder)
{
    // The 74 entries include separators; changing the resource means updating this count and both
    // expected lists below.
    EXPECT_EQ(ToolbarResource().size(), 74u);
    const std::vector<int> main = {57600, 57601, 32996, 57603, 0,     32896, 57609, 0,     32867, 32865, 0,
                                   32779, 0,     32988, 32989, 0,     32781, 32931, 32774, 32773, 32932, 32772,
                                   0,     32946, 32948, 32886, 32887, 32944, 32945, 0,     32782};
    const std::vector<int> edit = {32938, 32939, 0,     32793, 32830, 32778, 32994, 32857, 0,
                                   32780, 32796, 32797, 0,     32794, 32878, 32920, 32921, 32922,
                                   32858, 32908, 32906, 32905, 0,     32900, 32923, 32893};
    EXPECT_EQ(TidyToolbar(ToolbarResource(), DefaultToolbarCommands(0)), main);
    EXPECT_EQ(TidyToolbar(ToolbarResource(), DefaultToolbarCommands(1)), edit);
    EXPECT_EQ(std::count(main.begin(), main.end(), 0), 7);
    EXPECT_EQ(std::count(edit.begin(), edit.end(), 0), 4);
}

TEST(MainCommands, SeparatorTidyingEdgeCases)
{
    // Only 1 and 2 are kept, so 3 acts as a dropped button: the second case loses its 3s to leave
    // 0,0,1,0,0,2, whose leading separators go and whose run of two collapses, giving 1,0,2; {3,
    // 0, 3} leaves a lone separator that is both first and last, so nothing remains.
    const int keep[] = {1, 2};
    struct {
        std::vector<int> buttons;
        std::vector<int> expected;
    } const cases[] = {
        {{0, 0, 1, 0, 0, 2, 0}, {1, 0, 2}},
        {{0, 3, 0, 1, 3, 0, 3, 0, 2, 3}, {1, 0, 2}},
        {{3, 0, 3}, {}},
        {{0}, {}},
        {{}, {}},
        {{1, 2}, {1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TidyToolbar(c.buttons, keep), c.expected);
}

TEST(MainCommands, EveryMenuAndToolbarCommandHasACaption)
{
    std::set<int> seen;
    for (const MainCommand& c : MainCommands()) {
        EXPECT_TRUE(seen.insert(c.id).second) << "twice: " << c.id;
        EXPECT_FALSE(c.caption.empty()) << c.id;
    }
    for (const MenuDescription& menu : MainMenuLayout())
        for (const MenuEntry& e : menu.entries)
            if (e.id > 1000)
                EXPECT_NE(FindMainCommand(e.id), nullptr) << e.id;
    for (int id : ToolbarResource())
        if (id != 0)
            EXPECT_NE(FindMainCommand(id), nullptr) << id;
    // An id absent from the table must give null, not a nearby row.
    EXPECT_EQ(FindMainCommand(12345), nullptr);
}

TEST(MainCommands, TickedCommandsAreCheckable)
{
    const int ticked[] = {59392, 59393, 32777, 32897, 32928, 32793, 32830, 32778, 32880, 32834, 32837, 32836, 32835,
                          32833, 32857, 32994, 32858, 32785, 32786, 32923, 32937, 32927, 32893, 32934, 32789, 32790,
                          32883, 32884, 32913, 32878, 32838, 32842, 32839, 32840, 32841, 32792, 32794, 32877, 32917,
                          32930, 32905, 32920, 32921, 32922, 33011, 33010, 32906, 32908, 32885};
    for (int id : ticked) {
        const MainCommand* c = FindMainCommand(id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_TRUE(c->checkable) << id;
    }
    // 57600 leads the main toolbar yet is a plain button, so checkable is not set on every row.
    EXPECT_FALSE(FindMainCommand(57600)->checkable);
}

TEST(MainCommands, MenuBarOrderAndPopups)
{
    const auto& menus = MainMenuLayout();
    ASSERT_EQ(menus.size(), 8u);
    EXPECT_EQ(menus[2].caption, L"&Advanced");
    // The Encoding popup is the last entry of the third menu.
    const auto& advanced = menus[2].entries;
    ASSERT_GE(advanced.size(), 3u);
    // The popup start sits third from the end because its disabled Other item and the closing
    // kMenuPopupEnd follow it.
    EXPECT_EQ(advanced[advanced.size() - 3].popupCaption, L"&Encoding");
    EXPECT_EQ(advanced.back().id, kMenuPopupEnd);
}

TEST(MainCommands, PromptLines)
{
    const std::wstring_view p = L"Go back\nBack tip\nBack";
    EXPECT_EQ(PromptLine(p, 0), L"Go back");
    EXPECT_EQ(PromptLine(p, 1), L"Back tip");
    EXPECT_EQ(PromptLine(p, 2), L"Back");
    // An index past the last line, an empty first line and a prompt holding only a status line all
    // give empty text.
    EXPECT_EQ(PromptLine(p, 3), L"");
    EXPECT_EQ(PromptLine(L"\nTip", 0), L"");
    EXPECT_EQ(PromptLine(L"Status only", 1), L"");
}

} // namespace
