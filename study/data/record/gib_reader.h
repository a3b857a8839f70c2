#pragma once
// GIB records of online Go servers: a header of "\[KEY=VALUE\]" lines ended by a "\HE" line, then
// "STO" lines with a move each. Only 19 by 19 games and a few header keys are used.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "study/data/base/board_model.h"
#include "study/data/record/game_record.h"

class CGibReader {
public:
    // Files above this size, or with more moves than this, are not read.
    static constexpr std::size_t kMaxFileSize = 16u << 20;
    static constexpr std::size_t kMaxMoves = 100'000;

    CGibReader() = default;
    ~CGibReader() = default;
    CGibReader(const CGibReader&) = delete;
    CGibReader& operator=(const CGibReader&) = delete;

    void Clear();
    // True when the header end was seen (also without moves).
    bool ReadFile(const std::string& path);
    // The same from bytes already in memory.
    bool ReadBytes(std::string_view bytes);
    // The value of the first pair with this key; false and the text unchanged when there is none.
    bool GetValue(std::string_view key, std::string& value) const;
    // A record of the moves read, as one main line on a 19 by 19 board; always true.
    bool FillGameRecord(CGameRecord& record) const;

    const CMoveList& Moves() const { return moves; }

private:
    void ReadHeaderLine(std::string_view line);
    void ReadMoveLine(std::string_view line);

    CMoveList moves;
    std::vector<std::string> keys;
    std::vector<std::string> values;
};
