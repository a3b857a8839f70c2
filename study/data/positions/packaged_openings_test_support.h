#pragma once
// For tests on the packaged professional records: each record's first Black move as an
// independent reader of the files (testdata/first_black_moves.py) finds it.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "tests/support/packaged_records.h"

namespace positions_test {

struct PackagedOpening {
    int point = 0; // x + 19 y
    int games = 0;
    std::vector<int> ids; // the records' numbers, the files taken in byte order of their names from 1
};

// Most games first, ties by the larger point; nothing when python3 cannot run, and an empty list
// when the script fails.
inline std::optional<std::vector<PackagedOpening>> PackagedOpenings()
{
    const std::string script =
        (std::filesystem::path(__FILE__).parent_path() / "testdata" / "first_black_moves.py").string();
    platform::ChildProcess child;
    if (!child.Start({"python3", script, test_support::kPackagedRecordFolder}))
        return std::nullopt;
    std::string out;
    while (auto bytes = child.Read(platform::ChildProcess::Stream::Output, 1 << 16, std::chrono::seconds(30)))
        out += *bytes;
    std::vector<PackagedOpening> openings;
    if (child.Wait(std::chrono::seconds(30)).value_or(-1) != 0)
        return openings;
    // A line a point: "<letters> <games> <id>,<id>,...".
    std::istringstream lines(out);
    std::string letters, ids;
    int games = 0;
    while (lines >> letters >> games >> ids) {
        PackagedOpening opening{(letters[0] - 'a') + (letters[1] - 'a') * 19, games, {}};
        std::istringstream list(ids);
        for (std::string id; std::getline(list, id, ',');)
            opening.ids.push_back(std::stoi(id));
        openings.push_back(opening);
    }
    std::stable_sort(openings.begin(), openings.end(), [](const PackagedOpening& a, const PackagedOpening& b) {
        return a.games != b.games ? a.games > b.games : a.point > b.point;
    });
    return openings;
}

// (games, point) of each opening, in the order above.
inline std::vector<std::pair<int, int>> GamesAndPoints(const std::vector<PackagedOpening>& openings)
{
    std::vector<std::pair<int, int>> pairs;
    for (const PackagedOpening& opening : openings)
        pairs.emplace_back(opening.games, opening.point);
    return pairs;
}

} // namespace positions_test
