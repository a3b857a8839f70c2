#include "study/data/app/study_objects.h"

#include "study/data/app/settings_files.h"

// Built in this order at program load, destroyed in the reverse order.
CDatabase theGameDatabase;
CDatabase theGameQueryDatabase;
CGoFileRowList theGoFileRows;
CGameLibrary theGameLibrary;
CGoCustom theGoCustom;
CPositionStatStore theGfpStatStore;
CPositionStatStore theGlpStatStore;
CKnowledgeStore theGfpKnowStore;
CPartialPositionStore theGppStore;
CKnowledgeStore theGppKnowStore;
CGbDictionary theDictionary;

// Plain values: the settings records start with their built-in defaults.
int UiLanguage = kUiSimplifiedChinese;
int theOemIsBig5 = 0;
StudySettings theStudySettings;
BoardSettings theBoardSettings;
RuleSettings theRuleSettings;
std::string theBoardModule;
