#pragma once
// For tests: @sabaki/sgf, an SGF reader independent of ours, on Node (tests/sgf_oracle/read_sgf.js).
// scripts/sgf_oracle installs it, pinned, into the build folder; tests skip when node or the
// package is missing (`SgfOracle::Missing` says why).
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/child_process.h"

namespace test_support {

// One node as the oracle read it: each identifier with its values (UTF-8), and its parent's index
// in the pre-order list (-1 for the root).
struct OracleNode {
    int parent = -1;
    std::map<std::string, std::vector<std::string>> properties;

    // The first value of a property; nothing when the node lacks it.
    std::optional<std::string> First(const std::string& id) const
    {
        auto it = properties.find(id);
        if (it == properties.end() || it->second.empty())
            return std::nullopt;
        return it->second.front();
    }
};
// The first game tree of a file, its nodes in pre-order; nothing when the oracle refused the file.
using OracleTree = std::optional<std::vector<OracleNode>>;

class SgfOracle {
public:
    // Empty when the oracle can run; otherwise the reason a test skips.
    static std::string Missing()
    {
        if (platform::FindExecutable("node").empty())
            return "node is not installed; the comparison with @sabaki/sgf is skipped";
        if (!std::filesystem::exists(std::filesystem::path(BRISVANE_SGF_ORACLE_MODULES) / "node_modules/@sabaki/sgf"))
            return "@sabaki/sgf is not installed (run scripts/sgf_oracle); the comparison with it is skipped";
        return {};
    }

    // Reads every file in one run of the oracle; `encoding` empty follows each file's CA. Nothing
    // when the oracle could not be run at all.
    static std::optional<std::vector<OracleTree>> ReadFiles(const std::vector<std::string>& paths,
                                                            const std::string& encoding = {})
    {
        std::vector<std::string> argv{platform::FindExecutable("node"), BRISVANE_SGF_ORACLE_SCRIPT,
                                      BRISVANE_SGF_ORACLE_MODULES};
        if (!encoding.empty())
            argv.push_back("--encoding=" + encoding);
        argv.insert(argv.end(), paths.begin(), paths.end());
        std::optional<std::string> output = Run(argv);
        if (!output)
            return std::nullopt;
        std::vector<OracleTree> trees;
        std::istringstream lines(*output);
        for (std::string line; std::getline(lines, line);) {
            if (line == "error") {
                trees.emplace_back(std::nullopt);
            } else if (line == "file") {
                trees.emplace_back(std::vector<OracleNode>{});
            } else if (line.starts_with("node ") && !trees.empty() && trees.back()) {
                trees.back()->push_back(OracleNode{std::stoi(line.substr(5)), {}});
            } else if (line.starts_with("prop ") && !trees.empty() && trees.back() && !trees.back()->empty()) {
                std::istringstream words(line.substr(5));
                std::string id, value;
                words >> id;
                auto& values = trees.back()->back().properties[id];
                while (words >> value)
                    values.push_back(FromHex(value.substr(1)));
            }
        }
        if (trees.size() != paths.size())
            return std::nullopt;
        return trees;
    }

    static OracleTree ReadFile(const std::string& path, const std::string& encoding = {})
    {
        auto trees = ReadFiles({path}, encoding);
        return trees ? trees->front() : std::nullopt;
    }

private:
    static std::string FromHex(const std::string& hex)
    {
        std::string bytes;
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
            bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return bytes;
    }

    static std::optional<std::string> Run(const std::vector<std::string>& argv)
    {
        using Stream = platform::ChildProcess::Stream;
        platform::ChildProcess child;
        if (argv.front().empty() || !child.Start(argv))
            return std::nullopt;
        child.CloseInput();
        std::string output;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (std::chrono::steady_clock::now() < deadline) {
            std::optional<std::string> chunk = child.Read(Stream::Output, 65536, std::chrono::milliseconds(100));
            if (!chunk)
                break;
            output += *chunk;
            while (child.BytesAvailable(Stream::Error) > 0)
                if (!child.Read(Stream::Error, 65536, std::chrono::milliseconds(0)))
                    break;
        }
        const std::optional<int> exitCode = child.Wait(std::chrono::seconds(10));
        if (!exitCode || *exitCode != 0) {
            child.Terminate();
            return std::nullopt;
        }
        return output;
    }
};

} // namespace test_support
