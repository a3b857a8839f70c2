#include "viewer/model/record_file.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "platform/file_system.h"
#include "platform/text_toolkit.h"
#include "viewer/model/record_tree.h"
#include "viewer/model/sgf_writer.h"
#include "viewer/model/wide_string_utils.h"

namespace {

bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && ToLowerWide(a) == ToLowerWide(b);
}

std::string FilePath(std::wstring_view path)
{
    return platform::NativePath(path).string();
}

// The text readers stop at the first NUL; the binary ones and SGF take every byte.
std::string_view UpToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// Moves and setup stones: a GIB file holds no such thing, so a record with any of them cannot be
// saved as GIB without losing it.
bool HoldsStones(const GameTree& root)
{
    std::vector<const GameTree*> stack{&root};
    while (!stack.empty()) {
        const GameTree* tree = stack.back();
        stack.pop_back();
        for (const auto& node : tree->nodes)
            for (const auto& property : *node)
                switch (property->row) {
                case PROP_B:
                case PROP_W:
                case PROP_AB:
                case PROP_AW:
                case PROP_AE: return true;
                default: break;
                }
        for (const auto& child : tree->children)
            stack.push_back(child.get());
    }
    return false;
}

} // namespace

int GetRecordFileType(std::wstring_view path)
{
    static constexpr std::pair<std::wstring_view, int> kExtensions[] = {
        {L"sgf", RECORD_SGF}, {L"mgt", RECORD_SGF}, {L"bdx", RECORD_BDX}, {L"ngf", RECORD_NGF}, {L"gos", RECORD_GOS},
        {L"gib", RECORD_GIB}, {L"ugf", RECORD_UGF}, {L"ugi", RECORD_UGF}, {L"go", RECORD_GO},
    };
    std::wstring extension = PathExtension(path);
    for (const auto& [name, type] : kExtensions)
        if (EqualsIgnoringAsciiCase(extension, name))
            return type;
    return RECORD_NONE;
}

std::wstring PathWithoutExtension(std::wstring_view path)
{
    std::size_t dot = path.rfind(L'.');
    return std::wstring(dot == std::wstring_view::npos ? path : path.substr(0, dot));
}

std::wstring PathExtension(std::wstring_view path)
{
    for (std::size_t i = path.size(); i-- > 0;) {
        if (IsPathSeparator(path[i]))
            return {};
        if (path[i] == L'.')
            return std::wstring(path.substr(i + 1));
    }
    return {};
}

std::vector<int> SplitIntegers(std::wstring_view text, std::wstring_view delimiters)
{
    return platform::SplitInts(text, delimiters);
}

bool WriteBufferToFile(std::wstring_view path, std::string_view bytes)
{
    return platform::WriteFileAtomically(FilePath(path), bytes);
}

bool GameTree::LoadFile(const std::wstring& path, bool dbcs)
{
    int format = GetRecordFileType(path);
    std::string file = FilePath(path);
    // Refused before anything is allocated or read.
    auto size = platform::FileSize(file);
    if (!size || *size > kMaxRecordFileBytes)
        return false;
    std::optional<std::string> data = platform::ReadWholeFile(file, kMaxRecordFileBytes);
    if (!data)
        return false;
    return ParseText(format, *data, dbcs);
}

bool GameTree::ParseText(int format, std::string_view text, bool dbcs)
{
    bool result;
    switch (format) {
    case RECORD_BDX: result = ReadBdx(text); break;
    case RECORD_NGF: result = ReadNgf(UpToNul(text)); break;
    case RECORD_GOS: result = ReadGos(text); break;
    case RECORD_GIB: result = ReadGib(UpToNul(text)); break;
    case RECORD_UGF: result = ReadUgf(UpToNul(text)); break;
    case RECORD_GO: result = ReadGo(text); break;
    default: result = ParseSgf(text, dbcs); break;
    }
    EnsureNodes();
    return result;
}

bool GameTree::SaveFile(const std::wstring& path)
{
    std::string bytes;
    switch (GetRecordFileType(path)) {
    case RECORD_SGF: WriteSgf(bytes); break;
    case RECORD_GIB:
        if (HoldsStones(*this))
            return false;
        WriteGibHeader(bytes);
        break;
    default: return false;
    }
    return WriteBufferToFile(path, bytes);
}

bool GameTree::PlaceHandicap(int count, int size)
{
    if (count == 0)
        return true;
    if (count == 1 || count > 9 || size < 9 || size > 19 || size % 2 == 0)
        return false;
    if (nodes.empty())
        return false;
    if (count < 0)
        return true;

    // This order (lower left first) is the one of a new game; the NGF and GIB readers place the
    // stones of their files in orders of their own (Node::AddFixedHandicap). Keep them apart.
    static constexpr std::array<std::pair<int, int>, 9> kOffsets = {{
        {-1, -1},
        {1, 1},
        {-1, 1},
        {1, -1},
        {0, 0},
        {-1, 0},
        {1, 0},
        {0, -1},
        {0, 1},
    }};
    int centre = size / 2;
    int distance = centre - 2 - (size > 12 ? 1 : 0);
    Node& root = *nodes.front();
    int placed = 0;
    for (std::size_t k = 0; k < kOffsets.size() && placed < count; ++k) {
        if (k == 4 && count % 2 == 0)
            continue; // an even count leaves the centre empty
        auto [e, f] = kOffsets[k];
        auto stone = std::make_unique<Property>(PROP_AB);
        if (auto* point = dynamic_cast<PointValue*>(stone->value.get())) {
            point->x = centre + distance * e;
            point->y = centre - distance * f;
        }
        root.AddProperty(std::move(stone));
        ++placed;
    }
    return true;
}
