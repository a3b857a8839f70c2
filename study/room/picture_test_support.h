#pragma once
// For tests: small pictures made with ImageMagick's convert (an argument vector, no shell), and a
// board picture with a known position.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "study/data/base/board_model.h"

namespace picture_test {

inline const char* const kConvert = "/usr/bin/convert";

inline bool HaveConvert()
{
    std::error_code ec;
    return std::filesystem::exists(kConvert, ec);
}

// Runs convert with `args`; empty when it succeeded, else what went wrong.
inline std::string Convert(const std::vector<std::string>& args)
{
    std::vector<std::string> argv{kConvert};
    argv.insert(argv.end(), args.begin(), args.end());
    platform::ChildProcess child;
    if (!child.Start(argv))
        return "convert did not start";
    child.CloseInput();
    std::string errors;
    for (auto stream : {platform::ChildProcess::Stream::Error, platform::ChildProcess::Stream::Output})
        while (auto chunk = child.Read(stream, 4096, std::chrono::seconds(60))) {
            if (chunk->empty())
                break;
            errors += *chunk;
        }
    const auto code = child.Wait(std::chrono::seconds(60));
    if (!code || *code != 0)
        return "convert failed: " + errors;
    return {};
}

// A 570 x 570 board: wooden ground, the grid every 30 pixels from (15, 15), the star points, and
// 30 stones of radius 14 with a black outline on seeded points, alternately black and white.
struct BoardPicture {
    static constexpr int kSize = 570;
    static constexpr int kFirstLine = 15;
    static constexpr int kLastLine = 555;
    CBoard position{19, 19};
};

inline std::string DrawBoardPicture(const std::string& path, BoardPicture& picture)
{
    const auto at = [](int line) { return std::to_string(BoardPicture::kFirstLine + 30 * line); };
    std::string grid;
    for (int i = 0; i < 19; ++i)
        grid += "line 15," + at(i) + " 555," + at(i) + " line " + at(i) + ",15 " + at(i) + ",555 ";
    std::string stars;
    for (int x : {3, 9, 15})
        for (int y : {3, 9, 15})
            stars += "circle " + at(x) + "," + at(y) + " " + std::to_string(15 + 30 * x + 3) + "," + at(y) + " ";
    std::string black, white;
    std::mt19937 random(20240611);
    picture.position.Resize(19, 19);
    for (int placed = 0; placed < 30;) {
        const int pos = static_cast<int>(random() % 361);
        if (picture.position.GetPoint(pos) != 0)
            continue;
        const int colour = placed % 2 == 0 ? 1 : 2;
        picture.position.SetPoint(pos, colour);
        const int x = pos % 19, y = pos / 19;
        (colour == 1 ? black : white) +=
            "circle " + at(x) + "," + at(y) + " " + std::to_string(15 + 30 * x + 14) + "," + at(y) + " ";
        ++placed;
    }
    return Convert({"-size", "570x570", "xc:#DCB35C", "-stroke", "black", "-strokewidth", "1",   "-fill",
                    "none",  "-draw",   grid,         "-fill",   "black", "-draw",        stars, "-draw",
                    black,   "-fill",   "white",      "-draw",   white,   "-quality",     "75",  path});
}

} // namespace picture_test
