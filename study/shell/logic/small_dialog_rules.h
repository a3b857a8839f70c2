#pragma once
// The value rules of the small dialogs (go to move, label text, training set, board properties),
// kept apart from their windows.
#include <cstddef>
#include <string_view>

#include "study/data/base/training_list.h"

// Go to move N.
inline constexpr int kMaxGotoMove = 1000000;
// The move number of a quick button (1029 to 1035); -1 for any other id.
int QuickMoveNumber(int buttonId);

// A board label is stored in four bytes of GB text (and SGF labels hold no more), so the limit is
// counted in code page 936 bytes, not in characters.
inline constexpr std::size_t kMaxLabelBytes = 4;
inline constexpr int kLabelCodePage = 936;
bool LabelTextFits(std::wstring_view text);
// The string of the length message: "%d" the most characters.
inline constexpr std::uint32_t kIdsTextTooLong = 61420;

// The row the training-set chooser starts on: the list's default set, or the first when the
// default lies outside the list; -1 for an empty list.
int TrainingSetSelection(const CTrainingBlockList& list);

// Board properties: the slider shows the board's brightness offset + 128.
inline constexpr int kDefaultBrightness = 128;
inline constexpr int kMaxBrightness = 255;
inline constexpr int kStoneBaseStyle = 1;
// Only the picture style has a brightness to set.
inline bool BrightnessControlsShown(int style)
{
    return style == kStoneBaseStyle;
}
