/*
 * Start-up and shutdown of the Helper's data. The file works out the program folder P and its
 * parent R, copies missing settings files from P into R + "custom\", reads the language, rules and
 * settings, sets the database connection template, and opens the game and knowledge databases and
 * the eight record stores listed in kStores. The steps share the program-wide objects of
 * study_objects.h, and each step relies on the ones before it. CloseStudyData undoes only the data
 * part, so OpenStudyData can follow it again, for example in the online update.
 */
#include "study/data/app/study_start_up.h"

#include "platform/file_system.h"
#include "platform/ini_file.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/program_paths.h"
#include "study/data/library/eye_database.h"
#include "study/data/library/kb_pattern_library.h"

namespace {

// Seed files are a few hundred bytes; anything far larger is no seed.
constexpr std::uint64_t kMaxSeedBytes = 1 << 20;

// One record store with its file name in P and the mode passed to its Open. OpenStudyData and
// CloseStudyData walk the same table, so a store added here is both opened and closed.
struct StoreToOpen {
    CRecordStore& store;
    const char* name;
    int mode; // 1 reads and writes, 0 only reads
};

// In the order of opening and closing.
const StoreToOpen kStores[] = {
    {theGfpStore, "GFP.dat", 0},         {theGfpStatStore, "GFPStat.dat", 0}, {theGlpStore, "GLP.dat", 0},
    {theGlpStatStore, "GLPStat.dat", 0}, {theGfp2Store, "GFP2.dat", 1},       {theGfpKnowStore, "GFPKnow.dat", 1},
    {theGppStore, "GPP.dat", 1},         {theGppKnowStore, "GPPKnow.dat", 1},
};

} // namespace

std::string StudyProgramFolder()
{
    std::string folder;
    GetProgramDir(folder);
    return folder;
}

std::string StudyDataRoot()
{
    std::string root;
    // With P = "/x/bin/", R is "/x/", so the settings go to "/x/custom\".
    ParentOfDirPath(StudyProgramFolder(), root);
    return root;
}

std::string CustomSettingsPath(std::string_view name)
{
    // CustomSettingsPath("") gives the custom folder itself, which start-up creates and cleans.
    return StudyDataRoot() + "custom\\" + std::string(name);
}

void SeedSettingsFile(std::string_view name)
{
    const std::string target = CustomSettingsPath(name);
    // A file the user already has is never replaced, so changed seeds in P do not override saved
    // settings.
    if (FileExistsAt(target))
        return;
    // When the seed is missing or cannot be read, nothing is written and the reader falls back to
    // its defaults.
    if (const auto seed = platform::ReadWholeFile(StudyProgramFolder() + std::string(name), kMaxSeedBytes))
        platform::WriteFileAtomically(target, *seed);
}

void ReadLanguageAtStartUp()
{
    // Without the folder every settings write would fail, the language commands' included.
    CreateDirTree(CustomSettingsPath(""));
    // The seed goes in after the folder exists, since the copy is written into that folder.
    SeedSettingsFile("lang.ini");
    ReadLanguageSetting(CustomSettingsPath("lang.ini"));
}

void LoadLanguageModule()
{
    platform::StringTable& strings = HelperStrings();
    // Clearing first makes Simplified Chinese, and a language whose file is missing, fall back to
    // the built-in texts. Otherwise the texts of an earlier load would stay.
    strings.ClearLanguage();
    if (UiLanguage == kUiEnglish)
        strings.LoadLanguageFile(StudyProgramFolder(), "HelperRes_E");
    else if (UiLanguage == kUiTraditionalChinese)
        strings.LoadLanguageFile(StudyProgramFolder(), "HelperRes_TC");
}

void LoadStartUpDictionary()
{
    SeedSettingsFile("helper.ini");
    // The template must be set before any MdbOpen, which includes dic.mdb below and go.mdb and
    // GoKB.mdb in OpenStudyData. So this step has to come before OpenStudyData.
    SetMdbConnectTemplate(
        platform::GetIniString(CustomSettingsPath("helper.ini"), "DATABASE", "Connect", kDefaultMdbConnectTemplate));
    if (UiLanguage != kUiEnglish) {
        theDictionary.SetMode(CGbDictionary::ModeBig5);
        return;
    }
    theDictionary.SetMode(CGbDictionary::ModeEnglish);
    // The dictionary database is opened here only for the load and closed right after.
    CDatabase dictionary;
    MdbOpen(StudyProgramFolder() + "dic.mdb", dictionary);
    theDictionary.Load(dictionary, CGbDictionary::ModeEnglish);
    dictionary.Close();
}

void ReadRulesAtStartUp()
{
    SeedSettingsFile("rule.ini");
    ReadRuleSettings(CustomSettingsPath("rule.ini"));
}

void ReadHelperSettingsAtStartUp()
{
    SeedSettingsFile("helper.ini");
    const std::string path = CustomSettingsPath("helper.ini");
    ReadStudySettings(path);
    ReadBoardSettings(path);
}

void LoadBoardModule()
{
    // A folder that is missing gives an empty string, so callers can test theBoardModule for
    // emptiness.
    const std::string folder = StudyProgramFolder() + "board/";
    theBoardModule = platform::FolderExists(folder) ? folder : std::string();
}

void FreeBoardModule()
{
    theBoardModule.clear();
}

void FreeLanguageModule()
{
    HelperStrings().ClearLanguage();
}

void OpenStudyData()
{
    const std::string program = StudyProgramFolder();
    const std::string root = StudyDataRoot();
    MdbOpen(program + "go.mdb", theGameDatabase);
    MdbOpenReadOnly(program + "go.mdb", theGameQueryDatabase);
    // The library is bound to both connections, the custom marks and R before LoadAllRows reads
    // the GoFile rows through it.
    theGameLibrary.SetDatabase(&theGameDatabase);
    theGameLibrary.SetReadOnlyDatabase(&theGameQueryDatabase);
    theGameLibrary.SetCustomTable(&theGoCustom);
    theGameLibrary.SetDataRoot(root);
    theGameLibrary.SetMode(0);
    MdbOpen(program + "GoKB.mdb", theKnowledgeDatabase);
    theGameLibrary.LoadAllRows(theGoFileRows);
    // Each store opens on its own. A missing or bad file leaves just that store closed.
    for (const StoreToOpen& s : kStores)
        s.store.Open(program + s.name, s.mode);
    // The marks file lies under R, not P, so it survives a replacement of the program folder.
    theGoCustom.Load(GoCustomFilePath(root));
}

void CloseStudyData()
{
    theGameDatabase.Close();
    theGameQueryDatabase.Close();
    theKnowledgeDatabase.Close();
    for (const StoreToOpen& s : kStores)
        s.store.Close();
    theGoFileRows.Clear();
    // Saving must come before Clear, or changed marks would be lost. An unchanged set is not
    // rewritten.
    theGoCustom.SaveIfDirty();
    theGoCustom.Clear();
}

void StartStudyData()
{
    // Saves killed half-way leave their temporary files in the folders the Helper writes to.
    platform::RemoveLeftoverTemporaryFiles(StudyProgramFolder());
    platform::RemoveLeftoverTemporaryFiles(CustomSettingsPath(""));
    // The language comes first because the language module and the dictionary mode depend on
    // UiLanguage. The dictionary step sets the connection template that OpenStudyData needs. The
    // eye shapes and patterns come last because they come from GoKB.mdb, which OpenStudyData
    // opens.
    ReadLanguageAtStartUp();
    LoadLanguageModule();
    LoadStartUpDictionary();
    ReadRulesAtStartUp();
    ReadHelperSettingsAtStartUp();
    LoadBoardModule();
    OpenStudyData();
    LoadEyeDatabase();
    LoadKnowledgePatterns();
}

std::uint32_t SetLanguageForNextStart(int value)
{
    // The write fails when the custom folder is missing or lang.ini cannot be written, for example
    // when it is a folder.
    return WriteLanguageSetting(CustomSettingsPath("lang.ini"), value) ? kIdsLanguageAtNextStart : kIdsLanguageNotSaved;
}
