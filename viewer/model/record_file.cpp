#include "viewer/model/record_file.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "platform/file_system.h"
#include "platform/text_toolkit.h"
#include "viewer/model/number_text.h"
#include "viewer/model/record_readers.h"
#include "viewer/model/record_tree.h"
#include "viewer/model/sgf_reader.h"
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

// Reads a whole file's bytes into an empty tree; false for a file the format does not accept.
// `codePage` as ReadSgf takes it (0: the record's own charset when it declares one).
using RecordReader = bool (*)(GameTree& tree, std::string_view bytes, bool dbcs, int codePage);
// The file's bytes for the record; false when the format cannot hold the record.
using RecordWriter = bool (*)(GameTree& tree, std::string& out);

struct RecordFormat {
    std::wstring_view extension;
    int type;
    RecordReader reader;
    RecordWriter writer; // null: never written
};

// The table's rows share one reader signature: only SGF reads with the double-byte rule, and the
// text formats end at the first NUL.
using FormatReader = bool (*)(GameTree& tree, std::string_view bytes);

// The other formats declare no charset: their text is in RecordCodePage, or in the page asked for.
class RecordCodePageScope {
public:
    explicit RecordCodePageScope(int codePage) : saved_(RecordCodePage)
    {
        if (codePage != 0)
            RecordCodePage = codePage;
    }
    ~RecordCodePageScope() { RecordCodePage = saved_; }
    RecordCodePageScope(const RecordCodePageScope&) = delete;
    RecordCodePageScope& operator=(const RecordCodePageScope&) = delete;

private:
    int saved_;
};

template <FormatReader Read>
bool ReadBinary(GameTree& tree, std::string_view bytes, bool /*dbcs*/, int codePage)
{
    RecordCodePageScope page(codePage);
    return Read(tree, bytes);
}

template <FormatReader Read>
bool ReadText(GameTree& tree, std::string_view bytes, bool /*dbcs*/, int codePage)
{
    RecordCodePageScope page(codePage);
    return Read(tree, UpToNul(bytes));
}

bool WriteSgfFile(GameTree& tree, std::string& out)
{
    WriteSgf(tree, out);
    return true;
}

bool WriteGibFile(GameTree& tree, std::string& out)
{
    if (HoldsStones(tree))
        return false;
    WriteGibHeader(tree, out);
    return true;
}

// Every format by extension. A format without a row (RECORD_NONE) is read as SGF and never written.
constexpr RecordFormat kRecordFormats[] = {
    {L"sgf", RECORD_SGF, ReadSgf, WriteSgfFile},        {L"mgt", RECORD_SGF, ReadSgf, WriteSgfFile},
    {L"bdx", RECORD_BDX, ReadBinary<ReadBdx>, nullptr}, {L"ngf", RECORD_NGF, ReadText<ReadNgf>, nullptr},
    {L"gos", RECORD_GOS, ReadBinary<ReadGos>, nullptr}, {L"gib", RECORD_GIB, ReadText<ReadGib>, WriteGibFile},
    {L"ugf", RECORD_UGF, ReadText<ReadUgf>, nullptr},   {L"ugi", RECORD_UGF, ReadText<ReadUgf>, nullptr},
    {L"go", RECORD_GO, ReadBinary<ReadGo>, nullptr},
};

const RecordFormat* FindRecordFormat(int type)
{
    for (const RecordFormat& format : kRecordFormats)
        if (format.type == type)
            return &format;
    return nullptr;
}

} // namespace

int GetRecordFileType(std::wstring_view path)
{
    std::wstring extension = PathExtension(path);
    for (const RecordFormat& format : kRecordFormats)
        if (EqualsIgnoringAsciiCase(extension, format.extension))
            return format.type;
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

bool GameTree::LoadFile(const std::wstring& path, bool dbcs, int codePage)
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
    // A file read as SGF without any game tree is not a record: refused, not opened as an empty one.
    const RecordFormat* row = FindRecordFormat(format);
    if ((!row || row->reader == ReadSgf) && !HoldsSgfGameTree(*data)) {
        EnsureNodes(); // as after every failed read
        return false;
    }
    return ParseText(format, *data, dbcs, codePage);
}

bool GameTree::ParseText(int format, std::string_view text, bool dbcs, int codePage)
{
    const RecordFormat* row = FindRecordFormat(format);
    bool result = (row ? row->reader : ReadSgf)(*this, text, dbcs, codePage);
    EnsureNodes();
    return result;
}

bool GameTree::SaveFile(const std::wstring& path)
{
    const RecordFormat* row = FindRecordFormat(GetRecordFileType(path));
    std::string bytes;
    if (!row || !row->writer || !row->writer(*this, bytes))
        return false;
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
