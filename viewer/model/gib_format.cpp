#include "viewer/model/record_readers.h"

#include <memory>
#include <utility>

#include "platform/text_toolkit.h"
#include "viewer/model/number_text.h"
#include "viewer/model/sgf_reader.h"
#include "viewer/model/sgf_writer.h"

namespace {

// Header keys and the text rows they fill; GAMETAG is read apart for its komi.
constexpr std::pair<std::string_view, int> kHeaderRows[] = {
    {"GAMENAME", PROP_GN},   {"GAMEDATE", PROP_DT},      {"GAMEPLACE", PROP_PC},
    {"GAMETIME", PROP_TM},   {"GAMEWHITENAME", PROP_PW}, {"GAMEBLACKNAME", PROP_PB},
    {"GAMERESULT", PROP_RE}, {"GAMECOMMENT", PROP_GC},   {"GAMECONDITION", PROP_AN},
};

// The text between "\[" and the first "\]"; a header without "\]" on its line goes on over the
// next lines, joined with single spaces, and the line that closes it is used up too.
std::string HeaderContent(const std::vector<std::string>& lines, std::size_t& i)
{
    std::string_view first = std::string_view(lines[i]).substr(2);
    std::size_t close = first.find("\\]");
    if (close != std::string_view::npos)
        return std::string(first.substr(0, close));
    std::string content(first);
    while (++i < lines.size()) {
        std::string_view line = lines[i];
        close = line.find("\\]");
        content += ' ';
        content += line.substr(0, close);
        if (close != std::string_view::npos)
            break;
    }
    return content;
}

void AddHeader(Node& root, const std::string& content)
{
    std::vector<std::string> pieces = platform::SplitTokens(content, "=");
    if (pieces.size() < 2)
        return;
    const std::string& key = pieces[0];
    const std::string& value = pieces[1];
    if (key == "GAMETAG") {
        // Komi is the piece "G" followed by ten times its value.
        for (const std::string& piece : platform::SplitTokens(value, ", ")) {
            if (piece.front() != 'G')
                continue;
            auto komi = std::make_unique<Property>(PROP_KM);
            if (auto* real = dynamic_cast<RealValue*>(komi->value.get()))
                real->real = CAtoi(std::string_view(piece).substr(1)) * 0.1;
            root.AddProperty(std::move(komi));
        }
        return;
    }
    for (const auto& [name, row] : kHeaderRows)
        if (key == name)
            root.AddTextPropertyFromBytes(row, value);
}

bool StartsWith(std::string_view line, std::string_view prefix)
{
    return line.substr(0, prefix.size()) == prefix;
}

bool OnBoard(int coordinate)
{
    return coordinate >= 0 && coordinate <= 18;
}

} // namespace

bool ReadGib(GameTree& tree, std::string_view text)
{
    std::vector<std::string> lines = platform::SplitTokens(text, "\r\n");
    Node& root = AppendRootNode(tree);
    auto size = std::make_unique<Property>(PROP_SZ);
    if (auto* point = dynamic_cast<PointValue*>(size->value.get()))
        point->x = point->y = 19;
    root.AddProperty(std::move(size));

    bool previousBlack = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (StartsWith(line, "\\[")) {
            AddHeader(root, HeaderContent(lines, i));
        } else if (StartsWith(line, "STO ")) {
            std::vector<int> numbers = platform::SplitInts(line, " ");
            if (numbers.size() < 6)
                continue;
            bool black = numbers[3] == 1;
            int x = numbers[4], y = numbers[5];
            if (!OnBoard(x) || !OnBoard(y))
                x = y = -1;
            AppendMoveNode(tree, black, x, y);
            previousBlack = black;
        } else if (StartsWith(line, "SKI ")) {
            previousBlack = !previousBlack;
            AppendMoveNode(tree, previousBlack, -1, -1);
        } else if (StartsWith(line, "INI ")) {
            std::vector<int> numbers = platform::SplitInts(line, " ");
            if (numbers.size() >= 4)
                root.AddFixedHandicap(5, numbers[3]);
        }
    }
    return true;
}

void WriteGibHeader(const GameTree& tree, std::string& out)
{
    if (tree.nodes.empty())
        return;
    std::wstring subject = tree.GetRootPropertyText(PROP_GN);
    if (subject.empty())
        subject = tree.GetRootPropertyText(PROP_C);
    if (subject.empty())
        subject = tree.GetRootPropertyText(PROP_GC);
    // The header is one field a line: a line break in the subject would end it early and leave
    // the rest as lines that readers take for something else.
    std::wstring oneLine;
    for (std::size_t i = 0; i < subject.size(); ++i) {
        if (subject[i] == L'\r' && i + 1 < subject.size() && subject[i + 1] == L'\n')
            continue; // CR LF is one break
        oneLine += subject[i] == L'\r' || subject[i] == L'\n' ? L' ' : subject[i];
    }
    subject = std::move(oneLine);
    const std::string lines[] = {
        "\\HS",
        "\\[TYPE = 1\\]",
        "\\[SZAUDIO = 0\\]",
        "\\[MSU_FolGibo=M_GIBO\\]",
        "\\[MSU_Sub=" + WideToRecordText(subject) + "\\]",
        "\\[MSU_Point=10\\]",
        "\\[MSU_Content=\\]",
        "\\[MSU_Stone=0\\]",
        "\\[MSU_Audio=FALSE\\]",
        "\\HE",
        "\\GS",
        "2 8 1",
        "\\GE",
    };
    for (const std::string& line : lines) {
        out += line;
        out += "\r\n";
    }
}
