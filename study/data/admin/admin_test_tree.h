#pragma once
// For tests: a private copy of the staged tree (scripts/stage), the helper-admin program run on it,
// and small SQLite helpers. Only the parts a tool reads are copied.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/child_process.h"
#include "study/data/library/database_fixture.h"
#include "tests/support/temp_folder.h"

namespace admin_test {

namespace fs = std::filesystem;

inline fs::path StagedTree()
{
    return fs::path(SOURCE_ROOT) / "build" / "stage";
}

// The staged tree is made by the staging fixture; a test run without it says so.
inline bool HaveStagedTree()
{
    return fs::exists(StagedTree() / "bin" / "go.mdb") && fs::exists(StagedTree() / "bin" / "GFPStat.dat");
}

struct AdminRun {
    int exit = -1;
    std::string out;
    std::string err;
};

// Runs helper-admin with the arguments; its output and exit code.
inline AdminRun RunAdmin(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{HELPER_ADMIN};
    argv.insert(argv.end(), args.begin(), args.end());
    platform::ChildProcess child;
    AdminRun run;
    if (!child.Start(argv))
        return run;
    using Stream = platform::ChildProcess::Stream;
    bool outOpen = true;
    bool errOpen = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(4);
    while ((outOpen || errOpen) && std::chrono::steady_clock::now() < deadline) {
        if (outOpen) {
            const auto bytes = child.Read(Stream::Output, 1 << 16, std::chrono::milliseconds(20));
            outOpen = bytes.has_value();
            if (bytes)
                run.out += *bytes;
        }
        if (errOpen) {
            const auto bytes = child.Read(Stream::Error, 1 << 16, std::chrono::milliseconds(20));
            errOpen = bytes.has_value();
            if (bytes)
                run.err += *bytes;
        }
    }
    run.exit = child.Wait(std::chrono::seconds(30)).value_or(-1);
    return run;
}

// Runs helper-admin until the file `midway` appears, freezes it there and kills it. True when the
// run was killed with `midway` still there, that is half-way; false when it got past it first.
inline bool KillHalfWay(const std::vector<std::string>& args, const std::string& midway)
{
    std::vector<std::string> argv{HELPER_ADMIN};
    argv.insert(argv.end(), args.begin(), args.end());
    platform::ChildProcess child;
    if (!child.Start(argv))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!fs::exists(midway) && child.IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    ::kill(child.Pid(), SIGSTOP);
    const bool halfWay = fs::exists(midway);
    ::kill(child.Pid(), SIGKILL);
    child.Wait(std::chrono::seconds(10));
    return halfWay;
}

// A copy of the staged tree: bin's databases, ini files and stores, the games and the blocks.
class AdminTree {
public:
    AdminTree()
    {
        const fs::path from = StagedTree();
        fs::create_directories(folder.Path() / "bin");
        for (const auto& entry : fs::directory_iterator(from / "bin")) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".mdb" || ext == ".dat" || ext == ".ini"))
                fs::copy_file(entry.path(), folder.Path() / "bin" / entry.path().filename());
        }
        for (const char* part : {"GoFile", "block"}) {
            if (fs::exists(from / part))
                fs::copy(from / part, folder.Path() / part, fs::copy_options::recursive);
        }
    }
    std::string Root() const { return folder.Path().string() + "/"; }
    std::string Program() const { return Root() + "bin/"; }
    std::string GoMdb() const { return Program() + "go.mdb"; }
    AdminRun Run(std::initializer_list<std::string> args) const
    {
        std::vector<std::string> all{"--root", Root()};
        all.insert(all.end(), args.begin(), args.end());
        return RunAdmin(all);
    }

private:
    test_support::TempFolder folder{"admin-tree"};
};

} // namespace admin_test
