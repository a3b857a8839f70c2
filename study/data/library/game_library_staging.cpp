/*
 * Turns SGF records into a game library: each file is loaded, numbered in list order, saved as an
 * SGG game file and described by a GoFile row, and the distinct black and white names become
 * Player rows at the end. GoFileRowOfRecord builds each row, using SingleLine for the one-line
 * texts and GoFileDateOfDt for the date, which uses Digits to check the length of each date part.
 * StageGameLibrary does all of its writing inside one BEGIN/COMMIT on the library's database and
 * rolls back at the first failure.
 */
#include "study/data/library/game_library_staging.h"

#include <set>

#include "platform/text_toolkit.h"
#include "study/data/base/program_paths.h"
#include "study/data/base/text_utils.h"
#include "study/data/library/game_library.h"
#include "study/data/library/odbc_database.h"
#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"

namespace {

using platform::IsDigit;

// A field the library shows on one line: SGF text may break a name or rank over lines
// ("Hashimoto \r\nUtaro"), so every run of line breaks and blanks becomes one space. Trail bytes
// of double-byte text are never blanks.
std::string SingleLine(std::string_view text)
{
    // Each blank starts or continues a run, and only the first blank of a run adds a space. A
    // leading or trailing run therefore still leaves one space: " 8\tdan" gives " 8 dan".
    std::string line;
    line.reserve(text.size());
    bool inRun = false;
    for (const char c : text) {
        const bool blank = platform::IsSpace(c);
        if (!blank)
            line += c;
        else if (!inRun)
            line += ' ';
        inRun = blank;
    }
    return line;
}

// Digits from `at`, at least `fewest` and at most `most`; the count read, or 0.
std::size_t Digits(std::string_view text, std::size_t at, std::size_t fewest, std::size_t most)
{
    // A digit right after the `most` allowed makes the whole read fail: for "19850-01-01" the year
    // reads four digits, sees a fifth and returns 0.
    std::size_t n = 0;
    while (at + n < text.size() && IsDigit(text[at + n]) && n < most)
        ++n;
    if (n < fewest || (at + n < text.size() && IsDigit(text[at + n])))
        return 0;
    return n;
}

} // namespace

std::string GoFileDateOfDt(std::string_view dt)
{
    // Text after the day is ignored, so "1985-12-1,2" keeps its first day. The checks against
    // dt.size() make "1985" and "1985-01" give empty before a dash is read past the end.
    const std::size_t year = Digits(dt, 0, 4, 4);
    if (!year || year >= dt.size() || dt[year] != '-')
        return {};
    const std::size_t monthAt = year + 1;
    const std::size_t month = Digits(dt, monthAt, 1, 2);
    if (!month || monthAt + month >= dt.size() || dt[monthAt + month] != '-')
        return {};
    const std::size_t dayAt = monthAt + month + 1;
    const std::size_t day = Digits(dt, dayAt, 1, 2);
    if (!day)
        return {};
    std::string date(dt.substr(0, 4));
    date += '-';
    // A one-digit part gets a leading zero: "1962-7-3" becomes "1962-07-03".
    if (month == 1)
        date += '0';
    date += dt.substr(monthAt, month);
    date += '-';
    if (day == 1)
        date += '0';
    date += dt.substr(dayAt, day);
    return date;
}

void GoFileRowOfRecord(const CGameRecord& record, CGoFileRow& row)
{
    const CGameInfo& info = record.Info;
    // Clearing first leaves every field that is not set below at its default.
    row.Clear();
    row.ID = info.ID;
    row.LangType = info.LangType;
    row.AppType = info.AppType;
    row.Event = SingleLine(info.Event);
    row.Name = SingleLine(info.Name);
    row.GameDate = GoFileDateOfDt(info.GameDate);
    row.Site = SingleLine(info.Site);
    row.GameMediaType = info.GameMediaType;
    row.Black = SingleLine(info.Black);
    row.BlackRank = SingleLine(info.BlackRank);
    row.White = SingleLine(info.White);
    row.WhiteRank = SingleLine(info.WhiteRank);
    row.Result = SingleLine(info.Result);
    row.ResultType = info.ResultType;
    row.TotalCount = info.TotalCount;
    row.LastBoardKey = -1;
    row.ExpositType = CommentaryLevel(record.Nodes);
}

int StageGameLibrary(CGameLibrary& library, CDatabase& db, const std::vector<std::string>& files, std::string& error)
{
    if (SqlExecute(db, "BEGIN") != 1) {
        error = "The game library cannot be written: " + db.GetLastError();
        return -1;
    }
    // Every failure after BEGIN goes through here, so the rows written so far are rolled back
    // before -1 returns.
    auto fail = [&](std::string message) {
        error = std::move(message);
        SqlExecute(db, "ROLLBACK");
        return -1;
    };
    // A set in byte order gives player IDs in sorted name order, the same on every staging of the
    // same files.
    std::set<std::string> players; // byte order
    int id = 0;
    for (const std::string& file : files) {
        ++id;
        CGameRecord record;
        if (!LoadSgfGameRecord(file, record))
            return fail("The record cannot be read: " + file);
        record.Info.ID = id;
        std::string path;
        // The path is derived from the ID; its folders are created before the game is saved.
        library.GameFilePath(id, path);
        if (!CreateDirTree(path) || !record.SaveSgg(path))
            return fail("The game file cannot be written: " + path);
        CGoFileRow row;
        GoFileRowOfRecord(record, row);
        if (!library.WriteGoFileRow(row))
            return fail("The GoFile row of " + file + " cannot be written: " + db.GetLastError());
        // Empty names add no player. A name that is black in one game and white in another gives
        // one row.
        for (const std::string* name : {&row.Black, &row.White}) {
            if (!name->empty())
                players.insert(*name);
        }
    }
    int playerId = 0;
    for (const std::string& name : players) {
        PlayerRecord player;
        player.ID = ++playerId;
        CopyTextBounded(player.Name, sizeof player.Name, name);
        if (!library.WritePlayerRow(player))
            return fail("The player " + name + " cannot be written: " + db.GetLastError());
    }
    if (SqlExecute(db, "COMMIT") != 1)
        return fail("The game library cannot be written: " + db.GetLastError());
    // After the commit, id equals the number of files, or 0 for an empty list.
    return id;
}
