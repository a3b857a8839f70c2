#pragma once
// The Helper's three settings files in the data root's "custom" folder: lang.ini (the interface
// language), rule.ini (the default rules) and helper.ini (study and board settings), read once at
// start-up into the program-wide records below and written back when the user keeps a choice.
// Numbers are read and written without the locale.
#include <string>

#include "study/data/base/rule_settings.h"

// Interface languages.
inline constexpr int kUiEnglish = 0;
inline constexpr int kUiSimplifiedChinese = 1;  // GB, the built-in texts
inline constexpr int kUiTraditionalChinese = 2; // BIG5

// Copied whole into every room.
struct StudySettings {
    int StoneSound = 1;
    int PromptSound = 1;
    int StoneDelay = 500; // milliseconds between moves of automatic replay
    int ShowGFPKnow = 0;
    int ShowGFPState = 1;
    int ShowGLPState = 1;
    int ShowMatrixMatch = 0; // never stored
    double GFPPer = 0.0;
    double GLPPer = 0.0;
    int ShowCue = 0;
    int ShowBranch = 0;
    int RandCoor = 1;
    // Base address of the library's game files ("[SETTING] GameFileURL", ends with "/"); empty:
    // nothing is downloaded. Read only, never written back.
    std::string GameFileURL;
};

// Also the order of these values inside every board control. All zero until helper.ini is read.
struct BoardSettings {
    int BoardStyle = 0; // 0 traditional, 1 stone base pictures, 2 simple
    int ShowScale = 0;
    int ShowGraphBoardFrame = 0;
    int EmphasizeBoard = 0;
    int GraphBoardLight = 0; // brightness offset -128..127
};

// The program-wide records (defined with the other program-wide objects).
extern int UiLanguage;   // 1 until lang.ini is read
extern int theOemIsBig5; // 1 when the system's OEM code page is 950
extern StudySettings theStudySettings;
extern BoardSettings theBoardSettings;
extern RuleSettings theRuleSettings;

// Readers take the file's full path; a missing file, section or key gives the key's default.
// Writers write key by key and return whether every key reached the file.
void ReadLanguageSetting(const std::string& path);
bool WriteLanguageSetting(const std::string& path, int value);
void ReadRuleSettings(const std::string& path);
bool WriteRuleSettings(const std::string& path, const RuleSettings& rules);
void ReadStudySettings(const std::string& path);
bool WriteStudySettings(const std::string& path);
void ReadBoardSettings(const std::string& path);
bool WriteBoardSettings(const std::string& path);
