/*
 * Tests CWeightedPicker statistically. Shares are checked over 100000 picks within 0.02, and the
 * cases with nothing to pick give -1.
 */
#include "study/data/base/weighted_picker.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::map<int, int> CountPicks(CWeightedPicker& picker, int picks)
{
    std::map<int, int> counts;
    for (int i = 0; i < picks; ++i)
        ++counts[picker.Pick()];
    return counts;
}

TEST(WeightedPickerTest, PicksInProportionToTheWeights)
{
    struct Case {
        std::vector<int> weights;
        std::map<int, double> shares;
    };
    // 30000, 30000 and 40000 total 100000, so the expected shares are 0.3, 0.3 and 0.4. The weight
    // -1 counts as 1 beside 3, giving 0.25 and 0.75.
    const Case cases[] = {
        {{0, 5, 0, 5}, {{1, 0.5}, {3, 0.5}}},
        // Beyond the range of a 15-bit generator the last weight still gets its share.
        {{30000, 30000, 40000}, {{0, 0.3}, {1, 0.3}, {2, 0.4}}},
        {{-1, 3}, {{0, 0.25}, {1, 0.75}}}, // weights count by their absolute value
    };
    constexpr int kPicks = 100000;
    for (const Case& c : cases) {
        CWeightedPicker picker;
        for (int w : c.weights)
            picker.Add(w);
        const auto counts = CountPicks(picker, kPicks);
        // Any index missing from the expected shares fails here, including -1 and indices of zero
        // weights.
        for (const auto& [index, count] : counts)
            EXPECT_TRUE(c.shares.count(index)) << "picked " << index;
        for (const auto& [index, share] : c.shares) {
            const auto found = counts.find(index);
            // An expected index never picked counts as a share of 0 rather than being skipped.
            const double got = found == counts.end() ? 0.0 : static_cast<double>(found->second) / kPicks;
            EXPECT_NEAR(got, share, 0.02) << "index " << index;
        }
    }
}

TEST(WeightedPickerTest, NothingToPickGivesNoIndex)
{
    CWeightedPicker none;
    EXPECT_EQ(none.Pick(), -1);
    CWeightedPicker zeros;
    // Two zero weights give a total of 0, which Pick treats as nothing to pick.
    zeros.Add(0);
    zeros.Add(0);
    EXPECT_EQ(zeros.Pick(), -1);
    // The fixed seed makes the draws repeatable. With index 0 weighted 0, every one of the 100
    // picks must be 1.
    CWeightedPicker one(7);
    one.Add(0);
    one.Add(2);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(one.Pick(), 1);
}

} // namespace
