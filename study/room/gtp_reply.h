#pragma once
// Reading GNU Go's answers over the Go Text Protocol: whole replies out of the chunks the pipe
// delivers, and the move in a reply.
#include <string>
#include <string_view>

#include "study/data/base/board_model.h"

// GNU Go ends every reply with an empty line; a reply may arrive over several chunks.
class CGtpReplyReader {
public:
    void Feed(std::string_view text); // CR bytes are dropped
    // The next complete reply, without the empty line that ends it.
    bool Next(std::string& reply);
    // Text received that is not yet a complete reply; the reader is emptied.
    std::string TakePending();
    void Clear() { pending.clear(); }

private:
    std::string pending;
};

// The first line of the reply that reads as a move: one leading "=" and blanks skipped, then
// "pass" (any case) or a column letter (no "I") and a row number counted from the bottom.
// 1 with the point on a board of `size` (-1 for a pass, or for a point off the board); 0 when no
// line reads as a move.
int ParseGtpMove(std::string_view reply, const CBoardSize& size, int& point);

// "D16": the column letter (skipping "I") and the row counted from the bottom.
std::string GtpVertex(const CBoardSize& size, int pos);
