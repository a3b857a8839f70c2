#pragma once
// Fills a game library from SGF files, as staging does with the professional games Debian ships:
// IDs 1..n in the order given, one SGG file and one GoFile row per game, one Player row per
// distinct player name.
#include <string>
#include <string_view>
#include <vector>

class CDatabase;
class CGameLibrary;
class CGameRecord;
class CGoFileRow;

// The GameDate of an SGF date: when the text starts with year-month-day of 4, 1-2 and 1-2 digits
// joined by "-" and no digit follows, that date as "yyyy-mm-dd"; otherwise empty.
std::string GoFileDateOfDt(std::string_view dt);
// The GoFile row of a game record: its information, the commentary level and no board key. The
// texts shown on one line (event, name, site, players, ranks, result) get each run of line breaks
// and blanks as one space; the record keeps its text as it is.
void GoFileRowOfRecord(const CGameRecord& record, CGoFileRow& row);
// Imports the files into the library bound to `db`, all in one transaction. The number of games,
// or -1 with `error` set (nothing of the database changed then).
int StageGameLibrary(CGameLibrary& library, CDatabase& db, const std::vector<std::string>& files, std::string& error);
