/*
 * Tests how CEyeDatabase loads the eye and EyeRelation tables of a knowledge database that is
 * built from the shipped schema and filled through the sqlite3 shell. The rows include
 * out-of-range numbers, shapes of the wrong length and negative IDs, so the results show which
 * rows Load keeps and how numbers are read. Each test logs into its own folder.
 */
#include "study/data/library/eye_database.h"

#include "study/data/base/log_file.h"
#include "study/data/base/test_folder.h"
#include "study/data/library/database_fixture.h"
#include "study/data/library/kb_pattern_library.h"
#include "study/data/library/odbc_database.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <string>
#include <vector>

namespace {

// The packed layout: the 9-byte shape comes first, so ID starts at byte 9 and the int16 moves
// start at byte 25.
static_assert(offsetof(EyeRecord, ID) == 9 && offsetof(EyeRecord, EyeType) == 21 &&
              offsetof(EyeRecord, NextMove1) == 25 && offsetof(EyeRecord, NextMove4) == 31);

// A GoKB.mdb from the shipped schema, opened.
class EyeDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        theLogFile.SetPath(folder / "log.txt");
        path = folder / "GoKB.mdb";
        ASSERT_TRUE(CreateDatabaseFromSchema(path, "gokb_mdb.sql"));
        ASSERT_EQ(MdbOpen(path, db), 1) << db.GetLastError();
    }
    void TearDown() override { theLogFile.SetPath(std::string()); }

    // Of these five rows only IDs 30 and 4 load: -3 is negative, and the shapes of 7 and 8 are 8
    // and 10 bytes long.
    void FillEyes()
    {
        // Out of ID order; 9 bytes of GB text count as 9 characters.
        ASSERT_TRUE(RunSqlite(path, "INSERT INTO eye VALUES"
                                    "(30, CAST(x'CEA7C6E5582E4F2E58' AS TEXT), 1, 2, 3, 4, 5, 6, 7),"
                                    "(4, 'XX.OO.X.X', 99999999999, -99999999999, ' 12abc', -1, 360, 0, 65537),"
                                    "(-3, '.........', 0, 0, 0, 0, 0, 0, 0),"
                                    "(7, '........', 0, 0, 0, 0, 0, 0, 0),"
                                    "(8, '..........', 0, 0, 0, 0, 0, 0, 0);"));
    }
    void FillRelations()
    {
        // (-1, 4) and (4, -2) are dropped for their negative IDs, while (4, 5) is kept even though
        // there is no eye 5.
        ASSERT_TRUE(RunSqlite(path, "INSERT INTO EyeRelation VALUES (30, 4), (4, 30), (-1, 4), (4, 7), (4, -2),"
                                    "(4, 5);"));
    }

    TestFolder folder;
    std::string path;
    CDatabase db;
};

TEST_F(EyeDatabaseTest, LoadsShapesAndRelationsInOrder)
{
    FillEyes();
    FillRelations();
    CEyeDatabase eyes;
    ASSERT_EQ(eyes.Load(db), 1) << db.GetLastError();

    const std::vector<EyeRecord>& records = eyes.Eyes();
    ASSERT_EQ(records.size(), 2u);
    // Packed fields are compared by copy: a reference to one may be misaligned.
    const auto Copy = [](auto field) { return field; };
    const EyeRecord& first = records[0];
    EXPECT_EQ(std::string(first.mp, 9), "XX.OO.X.X");
    EXPECT_EQ(Copy(first.ID), 4);
    // 99999999999 and its negative are read as the int limits.
    EXPECT_EQ(Copy(first.BuildedFathers), INT_MAX);
    EXPECT_EQ(Copy(first.BuildedSons), INT_MIN);
    // The text ' 12abc' reads as 12.
    EXPECT_EQ(Copy(first.EyeType), 12);
    EXPECT_EQ(Copy(first.NextMove1), -1);
    EXPECT_EQ(Copy(first.NextMove2), 360);
    EXPECT_EQ(Copy(first.NextMove3), 0);
    const EyeRecord& second = records[1];
    // The shape's nine bytes are kept exactly as stored.
    EXPECT_EQ(std::string(second.mp, 9), "\xCE\xA7\xC6\xE5X.O.X");
    EXPECT_EQ(Copy(second.ID), 30);
    EXPECT_EQ(Copy(second.BuildedFathers), 1);
    EXPECT_EQ(Copy(second.BuildedSons), 2);
    EXPECT_EQ(Copy(second.EyeType), 3);
    EXPECT_EQ(Copy(second.NextMove1), 4);
    EXPECT_EQ(Copy(second.NextMove2), 5);
    EXPECT_EQ(Copy(second.NextMove3), 6);
    EXPECT_EQ(Copy(second.NextMove4), 7);

    std::vector<std::pair<int, int>> pairs;
    for (const EyeRelation& r : eyes.Relations())
        pairs.emplace_back(r.FatherID, r.SonID);
    // Sorted by father, then son, by the query's ORDER BY.
    EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{4, 5}, {4, 7}, {4, 30}, {30, 4}}));

    // A second load starts from nothing.
    ASSERT_TRUE(RunSqlite(path, "DELETE FROM eye WHERE ID = 30; DELETE FROM EyeRelation WHERE FatherID = 30;"));
    ASSERT_EQ(eyes.Load(db), 1);
    EXPECT_EQ(eyes.Eyes().size(), 1u);
    // Only (30, 4) had father 30, which leaves three relations.
    EXPECT_EQ(eyes.Relations().size(), 3u);
}

TEST_F(EyeDatabaseTest, EmptyTables)
{
    CEyeDatabase eyes;
    FillRelations();
    // An empty eye table makes Load fail before the relations are read, so they stay empty too.
    EXPECT_EQ(eyes.Load(db), 0);
    EXPECT_TRUE(eyes.Eyes().empty());
    EXPECT_TRUE(eyes.Relations().empty());

    FillEyes();
    ASSERT_TRUE(RunSqlite(path, "DELETE FROM EyeRelation;"));
    // The eyes stay loaded when only the relation query fails.
    EXPECT_EQ(eyes.Load(db), 0);
    EXPECT_EQ(eyes.Eyes().size(), 2u);
    EXPECT_TRUE(eyes.Relations().empty());

    // A database without the tables behaves as an empty one.
    ASSERT_TRUE(RunSqlite(path, "DROP TABLE eye;"));
    // The Clear at the start of Load empties the eyes read by the previous call.
    EXPECT_EQ(eyes.Load(db), 0);
    EXPECT_TRUE(eyes.Eyes().empty());
}

TEST_F(EyeDatabaseTest, StartUpLoadsFromTheKnowledgeDatabase)
{
    FillEyes();
    FillRelations();
    // The global database is opened on this test's file.
    ASSERT_EQ(MdbOpen(path, theKnowledgeDatabase), 1);
    EXPECT_EQ(LoadEyeDatabase(), 1);
    theKnowledgeDatabase.Close();
    EXPECT_EQ(theEyeDatabase.Eyes().size(), 2u);
    EXPECT_EQ(theEyeDatabase.Relations().size(), 4u);
    // Emptied so that other tests do not see the global's rows.
    theEyeDatabase.Clear();
}

} // namespace
