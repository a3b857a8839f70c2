// Pagination and the parts of a print job (run under a display, e.g. xvfb-run): a generated 300-move
// game with a comment on every fourth move and a few variations, figures of 10 moves, 6 figures a
// page, measured on an A4 page at 300 ppi. Target: under 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include <wx/dcmemory.h>
#include <wx/wx.h>

#include "viewer/model/go_editor.h"
#include "viewer/model/options.h"
#include "viewer/model/record_file.h"
#include "viewer/model/valdrin_strings.h"
#include "viewer/ui/record_printer.h"

namespace {

// wx once for the whole run; false without a display.
bool StartWx()
{
    static const bool started = [] {
        int argc = 1;
        char name[] = "print_pagination_bench";
        char* argv[] = {name, nullptr};
        wxApp::SetInstance(new wxApp);
        return wxEntryStart(argc, argv);
    }();
    return started;
}

std::string Move(std::mt19937& random, bool black)
{
    std::string text = black ? ";B[" : ";W[";
    text += static_cast<char>('a' + random() % 19);
    text += static_cast<char>('a' + random() % 19);
    text += ']';
    return text;
}

// 300 moves; every fourth carries a comment of a few lines; a short variation every 50 moves.
std::string GeneratedGame()
{
    std::mt19937 random(20261217);
    std::string sgf = "(;GM[1]FF[4]SZ[19]PB[Black]PW[White]DT[2026-12-17]RE[B+R]";
    std::string close;
    for (int move = 1; move <= 300; ++move) {
        if (move % 50 == 0) {
            sgf += "(" + Move(random, move % 2 == 1) + "C[a side line]" + Move(random, move % 2 == 0) + ")(";
            close += ")";
        }
        sgf += Move(random, move % 2 == 1);
        if (move % 4 == 0)
            sgf += "C[A comment on move " + std::to_string(move) +
                   " that runs over a few lines of the figure's comment band, as real commentary does.]";
    }
    return sgf + close + ")";
}

void BM_PaginateAndLayOutParts(benchmark::State& state)
{
    if (!StartWx()) {
        state.SkipWithError("no display");
        return;
    }
    Options& options = Options::Global();
    platform::StringTable strings;
    strings.SetBuiltIn(ValdrinBuiltInStrings());
    options.messageTexts.Fill(strings);
    options.SetDefaults();
    PrintOptions print = options.printOptions;
    print.pageType = 1;
    print.fixedMoveCount = 10;
    print.figurePerPage = 6;

    auto record = std::make_unique<GameTree>();
    const std::string sgf = GeneratedGame();
    record->ParseText(RECORD_SGF, sgf, false);
    GoEditor editor;
    editor.AttachRecord(record.release(), nullptr, true);

    wxBitmap bitmap(8, 8, 24);
    wxMemoryDC dc(bitmap);
    const RECT page{0, 0, 2480, 3508};
    RecordPrinter printer;
    for (auto _ : state) {
        printer.Paginate(print, editor);
        printer.BeginPrinting(300);
        printer.LayOutParts(dc, page);
        benchmark::DoNotOptimize(printer.pageCount);
    }
    state.counters["figures"] = static_cast<double>(printer.figures.size());
    state.counters["pages"] = printer.pageCount;
    printer.EndPrinting();
}
BENCHMARK(BM_PaginateAndLayOutParts)->Unit(benchmark::kMillisecond);

} // namespace
