/*
 * Collects every distinct text that holds a byte of 0x80 or above from the library's GoFile rows
 * and players. It adds the ones missing from the GB2Other table of dic.mdb, or it writes copies of
 * both tables with those texts translated into go_english.mdb or go_big5.mdb. Both jobs load all
 * rows first and then do every write inside one InTransaction callback, which checks StopRequested
 * and calls SetProgress before each item. A stop makes the callback return false, so the job
 * reports that nothing was inserted or written. A single row that fails is only counted; the work
 * is still committed, but the job returns false. CopyTextCut fits each translated player text back
 * into its fixed char field without splitting a two-byte character.
 */
#include "study/data/admin/dictionary_tools.h"

#include <cstring>
#include <set>
#include <vector>

#include "study/data/admin/admin_session.h"
#include "study/data/library/gb_dictionary.h"

namespace {

using Int = long long;

std::string Count(int n)
{
    return std::to_string(n);
}

// One high byte anywhere is enough, so a mostly ASCII text is collected whole, and pure ASCII
// texts are never looked up or inserted.
bool HasDoubleByte(const std::string& text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return true;
    }
    return false;
}

void LoadPlayers(CGameLibrary& library, std::vector<PlayerRecord>& players)
{
    library.QueryPlayers("SELECT * FROM Player ORDER BY ID", 0, players);
}

void LoadRows(CGameLibrary& library, CGoFileRowList& rows)
{
    library.QueryFullRows("SELECT * FROM GoFile ORDER BY ID", rows);
}

// The nine texts of a row a translation touches.
std::vector<std::string*> RowTexts(CGoFileRow& row)
{
    // The same list drives both collecting and translating, so a field added here is gathered by
    // UpdateDictionary and also translated by WriteTranslatedLibrary.
    return {&row.Event,     &row.Name,  &row.GameDate,  &row.Site,  &row.Black,
            &row.BlackRank, &row.White, &row.WhiteRank, &row.Result};
}

} // namespace

// Walks the text a character at a time, treating a byte of 0x81 or above as the lead of a two-byte
// character. It stops when the next character would leave no room for the zero (size - 1) or would
// run past the end of the text. Example: "a" plus two two-byte characters with size 4 reaches
// length 3, and the next step would need 5, so 3 bytes are copied.
void CopyTextCut(char* field, std::size_t size, const std::string& text)
{
    // With no room even for the terminating zero, the field is left untouched.
    if (size == 0)
        return;
    std::size_t length = 0;
    while (length < text.size()) {
        const std::size_t step = static_cast<unsigned char>(text[length]) >= 0x81 ? 2 : 1;
        if (length + step > size - 1 || length + step > text.size())
            break;
        length += step;
    }
    std::memcpy(field, text.data(), length);
    // The whole rest of the field is zeroed, not just one terminator, so no earlier bytes survive
    // past the text.
    std::memset(field + length, 0, size - length);
}

bool UpdateDictionary(CAdminSession& session, AdminProgress* progress, std::string& summary)
{
    CGameLibrary& library = session.Library();
    // Byte order, so a run inserts the texts in the same order every time.
    std::set<std::string> texts;
    CGoFileRowList rows;
    LoadRows(library, rows);
    for (const auto& row : rows.Rows()) {
        for (const std::string* text : RowTexts(*row)) {
            if (HasDoubleByte(*text))
                texts.insert(*text);
        }
    }
    std::vector<PlayerRecord> players;
    LoadPlayers(library, players);
    for (const PlayerRecord& player : players) {
        for (const char* text : {player.Name, player.Nation, player.Rank, player.Birthday}) {
            const std::string value(text, strnlen(text, 255));
            if (HasDoubleByte(value))
                texts.insert(value);
        }
    }

    CDatabase dic;
    const std::string path = session.ProgramFolder() + "dic.mdb";
    // The function returns before any transaction starts, with the database's own error in the
    // summary.
    if (MdbOpen(path, dic) != 1) {
        summary = "dic-update: open dic db error! " + path + ": " + dic.GetLastError();
        return false;
    }
    int inserted = 0;
    int failed = 0;
    // Numbering starts one above the largest existing ID, and any negative result counts as 0, so
    // an empty table starts at 1. With 40 as the largest ID, the new rows get 41, 42 and so on.
    int nextId = std::max(SqlSelectMax(dic, "GB2Other", "ID"), 0) + 1;
    std::string error;
    const bool committed = InTransaction(dic, error, [&](std::string& reason) {
        int done = 0;
        for (const std::string& text : texts) {
            if (StopRequested(progress)) {
                reason = "stopped";
                return false;
            }
            SetProgress(progress, done++, static_cast<int>(texts.size()));
            // A text already in the table is skipped. The set has already merged duplicates within
            // this run, so a second run inserts nothing.
            if (SqlSelectIntWhere(dic, "GB2Other", "GB_TEXT", text, "ID") >= 0)
                continue;
            std::string quoted = text;
            // Escapes quotes so that a text holding an apostrophe stays a single SQL literal.
            SqlEscapeQuotes(quoted);
            if (SqlExecute(dic, SqlFormat("INSERT INTO GB2Other( ID,  GB_TEXT ) VALUES( %d, '%s' )",
                                          {Int{nextId}, std::string_view(quoted)})) == 1) {
                // The ID advances only after a successful insert, so a failed insert leaves no gap
                // in the numbering.
                ++nextId;
                ++inserted;
            } else {
                ++failed;
            }
        }
        return true;
    });
    if (!committed) {
        summary = "dic-update: " + error + "; nothing inserted";
        return false;
    }
    summary = "dic-update: " + Count(static_cast<int>(texts.size())) + " double-byte texts, " + Count(inserted) +
              " inserted, " + Count(failed) + " failed";
    // Failed inserts are committed along with the rest and only turn the result false.
    return failed == 0;
}

bool WriteTranslatedLibrary(CAdminSession& session, bool big5, AdminProgress* progress, std::string& summary)
{
    const std::string tool = big5 ? "big5-db" : "english-db";
    CDatabase other;
    const std::string otherPath = session.ProgramFolder() + (big5 ? "go_big5.mdb" : "go_english.mdb");
    // The target copy is opened first, so a missing copy is reported before the dictionary is
    // opened or the library is read.
    if (MdbOpen(otherPath, other) != 1) {
        summary = tool + ": open other db error! " + otherPath;
        return false;
    }
    CDatabase dic;
    const std::string dicPath = session.ProgramFolder() + "dic.mdb";
    if (MdbOpen(dicPath, dic) != 1) {
        summary = tool + ": open dic db error! " + dicPath;
        return false;
    }
    CGbDictionary dictionary;
    dictionary.Load(dic, big5 ? CGbDictionary::ModeBig5 : CGbDictionary::ModeEnglish);
    dic.Close();

    CGameLibrary& library = session.Library();
    CGameLibrary target(&other);
    CGoFileRowList rows;
    LoadRows(library, rows);
    std::vector<PlayerRecord> players;
    LoadPlayers(library, players);
    int rowsWritten = 0;
    int playersWritten = 0;
    int failed = 0;
    std::string error;
    // Games and players share one progress scale: the players continue the count where the games
    // stop.
    const int total = rows.GetCount() + static_cast<int>(players.size());
    const bool committed = InTransaction(other, error, [&](std::string& reason) {
        int done = 0;
        for (const auto& row : rows.Rows()) {
            if (StopRequested(progress)) {
                reason = "stopped";
                return false;
            }
            SetProgress(progress, done++, total);
            // Translating a copy keeps the loaded library rows unchanged.
            CGoFileRow translated = *row;
            for (std::string* text : RowTexts(translated))
                dictionary.TranslateGb(*text);
            if (target.WriteGoFileRow(translated))
                ++rowsWritten;
            else
                ++failed;
        }
        for (const PlayerRecord& player : players) {
            if (StopRequested(progress)) {
                reason = "stopped";
                return false;
            }
            SetProgress(progress, done++, total);
            PlayerRecord translated = player;
            // Pairs each source field with the same field of the copy. The size comes from the
            // copy's array, which bounds both the read and the cut.
            const struct {
                const char* from;
                char* to;
                std::size_t size;
            } fields[] = {{player.Name, translated.Name, sizeof translated.Name},
                          {player.Nation, translated.Nation, sizeof translated.Nation},
                          {player.Rank, translated.Rank, sizeof translated.Rank},
                          {player.Birthday, translated.Birthday, sizeof translated.Birthday}};
            for (const auto& field : fields) {
                // strnlen keeps the read inside the field even when it holds no zero.
                std::string text(field.from, strnlen(field.from, field.size));
                dictionary.TranslateGb(text);
                // A translation can be longer than the field. For example, 300 characters into a
                // 255-byte field keep 254 bytes and the zero.
                CopyTextCut(field.to, field.size, text);
            }
            if (target.WritePlayerRow(translated))
                ++playersWritten;
            else
                ++failed;
        }
        return true;
    });
    if (!committed) {
        summary = tool + ": " + error + "; nothing written";
        return false;
    }
    summary = tool + ": " + Count(rowsWritten) + " games and " + Count(playersWritten) + " players written to " +
              otherPath + ", " + Count(failed) + " rows failed";
    return failed == 0;
}
