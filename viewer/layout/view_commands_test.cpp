/*
 * Checks the toggle rules through both functions at once: each apply is followed by tick queries
 * on the same Options, so a change and its tick are proved to agree.
 */
#include "viewer/layout/view_commands.h"

#include <gtest/gtest.h>

#include "viewer/model/options.h"

namespace {

TEST(ViewCommandsTest, MoveNumbersRememberHowManyMovesTheyShow)
{
    Options options;
    // A count of 0 takes the fallback branch, so the toggle must store kAllMoves and tick the
    // all-moves item.
    options.viewOptions.showMoveCount = 0;
    ApplyViewCommand(32878, options);
    EXPECT_TRUE(options.viewOptions.showMoveNumber);
    EXPECT_EQ(options.viewOptions.showMoveCount, kAllMoves);
    EXPECT_EQ(ViewCommandTicked(32842, options), true);

    // With a positive count already stored, the toggle keeps it: 50 stays and its item is ticked.
    options.viewOptions.showMoveNumber = false;
    options.viewOptions.showMoveCount = 50;
    ApplyViewCommand(32878, options);
    EXPECT_EQ(options.viewOptions.showMoveCount, 50);
    EXPECT_EQ(ViewCommandTicked(32839, options), true);

    // "Last 10 Moves", "No Move Number", then the toggle: the last 10 again.
    ApplyViewCommand(32840, options);
    // Turning numbers off leaves the count at 10, so the off item is ticked and the 10 item is
    // not, until the toggle turns numbers on again.
    ApplyViewCommand(32838, options);
    EXPECT_FALSE(options.viewOptions.showMoveNumber);
    EXPECT_EQ(options.viewOptions.showMoveCount, 10);
    EXPECT_EQ(ViewCommandTicked(32838, options), true);
    EXPECT_EQ(ViewCommandTicked(32840, options), false);
    ApplyViewCommand(32878, options);
    EXPECT_EQ(ViewCommandTicked(32840, options), true);
    EXPECT_EQ(ViewCommandTicked(32878, options), true);
    EXPECT_EQ(ViewCommandTicked(32838, options), false);
}

TEST(ViewCommandsTest, FourQuarterTurnsComeBackUnticked)
{
    Options options;
    // rotate steps through 1, 2, 3, 0; only the fourth apply brings it back to 0 and unticked.
    for (int i = 1; i <= 4; ++i) {
        ApplyViewCommand(32920, options);
        EXPECT_EQ(options.viewOptions.rotate, i % 4);
        EXPECT_EQ(ViewCommandTicked(32920, options), i != 4);
    }
}

// Every toggle flips its tick and asks for exactly its own follow-up.
TEST(ViewCommandsTest, EachToggleFlipsItsTickAndNamesItsFollowUp)
{
    // Which ViewCommandEffect flag a case expects; Nothing means an effect with every flag false.
    enum Follow { Notify, BranchMode, Relayout, Tip, Sound, Nothing };
    const struct {
        int id;
        Follow follow;
    } cases[] = {
        {32878, Notify},   {32792, Notify},  {32794, Notify},  {32877, Notify},     {32930, Notify},
        {32921, Notify},   {32922, Notify},  {32917, Tip},     {32905, BranchMode}, {33011, Relayout},
        {33010, Relayout}, {32906, Nothing}, {32908, Nothing}, {32885, Sound},
    };
    // Only self-inverse ids are listed. 32838, the "last N" ids and 32920 do not come back after
    // two applies, so they are left out.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Options options;
        // A positive count, so turning numbers on keeps it instead of taking the kAllMoves
        // fallback.
        options.viewOptions.showMoveCount = 10;
        // Every listed id is a toggle, so the optional holds a value before it is read.
        const bool before = *ViewCommandTicked(c.id, options);
        const std::optional<ViewCommandEffect> effect = ApplyViewCommand(c.id, options);
        ASSERT_TRUE(effect);
        EXPECT_EQ(*ViewCommandTicked(c.id, options), !before);
        EXPECT_EQ(effect->notify, c.follow == Notify);
        EXPECT_EQ(effect->branchMode, c.follow == BranchMode);
        EXPECT_EQ(effect->relayoutPanes, c.follow == Relayout);
        EXPECT_EQ(effect->branchTip, c.follow == Tip);
        EXPECT_EQ(effect->sound, c.follow == Sound);
        // The second apply must restore the first tick, which shows the change is a flip rather
        // than a set.
        ApplyViewCommand(c.id, options);
        EXPECT_EQ(*ViewCommandTicked(c.id, options), before);
    }
    Options options;
    // 32900 is in neither switch, so both functions give an empty optional.
    EXPECT_FALSE(ApplyViewCommand(32900, options));
    EXPECT_FALSE(ViewCommandTicked(32900, options));
}

} // namespace
