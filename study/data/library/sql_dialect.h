#pragma once
// The statements of the program are written in the Access dialect; the databases are SQLite files.
#include <string>
#include <string_view>

// Rewrites the Access forms the program uses into SQLite, leaving everything else as it stands:
// - "SELECT [DISTINCT|ALL] TOP n ..." becomes "SELECT [DISTINCT|ALL] ... LIMIT n";
// - "DELETE * FROM" becomes "DELETE FROM";
// - in the text literal right after LIKE, the wildcards "*" and "?" become "%" and "_".
// Text literals, quoted names and comments are never changed otherwise.
std::string SqlToSqliteDialect(std::string_view sql);
