/*
 * Reads GIB text into header key/value pairs and a list of moves, then builds a game record from
 * them. ReadFile loads the bytes and passes them to ReadBytes. ReadBytes cuts the text into line
 * pieces. It sends header lines to ReadHeaderLine until the \HE line, and STO lines after it to
 * ReadMoveLine. Both readers skip lines they cannot parse instead of failing. Each read starts
 * with Clear, so FillGameRecord only sees the pairs and moves of the last read.
 */
#include "study/data/record/gib_reader.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <optional>

#include "platform/file_system.h"
#include "platform/text_toolkit.h"
#include "study/data/record/gb_keywords.h"

namespace {

// Lines are read in pieces of at most this many bytes, a longer line giving several pieces.
constexpr std::size_t kLinePiece = 899;

// True only when the whole text is a decimal number that fits in int. "3a", an empty text or an
// overflowing value fail, while "-1" parses and is left to the caller's range check.
bool ParseInt(std::string_view text, int& value)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Text-mode reading: a carriage return before a line feed is dropped.
std::string DropCarriageReturns(std::string_view bytes)
{
    std::string text;
    text.reserve(bytes.size());
    // A lone CR is kept; only CR LF becomes LF, so a "\r\n" file splits into the same lines and
    // pieces as a "\n" file.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            continue;
        text += bytes[i];
    }
    return text;
}

} // namespace

void CGibReader::Clear()
{
    ClearMoveList(moves);
    keys.clear();
    values.clear();
}

bool CGibReader::ReadFile(const std::string& path)
{
    // Cleared before loading, so a missing or oversized file leaves no data from an earlier read.
    Clear();
    const std::optional<std::string> bytes = platform::ReadWholeFile(path, kMaxFileSize);
    if (!bytes)
        return false;
    return ReadBytes(*bytes);
}

bool CGibReader::ReadBytes(std::string_view bytes)
{
    Clear();
    const std::string text = DropCarriageReturns(bytes);
    bool headerEnded = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t newline = text.find('\n', start);
        const std::size_t lineEnd = newline == std::string::npos ? text.size() : newline + 1;
        // The piece includes its line feed, and a longer line is cut at kLinePiece. With
        // "\[GAMENAME=" plus 1000 x's, the first 899-byte piece keeps 888 x's, and the rest is
        // looked at as a line of its own.
        const std::size_t length = std::min(lineEnd - start, kLinePiece);
        const std::string_view line(text.data() + start, length);
        start += length;

        if (!headerEnded) {
            // Any line starting with \HE ends the header. Header lines after it and STO lines
            // before it are ignored.
            if (line.starts_with("\\HE"))
                headerEnded = true;
            else if (line.starts_with("\\["))
                ReadHeaderLine(line);
        } else if (line.starts_with("STO ")) {
            ReadMoveLine(line);
            // Checked after each accepted move: the 100,001st valid move empties the reader and
            // fails the whole read.
            if (moves.size() > kMaxMoves) {
                Clear();
                return false;
            }
        }
    }
    // A text without the header end fails even if it held move lines; one with it succeeds even
    // with no moves.
    return headerEnded;
}

void CGibReader::ReadHeaderLine(std::string_view line)
{
    // After the leading "\[", the line is split at '=', '\', ']' and line ends. So
    // "\[GAMENAME=Final=second part\]" stores "Final", and a line holding only a key stores
    // nothing.
    const std::vector<std::string_view> pieces = platform::SplitTokenViews(line.substr(2), "=\\]\r\n");
    if (pieces.size() < 2)
        return;
    // Keys and values are pushed together, so both vectors keep the same length; duplicate keys
    // are all stored.
    keys.emplace_back(pieces[0]);
    values.emplace_back(pieces[1]);
}

void CGibReader::ReadMoveLine(std::string_view line)
{
    // The first two fields after "STO " are not used. The third is the colour, the fourth and
    // fifth the column and row, and any further fields are ignored.
    const std::vector<std::string_view> pieces = platform::SplitTokenViews(line.substr(4), " \t\r\n");
    if (pieces.size() < 5)
        return;
    int colour = 0;
    int x = 0;
    int y = 0;
    if (!ParseInt(pieces[2], colour) || !ParseInt(pieces[3], x) || !ParseInt(pieces[4], y))
        return;
    if (colour < 0 || colour > 2 || x < 0 || x > 18 || y < 0 || y > 18)
        return;
    // The point index is column plus 19 times row: "STO 0 1 1 3 15" gives 3 + 15*19 = 288. Colour
    // 0 passes the check and is stored too.
    moves.push_back(std::make_unique<CMove>(colour, x + 19 * y));
}

bool CGibReader::GetValue(std::string_view key, std::string& value) const
{
    const std::size_t count = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        // The first pair with the key wins, so a later duplicate header line never overrides an
        // earlier one.
        if (keys[i] == key) {
            value = values[i];
            return true;
        }
    }
    return false;
}

bool CGibReader::FillGameRecord(CGameRecord& record) const
{
    record.Clear();
    CGameInfo& info = record.Info;
    if (GetValue("GAMERESULT", info.Result)) {
        // Only the first character is compared, as bytes. A result beginning with the kBlack bytes
        // gives 1 and one beginning with kWhite gives 2. Any other text, a draw included, leaves
        // the type as Clear set it.
        if (info.Result.starts_with(gb_keywords::kBlack))
            info.ResultType = 1;
        else if (info.Result.starts_with(gb_keywords::kWhite))
            info.ResultType = 2;
    }
    GetValue("GAMENAME", info.Name);
    GetValue("GAMEBLACKNAME", info.Black);
    GetValue("GAMEWHITENAME", info.White);
    if (GetValue("GAMECONDITION", info.RuleText))
        info.RuleType = static_cast<std::int16_t>(RuleTypeFromText(info.RuleText));
    info.LangType = 1;
    info.AppType = 1;
    info.GameMediaType = 2;
    info.BlackType = 2;
    info.WhiteType = 2;

    // Each node's parent is the node before it, giving one line with IDs 0, 1, 2 and so on. A
    // colour-0 move still adds a node but leaves its Move as constructed, and it is not counted in
    // TotalCount.
    int parent = -1;
    for (const auto& move : moves) {
        auto node = std::make_unique<CGameNode>();
        node->Id = parent + 1;
        node->ParentId = parent;
        if (move->colour != 0)
            node->Move = *move;
        record.Nodes.Add(node);
        ++parent;
    }
    // Positions are derived from the chained nodes, so every node must be added before this call.
    record.Nodes.RebuildPositions(CBoardSize(19, 19));
    info.TotalCount = record.Nodes.CountMainLineMoves();
    return true;
}
