/*
 * Turns the engine's output stream into whole replies, and converts between reply text and board
 * points. Feed runs a four-state machine over each byte and appends finished replies to a queue,
 * which Next empties in arrival order. Bytes outside any reply go to a bounded log, which
 * TakePending returns together with a half-read reply. ParseGtpMove and GtpVertex map in opposite
 * directions between a vertex such as Q16 and a board position.
 */
#include "study/room/gtp_reply.h"

#include "platform/text_toolkit.h"

namespace {

// Skipped lines kept for TakePending: the last few kilobytes.
constexpr std::size_t kSkippedKept = 4096;

} // namespace

void CGtpReplyReader::Feed(std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // CR is dropped here, so a "\r\n" line end is read as "\n".
        if ((byte < 0x20 && c != '\t' && c != '\n') || byte == 0x7F)
            continue;
        switch (state) {
        case State::LineStart:
            if (c == '=' || c == '?') {
                state = State::InReply;
                current.assign(1, c);
                lineEmpty = false;
            } else {
                Skip(c);
                if (c != '\n')
                    state = State::SkippingLine;
            }
            break;
        case State::SkippingLine:
            Skip(c);
            if (c == '\n')
                state = State::LineStart;
            break;
        case State::InReply:
            // Two line feeds in a row end the reply: "= Q16\n\n" first builds "= Q16\n", and the
            // second '\n' then arrives with lineEmpty set.
            if (c == '\n' && lineEmpty) {
                current.pop_back(); // the line end before the empty line
                ready.push_back({std::move(current), false});
                current.clear();
                state = State::LineStart;
                break;
            }
            current += c;
            lineEmpty = c == '\n';
            // The bound is checked only on non-newline bytes, so lineEmpty is false when
            // DroppingReply begins, and an empty line is still needed to leave it.
            if (c != '\n' && current.size() > kMaxReply) {
                current.clear();
                state = State::DroppingReply;
            }
            break;
        case State::DroppingReply:
            if (c == '\n' && lineEmpty) {
                // The empty entry flagged tooLong keeps the queue in reply order.
                ready.push_back({std::string(), true});
                state = State::LineStart;
            }
            lineEmpty = c == '\n';
            break;
        }
    }
}

void CGtpReplyReader::Skip(char c)
{
    skipped += c;
    // The log grows to twice the kept size and is then cut back to its last kSkippedKept bytes, so
    // the erase runs once per few kilobytes rather than on every byte.
    if (skipped.size() > 2 * kSkippedKept)
        skipped.erase(0, skipped.size() - kSkippedKept);
}

bool CGtpReplyReader::Next(std::string& reply, bool* tooLong)
{
    if (ready.empty())
        return false;
    reply = std::move(ready.front().text);
    if (tooLong != nullptr)
        *tooLong = ready.front().tooLong;
    ready.pop_front();
    return true;
}

std::string CGtpReplyReader::TakePending()
{
    std::string text = std::move(skipped);
    // A reply being dropped for length is not returned, and Clear also discards complete replies
    // that Next has not yet taken.
    if (state == State::InReply)
        text += current;
    Clear();
    return text;
}

void CGtpReplyReader::Clear()
{
    state = State::LineStart;
    current.clear();
    lineEmpty = false;
    skipped.clear();
    ready.clear();
}

int ParseGtpMove(std::string_view reply, const CBoardSize& size, int& point)
{
    std::string_view line;
    // Leading empty lines are skipped, and a last line without a line feed is taken whole.
    while (line.empty() && !reply.empty()) {
        const std::size_t end = reply.find('\n');
        line = reply.substr(0, end);
        reply.remove_prefix(end == std::string_view::npos ? reply.size() : end + 1);
    }
    if (!line.empty() && line.front() == '=')
        line.remove_prefix(1);
    line = platform::Trim(line, " \t");
    if (platform::EqualsNoCase(line, "pass")) {
        point = -1;
        return 1;
    }
    if (line.size() < 2 || !platform::IsAsciiLetter(line[0]) || !platform::IsDigit(line[1]))
        return 0;
    // A vertex from here on: it names one of the board's points, or the engine is in error.
    const char letter = platform::ToAsciiUpper(line[0]);
    // With at most four characters the row has at most three digits, so it cannot overflow.
    if (letter == 'I' || line.size() > 4)
        return -1;
    int row = 0;
    for (std::size_t i = 1; i < line.size(); ++i) {
        if (!platform::IsDigit(line[i]))
            return -1;
        row = row * 10 + (line[i] - '0');
    }
    // Columns skip I: 'Q' gives 16 - 1 = 15, and row 16 on 19 lines gives y = 19 - 16 = 3.
    const int x = letter - 'A' - (letter > 'I' ? 1 : 0);
    const int y = size.height - row;
    if (row < 1 || !size.Contains(x, y))
        return -1;
    point = size.XYToPos(x, y);
    return 1;
}

std::string GtpVertex(const CBoardSize& size, int pos)
{
    int x = 0;
    int y = 0;
    if (!size.PosToXY(pos, x, y))
        return {};
    // x = 8 gives 'I', which is bumped to 'J'.
    char letter = static_cast<char>('A' + x);
    if (letter >= 'I')
        ++letter;
    return letter + std::to_string(size.height - y);
}
