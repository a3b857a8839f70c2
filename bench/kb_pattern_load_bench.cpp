// The knowledge base's share of the Helper's start-up: the thirteen pattern tables of GoKB.mdb are
// loaded, then the symmetric variants of "Life" are added. Each table holds 10,000 seeded random
// patterns of 2 to 7 points a side. The anchor is the sqlite3 shell printing the Life table to
// /dev/null thirteen times:
//   sqlite3 GoKB.mdb "SELECT * FROM Life ORDER BY ID" > /dev/null
// and the aim is under 1 s for the whole start-up work, with the variant pass linear in the number
// of patterns (BM_LifeVariants reports its complexity).
#include <benchmark/benchmark.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench/bench_process.h"
#include "study/data/library/kb_pattern_library.h"
#include "study/data/library/odbc_database.h"

namespace {

constexpr int kPatternsPerTable = 10000;

// A random shape of the given size with edges on up to two adjacent sides, and its class.
std::string RandomShape(std::mt19937& random, int xsize, int ysize)
{
    static const char kPoints[] = "XO..";
    std::uniform_int_distribution<int> point(0, 3);
    std::uniform_int_distribution<int> side(0, 2);
    const int row = side(random);
    const int col = side(random);
    std::string text(static_cast<std::size_t>(xsize * ysize), '.');
    for (int y = 0; y < ysize; ++y) {
        for (int x = 0; x < xsize; ++x) {
            const bool edge = (row == 0 && y == 0) || (row == 2 && y == ysize - 1) || (col == 0 && x == 0) ||
                              (col == 2 && x == xsize - 1);
            text[static_cast<std::size_t>(x + y * xsize)] = edge ? '-' : kPoints[point(random)];
        }
    }
    return text;
}

// The SQL that fills every pattern table, the same on every run.
std::string FillingSql()
{
    std::mt19937 random(20240607);
    std::uniform_int_distribution<int> size(2, 7);
    std::uniform_int_distribution<int> number(-50, 50);
    std::string sql = "BEGIN;\n";
    for (const KbPatternKind& kind : KbPatternKinds()) {
        std::string columns = "ID, pattern, type, xsize, ysize";
        for (const KbPatternColumn& column : kind.columns)
            columns += std::string(", ") + column.name;
        for (int id = 1; id <= kPatternsPerTable;) {
            CKbPattern pattern;
            pattern.xsize = static_cast<std::int16_t>(size(random));
            pattern.ysize = static_cast<std::int16_t>(size(random));
            pattern.pattern = RandomShape(random, pattern.xsize, pattern.ysize);
            const int type = pattern.ComputeType();
            if (type < 0)
                continue;
            std::string values = std::to_string(id) + ", '" + pattern.pattern + "', " + std::to_string(type) + ", " +
                                 std::to_string(pattern.xsize) + ", " + std::to_string(pattern.ysize);
            for (const KbPatternColumn& column : kind.columns) {
                values += column.text ? ", '" + RandomShape(random, pattern.xsize, pattern.ysize) + "'"
                                      : ", " + std::to_string(number(random));
            }
            sql += "INSERT INTO " + std::string(kind.table) + " (" + columns + ") VALUES (" + values + ");\n";
            ++id;
        }
    }
    return sql + "COMMIT;\n";
}

// GoKB.mdb with 13 x 10,000 patterns in a temporary folder, made once; empty when it cannot be.
const std::string& KnowledgeBase()
{
    static bench_process::Folder folder("kb_pattern_bench");
    static const std::string path = []() -> std::string {
        if (folder.Path().empty())
            return {};
        const std::string file = folder.Path() + "/GoKB.mdb";
        const std::string schema =
            (std::filesystem::path(__FILE__).parent_path() / ".." / "resources" / "db" / "gokb_mdb.sql").string();
        const std::string rows = folder.Path() + "/rows.sql";
        std::ofstream(rows, std::ios::binary) << FillingSql();
        if (!bench_process::Run({"sqlite3", "-bail", file}, schema, "/dev/null") ||
            !bench_process::Run({"sqlite3", "-bail", file}, rows, "/dev/null"))
            return {};
        return file;
    }();
    return path;
}

bool OpenKnowledgeBase(benchmark::State& state, CDatabase& db)
{
    const std::string& file = KnowledgeBase();
    if (file.empty() || MdbOpen(file, db) != 1) {
        state.SkipWithError("no knowledge base: the sqlite3 shell is needed");
        return false;
    }
    return true;
}

// What start-up does: thirteen loads, then the variants of Life.
void BM_StartUpPatterns(benchmark::State& state)
{
    CDatabase db;
    if (!OpenKnowledgeBase(state, db))
        return;
    auto libraries = std::make_unique<std::array<CKbPatternLibrary, kKbKindCount>>();
    for (auto _ : state) {
        for (const KbPatternKind& kind : KbPatternKinds())
            (*libraries)[static_cast<std::size_t>(kind.kind)].Load(db, kind.kind, kind.table);
        (*libraries)[12].AddSymmetricVariants();
    }
    state.counters["life"] = (*libraries)[12].GetCount();
    if ((*libraries)[0].GetCount() != kPatternsPerTable)
        state.SkipWithError("a table did not load whole");
}
BENCHMARK(BM_StartUpPatterns)->Unit(benchmark::kMillisecond);

// The variant pass alone on the first n patterns of Life.
void BM_LifeVariants(benchmark::State& state)
{
    CDatabase db;
    if (!OpenKnowledgeBase(state, db))
        return;
    CKbPatternLibrary life;
    life.Load(db, 12, "Life");
    const int count = static_cast<int>(state.range(0));
    std::unique_ptr<CKbPatternLibrary> library;
    for (auto _ : state) {
        // Building the input (and freeing the last one) is not timed.
        state.PauseTiming();
        library = std::make_unique<CKbPatternLibrary>();
        for (int i = 0; i < count && i < life.GetCount(); ++i) {
            auto copy = std::make_unique<CKbPattern>();
            copy->Assign(*life.GetAt(i));
            library->AddPattern(std::move(copy));
        }
        state.ResumeTiming();
        library->AddSymmetricVariants();
        benchmark::DoNotOptimize(library->GetCount());
    }
    state.SetComplexityN(count);
}
BENCHMARK(BM_LifeVariants)
    ->RangeMultiplier(2)
    ->Range(1250, kPatternsPerTable)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The anchor: the sqlite3 shell reading Life thirteen times.
void BM_Sqlite3ShellAnchor(benchmark::State& state)
{
    const std::string& file = KnowledgeBase();
    if (file.empty()) {
        state.SkipWithError("no knowledge base: the sqlite3 shell is needed");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < kKbKindCount; ++i) {
            if (!bench_process::Run({"sqlite3", file, "SELECT * FROM Life ORDER BY ID"}, "", "/dev/null")) {
                state.SkipWithError("sqlite3 failed");
                return;
            }
        }
    }
}
BENCHMARK(BM_Sqlite3ShellAnchor)->Unit(benchmark::kMillisecond);

} // namespace
