/*
 * Turns the library search pages' inputs into GameQuery records and SQL text, and fills a player
 * list from a query. DateQueryValues and PlayerQueryValues build a new record from the current one
 * and the page's controls. SameQuery compares that record byte for byte with the last one, so a
 * caller can tell whether a new query is needed. PlayerQuerySql builds the statement that
 * RunPlayerQuery hands to the library; SampleSql and ExportGameIds serve the SQL page and the
 * result export.
 */
#include "study/shell/logic/search_values.h"

#include <cstring>
#include <vector>

#include "platform/text_format.h"
#include "platform/text_toolkit.h"
#include "study/data/base/id_list_file.h"
#include "study/data/library/odbc_database.h"

namespace {

// Returns a copy with its quotes escaped by SqlEscapeQuotes, so the value can sit between single
// quotes in a statement; the tests show O'X becoming O''X.
std::string Quoted(std::string_view text)
{
    std::string escaped(text);
    SqlEscapeQuotes(escaped);
    return escaped;
}

} // namespace

bool SameQuery(const GameQuery& a, const GameQuery& b)
{
    // memcmp covers the whole Body, not just up to a text's terminator, so a byte past the zero
    // still makes two records differ.
    return a.Kind == b.Kind && std::memcmp(a.Body, b.Body, sizeof a.Body) == 0;
}

GameQuery DateQueryValues(const GameQuery& record, int mode, std::wstring_view fromText, std::wstring_view toText)
{
    // Outside range mode the edits are ignored. The dates come from the record only when it is a
    // date record (Kind 1), read at offsets 4 and 8; otherwise both are 0. Example: ByDate(1,
    // 20040101, 20061231) with mode 0 gives ByDate(0, 20040101, 20061231).
    if (mode != 1) {
        const bool hasDates = record.Kind == 1;
        return GameQuery::ByDate(mode, hasDates ? record.IntAt(4) : 0, hasDates ? record.IntAt(8) : 0);
    }
    // A to-date below 1 becomes kOpenEndDate: empty, "0" or "-3" all give 29991231. The from-date
    // is kept as read, 0 when empty.
    const int to = platform::ReadInt(toText);
    return GameQuery::ByDate(mode, platform::ReadInt(fromText), to < 1 ? kOpenEndDate : to);
}

GameQuery PlayerQueryValues(const GameQuery& record, const PlayerRecord* chosen, int side, int resultFilter)
{
    std::string name;
    // A chosen player wins, and strnlen keeps the copy within the Name array even when the array
    // holds no terminator.
    if (chosen)
        name.assign(chosen->Name, strnlen(chosen->Name, sizeof chosen->Name));
    else if (record.Kind == 2)
        name = record.TextAt(8, GameQuery::kTextField);
    // With no choice and a record that is not a player record (Kind 2), the name stays empty.
    return GameQuery::ByPlayer(side, resultFilter, name);
}

std::string PlayerQuerySql(int sexRow, std::string_view nation)
{
    // Entry 0 is empty, so row 0 and any row outside 1 to 3 give no sex filter; row 9 acts like
    // row 0.
    static constexpr const char* kSexes[] = {"", "Man", "Woman", "Computer"};
    const std::string_view sex = sexRow >= 1 && sexRow <= 3 ? kSexes[sexRow] : "";
    // An empty nation or the literal "all" drops the nation filter.
    const bool anyNation = nation.empty() || nation == "all";
    // Both values are quoted before choosing a statement, so every branch embeds doubled quotes.
    const std::string sexText = Quoted(sex);
    const std::string nationText = Quoted(nation);
    // One of four statements, picked by which filters apply, each ending in ORDER BY Name.
    // Example: row 1 with nation O'X gives WHERE Sex='Man' and Nation='O''X'.
    if (!sex.empty() && !anyNation)
        return platform::FormatText<char>("SELECT * FROM Player WHERE Sex='%s' and Nation='%s' ORDER BY Name",
                                          {std::string_view(sexText), std::string_view(nationText)});
    if (!sex.empty())
        return platform::FormatText<char>("SELECT * FROM Player WHERE Sex='%s' ORDER BY Name",
                                          {std::string_view(sexText)});
    if (!anyNation)
        return platform::FormatText<char>("SELECT * FROM Player WHERE Nation='%s' ORDER BY Name",
                                          {std::string_view(nationText)});
    return "SELECT * FROM Player ORDER BY Name";
}

int RunPlayerQuery(CGameLibrary& library, int sexRow, std::string_view nation, char letter, CPlayerRows& list)
{
    std::vector<PlayerRecord> players;
    // The letter goes to the library along with the statement. The list then re-sorts the rows by
    // its own order, so the statement's ORDER BY does not decide what the list shows.
    library.QueryPlayers(PlayerQuerySql(sexRow, nation), letter, players);
    list.SetRows(players);
    list.Sort();
    return list.RowCount();
}

std::wstring SampleSql(int language)
{
    // The library keeps the names as its records give them; the sample also names the two players
    // in the interface's script, so it reads naturally and still finds their games.
    const wchar_t* black = L"'Cho Chikun'";
    const wchar_t* white = L"'Kobayashi Koichi'";
    if (language == 1) {
        black = L"'赵治勋','Cho Chikun'";
        white = L"'小林光一','Kobayashi Koichi'";
    } else if (language == 2) {
        black = L"'趙治勳','Cho Chikun'";
        white = L"'小林光一','Kobayashi Koichi'";
    }
    // Each name list is used twice, swapped, so either player may be Black. Languages 1 and 2 add
    // a Chinese name to each English one within the same IN list; any other language uses only the
    // English names.
    return platform::FormatWide(
        L"SELECT * FROM GoFile WHERE (Black IN (%s) AND White IN (%s)) OR "
        L"(Black IN (%s) AND White IN (%s)) ORDER BY ID",
        {std::wstring_view(black), std::wstring_view(white), std::wstring_view(white), std::wstring_view(black)});
}

bool ExportGameIds(const CGoFileRows& list, std::string_view path)
{
    // Only a result of 1 from WriteIdListFile counts as success.
    return WriteIdListFile(list.IdsInDisplayOrder(), path) == 1;
}
