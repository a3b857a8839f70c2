/*
 * Table tests for the small-dialog rules, including the ids just outside the quick-button range
 * and label texts that mix ASCII and CJK characters.
 */
#include "study/shell/logic/small_dialog_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(SmallDialogRulesTest, QuickButtonsGiveTheirMoveNumbers)
{
    const struct {
        int id;
        int number;
    } cases[] = {{1028, -1},  {1029, 1},   {1030, 50},  {1031, 100}, {1032, 150},
                 {1033, 200}, {1034, 250}, {1035, 300}, {1036, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(QuickMoveNumber(c.id), c.number) << c.id;
}

TEST(SmallDialogRulesTest, LabelTextIsCountedInGbBytes)
{
    const struct {
        const wchar_t* text;
        bool fits;
    } cases[] = {
        {L"", true},     {L"A", true},      {L"ABCD", true},    {L"黑白", true},   {L"A黑", true},
        {L"!黑@", true}, {L"ABCDE", false}, {L"黑白子", false}, {L"A黑白", false}, {L"!黑@#", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LabelTextFits(c.text), c.fits) << std::wstring(c.text);
}

TEST(SmallDialogRulesTest, TrainingChooserStartsOnTheDefaultSetOrTheFirst)
{
    CTrainingBlockList list;
    // A list with no blocks has no row to select.
    EXPECT_EQ(TrainingSetSelection(list), -1);
    for (int i = 0; i < 3; ++i)
        list.blocks.push_back(std::make_unique<CTrainingBlock>());
    const struct {
        int current;
        int row;
    } cases[] = {{0, 0}, {2, 2}, {3, 0}, {-1, 0}};
    for (const auto& c : cases) {
        list.current = c.current;
        EXPECT_EQ(TrainingSetSelection(list), c.row) << c.current;
    }
}

TEST(SmallDialogRulesTest, OnlyTheStoneBaseStyleHasABrightness)
{
    EXPECT_FALSE(BrightnessControlsShown(0));
    EXPECT_TRUE(BrightnessControlsShown(1));
    EXPECT_FALSE(BrightnessControlsShown(2));
}

} // namespace
