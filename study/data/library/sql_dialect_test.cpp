/*
 * Table-driven check of SqlToSqliteDialect. Each Access statement is paired with its exact
 * expected SQLite text, covering the three rewrites, look-alikes that must stay untouched, and
 * edge inputs.
 */
#include "study/data/library/sql_dialect.h"

#include <gtest/gtest.h>

// Blanks between tokens are kept as written. "delete  *  from" drops only the star and the blanks
// behind it, giving "delete  from".
TEST(SqlDialect, RewritesAccessFormsAndLeavesTheRest)
{
    // The untouched cases include TOP PERCENT, forms inside literals and names, an unterminated
    // literal that runs to the end, and empty text.
    const struct {
        const char* access;
        const char* sqlite;
    } cases[] = {
        // TOP n moves to the end as LIMIT n.
        {"SELECT Top 300 * FROM GoFile WHERE GameDate>='2006-01-01' AND GameDate<='2007-12-31' ORDER BY GameDate DESC",
         "SELECT * FROM GoFile WHERE GameDate>='2006-01-01' AND GameDate<='2007-12-31' ORDER BY GameDate DESC LIMIT 300"},
        {"select distinct top 5 Event from GoFile order by Event ;",
         "select distinct Event from GoFile order by Event LIMIT 5 ;"},
        {"SELECT TOP 2 * FROM GoFile -- the newest\n", "SELECT * FROM GoFile LIMIT 2 -- the newest\n"},
        {"SELECT TOP 10 PERCENT * FROM GoFile", "SELECT TOP 10 PERCENT * FROM GoFile"},
        {"SELECT * FROM GoFile WHERE Name='TOP 3'", "SELECT * FROM GoFile WHERE Name='TOP 3'"},
        // DELETE * FROM loses its star.
        {"DELETE * FROM GoFile WHERE ID=5", "DELETE FROM GoFile WHERE ID=5"},
        {"delete  *  from Pattern_Eye", "delete  from Pattern_Eye"},
        {"DELETE FROM GoFile", "DELETE FROM GoFile"},
        {"SELECT count(*) FROM GoFile", "SELECT count(*) FROM GoFile"},
        // Wildcards inside the literal after LIKE, and nowhere else.
        {"SELECT * FROM GoFile WHERE Black LIKE 'cho*' AND Event NOT LIKE '?th*'",
         "SELECT * FROM GoFile WHERE Black LIKE 'cho%' AND Event NOT LIKE '_th%'"},
        {"SELECT * FROM GoFile WHERE Black='a*b?' AND White like 'it''s*'",
         "SELECT * FROM GoFile WHERE Black='a*b?' AND White like 'it''s%'"},
        {"SELECT * FROM GoFile WHERE Black LIKE '\xD6\xD8*'", "SELECT * FROM GoFile WHERE Black LIKE '\xD6\xD8%'"},
        {"SELECT * FROM GoFile WHERE Black LIKE 'cho%'", "SELECT * FROM GoFile WHERE Black LIKE 'cho%'"},
        // Quoted text that looks like the forms stays as it is.
        {"SELECT * FROM GoFile WHERE Name='SELECT TOP 3 * FROM x' OR Site='DELETE * FROM y LIKE ''a*'''",
         "SELECT * FROM GoFile WHERE Name='SELECT TOP 3 * FROM x' OR Site='DELETE * FROM y LIKE ''a*'''"},
        {"SELECT \"LIKE\" FROM [DELETE * FROM] WHERE x LIKE", "SELECT \"LIKE\" FROM [DELETE * FROM] WHERE x LIKE"},
        {"SELECT * FROM GoFile WHERE Name='unterminated", "SELECT * FROM GoFile WHERE Name='unterminated"},
        {"", ""},
    };
    // Putting the input into the failure message identifies which case failed.
    for (const auto& c : cases) {
        EXPECT_EQ(SqlToSqliteDialect(c.access), c.sqlite) << c.access;
    }
}
