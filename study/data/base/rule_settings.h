#pragma once
// The rules of a game to be played: copied whole into every room and into its play controller.

// Rule types: 1 Chinese, 2 Japanese, 3 Korean.
struct RuleSettings {
    int ruleType = 2;
    double komi = 6.5;
    int handicap = 0;
    int boardSize = 0; // 0 or less: 19
    int blind = 0;     // 1: the room hides the stones on its board while the game runs
};
