/*
 * Reads a UGF record into a game tree. Each line containing '=' is a header, and its known keys
 * become properties of the root node. Each other line with at least four pieces is a stone: move
 * number 0 puts a setup stone on the root as AB or AW, and any other number appends a move node.
 * UgfState carries the root and the board size read so far, so a stone is checked against the SIZE
 * seen before it, not after.
 */
#include "viewer/model/record_readers.h"

#include <memory>
#include <utility>

#include "platform/text_toolkit.h"
#include "viewer/model/number_text.h"
#include "viewer/model/sgf_reader.h"

namespace {

struct UgfState {
    Node& root;
    int size = 19; // for the coordinates of the lines that follow
};

void AddReal(Node& node, int row, double value)
{
    // When the row's value is not a RealValue, the property is still added, with its value
    // untouched.
    auto property = std::make_unique<Property>(row);
    if (auto* real = dynamic_cast<RealValue*>(property->value.get()))
        real->real = value;
    node.AddProperty(std::move(property));
}

void AddPoint(Node& node, int row, int x, int y)
{
    auto property = std::make_unique<Property>(row);
    if (auto* point = dynamic_cast<PointValue*>(property->value.get())) {
        point->x = x;
        point->y = y;
    }
    node.AddProperty(std::move(property));
}

// A player's name and rank; a rank of "0" means none.
void AddPlayer(Node& root, const std::string& value, int nameRow, int rankRow)
{
    // "Shiro,0" gives PW=Shiro without WR; "Ao" gives only PW=Ao.
    std::vector<std::string> pieces = platform::SplitTokens(value, ",");
    if (pieces.empty())
        return;
    root.AddTextPropertyFromBytes(nameRow, pieces[0]);
    if (pieces.size() > 1 && pieces[1] != "0")
        root.AddTextPropertyFromBytes(rankRow, pieces[1]);
}

void AddHeader(UgfState& state, const std::string& key, const std::string& value)
{
    Node& root = state.root;
    if (key == "TITLE") {
        std::vector<std::string> pieces = platform::SplitTokens(value, ",");
        // "Cup,Final round" gives GN=Final round; a title without a comma adds nothing.
        if (pieces.size() > 1)
            root.AddTextPropertyFromBytes(PROP_GN, pieces[1]);
    } else if (key == "PLACE") {
        root.AddTextPropertyFromBytes(PROP_PC, value);
    } else if (key == "DATE") {
        root.AddTextPropertyFromBytes(PROP_DT, value);
    } else if (key == "SIZE") {
        int size = CAtoi(value);
        // A size outside 2 to 50, such as "51" or "1", falls back to 19; the stored size then
        // bounds the stones that follow.
        state.size = size < 2 || size > 50 ? 19 : size;
        AddPoint(root, PROP_SZ, state.size, state.size);
    } else if (key == "HDCP") {
        std::vector<std::string> pieces = platform::SplitTokens(value, ",");
        if (!pieces.empty())
            root.AddTextPropertyFromBytes(PROP_HA, pieces[0]);
        if (pieces.size() > 1)
            AddReal(root, PROP_KM, CAtof(pieces[1]));
    } else if (key == "WINNER") {
        std::vector<std::string> pieces = platform::SplitTokens(value, ",");
        if (!pieces.empty())
            root.AddTextPropertyFromBytes(PROP_RE, pieces[0]);
    } else if (key == "COPYRIGHT") {
        root.AddTextPropertyFromBytes(PROP_CP, value);
    } else if (key == "PLAYERB") {
        AddPlayer(root, value, PROP_PB, PROP_BR);
    } else if (key == "PLAYERW") {
        AddPlayer(root, value, PROP_PW, PROP_WR);
    }
}

} // namespace

bool ReadUgf(GameTree& tree, std::string_view text)
{
    std::vector<std::string> lines = platform::SplitTokens(text, "\r\n");
    UgfState state{AppendRootNode(tree)};
    for (const std::string& line : lines) {
        if (line.find('=') != std::string::npos) {
            std::vector<std::string> pieces = platform::SplitTokens(line, "=");
            // "DATE=a=b" splits into three pieces and is dropped. Keys are matched with case, so a
            // "date=" line adds nothing.
            if (pieces.size() == 2)
                AddHeader(state, pieces[0], pieces[1]);
            continue;
        }
        // A stone: "<column><row>,<colour>,<move number>,<time>"; move number 0 is a setup stone.
        std::vector<std::string> pieces = platform::SplitTokens(line, ", ");
        // The separators act as a set, so "II W2 3 0" splits like "II,W2,3,0". Section lines such
        // as "[Data]" give one piece and are skipped here.
        if (pieces.size() < 4 || pieces[0].size() < 2)
            continue;
        int x = pieces[0][0] - 'A';
        int y = pieces[0][1] - 'A';
        // Letters are offsets from 'A'. On a 9 x 9 board "KA" gives x = 10, which is stored as
        // -1,-1 and so makes a pass move.
        if (x < 0 || x >= state.size || y < 0 || y >= state.size)
            x = y = -1;
        char colour = pieces[1].front();
        // For a setup stone any colour letter other than 'B' makes it white, while for a move
        // anything other than 'W' plays Black.
        if (pieces[2] == "0")
            AddPoint(state.root, colour == 'B' ? PROP_AB : PROP_AW, x, y);
        else
            AppendMoveNode(tree, colour != 'W', x, y);
    }
    // Always true: malformed lines are skipped rather than failing the read.
    return true;
}
