/*
 * Reads an NGF record from text into a GameTree. The first twelve non-empty lines become one root
 * node, and each later line that names a player becomes a move node. Nothing is appended when the
 * text has too few lines.
 */
#include "viewer/model/record_readers.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "platform/text_toolkit.h"
#include "viewer/model/number_text.h"
#include "viewer/model/sgf_reader.h"

namespace {

constexpr std::size_t kHeaderLines = 12;

// Rounded to single precision; beyond its range the largest single value, never infinity.
double ToSinglePrecision(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    // Clamping first keeps the float conversion in range, because converting an out-of-range
    // double to float is undefined behaviour. For example, 1e39 becomes 3.4028234663852886e+38.
    return static_cast<float>(std::clamp(value, -kMax, kMax));
}

} // namespace

bool ReadNgf(GameTree& tree, std::string_view text)
{
    // Blank lines do not count: every line number below is that of a non-empty line.
    std::vector<std::string> lines = platform::SplitTokens(text, "\r\n");
    if (lines.size() < kHeaderLines)
        return false;

    Node& root = AppendRootNode(tree);
    int size = std::clamp(CAtoi(lines[1]), 2, 30);
    auto sizeProperty = std::make_unique<Property>(PROP_SZ);
    if (auto* point = dynamic_cast<PointValue*>(sizeProperty->value.get()))
        point->x = point->y = size;
    root.AddProperty(std::move(sizeProperty));
    root.AddTextPropertyFromBytes(PROP_GN, lines[0]);
    root.AddTextPropertyFromBytes(PROP_PW, lines[2]);
    root.AddTextPropertyFromBytes(PROP_PB, lines[3]);
    root.AddTextPropertyFromBytes(PROP_US, lines[4]);
    root.AddTextPropertyFromBytes(PROP_HA, lines[5]);
    int handicap = CAtoi(lines[5]);
    // Fixed stones are placed only on 19 x 19; on other sizes the handicap stays as HA text alone.
    if (handicap > 0 && size == 19)
        root.AddFixedHandicap(3, handicap);
    auto komi = std::make_unique<Property>(PROP_KM);
    if (auto* real = dynamic_cast<RealValue*>(komi->value.get()))
        real->real = ToSinglePrecision(CAtof(lines[7]) + 0.5); // the file gives komi less one half
    root.AddProperty(std::move(komi));
    if (lines[8].size() > 1)
        root.AddTextPropertyFromBytes(PROP_DT, lines[8]);
    root.AddTextPropertyFromBytes(PROP_RE, lines[10]);

    for (std::size_t i = kHeaderLines; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.size() < 9 || (line[4] != 'B' && line[4] != 'W'))
            continue;
        // Coordinates are letters with 'B' as 0, so "PMABBDDAA" gives (2, 2). 'A' gives -1, and
        // any value off the board becomes the pass (-1, -1).
        int x = line[5] - 'B';
        int y = line[6] - 'B';
        if (x < 0 || x >= size || y < 0 || y >= size)
            x = y = -1;
        AppendMoveNode(tree, line[4] == 'B', x, y);
    }
    return true;
}
