#include "viewer/model/sgf_reader.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "platform/codepage.h"
#include "platform/text_toolkit.h"
#include "viewer/model/charsets.h"
#include "viewer/model/number_text.h"

namespace {

bool IsUpper(int c)
{
    return c >= 'A' && c <= 'Z';
}
bool IsLetter(int c)
{
    return IsUpper(c) || (c >= 'a' && c <= 'z');
}
bool IsDigit(int c)
{
    return c >= '0' && c <= '9';
}

int Coordinate(char c)
{
    if (c >= 'A' && c <= 'Z')
        return 26 + (c - 'A');
    return static_cast<signed char>(c) - 'a';
}

// A decimal number and nothing else: sign, digits, point, digits (at least one digit), inside the
// range of a double. Such a text is kept as its number; anything more ("8hr 59m", "1e3", " 6.5")
// is kept as written as well.
bool IsPlainDecimal(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    bool digit = false, point = false;
    for (; i < text.size(); ++i) {
        if (platform::IsDigit(text[i])) {
            digit = true;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (!digit)
        return false;
    std::string_view number = text.substr(text[0] == '+' ? 1 : 0);
    double value = 0.0;
    return std::from_chars(number.data(), number.data() + number.size(), value).ec == std::errc();
}

enum class ValueEnd { Closed, Unclosed, DropProperty };

// Notes in `colon` (when asked) where the first ':' that was not escaped lands in `out`, as the
// run of plain bytes [run, stop) is appended there.
void NoteColon(std::size_t* colon, const std::string& out, const char* run, const char* stop)
{
    if (!colon || *colon != std::string::npos)
        return;
    if (const void* found = std::memchr(run, ':', static_cast<std::size_t>(stop - run)))
        *colon = out.size() + static_cast<std::size_t>(static_cast<const char*>(found) - run);
}

// Reads one value after its '[' into `out`, up to and including the closing ']'. `colon`, when
// given, receives the place of the first unescaped ':' in `out` (npos when there is none).
ValueEnd ReadValue(SgfReader& reader, std::string& out, std::size_t* colon)
{
    BackStrStream& s = reader.stream;
    const char* p = s.current;
    const char* end = s.end;
    out.clear();
    if (colon)
        *colon = std::string::npos;
    if (!reader.dbcsRule) {
        for (;;) {
            const char* run = p;
            while (p != end && *p != ']' && *p != '\\')
                ++p;
            NoteColon(colon, out, run, p);
            out.append(run, p);
            if (p == end)
                break;
            if (*p++ == ']') {
                s.current = p;
                return ValueEnd::Closed;
            }
            if (p == end) { // a backslash as the text's last byte
                s.current = p;
                return ValueEnd::DropProperty;
            }
            out.push_back(*p++);
        }
        s.current = p;
        return ValueEnd::Unclosed;
    }

    // Double-byte rule: a ']' or '\' right after an unpaired lead byte is that character's
    // second byte. `pending` tracks whether the last byte of `out` is an unpaired lead byte,
    // which equals scanning the value from its start each time.
    const auto& lead = reader.leadByte;
    bool pending = false;
    for (;;) {
        const char* run = p;
        while (p != end) {
            unsigned char b = static_cast<unsigned char>(*p);
            if (b == ']' || b == '\\')
                break;
            pending = pending ? false : lead[b];
            ++p;
        }
        // A ':' is never the second byte of a double-byte character.
        NoteColon(colon, out, run, p);
        out.append(run, p);
        if (p == end)
            break;
        char c = *p++;
        if (pending) {
            pending = false;
            if (c == ']') {
                out.push_back(']');
                continue;
            }
            // A '\' as the second byte: what follows decides.
            if (p == end) {
                out.push_back('\\');
                break;
            }
            if (*p == '\\') { // escaped second byte 0x5C
                out.push_back('\\');
                ++p;
                continue;
            }
            if (*p == ']') { // escaped second byte 0x5D, whatever follows
                // Writers that escape byte by byte always write it so; guessing from the next
                // byte misread it before plain text and lost the rest of the value.
                out.push_back(']');
                ++p;
                continue;
            }
            out.push_back('\\'); // the next byte is read as ordinary content
            continue;
        }
        if (c == ']') {
            s.current = p;
            return ValueEnd::Closed;
        }
        if (p == end) {
            s.current = p;
            return ValueEnd::DropProperty;
        }
        unsigned char escaped = static_cast<unsigned char>(*p++);
        out.push_back(static_cast<char>(escaped));
        pending = lead[escaped];
    }
    s.current = p;
    return ValueEnd::Unclosed;
}

std::string_view FirstValue(std::span<const std::string> values)
{
    return values.empty() ? std::string_view() : std::string_view(values.front());
}

} // namespace

// ---- helpers ----

bool SkipToChar(BackStrStream& stream, char ch)
{
    const void* found = std::memchr(stream.current, static_cast<unsigned char>(ch),
                                    static_cast<std::size_t>(stream.end - stream.current));
    if (!found) {
        stream.current = stream.end;
        return false;
    }
    stream.current = static_cast<const char*>(found) + 1;
    return true;
}

bool ParsePoint(std::string_view text, BoardPoint& out)
{
    text = platform::Trim(text);
    if (text.empty() || text == "tt") {
        out = BoardPoint{};
        return true;
    }
    if (text.size() == 1)
        return false;
    out = BoardPoint{Coordinate(text[0]), Coordinate(text[1])};
    return true;
}

// ---- SgfReader ----

SgfReader::SgfReader(std::string_view text, bool dbcs, GameTree* root, int codePage)
    : stream(text), root(root), followCharset(codePage == 0), dbcsRequested(dbcs)
{
    SetCodePage(codePage ? codePage : RecordCodePage);
    if (root && !root->nodes.empty()) {
        DecideBoardSize(root->nodes.front().get());
        followCharset = false; // the record is under way: its root node was read before
    }
}

void SgfReader::SetCodePage(int page)
{
    codePage = page;
    dbcsRule = dbcsRequested && platform::IsDbcsCodePage(page);
    for (int b = 0; b < 256; ++b)
        leadByte[static_cast<std::size_t>(b)] =
            dbcsRule && platform::IsDbcsLeadByte(page, static_cast<unsigned char>(b));
}

std::wstring SgfReader::ToWide(std::string_view bytes) const
{
    return RecordTextToWide(bytes, codePage);
}

int DeclaredCodePage(const Node& rootNode)
{
    const Property* charset = rootNode.FindProperty(PROP_CA);
    const auto* text = charset ? dynamic_cast<const TextValue*>(charset->value.get()) : nullptr;
    if (!text || text->text.size() > 64)
        return 0;
    std::string name;
    for (wchar_t c : text->text)
        name += c > 0 && c < 0x80 ? static_cast<char>(c) : '?';
    return CodePageOfCharsetName(name);
}

int DeclaredCodePage(const GameTree& tree)
{
    return tree.nodes.empty() ? 0 : DeclaredCodePage(*tree.nodes.front());
}

bool SgfReader::ReadPoint(std::string_view text, BoardPoint& out, bool& wasTt) const
{
    wasTt = false;
    if (platform::Trim(text) == "tt") {
        if (ttRule_ == TtRule::Point) {
            out = BoardPoint{19, 19};
        } else {
            out = BoardPoint{};
            wasTt = ttRule_ == TtRule::Undecided;
        }
        return true;
    }
    return ParsePoint(text, out);
}

void SgfReader::NoteTtPass(PointValue* value)
{
    ttPasses_.push_back(value);
}

void SgfReader::DecideBoardSize(const Node* rootNode)
{
    if (ttRule_ != TtRule::Undecided)
        return;
    // "tt" is the pass of boards up to 19 x 19; on larger ones it is the point (19, 19).
    bool large = false;
    if (rootNode) {
        if (const Property* size = rootNode->FindProperty(PROP_SZ)) {
            if (auto* point = dynamic_cast<const PointValue*>(size->value.get()))
                large = point->x > 19 && point->y > 19;
        }
    }
    ttRule_ = large ? TtRule::Point : TtRule::Pass;
    if (large) {
        for (PointValue* value : ttPasses_) {
            value->x = 19;
            value->y = 19;
        }
    }
    ttPasses_.clear();
    ttPasses_.shrink_to_fit();
}

// ---- GameTree ----

namespace {

void ParseSequence(GameTree& tree, SgfReader& reader)
{
    BackStrStream& s = reader.stream;
    while (s.HasMore()) {
        int c = s.Get();
        s.Unget();
        if (c == '(' || c == ')')
            break;
        auto node = std::make_unique<Node>(&tree);
        const char* nodeStart = s.current;
        const std::size_t ttNoted = reader.TtPassCount();
        node->ParseNode(reader);
        if (node->empty())
            continue;
        if (&tree == reader.root && tree.nodes.empty() && reader.followCharset) {
            // The root node names the charset of the whole record: when it is another page than
            // the one read so far, the node is read again in it, and so is the rest.
            reader.followCharset = false;
            const int declared = DeclaredCodePage(*node);
            if (declared != 0 && declared != reader.codePage) {
                reader.SetCodePage(declared);
                reader.ForgetTtPasses(ttNoted);
                s.current = nodeStart;
                node = std::make_unique<Node>(&tree);
                node->ParseNode(reader);
            }
        }
        tree.nodes.push_back(std::move(node));
        if (&tree == reader.root && tree.nodes.size() == 1)
            reader.DecideBoardSize(tree.nodes.front().get());
    }
    if (&tree == reader.root)
        reader.DecideBoardSize(tree.nodes.empty() ? nullptr : tree.nodes.front().get());
}

bool ParseGameTree(GameTree& tree, SgfReader& reader)
{
    BackStrStream& s = reader.stream;
    if (!SkipToChar(s, '('))
        return false;
    ParseSequence(tree, reader);

    // The variations still open, innermost last. A child is appended when its '(' is read and
    // settled when its ')' is read (or the text ends): it is always its parent's last child then.
    std::vector<GameTree*> open{&tree};
    auto close = [&open]() {
        GameTree* done = open.back();
        open.pop_back();
        if (!done->nodes.empty())
            return;
        if (done->children.empty())
            open.back()->children.pop_back(); // an empty pair of parentheses leaves nothing
        else
            done->InsertNode(std::make_unique<Node>(done));
    };
    while (s.HasMore()) {
        int c = s.Get();
        if (c == ')') {
            if (open.size() == 1)
                return true; // the first game tree is complete
            close();
        } else if (c == '(') {
            GameTree* top = open.back();
            auto child = std::make_unique<GameTree>();
            child->parent = top;
            GameTree* raw = child.get();
            top->children.push_back(std::move(child));
            ParseSequence(*raw, reader);
            open.push_back(raw);
        }
    }
    while (open.size() > 1)
        close(); // the text ended inside variations
    return true;
}

} // namespace

bool ReadSgf(GameTree& tree, std::string_view text, bool dbcs, int codePage)
{
    // UTF-16 text would read as one empty node and be saved over the real record: refuse it.
    if (text.size() >= 2) {
        auto b0 = static_cast<unsigned char>(text[0]), b1 = static_cast<unsigned char>(text[1]);
        if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF))
            return false;
    }
    std::size_t open = text.find('(');
    if (open == std::string_view::npos)
        return false;
    if ((open + 1 < text.size() && text[open + 1] == '\0') || (open > 0 && text[open - 1] == '\0'))
        return false;
    SgfReader reader(text, dbcs, &tree, codePage);
    // The record's objects are cut from chunks of this read: few allocations, and they lie together.
    const RecordArenaScope arena;
    return ParseGameTree(tree, reader);
}

bool HoldsSgfGameTree(std::string_view text)
{
    for (std::size_t open = text.find('('); open != std::string_view::npos; open = text.find('(', open + 1)) {
        std::size_t next = open + 1;
        while (next < text.size() && platform::IsSpace(text[next]))
            ++next;
        if (next < text.size() && text[next] == ';')
            return true;
    }
    return false;
}

bool GameTree::ParseSgf(std::string_view text, bool dbcs)
{
    return ReadSgf(*this, text, dbcs);
}

// ---- Node ----

void Node::ParseNode(SgfReader& reader)
{
    BackStrStream& s = reader.stream;
    while (s.HasMore()) {
        int c = s.Get();
        if (c == '(' || c == ')') {
            s.Unget();
            return;
        }
        if (c == ';' || IsLetter(c)) {
            if (c != ';')
                s.Unget(); // a node may start without ';'
            // Room for a move with a comment and a marker costs no more than room for one property.
            reserve(3);
            while (ParseProperty(reader)) {
            }
            return;
        }
    }
}

bool Node::ParseProperty(SgfReader& reader)
{
    BackStrStream& s = reader.stream;
    std::string& id = reader.id;
    id.clear();
    reader.valueCount = 0;
    bool digitFlag = false;
    while (s.HasMore()) {
        int c = s.Get();
        if (!id.empty())
            digitFlag = true; // a digit joins only as the identifier's first byte
        if (reader.valueCount > 0 && (IsLetter(c) || IsDigit(c))) {
            s.Unget();
            break;
        }
        if (c == ';' || c == '(' || c == ')') {
            s.Unget();
            break;
        }
        if (c == '[') {
            if (reader.valueCount == reader.values.size()) {
                reader.values.emplace_back();
                reader.colons.push_back(std::string::npos);
            }
            // Only a label splits its value, at the first ':' that was not escaped.
            std::size_t* colon = id == "LB" ? &reader.colons[reader.valueCount] : nullptr;
            ValueEnd result = ReadValue(reader, reader.values[reader.valueCount], colon);
            if (result == ValueEnd::DropProperty)
                return false;
            if (result == ValueEnd::Closed)
                ++reader.valueCount;
            continue;
        }
        if (IsUpper(c) || (IsDigit(c) && !digitFlag))
            id.push_back(static_cast<char>(c));
    }
    if (id.empty() || reader.valueCount == 0)
        return false;
    return AddParsedProperty(id, std::span<const std::string>(reader.values.data(), reader.valueCount), &reader);
}

bool Node::AddParsedProperty(std::string_view id, std::span<const std::string> values, SgfReader* reader)
{
    auto toWide = [reader](std::string_view bytes) { return reader ? reader->ToWide(bytes) : RecordTextToWide(bytes); };
    // A point value; a "tt" pass read before the root node's size is known is noted for later.
    auto addPoint = [&](int row, std::string_view text) -> bool {
        BoardPoint point;
        bool pendingTt = false;
        if (reader ? !reader->ReadPoint(text, point, pendingTt) : !ParsePoint(text, point))
            return false;
        auto property = std::make_unique<Property>(row);
        auto* value = static_cast<PointValue*>(property->value.get());
        value->x = point.x;
        value->y = point.y;
        if (pendingTt)
            reader->NoteTtPass(value);
        push_back(std::move(property));
        return true;
    };

    int row = FindPropertyRow(id);
    if (row == PROP_UNKNOWN) {
        auto property = std::make_unique<Property>(PROP_UNKNOWN);
        auto* value = static_cast<UnknownValue*>(property->value.get());
        value->id = std::string(id);
        value->values.reserve(values.size());
        for (const std::string& raw : values)
            value->values.push_back(toWide(raw));
        push_back(std::move(property));
        return true;
    }

    std::string_view first = FirstValue(values);
    if (row == PROP_SZ) {
        int columns = 19, rows = 19;
        std::vector<std::string> pieces = platform::SplitTokens(first, ":");
        if (pieces.size() == 1) {
            columns = rows = CAtoi(pieces[0]);
        } else if (pieces.size() == 2) {
            columns = CAtoi(pieces[0]);
            rows = CAtoi(pieces[1]);
        }
        auto property = std::make_unique<Property>(PROP_SZ);
        auto* value = static_cast<PointValue*>(property->value.get());
        value->x = columns;
        value->y = rows;
        push_back(std::move(property));
        return true;
    }

    switch (PropertyTable[static_cast<std::size_t>(row)].listKind) {
    case LIST_NUMBER: {
        auto property = std::make_unique<Property>(row);
        static_cast<NumberValue*>(property->value.get())->number = CAtoi(first);
        push_back(std::move(property));
        return true;
    }
    case LIST_REAL: {
        auto property = std::make_unique<Property>(row);
        auto* value = static_cast<RealValue*>(property->value.get());
        value->real = CAtof(first);
        if (!IsPlainDecimal(first))
            value->text = toWide(first);
        push_back(std::move(property));
        return true;
    }
    case LIST_POINT: return addPoint(row, first);
    case LIST_TEXT: {
        auto property = std::make_unique<Property>(row);
        static_cast<TextValue*>(property->value.get())->text = toWide(first);
        push_back(std::move(property));
        return true;
    }
    case LIST_POINTS:
        for (const std::string& raw : values)
            addPoint(row, raw);
        return true;
    case LIST_LABELS:
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The point and the text split at the first ':' that was not escaped, so a text may
            // hold ':' of its own; without a reader the values come unescaped from the caller.
            const std::string_view raw = values[i];
            const std::size_t colon = reader ? reader->colons[i] : raw.find(':');
            if (colon == std::string_view::npos)
                continue;
            const std::string_view pointText = platform::Trim(raw.substr(0, colon));
            const std::string_view labelText = raw.substr(colon + 1);
            BoardPoint point;
            bool pendingTt = false;
            if (pointText.empty() || labelText.empty())
                continue;
            if (reader ? !reader->ReadPoint(pointText, point, pendingTt) : !ParsePoint(pointText, point))
                continue;
            auto property = std::make_unique<Property>(row);
            auto* value = static_cast<PointTextValue*>(property->value.get());
            value->x = point.x;
            value->y = point.y;
            value->text = toWide(labelText);
            if (pendingTt)
                reader->NoteTtPass(value);
            push_back(std::move(property));
        }
        return true;
    default: return true;
    }
}
