/*
 * Checks the setup rules table by table, tracing each case by its rule index, command or handicap
 * and size. It also checks that the default engine's bare name resolves to the games folder when
 * PATH leaves that folder out.
 */
#include "study/shell/logic/setup_rules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/child_process.h"

namespace {

TEST(SetupRulesTest, ChineseRuleCountsKomiInStonesTheOthersInPoints)
{
    const struct {
        int ruleIndex;
        std::uint32_t label;
        double komi;
    } cases[] = {{0, kIdsKomiStones, 3.75}, {1, kIdsKomiPoints, 6.5}, {2, kIdsKomiPoints, 6.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ruleIndex);
        const RuleChange change = RuleChangeFor(c.ruleIndex);
        EXPECT_EQ(change.komiLabelId, c.label);
        EXPECT_EQ(change.komi, c.komi);
    }
}

TEST(SetupRulesTest, BoardSizeMenuCommandsGiveTheirSizes)
{
    const struct {
        int command;
        int size;
    } cases[] = {{32873, 0},  {32874, 19}, {32875, 5}, {32876, 9}, {32877, 11},
                 {32878, 13}, {32879, 15}, {32880, 0}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(BoardSizeForCommand(c.command), c.size) << c.command;
}

TEST(SetupRulesTest, HandicapNeedsAnOddBoardFromNineToNineteen)
{
    const struct {
        int handicap;
        int size;
        bool fits;
    } cases[] = {
        {0, 10, true},  {0, 5, true},   {1, 19, true}, {2, 9, true},   {9, 19, true},  {2, 17, true},
        {2, 10, false}, {1, 10, false}, {2, 7, false}, {2, 21, false}, {3, 18, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HandicapFitsBoard(c.handicap, c.size), c.fits) << c.handicap << " on " << c.size;
}

TEST(SetupRulesTest, DefaultEngineIsFoundInTheGamesFolderWithoutItOnPath)
{
    if (!std::filesystem::exists("/usr/games/gnugo"))
        GTEST_SKIP() << "GNU Go is not installed";
    const char* old = std::getenv("PATH");
    // Both the value and whether PATH existed at all are saved, so it can be restored or unset
    // afterwards.
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("PATH", "/usr/bin:/bin", 1);
    // End minus one drops the wide array's terminating null; each character is narrowed, which
    // keeps this ASCII name intact.
    const std::string path(std::begin(kDefaultEnginePath), std::end(kDefaultEnginePath) - 1);
    const std::string found = platform::FindExecutable(path);
    // PATH is put back before the check so later tests in the process see the original value.
    if (saved)
        ::setenv("PATH", saved->c_str(), 1);
    else
        ::unsetenv("PATH");
    EXPECT_EQ(found, "/usr/games/gnugo");
}

} // namespace
