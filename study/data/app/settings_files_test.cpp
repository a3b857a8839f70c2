/*
 * Checks the settings readers and writers against real files in a temporary TestFolder. The
 * fixture resets the program-wide records before and after every test, so each test starts from
 * the built-in defaults. Table-driven tests trace each case with SCOPED_TRACE. The cases cover how
 * LANG and the OEM code page choose the language, and how shares are parsed, cut and clamped. They
 * also cover the defaults of missing keys, the exact bytes and key order the writers produce,
 * failure on paths that cannot be written, and identical output under a decimal-comma locale.
 */
#include "study/data/app/settings_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/codepage.h"
#include "study/data/base/test_folder.h"
#include "tests/support/comma_locale.h"

namespace {

class SettingsFilesTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        Reset();
        platform::OverrideSystemLocale(0, 0, 0);
    }
    // Restores UiLanguage to simplified Chinese, the value it holds before lang.ini is read, and
    // the three settings records to their built-in defaults.
    static void Reset()
    {
        UiLanguage = kUiSimplifiedChinese;
        theOemIsBig5 = 0;
        theStudySettings = StudySettings();
        theBoardSettings = BoardSettings();
        theRuleSettings = RuleSettings();
    }

    TestFolder folder;
};

TEST_F(SettingsFilesTest, LanguageFollowsLangAndTheOemCodePage)
{
    // LANG=10001 on page 950 shows that the language and theOemIsBig5 are decided apart.
    // LANG=10003 and -5 fall outside the chooser range and give English. A file without LANG gives
    // the default 1, which is also English.
    const struct {
        const char* file; // nullptr: no lang.ini
        int oemPage;
        int language;
        int oemIsBig5;
    } cases[] = {
        {"[SETTING]\r\nLANG=10002\r\n", 65001, kUiTraditionalChinese, 0},
        {"[SETTING]\r\nLANG=10001\r\n", 950, kUiSimplifiedChinese, 1},
        {"[SETTING]\r\nLANG=10000\r\n", 936, kUiEnglish, 0},
        {"[SETTING]\r\nLANG=10003\r\n", 936, kUiEnglish, 0},
        {"[SETTING]\r\nLANG=-5\r\n", 936, kUiEnglish, 0},
        {"[SETTING]\r\nLANG=1\r\n", 936, kUiEnglish, 0},
        {"[SETTING]\r\nLANG=9999\r\n", 950, kUiEnglish, 1},
        {"[SETTING]\r\nLANG=0\r\n", 65001, kUiEnglish, 0},
        {"[SETTING]\r\nLANG=0\r\n", 437, kUiEnglish, 0},
        {"[SETTING]\r\nLANG=0\r\n", 936, kUiSimplifiedChinese, 0},
        {"[SETTING]\r\nLANG=0\r\n", 950, kUiTraditionalChinese, 1},
        {"[setting]\nlang = 0\n", 950, kUiTraditionalChinese, 1}, // profile rules: any case, blanks
        {"[OTHER]\r\nLANG=0\r\n", 936, kUiEnglish, 0},            // no LANG: 1, English
        {nullptr, 936, kUiEnglish, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file ? c.file : "(no file)") + " on page " + std::to_string(c.oemPage));
        const std::string path = folder / "lang.ini";
        // Removing the file first keeps a previous case's lang.ini from answering a case that
        // expects no file.
        std::filesystem::remove(path);
        if (c.file)
            folder.Put("lang.ini", c.file);
        // Each case sets its own OEM code page, which decides LANG=0 and theOemIsBig5.
        platform::OverrideSystemLocale(c.oemPage, c.oemPage, 1033);
        // Both globals start at -1, which no case expects, so a reader that leaves either
        // unassigned fails.
        UiLanguage = -1;
        theOemIsBig5 = -1;
        ReadLanguageSetting(path);
        EXPECT_EQ(UiLanguage, c.language);
        EXPECT_EQ(theOemIsBig5, c.oemIsBig5);
    }
}

TEST_F(SettingsFilesTest, SharesAreDecimalNumbersClampedToHalfAndWhole)
{
    const std::string longZeros(88, '0');
    // Two cases rest on the 89-character cut. 88 zeros then "0.75" leave 89 zeros, which read 0.0
    // and clamp to 0.5; 86 zeros then "0.7" end exactly at the limit and read 0.7. "9e-1" reads
    // only the 9 and clamps to 1.0.
    const struct {
        const char* name;
        std::string value; // of GFPPer; nothing at all when "<none>"
        double expected;
    } cases[] = {
        {"inside", "0.75", 0.75},
        {"below", "0.3", 0.5},
        {"above", "1.7", 1.0},
        {"plus sign", "+0.8", 0.8},
        {"negative", "-0.9", 0.5},
        {"fraction only", ".6", 0.6},
        {"text after the number", "0.85abc", 0.85},
        {"no number", "abc", 0.5},
        {"nan", "nan", 0.5},
        {"inf is no number", "inf", 0.5},
        {"hexadecimal is no number", "0x1p0", 0.5},
        {"exponent is not read", "9e-1", 1.0},
        {"decimal comma stops the number", "0,9", 0.5},
        {"only 89 characters are read", longZeros + "0.75", 0.5},
        {"a number that ends at the limit", std::string(86, '0') + "0.7", 0.7},
        {"empty", "", 0.5},
        {"missing key", "<none>", 0.98},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.value == "<none>" ? "[HELPER]\r\n" : "[HELPER]\r\nGFPPer=" + c.value + "\r\n";
        // GLPPer=1.7 in every file shows that each share is clamped on its own, whatever GFPPer
        // holds.
        ReadStudySettings(folder.Put("helper.ini", file + "GLPPer=1.7\r\n"));
        EXPECT_DOUBLE_EQ(theStudySettings.GFPPer, c.expected);
        EXPECT_DOUBLE_EQ(theStudySettings.GLPPer, 1.0);
    }
}

TEST_F(SettingsFilesTest, MissingKeysTakeTheFileDefaults)
{
    // ShowGFPKnow must change to the reader's default 1, while ShowMatrixMatch must stay 1 because
    // it is never read.
    theStudySettings.ShowMatrixMatch = 1;
    theStudySettings.ShowGFPKnow = 0;
    ReadStudySettings(folder / "missing.ini");
    ReadBoardSettings(folder / "missing.ini");
    ReadRuleSettings(folder / "missing.ini");
    const StudySettings& s = theStudySettings;
    EXPECT_EQ(s.StoneSound, 1);
    EXPECT_EQ(s.PromptSound, 1);
    EXPECT_EQ(s.StoneDelay, 500);
    EXPECT_EQ(s.ShowGFPKnow, 1); // the built-in default is 0
    EXPECT_EQ(s.ShowGFPState, 1);
    EXPECT_EQ(s.ShowGLPState, 1);
    EXPECT_EQ(s.ShowMatrixMatch, 1); // never stored, never read
    EXPECT_DOUBLE_EQ(s.GFPPer, 0.98);
    EXPECT_DOUBLE_EQ(s.GLPPer, 0.98);
    EXPECT_EQ(s.ShowCue, 0);
    EXPECT_EQ(s.ShowBranch, 0);
    EXPECT_EQ(s.RandCoor, 1);
    EXPECT_EQ(s.GameFileURL, ""); // nothing is downloaded by default
    const BoardSettings& b = theBoardSettings;
    EXPECT_EQ(b.BoardStyle, 0);
    EXPECT_EQ(b.ShowScale, 1);
    EXPECT_EQ(b.ShowGraphBoardFrame, 1);
    EXPECT_EQ(b.EmphasizeBoard, 1);
    EXPECT_EQ(b.GraphBoardLight, 0);
    EXPECT_EQ(theRuleSettings.ruleType, 2);
    EXPECT_DOUBLE_EQ(theRuleSettings.komi, 6.5);
}

TEST_F(SettingsFilesTest, ValuesAreReadAsWritten)
{
    // Lower-case "[setting]" and "stonesound" still match, so section and key lookups ignore case.
    const std::string path =
        folder.Put("helper.ini", "[setting]\r\nstonesound=0\r\nStoneDelay=1200\r\n"
                                 "GameFileURL=http://127.0.0.1:8080/games/\r\n"
                                 "[TRAINING]\r\nShowCue=1\r\nRandCoor=0\r\n"
                                 "[BOARD]\r\nBoardStyle=2\r\nShowScale=0\r\nGraphBoardLight=-128\r\n");
    ReadStudySettings(path);
    ReadBoardSettings(path);
    EXPECT_EQ(theStudySettings.StoneSound, 0);
    EXPECT_EQ(theStudySettings.StoneDelay, 1200);
    EXPECT_EQ(theStudySettings.ShowCue, 1);
    EXPECT_EQ(theStudySettings.RandCoor, 0);
    EXPECT_EQ(theStudySettings.GameFileURL, "http://127.0.0.1:8080/games/");
    EXPECT_EQ(theBoardSettings.BoardStyle, 2);
    EXPECT_EQ(theBoardSettings.ShowScale, 0);
    EXPECT_EQ(theBoardSettings.GraphBoardLight, -128);

    // The last case has no RULETYPE, so the type falls back to 2, and "6,5" stops at the comma to
    // give 6.0.
    const struct {
        const char* file;
        int ruleType;
        double komi;
    } rules[] = {
        {"[SETTING]\r\nRULETYPE=1\r\nKOMI=3.75\r\n", 1, 3.75},
        {"[SETTING]\r\nRULETYPE=7\r\nKOMI=-2.5\r\n", 7, -2.5}, // the rule type is not checked
        {"[SETTING]\r\nRULETYPE=3\r\nKOMI=abc\r\n", 3, 0.0},
        {"[SETTING]\r\nKOMI=6,5\r\n", 2, 6.0},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.file);
        ReadRuleSettings(folder.Put("rule.ini", r.file));
        EXPECT_EQ(theRuleSettings.ruleType, r.ruleType);
        EXPECT_DOUBLE_EQ(theRuleSettings.komi, r.komi);
    }
    // KOMI is read from at most 99 characters.
    ReadRuleSettings(folder.Put("rule.ini", "[SETTING]\r\nKOMI=" + std::string(98, '0') + "6.5\r\n"));
    // The 99 characters end on the "6" after 98 zeros, so the fraction is lost and 6.0 is read.
    EXPECT_DOUBLE_EQ(theRuleSettings.komi, 6.0);
}

TEST_F(SettingsFilesTest, WritersKeepTheKeyOrderAndNumberForms)
{
    theStudySettings.GFPPer = 0.9;
    theStudySettings.GLPPer = 0.555;
    theStudySettings.StoneDelay = 250;
    // The study writer creates the file with three sections, and the board writer then adds
    // [BOARD] after them. The expected text fixes the section order, the key order and 0.555
    // rounding to "0.56".
    ASSERT_TRUE(WriteStudySettings(folder / "helper.ini"));
    theBoardSettings = {1, 0, 1, 0, -20};
    ASSERT_TRUE(WriteBoardSettings(folder / "helper.ini"));
    EXPECT_EQ(folder.Get("helper.ini"), "[SETTING]\r\nStoneSound=1\r\nPromptSound=1\r\nStoneDelay=250\r\n"
                                        "[HELPER]\r\nShowGFPKnow=0\r\nShowGFPState=1\r\nShowGLPState=1\r\n"
                                        "GFPPer=0.90\r\nGLPPer=0.56\r\n"
                                        "[TRAINING]\r\nShowCue=0\r\nShowBranch=0\r\nRandCoor=1\r\n"
                                        "[BOARD]\r\nBoardStyle=1\r\nShowScale=0\r\nShowGraphBoardFrame=1\r\n"
                                        "EmphasizeBoard=0\r\nGraphBoardLight=-20\r\n");
    StudySettings written = theStudySettings;
    theStudySettings = StudySettings();
    // Reading back checks that the written "0.90" parses to 0.9.
    ReadStudySettings(folder / "helper.ini");
    EXPECT_DOUBLE_EQ(theStudySettings.GFPPer, 0.9);
    EXPECT_EQ(theStudySettings.StoneDelay, written.StoneDelay);

    // Rule type 1 writes two decimals even for 0.0, and other types write one. Each case removes
    // rule.ini first, so the file holds only that case's keys.
    const struct {
        RuleSettings rules;
        const char* file;
    } rules[] = {
        {{1, 3.75, 0, 0, 0}, "[SETTING]\r\nRULETYPE=1\r\nKOMI=3.75\r\n"},
        {{2, 6.5, 0, 0, 0}, "[SETTING]\r\nRULETYPE=2\r\nKOMI=6.5\r\n"},
        {{3, 6.25, 2, 19, 1}, "[SETTING]\r\nRULETYPE=3\r\nKOMI=6.2\r\n"}, // "%.1f" rounds half to even
        {{1, 0.0, 0, 0, 0}, "[SETTING]\r\nRULETYPE=1\r\nKOMI=0.00\r\n"},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.file);
        std::filesystem::remove(folder / "rule.ini");
        ASSERT_TRUE(WriteRuleSettings(folder / "rule.ini", r.rules));
        EXPECT_EQ(folder.Get("rule.ini"), r.file);
    }

    // The language writer stores the raw setting, not the language it maps to.
    ASSERT_TRUE(WriteLanguageSetting(folder / "lang.ini", 10002));
    EXPECT_EQ(folder.Get("lang.ini"), "[SETTING]\r\nLANG=10002\r\n");
}

TEST_F(SettingsFilesTest, WritersReportAFileThatCannotBeWritten)
{
    // "custom" missing, and a path that is a folder.
    const std::string missing = folder / "custom/helper.ini";
    // A folder named lang.ini makes that path unwritable. The "custom" paths fail because that
    // folder does not exist, and the last check shows the writers do not create it.
    std::filesystem::create_directory(folder / "lang.ini");
    EXPECT_FALSE(WriteLanguageSetting(folder / "lang.ini", 1));
    EXPECT_FALSE(WriteRuleSettings(folder / "custom/rule.ini", theRuleSettings));
    EXPECT_FALSE(WriteStudySettings(missing));
    EXPECT_FALSE(WriteBoardSettings(missing));
    EXPECT_FALSE(std::filesystem::exists(folder / "custom"));
}

TEST_F(SettingsFilesTest, CommaLocaleWritesAndReadsTheSameBytes)
{
    theStudySettings.GFPPer = 0.9;
    theStudySettings.GLPPer = 0.75;
    const RuleSettings chinese{1, 3.75, 0, 0, 0};
    ASSERT_TRUE(WriteStudySettings(folder / "helper.ini"));
    ASSERT_TRUE(WriteRuleSettings(folder / "rule.ini", chinese));
    const std::string helper = folder.Get("helper.ini");
    const std::string rule = folder.Get("rule.ini");

    // The first pair of files was written under the default locale. The same writes under a
    // decimal-comma locale must give the same bytes, and the files must read back to the same
    // values.
    test_support::CommaLocale comma;
    // The test is skipped, printing comma.Missing(), when that text is not empty.
    if (!comma.Missing().empty())
        GTEST_SKIP() << comma.Missing();
    ASSERT_TRUE(comma.Active());
    // The files are removed so that every byte compared below comes from writes made under the
    // comma locale.
    std::filesystem::remove(folder / "helper.ini");
    std::filesystem::remove(folder / "rule.ini");
    ASSERT_TRUE(WriteStudySettings(folder / "helper.ini"));
    ASSERT_TRUE(WriteRuleSettings(folder / "rule.ini", chinese));
    EXPECT_EQ(folder.Get("helper.ini"), helper);
    EXPECT_EQ(folder.Get("rule.ini"), rule);

    theStudySettings = StudySettings();
    ReadStudySettings(folder / "helper.ini");
    ReadRuleSettings(folder / "rule.ini");
    EXPECT_DOUBLE_EQ(theStudySettings.GFPPer, 0.9);
    EXPECT_DOUBLE_EQ(theStudySettings.GLPPer, 0.75);
    EXPECT_DOUBLE_EQ(theRuleSettings.komi, 3.75);
}

} // namespace
