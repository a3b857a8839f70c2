#include "study/room/gtp_reply.h"

namespace {

bool IsAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// One line as a move: 1 with x and y, 0 when it is none.
int ParseLine(std::string_view line, const CBoardSize& size, int& x, int& y)
{
    if (!line.empty() && line.front() == '=')
        line.remove_prefix(1);
    while (!line.empty() && IsBlank(line.front()))
        line.remove_prefix(1);
    if (line.size() == 4) {
        bool isPass = true;
        for (std::size_t i = 0; i < 4; ++i) {
            const char c = line[i] >= 'A' && line[i] <= 'Z' ? static_cast<char>(line[i] - 'A' + 'a') : line[i];
            isPass = isPass && c == "pass"[i];
        }
        if (isPass) {
            x = y = -1;
            return 1;
        }
    }
    if (line.size() < 2 || !IsAsciiLetter(line[0]) || !IsDigit(line[1]))
        return 0;
    const char letter = line[0] >= 'a' ? static_cast<char>(line[0] - 'a' + 'A') : line[0];
    x = letter - 'A' - (letter > 'I' ? 1 : 0);
    long n = 0;
    for (std::size_t i = 1; i < line.size() && IsDigit(line[i]) && n < 100000; ++i)
        n = n * 10 + (line[i] - '0');
    y = n >= 1 ? size.height - static_cast<int>(n) : static_cast<int>(n) - 1;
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
