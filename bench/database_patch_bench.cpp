// Applying a database patch of 10,000 GoFile rows, as the update does with each patch it fetches.
// The anchor is the sqlite3 shell running the same statements (a DELETE and an INSERT per row) in
// one BEGIN ... COMMIT:
//   sqlite3 go.mdb < statements.sql
// and the aim is to stay within three times of it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/child_process.h"
#include "study/data/library/database_patch.h"
#include "study/data/library/odbc_database.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int kRows = 10000;

// Runs the sqlite3 shell on a database with `script` as its input; true when it exits with 0.
bool RunSqlite3(const std::string& database, const std::string& script)
{
    const std::string shell = platform::FindExecutable("sqlite3");
    platform::ChildProcess child;
    if (shell.empty() || !child.Start({shell, "-bail", database}))
        return false;
    const bool written = child.Write(script);
    child.CloseInput();
    return written && child.Wait(std::chrono::minutes(5)) == 0;
}

std::string Quoted(std::string text)
{
    SqlEscapeQuotes(text);
    return "'" + text + "'";
}

struct Fixture {
    test_support::TempFolder folder{"database_patch_bench"};
    CGoMdbPatch patch;
    std::string statements; // the anchor's script
    bool ready = false;

    std::string Path(const std::string& name) const { return folder / name; }
};

// A patch of 10,000 rows, its statements, and two databases made from the schema, made once.
Fixture& Made()
{
    static Fixture fixture;
    static const bool made = [] {
        std::ifstream in(std::filesystem::path(__FILE__).parent_path() / ".." / "resources" / "db" / "go_mdb.sql");
        const std::string schema((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (schema.empty() || !RunSqlite3(fixture.Path("apply.mdb"), schema) ||
            !RunSqlite3(fixture.Path("anchor.mdb"), schema))
            return false;
        std::string script = "BEGIN;\n";
        for (int id = 1; id <= kRows; ++id) {
            auto row = std::make_unique<CGoFileRow>();
            row->ID = id;
            row->LangType = 1;
            row->AppType = 1;
            row->Event = "Event " + std::to_string(id % 97) + "'s final";
            row->Name = "Game " + std::to_string(id);
            row->GameDate = "1985-06-" + std::to_string(10 + id % 20);
            row->Site = "Tokyo";
            row->Black = "Black player " + std::to_string(id % 300);
            row->BlackRank = "9p";
            row->White = "White player " + std::to_string(id % 301);
            row->WhiteRank = "8p";
            row->Result = "B+R";
            row->ResultType = 1;
            row->TotalCount = 200 + id % 100;
            script += "DELETE FROM GoFile WHERE ID=" + std::to_string(id) + ";\n";
            script += "INSERT INTO GoFile (ID, LangType, AppType, Event, Name, GameDate, Site, Black, BlackRank, "
                      "White, WhiteRank, Result, ResultType, TotalCount, LastBoardKey, GameMediaType, ExpositType) "
                      "VALUES (" +
                      std::to_string(id) + ",1,1," + Quoted(row->Event) + "," + Quoted(row->Name) + "," +
                      Quoted(row->GameDate) + "," + Quoted(row->Site) + "," + Quoted(row->Black) + "," +
                      Quoted(row->BlackRank) + "," + Quoted(row->White) + "," + Quoted(row->WhiteRank) + "," +
                      Quoted(row->Result) + ",1," + std::to_string(row->TotalCount) + ",-1,0,0);\n";
            fixture.patch.Rows.Add(std::move(row));
        }
        fixture.statements = script + "COMMIT;\n";
        fixture.ready = true;
        return true;
    }();
    (void)made;
    return fixture;
}

void BM_ApplyPatch(benchmark::State& state)
{
    Fixture& fixture = Made();
    CDatabase db;
    if (!fixture.ready || MdbOpen(fixture.Path("apply.mdb"), db) != 1) {
        state.SkipWithError("the sqlite3 shell is needed");
        return;
    }
    CGameLibrary library(&db);
    for (auto _ : state) {
        if (fixture.patch.Apply(library) != 1) {
            state.SkipWithError("the patch was not applied");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ApplyPatch)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: the same statements through the sqlite3 shell, in one transaction.
void BM_Sqlite3ShellAnchor(benchmark::State& state)
{
    Fixture& fixture = Made();
    if (!fixture.ready) {
        state.SkipWithError("the sqlite3 shell is needed");
        return;
    }
    for (auto _ : state) {
        if (!RunSqlite3(fixture.Path("anchor.mdb"), fixture.statements)) {
            state.SkipWithError("sqlite3 failed");
            return;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Sqlite3ShellAnchor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
