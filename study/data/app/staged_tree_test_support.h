#pragma once
// For tests of the study assistant on the staged tree: where scripts/stage lays it out (the CTest
// fixture staged_tree runs it first), and every program-wide value a start-up sets put back.
#include <filesystem>
#include <string>

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/study_objects.h"
#include "study/data/app/study_start_up.h"
#include "study/data/base/log_file.h"
#include "study/data/library/eye_database.h"
#include "study/data/library/kb_pattern_library.h"

namespace study_test {

inline std::filesystem::path StagedBin()
{
    return (std::filesystem::path(__FILE__).parent_path() / "../../../build/stage/bin").lexically_normal();
}

inline void ResetStudyGlobals()
{
    SetStudyMessagePort(nullptr);
    CloseStudyData();
    FreeLanguageModule();
    FreeBoardModule();
    theDictionary.Clear();
    theEyeDatabase.Clear();
    for (CKbPatternLibrary& library : theKbPatternLibraries)
        library.Clear();
    SetMdbConnectTemplate(std::string());
    UiLanguage = kUiSimplifiedChinese;
    theOemIsBig5 = 0;
    theStudySettings = StudySettings();
    theBoardSettings = BoardSettings();
    theRuleSettings = RuleSettings();
    platform::OverrideProgramFolder(std::string());
    platform::OverrideSystemLocale(0, 0, 0);
    theLogFile.SetPath(std::string());
}

} // namespace study_test
