// A column click on the library search's game list: 100,000 rows, the professional games of
// goban-original-games repeated under new IDs, sorted by a text column. The clicks alternate
// between two columns, so every click sorts afresh: Black and White (short names), or Event and
// Result (long texts that share their beginnings). The aim is under 100 ms a click, so a click
// never stalls the list.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "study/data/library/game_library_staging.h"
#include "study/data/record/game_record.h"
#include "study/data/record/sgf_game_record.h"
#include "study/shell/logic/list_rows.h"

namespace {

constexpr int kRows = 100000;

// The rows, made once.
const CGoFileRowList& Rows()
{
    static const std::unique_ptr<CGoFileRowList> rows = [] {
        auto list = std::make_unique<CGoFileRowList>();
        std::vector<std::string> sources;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/usr/share/goban", ec)) {
            const std::string extension = entry.path().extension().string();
            if (extension == ".sgf" || extension == ".mgt")
                sources.push_back(entry.path().string());
        }
        std::sort(sources.begin(), sources.end());
        std::vector<CGoFileRow> games;
        for (const std::string& source : sources) {
            CGameRecord record;
            if (!LoadSgfGameRecord(source, record))
                continue;
            CGoFileRow row;
            GoFileRowOfRecord(record, row);
            games.push_back(row);
        }
        for (int id = 1; !games.empty() && id <= kRows; ++id) {
            auto row = std::make_unique<CGoFileRow>(games[static_cast<std::size_t>(id - 1) % games.size()]);
            row->ID = id;
            list->Add(std::move(row));
        }
        return list;
    }();
    return *rows;
}

void BM_GameListColumnClick(benchmark::State& state)
{
    if (Rows().GetSize() != kRows) {
        state.SkipWithError("no rows: goban-original-games is needed");
        return;
    }
    CGameRows list({1, false});
    list.SetRows(Rows());
    const int first = static_cast<int>(state.range(0));
    const int second = static_cast<int>(state.range(1));
    int column = first;
    for (auto _ : state) {
        list.ColumnClick(column);
        column = column == first ? second : first;
        benchmark::DoNotOptimize(list.RowAt(0));
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_GameListColumnClick)->Args({4, 6})->Args({1, 8})->Unit(benchmark::kMillisecond);

} // namespace
