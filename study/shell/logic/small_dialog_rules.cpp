/*
 * Holds the value rules of the small dialogs: move numbers for the quick buttons, the byte limit
 * for labels, and the starting row of the training chooser.
 */
#include "study/shell/logic/small_dialog_rules.h"

#include "platform/codepage.h"

int QuickMoveNumber(int buttonId)
{
    constexpr int kNumbers[] = {1, 50, 100, 150, 200, 250, 300};
    constexpr int kFirst = 1029;
    const int index = buttonId - kFirst;
    // Button 1029 is index 0 and gives move 1, and 1035 gives 300; an id outside these seven gives
    // -1.
    return index >= 0 && index < static_cast<int>(std::size(kNumbers)) ? kNumbers[index] : -1;
}

bool LabelTextFits(std::wstring_view text)
{
    return platform::WideToBytes(text, kLabelCodePage).size() <= kMaxLabelBytes;
}

int TrainingSetSelection(const CTrainingBlockList& list)
{
    const int count = static_cast<int>(list.blocks.size());
    if (count == 0)
        return -1;
    return list.current >= 0 && list.current < count ? list.current : 0;
}
