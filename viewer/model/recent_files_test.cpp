/*
 * Tests that the recent-file list matches paths ignoring ASCII case only, keeps the newest entry
 * last and at most thirty entries, and stores play paths as text that reads back. The text it
 * reads back includes damaged text as an options file might hold it.
 */
#include "viewer/model/recent_files.h"

#include <string>

#include <gtest/gtest.h>

TEST(RecentFiles, LookupIgnoresAsciiCaseOnly)
{
    RecentFileItemList list;
    list.Remember(L"c:\\games\\a.sgf", PlayPath{{2, 0}, 5});
    // This path's only letters outside ASCII stay lower case in the stored key.
    list.Remember(L"c:\\games\\\u00e9t\u00e9.sgf", PlayPath{{}, 7});

    PlayPath found;
    ASSERT_TRUE(list.Lookup(L"C:\\GAMES\\A.SGF", found));
    EXPECT_EQ(found, (PlayPath{{2, 0}, 5}));
    EXPECT_EQ(list.GetItems().front().name, L"C:\\GAMES\\A.SGF");

    // Only ASCII letters are folded, so a different non-ASCII case is another file.
    PlayPath untouched{{9}, 9};
    // Upper-casing this path folds only its ASCII letters, so its key keeps the capital non-ASCII
    // letters. It matches no entry, and the out-parameter stays as it was.
    EXPECT_FALSE(list.Lookup(L"C:\\GAMES\\\u00c9T\u00c9.SGF", untouched));
    EXPECT_EQ(untouched, (PlayPath{{9}, 9}));
    EXPECT_TRUE(list.Lookup(L"C:\\GAMES\\\u00e9t\u00e9.sgf", untouched));
    EXPECT_EQ(untouched, (PlayPath{{}, 7}));
    EXPECT_NE(list.Find(L"C:\\GAMES\\A.SGF"), list.end());
    EXPECT_EQ(list.Find(L"c:\\games\\a.sgf"), list.end()); // Find takes the key already upper-cased
}

TEST(RecentFiles, RememberMovesAnEntryToTheEndAndKeepsThirty)
{
    RecentFileItemList list;
    list.Remember(L"a.sgf", PlayPath{{}, 1});
    list.Remember(L"b.sgf", PlayPath{{}, 2});
    // This is the same file as a.sgf by ASCII case, so its entry is replaced and moved behind
    // b.sgf.
    list.Remember(L"A.SGF", PlayPath{{1}, 3});
    ASSERT_EQ(list.Size(), 2u);
    EXPECT_EQ(list.GetItems().front().name, L"B.SGF");
    EXPECT_EQ(list.GetItems().back().name, L"A.SGF");
    EXPECT_EQ(list.GetItems().back().playPath, "1,3");

    RecentFileItemList full;
    // With 31 files, f0, the oldest, is dropped and f1 to f30 remain.
    for (int i = 0; i < 31; ++i)
        full.Remember(L"f" + std::to_wstring(i) + L".sgf", PlayPath{{}, i});
    ASSERT_EQ(full.Size(), 30u);
    PlayPath path;
    EXPECT_FALSE(full.Lookup(L"f0.sgf", path));
    EXPECT_TRUE(full.Lookup(L"f1.sgf", path));
    EXPECT_TRUE(full.Lookup(L"f30.sgf", path));
    EXPECT_EQ(path.nodeIndex, 30);

    // A longer list read from the options file is trimmed by the next Remember.
    RecentFileItemList read;
    for (int i = 0; i < 40; ++i)
        read.Append({L"R" + std::to_wstring(i), "0"});
    // The 40 appended entries plus the new one make 41, so the oldest 11, R0 to R10, go and R11
    // leads.
    read.Remember(L"new.sgf", PlayPath{});
    EXPECT_EQ(read.Size(), 30u);
    EXPECT_EQ(read.GetItems().front().name, L"R11");
}

TEST(RecentFiles, PlayPathText)
{
    struct Case {
        PlayPath path;
        std::string text;
    };
    const Case cases[] = {
        {{{1, 0}, 3}, "1,0,3"}, {{{}, 0}, "0"}, {{{}, 7}, "7"}, {{{2, 0}, 5}, "2,0,5"}, {{{12}, 140}, "12,140"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecentFileItemList::PlayPathText(c.path), c.text);
        EXPECT_EQ(RecentFileItemList::ParsePlayPath(c.text), c.path) << c.text;
    }

    struct Read {
        std::string text;
        PlayPath path;
    };
    // These are texts no writer produces. Blanks between pieces are skipped, a piece without
    // leading digits reads 0, digits stop at the first other character, and a value saturates at
    // INT_MAX.
    const Read damaged[] = {
        {"1, 2, 3", {{1, 2}, 3}},
        {"", {{}, 0}},
        {" , ,", {{}, 0}},
        {"x,4", {{0}, 4}},
        {"3a,2", {{3}, 2}},
        {"-1,5", {{-1}, 5}},
        {"99999999999,1", {{2147483647}, 1}},
    };
    for (const Read& r : damaged)
        EXPECT_EQ(RecentFileItemList::ParsePlayPath(r.text), r.path) << r.text;

    RecentFileItemList list;
    // Lookup parses the stored text, so an entry stored with blanks still gives its path.
    list.Append({L"C:\\DAMAGED.SGF", "1, 2, 3"});
    PlayPath path;
    ASSERT_TRUE(list.Lookup(L"c:\\damaged.sgf", path));
    EXPECT_EQ(path, (PlayPath{{1, 2}, 3}));
}
