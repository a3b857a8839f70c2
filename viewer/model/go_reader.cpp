/*
 * Reads a game from fixed binary offsets: at least 140 bytes are needed, the Black and White names
 * are 20-byte fields at 40 and 72, and moves are 3-byte entries (colour byte, x, y) from offset
 * 141. A colour byte of 0 is Black and any other value is White. A coordinate above 18 becomes
 * -1,-1, and a trailing partial entry is ignored.
 */
#include "viewer/model/record_readers.h"

namespace {

constexpr std::size_t kFirstMove = 141;
constexpr std::size_t kMoveBytes = 3;

} // namespace

bool ReadGo(GameTree& tree, std::string_view data)
{
    if (data.size() < 140)
        return false;
    Node& root = AppendRootNode(tree);
    root.AddTextPropertyFromBytes(PROP_PB, ReadFixedField(data, 40, 20));
    root.AddTextPropertyFromBytes(PROP_PW, ReadFixedField(data, 72, 20));
    // An entry is read only when all 3 of its bytes are present; 144 bytes give exactly one move,
    // at 141 to 143.
    for (std::size_t position = kFirstMove; data.size() >= position + kMoveBytes; position += kMoveBytes) {
        bool black = data[position] == 0;
        auto x = static_cast<unsigned char>(data[position + 1]);
        auto y = static_cast<unsigned char>(data[position + 2]);
        if (x > 18 || y > 18)
            AppendMoveNode(tree, black, -1, -1);
        else
            AppendMoveNode(tree, black, x, y);
    }
    return true;
}
