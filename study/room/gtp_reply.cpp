#include "study/room/gtp_reply.h"

#include "platform/text_toolkit.h"

namespace {

// One line as a move: 1 with x and y, 0 when it is none.
int ParseLine(std::string_view line, const CBoardSize& size, int& x, int& y)
{
    if (!line.empty() && line.front() == '=')
        line.remove_prefix(1);
    line = platform::TrimStart(line, " \t\r\n");
    if (platform::EqualsNoCase(line, "pass")) {
        x = y = -1;
        return 1;
    }
    if (line.size() < 2 || !platform::IsAsciiLetter(line[0]) || !platform::IsDigit(line[1]))
        return 0;
    const char letter = platform::ToAsciiUpper(line[0]);
    x = letter - 'A' - (letter > 'I' ? 1 : 0);
    const int n = platform::ReadInt(line.substr(1));
    y = n >= 1 ? size.height - n : n - 1;
    return 1;
}

} // namespace

void CGtpReplyReader::Feed(std::string_view text)
{
    for (char c : text) {
        if (c != '\r')
            pending += c;
    }
}

bool CGtpReplyReader::Next(std::string& reply)
{
    const std::size_t end = pending.find("\n\n");
    if (end == std::string::npos)
        return false;
    reply = pending.substr(0, end);
    pending.erase(0, end + 2);
    return true;
}

std::string CGtpReplyReader::TakePending()
{
    std::string text;
    text.swap(pending);
    return text;
}

int ParseGtpMove(std::string_view reply, const CBoardSize& size, int& point)
{
    while (!reply.empty()) {
        const std::size_t end = reply.find_first_of("\r\n");
        const std::string_view line = reply.substr(0, end);
        reply.remove_prefix(end == std::string_view::npos ? reply.size() : end + 1);
        if (line.empty())
            continue;
        int x = -1;
        int y = -1;
        if (ParseLine(line, size, x, y)) {
            point = size.Contains(x, y) ? size.XYToPos(x, y) : -1;
            return 1;
        }
    }
    return 0;
}

std::string GtpVertex(const CBoardSize& size, int pos)
{
    int x = 0;
    int y = 0;
    if (!size.PosToXY(pos, x, y))
        return {};
    char letter = static_cast<char>('A' + x);
    if (letter >= 'I')
        ++letter;
    return letter + std::to_string(size.height - y);
}
