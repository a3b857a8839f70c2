/*
 * Reads a game whose 228-byte header holds text fields, a little-endian move count at 180 and a
 * handicap at 184, followed by 2-byte move codes. The record is refused when there is more move
 * data than twice the count. Otherwise the root gets the name, players with ranks, date and
 * handicap, and then up to count moves are read, each code split into x and y with base 20.
 */
#include "viewer/model/record_readers.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace {

constexpr std::size_t kHeaderBytes = 228;

// Bytes are folded from the highest address down, so the byte at position ends up lowest. The
// 228-byte header guarantees the four bytes at 180 and 184.
std::uint32_t LittleEndian32(std::string_view data, std::size_t position)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(data[position + static_cast<std::size_t>(i)]);
    return value;
}

std::string Decimal(std::uint32_t value)
{
    // 16 characters hold the at most 10 digits of a 32-bit value, so the result code is not
    // needed.
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    return std::string(buffer, end);
}

} // namespace

bool ReadGos(GameTree& tree, std::string_view data)
{
    if (data.size() < kHeaderBytes)
        return false;
    // Refusal example: a count of 5 with 6 codes gives 12 bytes against 10 announced.
    std::uint64_t moveBytes = data.size() - kHeaderBytes;
    std::uint32_t count = LittleEndian32(data, 180);
    std::uint32_t handicap = LittleEndian32(data, 184);
    // 64-bit: twice a count of 2^31 or more does not fit in 32 bits.
    if (2 * std::uint64_t{count} < moveBytes)
        return false; // more move data than the count announces

    Node& root = AppendRootNode(tree);
    root.AddTextPropertyFromBytes(PROP_GN, ReadFixedField(data, 36, 64));
    root.AddTextPropertyFromBytes(PROP_PB, ReadFixedField(data, 100, 20) + " (" + ReadFixedField(data, 120, 20) + ")");
    root.AddTextPropertyFromBytes(PROP_PW, ReadFixedField(data, 140, 20) + " (" + ReadFixedField(data, 160, 20) + ")");
    root.AddTextPropertyFromBytes(PROP_DT, ReadFixedField(data, 8, 28));
    root.AddTextPropertyFromBytes(PROP_HA, Decimal(handicap));

    // An odd trailing byte is not a whole code and is skipped, and a count above the data is cut
    // to the codes present; for example, a count of 5 with 4 codes gives 4 moves.
    std::uint64_t moves = std::min<std::uint64_t>(count, moveBytes / 2);
    for (std::uint64_t i = 0; i < moves; ++i) {
        std::size_t position = kHeaderBytes + 2 * static_cast<std::size_t>(i);
        unsigned code = static_cast<unsigned char>(data[position]) |
                        static_cast<unsigned>(static_cast<unsigned char>(data[position + 1])) << 8;
        // The code is x + 20 y; for example, 75 gives x 15 and y 3. A remainder of 19 or a row of
        // 19 or more is off the board.
        int x = static_cast<int>(code % 20), y = static_cast<int>(code / 20);
        if (x > 18 || y > 18)
            x = y = -1;
        // Handicap stones come first, as Black moves; then White starts.
        bool black = handicap == 0 ? i % 2 == 0 : (i < handicap || (i - handicap) % 2 == 1);
        // With handicap 2, moves 0 and 1 are Black, move 2 is White, move 3 Black and move 4
        // White.
        AppendMoveNode(tree, black, x, y);
    }
    return true;
}
