#pragma once
// The value rules of the game setup and rules dialogs, kept apart from their windows.
#include <cstdint>
#include <string>

// Accepted ranges of the number fields.
inline constexpr int kMinHandicap = 0;
inline constexpr int kMaxHandicap = 9;
inline constexpr int kMinSetupBoardSize = 5;
inline constexpr int kMaxSetupBoardSize = 19;
inline constexpr int kMinEngineLevel = 1;
inline constexpr int kMaxEngineLevel = 10;
inline constexpr std::size_t kMaxPlayerNameChars = 90;

// Komi labels and rule names in the string table.
inline constexpr std::uint32_t kIdsChineseRule = 61269;
inline constexpr std::uint32_t kIdsJapaneseRule = 61270;
inline constexpr std::uint32_t kIdsKoreanRule = 61228;
inline constexpr std::uint32_t kIdsKomiStones = 61271; // "贴子数:"
inline constexpr std::uint32_t kIdsKomiPoints = 61272; // "贴目数:"
inline constexpr std::uint32_t kIdsBlackPlayerName = 61300;
inline constexpr std::uint32_t kIdsWhitePlayerName = 61301;
inline constexpr std::uint32_t kIdsHandicapBoard = 1; // handicap on a board that takes none

struct RuleChange {
    std::uint32_t komiLabelId;
    double komi;
};

// What choosing a rule does: Chinese (0) counts komi in stones, Japanese (1) and Korean (2) in
// points.
RuleChange RuleChangeFor(int ruleIndex);

// Commands of the board-size menu and the size each gives; 0 for any other command.
inline constexpr int kFirstBoardSizeCommand = 32874;
inline constexpr int kLastBoardSizeCommand = 32879;
int BoardSizeForCommand(int command);

// Handicap stones are only set on the square boards the play controller knows how to place them on.
bool HandicapFitsBoard(int handicap, int boardSize);

// Both panels start with this engine: a bare name, looked up on PATH and then in Debian's games
// folder when the game starts.
inline constexpr wchar_t kDefaultEnginePath[] = L"gnugo";
