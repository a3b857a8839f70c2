#include "viewer/model/sgf_writer.h"

#include <algorithm>
#include <charconv>
#include <utility>
#include <vector>

#include "platform/codepage.h"
#include "viewer/model/charsets.h"
#include "viewer/model/sgf_reader.h"

namespace {

constexpr std::size_t kMaxLineLength = 78;

void BreakLine(SgfStream& stream, std::size_t& lineStart)
{
    stream.bytes += "\r\n";
    lineStart = stream.Position();
}

// Raw values (properties outside the table, AP) keep ':' as it is, since it separates the parts of
// composed values; ']' and '\' are escaped so that the value does not end early when read again.
void WriteRawText(std::string& out, std::string_view bytes)
{
    for (char c : bytes) {
        if (c == ']' || c == '\\')
            out += '\\';
        out += c;
    }
}

void WriteInt(std::string& out, int value)
{
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    (void)ec;
    out.append(buffer, end);
}

// Plain decimal with the fewest digits that read back to the same value: no exponent, which SGF
// reals do not have, and no rounding away of digits the record holds.
void WriteReal(std::string& out, double value)
{
    char buffer[400]; // the longest fixed form of a finite double is about 330 characters
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return;
    out.append(buffer, end);
}

bool HasLargeBoard(const GameTree& tree)
{
    const GameTree* root = &tree;
    while (root->parent)
        root = root->parent;
    if (root->nodes.empty())
        return false;
    const Property* size = root->nodes.front()->FindProperty(PROP_SZ);
    const auto* point = size ? dynamic_cast<const PointValue*>(size->value.get()) : nullptr;
    return point && point->x > 19 && point->y > 19;
}

// The text of a text or label value; empty for any other.
std::wstring_view TextOf(const Property& property)
{
    if (const auto* text = dynamic_cast<const TextValue*>(property.value.get()))
        return text->text;
    if (const auto* label = dynamic_cast<const PointTextValue*>(property.value.get()))
        return label->text;
    return {};
}

char PointLetter(int coordinate)
{
    return coordinate < 26 ? static_cast<char>('a' + coordinate) : static_cast<char>('A' + coordinate - 26);
}

} // namespace

namespace {

bool IsAsciiText(std::wstring_view text)
{
    return std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 0x80; });
}

} // namespace

std::string WideToRecordText(std::wstring_view text)
{
    if (platform::IsAsciiTransparentCodePage(RecordCodePage) && IsAsciiText(text))
        return std::string(text.begin(), text.end());
    return platform::WideToBytes(text, RecordCodePage);
}

std::string SgfStream::Encode(std::wstring_view text)
{
    if (platform::IsAsciiTransparentCodePage(codePage) && IsAsciiText(text))
        return std::string(text.begin(), text.end());
    return platform::WideToBytes(text, codePage, loss);
}

void WritePoint(std::string& out, BoardPoint point, bool passAsEmpty)
{
    if (point.x >= 0 && point.x < 52 && point.y >= 0 && point.y < 52) {
        out += PointLetter(point.x);
        out += PointLetter(point.y);
    } else if (!passAsEmpty) {
        out += "tt";
    }
}

void WriteEscapedText(std::string& out, std::string_view bytes)
{
    // Runs without an escaped byte go out in one piece.
    for (std::size_t start = 0;;) {
        std::size_t special = bytes.find_first_of("]:\\", start);
        out.append(bytes.substr(start, special - start));
        if (special == std::string_view::npos)
            return;
        out += '\\';
        out += bytes[special];
        start = special + 1;
    }
}

std::string Property::GetTextBytes() const
{
    if (auto* label = dynamic_cast<const PointTextValue*>(value.get()))
        return label->GetTextBytes();
    if (auto* text = dynamic_cast<const TextValue*>(value.get()))
        return WideToRecordText(text->text);
    return {};
}

std::string PointTextValue::GetTextBytes() const
{
    return WideToRecordText(text);
}

namespace {

void WriteSequence(GameTree& tree, SgfStream& stream)
{
    std::size_t lineStart = stream.Position() - 1; // the '(' just written
    // The root node of a record ends its line, unless it is the whole record: "(;N[])".
    bool breakAfterRoot = !tree.parent && (tree.nodes.size() > 1 || !tree.children.empty());
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        tree.nodes[i]->Write(lineStart, stream);
        if (breakAfterRoot && i == 0 && stream.Position() != lineStart)
            BreakLine(stream, lineStart);
    }
}

void WriteGameTree(GameTree& root, SgfStream& stream)
{
    // Depth first with an explicit stack: records may nest far deeper than the call stack allows.
    std::vector<std::pair<GameTree*, std::size_t>> open;
    stream.bytes += '(';
    WriteSequence(root, stream);
    open.emplace_back(&root, 0);
    while (!open.empty()) {
        auto& [tree, next] = open.back();
        if (next < tree->children.size()) {
            GameTree* child = tree->children[next++].get();
            stream.bytes += "\r\n(";
            WriteSequence(*child, stream);
            open.emplace_back(child, 0);
        } else {
            stream.bytes += ')';
            open.pop_back();
        }
    }
}

} // namespace

namespace {

// Whether any text of the record goes beyond ASCII: then its bytes need a charset to be read.
bool HoldsNonAsciiText(const GameTree& root)
{
    std::vector<const GameTree*> stack{&root};
    while (!stack.empty()) {
        const GameTree* tree = stack.back();
        stack.pop_back();
        for (const auto& node : tree->nodes)
            for (const auto& property : *node) {
                // Moves and markers, the bulk of a record, hold no text: only the kinds that do
                // are looked at.
                const PropValue* value = property->value.get();
                const int row = property->row;
                const int type = row > 0 && row < kPropertyRows ? PropertyTable[static_cast<std::size_t>(row)].valueType
                                                                : VALUE_UNKNOWN;
                if (type == VALUE_POINT || type == VALUE_NUMBER || row == PROP_SZ)
                    continue;
                if (const auto* text = dynamic_cast<const TextValue*>(value); text && !IsAsciiText(text->text))
                    return true;
                if (const auto* label = dynamic_cast<const PointTextValue*>(value); label && !IsAsciiText(label->text))
                    return true;
                if (const auto* real = dynamic_cast<const RealValue*>(value);
                    real && real->text && !IsAsciiText(*real->text))
                    return true;
                if (const auto* unknown = dynamic_cast<const UnknownValue*>(value))
                    for (const std::wstring& raw : unknown->values)
                        if (!IsAsciiText(raw))
                            return true;
            }
        for (const auto& child : tree->children)
            stack.push_back(child.get());
    }
    return false;
}

// What the root node's CA says for bytes of the page: its own text when that already names the
// page, else the page's name. Empty when CA is left as it is (no need, or a page without a name).
std::string CharsetToDeclare(const GameTree& tree, int codePage)
{
    if (tree.parent || tree.nodes.empty())
        return {};
    const Node& root = *tree.nodes.front();
    const Property* charset = root.FindProperty(PROP_CA);
    if (!charset && !HoldsNonAsciiText(tree))
        return {};
    const std::string_view name = CharsetNameOfCodePage(codePage);
    if (name.empty())
        return {};
    if (charset && DeclaredCodePage(root) == codePage)
        if (const auto* text = dynamic_cast<const TextValue*>(charset->value.get()); text && IsAsciiText(text->text))
            return std::string(text->text.begin(), text->text.end());
    return std::string(name);
}

void WriteCharset(SgfStream& stream)
{
    stream.bytes += "CA[";
    WriteEscapedText(stream.bytes, stream.charset);
    stream.bytes += ']';
}

} // namespace

void WriteSgf(GameTree& tree, std::string& out)
{
    WriteSgf(tree, out, RecordCodePage);
}

void DeclareCharset(SgfStream& stream, const GameTree& root)
{
    stream.charset = CharsetToDeclare(root, stream.codePage);
    stream.charsetNode = stream.charset.empty() ? nullptr : root.nodes.front().get();
}

SgfWriteReport WriteSgf(GameTree& tree, std::string& out, int codePage)
{
    SgfStream stream;
    stream.bytes = std::move(out); // reuses the caller's buffer
    stream.bytes.clear();
    stream.passAsEmpty = HasLargeBoard(tree);
    stream.codePage = codePage;
    DeclareCharset(stream, tree);
    WriteGameTree(tree, stream);
    out = std::move(stream.bytes);
    return {stream.loss.count - stream.loss.unreadable, stream.loss.first};
}

void Node::Write(std::size_t& lineStart, SgfStream& stream)
{
    if (stream.Position() - lineStart > kMaxLineLength)
        BreakLine(stream, lineStart);
    stream.bytes += ';';
    // Stable, so that properties of one row keep their order and the output is always the same.
    auto byRow = [](const std::unique_ptr<Property>& a, const std::unique_ptr<Property>& b) { return a->row < b->row; };
    if (!std::is_sorted(begin(), end(), byRow)) // most nodes are; stable_sort would allocate anyway
        std::stable_sort(begin(), end(), byRow);
    // The root node of a record writes its CA from the stream, in CA's place among the rows.
    bool charsetDue = this == stream.charsetNode;
    if (empty() && !charsetDue) {
        stream.bytes += "N[]";
        return;
    }
    int previousRow = -1;
    bool first = true;
    auto nextProperty = [&] {
        if (!first && stream.Position() - lineStart > kMaxLineLength)
            BreakLine(stream, lineStart);
        first = false;
    };
    for (std::size_t i = 0; i < size(); ++i) {
        const Property& property = *(*this)[i];
        if (charsetDue && property.row >= PROP_CA) {
            nextProperty();
            WriteCharset(stream);
            previousRow = PROP_CA;
            charsetDue = false;
        }
        if (this == stream.charsetNode && property.row == PROP_CA)
            continue;
        nextProperty();
        property.Write(previousRow, stream);
        previousRow = property.row;
    }
    if (charsetDue) {
        nextProperty();
        WriteCharset(stream);
    }
}

void Property::Write(int previousRow, SgfStream& stream) const
{
    std::string& out = stream.bytes;
    if (row <= 0 || row >= kPropertyRows) {
        const auto* unknown = dynamic_cast<const UnknownValue*>(value.get());
        if (!unknown)
            return;
        out += unknown->id;
        for (const std::wstring& raw : unknown->values) {
            out += '[';
            WriteRawText(out, stream.Encode(raw));
            out += ']';
        }
        return;
    }

    const PropertyInfo& info = PropertyTable[static_cast<std::size_t>(row)];
    bool list = info.listKind == LIST_POINTS || info.listKind == LIST_LABELS;
    if (!list || previousRow != row)
        out += info.ID;

    out += '[';
    if (row == PROP_SZ) {
        if (const auto* size = dynamic_cast<const PointValue*>(value.get())) {
            WriteInt(out, size->x);
            if (size->x != size->y) {
                out += ':';
                WriteInt(out, size->y);
            }
        }
    } else if (row == PROP_AP) {
        WriteRawText(out, stream.Encode(TextOf(*this)));
    } else {
        switch (info.valueType) {
        case VALUE_NUMBER:
            if (const auto* number = dynamic_cast<const NumberValue*>(value.get()))
                WriteInt(out, number->number);
            break;
        case VALUE_REAL:
            if (const auto* real = dynamic_cast<const RealValue*>(value.get())) {
                if (real->text)
                    WriteRawText(out, stream.Encode(*real->text));
                else
                    WriteReal(out, real->real);
            }
            break;
        case VALUE_POINT:
            if (const auto* point = dynamic_cast<const PointValue*>(value.get()))
                WritePoint(out, point->Point(), stream.passAsEmpty);
            break;
        case VALUE_TEXT: WriteEscapedText(out, stream.Encode(TextOf(*this))); break;
        case VALUE_POINT_TEXT:
            if (const auto* label = dynamic_cast<const PointTextValue*>(value.get())) {
                // A label needs two letters before its ':' to be read at all, even off the board.
                WritePoint(out, label->Point());
                out += ':';
                WriteEscapedText(out, stream.Encode(label->text));
            }
            break;
        default: break;
        }
    }
    out += ']';
}

bool Node::SetApplicationStamp(bool force)
{
    if (const Property* ap = FindProperty(PROP_AP)) {
        const auto* text = dynamic_cast<const TextValue*>(ap->value.get());
        bool ours = text && text->text.find(L"Valdrin") != std::wstring::npos;
        if (!ours && !force)
            return false; // another program's record keeps that program's stamp
        RemoveProperty(PROP_AP);
    }
    AddTextProperty(PROP_AP, std::wstring(ApplicationStamp));
    return true;
}
