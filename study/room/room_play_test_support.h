#pragma once
// For tests of play in a room: the moves of a record's main line, and the GNU Go processes this
// test process has started.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "study/data/record/node_table.h"

namespace room_play_test {

inline std::vector<CMove> MainLineMoves(const CNodeTable& nodes)
{
    std::vector<CGameNode*> line;
    nodes.GetMainLine(line);
    std::vector<CMove> moves;
    for (const CGameNode* node : line)
        if (node->Move.IsValid())
            moves.push_back(node->Move);
    return moves;
}

inline bool SameMoves(const std::vector<CMove>& a, const std::vector<CMove>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const CMove& x, const CMove& y) { return x.colour == y.colour && x.pos == y.pos; });
}

// The children of this process whose name holds "gnugo", ended ones not yet reaped included.
inline std::vector<int> GnuGoChildren()
{
    std::vector<int> pids;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // "pid (name) state ppid ...": the name may hold blanks and parentheses, so it ends at the
        // last ')'.
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid() && line.substr(open + 1, close - open - 1).find("gnugo") != std::string::npos)
            pids.push_back(std::stoi(name));
    }
    return pids;
}

} // namespace room_play_test
