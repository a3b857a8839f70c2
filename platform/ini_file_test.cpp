/*
 * Checks the profile-file functions against one sample file that holds the awkward cases: repeated
 * sections and keys that differ only in case, quotes, comments, a bracket line with text after it,
 * and integers in several forms. Each test writes the file through the fixture's Put. It then
 * reads the file with GetIniString, GetIniInt or an IniFileReader, or changes it with
 * WriteIniString and compares the whole text byte for byte through Get. Every test gets its own
 * temporary folder.
 */
#include "platform/ini_file.h"

#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/temp_folder.h"

namespace platform {
namespace {

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override { path_ = dir_ + "helper.ini"; }
    void Put(const std::string& text) { ASSERT_TRUE(WriteFileAtomically(path_, text)); }
    // Reads at most 1 << 20 bytes; an unreadable file comes back as "<missing>", which no test
    // writes, so a failed read shows up as a mismatch.
    std::string Get() { return ReadWholeFile(path_, 1 << 20).value_or("<missing>"); }

    // folder_ must stay declared before dir_: members are initialized in declaration order and
    // dir_ reads folder_'s path.
    test_support::TempFolder folder_{"ini_test"};
    std::string dir_ = folder_.Path().string() + "/"; // with a trailing "/"
    std::string path_;
};

// Lines end in CR LF, so reads must trim the CR. The second [SETTING] tests first-match-wins, and
// Wrap holds 2^32 - 1, which must read back as -1.
const char kSample[] = "; user settings\r\n"
                       "[setting]\r\n"
                       "LANG=-5\r\n"
                       "  Name =  \"quoted value\"  \r\n"
                       "Url= http://host/p?a=b \r\n"
                       "Single='x'\r\n"
                       "Half=\"x\r\n"
                       ";Hidden=1\r\n"
                       "dup=first\r\n"
                       "DUP=second\r\n"
                       "\r\n"
                       "[ HELPER ] trailing text\r\n"
                       "GFPPer=0.98\r\n"
                       "Hex=0x1F\r\n"
                       "Mixed=12abc\r\n"
                       "Word=abc\r\n"
                       "Empty=\r\n"
                       "Plus=+7\r\n"
                       "Wrap=4294967295\r\n"
                       "[SETTING]\r\n"
                       "LANG=7\r\n"
                       "Later=1\r\n";

TEST_F(IniFileTest, ReadsWithTheProfileRules)
{
    Put(kSample);
    // The helper cases pass only if "[ HELPER ] trailing text" is read as section HELPER, with the
    // blanks inside the brackets and the text after them dropped. An Empty key gives "" rather
    // than the default.
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"SETTING", "lang", "-5"},               // first section of that name wins
        {"Setting", "name", "quoted value"},     // trimmed, one pair of quotes taken off
        {"setting", "URL", "http://host/p?a=b"}, // only the first "=" splits
        {"setting", "Single", "x"},
        {"setting", "Half", "\"x"},         // unmatched quote stays
        {"setting", "Hidden", "<default>"}, // a comment is no key
        {"setting", ";Hidden", "<default>"},
        {"setting", "dup", "first"},
        {"SETTING", "Later", "<default>"}, // keys of a repeated section are not seen
        {"helper", "GFPPer", "0.98"},
        {"helper", "Empty", ""},
        {"helper", "LANG", "<default>"},
        {"missing", "LANG", "<default>"},
    };
    // Printing section/key after a failure names the case, since all cases share one EXPECT.
    for (const auto& c : cases)
        EXPECT_EQ(GetIniString(path_, c.section, c.key, "<default>"), c.expected) << c.section << "/" << c.key;

    // A missing file gives the default as passed, even an empty one.
    EXPECT_EQ(GetIniString(dir_ + "none.ini", "setting", "LANG", "dflt"), "dflt");
    EXPECT_EQ(GetIniString(dir_ + "none.ini", "setting", "LANG", ""), "");
}

TEST_F(IniFileTest, ReadsIntegersAsTheWindowsCallDoes)
{
    Put(kSample);
    struct Case {
        const char* section;
        const char* key;
        int expected;
    } cases[] = {
        {"SETTING", "LANG", -5}, {"HELPER", "Hex", 31},   {"HELPER", "Mixed", 12}, {"HELPER", "Word", 0},
        {"HELPER", "Empty", 99}, {"HELPER", "Plus", 7},   {"HELPER", "Wrap", -1},  {"HELPER", "GFPPer", 0},
        {"HELPER", "None", 99},  {"nothing", "LANG", 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetIniInt(path_, c.section, c.key, 99), c.expected) << c.section << "/" << c.key;
    EXPECT_EQ(GetIniInt(dir_ + "none.ini", "Option", "version", -1), -1);
}

TEST_F(IniFileTest, AReaderAnswersFromTheFileAsItWasRead)
{
    std::string text = kSample;
    // Adds sections patch0 to patch1999 to check look-ups in a large file at both ends and one
    // past them (patch2000 gives the default 0).
    for (int n = 0; n < 2000; ++n)
        text += "[patch" + std::to_string(n) + "]\nPublicDate=" + std::to_string(20000000 + n) + "\n";
    Put(text);
    const IniFileReader reader(path_);
    // The file is overwritten after the reader was built. The checks below still see the old
    // values, so the reader answers from its own copy of the bytes.
    Put("[setting]\nLANG=1\n");
    EXPECT_EQ(reader.GetInt("setting", "LANG", 99), -5);
    // Later sits only under the repeated [SETTING], which the reader ignores just as the free
    // functions do.
    EXPECT_EQ(reader.GetString("SETTING", "Later", "<default>"), "<default>");
    EXPECT_EQ(reader.GetInt("PATCH0", "publicdate", 0), 20000000);
    EXPECT_EQ(reader.GetInt("patch1999", "PublicDate", 0), 20001999);
    EXPECT_EQ(reader.GetInt("patch2000", "PublicDate", 0), 0);
    EXPECT_EQ(IniFileReader(dir_ + "none.ini").GetString("setting", "LANG", "dflt"), "dflt");
}

TEST_F(IniFileTest, ABackslashPathAndAByteOrderMarkAreRead)
{
    // A byte order mark in front of the first header must not hide the section.
    Put("\xEF\xBB\xBF[SETTING]\nLANG=2\n");
    std::string winPath = path_;
    // Swaps the last '/' for a backslash, so reading must accept a Windows separator in the path.
    winPath[winPath.rfind('/')] = '\\';
    EXPECT_EQ(GetIniInt(winPath, "setting", "LANG", 1), 2);
}

TEST_F(IniFileTest, WritingReplacesTheFirstValueAndKeepsEverythingElse)
{
    Put(kSample);
    // Section and key match without case, and only the first dup line of the first setting section
    // changes; DUP=second stays.
    ASSERT_TRUE(WriteIniString(path_, "SETTING", "dup", "third"));
    ASSERT_TRUE(WriteIniString(path_, "setting", "name", "n"));
    std::string expected = kSample;
    // 9 is the length of "dup=first" and 26 the length of the Name line without its CR LF. The key
    // part "  Name =" keeps its blanks, while the old value and its surrounding blanks are
    // replaced by the bare "n".
    expected.replace(expected.find("dup=first"), 9, "dup=third");
    expected.replace(expected.find("  Name =  \"quoted value\"  "), 26, "  Name =n");
    EXPECT_EQ(Get(), expected);
    EXPECT_EQ(GetIniString(path_, "setting", "DUP", ""), "third");
}

TEST_F(IniFileTest, WritingAddsKeysAndSectionsInPlace)
{
    Put("; comment\n[A]\nx=1\n\n[B]\ny=2\n");
    ASSERT_TRUE(WriteIniString(path_, "a", "z", "3"));
    ASSERT_TRUE(WriteIniString(path_, "C", "KOMI", "6.5"));
    ASSERT_TRUE(WriteIniString(path_, "b", "w", "")); // an empty value is still a key
    // A new key lands after the last key line of its section: before the blank line in A, and
    // before [C] in B, since C was added earlier. A new section goes at the end, using the file's
    // "\n" endings.
    EXPECT_EQ(Get(), "; comment\n[A]\nx=1\nz=3\n\n[B]\ny=2\nw=\n[C]\nKOMI=6.5\n");
    EXPECT_EQ(GetIniString(path_, "B", "w", "dflt"), "");
}

TEST_F(IniFileTest, WritingAFileWithoutFinalLineEnding)
{
    Put("[A]\r\nx=1");
    ASSERT_TRUE(WriteIniString(path_, "A", "y", "2"));
    // Adding a key first ends the last line x=1 with the file's own CR LF, then writes the new
    // line with one.
    EXPECT_EQ(Get(), "[A]\r\nx=1\r\ny=2\r\n");
    ASSERT_TRUE(WriteIniString(path_, "A", "y", "3"));
    EXPECT_EQ(Get(), "[A]\r\nx=1\r\ny=3\r\n");

    Put("[A]\nx=1");
    ASSERT_TRUE(WriteIniString(path_, "A", "x", "5"));
    // Replacing a value keeps the missing final line ending missing; only an added line supplies
    // one.
    EXPECT_EQ(Get(), "[A]\nx=5");
    ASSERT_TRUE(WriteIniString(path_, "D", "k", "v"));
    EXPECT_EQ(Get(), "[A]\nx=5\n[D]\nk=v\n");
}

TEST_F(IniFileTest, WritingCreatesTheFileButNotItsFolder)
{
    ASSERT_TRUE(WriteIniString(path_, "SETTING", "LANG", "-5"));
    // A newly created file gets CR LF line endings.
    EXPECT_EQ(Get(), "[SETTING]\r\nLANG=-5\r\n");
    EXPECT_EQ(GetIniInt(path_, "setting", "lang", 1), -5);

    // The folder custom does not exist; the write must fail without creating it.
    EXPECT_FALSE(WriteIniString(dir_ + "custom\\rule.ini", "SETTING", "KOMI", "6.5"));
    EXPECT_FALSE(FolderExists(dir_ + "custom"));
}

TEST_F(IniFileTest, WritingRefusesTextThatWouldBreakTheFileApart)
{
    Put("[A]\nx=1\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "x", "1\n[B]\ny=2"}, {"A", "x", "1\r"}, {"A", "k=v", "1"}, {"A\n", "x", "1"},
        {"A]", "x", "1"},          {"A", "", "1"},    {"", "x", "1"},    {"A", ";x", "1"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(WriteIniString(path_, c.section, c.key, c.value)) << c.section << "/" << c.key;
    EXPECT_EQ(Get(), "[A]\nx=1\n");
}

} // namespace
} // namespace platform
