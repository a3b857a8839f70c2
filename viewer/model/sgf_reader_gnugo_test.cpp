// The reader against an independent one: GNU Go's main line of every record of Debian's
// goban-original-games must be the reader's, move for move.
#include "viewer/model/sgf_reader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr const char* kPackageList = "/var/lib/dpkg/info/goban-original-games.list";

// GNU Go in GTP mode on three pipes, started from an argument vector.
class GtpEngine {
public:
    bool Start(const std::string& program) {
        std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2], err[2];
        if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC) || pipe2(err, O_CLOEXEC)) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<std::string> args = {program, "--mode", "gtp"};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        close(err[1]);
        toEngine_ = in[1];
        fromEngine_ = out[0];
        errors_ = err[0];
        if (rc != 0) pid_ = -1;
        return rc == 0;
    }

    ~GtpEngine() {
        if (toEngine_ >= 0) {
            static const char quit[] = "quit\n";
            (void)!write(toEngine_, quit, sizeof quit - 1);
            close(toEngine_);
        }
        if (pid_ > 0) {
            for (int i = 0; i < 100 && waitpid(pid_, nullptr, WNOHANG) == 0; ++i) usleep(10000);
            if (waitpid(pid_, nullptr, WNOHANG) == 0) {
                kill(pid_, SIGKILL);
                waitpid(pid_, nullptr, 0);
            }
        }
        if (fromEngine_ >= 0) close(fromEngine_);
        if (errors_ >= 0) close(errors_);
    }

    // Sends one command and returns its response up to the blank line that ends it; empty when
    // the engine does not answer within the time-out.
    std::string Ask(const std::string& command) {
        std::string line = command + "\n";
        if (write(toEngine_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return {};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (;;) {
            std::size_t end = pending_.find("\n\n");
            if (end != std::string::npos) {
                std::string response = pending_.substr(0, end);
                pending_.erase(0, end + 2);
                return response;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !ReadInto(fromEngine_, pending_, static_cast<int>(left.count()))) return {};
        }
    }

    // What the engine wrote to its error stream so far.
    std::string TakeErrors() {
        std::string text;
        while (ReadInto(errors_, text, 0)) {
        }
        return text;
    }

private:
    static bool ReadInto(int fd, std::string& to, int timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, timeoutMs) <= 0) return false;
        char buffer[65536];
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) return false;
        to.append(buffer, static_cast<std::size_t>(n));
        return true;
    }

    pid_t pid_ = -1;
    int toEngine_ = -1, fromEngine_ = -1, errors_ = -1;
    std::string pending_;
};

std::string FindGnuGo() {
    for (const char* path : {"/usr/games/gnugo", "/usr/bin/gnugo"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

std::vector<std::string> PackageRecords() {
    std::vector<std::string> records;
    std::ifstream list(kPackageList);
    for (std::string line; std::getline(list, line);) {
        std::string lower = line;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower.ends_with(".sgf") || lower.ends_with(".mgt")) records.push_back(line);
    }
    return records;
}

// The main line's moves as GTP names them: "black Q16", "white PASS".
std::vector<std::string> MainLineMoves(const GameTree& root) {
    int size = 19;
    if (!root.nodes.empty())
        if (const Property* sz = root.nodes[0]->FindProperty(PROP_SZ))
            size = static_cast<const PointValue*>(sz->value.get())->x;
    static const std::string columns = "ABCDEFGHJKLMNOPQRSTUVWXYZ";
    std::vector<std::string> moves;
    for (const GameTree* tree = &root; tree; tree = tree->children.empty() ? nullptr : tree->children[0].get()) {
        for (const auto& node : tree->nodes) {
            for (const auto& property : *node) {
                if (property->row != PROP_B && property->row != PROP_W) continue;
                auto* point = static_cast<const PointValue*>(property->value.get());
                std::string move = property->row == PROP_B ? "black " : "white ";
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
std::vector<std::string> HistoryOldestFirst(const std::string& response) {
    std::vector<std::string> moves;
    std::istringstream lines(response);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("= ")) line.erase(0, 2);
        if (line == "=" || line.empty()) continue;
        moves.push_back(line);
    }
    return {moves.rbegin(), moves.rend()};
}

TEST(SgfGnuGoJudge, MainLinesOfThePackagedRecordsMatchGnuGo) {
    const std::string gnugo = FindGnuGo();
    if (gnugo.empty()) GTEST_SKIP() << "GNU Go is not installed (/usr/games/gnugo); scripts/deps installs it";
    const std::vector<std::string> records = PackageRecords();
    if (records.empty())
        GTEST_SKIP() << "goban-original-games is not installed (" << kPackageList << "); scripts/deps installs it";

    GtpEngine engine;
    ASSERT_TRUE(engine.Start(gnugo));
    int compared = 0, moves = 0, cutShort = 0;
    for (const std::string& path : records) {
        SCOPED_TRACE(path);
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << "cannot read " << path;
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        GameTree tree;
        ASSERT_TRUE(tree.ParseSgf(bytes, false));
        tree.EnsureNodes();
        const std::vector<std::string> ours = MainLineMoves(tree);

        ASSERT_EQ(path.find_first_of(" \t\n"), std::string::npos) << "GTP cannot pass this path";
        std::string loaded = engine.Ask("loadsgf " + path);
        ASSERT_TRUE(loaded.starts_with("=")) << "GNU Go: " << loaded;
        std::string warnings = engine.TakeErrors();
        std::string history = engine.Ask("move_history");
        ASSERT_TRUE(history.starts_with("=")) << "GNU Go: " << history;
        const std::vector<std::string> theirs = HistoryOldestFirst(history);

        if (warnings.find("WARNING") != std::string::npos) {
            // GNU Go stops replaying at a move on an occupied point; what it did replay must agree.
            ++cutShort;
            ASSERT_LE(theirs.size(), ours.size()) << warnings;
            EXPECT_EQ(theirs, std::vector<std::string>(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(theirs.size())))
                << warnings;
        } else {
            EXPECT_EQ(ours, theirs);
        }
        ++compared;
        moves += static_cast<int>(theirs.size());
    }
    EXPECT_EQ(compared, static_cast<int>(records.size()));
    // A few historical records hold a move on an occupied point; far more would mean a reading fault.
    EXPECT_LE(cutShort * 50, compared) << cutShort << " records cut short by GNU Go";
    std::cout << "compared " << compared << " records, " << moves << " moves with GNU Go (" << cutShort
              << " cut short at an illegal move)\n";
}

} // namespace
