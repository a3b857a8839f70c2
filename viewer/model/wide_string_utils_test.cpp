/*
 * Table-driven checks of the wide-text helpers. They cover splitting with empty pieces dropped,
 * case change that touches only ASCII letters whatever the locale, and the path functions on "\",
 * "/" and mixed separators. Edge cases include empty folders, dotted folder names and paths
 * shorter than their base.
 */
#include "viewer/model/wide_string_utils.h"

#include <clocale>
#include <cwctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Pieces = std::vector<std::wstring>;

TEST(WideStringUtils, SplitWideDropsEmptyPieces)
{
    struct Case {
        std::wstring text, delimiters;
        Pieces pieces;
    };
    // Runs of delimiters and delimiters at either end give no empty pieces, and text made only of
    // delimiters gives none at all.
    const Case cases[] = {
        {L"Ctrl+ Shift+A", L"+ ", {L"Ctrl", L"Shift", L"A"}},
        {L"++a++b+", L"+", {L"a", L"b"}},
        {L"", L"+", {}},
        {L"+ +", L"+ ", {}},
        {L"abc", L"+", {L"abc"}},
        {L"File\tCtrl+O", L"\t", {L"File", L"Ctrl+O"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitWide(c.text, c.delimiters), c.pieces) << c.text;
}

TEST(WideStringUtils, CaseChangesOnlyAsciiLetters)
{
    EXPECT_EQ(ToUpperWide(L"pageUp f5 ~[]{}"), L"PAGEUP F5 ~[]{}");
    EXPECT_EQ(ToLowerWide(L"PageUp F5 @[]"), L"pageup f5 @[]");
    // A locale whose wide case rules know accented letters must not reach key names or file keys.
    const char* old = std::setlocale(LC_ALL, nullptr);
    // setlocale(nullptr) only queries; the name is copied because the returned pointer may be
    // overwritten by the next setlocale call.
    std::string saved = old ? old : "C";
    const char* used = nullptr;
    // Keeps the first named locale that exists and whose towupper maps é to É, so the checks below
    // would catch locale-driven case rules; if neither exists, they run in the C locale.
    for (const char* name : {"de_DE.UTF-8", "C.UTF-8"})
        if (std::setlocale(LC_ALL, name) && std::towupper(L'\u00e9') == L'\u00c9') {
            used = name;
            break;
        }
    // Only ASCII letters change: é and ß pass through both functions unchanged.
    EXPECT_EQ(ToUpperWide(L"\u00e9t\u00e9 \u00df"), L"\u00e9T\u00e9 \u00df");
    EXPECT_EQ(ToLowerWide(L"\u00c9T\u00c9"), L"\u00c9t\u00c9");
    // Restores the saved locale so later tests in the process run under the same one.
    std::setlocale(LC_ALL, saved.c_str());
    if (!used)
        GTEST_LOG_(INFO) << "no UTF-8 locale with accented case rules here; checked in the C locale only";
}

TEST(WideStringUtils, PathFunctions)
{
    struct Case {
        const char* what;
        std::wstring got, expected;
    };
    // Note "strip dotted folder": the last dot anywhere wins, so an extensionless file in a dotted
    // folder loses everything after the folder's dot; "relative short" falls back to the file name
    // because the base is longer.
    const Case cases[] = {
        {"join plain", JoinPath(L"C:\\games", L"a.sgf"), L"C:\\games\\a.sgf"},
        {"join backslash", JoinPath(L"C:\\games\\", L"a.sgf"), L"C:\\games\\a.sgf"},
        {"join slash", JoinPath(L"/home/go/", L"a.sgf"), L"/home/go/a.sgf"},
        {"join empty", JoinPath(L"", L"a.sgf"), L"\\a.sgf"},
        {"name", PathFileName(L"C:\\games\\a.sgf"), L"a.sgf"},
        {"name slash", PathFileName(L"/home/go/b.sgf"), L"b.sgf"},
        {"name bare", PathFileName(L"a.sgf"), L"a.sgf"},
        {"name trailing", PathFileName(L"C:\\games\\"), L""},
        {"strip", StripExtension(L"C:\\games\\a.sgf"), L"C:\\games\\a"},
        {"strip dotted folder", StripExtension(L"C:\\my.games\\record"), L"C:\\my"},
        {"strip none", StripExtension(L"record"), L"record"},
        {"relative", RelativePath(L"C:\\src\\sub\\a.sgf", L"C:\\src"), L"sub\\a.sgf"},
        {"relative base sep", RelativePath(L"C:\\src\\sub\\a.sgf", L"C:\\src\\"), L"sub\\a.sgf"},
        {"relative slash", RelativePath(L"/src/sub/a.sgf", L"/src"), L"sub/a.sgf"},
        {"relative short", RelativePath(L"C:\\a.sgf", L"C:\\games\\long"), L"a.sgf"},
        {"parent", ParentFolder(L"C:\\games\\a.sgf"), L"C:\\games"},
        {"parent doubled", ParentFolder(L"C:\\games\\\\a.sgf"), L"C:\\games"},
        {"parent mixed", ParentFolder(L"/home/go\\a.sgf"), L"/home/go"},
        {"parent drive", ParentFolder(L"C:\\x.sgf"), L"C:"},
        {"parent none", ParentFolder(L"a.sgf"), L""},
        {"parent root", ParentFolder(L"/a.sgf"), L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
}
