// The board against an independent judge: after every move of a fixed sample of Debian's
// goban-original-games, the stones and the prisoners must be GNU Go's.
#include "viewer/model/go_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/gtp_test_engine.h"
#include "tests/support/packaged_records.h"
#include "viewer/model/tree_test_support.h"

namespace {

using test_support::kPackagedRecordFolder;
// SampleRecords takes the records at indices 0, 11, 22 and so on; a larger step shrinks the sample
// and can bring it under the 50 records the test asserts.
constexpr std::size_t kSampleStep = 11; // 596 records give a sample of 55

// Splits an engine answer at whitespace and sorts the words, so the comparison with Stones ignores
// the order in which the engine lists vertices; an empty answer gives an empty list, as a colour
// without stones does.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words{std::istream_iterator<std::string>(in), std::istream_iterator<std::string>()};
    std::sort(words.begin(), words.end());
    return words;
}

// GTP vertices of the board's stones of one colour, sorted.
std::vector<std::string> Stones(const GoBoard& board, bool black)
{
    // The letters skip I, as GTP vertex names do, so column 8 is J; only boards of at most 19
    // columns reach this function here.
    static const std::string columns = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> out;
    // GTP counts rows from the bottom while y counts from the top, so on 19 x 19 the point (3, 0)
    // becomes D19 and (3, 18) becomes D1.
    for (int x = 0; x < board.cx; ++x)
        for (int y = 0; y < board.cy; ++y) {
            const std::uint32_t cell = board.GetCell(x, y);
            if (cell != 0 && GoBoard::IsBlackCell(cell) == black)
                out.push_back(columns[static_cast<std::size_t>(x)] + std::to_string(board.cy - y));
        }
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> SampleRecords()
{
    const std::vector<std::string> all = test_support::PackagedRecords();
    std::vector<std::string> sample;
    // Every kSampleStep-th path, starting with the first; no installed records give an empty
    // sample, and the test then skips.
    for (std::size_t i = 0; i < all.size(); i += kSampleStep)
        sample.push_back(all[i]);
    return sample;
}

TEST(GoBoardGnuGoJudge, StonesAndPrisonersMatchGnuGoAfterEveryMove)
{
    const std::string gnugo = test_support::GnuGoPath();
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go is not installed; scripts/deps installs it";
    const std::vector<std::string> records = SampleRecords();
    if (records.empty())
        GTEST_SKIP() << "goban-original-games is not installed (" << kPackagedRecordFolder
                     << "); scripts/deps installs it";
    ASSERT_GE(records.size(), 50u);

    tree_test::OptionScope options;
    Options::Global().viewOptions.autoSetMNinBranch = false;
    test_support::GtpTestEngine engine;
    ASSERT_TRUE(engine.Start(gnugo));
    int compared = 0, positions = 0, cutShort = 0, captures = 0;
    for (const std::string& path : records) {
        SCOPED_TRACE(path);
        // The path travels as one word of a GTP command line, which splits at whitespace, so such
        // a path would reach the engine cut in two.
        ASSERT_EQ(path.find_first_of(" \t\n"), std::string::npos) << "GTP cannot pass this path";
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        GameTree record;
        ASSERT_TRUE(record.ParseSgf(bytes, false));
        record.EnsureNodes();
        GoBoard board;
        board.SetTree(&record);
        // Only square boards of at most 19 lines are compared; other records are skipped without
        // counting in compared.
        if (board.cx != board.cy || board.cx > 19)
            continue;

        // The move nodes of the main line, in order.
        std::vector<const Node*> moves;
        // Walks the main line: the nodes of each tree, then its first child, until a tree has no
        // children; nodes without a move are left out, so moves[k - 1] is the node of move k.
        for (const GameTree* tree = &record; tree; tree = tree->children.empty() ? nullptr : tree->children[0].get())
            for (const auto& node : tree->nodes)
                if (node->FindMove())
                    moves.push_back(node.get());

        for (std::size_t k = 1; k <= moves.size(); ++k) {
            SCOPED_TRACE("after move " + std::to_string(k));
            // loadsgf with a number loads the position just before that move, so k + 1 gives the
            // position after move k; answers[0], loadsgf's own answer, is only checked for
            // presence.
            const auto answers = engine.AskAll({"loadsgf " + path + " " + std::to_string(k + 1), "list_stones black",
                                                "list_stones white", "captures white", "captures black"});
            // GNU Go warns before it answers loadsgf, so the warning is there by now.
            if (engine.TakeErrors().find("WARNING") != std::string::npos) {
                ++cutShort; // GNU Go stops at a move it finds illegal; from there on it is no judge
                break;
            }
            for (const auto& answer : answers)
                ASSERT_TRUE(answer.has_value());
            const auto& black = answers[1];
            const auto& white = answers[2];
            const auto& whiteTook = answers[3];
            const auto& blackTook = answers[4];
            PlayPath playPath;
            moves[k - 1]->GetPath(playPath);
            // Each position is replayed afresh from the root along the path of move k's node, so
            // an error at one k does not carry into the next.
            board.ReplayTo(playPath);
            ASSERT_EQ(board.moveCount, static_cast<int>(k));
            ASSERT_EQ(Stones(board, true), Words(*black));
            ASSERT_EQ(Stones(board, false), Words(*white));
            int blackLost = -1, whiteLost = -1;
            board.CountPrisoners(blackLost, whiteLost);
            // captures white answers the stones white has taken, which are black stones lost,
            // hence the crossed pairs.
            ASSERT_EQ(std::to_string(blackLost), *whiteTook);
            ASSERT_EQ(std::to_string(whiteLost), *blackTook);
            ++positions;
            // Keeps the largest total seen, so the check after the loop proves that at least one
            // compared position had a capture.
            captures = std::max(captures, blackLost + whiteLost);
        }
        ++compared;
    }
    EXPECT_GE(compared, 50);
    // At most one record in 20 may be cut short: with 55 compared, 2 cut short pass (40 <= 55) and
    // 3 fail (60 > 55); cut-short records still count in compared.
    EXPECT_LE(cutShort * 20, compared) << cutShort << " records cut short by GNU Go";
    EXPECT_GT(captures, 0); // the sample holds captures at all
    std::cout << "compared " << positions << " positions of " << compared << " records with GNU Go (" << cutShort
              << " cut short at a move GNU Go refused)\n";
}

// Every node of every packaged record that has variations is found again by its address.
TEST(PackagedRecords, EveryNodeResolvesFromItsPath)
{
    const std::vector<std::string> all = test_support::PackagedRecords();
    if (all.empty())
        GTEST_SKIP() << "goban-original-games is not installed (" << kPackagedRecordFolder << ")";
    int withVariations = 0, nodes = 0;
    for (const std::string& path : all) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        GameTree record;
        if (!record.ParseSgf(bytes, false))
            continue;
        record.EnsureNodes();
        // A breadth-first list of every tree of the record; the vector grows while it is read, so
        // it is walked by index, since push_back would invalidate a range loop.
        std::vector<GameTree*> trees{&record};
        bool forks = false;
        for (std::size_t i = 0; i < trees.size(); ++i) {
            forks = forks || trees[i]->children.size() > 1;
            for (auto& child : trees[i]->children)
                trees.push_back(child.get());
        }
        if (!forks)
            continue;
        ++withVariations;
        SCOPED_TRACE(path);
        // Each node's address, taken from the node itself, must lead back to that very tree and
        // node index.
        for (GameTree* tree : trees)
            for (int i = 0; i < static_cast<int>(tree->nodes.size()); ++i) {
                PlayPath address;
                tree->nodes[static_cast<std::size_t>(i)]->GetPath(address);
                NodePos pos;
                ASSERT_TRUE(record.ResolvePath(address, pos));
                ASSERT_EQ(pos.tree, tree);
                ASSERT_EQ(pos.index, i);
                ++nodes;
            }
    }
    std::cout << "resolved " << nodes << " nodes of " << withVariations << " records with variations\n";
    // Skips only after the loop, so a package without variations reports a skip rather than a pass
    // that checked nothing.
    if (withVariations == 0)
        GTEST_SKIP() << "no packaged record has variations";
}

} // namespace
