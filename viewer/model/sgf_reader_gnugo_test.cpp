// The reader against an independent one: GNU Go's main line of every record of Debian's
// goban-original-games must be the reader's, move for move.
#include "viewer/model/sgf_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/gtp_test_engine.h"

namespace {

// The dpkg file list of the package holds one installed path per line, so the records are found
// without walking directories.
constexpr const char* kPackageList = "/var/lib/dpkg/info/goban-original-games.list";

// Keeps the listed paths ending in .sgf or .mgt, in any letter case. A missing list yields no
// lines and so an empty result, which the test turns into a skip.
std::vector<std::string> PackageRecords()
{
    std::vector<std::string> records;
    std::ifstream list(kPackageList);
    for (std::string line; std::getline(list, line);) {
        std::string lower = line;
        // Only a copy is lowercased for the comparison, so "GAME.SGF" matches while the pushed
        // path keeps its own case.
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.ends_with(".sgf") || lower.ends_with(".mgt"))
            records.push_back(line);
    }
    return records;
}

// The main line's moves as GTP names them: "black Q16", "white PASS".
std::vector<std::string> MainLineMoves(const GameTree& root)
{
    // Without SZ the board is 19. Only the column count is used, so SZ "9:13" gives 9 here.
    int size = 19;
    if (!root.nodes.empty())
        if (const Property* sz = root.nodes[0]->FindProperty(PROP_SZ))
            size = static_cast<const PointValue*>(sz->value.get())->x;
    // GTP column letters skip I, so index 8 is 'J'. The 25 letters cover boards up to 25, and at()
    // throws on a larger column.
    static const std::string columns = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> moves;
    // Only the first child is followed at each branching, which is the main line.
    for (const GameTree* tree = &root; tree; tree = tree->children.empty() ? nullptr : tree->children[0].get()) {
        for (const auto& node : tree->nodes) {
            for (const auto& property : *node) {
                if (property->row != PROP_B && property->row != PROP_W)
                    continue;
                auto* point = static_cast<const PointValue*>(property->value.get());
                std::string move = property->row == PROP_B ? "black " : "white ";
                // Any point off the board is named PASS. Otherwise rows count from the bottom: on
                // 19 x 19, x 15 and y 3 give "Q" and 19 - 3 = 16, so "Q16".
                if (point->x < 0 || point->y < 0 || point->x >= size || point->y >= size)
                    move += "PASS";
                else
                    move += columns.at(static_cast<std::size_t>(point->x)) + std::to_string(size - point->y);
                moves.push_back(move);
            }
        }
    }
    return moves;
}

// move_history: "= black Q16\nwhite D4\n...", most recent first.
std::vector<std::string> HistoryOldestFirst(const std::string& response)
{
    std::vector<std::string> moves;
    std::istringstream lines(response);
    for (std::string line; std::getline(lines, line);) {
        // The success marker prefixes only the first line. A bare "=" or a blank line (a GTP
        // response ends with one) carries no move.
        if (line.starts_with("= "))
            line.erase(0, 2);
        if (line == "=" || line.empty())
            continue;
        moves.push_back(line);
    }
    // Reversed so that both lists run oldest first.
    return {moves.rbegin(), moves.rend()};
}

TEST(SgfGnuGoJudge, MainLinesOfThePackagedRecordsMatchGnuGo)
{
    const std::string gnugo = test_support::GnuGoPath();
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go is not installed (/usr/games/gnugo); scripts/deps installs it";
    const std::vector<std::string> records = PackageRecords();
    if (records.empty())
        GTEST_SKIP() << "goban-original-games is not installed (" << kPackageList << "); scripts/deps installs it";

    test_support::GtpTestEngine engine;
    ASSERT_TRUE(engine.Start(gnugo));
    int compared = 0, moves = 0, cutShort = 0;
    for (const std::string& path : records) {
        SCOPED_TRACE(path);
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << "cannot read " << path;
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        GameTree tree;
        // Every record must parse without the double-byte rule. EnsureNodes runs before the moves
        // are collected, since the reader leaves variations without a node to its caller.
        ASSERT_TRUE(tree.ParseSgf(bytes, false));
        tree.EnsureNodes();
        const std::vector<std::string> ours = MainLineMoves(tree);

        // GTP splits a command at blanks, so a path holding one would reach the engine as several
        // arguments.
        ASSERT_EQ(path.find_first_of(" \t\n"), std::string::npos) << "GTP cannot pass this path";
        std::string loaded = engine.Exchange("loadsgf " + path).value_or("");
        ASSERT_TRUE(loaded.starts_with("=")) << "GNU Go: " << loaded;
        // The errors are collected right after loadsgf, so only this record's messages are judged.
        std::string warnings = engine.TakeErrors();
        std::string history = engine.Exchange("move_history").value_or("");
        ASSERT_TRUE(history.starts_with("=")) << "GNU Go: " << history;
        const std::vector<std::string> theirs = HistoryOldestFirst(history);

        if (warnings.find("WARNING") != std::string::npos) {
            // GNU Go stops replaying at a move on an occupied point; what it did replay must agree.
            ++cutShort;
            // Only the engine's prefix is compared; the reader's moves after the occupied point go
            // unchecked.
            ASSERT_LE(theirs.size(), ours.size()) << warnings;
            EXPECT_EQ(theirs,
                      std::vector<std::string>(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(theirs.size())))
                << warnings;
        } else {
            EXPECT_EQ(ours, theirs);
        }
        ++compared;
        moves += static_cast<int>(theirs.size());
    }
    // The cut-short limit allows one record in fifty: with 500 records compared, at most 10 may be
    // cut short.
    EXPECT_EQ(compared, static_cast<int>(records.size()));
    // A few historical records hold a move on an occupied point; far more would mean a reading fault.
    EXPECT_LE(cutShort * 50, compared) << cutShort << " records cut short by GNU Go";
    std::cout << "compared " << compared << " records, " << moves << " moves with GNU Go (" << cutShort
              << " cut short at an illegal move)\n";
}

} // namespace
