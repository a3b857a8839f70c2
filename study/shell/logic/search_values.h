#pragma once
// The library search's rules without a window: the pages' values as a query record, when a record
// changed enough to query again, the player query, and the export of a result list.
#include <string>
#include <string_view>

#include "study/data/library/game_library.h"
#include "study/shell/logic/list_rows.h"

// The to-date a range without an end gets.
inline constexpr int kOpenEndDate = 29991231;

// Kind, numbers and the whole width of every text field alike.
bool SameQuery(const GameQuery& a, const GameQuery& b);

// The date page: the mode (0 newest, 1 range, 2 undated); a range takes the two edits' decimal
// values, an empty or 0 to-date meaning no end. Other modes keep the record's dates.
GameQuery DateQueryValues(const GameQuery& record, int mode, std::wstring_view fromText, std::wstring_view toText);
// The player page: the chosen player's name, or the record's when none is chosen.
GameQuery PlayerQueryValues(const GameQuery& record, const PlayerRecord* chosen, int side, int resultFilter);

// The player query of the player page's sex row (0 all, 1 "Man", 2 "Woman", 3 "Computer") and
// nation (GB bytes; empty or "all" for every nation). Quotes in the texts are doubled.
std::string PlayerQuerySql(int sexRow, std::string_view nation);
// Runs it with the letter bar's letter (0 for every initial) and gives the players to the list,
// in the list's sort order. The number of players.
int RunPlayerQuery(CGameLibrary& library, int sexRow, std::string_view nation, char letter, CPlayerRows& list);

// The SQL page's sample in an interface language: the games between two players of the library
// with either one as Black.
std::wstring SampleSql(int language);

// The result list's game ids in display order, one "%d\n" line each. False when the file could not
// be written (the old file is kept).
bool ExportGameIds(const CGoFileRows& list, std::string_view path);
