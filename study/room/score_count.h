#pragma once
// The count of a finished position: area counting (Chinese rules) or territory counting (Japanese
// and Korean rules), with its texts and the points that show each side's area.
#include <string>
#include <vector>

#include "platform/message_text.h"
#include "study/data/base/board_model.h"

inline constexpr std::uint32_t kIdsScoreRuleUnsupported = 9;

struct ScoreInput {
    CBoard board;          // the position shown
    std::vector<int> dead; // the points marked dead (mark type 4)
    int ruleType = 0;      // 1 Chinese, 2 Japanese, 3 Korean
    double komi = 0;
    int handicap = 0;
    int blackLost = 0; // the current node's capture counts, 0 when there is none
    int whiteLost = 0;
};

enum ScoreMethod : int { ScoreNone = 0, ScoreArea = 1, ScoreTerritory = 2 };

struct ScoreResult {
    ScoreMethod method = ScoreNone;
    // Area: X and G, every point of each colour on the filled board. Territory: L and M, the points
    // of each side's regions.
    int blackPoints = 0;
    int whitePoints = 0;
    int blackPrisoners = 0; // territory only: white stones Black took
    int whitePrisoners = 0;
    int handicapDeducted = 0; // area only
    double black = 0;         // B
    double white = 0;         // W
    int winner = 0;           // 1 black, 2 white, 0 a tie (the controller keeps its winner)
    std::wstring resultText;
    std::wstring margin;
    std::wstring controllerText; // "result  margin"
    std::wstring message;        // the message box text; string 9 when nothing was counted
    std::vector<int> blackMarks; // mark type 5
    std::vector<int> whiteMarks; // mark type 6
};

ScoreMethod ScoreMethodFor(int ruleType);
// Never fails: a rule type that cannot be counted gives ScoreNone and string 9 as the message.
ScoreResult CountScore(const ScoreInput& input, const platform::StringTable& strings);
