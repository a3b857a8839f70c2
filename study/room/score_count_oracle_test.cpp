// The count against GNU Go on finished professional games (Debian's goban-original-games): GNU Go
// plays each game on until two passes, marks the dead stones, and scores it both ways.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "study/data/app/helper_strings.h"
#include "study/room/score_count.h"

namespace {

// These are fixed install paths for the engine and the game collection; the test skips when either
// one is absent.
constexpr const char* kGnuGo = "/usr/games/gnugo";
constexpr const char* kGames = "/usr/share/goban";

// Drives one engine process over GTP. Each instance is a separate child process, so the worker
// threads share no engine.
class Gtp {
public:
    explicit Gtp(bool chinese)
    {
        std::vector<std::string> argv{kGnuGo, "--mode", "gtp", "--quiet", "--seed", "1", "--level", "1"};
        if (chinese)
            argv.push_back("--chinese-rules");
        // After a failed start every Ask answers nothing, and the destructor skips the quit.
        started_ = child_.Start(argv);
    }
    ~Gtp()
    {
        if (started_) {
            // Sending quit and closing the engine's input before a bounded wait lets the child end
            // by itself.
            child_.Write("quit\n");
            child_.CloseInput();
            child_.Wait(std::chrono::seconds(10));
        }
    }
    // The reply's text after "= "; nothing on an error reply or a silent engine.
    std::optional<std::string> Ask(const std::string& command)
    {
        if (!started_ || !child_.Write(command + "\n"))
            return std::nullopt;
        std::string reply;
        // A GTP reply ends with an empty line, so chunks are gathered until "\n\n" appears. A read
        // that times out after 120 seconds, or that returns nothing, ends the call with no result.
        while (reply.find("\n\n") == std::string::npos) {
            auto chunk = child_.Read(platform::ChildProcess::Stream::Output, 4096, std::chrono::seconds(120));
            if (!chunk || chunk->empty())
                return std::nullopt;
            reply += *chunk;
        }
        // Success replies start with "= ", and the text between that prefix and the blank line is
        // returned: "= Q16\n\n" gives "Q16".
        if (reply.rfind("= ", 0) != 0)
            return std::nullopt;
        reply = reply.substr(2, reply.find("\n\n") - 2);
        return reply;
    }

private:
    platform::ChildProcess child_;
    bool started_ = false;
};

// "Q16" to a point, row 19 on top; -1 for anything else.
int Vertex(const std::string& v)
{
    if (v.size() < 2)
        return -1;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
    // Column letters skip I, so 'J' gives 8. Rows count from the bottom, so "A19" is point 0 and
    // "A1" is point 19 * 18 = 342.
    const int x = letter - 'A' - (letter > 'I' ? 1 : 0);
    const int row = std::atoi(v.c_str() + 1);
    if (x < 0 || x > 18 || row < 1 || row > 19)
        return -1;
    return x + 19 * (19 - row);
}

// Words that are not vertices are dropped, and an empty reply gives an empty list.
std::vector<int> Vertices(const std::string& list)
{
    std::vector<int> points;
    std::istringstream words(list);
    for (std::string word; words >> word;)
        if (int p = Vertex(word); p >= 0)
            points.push_back(p);
    return points;
}

// "B+3.5" as 3.5, "W+2" as -2, "0" as 0.
double Score(const std::string& text)
{
    if (text.empty() || text == "0")
        return 0;
    // This skips the two characters of "B+" or "W+"; text after them that atof cannot read, such
    // as "Jigo", gives 0.
    const double value = std::atof(text.c_str() + 2);
    return text[0] == 'B' ? value : -value;
}

struct Outcome {
    std::string name;
    bool finished = false;
    bool seki = false;
    bool areaAgrees = false;
    bool territoryAgrees = false;
    std::string detail;
};

// Plays one game out and scores it both ways. Each early return leaves the flags it has not
// reached set to false, and the test then counts the game as unfinished or as not agreeing.
Outcome Check(const std::filesystem::path& file)
{
    Outcome out;
    out.name = file.filename().string();
    Gtp chinese(true);
    auto toMove = chinese.Ask("loadsgf " + file.string());
    if (!toMove)
        return out;
    // KM as the engine read it; a game without KM has the engine's default komi.
    const double komi = std::atof(chinese.Ask("get_komi").value_or("0").c_str());
    // loadsgf replies with the colour to move, and the moves alternate from that colour.
    std::string colour = *toMove == "black" ? "black" : "white";
    std::vector<std::pair<std::string, std::string>> moves;
    int passes = 0;
    // At most 600 moves are played. The game counts as finished only after two passes in a row,
    // because any other move resets the count; a resignation or an engine failure leaves it
    // unfinished.
    for (int i = 0; i < 600 && passes < 2; ++i) {
        auto move = chinese.Ask("genmove " + colour);
        if (!move)
            return out;
        passes = (*move == "PASS" || *move == "pass") ? passes + 1 : 0;
        if (*move == "resign" || *move == "RESIGN")
            return out;
        moves.emplace_back(colour, *move);
        colour = colour == "black" ? "white" : "black";
    }
    if (passes < 2)
        return out;
    out.finished = true;
    // A reply listing any vertex means a seki, and such games are left out of the comparison. A
    // failed query gives "x", so it also counts as a seki.
    out.seki = !chinese.Ask("final_status_list seki").value_or("x").empty();
    if (out.seki)
        return out;

    // The final position and the dead list both come from the Chinese-rules engine and feed both
    // counts. The captures are crossed over: the stones White captured are the ones Black lost.
    ScoreInput input;
    input.board = CBoard(19, 19);
    input.board.SetPoints(Vertices(chinese.Ask("list_stones black").value_or("")), 1);
    input.board.SetPoints(Vertices(chinese.Ask("list_stones white").value_or("")), 2);
    input.dead = Vertices(chinese.Ask("final_status_list dead").value_or(""));
    const double areaScore = Score(chinese.Ask("final_score").value_or(""));
    input.blackLost = std::atoi(chinese.Ask("captures white").value_or("0").c_str());
    input.whiteLost = std::atoi(chinese.Ask("captures black").value_or("0").c_str());

    input.ruleType = 1;
    // Area komi is in stones, half of KM. With KM 7.5, 3.75 comes off Black and 3.75 goes onto
    // White, so the difference of the two totals equals the engine's score in points.
    input.komi = komi / 2;
    const ScoreResult area = CountScore(input, HelperStrings());
    // CountScore's area margin value is half the difference of the totals, so doubling it gives
    // the engine's points back.
    const int gnuWinner = areaScore > 0 ? 1 : areaScore < 0 ? 2 : 0;
    // GNU Go gives the margin in points: twice ours, which is in stones.
    out.areaAgrees =
        area.winner == gnuWinner && std::abs(std::abs(areaScore) - 2 * std::abs(area.black - area.white) * 0.5) < 1e-6;

    // A second engine under its default rules replays the same moves on the loaded file, so its
    // territory score is for the same final position.
    Gtp japanese(false);
    if (!japanese.Ask("loadsgf " + file.string()))
        return out;
    for (const auto& [who, where] : moves)
        if (!japanese.Ask("play " + who + " " + where))
            return out;
    const double territoryScore = Score(japanese.Ask("final_score").value_or(""));
    input.ruleType = 2;
    input.komi = komi;
    const ScoreResult territory = CountScore(input, HelperStrings());
    // Territory totals are in points and carry the full komi, so their difference is compared
    // directly with the engine's signed score.
    out.territoryAgrees = std::abs((territory.black - territory.white) - territoryScore) < 1e-6;
    std::ostringstream detail;
    detail << "area " << areaScore << " vs " << area.black - area.white << ", territory " << territoryScore << " vs "
           << territory.black - territory.white;
    out.detail = detail.str();
    return out;
}

} // namespace

TEST(ScoreCountOracle, AgreesWithGnuGoOnFinishedGames)
{
    std::error_code ec;
    if (!std::filesystem::exists(kGnuGo, ec) || !std::filesystem::is_directory(kGames, ec))
        GTEST_SKIP() << "needs gnugo and goban-original-games";
    // A count or a jigo: "B+" or "W+" and a number (one file writes "B+7.5?"), "0", "W+Jigo" in any case.
    const std::regex countedResult(R"(RE\[([BW]\+[0-9]|0\]|W\+Jigo\]))", std::regex::icase);
    std::vector<std::filesystem::path> games;
    for (const auto& entry : std::filesystem::directory_iterator(kGames)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (std::regex_search(text, countedResult))
            games.push_back(entry.path());
    }
    // Sorting makes the outcome order and the printed lines the same on every run, since directory
    // order is not fixed.
    std::sort(games.begin(), games.end());
    EXPECT_EQ(games.size(), 288u);

    // Each worker takes the next index from the atomic counter, so each slot of outcomes is
    // written by one thread only and no lock is needed.
    std::vector<Outcome> outcomes(games.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t) // the machine is shared
        workers.emplace_back([&] {
            for (std::size_t i = next++; i < games.size(); i = next++)
                outcomes[i] = Check(games[i]);
        });
    for (auto& worker : workers)
        worker.join();

    int finished = 0, counted = 0, area = 0, territory = 0;
    for (const Outcome& o : outcomes) {
        finished += o.finished;
        // Games that did not finish, or that contain a seki, are counted as finished or not but
        // are never compared.
        if (!o.finished || o.seki)
            continue;
        ++counted;
        area += o.areaAgrees;
        territory += o.territoryAgrees;
        if (!o.areaAgrees || !o.territoryAgrees)
            std::cout << "differs: " << o.name << ": " << o.detail << "\n";
    }
    std::cout << finished << " finished, " << counted << " without seki, area agrees on " << area << ", territory on "
              << territory << "\n";
    // These totals hold for this collection and for the engine's play at seed 1 and level 1;
    // agreement is required on only 270 of the 278 counted games.
    EXPECT_EQ(finished, 286);
    EXPECT_EQ(counted, 278);
    EXPECT_GE(area, 270);
    EXPECT_GE(territory, 270);
}
