// Loading the whole GoFile table into the row table: the Helper does it at every start-up.
// 100,000 rows, the professional games of goban-original-games copied under new IDs. The anchor
// is the sqlite3 shell printing the same table to /dev/null:
//   sqlite3 go.mdb "SELECT * FROM GoFile ORDER BY ID" > /dev/null
// and the aim is to stay within three times of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_process.h"
#include "study/data/library/game_library.h"
#include "study/data/library/game_library_staging.h"
#include "study/data/library/odbc_database.h"
#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"

namespace {

using bench_process::Run;

constexpr int kRows = 100000;

// A go.mdb of 100,000 rows in a temporary folder, made once.
const std::string& LibraryFile()
{
    static bench_process::Folder folder("library_bench");
    static const std::string path = [] {
        if (folder.Path().empty())
            return std::string();
        const std::string file = folder.Path() + "/go.mdb";
        const std::string schema =
            (std::filesystem::path(__FILE__).parent_path() / ".." / "resources" / "db" / "go_mdb.sql").string();
        if (!Run({"sqlite3", "-bail", file}, schema, "/dev/null"))
            return std::string();

        std::vector<std::string> sources;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/share/goban", ec)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".sgf" || extension == ".mgt")
                sources.push_back(entry.path().string());
        }
        std::sort(sources.begin(), sources.end());
        if (sources.empty())
            return std::string();

        CDatabase db;
        if (MdbOpen(file, db) != 1)
            return std::string();
        CGameLibrary library(&db);
        SqlExecute(db, "BEGIN");
        int id = 0;
        for (const std::string& source : sources) {
            CGameRecord record;
            if (!LoadSgfGameRecord(source, record))
                continue;
            record.Info.ID = ++id;
            CGoFileRow row;
            GoFileRowOfRecord(record, row);
            library.WriteGoFileRow(row);
        }
        const std::string copies = SqlFormat(
            "INSERT INTO GoFile SELECT n.i, g.LangType, g.AppType, g.Event, g.Name, g.GameDate, g.Site, g.Black, "
            "g.BlackRank, g.White, g.WhiteRank, g.Result, g.ResultType, g.TotalCount, g.LastBoardKey, "
            "g.GameMediaType, g.ExpositType FROM (WITH RECURSIVE n(i) AS (SELECT %d UNION ALL SELECT i + 1 FROM n "
            "WHERE i < %d) SELECT i FROM n) AS n JOIN GoFile g ON g.ID = (n.i - 1) %% %d + 1",
            {static_cast<long long>(id + 1), static_cast<long long>(kRows), static_cast<long long>(id)});
        if (!SqlExecute(db, copies) || !SqlExecute(db, "COMMIT"))
            return std::string();
        return file;
    }();
    return path;
}

void BM_LoadAllRows(benchmark::State& state)
{
    const std::string& file = LibraryFile();
    CDatabase db;
    if (file.empty() || MdbOpen(file, db) != 1) {
        state.SkipWithError("no library: sqlite3 and goban-original-games are needed");
        return;
    }
    CGameLibrary library(&db);
    CGoFileRowList table;
    for (auto _ : state) {
        library.LoadAllRows(table);
        benchmark::DoNotOptimize(table.GetAt(kRows));
    }
    if (table.GetCount() != kRows)
        state.SkipWithError("the table does not hold every row");
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LoadAllRows)->Unit(benchmark::kMillisecond);

// The anchor: the sqlite3 shell reading the same rows.
void BM_Sqlite3ShellAnchor(benchmark::State& state)
{
    const std::string& file = LibraryFile();
    if (file.empty()) {
        state.SkipWithError("no library: sqlite3 and goban-original-games are needed");
        return;
    }
    for (auto _ : state) {
        if (!Run({"sqlite3", file, "SELECT * FROM GoFile ORDER BY ID"}, "", "/dev/null")) {
            state.SkipWithError("sqlite3 failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Sqlite3ShellAnchor)->Unit(benchmark::kMillisecond);

} // namespace
