#pragma once
// The data half of the Helper's start-up and shutdown. The application calls the start-up steps in
// this order (or StartStudyData for all of them), between starting its picture library and creating
// its main frame:
//   ReadLanguageAtStartUp, LoadLanguageModule, LoadStartUpDictionary, ReadRulesAtStartUp,
//   ReadHelperSettingsAtStartUp, LoadBoardModule, OpenStudyData, LoadEyeDatabase,
//   LoadKnowledgePatterns.
// and at the end, around its own steps: CloseStudyData, theLogFile.CloseFile(), FreeBoardModule,
// (its picture library), FreeLanguageModule.
// P is the program folder, R its parent, the data root; the user's settings lie in R + "custom\".
#include <cstdint>
#include <string>
#include <string_view>

std::string StudyProgramFolder(); // P, with a trailing separator
std::string StudyDataRoot();      // R, with a trailing separator
// R + "custom\" + name.
std::string CustomSettingsPath(std::string_view name);

// Copies P + name onto R + "custom\" + name when no file is there; a failed copy changes nothing.
void SeedSettingsFile(std::string_view name);

// Creates R + "custom\" level by level, seeds lang.ini and reads it: UiLanguage and theOemIsBig5.
void ReadLanguageAtStartUp();
// This run's language file from P: "HelperRes_E" for English, "HelperRes_TC" for Traditional
// Chinese, none for Simplified Chinese (the built-in texts). A missing file leaves the built-in ones.
void LoadLanguageModule();
// Takes the connection template from [DATABASE] Connect of the user's helper.ini (seeded first), so
// that every database opens through it; then, for English, loads theDictionary from P + "dic.mdb" in
// mode 0; for the other languages sets mode 1 and loads nothing.
void LoadStartUpDictionary();
// Seeds rule.ini and reads theRuleSettings from it.
void ReadRulesAtStartUp();
// Seeds helper.ini and reads theStudySettings and theBoardSettings from it.
void ReadHelperSettingsAtStartUp();
// theBoardModule: P + "board\" when that folder exists, else empty.
void LoadBoardModule();

// Opens go.mdb (also on a read-only connection for the library's SQL from outside), binds the game
// library, opens GoKB.mdb, loads every GoFile row, opens the eight record stores and loads the
// custom marks. Nothing is checked: what cannot be opened stays closed and answers with nothing.
// Also called by the online update, from its worker thread, after CloseStudyData.
void OpenStudyData();
// Closes both databases, the eight stores, empties the row table, saves the custom marks when
// changed and empties them. The eye shapes, the pattern libraries and the dictionary stay.
void CloseStudyData();

// Every start-up step above, then the eye shapes and the knowledge patterns, in order; first the
// temporary files that killed saves left in P and in R + "custom\" are removed.
void StartStudyData();

void FreeBoardModule();
// Back to the built-in texts.
void FreeLanguageModule();

// The language commands: writes LANG (0 the system's Chinese, 1 English) into R + "custom\lang.ini"
// for the next start and returns the id of the text to show: 61323 when written, else our own text
// that names the file.
std::uint32_t SetLanguageForNextStart(int value);
