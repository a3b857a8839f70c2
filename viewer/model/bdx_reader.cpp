/*
 * Reads a BDX record into a GameTree by moving one position through the bytes. The layout is a
 * 4-byte header, the result string, 2 skipped bytes, a move count with 5-byte move records, then
 * two names between runs of padding, and an order byte. The root is appended once the result
 * reads, so a later failure leaves the root and any moves already in the tree.
 */
#include "viewer/model/record_readers.h"

namespace {

// Callers check that both bytes exist; 0x01 0x02 gives 258.
unsigned BigEndian16(std::string_view data, std::size_t position)
{
    return static_cast<unsigned>(static_cast<unsigned char>(data[position])) << 8 |
           static_cast<unsigned char>(data[position + 1]);
}

// Moves `position` on by `count` bytes when they lie inside the data.
bool Skip(std::string_view data, std::size_t& position, std::size_t count)
{
    if (data.size() - position < count)
        return false;
    position += count;
    return true;
}

} // namespace

bool ReadBdxString(std::string_view data, std::size_t& position, std::string& out)
{
    if (position > data.size() || data.size() - position < 2)
        return false;
    std::size_t length = BigEndian16(data, position);
    // The prefix is already known to fit, so subtracting 2 cannot wrap; for "B+R" the prefix is 3
    // and position moves on by 5.
    if (data.size() - position - 2 < length)
        return false;
    out.assign(data.substr(position + 2, length));
    position += 2 + length;
    return true;
}

bool ReadBdx(GameTree& tree, std::string_view data)
{
    if (data.size() < 6)
        return false;
    std::size_t position = 4;
    std::string text;
    if (!ReadBdxString(data, position, text))
        return false;
    Node& root = AppendRootNode(tree);
    root.AddTextPropertyFromBytes(PROP_RE, text);

    if (data.size() - position < 4)
        return false;
    position += 2;
    unsigned count = BigEndian16(data, position);
    position += 2;
    // Ends at the count or when fewer than 5 bytes remain, so an oversized count stops the moves
    // without failing; x or y above 18 is stored as -1,-1.
    for (unsigned i = 0; i < count && data.size() - position >= 5; ++i, position += 5) {
        auto x = static_cast<unsigned char>(data[position]);
        auto y = static_cast<unsigned char>(data[position + 1]);
        bool black = data[position + 2] == 1;
        if (x > 18 || y > 18)
            AppendMoveNode(tree, black, -1, -1);
        else
            AppendMoveNode(tree, black, x, y);
    }

    std::string nameA, nameB;
    if (!Skip(data, position, 36) || !ReadBdxString(data, position, nameA) || !Skip(data, position, 10))
        return false;
    if (!ReadBdxString(data, position, nameB))
        return true; // the names are cut off: the game itself is whole
    if (!Skip(data, position, 32))
        return false;
    // A file that ends right before the order byte reads it as 0.
    unsigned char order = position < data.size() ? static_cast<unsigned char>(data[position]) : 0;
    // Order 0 makes the first name white and the second black, 1 swaps them, and any other value
    // fails after the moves are already in the tree.
    switch (order) {
    case 0:
        root.AddTextPropertyFromBytes(PROP_PW, nameA);
        root.AddTextPropertyFromBytes(PROP_PB, nameB);
        return true;
    case 1:
        root.AddTextPropertyFromBytes(PROP_PW, nameB);
        root.AddTextPropertyFromBytes(PROP_PB, nameA);
        return true;
    default: return false;
    }
}
