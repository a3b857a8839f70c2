/*
 * Tests ShortcutTable in both directions: how AccelText writes flag combinations, KeyName and
 * KeyCode lookups in any case, and ParseKeyText round trips through AccelText. A further test
 * checks that copying a table gives it independent entries. Each test loops over a table of cases
 * and streams the key or the text on failure, so the failing case is named.
 */
#include "viewer/model/shortcut_table.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds an ACCEL from ints, so the case tables can mix flag masks, VK_ constants and character
// literals; cmd defaults to 0.
ACCEL Accel(int flags, int key, int cmd = 0)
{
    return ACCEL{static_cast<BYTE>(flags), static_cast<WORD>(key), static_cast<WORD>(cmd)};
}

} // namespace

TEST(ShortcutTable, AccelText)
{
    ShortcutTable table;
    struct Case {
        ACCEL accel;
        std::wstring text;
    };
    // Modifiers come out in the order Ctrl, Alt, Shift whatever order the flags were or-ed in, as
    // the F5 case checks.
    const Case cases[] = {
        {Accel(FVIRTKEY | FCONTROL | FSHIFT, 0x21), L"Ctrl+Shift+Pageup"},
        {Accel(FVIRTKEY | FCONTROL | FSHIFT, 0), L""},
        {Accel(FVIRTKEY | FSHIFT | FALT | FCONTROL, VK_F5), L"Ctrl+Alt+Shift+F5"},
        {Accel(FVIRTKEY, VK_BACK), L"Back"},
        {Accel(FVIRTKEY, VK_F16), L"F16"},
        {Accel(FVIRTKEY | FCONTROL, 'Y'), L"Ctrl+Y"},
        {Accel(FVIRTKEY | FALT, '7'), L"Alt+7"},
        {Accel(FVIRTKEY, VK_F17), L""}, // a key without a name shows nothing after the flags
        {Accel(FVIRTKEY | FCONTROL, VK_F17), L"Ctrl+"},
        {Accel(FCONTROL, 'q'), L"Ctrl+q"}, // without FVIRTKEY the key is a character
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.AccelText(c.accel), c.text) << c.accel.key;
}

TEST(ShortcutTable, KeyNamesAndCodes)
{
    ShortcutTable table;
    struct Case {
        std::wstring name;
        int code;
    };
    // Lookups upper-case the name but neither trim nor split it, so "Page Down" and "SPACE " are
    // unknown. Modifier words such as CTRL are not key names either.
    const Case cases[] = {
        {L"pagedown", 0x22}, {L"PageDown", 0x22}, {L"PAGEDOWN", 0x22}, {L"F17", 0},   {L"", 0},
        {L"back", 0x08},     {L"Return", 0x0D},   {L"escape", 0x1B},   {L"f1", 0x70}, {L"F16", 0x7F},
        {L"divide", 0x6F},   {L"a", 'A'},         {L"0", '0'},         {L"CTRL", 0},  {L"Page Down", 0},
        {L"\u00e9", 0},      {L"SPACE ", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(table.KeyCode(c.name), c.code) << std::string(c.name.begin(), c.name.end());

    EXPECT_EQ(table.KeyName(0x21), L"Pageup");
    EXPECT_EQ(table.KeyName(0x1B), L"Escape");
    EXPECT_EQ(table.KeyName('Q'), L"Q");
    EXPECT_EQ(table.KeyName(0x13), L"");
    EXPECT_EQ(table.KeyName('a'), L""); // only the upper-case letters are codes

    // Every code in the table has a name that leads back to it: 36 named keys, 10 digits, 26 letters.
    std::vector<int> codes = {0x08, 0x09, 0x0D, 0x1B, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25,
                              0x26, 0x27, 0x28, 0x2D, 0x2E, 0x6A, 0x6B, 0x6D, 0x6E, 0x6F};
    for (int f = 0x70; f <= 0x7F; ++f)
        codes.push_back(f);
    for (int c = '0'; c <= '9'; ++c)
        codes.push_back(c);
    for (int c = 'A'; c <= 'Z'; ++c)
        codes.push_back(c);
    // 20 table rows plus 16 function keys make 36 named keys; adding 10 digits and 26 letters
    // gives 72.
    ASSERT_EQ(codes.size(), 72u);
    int named = 0;
    // Scans every 16-bit code, so a name given to any code outside the list would push the count
    // above 72.
    for (int code = 0; code <= 0xFFFF; ++code) {
        std::wstring name = table.KeyName(static_cast<std::uint16_t>(code));
        if (name.empty())
            continue;
        ++named;
        // Each name must lead back to its own code, so no two codes can share a name.
        EXPECT_EQ(table.KeyCode(name), code) << code;
    }
    EXPECT_EQ(named, 72);
    // Together with the count of 72, this shows that the named codes are exactly the listed ones.
    for (int code : codes)
        EXPECT_FALSE(table.KeyName(static_cast<std::uint16_t>(code)).empty()) << code;
}

TEST(ShortcutTable, ParseKeyText)
{
    ShortcutTable table;
    struct Case {
        std::wstring text;
        int flags;
        int key;
    };
    const Case cases[] = {
        {L"ctrl + a", FVIRTKEY | FCONTROL, 'A'},
        {L"Ctrl+Shift+F5", FVIRTKEY | FCONTROL | FSHIFT, VK_F5},
        {L"ctrl+shift+f5", FVIRTKEY | FCONTROL | FSHIFT, VK_F5},
        {L"Alt+Pageup", FVIRTKEY | FALT, 0x21},
        {L"Shift+", FVIRTKEY | FSHIFT, 0},
        {L"Ctrl", FVIRTKEY | FCONTROL, 0},
        {L"Ctrl+Foo", FVIRTKEY | FCONTROL, 0},
        {L"A+B", FVIRTKEY, 'B'}, // the last key wins
        {L"A+Foo", FVIRTKEY, 0}, // even when it is unknown
        {L"", FVIRTKEY, 0},
        {L"F3", FVIRTKEY, VK_F3},
        {L"  Ctrl++Home  ", FVIRTKEY | FCONTROL, VK_HOME},
    };
    for (const Case& c : cases) {
        ACCEL accel = table.ParseKeyText(c.text);
        std::string what(c.text.begin(), c.text.end());
        EXPECT_EQ(accel.fVirt, c.flags) << what;
        EXPECT_EQ(accel.key, c.key) << what;
        // ParseKeyText never sets a command.
        EXPECT_EQ(accel.cmd, 0) << what;
        // A text the parser accepts reads back from what AccelText writes.
        if (accel.key != 0) {
            // AccelText writes modifiers in a fixed order and names in display case, and
            // ParseKeyText reads both in any case, so flags and key survive the round trip.
            ACCEL again = table.ParseKeyText(table.AccelText(accel));
            EXPECT_EQ(again.fVirt, accel.fVirt) << what;
            EXPECT_EQ(again.key, accel.key) << what;
        }
    }
}

TEST(ShortcutTable, CopiesKeepEntriesAndNames)
{
    ShortcutTable table;
    table.entries.push_back(Accel(FVIRTKEY | FCONTROL, 'Y', 32793));
    // The lazily filled maps are members, so the copies below start with filled maps and must
    // still answer lookups.
    EXPECT_EQ(table.KeyName(VK_F2), L"F2"); // fills the maps
    ShortcutTable working = table;          // the Customize Keys dialog works on a copy
    working.entries.push_back(Accel(FVIRTKEY, VK_F3, 32774));
    // The entries vector is copied, not shared: pushing to the copy leaves the original with one
    // entry.
    ASSERT_EQ(table.entries.size(), 1u);
    ASSERT_EQ(working.entries.size(), 2u);
    EXPECT_EQ(working.AccelText(working.entries[1]), L"F3");
    ShortcutTable fresh;
    // Copy assignment over a default table must carry the entries with their commands, and the
    // assigned table must still name keys.
    fresh = working;
    EXPECT_EQ(fresh.AccelText(fresh.entries[0]), L"Ctrl+Y");
    EXPECT_EQ(fresh.entries[0].cmd, 32793);
}
