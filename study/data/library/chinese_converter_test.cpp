#include "study/data/library/chinese_converter.h"

#include "platform/codepage.h"
#include "platform/file_system.h"
#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/database_fixture.h"

#include <gtest/gtest.h>

namespace {

// The mapping configurations are found in "opencc/" of the program folder, as staged.
class ChineseConverterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theLogFile.SetPath(logFolder / "log.txt");
        platform::OverrideProgramFolder(ResourcePath(""));
    }
    void TearDown() override
    {
        platform::OverrideProgramFolder(std::string());
        theLogFile.SetPath(std::string());
    }
    TestFolder logFolder;
};

TEST_F(ChineseConverterTest, GbAndBig5ByBytes)
{
    const struct {
        const char* name;
        std::string gb;
        std::string big5;
        bool roundTrip;
    } cases[] = {
        {"中华", "\xD6\xD0\xBB\xAA", "\xA4\xA4\xB5\xD8", true},
        {"围棋", "\xCE\xA7\xC6\xE5", "\xB3\xF2\xB4\xD1", true},
        // Character by character: 发 becomes 發, never the 髮 of the phrase 头发.
        {"头发", "\xCD\xB7\xB7\xA2", "\xC0\x59\xB5\x6F", true},
        {"ASCII around 中", "Ko \xD6\xD0!", "Ko \xA4\xA4!", true},
        {"empty", "", "", true},
        // BIG5 has no hiragana: one "?" per character.
        {"ぁ", "\xA4\xA1", "?", false},
        {"ぁ中ぁ", "\xA4\xA1\xD6\xD0\xA4\xA1", "?\xA4\xA4?", false},
    };
    CChineseConverter converter;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(converter.GbToBig5(c.gb), c.big5);
        std::string out = "old";
        EXPECT_EQ(GbToBig5(c.gb, out), 1);
        EXPECT_EQ(out, c.big5);
        if (c.roundTrip) {
            EXPECT_EQ(converter.Big5ToGb(c.big5), c.gb);
            EXPECT_EQ(Big5ToGb(c.big5, out), 1);
            EXPECT_EQ(out, c.gb);
        }
    }
    EXPECT_EQ(converter.DefaultChar(), "?");
}

TEST_F(ChineseConverterTest, FormsWithinGb)
{
    const std::string traditional = "\x87\xFA\xC6\xE5"; // 圍棋 in GBK
    const std::string simplified = "\xCE\xA7\xC6\xE5";  // 围棋
    CChineseConverter converter;
    EXPECT_EQ(converter.ToSimplified(traditional), simplified);
    EXPECT_EQ(converter.ToTraditional(simplified), traditional);
    EXPECT_EQ(converter.ToSimplified(simplified), simplified);
    // A BIG5 text of traditional characters becomes simplified GB.
    EXPECT_EQ(converter.Big5ToGb("\xB3\xF2\xB4\xD1"), simplified);
}

// GB text is GB18030: what GB2312 lacks (Thai here, taken from a UTF-8 record) keeps its bytes
// through a change of forms, and BIG5 text becomes GB without a '?'.
TEST_F(ChineseConverterTest, GbHoldsEveryCharacter)
{
    const std::string thai = platform::WideToBytes(L"\u0e44\u0e17\u0e22 ", 54936);
    CChineseConverter converter;
    EXPECT_EQ(converter.ToSimplified(thai + "\x87\xFA\xC6\xE5"), thai + "\xCE\xA7\xC6\xE5"); // 圍棋 -> 围棋
    EXPECT_EQ(converter.ToTraditional(thai + "\xCE\xA7\xC6\xE5"), thai + "\x87\xFA\xC6\xE5");
    // BIG5's user-defined area has no GB2312 or GBK form; GB18030 keeps it.
    const std::string gb = converter.Big5ToGb("\xC6\xA1");
    EXPECT_EQ(gb.find('?'), std::string::npos);
    EXPECT_EQ(platform::BytesToWide(gb, 54936), platform::BytesToWide("\xC6\xA1", 950));
}

TEST_F(ChineseConverterTest, WithoutItsConfigurationsTheTextKeepsItsForms)
{
    TestFolder empty;
    platform::OverrideProgramFolder(empty.Path());
    CChineseConverter converter;
    // 中 is the same in both scripts; 华 has no BIG5 form of its own.
    EXPECT_EQ(converter.GbToBig5("\xD6\xD0\xBB\xAA"), "\xA4\xA4?");
    EXPECT_NE(logFolder.Get("log.txt").find("s2t_characters.json"), std::string::npos);
}

} // namespace
