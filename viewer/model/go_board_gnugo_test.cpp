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

#include "platform/child_process.h"
#include "viewer/model/tree_test_support.h"

namespace {

constexpr const char* kRecordFolder = "/usr/share/goban";
constexpr std::size_t kSampleStep = 11; // 596 records give a sample of 55

// One GNU Go process in GTP mode for the whole test.
class GtpEngine {
public:
    bool Start(const std::string& program) { return child_.Start({program, "--mode", "gtp"}); }

    ~GtpEngine()
    {
        child_.Write("quit\n");
        child_.CloseInput();
        if (!child_.Wait(std::chrono::seconds(5)))
            child_.Terminate();
    }

    // The answers without their "= ", in order; nothing for a command the engine fails or does
    // not answer. The commands go out together, so a position costs one round trip.
    std::vector<std::optional<std::string>> Ask(const std::vector<std::string>& commands)
    {
        std::string text;
        for (const std::string& command : commands)
            text += command + "\n";
        std::vector<std::optional<std::string>> answers;
        const bool sent = child_.Write(text);
        for (std::size_t i = 0; i < commands.size(); ++i)
            answers.push_back(sent ? Answer() : std::nullopt);
        return answers;
    }

    // What the engine wrote to its error stream since the last call.
    std::string TakeErrors()
    {
        std::string text;
        while (child_.BytesAvailable(platform::ChildProcess::Stream::Error) > 0) {
            auto chunk = child_.Read(platform::ChildProcess::Stream::Error, 65536, std::chrono::milliseconds(0));
            if (!chunk || chunk->empty())
                break;
            text += *chunk;
        }
        return text;
    }

private:
    std::optional<std::string> Answer()
    {
        for (;;) {
            const std::size_t end = pending_.find("\n\n");
            if (end != std::string::npos) {
                std::string response = pending_.substr(0, end);
                pending_.erase(0, end + 2);
                if (!response.starts_with("="))
                    return std::nullopt;
                return response.size() > 2 ? response.substr(2) : std::string();
            }
            auto chunk = child_.Read(platform::ChildProcess::Stream::Output, 65536, std::chrono::seconds(20));
            if (!chunk || chunk->empty())
                return std::nullopt;
            pending_ += *chunk;
        }
    }

    platform::ChildProcess child_;
    std::string pending_;
};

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
    static const std::string columns = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> out;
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
    std::vector<std::string> all;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kRecordFolder, ec)) {
        std::string extension = entry.path().extension().string();
        std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::tolower(c); });
        if (extension == ".sgf" || extension == ".mgt")
            all.push_back(entry.path().string());
    }
    std::sort(all.begin(), all.end());
    std::vector<std::string> sample;
    for (std::size_t i = 0; i < all.size(); i += kSampleStep)
        sample.push_back(all[i]);
    return sample;
}

TEST(GoBoardGnuGoJudge, StonesAndPrisonersMatchGnuGoAfterEveryMove)
{
    const std::string gnugo = platform::FindExecutable("gnugo");
    if (gnugo.empty())
        GTEST_SKIP() << "GNU Go is not installed; scripts/deps installs it";
    const std::vector<std::string> records = SampleRecords();
    if (records.empty())
        GTEST_SKIP() << "goban-original-games is not installed (" << kRecordFolder << "); scripts/deps installs it";
    ASSERT_GE(records.size(), 50u);

    tree_test::OptionScope options;
    Options::Global().viewOptions.autoSetMNinBranch = false;
    GtpEngine engine;
    ASSERT_TRUE(engine.Start(gnugo));
    int compared = 0, positions = 0, cutShort = 0, captures = 0;
    for (const std::string& path : records) {
        SCOPED_TRACE(path);
        ASSERT_EQ(path.find_first_of(" \t\n"), std::string::npos) << "GTP cannot pass this path";
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        GameTree record;
        ASSERT_TRUE(record.ParseSgf(bytes, false));
        record.EnsureNodes();
        GoBoard board;
        board.SetTree(&record);
        if (board.cx != board.cy || board.cx > 19)
            continue;

        // The move nodes of the main line, in order.
        std::vector<const Node*> moves;
        for (const GameTree* tree = &record; tree; tree = tree->children.empty() ? nullptr : tree->children[0].get())
            for (const auto& node : tree->nodes)
                if (node->FindMove())
                    moves.push_back(node.get());

        for (std::size_t k = 1; k <= moves.size(); ++k) {
            SCOPED_TRACE("after move " + std::to_string(k));
            const auto answers = engine.Ask({"loadsgf " + path + " " + std::to_string(k + 1), "list_stones black",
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
            board.ReplayTo(playPath);
            ASSERT_EQ(board.moveCount, static_cast<int>(k));
            ASSERT_EQ(Stones(board, true), Words(*black));
            ASSERT_EQ(Stones(board, false), Words(*white));
            int blackLost = -1, whiteLost = -1;
            board.CountPrisoners(blackLost, whiteLost);
            ASSERT_EQ(std::to_string(blackLost), *whiteTook);
            ASSERT_EQ(std::to_string(whiteLost), *blackTook);
            ++positions;
            captures = std::max(captures, blackLost + whiteLost);
        }
        ++compared;
    }
    EXPECT_GE(compared, 50);
    EXPECT_LE(cutShort * 20, compared) << cutShort << " records cut short by GNU Go";
    EXPECT_GT(captures, 0); // the sample holds captures at all
    std::cout << "compared " << positions << " positions of " << compared << " records with GNU Go (" << cutShort
              << " cut short at a move GNU Go refused)\n";
}

// Every node of every packaged record that has variations is found again by its address.
TEST(PackagedRecords, EveryNodeResolvesFromItsPath)
{
    std::vector<std::string> all;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(kRecordFolder, ec))
        all.push_back(entry.path().string());
    if (all.empty())
        GTEST_SKIP() << "goban-original-games is not installed (" << kRecordFolder << ")";
    int withVariations = 0, nodes = 0;
    for (const std::string& path : all) {
        std::ifstream file(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        GameTree record;
        if (!record.ParseSgf(bytes, false))
            continue;
        record.EnsureNodes();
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
    if (withVariations == 0)
        GTEST_SKIP() << "no packaged record has variations";
}

} // namespace
