#pragma once
// Reading GNU Go's answers over the Go Text Protocol: whole replies out of the chunks the pipe
// delivers, and the move in a reply.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "study/data/base/board_model.h"

// A reply starts with a line that begins with "=" or "?" and ends with an empty line; a reply may
// arrive over several chunks. Lines before a reply that do not begin so (a banner, blank lines) are
// skipped, as the protocol has it. Each byte is looked at once.
class CGtpReplyReader {
public:
    // A longer reply is cut off: what follows of it up to its empty line is dropped.
    static constexpr std::size_t kMaxReply = std::size_t{1} << 20;

    // Control bytes other than tab and line feed are dropped (CR and NUL included).
    void Feed(std::string_view text);
    // The next complete reply, without the empty line that ends it. `tooLong` tells whether it ran
    // past kMaxReply (the text is then empty).
    bool Next(std::string& reply, bool* tooLong = nullptr);
    // Text received that is not part of a complete reply: the lines skipped (the last few
    // kilobytes of them) and a reply begun; the reader is emptied.
    std::string TakePending();
    void Clear();

private:
    struct Reply {
        std::string text;
        bool tooLong = false;
    };
    enum class State { LineStart, SkippingLine, InReply, DroppingReply };

    void Skip(char c);

    State state = State::LineStart;
    std::string current;
    bool lineEmpty = false; // inside a reply: nothing yet on the current line
    std::string skipped;
    std::deque<Reply> ready;
};

// The move in a reply to a move request: one leading "=" and blanks skipped, then "pass" (any
// case) or a vertex, a column letter (no "I") and a row counted from the bottom, on the board of
// `size`. 1 with the point (-1 for a pass); -1 when the reply holds a vertex that is not one of
// the board's (off the board, column "I", anything after it); 0 when it holds no move at all.
// Empty lines before it are skipped; only its first line counts.
int ParseGtpMove(std::string_view reply, const CBoardSize& size, int& point);

// "D16": the column letter (skipping "I") and the row counted from the bottom.
std::string GtpVertex(const CBoardSize& size, int pos);
