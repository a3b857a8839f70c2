/*
 * Tests of CLogFile and LogPrintf that read the file back and match every line against one
 * pattern: stamp, a tick that may be negative, then the message up to "\r\n". They cover creation
 * on first use, cutting of long messages, emptying at the size limit, lines from many threads, an
 * unwritable path and the default path.
 */
#include "study/data/base/log_file.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "study/data/base/program_paths.h"
#include "study/data/base/test_folder.h"

namespace {

// Group 1 captures the message, so checks can compare it without knowing the time.
const std::regex kLine(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\(-?\d+\), (.*)\r\n$)");

// The file's lines, each with its "\r\n".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end + 2 - start));
    // Text left after the last "\r\n" fails the test, so a line that lost its end shows up here.
    EXPECT_EQ(start, text.size()) << "text after the last line end";
    return lines;
}

TEST(LogFileTest, LinesAreStampedAndTheFileIsMadeOnFirstUse)
{
    TestFolder folder;
    CLogFile log(folder / "log.txt");
    // Constructing the log does not create the file; only the first written line does.
    EXPECT_FALSE(std::filesystem::exists(folder / "log.txt"));
    EXPECT_EQ(LogPrintf(log, "%s download error", "GoMDB.ini"), 1);
    EXPECT_EQ(log.WriteLine("UnZip file(x.zip) error!"), 1);
    const auto lines = Lines(folder.Get("log.txt"));
    ASSERT_EQ(lines.size(), 2u);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(lines[0], match, kLine)) << lines[0];
    EXPECT_EQ(match[1], "GoMDB.ini download error");
    ASSERT_TRUE(std::regex_match(lines[1], match, kLine)) << lines[1];
    EXPECT_EQ(match[1], "UnZip file(x.zip) error!");
}

TEST(LogFileTest, LongMessagesAreCutButKeepTheirLineEnd)
{
    TestFolder folder;
    CLogFile log(folder / "log.txt");
    LogPrintf(log, "%s", std::string(5000, 'p').c_str());
    log.WriteLine(std::string(5000, 'w'));
    const auto lines = Lines(folder.Get("log.txt"));
    ASSERT_EQ(lines.size(), 2u);
    for (const auto& line : lines) {
        EXPECT_TRUE(std::regex_match(line, kLine));
        // 3,071 bytes, line end included, is the most WriteLine lets a line grow to.
        EXPECT_LE(line.size(), 3071u);
    }
    // LogPrintf keeps the first 2,047 bytes of the formatted message and no more.
    EXPECT_NE(lines[0].find(std::string(2047, 'p') + "\r\n"), std::string::npos);
    EXPECT_EQ(lines[0].find(std::string(2048, 'p')), std::string::npos);
}

TEST(LogFileTest, EmptiedOnlyOnceItHasGrownPastTheLimit)
{
    struct Case {
        std::size_t size;
        bool emptied;
    };
    // 5,120,001 bytes is past the limit, so the file is emptied before the new line. At exactly
    // 5,120,000 bytes the line is appended after the old bytes.
    for (const Case& c : {Case{5120001, true}, Case{5120000, false}}) {
        TestFolder folder;
        folder.Put("log.txt", std::string(c.size, 'o'));
        CLogFile log(folder / "log.txt");
        log.WriteLine("next");
        const std::string text = folder.Get("log.txt");
        const std::string last = text.substr(c.emptied ? 0 : c.size);
        EXPECT_TRUE(std::regex_match(last, kLine)) << c.size;
        EXPECT_EQ(text.size(), (c.emptied ? 0 : c.size) + last.size()) << c.size;
    }
}

TEST(LogFileTest, ThreadsNeverMixTheirLines)
{
    TestFolder folder;
    CLogFile log(folder / "log.txt");
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 1000; ++i)
                LogPrintf(log, "thread %d line %d", t, i);
        });
    for (auto& thread : threads)
        thread.join();

    const auto lines = Lines(folder.Get("log.txt"));
    // 8 threads write 1,000 lines each. If all 8,000 messages are distinct and every line is well
    // formed, no line was split or merged with another.
    ASSERT_EQ(lines.size(), 8000u);
    std::set<std::string> messages;
    std::smatch match;
    for (const auto& line : lines) {
        ASSERT_TRUE(std::regex_match(line, match, kLine)) << line;
        messages.insert(match[1]);
    }
    EXPECT_EQ(messages.size(), 8000u);
}

TEST(LogFileTest, UnwritableLogLosesTheLineQuietly)
{
    TestFolder folder;
    CLogFile log(folder / "no/such/folder/log.txt");
    // WriteLine still returns 1 when the line is lost, while AppendText reports the failed open
    // with 0.
    EXPECT_EQ(log.WriteLine("lost"), 1);
    EXPECT_EQ(log.AppendText("lost"), 0);
}

TEST(LogFileTest, ProgramLogLiesInTheProgramFolder)
{
    std::string expected;
    GetProgramDir(expected);
    CLogFile log;
    EXPECT_EQ(log.Path(), expected + "log.txt");
}

} // namespace
