/*
 * Tests the dictionary tools against the staged tree. SetUp adds two games and one player carrying
 * GB-coded texts to go.mdb and opens a session on the program folder. The tests then read dic.mdb
 * and the translated copies through SQLite queries. The last test calls CopyTextCut directly on a
 * small buffer.
 */
#include "study/data/admin/dictionary_tools.h"

#include <cstring>

#include <gtest/gtest.h>

#include "study/data/admin/admin_session.h"
#include "study/data/admin/admin_test_tree.h"
#include "study/data/library/chinese_converter.h"

namespace {

using namespace admin_test;

// GB texts as SQL literals: 名人战, 张三, 李'四 (a quote inside), 中国, 九段.
const std::string kEvent = "\xC3\xFB\xC8\xCB\xD5\xBD";
const std::string kBlack = "\xD5\xC5\xC8\xFD";
const std::string kWhite = "\xC0\xEE'\xCB\xC4";
const std::string kNation = "\xD6\xD0\xB9\xFA";
const std::string kRank = "\xBE\xC5\xB6\xCE";

// Writes the bytes as a SQLite blob literal cast to TEXT, so raw high bytes and the quote inside
// kWhite reach the database unchanged without escaping. Example: "A'" becomes CAST(X'4127' AS
// TEXT).
std::string Hex(const std::string& text)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string out = "CAST(X'";
    for (const char c : text) {
        out += digits[static_cast<unsigned char>(c) >> 4];
        out += digits[static_cast<unsigned char>(c) & 15];
    }
    return out + "' AS TEXT)";
}

class DictionaryToolsTest : public ::testing::Test {
protected:
    // kBlack appears in both games and as the player's name, and 'Plain' and 'Someone' are pure
    // ASCII. This is why the fixture yields five distinct double-byte texts.
    void SetUp() override
    {
        ASSERT_TRUE(HaveStagedTree()) << "scripts/stage makes the staged tree first";
        // Two games and a player with GB texts; 张三 twice, so it is one text.
        ASSERT_TRUE(RunSqlite(tree.GoMdb(), "INSERT INTO GoFile (ID, Event, Black, White) VALUES (9001, " +
                                                Hex(kEvent) + ", " + Hex(kBlack) + ", " + Hex(kWhite) + ");" +
                                                "INSERT INTO GoFile (ID, Event, Black, White) VALUES (9002, 'Plain', " +
                                                Hex(kBlack) + ", 'Someone');" +
                                                "INSERT INTO Player (ID, Name, Nation, Rank) VALUES (9001, " +
                                                Hex(kBlack) + ", " + Hex(kNation) + ", " + Hex(kRank) + ");"));
        std::string error;
        ASSERT_TRUE(session.Open(tree.Program(), error)) << error;
    }

    // Reads a single value from the program folder's dic.mdb.
    std::string Dic(const std::string& sql) const { return SqliteValue(tree.Program() + "dic.mdb", sql); }

    AdminTree tree;
    CAdminSession session;
};

TEST_F(DictionaryToolsTest, EachNewDoubleByteTextEntersOnceAfterTheLargestId)
{
    // The table is emptied and then holds only kRank at ID 40, so four of the five texts are new
    // and must take IDs 41 to 44.
    ASSERT_TRUE(RunSqlite(tree.Program() + "dic.mdb", "DELETE FROM GB2Other; INSERT INTO GB2Other (ID, GB_TEXT) "
                                                      "VALUES (40, " +
                                                          Hex(kRank) + ")"));
    std::string summary;
    ASSERT_TRUE(UpdateDictionary(session, nullptr, summary)) << summary;
    EXPECT_NE(summary.find("4 inserted, 0 failed"), std::string::npos) << summary;
    EXPECT_EQ(Dic("SELECT count(*) FROM GB2Other"), "5");
    EXPECT_EQ(Dic("SELECT min(ID) || '-' || max(ID) FROM GB2Other WHERE ID > 40"), "41-44");
    for (const std::string& text : {kEvent, kBlack, kWhite, kNation, kRank})
        EXPECT_EQ(Dic("SELECT count(*) FROM GB2Other WHERE GB_TEXT=" + Hex(text)), "1");

    // The second run finds every text already present, so it inserts nothing and the row count
    // stays at five.
    ASSERT_TRUE(UpdateDictionary(session, nullptr, summary)) << summary;
    EXPECT_NE(summary.find("0 inserted"), std::string::npos) << summary;
    EXPECT_EQ(Dic("SELECT count(*) FROM GB2Other"), "5");
}

TEST_F(DictionaryToolsTest, TheEnglishAndBig5CopiesTranslateTheTexts)
{
    // A missing copy is named before anything is read.
    std::string summary;
    // go_english.mdb does not exist yet at this point, so the call fails while opening the copy.
    EXPECT_FALSE(WriteTranslatedLibrary(session, false, nullptr, summary));
    EXPECT_NE(summary.find("open other db error!"), std::string::npos) << summary;

    const std::string longNation(300, 'N');
    // kEvent gets an English text. kNation gets 300 bytes, longer than the player's Nation field,
    // which tests the cut.
    ASSERT_TRUE(RunSqlite(tree.Program() + "dic.mdb", "INSERT INTO GB2Other (ID, GB_TEXT, English_Text) VALUES (1, " +
                                                          Hex(kEvent) + ", 'Meijin'), (2, " + Hex(kNation) + ", '" +
                                                          longNation + "')"));
    const std::string english = tree.Program() + "go_english.mdb";
    const std::string big5 = tree.Program() + "go_big5.mdb";
    ASSERT_TRUE(CreateDatabaseFromSchema(english, "go_mdb.sql"));
    ASSERT_TRUE(CreateDatabaseFromSchema(big5, "go_mdb.sql"));

    ASSERT_TRUE(WriteTranslatedLibrary(session, false, nullptr, summary)) << summary;
    EXPECT_EQ(SqliteValue(english, "SELECT Event FROM GoFile WHERE ID=9001"), "Meijin");
    // kBlack has no dictionary entry, and its GB bytes are expected unchanged in the copy.
    EXPECT_EQ(SqliteValue(english, "SELECT Black = " + Hex(kBlack) + " FROM GoFile WHERE ID=9001"), "1");
    EXPECT_EQ(SqliteValue(english, "SELECT count(*) FROM GoFile"),
              SqliteValue(tree.GoMdb(), "SELECT count(*) FROM GoFile"));
    // Row 17 comes from the staged tree and must reach the copy with the same texts.
    EXPECT_EQ(SqliteValue(english, "SELECT Event || Black || Result FROM GoFile WHERE ID=17"),
              SqliteValue(tree.GoMdb(), "SELECT Event || Black || Result FROM GoFile WHERE ID=17"));
    // Cut to the width of the field: 254 bytes and the zero.
    EXPECT_EQ(SqliteValue(english, "SELECT Nation FROM Player WHERE ID=9001"), longNation.substr(0, 254));

    ASSERT_TRUE(WriteTranslatedLibrary(session, true, nullptr, summary)) << summary;
    for (const auto& [column, text] : {std::pair{"Event", kEvent}, {"Black", kBlack}, {"White", kWhite}}) {
        std::string expected;
        // The expected BIG5 bytes come from GbToBig5 rather than from literals.
        GbToBig5(text, expected);
        EXPECT_EQ(
            SqliteValue(big5, std::string("SELECT ") + column + " = " + Hex(expected) + " FROM GoFile WHERE ID=9001"),
            "1")
            << column;
    }
    std::string rank;
    GbToBig5(kRank, rank);
    EXPECT_EQ(SqliteValue(big5, "SELECT Rank = " + Hex(rank) + " FROM Player WHERE ID=9001"), "1");
    for (const std::string& db : {english, big5})
        EXPECT_EQ(SqliteValue(db, "PRAGMA integrity_check"), "ok");

    // A row the copy refuses is counted, and the tool says it failed.
    ASSERT_TRUE(RunSqlite(english, "CREATE TRIGGER refuse BEFORE INSERT ON GoFile WHEN NEW.ID=5 "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    EXPECT_FALSE(WriteTranslatedLibrary(session, false, nullptr, summary));
    EXPECT_NE(summary.find(", 1 rows failed"), std::string::npos) << summary;
    // The failed row does not abort the transaction: ID 9001 is still written.
    EXPECT_EQ(SqliteValue(english, "SELECT count(*) FROM GoFile WHERE ID=9001"), "1");
}

TEST(CopyTextCutTest, CutsOnlyBetweenCharacters)
{
    // Each case starts from a field filled with 'x', so any byte left unwritten within size shows
    // up.
    const struct {
        std::string text;
        std::size_t size;
        std::string expected;
    } cases[] = {
        {"abc", 4, "abc"},
        {"abcd", 4, "abc"},
        {"a" + kBlack, 4, "a\xD5\xC5"},  // the second character would not fit whole
        {"a" + kBlack, 6, "a" + kBlack}, // exactly fits with its zero
        {kBlack, 2, ""},
        {"\xD5", 4, ""}, // a lead byte without its trail byte is left out
    };
    for (const auto& c : cases) {
        char field[8];
        std::memset(field, 'x', sizeof field);
        CopyTextCut(field, c.size, c.text);
        EXPECT_EQ(std::string(field), c.expected) << c.text;
        // Every byte from the end of the text up to size must be zero, not just the first one.
        for (std::size_t i = c.expected.size(); i < c.size; ++i)
            EXPECT_EQ(field[i], '\0');
    }
}

} // namespace
