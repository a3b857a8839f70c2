#pragma once
// The texts the tool dialogs show, as plain computation: the score result and the game
// information as a list. No wx.
#include <string>
#include <vector>

#include "platform/message_text.h"
#include "viewer/model/go_board.h"
#include "viewer/model/message_texts.h"

// Message 60004 (its translation when the conversions match) filled from the count: Chinese
// totals with half the shared points and half the komi each, the winner's text (60158 "B" only
// when Black is ahead, so a tie reads 60159 "W") and half the difference; Japanese totals with
// territory and the other side's dead stones, komi to White, and the whole difference.
std::wstring ScoreText(const ScoreResult& score, const platform::StringTable& strings, const MessageTexts& texts);

// The game information rows 22 to 41 that are not empty, one line each: the display name, ":"
// with two tabs after a name shorter than 8 characters (one after a longer one), the value, CR LF.
std::wstring GameInfoViewText(const std::vector<std::wstring>& values);
