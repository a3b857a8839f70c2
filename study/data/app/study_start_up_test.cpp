/*
 * Tests the Helper's data start-up against a copy of the staged tree. SetUp copies the staged bin
 * folder to P = a temporary root + "bin", points the program folder there and fakes an English
 * system with UTF-8 code pages. Each test then calls the start-up steps or StartStudyData and
 * checks the program-wide objects, the files in R + "custom" and the open state of the databases
 * and stores. TearDown restores the current folder and calls ResetStudyGlobals, so no state leaks
 * from one test into the next.
 */
#include "study/data/app/study_start_up.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/child_process.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "study/data/app/helper_strings.h"
#include "study/data/app/message_by_id.h"
#include "study/data/app/online_update.h"
#include "study/data/app/settings_files.h"
#include "study/data/app/staged_tree_test_support.h"
#include "study/data/app/study_objects.h"
#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/eye_database.h"
#include "study/data/library/kb_pattern_library.h"
#include "tests/support/file_bytes.h"

namespace fs = std::filesystem;

namespace {

// The restart message in each language. The Simplified Chinese one is also the built-in text that
// remains when no language file loads.
const wchar_t kEnglishRestart[] = L"The language setting takes effect when the program is started again.";
const wchar_t kTraditionalRestart[] = L"語言的設置將會在程序重啟的時候有效.";
const wchar_t kChineseRestart[] = L"语言的设置将会在程序重启的时候有效.";

using study_test::StagedBin;

// The number of GoFile rows as the sqlite3 shell counts them in the staged go.mdb.
int StagedGameCount()
{
    // The count comes from the sqlite3 shell, so the row count checks OpenStudyData against a
    // source independent of the code under test.
    platform::ChildProcess sqlite;
    if (!sqlite.Start({"sqlite3", (StagedBin() / "go.mdb").string(), "SELECT count(*) FROM GoFile"}))
        return -1;
    sqlite.CloseInput();
    std::string out;
    // Output is read until the stream ends. Each read waits at most 30 seconds.
    while (auto chunk = sqlite.Read(platform::ChildProcess::Stream::Output, 4096, std::chrono::seconds(30)))
        out += *chunk;
    // An output such as "42\n" gives 42. A failed start or a nonzero exit gives -1, which the
    // callers' ASSERT_GT rejects.
    return sqlite.Wait(std::chrono::seconds(30)) == 0 ? std::stoi(out) : -1;
}

// Two snapshots compare equal when each file has the same size and the same content hash.
struct FileState {
    std::uint64_t size;
    std::size_t hash;
    bool operator==(const FileState&) const = default;
};

// Every file below a folder by its relative path.
std::map<std::string, FileState> Snapshot(const fs::path& folder)
{
    std::map<std::string, FileState> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        const std::string bytes = test_support::ReadFileBytes(entry.path());
        // Keys are paths relative to the folder, such as "lang.ini", so snapshots of one folder
        // taken at different times can be compared.
        files[fs::relative(entry.path(), folder).string()] = {bytes.size(), std::hash<std::string>()(bytes)};
    }
    return files;
}

// A failed stat gives 0. A file written anew gets a new inode, so an unchanged inode together with
// an unchanged write time shows that the file was left alone.
ino_t InodeOf(const fs::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Records each message as a text and caption pair instead of showing it.
class RecordingPort : public IStudyMessagePort {
public:
    void ShowMessageBox(const std::wstring& text, const std::wstring& caption) override
    {
        shown.emplace_back(text, caption);
    }
    std::vector<std::pair<std::wstring, std::wstring>> shown;
};

// A copy of the staged tree: R is the temporary folder, P its "bin".
class StudyStartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without staging there is no tree to copy, so the test stops here.
        ASSERT_TRUE(fs::exists(StagedBin() / "go.mdb")) << "run scripts/stage first";
        // Each test works on its own copy, so removing or corrupting files never touches the
        // staged tree.
        fs::copy(StagedBin(), program, fs::copy_options::recursive);
        platform::OverrideProgramFolder(program.string());
        // An English system with UTF-8 code pages. The seeds' LANG=0 then reads as English.
        platform::OverrideSystemLocale(65001, 65001, 1033);
        theLogFile.SetPath(logs / "log.txt");
        // Tests change the current folder, and TearDown puts it back.
        savedFolder = fs::current_path();
    }
    void TearDown() override
    {
        fs::current_path(savedFolder);
        study_test::ResetStudyGlobals();
    }

    fs::path Custom(const std::string& name) const { return root.Path() / "custom" / name; }
    void PutLanguage(int lang) const
    {
        fs::create_directories(Custom(""));
        // lang.ini in the CRLF form the settings writer also produces, as the later byte
        // comparisons show.
        test_support::WriteFileBytes(Custom("lang.ini"), "[SETTING]\r\nLANG=" + std::to_string(lang) + "\r\n");
    }
    void AddDictionaryRow() const
    {
        CDatabase dic;
        // The program folder's dic.mdb gets one GB2Other row, so an English load shows a count of
        // 1 and the other modes show 0.
        ASSERT_EQ(MdbOpen((program / "dic.mdb").string(), dic), 1);
        ASSERT_EQ(SqlExecute(dic, "INSERT INTO GB2Other(ID, GB_TEXT, English_Text) VALUES(1, '\xC6\xE5', 'Go')"), 1);
    }

    // root has to be declared before program, because program is built from root.Path().
    test_support::TempFolder root{"study_start_up"};
    fs::path program = root.Path() / "bin";
    TestFolder logs;
    fs::path savedFolder;
};

TEST_F(StudyStartUpTest, FirstStartSeedsTheCustomFolderOnce)
{
    ASSERT_FALSE(fs::exists(Custom("")));
    StartStudyData();
    for (const char* name : {"lang.ini", "rule.ini", "helper.ini"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(fs::exists(Custom(name)));
        // The seeds are copied byte for byte.
        EXPECT_EQ(test_support::ReadFileBytes(Custom(name)), test_support::ReadFileBytes(program / name));
    }
    // The seeds' values: LANG=0 on an English system, Japanese rules, the file defaults.
    EXPECT_EQ(UiLanguage, kUiEnglish);
    EXPECT_EQ(theRuleSettings.ruleType, 2);
    EXPECT_DOUBLE_EQ(theRuleSettings.komi, 6.5);
    EXPECT_DOUBLE_EQ(theStudySettings.GFPPer, 0.98);
    EXPECT_EQ(theBoardSettings.ShowScale, 1);
    EXPECT_EQ(GetMdbConnectTemplate(), kDefaultMdbConnectTemplate);

    const auto copies = Snapshot(Custom(""));
    CloseStudyData();
    // If the seeds were read again, these values would change UiLanguage, the rules and GFPPer.
    test_support::WriteFileBytes(program / "lang.ini", "[SETTING]\r\nLANG=10001\r\n");
    test_support::WriteFileBytes(program / "rule.ini", "[SETTING]\r\nRULETYPE=1\r\nKOMI=3.75\r\n");
    test_support::WriteFileBytes(program / "helper.ini", "[HELPER]\r\nGFPPer=0.6\r\n");
    StartStudyData();
    // The second start leaves the custom copies and the values as they were, so seeding happens
    // once and reading uses only the custom files.
    EXPECT_EQ(Snapshot(Custom("")), copies);
    EXPECT_EQ(UiLanguage, kUiEnglish);
    EXPECT_EQ(theRuleSettings.ruleType, 2);
    EXPECT_DOUBLE_EQ(theStudySettings.GFPPer, 0.98);
}

TEST_F(StudyStartUpTest, TemporaryFilesOfKilledSavesAreRemoved)
{
    fs::create_directories(Custom(""));
    const fs::path leftovers[] = {Custom(".brisvane-save.GoCustom.dat.Ab12Cd"),
                                  program / ".brisvane-save.helper.ini.Ef34Gh"};
    for (const auto& file : leftovers) {
        test_support::WriteFileBytes(file, "half a save");
        // Backdated by five minutes. A fresh temporary file, like the one below, may belong to a
        // save still running, so it is kept.
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(5));
    }
    const fs::path running = Custom(".brisvane-save.lang.ini.Ij56Kl");
    test_support::WriteFileBytes(running, "a save still running");
    StartStudyData();
    for (const auto& file : leftovers)
        EXPECT_FALSE(fs::exists(file)) << file;
    EXPECT_TRUE(fs::exists(running));
}

TEST_F(StudyStartUpTest, WithoutSeedsEveryKeyTakesItsDefault)
{
    for (const char* name : {"lang.ini", "rule.ini", "helper.ini"})
        fs::remove(program / name);
    // A Chinese system, to show that a missing LANG does not follow the system.
    platform::OverrideSystemLocale(936, 936, 2052);
    StartStudyData();
    EXPECT_TRUE(fs::is_directory(Custom("")));
    // No seed means no copy is made, yet the custom folder exists.
    EXPECT_FALSE(fs::exists(Custom("lang.ini")));
    EXPECT_EQ(UiLanguage, kUiEnglish); // no LANG reads as 1, English, whatever the system
    EXPECT_EQ(theStudySettings.ShowGFPKnow, 1);
    EXPECT_EQ(GetMdbConnectTemplate(), kDefaultMdbConnectTemplate);
    // The language commands still work: start-up made the folder.
    EXPECT_EQ(SetLanguageForNextStart(0), kIdsLanguageAtNextStart);
    EXPECT_EQ(test_support::ReadFileBytes(Custom("lang.ini")), "[SETTING]\r\nLANG=0\r\n");
}

TEST_F(StudyStartUpTest, LanguageChoiceThatCannotBeWrittenSaysSo)
{
    // The folder makes every write of lang.ini fail, while the read still yields the default.
    fs::create_directories(Custom("lang.ini")); // a folder where the file should be
    ReadLanguageAtStartUp();
    EXPECT_EQ(UiLanguage, kUiEnglish);
    for (const int lang : {0, 1}) {
        const std::uint32_t id = SetLanguageForNextStart(lang);
        EXPECT_EQ(id, kIdsLanguageNotSaved);
        EXPECT_NE(id, kIdsLanguageAtNextStart);
    }
    // The failed writes leave the folder as it was.
    EXPECT_TRUE(fs::is_directory(Custom("lang.ini")));

    fs::remove(Custom("lang.ini"));
    EXPECT_EQ(SetLanguageForNextStart(1), kIdsLanguageAtNextStart);
    EXPECT_EQ(test_support::ReadFileBytes(Custom("lang.ini")), "[SETTING]\r\nLANG=1\r\n");
}

TEST_F(StudyStartUpTest, LanguageFileAndDictionaryComeFromTheProgramFolder)
{
    AddDictionaryRow();
    // A current folder with language files and a dictionary of its own must not matter.
    TestFolder elsewhere;
    // Decoy files in the other current folder must not be picked up, because the loads use P.
    elsewhere.Put("HelperRes_E.lang", "[strings]\n61323 = decoy\n");
    elsewhere.Put("HelperRes_TC.lang", "[strings]\n61323 = decoy\n");
    const struct {
        const char* name;
        int lang;
        bool englishFileMissing;
        int language;
        const wchar_t* restartText;
        int dictionaryMode;
        int dictionaryRows;
    } cases[] = {
        {"English", 10000, false, kUiEnglish, kEnglishRestart, CGbDictionary::ModeEnglish, 1},
        {"Simplified Chinese", 10001, false, kUiSimplifiedChinese, kChineseRestart, CGbDictionary::ModeBig5, 0},
        {"Traditional Chinese", 10002, false, kUiTraditionalChinese, kTraditionalRestart, CGbDictionary::ModeBig5, 0},
        {"English without its file", 10000, true, kUiEnglish, kChineseRestart, CGbDictionary::ModeEnglish, 1},
    };
    // Each case runs once with P as the current folder and once with another folder.
    for (const fs::path& current : {program, fs::path(elsewhere.Path())}) {
        fs::current_path(current);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " from " + current.string());
            PutLanguage(c.lang);
            theDictionary.Clear(); // as in a new run
            if (c.englishFileMissing)
                fs::rename(program / "HelperRes_E.lang", program / "away.lang");
            ReadLanguageAtStartUp();
            LoadLanguageModule();
            LoadStartUpDictionary();
            if (c.englishFileMissing)
                fs::rename(program / "away.lang", program / "HelperRes_E.lang");
            EXPECT_EQ(UiLanguage, c.language);
            EXPECT_EQ(HelperStrings().Get(kIdsLanguageAtNextStart), c.restartText);
            // Without its file, English still gets the English dictionary mode and the row. Only
            // the texts stay built-in.
            EXPECT_EQ(theDictionary.GetMode(), c.dictionaryMode);
            EXPECT_EQ(theDictionary.GetCount(), c.dictionaryRows);
        }
    }
    FreeLanguageModule();
    // After FreeLanguageModule only the built-in text remains.
    EXPECT_EQ(HelperStrings().Get(kIdsLanguageAtNextStart), kChineseRestart);
}

TEST_F(StudyStartUpTest, EveryDatabaseOpensThroughTheConnectionSetting)
{
    AddDictionaryRow();
    PutLanguage(10000);
    const std::string bogus = "Driver=NoSuchDriver;Database=%s";
    // A template with an unusable driver makes every MDB open fail, dic.mdb included.
    test_support::WriteFileBytes(Custom("helper.ini"), "[DATABASE]\r\nConnect=" + bogus + "\r\n");
    StartStudyData();
    EXPECT_EQ(GetMdbConnectTemplate(), bogus);
    EXPECT_FALSE(theGameDatabase.IsOpen());
    EXPECT_FALSE(theGameQueryDatabase.IsOpen());
    EXPECT_FALSE(theKnowledgeDatabase.IsOpen());
    // The failed dic.mdb open leaves the dictionary empty. The failed go.mdb open leaves no rows.
    EXPECT_EQ(theDictionary.GetCount(), 0);
    EXPECT_EQ(theGoFileRows.GetCount(), 0);
    // The record stores are files opened without the template, so they open anyway.
    EXPECT_TRUE(theGfpStore.IsOpen()); // the stores are no databases
}

TEST_F(StudyStartUpTest, OpenStudyDataOpensTheStagedLibrary)
{
    const int games = StagedGameCount();
    ASSERT_GT(games, 0);
    {
        CDatabase knowledge;
        // One row each goes into Pattern_Eye, Life and eye, so the loads can be counted.
        ASSERT_EQ(MdbOpen((program / "GoKB.mdb").string(), knowledge), 1);
        ASSERT_EQ(
            SqlExecute(knowledge, "INSERT INTO Pattern_Eye (ID, pattern, type, xsize, ysize) VALUES (1, 'X', 4, 1, 1)"),
            1);
        ASSERT_EQ(SqlExecute(knowledge, "INSERT INTO Life (ID, pattern, type, xsize, ysize) VALUES (1, 'XO', 4, 2, 1)"),
                  1);
        ASSERT_EQ(SqlExecute(knowledge, "INSERT INTO eye (ID, mp) VALUES (3, 'XX.OO.X.X')"), 1);
    }
    StartStudyData();
    EXPECT_TRUE(theGameDatabase.IsOpen());
    EXPECT_TRUE(theKnowledgeDatabase.IsOpen());
    // The eye shapes and the thirteen pattern tables came from the program folder's GoKB.mdb, and
    // the "Life" table has its symmetric variants.
    EXPECT_EQ(theEyeDatabase.Eyes().size(), 1u);
    for (int kind = 0; kind < kKbKindCount; ++kind)
        EXPECT_EQ(theKbPatternLibraries[static_cast<std::size_t>(kind)].GetKind(), kind);
    EXPECT_EQ(theKbPatternLibraries[0].GetCount(), 1);
    // The single Life row yields more than one entry.
    EXPECT_GT(theKbPatternLibraries[12].GetCount(), 1);
    EXPECT_FALSE(theGameDatabase.IsReadOnly());
    EXPECT_TRUE(theGameQueryDatabase.IsReadOnly());
    EXPECT_EQ(theGoFileRows.GetCount(), games);
    ASSERT_NE(theGoFileRows.GetAt(1), nullptr);
    EXPECT_EQ(theGameLibrary.Mode(), 0);
    // R is the temporary root plus "/". The library appends its own folder name to it.
    EXPECT_EQ(theGameLibrary.GoFileFolder(), root.Path().string() + "/GoFile\\");
    const std::pair<CRecordStore*, bool> stores[] = {
        {&theGfpStore, false}, {&theGfpStatStore, false}, {&theGlpStore, false}, {&theGlpStatStore, false},
        {&theGfp2Store, true}, {&theGfpKnowStore, true},  {&theGppStore, true},  {&theGppKnowStore, true},
    };
    // The expected writability matches the modes in kStores: only GFP2 and the stores after it are
    // written.
    for (const auto& [store, writable] : stores) {
        EXPECT_TRUE(store->IsOpen());
        EXPECT_EQ(store->IsWritable(), writable);
    }
    EXPECT_EQ(theGoCustom.Path(), root.Path().string() + "/custom\\GoCustom.dat");

    CloseStudyData();
    EXPECT_FALSE(theGameDatabase.IsOpen());
    EXPECT_FALSE(theKnowledgeDatabase.IsOpen());
    EXPECT_EQ(theGoFileRows.GetCount(), 0);
    // Closing leaves the eye shapes and the pattern libraries loaded.
    EXPECT_EQ(theEyeDatabase.Eyes().size(), 1u);
    EXPECT_EQ(theKbPatternLibraries[0].GetCount(), 1);
    for (const auto& [store, writable] : stores)
        EXPECT_FALSE(store->IsOpen());
}

// The online update's host in the program: go.mdb alone (both connections), or all the data.
TEST_F(StudyStartUpTest, TheUpdateHostClosesAndReopensTheData)
{
    const int games = StagedGameCount();
    ASSERT_GT(games, 0);
    OpenStudyData();
    // The executor runs each call at once on this thread, so the test needs no worker.
    StudyDataUpdateHost host([](std::function<void()> call) { call(); });
    EXPECT_TRUE(host.CloseGameDatabase());
    EXPECT_FALSE(theGameDatabase.IsOpen());
    EXPECT_FALSE(theGameQueryDatabase.IsOpen());
    EXPECT_TRUE(theKnowledgeDatabase.IsOpen());
    // A second close reports false because go.mdb is already closed.
    EXPECT_FALSE(host.CloseGameDatabase());
    host.ReopenGameDatabase();
    EXPECT_TRUE(theGameDatabase.IsOpen());
    EXPECT_TRUE(theGameQueryDatabase.IsReadOnly());

    host.CloseStudyData();
    EXPECT_FALSE(theGameDatabase.IsOpen());
    EXPECT_FALSE(theGfpStore.IsOpen());
    EXPECT_EQ(theGoFileRows.GetCount(), 0);
    host.OpenStudyData();
    EXPECT_TRUE(theGameDatabase.IsOpen());
    EXPECT_TRUE(theGfpStore.IsOpen());
    EXPECT_EQ(theGoFileRows.GetCount(), games);
}

TEST_F(StudyStartUpTest, MissingFilesStayClosedAndStartUpGoesOn)
{
    // A missing store file leaves only that store closed. The rest of start-up goes on.
    fs::remove(program / "GFP.dat");
    StartStudyData();
    EXPECT_FALSE(theGfpStore.IsOpen());
    for (CRecordStore* store :
         std::initializer_list<CRecordStore*>{&theGfpStatStore, &theGlpStore, &theGlpStatStore, &theGfp2Store,
                                              &theGfpKnowStore, &theGppStore, &theGppKnowStore})
        EXPECT_TRUE(store->IsOpen());
    EXPECT_TRUE(theGameDatabase.IsOpen());
    EXPECT_TRUE(theKnowledgeDatabase.IsOpen());
    CloseStudyData();

    fs::remove(program / "go.mdb");
    StartStudyData();
    // Opening does not create a missing go.mdb.
    EXPECT_FALSE(fs::exists(program / "go.mdb"));
    EXPECT_FALSE(theGameDatabase.IsOpen());
    EXPECT_EQ(theGoFileRows.GetCount(), 0);
    CGoFileRowList rows;
    // A query without a database gives no rows instead of failing.
    EXPECT_EQ(theGameLibrary.QueryRows(GameQuery::ByDate(0, 0, 0), rows), 0);
    EXPECT_EQ(rows.GetCount(), 0);
    EXPECT_TRUE(theGlpStore.IsOpen());
    EXPECT_EQ(UiLanguage, kUiEnglish);
}

TEST_F(StudyStartUpTest, BadFilesLoseNothing)
{
    fs::create_directories(Custom(""));
    // A fixed seed gives the same 4096 noise bytes on every run.
    std::mt19937 random(47);
    std::string noise(4096, '\0');
    for (char& c : noise)
        c = static_cast<char>(random() & 0xFF);
    test_support::WriteFileBytes(Custom("helper.ini"), noise);
    // The truncated store and the text go.mdb must fail to open without being repaired or
    // replaced.
    fs::resize_file(program / "GFP.dat", 10);
    test_support::WriteFileBytes(program / "go.mdb", "this is no database\n");
    const auto programFiles = Snapshot(program);
    const auto customFiles = Snapshot(Custom(""));

    StartStudyData();
    EXPECT_FALSE(theGfpStore.IsOpen());
    EXPECT_TRUE(theGlpStore.IsOpen());
    EXPECT_EQ(theGoFileRows.GetCount(), 0);
    // Unreadable helper.ini content leaves every setting and the connection template at its
    // default.
    EXPECT_DOUBLE_EQ(theStudySettings.GFPPer, 0.98);
    EXPECT_EQ(theStudySettings.StoneDelay, 500);
    EXPECT_EQ(theBoardSettings.ShowScale, 1);
    EXPECT_EQ(GetMdbConnectTemplate(), kDefaultMdbConnectTemplate);
    CloseStudyData();

    // Nothing in P was rewritten, and of the custom files only the newly seeded lang.ini and
    // rule.ini are new. The noisy helper.ini, which already existed, was not replaced by its seed.
    EXPECT_EQ(Snapshot(program), programFiles);
    auto seeded = Snapshot(Custom(""));
    seeded.erase("lang.ini");
    seeded.erase("rule.ini");
    EXPECT_EQ(seeded, customFiles);
}

TEST_F(StudyStartUpTest, ClosingRewritesTheMarksOnlyWhenChanged)
{
    StartStudyData();
    const int games = theGoFileRows.GetCount();
    ASSERT_GT(games, 7);
    // The change marks the set as changed, so the close below writes GoCustom.dat into the custom
    // folder.
    theGoCustom.SetValue({5, 1});
    CloseStudyData();
    const fs::path marks = Custom("GoCustom.dat");
    ASSERT_TRUE(fs::exists(marks));
    const ino_t written = InodeOf(marks);
    const auto writtenTime = fs::last_write_time(marks);

    OpenStudyData();
    EXPECT_EQ(theGoCustom.Find(5), 0);
    CloseStudyData();
    // A close with no change leaves the same inode and write time, so the file was not written.
    EXPECT_EQ(InodeOf(marks), written);
    EXPECT_EQ(fs::last_write_time(marks), writtenTime);

    OpenStudyData();
    theGoCustom.SetValue({7, 2});
    CloseStudyData();
    // A changed set is written anew, and reopening reads both entries back in order.
    EXPECT_NE(InodeOf(marks), written);
    EXPECT_EQ(theGoFileRows.GetCount(), 0);
    OpenStudyData();
    EXPECT_EQ(theGoFileRows.GetCount(), games);
    ASSERT_EQ(theGoCustom.Entries().size(), 2u);
    EXPECT_EQ(theGoCustom.Entries()[1], (GoCustomEntry{7, 2}));
}

TEST_F(StudyStartUpTest, MessagesByIdCarryTheApplicationTitle)
{
    RecordingPort port;
    // Without a port the call must do nothing, so the recorded list starts empty.
    ShowMessageById(kIdsLanguageAtNextStart); // no port: nothing shown, nothing breaks
    SetStudyMessagePort(&port);

    PutLanguage(10001);
    ReadLanguageAtStartUp();
    LoadLanguageModule();
    ShowMessageById(kIdsLanguageAtNextStart);
    PutLanguage(10000);
    ReadLanguageAtStartUp();
    LoadLanguageModule();
    ShowMessageById(kIdsLanguageAtNextStart);

    ASSERT_EQ(port.shown.size(), 2u);
    EXPECT_EQ(port.shown[0].first, L"语言的设置将会在程序重启的时候有效.");
    // The caption follows the language: the Chinese caption differs from the English one in its
    // spacing and version suffix.
    EXPECT_EQ(port.shown[0].second, L"Thalvor(Pomarel)3.0版");
    EXPECT_EQ(port.shown[1].first, kEnglishRestart);
    EXPECT_EQ(port.shown[1].second, L"Thalvor(Pomarel) 3.0");
}

TEST_F(StudyStartUpTest, BoardModuleIsTheBoardFolderOfTheProgram)
{
    // Staging lays out the board data folder; without it there is no module.
    ASSERT_TRUE(fs::exists(program / "board" / "20002.bmp"));
    LoadBoardModule();
    // The module path keeps the trailing separator after "board".
    EXPECT_EQ(theBoardModule, program.string() + "/board/");
    FreeBoardModule();
    EXPECT_EQ(theBoardModule, "");
    // Once the folder is gone, loading leaves the module empty.
    fs::remove_all(program / "board");
    LoadBoardModule();
    EXPECT_EQ(theBoardModule, "");
}

} // namespace
