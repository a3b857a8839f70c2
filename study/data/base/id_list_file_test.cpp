/*
 * Tests of the id-list reader and writer on files in a temporary test folder. Reading is checked
 * on small texts, at and just past the id limit, and on a missing file. Writing is checked for its
 * one-id-a-line text, a round trip through the reader, an unwritable path and a write that fails
 * partway.
 */
#include "study/data/base/id_list_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "study/data/base/test_folder.h"

namespace {

TEST(IdListFileTest, ReadsIdsAndRanges)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<int> ids;
    };
    // The expected ids follow the parser. "[1,3 ]" gives 1 and 2 because the byte after 3 is a
    // blank, not "]", so the end counts as open. "[1,3", with nothing after the 3, is dropped. So
    // are "-4" and "{1,3}", whose first byte is neither a digit nor "[" or "(".
    const Case cases[] = {
        {"ids and ranges", "5\n[7,9]\n(10,13)\n[20,22)\n", {5, 7, 8, 9, 11, 12, 20, 21}},
        {"Windows line ends", "5\r\n[7,9]\r\n(10,13]\r\n", {5, 7, 8, 9, 11, 12, 13}},
        {"reversed range", "[9,7]\n", {}},
        {"not an id", "abc\n-4\n{1,3}\n", {}},
        {"leading number", "12abc\n", {12}},
        {"blanks before the numbers", "[ 1, 3]\n", {1, 2, 3}},
        {"closing byte right after the number", "[1,3 ]\n", {1, 2}},
        {"last line without its end", "4\n[1,3]", {4, 1, 2, 3}},
        {"range without a closing byte", "[1,3", {}},
        {"empty ranges", "(4,5)\n[4,4)\n(4,4]\n", {}},
        {"number too large", "99999999999\n7\n", {7}},
        {"up to the largest id", "[2147483645,2147483647]\n", {2147483645, 2147483646, 2147483647}},
        {"empty file", "", {}},
    };
    TestFolder folder;
    for (const Case& c : cases) {
        const std::string path = folder.Put("block.txt", c.text);
        // The -99 must be gone afterwards, because the reader clears the vector before it reads.
        std::vector<int> ids{-99};
        EXPECT_EQ(ReadIdListFile(path, ids), 1) << c.what;
        EXPECT_EQ(ids, c.ids) << c.what;
    }
    std::vector<int> ids{1};
    EXPECT_EQ(ReadIdListFile(folder / "missing.txt", ids), 0);
    EXPECT_TRUE(ids.empty());
}

TEST(IdListFileTest, RefusesFilesWithTooManyIds)
{
    TestFolder folder;
    // The first text gives 2,147,483,648 ids. The second reaches exactly 10,000,000 after its
    // range, so the two ids of its third line tip it over and everything read so far is dropped.
    for (const char* text : {"[0,2147483647]\n", "5\n[1,9999999]\n[1,2]\n"}) {
        const std::string path = folder.Put("block.txt", text);
        std::vector<int> ids{1};
        EXPECT_EQ(ReadIdListFile(path, ids), 0) << text;
        EXPECT_TRUE(ids.empty()) << text;
    }
    const std::string path = folder.Put("block.txt", "[1,9999999]\n5\n");
    std::vector<int> ids;
    EXPECT_EQ(ReadIdListFile(path, ids), 1); // exactly the limit
    EXPECT_EQ(ids.size(), kMaxIdListIds);
}

TEST(IdListFileTest, WritesOneIdALineAndReadsItBack)
{
    TestFolder folder;
    const std::string path = folder / "list.txt";
    ASSERT_EQ(WriteIdListFile({3, 1, 2, -7}, path), 1);
    EXPECT_EQ(folder.Get("list.txt"), "3\n1\n2\n-7\n");
    ASSERT_EQ(WriteIdListFile({3, 1, 2}, path), 1);
    std::vector<int> ids;
    ASSERT_EQ(ReadIdListFile(path, ids), 1);
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(WriteIdListFile({1}, folder / "no/such/folder/list.txt"), 0);
}

TEST(IdListFileTest, FailedWriteKeepsTheOldFile)
{
    TestFolder folder;
    const std::string old = "1\n2\n3\n";
    const std::string path = folder.Put("list.txt", old);
    std::vector<int> many(100000);
    for (int i = 0; i < 100000; ++i)
        many[static_cast<std::size_t>(i)] = 1000000 + i;

    // Writes past 4 KB fail (EFBIG): the disk "fills up" in the middle of the new file.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, a write past the size limit fails with EFBIG instead of ending the
    // test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int result = WriteIdListFile(many, path);
    // The limit and handler are restored before any check, so later writes by the test framework
    // are not cut off.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, 0);
    // The old content must be intact, and no other file may remain in the folder.
    EXPECT_EQ(folder.Get("list.txt"), old);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"list.txt"}) << "a half-written file was left behind";
}

} // namespace
