/*
 * Tests CGbDictionary against a dic.mdb built from the shipped schema in a temporary folder. It
 * covers adding entries and their IDs, loading per mode with duplicate and empty rows, and the
 * refusals and fallbacks of each translation direction. SetUp gives every test a fresh database,
 * and TearDown resets the log path and the program folder override.
 */
#include "study/data/library/gb_dictionary.h"

#include "platform/file_system.h"
#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/odbc_database.h"

#include <gtest/gtest.h>

namespace {

const std::string kWeiqi = "\xCE\xA7\xC6\xE5";        // 围棋
const std::string kWeiqiBig5 = "\xB3\xF2\xB4\xD1";    // 圍棋
const std::string kZhonghua = "\xD6\xD0\xBB\xAA";     // 中华
const std::string kZhongguoBig5 = "\xA4\xA4\xB0\xEA"; // 中國, not what conversion gives for 中华
const std::string kChongqing = "\xD6\xD8\xC7\xEC";    // 重庆
const std::string kMingren = "\xC3\xFB\xC8\xCB";      // 名人

// A dic.mdb from the shipped schema. 围棋 has two rows: the later one wins; 重庆 has no English.
class GbDictionaryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The log file is sent into the test folder for the length of the test.
        theLogFile.SetPath(folder / "log.txt");
        platform::OverrideProgramFolder(ResourcePath(""));
        path = folder / "dic.mdb";
        ASSERT_TRUE(CreateDatabaseFromSchema(path, "dic_mdb.sql"));
        // Rows 0 and 3 share a GB text, only row 1 has a BIG5 text, and row 2 has neither
        // translation.
        ASSERT_TRUE(RunSqlite(path, "INSERT INTO GB2Other(ID, GB_TEXT, English_Text, Big5_Text) VALUES"
                                    "(0, " +
                                        Hex(kWeiqi) +
                                        ", 'Go', ''),"
                                        "(1, " +
                                        Hex(kZhonghua) + ", 'China', " + Hex(kZhongguoBig5) +
                                        "),"
                                        "(2, " +
                                        Hex(kChongqing) +
                                        ", '', ''),"
                                        "(3, " +
                                        Hex(kWeiqi) + ", 'Weiqi', '');"));
        ASSERT_EQ(MdbOpen(path, db), 1) << db.GetLastError();
    }
    void TearDown() override
    {
        platform::OverrideProgramFolder(std::string());
        theLogFile.SetPath(std::string());
    }

    // A GB text as an SQL text literal of its bytes.
    static std::string Hex(const std::string& bytes)
    {
        // Each byte becomes two uppercase hex digits, high half first, so the GB bytes reach the
        // table exactly as stored in the constants; byte 0xCE gives CE.
        static const char digits[] = "0123456789ABCDEF";
        std::string out = "CAST(x'";
        for (const unsigned char b : bytes) {
            out += digits[b >> 4];
            out += digits[b & 15];
        }
        return out + "' AS TEXT)";
    }

    TestFolder folder;
    std::string path;
    CDatabase db;
};

TEST_F(GbDictionaryTest, AddingEntries)
{
    CGbDictionary dictionary;
    // An empty dictionary starts IDs at 0.
    EXPECT_EQ(dictionary.NextId(), 0);
    CGbDictEntry first{-1, kWeiqi, "Go"};
    CGbDictEntry second{-1, kMingren, "Meijin"};
    ASSERT_EQ(dictionary.AddEntry(first), 1);
    ASSERT_EQ(dictionary.AddEntry(second), 1);
    EXPECT_EQ(first.ID, 0);
    EXPECT_EQ(second.ID, 1);
    EXPECT_EQ(dictionary.NextId(), 2);

    // The same GB text again: one entry, the new texts, the old ID.
    CGbDictEntry again{-1, kWeiqi, "Weiqi"};
    ASSERT_EQ(dictionary.AddEntry(again), 1);
    // The caller's entry takes the existing ID 0, and the count stays at 2.
    EXPECT_EQ(again.ID, 0);
    ASSERT_EQ(dictionary.GetCount(), 2);
    EXPECT_EQ(dictionary.IndexOf(kWeiqi), 0);
    ASSERT_NE(dictionary.FindEntry(kWeiqi), nullptr);
    EXPECT_EQ(dictionary.FindEntry(kWeiqi)->OtherText, "Weiqi");
    EXPECT_EQ(dictionary.FindEntry(kWeiqi)->ID, 0);

    CGbDictEntry blank{-1, "", "nothing"};
    EXPECT_EQ(dictionary.AddEntry(blank), 0);
    // A refused entry keeps its ID of -1.
    EXPECT_EQ(blank.ID, -1);
    EXPECT_EQ(dictionary.GetCount(), 2);
    EXPECT_EQ(dictionary.FindEntry(kChongqing), nullptr);
    EXPECT_EQ(dictionary.IndexOf(kChongqing), -1);
}

TEST_F(GbDictionaryTest, LoadingByMode)
{
    CGbDictionary dictionary;
    // Load returns 0 for a mode without a table but keeps the mode, so OutputKind already reports
    // 2.
    EXPECT_EQ(dictionary.Load(db, CGbDictionary::ModeBig5ToGb), 0);
    EXPECT_EQ(dictionary.GetMode(), CGbDictionary::ModeBig5ToGb);
    EXPECT_EQ(dictionary.GetCount(), 0);
    EXPECT_EQ(dictionary.OutputKind(), 2);

    // Rows without English are left out; the later 围棋 row is the one found.
    ASSERT_EQ(dictionary.Load(db, CGbDictionary::ModeEnglish), 1);
    // The count of 3 still includes the shadowed row 0 alongside rows 1 and 3; NextId is 4, one
    // past row 3's ID.
    EXPECT_EQ(dictionary.GetCount(), 3);
    ASSERT_NE(dictionary.FindEntry(kWeiqi), nullptr);
    EXPECT_EQ(dictionary.FindEntry(kWeiqi)->ID, 3);
    EXPECT_EQ(dictionary.FindEntry(kChongqing), nullptr);
    EXPECT_EQ(dictionary.NextId(), 4);
    EXPECT_EQ(dictionary.OutputKind(), 1);

    ASSERT_EQ(dictionary.Load(db, CGbDictionary::ModeBig5), 1);
    // Only row 1 has a BIG5 text, so a BIG5 load keeps a single entry.
    EXPECT_EQ(dictionary.GetCount(), 1);
    ASSERT_NE(dictionary.FindEntry(kZhonghua), nullptr);
    EXPECT_EQ(dictionary.FindEntry(kZhonghua)->OtherText, kZhongguoBig5);

    CDatabase closed;
    // A closed database fails the query; the mode stays, and the entries from the BIG5 load are
    // gone because Load clears first.
    EXPECT_EQ(dictionary.Load(closed, CGbDictionary::ModeEnglish), 0);
    EXPECT_EQ(dictionary.GetMode(), CGbDictionary::ModeEnglish);
    EXPECT_EQ(dictionary.GetCount(), 0);

    ASSERT_EQ(SqlExecute(db, "DELETE FROM GB2Other"), 1);
    // With the table emptied, the same query yields nothing and Load returns 0.
    EXPECT_EQ(dictionary.Load(db, CGbDictionary::ModeEnglish), 0);

    dictionary.Clear();
    EXPECT_EQ(dictionary.GetMode(), CGbDictionary::ModeNone);
    EXPECT_EQ(dictionary.OutputKind(), -1);
}

TEST_F(GbDictionaryTest, TranslatingToEnglish)
{
    CGbDictionary dictionary;
    ASSERT_EQ(dictionary.Load(db, CGbDictionary::ModeEnglish), 1);
    std::string out;
    EXPECT_TRUE(dictionary.Translate(kWeiqi, out));
    // The result is the later row's English, not row 0's.
    EXPECT_EQ(out, "Weiqi");

    // An unknown term stays as it is.
    std::string text = kMingren;
    EXPECT_FALSE(dictionary.TranslateInPlace(text));
    EXPECT_EQ(text, kMingren);
    text = kZhonghua;
    // TranslateGb is allowed in English mode.
    EXPECT_TRUE(dictionary.TranslateGb(text));
    EXPECT_EQ(text, "China");

    out = "old";
    // Empty input clears the output and still returns false.
    EXPECT_FALSE(dictionary.Translate("", out));
    EXPECT_EQ(out, "");
    // Each translation refuses another mode's work and leaves the output alone.
    out = "old";
    EXPECT_FALSE(dictionary.TranslateToBig5(kWeiqi, out));
    EXPECT_FALSE(dictionary.TranslateBig5ToGb(kWeiqiBig5, out));
    EXPECT_EQ(out, "old");

    CGbDictionary none;
    text = kWeiqi;
    // A default dictionary is in ModeNone, which translates nothing.
    EXPECT_FALSE(none.TranslateInPlace(text));
    EXPECT_EQ(text, kWeiqi);
}

TEST_F(GbDictionaryTest, TranslatingBetweenGbAndBig5)
{
    CGbDictionary dictionary;
    ASSERT_EQ(dictionary.Load(db, CGbDictionary::ModeBig5), 1);
    std::string out;
    // The table's BIG5 text wins over the conversion; other texts are converted.
    EXPECT_TRUE(dictionary.Translate(kZhonghua, out));
    EXPECT_EQ(out, kZhongguoBig5);
    EXPECT_TRUE(dictionary.Translate(kWeiqi, out));
    // kWeiqi's rows have no BIG5 text and were not loaded, so the conversion supplies the result.
    EXPECT_EQ(out, kWeiqiBig5);

    // Without a table every text is converted.
    CGbDictionary big5;
    big5.SetMode(CGbDictionary::ModeBig5);
    std::string text = kZhonghua;
    EXPECT_TRUE(big5.TranslateGb(text));
    // This is the conversion's own output, which differs from the table's kZhongguoBig5.
    EXPECT_EQ(text, "\xA4\xA4\xB5\xD8");

    CGbDictionary toGb;
    // ModeBig5ToGb loads no table, so translation relies on conversion alone.
    EXPECT_EQ(toGb.Load(db, CGbDictionary::ModeBig5ToGb), 0);
    text = kWeiqiBig5;
    EXPECT_TRUE(toGb.TranslateInPlace(text));
    EXPECT_EQ(text, kWeiqi);
    text = kWeiqiBig5;
    // TranslateGb refuses this mode and leaves the text unchanged.
    EXPECT_FALSE(toGb.TranslateGb(text));
    EXPECT_EQ(text, kWeiqiBig5);
}

} // namespace
